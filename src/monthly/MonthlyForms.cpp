#include "monthly/MonthlyForms.h"

#include "common/FormRegistry.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/FrmKyuyoAuto.h"

namespace pelkan::monthly {

void registerForms() {
    FormRegistry::addVersion<FrmKyu0_Parent_H27>();
    FormRegistry::addVersion<FrmKyu0_H25>();
    FormRegistry::addVersion<FrmKyu0_H19>();
    FormRegistry::addVersion<FrmKyu0>();
    FormRegistry::addVersion<FrmKyu0_24_ITEM>();
    // No month is served by the standalone form: it is opened by its name only.
    FormRegistry::add(FrmKyu0_H27::kFormName, [](QWidget* parent) -> QWidget* { return new FrmKyu0_H27(parent); });
    FormRegistry::add(QStringLiteral("FrmKyuyoAuto"), [](QWidget* parent) -> QWidget* { return new FrmKyuyoAuto(parent); });
}

}  // namespace pelkan::monthly
