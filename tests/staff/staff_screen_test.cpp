// The registration screen driven offscreen: register, change, search, delete, switch with
// unsaved changes; and the bank picker.
#include "staff/FrmTou0_BankList.h"
#include "staff/FrmTou0_R2.h"
#include "staff/StaffForms.h"
#include "staff_fixture.h"

#include "common/FormRegistry.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace pelkan::staff;
namespace ui = pelkan::ui;

namespace {

// Fixture that gives each test a live registration screen over databases with two employees.
// Message boxes never wait for a user: the hook notes each text in asked and returns at once. A
// test therefore sets answer before the step that raises a question, and clears asked when it
// wants value(0) to mean the next message.
class Screen : public staff_test::StaffDb {
protected:
    void SetUp() override {
        StaffDb::SetUp();
        addTwoEmployees();
        kihon().execute(u"INSERT INTO 所属マスター (所属ID, 所属名) VALUES (1, '総務')"_s);
        // Only employee 4 gets a department, so choosing 総務 in the filter must leave one name of
        // the two. Both statements run before the form is built, so its lists can be filled from
        // them.
        syokuin().execute(u"UPDATE 基本情報 SET 所属名 = '総務' WHERE 職員ID = 4"_s);
        // Both returns have to be int for the lambda's type to be deduced, hence the cast of vbOK.
        // The hook holds this, so TearDown must remove it before the fixture goes away.
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            asked << r.text;
            if (r.buttons == ui::MsgButtons::YesNo) return answer;
            return int(ui::vbOK);
        });
        form = new FrmTou0_R2;
        form->show();
        // Focus events and key clicks reach the boxes as they do for a user only in an active
        // window. The leave checks and function keys tested below depend on that.
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    void TearDown() override {
        // A test whose form has already closed itself sets the pointer to null, which makes this
        // delete do nothing.
        delete form;
        ui::setMsgBoxHook({});
        StaffDb::TearDown();
    }
    QStringList names() const {
        QStringList n;
        for (int i = 0; i < form->NameList->count(); ++i) n << form->NameList->item(i)->text();
        return n;
    }
    void enterId(const QString& id) {
        // Setting the text moves no focus, so the leave handler is called by hand. It is what
        // looks the number up and either loads the employee or starts a new entry.
        form->TxtId->setText(id);
        form->TxtIdLeft();
    }
    void press(int key) { QTest::keyClick(form->Myouji, Qt::Key(key)); }
    // A column name cannot be a bound parameter, so it is joined into the statement in brackets,
    // while the number is bound.
    QVariant col(const char* c, int id) {
        return syokuin().scalar(u"SELECT ["_s + QString::fromUtf8(c) + u"] FROM 基本情報 WHERE 職員ID = ?"_s, {id});
    }

    FrmTou0_R2* form = nullptr;
    QStringList asked;
    int answer = ui::vbYes;
};

TEST_F(Screen, OpensWithEveryEmployeeInNumberOrder) {
    // Row 0 is employee 2 and row 1 is employee 4. The other tests rely on this order when they
    // pick by row. Surname and given name are joined by a full-width space.
    EXPECT_EQ(names(), (QStringList{u"青木　一"_s, u"石井　二"_s}));
    EXPECT_EQ(form->Touroku->text(), u"2"_s);
    EXPECT_EQ(form->Syozokumei->currentIndex(), 0);
    EXPECT_EQ(form->Syozokumei->currentText(), u"すべてを表示"_s);
    // The trailing spaces belong to the item's text, and the comparison is exact.
    EXPECT_EQ(form->Haizokumei->currentText(), u"すべてを表示   "_s);
    EXPECT_EQ(form->SSTab1->currentIndex(), 0);
    EXPECT_FALSE(form->LabelMode->isVisible());
    EXPECT_TRUE(form->TxtId->text().isEmpty());
    EXPECT_EQ(form->SSTab1->count(), 5);
}

