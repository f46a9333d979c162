/*
 * These GoogleTest cases fill a payroll database, open the pay master screen and drive it with
 * keys, focus moves and clicks, then compare the widgets with the stored rows. PayMasterScreen
 * shows the form as a window of its own; the fixtures derived from it replace that window with one
 * opened from the menu and add staff through a hook that runs before any window exists. A message
 * hook takes the user's place, recording texts and answering the questions. Rows, settings and
 * hook have to be in place before a screen is created, and the screen has to go before the hook
 * and the database do.
 */
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "common/FormRegistry.h"
#include "items/ItemTables.h"
#include "paymaster/FormKeisan.h"
#include "paymaster/FrmTou1_Parent.h"
#include "paymaster_fixture.h"
#include "common/FormWindows.h"
#include "support/FrameAndMenu.h"
#include "support/ProgressWatch.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include "platform/ui/Fonts.h"

using namespace pelkan;
using namespace pelkan::paymaster;

namespace {

// Owns the window and answers Yes to Yes/No questions and OK to other boxes, so the path taken
// after a question is the Yes path in the tests built on it.
class PayMasterScreen : public pelkan::test::PaymasterDb {
protected:
    // The order matters: items, rules and staff first, then the hook, then the window, because the
    // tests read the list and the captions straight after opening. A failed ASSERT here skips the
    // test body, but TearDown still runs.
    void SetUp() override {
        PaymasterDb::SetUp();
        screenItems();
        rule(3, 1, 173, 0, 1, 1);
        staff(7, "山田", 0);
        // He is paid by the hour and gets no 給与マスター row. The tests use him both as the employee
        // without a stored master and as the one a batch for monthly staff passes over.
        staff(8, "鈴木", 2);
        // A virtual call, made from SetUp and not from a constructor, so the override of the
        // derived fixture runs. Its staff are stored before the window opens and fills its list.
        moreStaff();
        kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価算出条件]) VALUES (7, 230000, 1)"));
        // The lambda holds this, so TearDown has to remove it before the fixture is gone.
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbYes) : int(ui::vbOK);
        });
        screen = new FrmTou1_Parent;
        screen->show();
        // Qt gives keyboard focus to widgets of the active window. Without activation the checks
        // on focusWidget() and on what happens when a box is left would not work.
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    // The screen is deleted while the hook and the database still stand, in case closing needs
    // either. A derived fixture may have set screen to null, and then the delete does nothing.
    void TearDown() override {
        delete screen;
        ui::setMsgBoxHook({});
        PaymasterDb::TearDown();
    }
    // Extension point for further staff or settings. It runs inside SetUp after the base rows and
    // before the screen is created, so an override must not touch screen.
    virtual void moreStaff() {}
    // The key goes straight to the given widget, whether or not it has the focus.
    void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // Boxes are numbered from 1. In the 40-box grid the deductions start at box 21.
    QLineEdit* box(int i) { return screen->ChildForm()->Kingaku[i]; }
    // Takes the same way as a user: the focus moves first, so whatever the previous box does on
    // being left happens before the ID is typed, and Enter does the loading.
    void loadById(const QString& id) {
        screen->TxtId->setFocus();
        screen->TxtId->setText(id);
        enter(screen->TxtId);
    }

    FrmTou1_Parent* screen = nullptr;
    QStringList messages;
};

}  // namespace

// Nothing has been chosen yet, so this pins the state after opening: captions and kinds from the
// item table, both employees listed, nobody shown.
TEST_F(PayMasterScreen, OpensWithTheGridOfTheItemCount) {
    EXPECT_EQ(screen->ChildForm()->objectName(), "FrmTou1_Meisai20");
    EXPECT_EQ(screen->ChildForm()->boxCount(), 40);
    EXPECT_EQ(screen->ChildForm()->LblTanka[1]->text(), QStringLiteral("本給"));
    EXPECT_EQ(box(7)->text(), "11");  // a unit-price amount item shows its kind
    EXPECT_EQ(screen->NameList->count(), 2);
    EXPECT_EQ(screen->Touroku->text(), "2");
    EXPECT_FALSE(screen->employeeShown());
}

