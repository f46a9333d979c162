// The monthly input screen as the user meets it: opened from the menu inside the main frame.
#include "app/Close.h"
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/MonthlyForms.h"
#include "monthly/FrmKyuyoAuto.h"
#include "monthly_fixture.h"
#include "platform/ui/MessageBox.h"
#include "support/FrameAndMenu.h"
#include "support/TwoClerks.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <vector>

using namespace pelkan;
using namespace pelkan::monthly;

namespace {

class MonthlyScreen : public pelkan::test::MonthlyDb {
protected:
    void SetUp() override {
        MonthlyDb::SetUp();
        smallLayout();
        rule(3, 12, 2080, 0, 1, 1);  // overtime unit of 俸給(8H)
        staff(7, QStringLiteral("山田"), 0);
        fullMaster(7, 250000);
        staff(8, QStringLiteral("鈴木"), 0);
        fullMaster(8, 300000);
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? int(answer) : int(ui::vbOK);
        });
        menu = pelkan::test::menuOfMonth(pelkan::test::menuMonth(2021, 4, 24), [] { monthly::registerForms(); });
        ASSERT_NE(menu, nullptr);
        frame = &app::MDIFormTop::instance();
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        MonthlyDb::TearDown();
    }
    // The screen's sub-window inside the frame, after the menu's 変動項目入力.
    FrmKyu0_Parent* openFromMenu() {
        auto* m = qobject_cast<app::frmMenu*>(menu);
        m->cmdkyu[0]->click();
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* s = dynamic_cast<FrmKyu0_Parent*>(sub->widget()))
                return s;
        return nullptr;
    }
    // The screen's F6 一括登録: its dialog in the frame.
    FrmKyuyoAuto* openBatch(FrmKyu0_Parent* s) {
        s->KeyFunc_Click(5);
        FrmKyuyoAuto* dlg = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* d = dynamic_cast<FrmKyuyoAuto*>(sub->widget()))
                dlg = d;
        return dlg;
    }
    int shownScreens() const {
        int n = 0;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            n += dynamic_cast<FrmKyu0_Parent*>(sub->widget()) && sub->isVisible();
        return n;
    }
    QMdiSubWindow* subOf(QWidget* w) const { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    void type(QLineEdit* box, const QString& text) { pelkan::test::typeInto(box, text); }

    app::MDIFormTop* frame = nullptr;
    QWidget* menu = nullptr;
    QStringList messages;
    ui::VbMsgResult answer = ui::vbYes;
};

}  // namespace