TEST_F(Screen, RegisterANewEmployee) {
    // The full-width digit is narrowed to 7 on leaving. No employee has that number, so the screen
    // goes into new entry mode and fills in the defaults checked next.
    enterId(u"７"_s);
    EXPECT_EQ(form->TxtId->text(), u"7"_s);
    EXPECT_TRUE(form->SinkiMode);
    EXPECT_EQ(form->LabelMode->text(), u"新規登録"_s);
    EXPECT_TRUE(form->Onna->isChecked());
    EXPECT_TRUE(form->KFurikomi->isChecked());
    EXPECT_EQ(form->CmbKyuSikyu->currentText(), u"全額"_s);
    EXPECT_TRUE(form->NoKaigo->isChecked());
    form->Myouji->setText(u"上田"_s);
    form->Namae->setText(u"三"_s);
    // The two dates are stored in different forms: the birth date as a padded era date, R2/12/1
    // becoming R02/12/01, and the hire date as a western date without padding, 2020/12/01 becoming
    // 2020/12/1.
    form->Birthday->setText(u"R2/12/1"_s);
    form->SyugyoYear->setText(u"2020/12/01"_s);
    // The argument counts function keys from zero, so 9 is F10. In the same way 0 moves to the
    // first employee, 4 deletes, 8 cancels and 11 closes.
    form->KeyFuncClick(9);  // 登録
    EXPECT_EQ(col("名字", 7).toString(), u"上田"_s);
    EXPECT_EQ(col("生年月日", 7).toString(), u"R02/12/01"_s);
    EXPECT_EQ(col("入職年月日", 7).toString(), u"2020/12/1"_s);
    // The list is in number order, and 7 comes after 2 and 4.
    EXPECT_EQ(names().last(), u"上田　三"_s);
    EXPECT_EQ(form->Touroku->text(), u"3"_s);
    EXPECT_TRUE(form->TxtId->text().isEmpty());
    EXPECT_FALSE(form->changed());
}

TEST_F(Screen, RefusedSaveKeepsWhatWasTyped) {
    enterId(u"9"_s);
    form->Myouji->setText(u"男性"_s);
    form->Namae->setText(u"寡婦"_s);
    form->Otoko->setChecked(true);
    // This choice contradicts the one for a man above, so the save must stop before any row is
    // written and leave the entry on the screen to be corrected.
    form->KaFufu->setChecked(true);
    form->KeyFuncClick(9);
    EXPECT_EQ(asked.value(0), u"寡婦には該当しません。"_s);
    EXPECT_EQ(form->Myouji->text(), u"男性"_s);
    EXPECT_EQ(form->TxtId->text(), u"9"_s);
    EXPECT_EQ(syokuin().scalar(u"SELECT COUNT(*) FROM 基本情報 WHERE 職員ID = 9"_s).toInt(), 0);
}

TEST_F(Screen, ChangeAnEmployeeAndMoveWithTheSaveQuestion) {
    // Making a row current only selects it; Return is what loads the employee into the boxes.
    form->NameList->setCurrentRow(0);
    QTest::keyClick(form->NameList, Qt::Key_Return);
    EXPECT_EQ(form->TxtId->text(), u"2"_s);
    EXPECT_EQ(form->Myouji->text(), u"青木"_s);
    EXPECT_EQ(form->LabelMode->text(), u"修正登録"_s);
    // Looking through the pages is no change.
    for (int page : {1, 2, 3, 4, 0}) form->SSTab1->setCurrentIndex(page);
    EXPECT_FALSE(form->changed());
    // The lock on the list and the number box is brought up to date by the timer's handler.
    // Calling it directly spares the test from waiting for a real tick.
    form->timerTick();
    EXPECT_TRUE(form->NameList->isEnabled());

    form->Jusyo1->setFocus();
    form->Jusyo1->setText(u"東京都"_s);
    form->timerTick();
    EXPECT_FALSE(form->NameList->isEnabled());
    EXPECT_FALSE(form->TxtId->isEnabled());

    answer = ui::vbYes;
    QTest::keyClick(form->Jusyo1, Qt::Key_F3);  // 次移動, from the focused box
    EXPECT_EQ(asked.value(0), u"データは変更されています。\r\n保存しますか？"_s);
    EXPECT_EQ(col("住所１", 2).toString(), u"東京都"_s);
    // Yes saves employee 2 first and then carries on with the move, which ends on the next number,
    // 4.
    EXPECT_EQ(form->TxtId->text(), u"4"_s);
    EXPECT_EQ(form->Myouji->text(), u"石井"_s);

    // No drops the edit; the screen shows the next employee.
    asked.clear();
    form->Jusyo1->setText(u"大阪府"_s);
    answer = ui::vbNo;
    // Employee 4 is on the screen now, so going to the first brings back 2. His address is the one
    // saved above, and 4 still has none because the edit was dropped.
    form->KeyFuncClick(0);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(col("住所１", 4).toString().isEmpty());
    EXPECT_EQ(form->TxtId->text(), u"2"_s);
    EXPECT_EQ(form->Jusyo1->text(), u"東京都"_s);
}