// Follows one amount through the whole cycle: load, edit, recompute on leaving the box, save,
// clear, and load again from the table.
TEST_F(PayMasterScreen, AmountsChangedSavedAndReloaded) {
    loadById("7");
    ASSERT_TRUE(screen->employeeShown());
    EXPECT_EQ(screen->TxtName->text(), QStringLiteral("山田　太郎"));
    // List positions count from 0, so employee 7, the lowest number, is at 0.
    EXPECT_EQ(screen->listIndex(), 0);
    EXPECT_EQ(box(1)->text(), "230,000");
    EXPECT_EQ(screen->ZangyoSyukei->text(), "230,000");
    EXPECT_FALSE(screen->hasChanged());

    box(2)->setFocus();
    QTest::keyClicks(box(2), "12000");
    box(6)->setFocus();  // leaving box 2 rewrites it and recomputes
    EXPECT_EQ(box(2)->text(), "12,000");
    // The total follows the edit: 230,000 from box 1 plus 12,000 from box 2 gives 242,000.
    EXPECT_EQ(screen->ZangyoSyukei->text(), "242,000");
    screen->TxtHokyu->setText("3");
    // The index counts from 0 and the number in TxtHokyu from 1, so index 2 and the typed 3 both
    // mean 俸給表Ⅲ. The table stores that name, not the number.
    screen->CmbHokyu->setCurrentIndex(2);
    EXPECT_TRUE(screen->hasChanged());
    // The argument is the key number less one: 9 is F10, 0 is F1, 11 is F12.
    screen->KeyFunc_Click(9);  // F10: save, then clear
    EXPECT_FALSE(screen->employeeShown());
    EXPECT_EQ(box(1)->text(), "");
    // Read from the database and not from the box, which F10 has just emptied. The shown 12,000 is
    // stored as the plain number 12000.
    EXPECT_EQ(master(7, QStringLiteral("単価金額2")), 12000);
    EXPECT_EQ(master(7, QStringLiteral("俸給表名")),
              QStringLiteral("俸給表Ⅲ"));

    screen->KeyFunc_Click(0);  // F1: first employee
    EXPECT_EQ(screen->TxtName->text(), QStringLiteral("山田　太郎"));
    EXPECT_EQ(box(2)->text(), "12,000");
    EXPECT_EQ(screen->CmbHokyu->currentText(), QStringLiteral("俸給表Ⅲ"));
    screen->KeyFunc_Click(2);  // F3: next, the hourly employee without a master
    EXPECT_EQ(screen->TxtName->text(), QStringLiteral("鈴木　太郎"));
    // An employee without a row shows 0, whereas the cleared screen above shows an empty box.
    EXPECT_EQ(box(1)->text(), "0");
    EXPECT_TRUE(screen->TextKeiyaku->isHidden());  // no row: visibility as it was
}

TEST_F(PayMasterScreen, EnterWalksTheEnterableBoxes) {
    loadById("7");
    box(3)->setFocus();
    enter(box(3));
    // Items 4 and 5 are unnamed, so the focus lands in 6; item 7 takes no input either.
    EXPECT_EQ(QApplication::focusWidget(), box(6));
    // Nothing between 6 and 21 can be entered, so the walk goes from the pay items straight to the
    // first deduction.
    enter(box(6));
    EXPECT_EQ(QApplication::focusWidget(), box(21));
    // This box stands outside the numbered array and ends the walk; Enter there wraps round to box
    // 1.
    screen->ChildForm()->KingakuJuminZei6->setFocus();
    enter(screen->ChildForm()->KingakuJuminZei6);
    EXPECT_EQ(QApplication::focusWidget(), box(1));
}

