// The batch attendance registration through the real windows: while it runs the screen shows the
// employee being done; when it ends, every box of the screen shows the row of the employee shown
// last, as its model holds it, before the screen takes input again.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/FrmKyuyoAuto.h"
#include "monthly/KyuyoAuto.h"
#include "monthly/MonthlyForms.h"
#include "monthly_fixture.h"
#include "platform/ui/MessageBox.h"
#include "support/EntryCheckDialogs.h"
#include "support/ProgressWatch.h"

#include <QApplication>
#include <QTest>

using namespace pelkan;
using namespace pelkan::monthly;
namespace entry = pelkan::test::entry;

namespace {

class KyuyoAutoWindow : public pelkan::test::MonthlyDb {
protected:
    void SetUp() override {
        MonthlyDb::SetUp();
        smallLayout();
        for (int id = 1; id <= 6; ++id) {
            staff(id, QStringLiteral("月給"), 0);
            fullMaster(id, 200000 + id * 10000);
        }
        processingMonth(2021, 4);
        ui::setMsgBoxHook([](const ui::MsgBoxRequest& r) {
            return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbYes) : int(ui::vbOK);
        });
        menu = entry::menuOfMonth(entry::menuMonth(2021, 4, 24), monthly::registerForms);
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        MonthlyDb::TearDown();
    }

    // The monthly screen from the menu, then its 一括登録.
    FrmKyuyoAuto* openBatch() {
        FrmKyuyoAuto* d = nullptr;
        std::tie(screen, d) = entry::batchFromMenu<FrmKyu0_Parent, FrmKyuyoAuto>(menu->cmdkyu[0], 5);
        return d;
    }

    app::frmMenu* menu = nullptr;
    FrmKyu0_Parent* screen = nullptr;
};

}  // namespace

// At each pace of the progress window: brought up to date at every step, the screen shows every
// employee in turn; never due again in the run, it shows the first only, and is not filled and
// painted for each of the others.
TEST_F(KyuyoAutoWindow, ShowsWhoIsBeingDoneAtThePaceOfItsProgressAndEveryBoxOfTheLastAtTheEnd) {
    FrmKyuyoAuto* d = openBatch();
    ASSERT_NE(d, nullptr);
    FrmKyu0_Parent* s = screen;
    struct Pace {
        int ms;
        bool everyOne;  // whether more than the first is seen while the run goes
    };
    for (const Pace pace : {Pace{0, true}, Pace{3600000, false}}) {
        SCOPED_TRACE(pace.ms);
        ui::RunProgress::setPumpEvery(pace.ms);
        d->TxtNisu->setText(pace.everyOne ? QStringLiteral("20") : QStringLiteral("21"));
        d->TxtJikan->setText(QStringLiteral("100"));
        QList<int> seen{s->DispId->text().toInt()};  // the employee numbers shown while the batch ran
        entry::runBatch(d, [&seen, s] {
            if (const int id = s->DispId->text().toInt(); id != seen.last()) seen << id;
        });
        ui::RunProgress::setPumpEvery(ui::RunProgress::kPumpMs);
        seen.removeFirst();  // the one shown before the run
        seen.removeAll(0);
        ASSERT_EQ(d->LblHelp->text(), kHelpDone);
        if (pace.everyOne)
            EXPECT_GE(seen.size(), 2) << seen.size();
        else
            EXPECT_EQ(seen, QList<int>{1});
        for (int id = 1; id <= 6; ++id)
            EXPECT_EQ(monthly(id, 4, QStringLiteral("勤怠1")).toDouble(), pace.everyOne ? 20.0 : 21.0) << id;
        // The screen's boxes are those of the employee it shows once the batch is over: the same
        // as when that employee is shown afresh.
        ASSERT_TRUE(s->isEnabled());
        const QString last = s->DispId->text();
        ASSERT_EQ(last.toInt(), 6);  // the last of the list
        QStringList atTheEnd;
        for (int i = 1; i <= 7; ++i) atTheEnd << s->TxtKekka[i]->text();
        EXPECT_FALSE(atTheEnd.join(QString()).isEmpty());
        EXPECT_EQ(s->ChildForm()->TxtKintai[1]->text().toDouble(), pace.everyOne ? 20.0 : 21.0);
        s->KeyFunc_Click(0);  // 先頭移動
        s->KeyFunc_Click(3);  // 最終移動: the employee the batch ended on
        ASSERT_EQ(s->DispId->text().toInt(), last.toInt());
        QStringList afresh;
        for (int i = 1; i <= 7; ++i) afresh << s->TxtKekka[i]->text();
        EXPECT_EQ(atTheEnd, afresh);
    }
}