// The number shown typed again and entered reads the record again: another copy of the program
// may have saved it since.
TEST_F(Screen, TheShownNumberEnteredAgainReadsWhatAnotherCopySaved) {
    // A failed ASSERT in here leaves only the lambda, not the test, so the checks after each call
    // still run.
    auto typeId = [&](const QString& id) {
        form->timerTick();  // the navigation a load locks is given back while nothing is changed
        ASSERT_TRUE(form->TxtId->isEnabled());
        form->TxtId->setFocus();
        form->TxtId->selectAll();
        QTest::keyClicks(form->TxtId, id);
        QTest::keyClick(form->TxtId, Qt::Key_Return);
        QApplication::processEvents();
    };
    typeId(u"4"_s);
    ASSERT_EQ(form->Myouji->text(), u"石井"_s);
    // The box must be empty before the outside update, or finding CCC later would not prove a
    // second read.
    ASSERT_TRUE(form->Jusyo2->text().isEmpty());
    // The other copy's save.
    syokuin().execute(u"UPDATE 基本情報 SET 住所２ = 'CCC' WHERE 職員ID = 4"_s);
    typeId(u"4"_s);
    EXPECT_EQ(form->Jusyo2->text(), u"CCC"_s);
    EXPECT_FALSE(form->changed());
}