TEST_F(PayMasterScreen, RefusesAmountsWithoutEmployeeAndTextThatIsNoNumber) {
    box(1)->setFocus();
    // value(0) yields an empty string when no message came, so a missing message fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(messages.value(0), QStringLiteral("登録する職員を選択して下さい。"));
    EXPECT_EQ(QApplication::focusWidget(), screen->NameList);
    messages.clear();
    loadById("7");
    box(2)->setFocus();
    box(2)->setText("abc");
    // The handler is called directly because setText() does not move the focus. This way the check
    // of the text is seen apart from any focus change.
    screen->Kingaku_LostFocus(2);
    EXPECT_EQ(messages.value(0), QStringLiteral("「手当」には数値を入力して下さい．"));
    // Refused text stays as typed so that it can be corrected. An empty box, by contrast, is
    // accepted and becomes 0.
    EXPECT_EQ(box(2)->text(), "abc");
    box(2)->setText("");
    screen->Kingaku_LostFocus(2);
    EXPECT_EQ(box(2)->text(), "0");
}

TEST_F(PayMasterScreen, BatchDialogDrivesTheScreen) {
    auto* dlg = new FormKeisan;
    dlg->show();
    // Showing the dialog disables the screen it works on, and closing it enables the screen again.
    EXPECT_FALSE(screen->isEnabled());
    dlg->OptionSel[1]->setChecked(true);
    dlg->CheckGekkyu->setChecked(true);
    dlg->CommandExec_Click();
    EXPECT_EQ(dlg->LabelMsg->text(), kFinished);
    // The fixture stored nothing in this column for employee 7, so the figure can only come from
    // the batch.
    EXPECT_EQ(master(7, QStringLiteral("単価金額3")), 76666);
    EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [給与マスター]")).toInt(), 1);  // 時給 not saved
    dlg->close();
    EXPECT_TRUE(screen->isEnabled());
    delete dlg;
}

// The lock is applied on a turn of Timer1 and not by the edit itself, so the test runs a turn
// before looking at the list, both after the edit and after the cancel.
TEST_F(PayMasterScreen, ChangesLockTheListUntilSaved) {
    loadById("7");
    box(2)->setFocus();
    box(2)->setText("1");
    ASSERT_TRUE(pelkan::test::timerTurn(screen->Timer1));
    EXPECT_FALSE(screen->Frame1->isEnabled());
    EXPECT_FALSE(screen->NameList->isEnabled());
    screen->KeyFunc_Click(8);  // F9 cancel, answered Yes
    EXPECT_EQ(messages.last(), QStringLiteral("データは変更されています。\r\nキャンセルしますか？"));
    ASSERT_TRUE(pelkan::test::timerTurn(screen->Timer1));
    EXPECT_TRUE(screen->NameList->isEnabled());
    // toInt() turns a NULL into 0, so this holds whether the column was left empty or holds zero;
    // what matters is that the 1 was not stored.
    EXPECT_EQ(master(7, QStringLiteral("単価金額2")).toInt(), 0);
}

// Built directly on PaymasterDb and without screenItems(), so the screen meets a database in which
// the pay items have not been registered for it.
class PayMasterNoItems : public pelkan::test::PaymasterDb {};