TEST_F(MonthlyScreen, AttendanceTypedRecomputedSavedAndReloaded) {
    // The screen reads the rates and unit-price rules itself when it opens.
    sharedSettings().KyuyoRodoHokenRitu = 0;
    sharedSettings().ZangyoTankaJoken = {};
    FrmKyu0_Parent* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("FrmKyu0_Parent_H27"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("給与変動項目入力"));
    ASSERT_NE(subOf(s), nullptr);
    EXPECT_EQ(subOf(s)->mdiArea(), frame->mdiArea());
    EXPECT_EQ(s->ChildForm()->objectName(), QStringLiteral("FrmKyu0_Meisai24"));
    EXPECT_EQ(s->ChildForm()->parentWidget(), s->PictureParent);
    EXPECT_EQ(s->ChildForm()->LblKintai[4]->text(), QStringLiteral("普通残業"));
    EXPECT_EQ(s->LblMeimoku->text(), QStringLiteral("令和03年04月分給与"));
    EXPECT_EQ(s->LblSiharai->text(), QStringLiteral("令和03年04月25日"));
    EXPECT_EQ(s->NameList->count(), 2);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(s->KeyFunc[i]->text().startsWith(QStringLiteral("F%1").arg(i + 1)));

    type(s->TxtId, QStringLiteral("7"));
    EXPECT_EQ(s->DispId->text(), QStringLiteral("7"));
    EXPECT_EQ(s->TxtName->text(), QStringLiteral("山田　太郎"));
    EXPECT_EQ(s->LblTingin->text(), QStringLiteral("月給"));
    EXPECT_EQ(s->CmbMode->currentText(), QStringLiteral("自動計算"));
    MeisaiGrid* g = s->ChildForm();
    EXPECT_EQ(g->TxtSikyu[1]->text(), QStringLiteral("250,000"));
    EXPECT_EQ(g->TxtKintai[1]->text(), QStringLiteral("0.0"));
    EXPECT_EQ(g->TxtKintai[5]->text(), QString());  // a row not in use

    // 10 hours 30 minutes of overtime: unit 250,000 × 12 ÷ 2080 × 1.25 rounded up = 1,803.
    type(g->TxtKintai[4], QStringLiteral("10.3"));
    EXPECT_EQ(QApplication::focusWidget(), g->TxtKintai[1]);  // rows 5..20 are not in use
    EXPECT_EQ(g->TxtSikyu[3]->text(), QStringLiteral("18,932"));
    EXPECT_EQ(s->TxtKekka[3]->text(), QStringLiteral("278,932"));
    EXPECT_EQ(g->TxtKojo[3]->text(), QStringLiteral("837"));  // 278,932 × 3 per mille
    const QString net = s->TxtKekka[5]->text();
    EXPECT_FALSE(net.isEmpty());

    // A rejected value puts back what the box held.
    type(g->TxtKintai[4], QStringLiteral("7.6"));
    EXPECT_EQ(messages.last(), QStringLiteral("６０分未満で設定して下さい．"));
    EXPECT_EQ(g->TxtKintai[4]->text(), QStringLiteral("10.3"));

    QTest::keyClick(g->TxtKintai[4], Qt::Key_F10);  // save and close, back to the menu
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownScreens(), 0);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_DOUBLE_EQ(monthly(7, 4, QStringLiteral("勤怠4")).toDouble(), 10.3);
    EXPECT_EQ(monthly(7, 4, QStringLiteral("支給3")).toInt(), 18932);
    EXPECT_EQ(monthly(7, 4, QStringLiteral("支給合計")).toInt(), 278932);
}

TEST_F(MonthlyScreen, ReopenedTheRowShowsTheSameAmounts) {
    FrmKyu0_Parent* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    type(s->TxtId, QStringLiteral("7"));
    type(s->ChildForm()->TxtKintai[4], QStringLiteral("10.3"));
    const QString net = s->TxtKekka[5]->text();
    s->KeyFunc_Click(9);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownScreens(), 0);

    s = openFromMenu();
    ASSERT_NE(s, nullptr);
    s->NameList->setCurrentRow(0);
    EXPECT_EQ(s->TxtId->text(), QStringLiteral("0000007"));
    s->NameList_DblClick();
    EXPECT_EQ(s->ChildForm()->TxtKintai[4]->text(), QStringLiteral("10.3"));
    EXPECT_EQ(s->ChildForm()->TxtSikyu[3]->text(), QStringLiteral("18,932"));
    EXPECT_EQ(s->TxtKekka[5]->text(), net);
}

// The close box is 閉じる: the edit is stored without a question, and a row the save refuses
// (its tax refused) keeps the window and the edit.
TEST_F(MonthlyScreen, TheCloseBoxStoresAsTheCloseKeyDoes) {
    FrmKyu0_Parent* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    type(s->TxtId, QStringLiteral("7"));
    type(s->ChildForm()->TxtKintai[4], QStringLiteral("2.0"));
    answer = ui::vbNo;
    subOf(s)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages.filter(QStringLiteral("さんの入力を保存しますか？")).isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(monthly(7, 4, QStringLiteral("勤怠4")).toDouble(), 2.0);
    EXPECT_EQ(shownScreens(), 0);
}

