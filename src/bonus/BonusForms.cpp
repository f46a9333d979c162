#include "bonus/BonusForms.h"

#include "bonus/FrmSho0.h"
#include "common/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace pelkan::bonus {

void registerForms() {
    FormRegistry::add(u"FrmSho0"_s, [](QWidget* parent) -> QWidget* { return new FrmSho0(parent); });
    FormRegistry::add(u"FrmSho0_H25"_s, [](QWidget* parent) -> QWidget* { return new FrmSho0_H25(parent); });
    FormRegistry::add(u"FrmSho0_H27"_s, [](QWidget* parent) -> QWidget* { return new FrmSho0_H27(parent); });
}

}  // namespace pelkan::bonus