TEST_F(PayMasterNoItems, ScreenRefusesToOpen) {
    QStringList messages;
    ui::setMsgBoxHook([&messages](const ui::MsgBoxRequest& r) {
        messages << r.text;
        return int(ui::vbOK);
    });
    paymaster::registerForms();
    ASSERT_TRUE(FormRegistry::has(QStringLiteral("FormKeisan")));
    // The window deletes itself on closing, so a plain pointer would dangle; the QPointer turns
    // null instead, and the wait below accepts either a null or a hidden window.
    QPointer<QWidget> w = FormRegistry::create(QStringLiteral("FrmTou1_Parent"));
    ASSERT_TRUE(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QApplication::setActiveWindow(w);
    // The refusal comes once the window is up; the window then closes.
    ASSERT_TRUE(pelkan::test::waitFor([&] { return !messages.isEmpty() && (!w || !w->isVisible()); }))
        << messages.join(u'|').toStdString();
    EXPECT_EQ(messages.value(0), QStringLiteral("[各種登録]［給与登録］を設定して下さい．"));
    // Covers both endings: a window already deleted leaves null here and the delete does nothing,
    // while one that is merely hidden is freed.
    delete w.data();
    ui::setMsgBoxHook({});
}

// A fixture of its own, because the number of payslip items has to be changed before the screen is
// constructed and picks its grid.
class PayMasterScreen30 : public pelkan::test::PaymasterDb {};

TEST_F(PayMasterScreen30, ThirtyItemPayslipsEmbedTheLargerGrid) {
    kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [明細数] = 30"));
    addAmountColumns21to26();
    // 52 is twice 26: items 1 to 26 are pay and 27 to 52 deductions.
    items::CompleteItemTable(kyuyo(), QStringLiteral("給与登録テーブル"), QStringLiteral("給与登録項目番号"), 52);
    // The items named are those at the edges: the first and last pay item, the first deduction and
    // the last two deductions.
    for (int i : {1, 26, 27, 51, 52})
        item(i, QStringLiteral("項目%1").arg(i), 1);
    staff(7, "山田", 0);
    ui::setMsgBoxHook([](const ui::MsgBoxRequest&) { return int(ui::vbOK); });
    {
        // The block ends the screen's life before the hook is removed and before the stored values
        // are read.
        FrmTou1_Parent screen;
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        ASSERT_EQ(screen.ChildForm()->objectName(), "FrmTou1_Meisai26");
        EXPECT_EQ(screen.ChildForm()->boxCount(), 52);
        screen.TxtId->setText("7");
        screen.KyuyoMasterLoad();
        QLineEdit* b51 = screen.ChildForm()->Kingaku[51];
        b51->setFocus();
        QTest::keyClick(b51, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), b51);  // the bound is L - 1
        screen.ChildForm()->Kingaku[26]->setText("2600");
        screen.ChildForm()->Kingaku[52]->setText("5200");
        // Employee 7 has no master row in this test, so the save has to create one.
        screen.KyuyoMasterSave();
    }
    ui::setMsgBoxHook({});
    EXPECT_EQ(master(7, QStringLiteral("単価金額26")), 2600);
    // Deduction columns are numbered from 1 again: box 52 less the 26 pay items is 控除金額26.
    EXPECT_EQ(master(7, QStringLiteral("控除金額26")), 5200);
}