TEST_F(MonthlyScreen, BatchRegistrationDrivesTheOpenScreenAndLeavesItInFront) {
    FrmKyu0_Parent* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    FrmKyuyoAuto* dlg = openBatch(s);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(s->isEnabled());  // the screen takes no input while the dialog is open
    dlg->TxtNisu->setText(QStringLiteral("20"));
    dlg->TxtJikan->setText(QStringLiteral("160"));
    dlg->CmdRun_Click();
    EXPECT_EQ(dlg->LblHelp->text(), kHelpRunning);
    ASSERT_TRUE(test::waitFor([&] { return dlg->LblHelp->text() == kHelpDone; })) << dlg->LblHelp->text().toStdString();
    EXPECT_TRUE(s->isEnabled());
    EXPECT_EQ(s->DispId->text().toInt(), 8);
    EXPECT_EQ(s->ChildForm()->TxtKintai[1]->text(), QStringLiteral("20.0"));
    EXPECT_DOUBLE_EQ(monthly(7, 4, QStringLiteral("勤怠1")).toDouble(), 20.0);
    dlg->CmdCan_Click();  // idle: closes the dialog

    // The screen, not the menu behind it, comes back to the front with the last employee, who
    // is saved at the screen's next save point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(0);
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), subOf(s));
    EXPECT_EQ(s->DispId->text().toInt(), 8);
    s->KeyFunc_Click(9);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_DOUBLE_EQ(monthly(8, 4, QStringLiteral("勤怠1")).toDouble(), 20.0);
}

// The delivered unit-price rules divide by 1: a day of absence costs the whole base pay. A pay
// line and a net pay the month computes below 0 are told as the box is left, naming the employee
// and the lines, once for what was found; the batch says nothing per employee while it runs and
// lists at its end the employees it left so. A line the clerk types below 0 is his own.
TEST_F(MonthlyScreen, APayBelowZeroIsToldOnTheScreenAndListedByTheBatch) {
    FrmKyu0_Parent* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    type(s->TxtId, QStringLiteral("7"));
    ASSERT_EQ(s->DispId->text(), QStringLiteral("7"));
    MeisaiGrid* g = s->ChildForm();
    messages.clear();
    type(g->TxtKintai[3], QStringLiteral("2"));
    EXPECT_EQ(g->TxtSikyu[1]->text(), QStringLiteral("-250,000"));  // 250,000 − 2 × 250,000
    const QString net = s->TxtKekka[5]->text();
    ASSERT_TRUE(net.startsWith(u'-')) << net.toStdString();
    const QString told = QStringLiteral("山田　太郎さんの支給額が0円を下回りました。\r\n本給 -250,000円、差引支給額 %1円\r\n"
                                        "欠勤などの勤怠と単価算出条件（日額単価・残業単価）を確かめて下さい。")
                             .arg(net);
    EXPECT_TRUE(messages.contains(told)) << messages.join(u'|').toStdString();
    // The same figures again: nothing more is said.
    messages.clear();
    type(g->TxtKintai[3], QStringLiteral("2"));
    EXPECT_FALSE(messages.join(QString()).contains(QStringLiteral("0円を下回りました"))) << messages.join(u'|').toStdString();
    // One day: the base pay at 0, the net pay still below 0, which is told anew.
    messages.clear();
    type(g->TxtKintai[3], QStringLiteral("1"));
    EXPECT_EQ(g->TxtSikyu[1]->text(), QStringLiteral("0"));
    EXPECT_TRUE(messages.contains(QStringLiteral("山田　太郎さんの支給額が0円を下回りました。\r\n差引支給額 %1円\r\n"
                                                 "欠勤などの勤怠と単価算出条件（日額単価・残業単価）を確かめて下さい。")
                                      .arg(s->TxtKekka[5]->text())))
        << messages.join(u'|').toStdString();
    // No absence: nothing said.
    messages.clear();
    type(g->TxtKintai[3], QStringLiteral("0"));
    EXPECT_EQ(g->TxtSikyu[1]->text(), QStringLiteral("250,000"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    // The absence stored for both employees, then the batch over them.
    for (qint32 id : {7, 8})
        kyuyo().execute(QStringLiteral("INSERT INTO [給与（月次）] ([職員ID], [計算月], [勤怠3]) VALUES (?, 4, 2)"), {id});
    s->KeyFunc_Click(6);  // F7: the shown employee off the screen, unsaved
    FrmKyuyoAuto* dlg = openBatch(s);
    ASSERT_NE(dlg, nullptr);
    dlg->TxtNisu->setText(QStringLiteral("20"));
    dlg->TxtJikan->setText(QStringLiteral("160"));
    messages.clear();
    dlg->CmdRun_Click();
    ASSERT_TRUE(test::waitFor([&] { return !dlg->Jikkochu; })) << "the batch did not finish";
    ASSERT_TRUE(test::waitFor([&] { return messages.join(QString()).contains(QStringLiteral("次の職員")); })) << messages.join(u'|').toStdString();
    const QString list = messages.last();
    EXPECT_TRUE(list.startsWith(QStringLiteral("次の職員の支給額が0円を下回りました（登録はしています）．\r\n7 山田　太郎：本給 -250,000円、"
                                               "差引支給額 ")))
        << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("\r\n8 鈴木　太郎：本給 -300,000円、差引支給額 "))) << list.toStdString();
    // Said once, at the end: not for each employee while the run went.
    EXPECT_EQ(messages.filter(QStringLiteral("0円を下回りました")).size(), 1) << messages.join(u'|').toStdString();
    EXPECT_EQ(dlg->LblHelp->text(), kHelpDone);
    EXPECT_EQ(monthly(8, 4, QStringLiteral("支給1")).toInt(), -300000);  // stored all the same
    dlg->CmdCan_Click();
}

