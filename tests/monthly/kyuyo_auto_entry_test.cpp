// The entry check over the batch attendance dialog: opened by 一括登録 of the monthly input
// screen that the menu opened inside the main frame, each box typed as a user types, 実行
// pressed and the registered attendance read back from the saved rows.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/FrmKyuyoAuto.h"
#include "monthly/KyuyoAuto.h"
#include "monthly/MonthlyForms.h"
#include "monthly_fixture.h"
#include "platform/ui/MessageBox.h"
#include "support/EntryCheckDialogs.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>

using namespace pelkan;
using namespace pelkan::monthly;
namespace entry = pelkan::test::entry;

namespace {

class KyuyoAutoEntry : public pelkan::test::MonthlyDb {
protected:
    void SetUp() override {
        MonthlyDb::SetUp();
        smallLayout();
        staff(7, QStringLiteral("月給"), 0);
        fullMaster(7, 250000);
        staff(8, QStringLiteral("時給"), 2);
        master(8, 1200);  // no standing deductions: a few hours' pay stays above 0
        processingMonth(2021, 4);
        // Questions are answered Yes; what the screens tell is kept.
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            if (r.buttons == ui::MsgButtons::YesNo) return int(ui::vbYes);
            said << r.text;
            return int(ui::vbOK);
        });
        menu = entry::menuOfMonth(entry::menuMonth(2021, 4, 24), monthly::registerForms);
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        MonthlyDb::TearDown();
    }

    app::frmMenu* menu = nullptr;
    QStringList said;
};

}  // namespace

TEST_F(KyuyoAutoEntry, EveryBoxOfTheBatchDialogKeepsWhatIsTypedOrRefusesIt) {
    const auto [s, d] = entry::batchFromMenu<FrmKyu0_Parent, FrmKyuyoAuto>(menu->cmdkyu[0], 5);  // 一括登録
    ASSERT_NE(d, nullptr);
    d->TxtNisu->setText(QStringLiteral("20"));
    d->TxtJikan->setText(QStringLiteral("100"));
    // 実行, the run to its end, then the screen's 先頭移動 stores the employee shown last too.
    const auto run = [d, s] {
        d->LblHelp->clear();
        entry::runBatch(d);
        if (d->LblHelp->text() == kHelpDone) s->KeyFunc_Click(0);
    };
    // Employee 7 is paid by the month and takes the days, 8 by the hour and takes the hours.
    const auto kintai = [this](qint32 id) {
        return [this, id]() -> std::optional<QString> {
            if (monthlyRows(id) == 0) return std::nullopt;
            return QString::number(monthly(id, 4, QStringLiteral("勤怠1")).toDouble());
        };
    };
    using entry::Try;
    // The attendance box of the screen takes five characters as it is typed, no value below
    // zero and the tenths of a day below 8 (hours); the batch asks no more of it.
    const auto tries = [](const QString& good) {
        return std::vector<Try>{
            {good, false, good, good},
            {QStringLiteral("２０"), false, QStringLiteral("２０"), QStringLiteral("20")},
            {QStringLiteral("7.5"), false, QStringLiteral("7.5"), QStringLiteral("7.5")},
            {QStringLiteral("-500"), true, {}, {}},
            {QStringLiteral("abc"), true, {}, {}},
            {QStringLiteral("12345678901"), true, {}, {}},
            {QStringLiteral("9.9"), true, {}, {}},
        };
    };
    std::vector<entry::DialogBox> boxes(2);
    boxes[0] = {d->objectName(), QStringLiteral("出勤日数"), d->TxtNisu, QStringLiteral("21"), tries(QStringLiteral("21")),
                [d] { entry::clickInto(d->TxtJikan, false); }, run, kintai(7)};
    boxes[1] = {d->objectName(), QStringLiteral("出勤時間"), d->TxtJikan, QStringLiteral("101"), tries(QStringLiteral("101")),
                [d] { entry::clickInto(d->TxtNisu, false); }, run, kintai(8)};
    // The hard texts pasted into each: an attendance figure takes none of them.
    for (entry::DialogBox& b : boxes) {
        b.takes = entry::takesOnly(b.good, {b.good, b.good});
        for (const Try& t : entry::hardTextTries(b)) b.tries.push_back(t);
    }
    entry::expectEveryBoxWalked(d, boxes);
    for (const entry::DialogBox& b : boxes) entry::checkDialogBox(b, said);
    entry::printWalked("monthly batch registration: box, tries");
}