TEST_F(PayMasterScreen, BoxRulesOnLeaving) {
    loadById("7");
    // shown is the text expected once the box has been left, and refused says whether leaving it
    // must raise a message.
    struct Case {
        QLineEdit* box;
        QString typed, shown;
        bool refused;
    };
    const Case cases[] = {
        {screen->TxtSyokyu, "13", "13", true},  {screen->TxtSyokyu, "0", "0", false},
        {screen->TxtYukyu, "5", "5.0", false},  {screen->TxtYukyu, "x", "x", true},
        {screen->TxtHokyu, "3", "3", false},
    };
    for (const Case& c : cases) {
        messages.clear();
        c.box->setFocus();
        c.box->setText(c.typed);
        // Moving the focus away is what triggers the check. An accepted figure may be rewritten,
        // as 5 becomes 5.0; a refused one is left as typed.
        screen->TxtKyu->setFocus();
        EXPECT_EQ(c.box->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(!messages.isEmpty(), c.refused) << c.typed.toStdString();
        if (c.refused) {
            // The refused box keeps the focus until a figure it takes is typed.
            EXPECT_TRUE(c.box->hasFocus()) << c.typed.toStdString();
            // Needed for the next round: with refused text still inside, this box would hold on to
            // the focus and the next case could not start.
            c.box->setText(QStringLiteral("0"));
        }
    }
    // The last case typed 3 into TxtHokyu, and that alone selected the matching entry in the
    // drop-down list.
    EXPECT_EQ(screen->CmbHokyu->currentText(), QStringLiteral("俸給表Ⅲ"));
    screen->TxtTankaSansyutu->setText("2");
    EXPECT_EQ(screen->ComboTanka->currentIndex(), -1);  // 俸給 staff: the list offers 1 only
    screen->TxtTankaSansyutu->setText("1");
    EXPECT_EQ(screen->ComboTanka->currentText(), QStringLiteral("俸給(8H)"));
}

// The screen as the user meets it: opened from the menu inside the main frame.
class PayMasterFromMenu : public PayMasterScreen {
protected:
    // The base SetUp is still needed for its rows and its hook. Setting screen to null after the
    // delete keeps the base TearDown from deleting it twice.
    void SetUp() override {
        PayMasterScreen::SetUp();
        delete screen;  // the fixture's own window gives way to the one the menu opens
        screen = nullptr;
        paymaster::registerForms();
        app::registerFrmMenu();
        app::frmMenu* menu = test::menuInTheFrame();
        ASSERT_TRUE(menu);
        menu->cmdtou[1]->click();
        // The frame knows its children just as subwindows, so the form is found by its type. The
        // subwindow is kept too, since its close() is what the close box does.
        for (QMdiSubWindow* sub : app::MDIFormTop::instance().mdiArea()->subWindowList())
            if (auto* w = dynamic_cast<FrmTou1_Parent*>(sub->widget())) {
                shown = w;
                // The loop variable hides the member of the same name, hence this->.
                this->sub = sub;
            }
        ASSERT_TRUE(shown);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    }
    // The frame goes first and takes the screen with it while the hook can still answer and the
    // database is still open.
    void TearDown() override {
        app::MDIFormTop::unload();
        PayMasterScreen::TearDown();
    }
    // Both pointers turn null when the window is destroyed, which lets a test tell a closed screen
    // from a living one.
    QPointer<FrmTou1_Parent> shown;
    QPointer<QMdiSubWindow> sub;
};

// The hook answers Yes when asked to save, so the ways of leaving the employee listed here run
// into the save, and the text abc makes it fail. The action that asked for the save must then not
// go on.
TEST_F(PayMasterFromMenu, ARefusedSaveKeepsTheEditsTheEmployeeAndTheFocus) {
    FrmTou1_Parent* s = shown;
    s->Timer1->stop();  // the list stays usable, as it does while the focus is in the ID box
    const QString refused = QStringLiteral("「昇級数」が数値ではありません．");
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"F1", [&] { s->KeyFunc_Click(0); }},
        {"F2", [&] { s->KeyFunc_Click(1); }},
        {"F3", [&] { s->KeyFunc_Click(2); }},
        {"F4", [&] { s->KeyFunc_Click(3); }},
        {"F6", [&] { s->KeyFunc_Click(5); }},
        {"F7", [&] { s->KeyFunc_Click(6); }},
        {"F8", [&] { s->KeyFunc_Click(7); }},
        {"F11", [&] { s->KeyFunc_Click(10); }},
        {"F12", [&] { s->KeyFunc_Click(11); }},
        {"close box", [&] { EXPECT_FALSE(sub->close()); }},
        {"click on a name",
         [&] { QTest::mouseClick(s->NameList->viewport(), Qt::LeftButton, {}, s->NameList->visualItemRect(s->NameList->item(1)).center()); }},
        {"focus on the list", [&] { s->NameList->setFocus(); }},
        {"focus on the ID box", [&] { s->TxtId->setFocus(); }},
    };
    for (const auto& c : cases) {
        s->TxtId->setFocus();
        s->TxtId->setText("7");
        enter(s->TxtId);
        ASSERT_EQ(s->TxtName->text(), QStringLiteral("山田　太郎")) << c.what;
        s->TxtSyokyuSu->setFocus();
        s->TxtSyokyuSu->setText("abc");
        messages.clear();
        // Taken after loading, because Enter rewrites the typed ID with leading zeros, as 8
        // becomes 0000008.
        const QString id = s->TxtId->text();
        c.act();
        QApplication::processEvents();
        // s is a plain pointer, so the guarded ones are checked before it is used again; the
        // ASSERT ends the test if the window has gone.
        ASSERT_TRUE(shown && sub) << c.what << ": the screen is gone";
        EXPECT_TRUE(messages.contains(refused)) << c.what << ": " << messages.join(" / ").toStdString();
        EXPECT_FALSE(sub->isHidden()) << c.what;
        EXPECT_TRUE(s->isEnabled()) << c.what;  // no dialog has taken over
        EXPECT_EQ(s->TxtName->text(), QStringLiteral("山田　太郎")) << c.what;
        EXPECT_EQ(s->TxtSyokyuSu->text(), "abc") << c.what;
        EXPECT_EQ(s->TxtId->text(), id) << c.what;
        EXPECT_TRUE(s->employeeShown()) << c.what;
        EXPECT_TRUE(s->hasChanged()) << c.what;  // nothing counts as saved
        EXPECT_EQ(QApplication::focusWidget(), s->TxtSyokyuSu) << c.what;
        // The column was not filled by the fixture, so a value that is still NULL shows that no
        // part of the record was written for it.
        EXPECT_TRUE(master(7, QStringLiteral("昇給数")).isNull()) << c.what;
        s->KeyFunc_Click(8);  // F9, answered Yes: the edits go
        // The next round loads the employee afresh and needs a form without pending edits, or its
        // first focus move would raise the question itself.
        ASSERT_FALSE(s->hasChanged());
    }
    // Once the box holds a number the same key saves and moves on.
    s->TxtId->setFocus();
    s->TxtId->setText("7");
    enter(s->TxtId);
    s->TxtSyokyuSu->setText("2");
    s->KeyFunc_Click(2);
    EXPECT_EQ(master(7, QStringLiteral("昇給数")).toInt(), 2);
    EXPECT_EQ(s->TxtName->text(), QStringLiteral("鈴木　太郎"));
}