// F7 takes the employee off the screen with his paid-leave balance; the unit-price condition
// stays. A number that names nobody clears the condition too.
TEST_F(MonthlyScreen, CancelEmptiesThePaidLeaveAndKeepsTheUnitPriceCondition) {
    FrmKyu0_Parent* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    type(s->TxtId, QStringLiteral("7"));
    ASSERT_EQ(s->TxtYukyu->text(), QStringLiteral("10.0"));
    ASSERT_EQ(s->LabelKyuyoType->text(), QStringLiteral("俸給(8H)"));
    answer = ui::vbYes;
    QTest::keyClick(s->ChildForm()->TxtKintai[1], Qt::Key_F7);
    EXPECT_EQ(messages.last(), QStringLiteral("山田　太郎さんの入力をキャンセルします。\r\nよろしいですか？"));
    EXPECT_TRUE(s->DispId->text().isEmpty());
    EXPECT_TRUE(s->TxtName->text().isEmpty());
    EXPECT_TRUE(s->TxtYukyu->text().isEmpty());
    EXPECT_EQ(s->LabelKyuyoType->text(), QStringLiteral("俸給(8H)"));
    EXPECT_EQ(s->TxtId->text(), QStringLiteral("7"));
    EXPECT_EQ(monthlyRows(7), 0);  // nothing saved

    type(s->TxtId, QStringLiteral("999"));
    EXPECT_TRUE(s->DispId->text().isEmpty());
    EXPECT_TRUE(s->LabelKyuyoType->text().isEmpty());
}