// A question the batch meets is asked over its employee shown whole, whatever the pace: the
// overdrawn paid leave of the fourth reads 0.0 under its name while it is asked.
TEST_F(KyuyoAutoWindow, AQuestionInTheRunShowsItsEmployeeWhole) {
    kyuyo().execute(QStringLiteral("INSERT INTO [給与（月次）] ([職員ID], [計算月], [勤怠2]) VALUES (4, 4, 12)"));
    FrmKyuyoAuto* d = openBatch();
    ASSERT_NE(d, nullptr);
    FrmKyu0_Parent* s = screen;
    QStringList whileAsked;  // the number and the balance on the screen at each overdraw question
    ui::setMsgBoxHook([&](const ui::MsgBoxRequest& r) {
        if (r.text == kAskYukyuSwap)
            whileAsked << QString::number(s->DispId->text().toInt()) + u' ' + s->TxtYukyu->text();
        return r.buttons == ui::MsgButtons::YesNo ? int(r.text == kAskYukyuSwap ? ui::vbNo : ui::vbYes) : int(ui::vbOK);
    });
    ui::RunProgress::setPumpEvery(3600000);  // the screen is never due again after the first
    d->TxtNisu->setText(QStringLiteral("20"));
    d->TxtJikan->setText(QStringLiteral("100"));
    const bool ended = entry::runBatch(d);
    ui::RunProgress::setPumpEvery(ui::RunProgress::kPumpMs);
    ASSERT_TRUE(ended);
    EXPECT_EQ(whileAsked, QStringList{QStringLiteral("4 0.0")});
}

// The batch shows its progress window with the count; 中止 there stops it after the employee in
// hand, each employee done so far stored whole, the rest untouched, and the dialog says how far
// it got.
TEST_F(KyuyoAutoWindow, ProgressCountsTheEmployeesAndStopLeavesTheRestUntouched) {
    FrmKyuyoAuto* d = openBatch();
    ASSERT_NE(d, nullptr);
    FrmKyu0_Parent* s = screen;
    const auto run = [&](const char* nisu) {
        d->TxtNisu->setText(QString::fromLatin1(nisu));
        d->TxtJikan->setText(QStringLiteral("100"));
        ASSERT_TRUE(entry::runBatch(d));
    };
    const QString title = QStringLiteral("給与自動登録");
    {
        pelkan::test::ProgressWatch watch;
        run("20");
        EXPECT_EQ(d->LblHelp->text(), kHelpDone);
        EXPECT_TRUE(watch.showed(title, QStringLiteral("0 / 6"))) << watch.listing().toStdString();
        EXPECT_TRUE(watch.showed(title, QStringLiteral("3 / 6"))) << watch.listing().toStdString();
        EXPECT_TRUE(watch.showed(title, QStringLiteral("6 / 6"))) << watch.listing().toStdString();
        EXPECT_TRUE(watch.shown.first().contains(kHelpRunning));
    }
    for (int id = 1; id <= 6; ++id) ASSERT_EQ(monthly(id, 4, QStringLiteral("勤怠1")).toDouble(), 20.0) << id;
    {
        pelkan::test::ProgressWatch watch;
        watch.stopAt(2);
        run("18");
        ASSERT_TRUE(watch.stopped());
    }
    EXPECT_EQ(d->LblHelp->text(), KyuyoAutoStoppedText(6, 2));
    EXPECT_TRUE(s->isEnabled());
    EXPECT_TRUE(d->CmdRun->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The list is in number order: the first two took the new days, each row stored whole.
    for (int id = 1; id <= 6; ++id)
        EXPECT_EQ(monthly(id, 4, QStringLiteral("勤怠1")).toDouble(), id <= 2 ? 18.0 : 20.0) << id;
    EXPECT_EQ(s->DispId->text().toInt(), 2);
}

// ｷｬﾝｾﾙ and the dialog's close before the run's next tick: the run ends all the same, the
// employee shown last stored and the screen taking input again.
TEST_F(KyuyoAutoWindow, ClosedRightAfterCancelTheRunEndsStoringTheEmployeeShownLast) {
    FrmKyuyoAuto* d = openBatch();
    ASSERT_NE(d, nullptr);
    FrmKyu0_Parent* s = screen;
    d->TxtNisu->setText(QStringLiteral("19"));
    d->TxtJikan->setText(QStringLiteral("100"));
    d->CmdRun->click();
    ASSERT_TRUE(d->Jikkochu);
    for (int i = 0; i < 1000 && s->DispId->text().toInt() == 0; ++i) QApplication::processEvents();
    const int shown = s->DispId->text().toInt();
    ASSERT_GE(shown, 1);
    ASSERT_LT(shown, 6);  // the run is still going
    d->CmdCan_Click();
    d->close();
    EXPECT_EQ(monthly(shown, 4, QStringLiteral("勤怠1")).toDouble(), 19.0);
    EXPECT_TRUE(s->isEnabled());
}