// Dates that disagree are stored as typed, and the clerk is told which employee to look at.
TEST_F(Screen, DatesThatDisagreeAreSavedAndTold) {
    // Each case saves employee 2 again and expects exactly the listed message or none. In the
    // second case 2020/07/01 is later than 2020/03/31, and only the order of the dates is told,
    // not also that someone in office has a leaving date.
    const struct {
        const char* what;
        QString joined, left;
        int zaisyoku;
        QString told;  // after the employee's line; empty: nothing said
    } cases[] = {
        {"在職 with a leaving date", u"2015/04/01"_s, u"2021/03/31"_s, 0,
         u"在職状況が在職ですが，退職年月日（2021/03/31）が入力されています．"_s},
        {"joined after leaving", u"2020/07/01"_s, u"2020/03/31"_s, 0,
         u"就職年月日（2020/07/01）が退職年月日（2020/03/31）より後です．退職年月日は前の勤務のものとして扱います．"_s},
        {"a leaver", u"2015/04/01"_s, u"2020/10/31"_s, 2, {}},
        {"in office", u"2015/04/01"_s, {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        // A successful save clears the screen, so the employee has to be loaded again for each
        // case.
        enterId(u"2"_s);
        form->SyugyoYear->setText(c.joined);
        form->TaisyokuYear->setText(c.left);
        form->Zaisyoku[size_t(c.zaisyoku)]->setChecked(true);
        form->Jusyo1->setText(QString::fromUtf8(c.what));  // a change, so that the save writes
        form->KeyFuncClick(9);  // 登録
        EXPECT_EQ(col("住所１", 2).toString(), QString::fromUtf8(c.what));
        if (c.told.isEmpty())
            EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
        else
            EXPECT_EQ(asked, QStringList{u"職員番号 2 青木　一さん：\r\n"_s + c.told});
    }
}

TEST_F(Screen, CancelAsksBeforeDroppingEdits) {
    form->NameList->setCurrentRow(1);
    QTest::keyClick(form->NameList, Qt::Key_Return);
    form->Telno->setText(u"0120"_s);
    answer = ui::vbNo;
    // Cancelling is itself questioned while there are edits: No leaves the typed number in place,
    // and Yes empties the whole screen.
    form->KeyFuncClick(8);
    EXPECT_EQ(asked.value(0), u"データは変更されています。\r\nキャンセルしますか？"_s);
    EXPECT_EQ(form->Telno->text(), u"0120"_s);
    answer = ui::vbYes;
    form->KeyFuncClick(8);
    EXPECT_TRUE(form->TxtId->text().isEmpty());
    EXPECT_TRUE(form->Telno->text().isEmpty());
}

TEST_F(Screen, FiltersAndKanaSearchNeverSave) {
    // This row serves as a tell-tale: registering an employee turns his 年調 to 未調整, so finding 調整済
    // afterwards shows that the filter did not save him.
    kyuyo().execute(u"INSERT INTO 年調 (職員ID, 年調) VALUES (4, '調整済')"_s);
    form->NameList->setCurrentRow(1);
    QTest::keyClick(form->NameList, Qt::Key_Return);
    form->Syozokumei->setFocus();
    form->Syozokumei->setCurrentIndex(1);
    EXPECT_EQ(names(), (QStringList{u"石井　二"_s}));
    EXPECT_TRUE(form->TxtId->text().isEmpty());
    EXPECT_EQ(kyuyo().scalar(u"SELECT 年調 FROM 年調 WHERE 職員ID = 4"_s).toString(), u"調整済"_s);

    form->TxtKana->setText(u"ｱ"_s);
    QTest::keyClick(form->TxtKana, Qt::Key_Return);
    // 青木 was not among the names of the chosen department, so the kana search is not narrowed by
    // that filter.
    EXPECT_EQ(names(), (QStringList{u"青木　一"_s}));
    EXPECT_EQ(form->NameList->currentRow(), 0);
    // The asterisk is matched as a plain character. As a wildcard it would list everybody.
    form->TxtKana->setText(u"*"_s);
    QTest::keyClick(form->TxtKana, Qt::Key_Return);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(form->Touroku->text(), u"0"_s);
}

TEST_F(Screen, DeleteAnEmployee) {
    kyuyo().execute(u"INSERT INTO [給与（月次）] (職員ID, 計算月, 支給合計, 控除合計) VALUES (4, 4, 1000, 0)"_s);
    form->NameList->setCurrentRow(1);
    // No employee is loaded at this point, so the delete key works on the row selected in the
    // list. The pay row inserted above is what makes it refuse.
    form->KeyFuncClick(4);
    EXPECT_EQ(asked.value(0), u"石井　二さんは給与データが存在するため削除できません。"_s);
    EXPECT_EQ(names().size(), 2);

    asked.clear();
    form->NameList->setCurrentRow(0);
    QTest::keyClick(form->NameList, Qt::Key_Return);
    answer = ui::vbYes;
    form->KeyFuncClick(4);
    EXPECT_EQ(asked.value(0), u"青木　一さんを削除します．よろしいですか？"_s);
    EXPECT_EQ(names(), (QStringList{u"石井　二"_s}));
    EXPECT_EQ(form->Touroku->text(), u"1"_s);
    EXPECT_TRUE(form->TxtId->text().isEmpty());
    EXPECT_FALSE(form->LabelMode->isVisible());
    EXPECT_FALSE(LoadSyokuin(2));
}

TEST_F(Screen, FieldsOnLeaving) {
    enterId(u"11"_s);
    // The count boxes are on this page. A hidden box cannot take the focus, so without the switch
    // the birth date would never be left and its check would not run.
    form->SSTab1->setCurrentIndex(2);
    form->Birthday->setFocus();
    form->Birthday->setText(u"2021/4/1"_s);
    form->Fuyou[0]->setFocus();
    EXPECT_EQ(form->Birthday->text(), u"令和3年4月1日"_s);
    form->Birthday->setFocus();
    // Entering the box turns the long era text back into the short form for editing, and leaving
    // it expands the text again.
    EXPECT_EQ(form->Birthday->text(), u"R03/04/01"_s);
    form->Birthday->setText(u"no date"_s);
    form->Fuyou[1]->setFocus();
    EXPECT_EQ(asked.value(0), u"正しい生年月日を入力して下さい．"_s);
    // The refused text is removed so that later focus moves do not raise the same message again.
    form->Birthday->clear();

    asked.clear();
    form->Fuyou[0]->setText(u"1"_s);
    form->Fuyou[1]->setFocus();
    // The second count is a part of the first, so 2 against 1 is too many. The check comes when
    // the box loses the focus.
    form->Fuyou[1]->setText(u"2"_s);
    form->Fuyou[2]->setFocus();
    EXPECT_EQ(asked.value(0), u"老人扶養の人数を超えています．"_s);

    form->KGenkin->setChecked(true);
    EXPECT_TRUE(form->CmbKyuSikyu->currentText().isEmpty());
    form->KFurikomi->setChecked(true);
    EXPECT_EQ(form->CmbKyuSikyu->currentText(), u"全額"_s);
}

TEST_F(Screen, SameNameDeclinedStartsAgain) {
    enterId(u"20"_s);
    // The given name is filled in first because the check for a namesake runs on leaving the
    // surname and needs both parts.
    form->Namae->setText(u"一"_s);
    form->Myouji->setFocus();
    form->Myouji->setText(u"青木"_s);
    // Moving the focus raises the question at once, so the answer has to be set beforehand.
    answer = ui::vbNo;
    form->Furigana->setFocus();
    EXPECT_EQ(asked.value(0), u"青木　一さんはすでに登録されています．\r\n登録を行いますか？"_s);
    EXPECT_TRUE(form->TxtId->text().isEmpty());
    EXPECT_TRUE(form->Myouji->text().isEmpty());
}

TEST_F(Screen, ClosingAsksAndSavesOnYes) {
    form->NameList->setCurrentRow(0);
    QTest::keyClick(form->NameList, Qt::Key_Return);
    form->Telno->setText(u"0120"_s);
    answer = ui::vbYes;
    form->KeyFuncClick(11);
    EXPECT_EQ(asked.value(0), u"データは変更されています。\r\n保存して終了しますか？"_s);
    EXPECT_EQ(col("自宅電話", 2).toString(), u"0120"_s);
    form = nullptr;  // closed and deleted
}

TEST_F(Screen, FormsAreRegisteredByName) {
    pelkan::staff::registerForms();
    for (const char* n : {"FrmTou0_R2", "FrmTou0_BankList", "FrmYukyu", "FrmSyokyu"})
        EXPECT_TRUE(pelkan::FormRegistry::has(QString::fromLatin1(n))) << n;
    QWidget* w = pelkan::FormRegistry::create(u"FrmTou0_R2"_s);
    // The registry returns a plain QWidget, and the cast proves that the name leads to the right
    // class. The widget has no owner here, so the test deletes it.
    EXPECT_NE(qobject_cast<FrmTou0_R2*>(w), nullptr);
    delete w;
}

TEST_F(Screen, BankPickerChoosesAndCancels) {
    kihon().execute(u"INSERT INTO 銀行マスター (銀行ID, 銀行名, 本店コード, 支店コード, 本店フリガナ) VALUES (1, 'みなと銀行 本店', '0005', '001', 'ﾐﾅﾄ')"_s);
    kihon().execute(u"INSERT INTO 銀行マスター (銀行ID, 銀行名, 本店コード, 支店コード, 本店フリガナ) VALUES (2, 'あおば銀行 駅前', '0002', '010', 'ｱｵﾊﾞ')"_s);
    FrmTou0_BankList picker;
    picker.show();
    ASSERT_EQ(picker.GridBank->rowCount(), 2);
    // Rows follow the bank codes, not the order of insertion: 0002 comes before 0005 although its
    // bank was added second. The cell joins head office and branch code with a hyphen.
    EXPECT_EQ(picker.GridBank->item(0, 2)->text(), u"0002-010"_s);
    picker.TextSearch->setText(u"みなと"_s);
    QTest::keyClick(picker.TextSearch, Qt::Key_Return);
    ASSERT_EQ(picker.GridBank->rowCount(), 1);
    picker.GridBank->setCurrentCell(0, 1);
    picker.choose();
    EXPECT_EQ(picker.SelectBankName, u"みなと銀行 本店"_s);

    FrmTou0_BankList cancelled;
    cancelled.show();
    // A row is current when Escape is pressed, so the empty result shows that selecting alone
    // hands nothing back; only choose() does.
    cancelled.GridBank->setCurrentCell(1, 1);
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_TRUE(cancelled.SelectBankName.isEmpty());
}

}  // namespace