// While the overdraw question is open the balance already reads 0.0.
TEST_F(MonthlyScreen, TheOverdrawQuestionShowsTheBalanceAtZero) {
    FrmKyu0_Parent* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    QString balanceWhileAsked;
    ui::setMsgBoxHook([&](const ui::MsgBoxRequest& r) {
        messages << r.text;
        if (r.text == kAskYukyuSwap)
            balanceWhileAsked = s->TxtYukyu->text();
        return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbNo) : int(ui::vbOK);
    });
    type(s->TxtId, QStringLiteral("7"));
    ASSERT_EQ(s->TxtYukyu->text(), QStringLiteral("10.0"));
    type(s->ChildForm()->TxtKintai[2], QStringLiteral("12.0"));
    ASSERT_TRUE(messages.contains(kAskYukyuSwap));
    EXPECT_EQ(balanceWhileAsked, QStringLiteral("0.0"));
    EXPECT_EQ(s->TxtYukyu->text(), QStringLiteral("0.0"));
    EXPECT_EQ(s->ChildForm()->TxtKintai[2]->text(), QStringLiteral("12.0"));  // No: the rows stay
}

// The set-up check runs when the screen becomes active: a screen without attendance items
// says so once, closes and gives the menu back.
TEST_F(MonthlyScreen, TheSetUpCheckClosesTheScreenOnceWithItsMessage) {
    kyuyo().execute(QStringLiteral("UPDATE [勤怠登録テーブル] SET [勤怠項目名] = NULL, [表示勤怠項目名] = NULL"));
    openFromMenu();
    ASSERT_TRUE(test::waitFor([&] { return shownScreens() == 0; })) << shownScreens() << " screens still shown";
    QTest::qWait(0);
    EXPECT_EQ(messages, QStringList{kMsgSetKintai});
    EXPECT_TRUE(menu->isVisible());
}

// Another program copy closes April while 山田's entries are on the screen: F3 writes nothing,
// asks nothing whatever the clerk would answer, says the month was closed meanwhile, and the
// closed rows stay as the close left them.
TEST_F(MonthlyScreen, F3AfterAnotherCopyClosedTheMonthWritesNothing) {
    const struct {
        const char* what;
        bool stored;  // 山田's April row stood before the screen showed him
        ui::VbMsgResult answer;
    } cases[] = {{"his row, Yes", true, ui::vbYes}, {"his row, No", true, ui::vbNo}, {"a new row, No", false, ui::vbNo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [現在月] = 4, [年次更新] = False"));
        FrmKyu0_Parent* s = openFromMenu();
        ASSERT_NE(s, nullptr);
        MeisaiGrid* g = s->ChildForm();
        for (const char* id : c.stored ? std::vector{"8", "7", "8", "7"} : std::vector{"8", "7"}) {
            type(s->TxtId, QString::fromLatin1(id));  // each shown employee saved as the next is shown
            if (g->TxtKintai[1]->text() == QStringLiteral("0.0"))
                type(g->TxtKintai[1], QStringLiteral("20"));
        }
        ASSERT_EQ(s->DispId->text(), QStringLiteral("7"));
        type(g->TxtKintai[3], QStringLiteral("3"));  // 欠勤 3, not saved yet

        {
            pelkan::test::OtherConnections a(kyuyo(), syokuin());
            ASSERT_EQ(app::monthlyCloseDatabase(a.kyuyo, 4), app::MonthlyCloseResult::Done);
        }
        const auto rows = [this] {
            return pelkan::test::rowsAsText(kyuyo(), QStringLiteral("SELECT * FROM [給与（月次）] ORDER BY [職員ID]"))
                   + pelkan::test::rowsAsText(kyuyo(), QStringLiteral("SELECT * FROM [給与マスター] ORDER BY [職員ID]"));
        };
        const QString asClosed = rows();
        messages.clear();
        QStringList questions;
        answer = c.answer;
        ui::setMsgBoxHook([&](const ui::MsgBoxRequest& r) {
            messages << r.text;
            if (r.buttons == ui::MsgButtons::YesNo)
                questions << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? int(answer) : int(ui::vbOK);
        });
        QTest::keyClick(g->TxtKintai[3], Qt::Key_F3);
        EXPECT_TRUE(questions.isEmpty()) << questions.join(u'|').toStdString();
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("2021年4月は、この画面を開いた後に他の画面または他のパソコンで月次更新されました")))
            << messages[0].toStdString();
        EXPECT_EQ(rows(), asClosed);
        EXPECT_EQ(monthlyRows(7), c.stored ? 1 : 0);
        EXPECT_EQ(s->DispId->text(), QString());
        // The screen closes without another word, and still nothing is written.
        QTest::keyClick(s->TxtId, Qt::Key_F10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shownScreens(), 0);
        EXPECT_EQ(messages.size(), 1);
        EXPECT_EQ(rows(), asClosed);
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? int(answer) : int(ui::vbOK);
        });
    }
}

