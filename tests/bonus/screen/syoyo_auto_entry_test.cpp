// The entry check over the batch bonus dialog: opened by 一括登録 of the bonus input screen that
// the menu opened inside the main frame in a bonus month, each rate box typed as a user types,
// 実行 pressed and the stored rate of the employee its wage type takes it read back.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "bonus/BonusForms.h"
#include "bonus/FrmSho0.h"
#include "bonus/FrmSyoyoAuto.h"
#include "bonus_db_fixture.h"
#include "monthly/KyuyoAuto.h"
#include "platform/ui/MessageBox.h"
#include "support/EntryCheckDialogs.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>

using namespace pelkan;
using namespace pelkan::bonus;
namespace entry = pelkan::test::entry;

namespace {

struct SyoyoAutoEntry : pelkan::test::BonusDb {
    void SetUp() override {
        BonusDb::SetUp();
        staff(8, "日給", 1, 1, 0);
        master(8, 0, 0, 0, 10000);
        staff(9, "時給", 2, 1, 0);
        master(9, 0, 0, 0, 1200);
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            if (r.buttons == ui::MsgButtons::YesNo) return int(ui::vbYes);
            said << r.text;
            return int(ui::vbOK);
        });
        menu = entry::menuOfMonth(entry::menuMonth(2021, 7, 24, 10), bonus::registerForms);
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        BonusDb::TearDown();
    }
    app::frmMenu* menu = nullptr;
    QStringList said;
};

}  // namespace

TEST_F(SyoyoAutoEntry, EveryBoxOfTheBatchDialogKeepsWhatIsTypedOrRefusesIt) {
    menu->cmdsyo[0]->click();
    FrmSho0Base* s = entry::inTheFrame<FrmSho0Base>();
    ASSERT_NE(s, nullptr);
    s->KeyFunc[5]->click();  // 一括登録
    FrmSyoyoAuto* d = entry::inTheFrame<FrmSyoyoAuto>();
    ASSERT_NE(d, nullptr);
    const auto run = [d] { entry::runBatch(d); };
    // 山田 is paid by the month, 8 by the day, 9 by the hour: each takes the rate of his box.
    const auto rateOf = [this](qint32 id) {
        return [this, id]() -> std::optional<QString> {
            if (bonusRows() == 0) return std::nullopt;
            return QString::number(bonus(id, QStringLiteral("算定率")).toDouble());
        };
    };
    using entry::Try;
    // Rates are no less than 0 and have the whole digits the box's hint shows (2 or 3).
    const auto tries = [](const QString& most, const QString& over) {
        return std::vector<Try>{
            {QStringLiteral("2"), false, QStringLiteral("2"), QStringLiteral("2")},
            {QStringLiteral("２.５"), false, QStringLiteral("２.５"), QStringLiteral("2.5")},
            {QStringLiteral("2.555"), false, QStringLiteral("2.555"), QStringLiteral("2.56")},
            {most, false, most, most},
            {over, true, {}, {}},
            {QStringLiteral("-500"), true, {}, {}},
            {QStringLiteral("12345678901"), true, {}, {}},
            {QStringLiteral("abc"), true, {}, {}},
        };
    };
    d->TxtTuki->setText(QStringLiteral("1"));
    d->TxtNiti->setText(QStringLiteral("1"));
    d->TxtJikan->setText(QStringLiteral("1"));
    std::vector<entry::DialogBox> boxes = {
        {d->objectName(), QStringLiteral("月額に乗ずる算定月数"), d->TxtTuki, QStringLiteral("1"),
         tries(QStringLiteral("99.99"), QStringLiteral("100")), [d] { entry::clickInto(d->TxtNiti, false); }, run, rateOf(7)},
        {d->objectName(), QStringLiteral("日額に乗ずる算定日数"), d->TxtNiti, QStringLiteral("1"),
         tries(QStringLiteral("999.99"), QStringLiteral("1000")), [d] { entry::clickInto(d->TxtJikan, false); }, run, rateOf(8)},
        {d->objectName(), QStringLiteral("時給に乗ずる算定時間数"), d->TxtJikan, QStringLiteral("1"),
         tries(QStringLiteral("999.99"), QStringLiteral("1000")), [d] { entry::clickInto(d->TxtTuki, false); }, run, rateOf(9)},
    };
    // The hard texts pasted into each: a rate takes none of them.
    for (entry::DialogBox& b : boxes) {
        b.takes = entry::takesOnly(b.good, {b.good, b.good});
        for (const Try& t : entry::hardTextTries(b)) b.tries.push_back(t);
    }
    entry::expectEveryBoxWalked(d, boxes);
    for (const entry::DialogBox& b : boxes) entry::checkDialogBox(b, said);
    entry::printWalked("bonus batch registration: box, tries");
}