// The batch over the whole list from the screen's F8: its progress window counts the list, and
// 中止 stops it with each master done so far saved whole and the rest untouched, said in the
// dialog and in a message.
class PayMasterBatchFromMenu : public PayMasterFromMenu {
protected:
    // The screen's F8 dialog with 全員 and 月給者 chosen.
    FormKeisan* everyonePaidMonthly() {
        shown->KeyFunc_Click(7);  // F8: 計算の実行
        QApplication::processEvents();
        // Null when the dialog did not open, so callers must check the result before using it.
        auto* dlg = dynamic_cast<FormKeisan*>(OpenedForm(QStringLiteral("FormKeisan")));
        if (dlg) {
            dlg->OptionSel[1]->setChecked(true);
            dlg->CheckGekkyu->setChecked(true);
        }
        return dlg;
    }
    // With 7 and 8 this makes a list of four. Both get the same amount and condition as employee
    // 7, so the same computed figure marks any of the three as saved.
    void moreStaff() override {
        for (int id : {9, 10}) {
            staff(id, id == 9 ? "佐藤" : "高橋", 0);
            kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価算出条件]) VALUES (?, 230000, 1)"), {id});
        }
    }
};

TEST_F(PayMasterBatchFromMenu, TheBatchCountsTheListAndStopsBetweenTwoEmployees) {
    FormKeisan* dlg = everyonePaidMonthly();
    ASSERT_NE(dlg, nullptr);
    // 76666 is the figure the batch computes from 230,000, and it is in no row beforehand, so it
    // tells a processed master from an untouched one.
    const auto saved = [this](int id) { return master(id, QStringLiteral("単価金額3")) == 76666; };
    {
        pelkan::test::ProgressWatch watch;
        // The progress counts employees passed, not masters saved: at 2 of 4 the batch has dealt
        // with 7 and 8, yet only 7 was written.
        watch.stopAt(2);
        dlg->CommandExec->click();
        ASSERT_TRUE(watch.stopped());
        EXPECT_TRUE(watch.showed(QStringLiteral("計算の実行"), QStringLiteral("2 / 4"))) << watch.listing().toStdString();
    }
    const QString said = QStringLiteral("4人中2人まで計算し，中止しました．");
    EXPECT_EQ(dlg->LabelMsg->text(), said);
    EXPECT_TRUE(messages.contains(said)) << messages.join(u'/').toStdString();
    EXPECT_TRUE(dlg->CommandExec->isEnabled());
    // The list by number: 7 recalculated and saved, 8 paid by the hour passed over, 9 and 10 not reached.
    EXPECT_TRUE(saved(7));
    EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [給与マスター] WHERE [職員ID] = 8")).toInt(), 0);
    EXPECT_FALSE(saved(9));
    EXPECT_FALSE(saved(10));
    {
        // A second watch that does not stop. The same dialog with the same choices starts again
        // from the top of the list and runs to 4 of 4.
        pelkan::test::ProgressWatch watch;
        dlg->CommandExec->click();
        EXPECT_TRUE(watch.showed(QStringLiteral("計算の実行"), QStringLiteral("4 / 4"))) << watch.listing().toStdString();
    }
    EXPECT_EQ(dlg->LabelMsg->text(), kFinished);
    EXPECT_TRUE(saved(9));
    EXPECT_TRUE(saved(10));
    dlg->close();
}