// A row a close locked (確定済) takes no entry, in the copy that closed its month and in one
// opened before another copy's close: what is typed is refused where it is typed, naming the
// month, and the batch over the month says that it stored nothing, the rows shown as stored.
// Today's fault: the box took 4 and showed 4.0, F3 dropped it silently, and the batch showed the
// new figures and said it had finished.
TEST_F(MonthlyScreen, ALockedRowRefusesEntryAndTheBatchOverItSaysNothingWasStored) {
    const struct {
        const char* what;
        int month;
        bool closedByOther;  // the screen was open when another copy closed the month
        const char* named;
    } cases[] = {{"December closed here", 12, false, "令和03年12月"}, {"April closed by another copy", 4, true, "令和03年04月"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [年次更新] = False"));
        processingMonth(2021, c.month);
        // Both employees' rows stored through the screen, 20 days each.
        FrmKyu0_Parent* s = openFromMenu();
        ASSERT_NE(s, nullptr);
        MeisaiGrid* g = s->ChildForm();
        for (const char* id : {"7", "8"}) {
            type(s->TxtId, QString::fromLatin1(id));
            type(g->TxtKintai[1], QStringLiteral("20"));
        }
        if (!c.closedByOther) {
            QTest::keyClick(s->TxtId, Qt::Key_F10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(app::monthlyCloseDatabase(kyuyo(), c.month), app::MonthlyCloseResult::Done);
            processingMonth(2021, c.month);  // the copy that closed reads its settings again
            s = openFromMenu();
            ASSERT_NE(s, nullptr);
            g = s->ChildForm();
        } else {
            type(s->TxtId, QStringLiteral("7"));  // 鈴木 stored
            pelkan::test::OtherConnections a(kyuyo(), syokuin());
            ASSERT_EQ(app::monthlyCloseDatabase(a.kyuyo, c.month), app::MonthlyCloseResult::Done);
        }
        const auto rows = [this] {
            return pelkan::test::rowsAsText(kyuyo(), QStringLiteral("SELECT * FROM [給与（月次）] ORDER BY [職員ID]"));
        };
        const QString asClosed = rows();
        messages.clear();

        type(s->TxtId, QStringLiteral("8"));
        ASSERT_EQ(s->DispId->text(), QStringLiteral("8"));
        ASSERT_TRUE(s->ChkKakutei->isChecked());
        type(g->TxtKintai[3], QStringLiteral("4"));  // 欠勤 4
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_EQ(messages[0], QString::fromUtf8(c.named) + QStringLiteral("の給与データは確定済のため入力できません．\r\n"
                                                                        "修正するときは「確定済」をダブルクリックして下さい．"));
        EXPECT_EQ(g->TxtKintai[3]->text(), QStringLiteral("0.0"));
        QTest::keyClicks(s->txtBikou, QStringLiteral("x"));
        EXPECT_EQ(messages.size(), 2);
        EXPECT_EQ(s->txtBikou->text(), QString());
        QTest::keyClick(g->TxtKintai[3], Qt::Key_F1);  // to 山田, with nothing to store or say
        EXPECT_EQ(s->DispId->text(), QStringLiteral("7"));
        EXPECT_EQ(messages.size(), 2);
        EXPECT_EQ(rows(), asClosed);

        FrmKyuyoAuto* dlg = openBatch(s);
        ASSERT_NE(dlg, nullptr);
        dlg->TxtNisu->setText(QStringLiteral("21"));
        dlg->TxtJikan->setText(QStringLiteral("160"));
        dlg->CmdRun_Click();
        ASSERT_TRUE(test::waitFor([&] { return dlg->LblHelp->text() == QStringLiteral("2人とも確定済のため，何も登録していません．"); })) << dlg->LblHelp->text().toStdString();
        EXPECT_EQ(g->TxtKintai[1]->text(), QStringLiteral("20.0"));  // as stored, not the batch's 21
        EXPECT_EQ(rows(), asClosed);
        dlg->CmdCan_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        if (!c.closedByOther) {
            // The forced edit still corrects a locked row: then the box takes what is typed.
            answer = ui::vbYes;
            QTest::mouseDClick(s->ChkKakutei, Qt::LeftButton);
            ASSERT_FALSE(s->ChkKakutei->isChecked());
            type(g->TxtKintai[3], QStringLiteral("4"));
            EXPECT_EQ(g->TxtKintai[3]->text(), QStringLiteral("4.0"));
            QTest::keyClick(g->TxtKintai[3], Qt::Key_F10);
            EXPECT_DOUBLE_EQ(monthly(8, c.month, QStringLiteral("勤怠3")).toDouble(), 4.0);
            EXPECT_EQ(monthly(8, c.month, QStringLiteral("計算区分")).toInt(), -1);
        } else {
            QTest::keyClick(s->TxtId, Qt::Key_F10);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shownScreens(), 0);
    }
}

// On a desk of 1024×768 at a scale of 1.25 (819×614 of the program's pixels, under a panel) the
// clerk's Tab goes through the boxes of the shown employee, those beyond the frame's view too:
// each is scrolled into view as it takes the focus, so what is typed is seen.
TEST_F(MonthlyScreen, TheBoxesTabbedIntoOnASmallDeskAreScrolledIntoView) {
    // Every attendance row named (an unnamed one passes the focus back to the first) and
    // every pay row an allowance typed each month (a computed one passes it back too).
    for (int k = 5; k <= 20; ++k) kintaiItem(k, QStringLiteral("勤怠%1").arg(k), 1, 0);
    for (int m = 1; m <= 20; ++m) line(m, QStringLiteral("手当%1").arg(m), 0, 0, 2, 0);
    frame->showNormal();
    frame->setGeometry(QRect(0, 0, 1024 * 4 / 5, 768 * 4 / 5 - 56));
    QCoreApplication::processEvents();
    FrmKyu0_Parent* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    type(s->TxtId, QStringLiteral("7"));
    ASSERT_EQ(s->TxtName->text(), QStringLiteral("山田　太郎"));
    QMdiArea* area = frame->mdiArea();
    QWidget* view = area->viewport();
    ASSERT_GT(subOf(s)->height(), view->height()) << "the screen is larger than the view";
    QStringList hidden;
    QList<QWidget*> walked;
    bool scrolled = false;
    for (int i = 0; i < 300; ++i) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        if (!s->isAncestorOf(f) || walked.contains(f)) break;  // round, or out of the screen
        const QRect at(f->mapTo(view, QPoint(0, 0)), f->size());
        if (!view->rect().contains(at)) hidden << QString::number(walked.size()) + u':' + f->metaObject()->className();
        walked << f;
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            scrolled = scrolled || bar->value() != bar->minimum();
        QTest::keyClick(f, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (QApplication::focusWidget() == f) break;
    }
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(u' ').toStdString();
    EXPECT_TRUE(scrolled) << walked.size();
    // The walk went down to the last allowance.
    EXPECT_TRUE(walked.contains(s->ChildForm()->TxtSikyu[20])) << walked.size();
}
