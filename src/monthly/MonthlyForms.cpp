#include "monthly/MonthlyForms.h"

#include "common/FormRegistry.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/FrmKyuyoAuto.h"

namespace pelkan::monthly {

void registerForms() {
    FormRegistry::add(QStringLiteral("FrmKyu0_Parent_H27"),
                      [](QWidget* parent) -> QWidget* { return new FrmKyu0_Parent_H27(parent); });
    FormRegistry::add(QStringLiteral("FrmKyu0_H25"), [](QWidget* parent) -> QWidget* { return new FrmKyu0_H25(parent); });
    FormRegistry::add(QStringLiteral("FrmKyu0_H19"), [](QWidget* parent) -> QWidget* { return new FrmKyu0_H19(parent); });
    FormRegistry::add(QStringLiteral("FrmKyu0"), [](QWidget* parent) -> QWidget* { return new FrmKyu0(parent); });
    FormRegistry::add(QStringLiteral("FrmKyu0_24_ITEM"),
                      [](QWidget* parent) -> QWidget* { return new FrmKyu0_24_ITEM(parent); });
    FormRegistry::add(QStringLiteral("FrmKyu0_H27"), [](QWidget* parent) -> QWidget* { return new FrmKyu0_H27(parent); });
    FormRegistry::add(QStringLiteral("FrmKyuyoAuto"), [](QWidget* parent) -> QWidget* { return new FrmKyuyoAuto(parent); });
}

}  // namespace pelkan::monthly