// After a run over everyone the screen shows the last employee as the run stored him: closing
// it asks nothing, for nothing was typed.
TEST_F(PayMasterBatchFromMenu, ClosingAfterTheBatchOverEveryoneAsksNothing) {
    FormKeisan* dlg = everyonePaidMonthly();
    ASSERT_NE(dlg, nullptr);
    dlg->CommandExec->click();
    ASSERT_EQ(dlg->LabelMsg->text(), kFinished);
    ASSERT_EQ(master(10, QStringLiteral("単価金額3")), 76666);
    dlg->close();
    QApplication::processEvents();
    // Messages of the batch itself are dropped, so what is checked below comes from closing alone.
    messages.clear();
    shown->KeyFunc_Click(11);  // F12: 閉じる
    QApplication::processEvents();
    EXPECT_FALSE(messages.join(u'/').contains(QStringLiteral("保存して終了しますか？"))) << messages.join(u'/').toStdString();
    EXPECT_TRUE(!shown || !shown->isVisible());
}

TEST_F(PayMasterFromMenu, KeysAndLists) {
    FrmTou1_Parent* s = shown;
    // A list entry writes its ID with the pattern 0######; the moves write plain digits.
    s->TxtId->setFocus();
    s->TxtId->setText("8");
    enter(s->TxtId);
    EXPECT_EQ(s->TxtId->text(), "0000008");
    s->KeyFunc_Click(0);
    EXPECT_EQ(s->TxtId->text(), "7");

    // F4 in either drop-down list moves to the last employee, as everywhere else.
    for (QComboBox* list : {s->CmbHokyu, s->ComboTanka}) {
        // Back to the first employee before each list is tried, so that the move to the last one
        // can be seen.
        s->KeyFunc_Click(0);
        ASSERT_EQ(s->TxtName->text(), QStringLiteral("山田　太郎"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F4);
        EXPECT_EQ(s->TxtName->text(), QStringLiteral("鈴木　太郎")) << list->objectName().toStdString();
        // F4 normally opens a QComboBox's list. The screen has to take the key first, so the list
        // must stay shut.
        EXPECT_FALSE(list->view()->isVisible());
    }

    // 俸給(10H) is offered by the rules as they stand when the list is filled.
    s->KeyFunc_Click(0);
    EXPECT_EQ(s->ComboTanka->count(), 1);
    rule(5, 8, 10, 0, 1, 1);
    // The new rule is not noticed by itself; loading the employee again refills the list, which
    // then grows from one entry to two.
    s->KeyFunc_Click(0);
    ASSERT_EQ(s->ComboTanka->count(), 2);
    EXPECT_EQ(s->ComboTanka->itemText(1), QStringLiteral("俸給(10H)"));
}

// The length of service is counted to the processing month, as the rest of the screen reads
// it, whatever the computer's date: hired in April 2005, January 2017 is 11 years 9 months.
class PayMasterInAnEarlierYear : public PayMasterFromMenu {
protected:
    // Runs before the screen is created, so it opens with the processing month already set. Year,
    // month and date are set together and must name the same month.
    void moreStaff() override {
        // April 2005 to April 2016 is 11 years, and on to January 2017 is 9 months. Being hired on
        // the 30th does not cost a month.
        staff(9, "古参", 0, QStringLiteral("2005/04/30"));
        // Hired in the processing month but after the 1st, which is the processing date: the
        // result has to be zero and not negative.
        staff(10, "今月", 0, QStringLiteral("2017/01/31"));
        SharedSettings& ss = sharedSettings();
        ss.GenzaiNendo = 2017;
        ss.GenzaiGetu = 1;
        ss.SyoriDate = QDate(2017, 1, 1);
    }
};

TEST_F(PayMasterInAnEarlierYear, TheLengthOfServiceIsCountedToTheProcessingMonth) {
    const struct {
        const char* id;
        QString keiken;
    } cases[] = {{"9", QStringLiteral("11年9ヶ月")}, {"10", QStringLiteral("0年0ヶ月")}};
    for (const auto& c : cases) {
        shown->TxtId->setFocus();
        shown->TxtId->setText(QString::fromLatin1(c.id));
        enter(shown->TxtId);
        EXPECT_EQ(shown->LabelKeiken->text(), c.keiken) << c.id;
    }
}

TEST_F(PayMasterScreen, KeyNamesOverTheButtonsAndTheGridFont) {
    FrmTou1_Parent* s = screen;
    // The key names stand over their buttons on a strip without a border.
    ASSERT_TRUE(s->PictureFunction);
    EXPECT_EQ(s->PictureFunction->frameShape(), QFrame::NoFrame);
    const QList<QLabel*> keys = s->PictureFunction->findChildren<QLabel*>();
    ASSERT_EQ(keys.size(), 12);
    for (int i = 0; i < 12; ++i) {
        const QRect button = s->KeyFunc[i]->geometry();
        QLabel* key = nullptr;
        // Labels are found by their text, since the order findChildren() returns need not be the
        // order on the strip.
        for (QLabel* k : keys)
            if (k->text() == QStringLiteral("F%1").arg(i + 1))
                key = k;
        ASSERT_TRUE(key) << i;
        // The label's position is relative to the strip, so it is mapped to the screen before
        // being compared with the button.
        const QRect r(key->mapTo(s, QPoint(0, 0)), key->size());
        // QRect::bottom() is the last row inside the label, so even a label that touches the
        // button from above ends before its top.
        EXPECT_LE(r.bottom(), button.top()) << i;
        EXPECT_NEAR(r.center().x(), button.center().x(), 2) << i;
        EXPECT_TRUE(s->rect().contains(button)) << i;
    }
    // The amount grid's boxes and captions.
    const QFont want = ui::vbFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75);
    for (QWidget* w : std::initializer_list<QWidget*>{s->ChildForm()->Kingaku[1], s->ChildForm()->LblTanka[21],
                                                      s->ChildForm()->KingakuJuminZei6}) {
        EXPECT_EQ(w->font().family(), want.family());
        EXPECT_EQ(w->font().pixelSize(), want.pixelSize());
    }
}
