#include "staff/StaffForms.h"

#include "common/FormRegistry.h"
#include "staff/FrmSyokyu.h"
#include "staff/FrmTou0.h"
#include "staff/FrmTou0_BankList.h"
#include "staff/FrmTou0_H23.h"
#include "staff/FrmTou0_R2.h"
#include "staff/FrmYukyu.h"

using namespace Qt::StringLiterals;

namespace pelkan::staff {

void registerForms() {
    FormRegistry::addVersion<FrmTou0_R2>();
    FormRegistry::addVersion<FrmTou0_H23>();
    FormRegistry::addVersion<FrmTou0>();
    FormRegistry::add(u"FrmTou0_BankList"_s, [](QWidget* p) -> QWidget* { return new FrmTou0_BankList(p); });
    FormRegistry::add(u"FrmYukyu"_s, [](QWidget* p) -> QWidget* { return new FrmYukyu(p); });
    FormRegistry::add(u"FrmSyokyu"_s, [](QWidget* p) -> QWidget* { return new FrmSyokyu(p); });
}

}  // namespace pelkan::staff
