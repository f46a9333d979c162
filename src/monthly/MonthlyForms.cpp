#include "monthly/MonthlyForms.h"

#include "common/FormRegistry.h"
#include "common/YearVersions.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/FrmKyuyoAuto.h"

namespace pelkan::monthly {

namespace {

// The versions the menu opens, each its thin class with its form name and its profile.
template <class... Forms>
struct Versions {
    static void add() { (FormRegistry::addVersion<Forms>(), ...); }
    static const MonthlyProfile* profileOf(const QString& form) {
        const MonthlyProfile* p = nullptr;
        (void)((form == Forms::kFormName && (p = &Forms::versionProfile())) || ...);
        return p;
    }
};
using MenuVersions = Versions<FrmKyu0_Parent_H27, FrmKyu0_H25, FrmKyu0_H19, FrmKyu0, FrmKyu0_24_ITEM>;

}  // namespace

bool JuneJuminzeiRead(int year) {
    // The versions of one month that a layout number chooses between agree on it.
    const MonthlyProfile* p = MenuVersions::profileOf(versionForm(QStringLiteral("FrmKyu0"), year * 100 + 6));
    return !p || p->juneJuminzei;
}

void registerForms() {
    MenuVersions::add();
    // No month is served by the standalone form: it is opened by its name only.
    FormRegistry::add(FrmKyu0_H27::kFormName, [](QWidget* parent) -> QWidget* { return new FrmKyu0_H27(parent); });
    FormRegistry::add(QStringLiteral("FrmKyuyoAuto"), [](QWidget* parent) -> QWidget* { return new FrmKyuyoAuto(parent); });
}

}  // namespace pelkan::monthly
