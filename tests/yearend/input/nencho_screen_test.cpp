// 年末調整入力 as the user meets it: opened from the menu's 年末処理 inside the main frame in
// December 2020, an employee picked, his declarations typed along the Enter walk and saved,
// reopened; the pickers locked while he has unsaved changes; printing and closing.
#include "app/MDIFormTop.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "ledgers/LedgersForms.h"
#include "nencho_screen_fixture.h"
#include "support/EntryCheck.h"
#include "support/Screenshots.h"
#include "tax/LaterLaw.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

using namespace pelkan;
using namespace pelkan::yearend;
using namespace Qt::StringLiterals;
using pelkan::test::NenchoInputScreen;

namespace {

TEST_F(NenchoInputScreen, DeclarationsTypedAlongTheEnterWalkSavedAndReopened) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), u"FrmNen0_R2"_s);
    EXPECT_EQ(s->windowTitle(), u"年末調整入力"_s);
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(s->parentWidget())->mdiArea(), frame->mdiArea());
    EXPECT_FALSE(menuShown());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(s->LblToroku->text(), u"1名"_s);
    EXPECT_FALSE(s->TxtKingaku[13]->isVisible());
    EXPECT_FALSE(s->CheckTokuteiJukyo_1->isEnabled());
    EXPECT_EQ(s->KeyFunc[9]->text(), u"登　録"_s);

    // A click only fills the ID box; the double click shows him.
    s->NameList->setCurrentRow(0);
    EXPECT_EQ(s->TxtId->text(), u"0000007"_s);
    EXPECT_TRUE(s->DispId->text().isEmpty());
    pick(s, 0);
    EXPECT_EQ(s->DispId->text(), u"0000007"_s);
    EXPECT_EQ(s->TxtName->text(), u"山田　太郎"_s);
    EXPECT_EQ(s->LblKyuyoSikyu->text(), u"3,000,000"_s);
    EXPECT_EQ(s->LblSyoyoSikyu->text(), u"0"_s);
    EXPECT_EQ(s->LblSikyuGokei->text(), u"3,000,000"_s);
    EXPECT_EQ(s->TxtKingaku[0]->text(), u"0"_s);
    EXPECT_EQ(QApplication::focusWidget(), s->TxtKingaku[0]);
    EXPECT_TRUE(pickersEnabled(s));

    // Every box along the walk gets a value; Enter takes the focus to the next.
    ASSERT_NO_FATAL_FAILURE(typeAlongTheWalk(ProfileR2()));
    EXPECT_EQ(QApplication::focusWidget(), s->TxtKingaku[0]);
    EXPECT_EQ(s->TxtKingaku[0]->text(), u"1,000"_s);
    EXPECT_EQ(s->TxtKingaku[16]->text(), u"4,000"_s);
    EXPECT_EQ(s->TxtKyojuDate[0]->text(), u"R2/01/01"_s);
    EXPECT_EQ(s->TxtKyojuDate[1]->text(), u"H30/06/15"_s);
    EXPECT_EQ(s->LblSikyuGokei->text(), u"3,001,000"_s);
    EXPECT_FALSE(pickersEnabled(s));

    s->OptJukyo_1[1]->click();
    EXPECT_TRUE(s->CheckTokuteiJukyo_1->isEnabled());
    s->CheckTokuteiJukyo_1->click();
    s->CheckHikazeiTukin->click();
    // F11 and F12 do nothing; F10 saves and clears.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_EQ(s->DispId->text(), u"0000007"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_TRUE(s->DispId->text().isEmpty());
    EXPECT_TRUE(s->TxtKingaku[0]->text().isEmpty());
    EXPECT_TRUE(pickersEnabled(s));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(nencho(u"前職総支給額"_s).toLongLong(), 1000);
    EXPECT_EQ(nencho(u"新生命保険料"_s).toLongLong(), 4000);
    EXPECT_EQ(nencho(u"居住開始年月日（和暦）"_s).toString(), u"R2. 1. 1"_s);
    EXPECT_EQ(nencho(u"居住区分_1"_s).toLongLong(), 2);
    EXPECT_EQ(nencho(u"摘要欄２"_s).toString(), u"前職あり"_s);

    // Reopened, he shows what was typed.
    pick(s, 0);
    EXPECT_EQ(s->TxtKingaku[3]->text(), u"12,000"_s);
    EXPECT_EQ(s->TxtKyojuDate[0]->text(), u"R2/01/01"_s);
    EXPECT_TRUE(s->OptJukyo_1[1]->isChecked());
    EXPECT_TRUE(s->CheckTokuteiJukyo_1->isChecked());
    EXPECT_TRUE(s->CheckHikazeiTukin->isChecked());
    EXPECT_EQ(s->TxtTekiyo[0]->text(), u"前職あり"_s);
    EXPECT_TRUE(pickersEnabled(s));

    // A box changed back to its loaded text unlocks the pickers again.
    QLineEdit* box = s->TxtKingaku[4];
    box->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_9);
    EXPECT_FALSE(pickersEnabled(s));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_TRUE(pickersEnabled(s));
}

TEST_F(NenchoInputScreen, RemarksStopAtFortyFullWidthCharacters) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    pick(s, 0);
    QLineEdit* t = s->TxtTekiyo[0];
    t->setFocus();
    type(t, QString(41, QChar(0x3042)));
    EXPECT_EQ(t->text(), QString(40, QChar(0x3042)));
    EXPECT_EQ(t->cursorPosition(), 40);
}

TEST_F(NenchoInputScreen, ABoxEnteredWithoutAnIdSendsTheUserToTheList) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    s->TxtKingaku[3]->setFocus();
    EXPECT_EQ(messages, QStringList{u"職員を選択して下さい。"_s});
    EXPECT_EQ(titles, QStringList{u"ハルモ"_s});
    EXPECT_EQ(QApplication::focusWidget(), s->NameList);
}

TEST_F(NenchoInputScreen, PrintAsksThenOpensTheLedgerDialogInRegistrationMode) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    pick(s, 0);
    QTest::keyClicks(s->TxtKingaku[0], u"5000"_s);
    answer = ui::vbNo;
    s->KeyFunc[10]->click();
    ASSERT_GE(messages.size(), 1);
    EXPECT_EQ(messages[0], u"データは変更されています。\r\n保存しますか？"_s);
    EXPECT_EQ(titles[0], u"年末調整入力"_s);
    EXPECT_EQ(sharedSettings().TinginMode, 0);
    if (!FormRegistry::has(u"FrmTingin"_s)) {
        EXPECT_EQ(messages.last(), NotBuiltMessage(u"FrmTingin"_s));
    }
    // The screen stays with the employee and his edits.
    EXPECT_EQ(OpenedForm(u"FrmNen0_R2"_s), s);
    EXPECT_EQ(s->DispId->text(), u"0000007"_s);
    EXPECT_EQ(s->TxtKingaku[0]->text(), u"5000"_s);
    EXPECT_TRUE(dbs().DbKyuyo.scalar(u"SELECT Count(*) FROM [年調]"_s).toInt() == 0);
}

TEST_F(NenchoInputScreen, PrintOpensTheLedgerDialogAndTheScreenWaitsDisabledBehindIt) {
    ledgers::registerForms();
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    pick(s, 0);
    s->KeyFunc[10]->click();
    QTest::qWait(10);
    QWidget* dialog = OpenedForm(u"FrmTingin"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(sharedSettings().TinginMode, 0);
    EXPECT_FALSE(s->isEnabled());
    EXPECT_EQ(s->DispId->text(), u"0000007"_s);
    CloseForm(dialog);
    QTest::qWait(10);
    EXPECT_EQ(OpenedForm(u"FrmNen0_R2"_s), s);
    EXPECT_TRUE(s->isEnabled());
}

// By 閉じる and by the close box alike: the question, the save and the menu back, also while
// another window of the frame is open, which would keep the frame from getting it back by itself.
TEST_F(NenchoInputScreen, ClosingWithChangesAsksToSaveAndTheMenuComesBack) {
    for (int byBox = 0; byBox < 2; ++byBox) {
        SCOPED_TRACE(byBox ? "by the close box" : "by 閉じる");
        menu = OpenedForm(u"frmMenu"_s);  // the menu the last round brought back
        ASSERT_NE(menu, nullptr);
        FrmNen0Base* s = openFromMenu();
        ASSERT_NE(s, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(s->parentWidget());
        ASSERT_NE(sub, nullptr);
        ASSERT_TRUE(sub->windowFlags() & Qt::WindowSystemMenuHint) << "no close box";
        QWidget* other = test::entry::anotherWindowBehind(s);
        pick(s, 0);
        QTest::keyClicks(s->TxtKingaku[0], QString::number(7000 + byBox));
        messages.clear();
        if (byBox)
            sub->close();  // what the title bar's close box does
        else
            s->KeyFunc[11]->click();
        EXPECT_EQ(messages, QStringList{u"データは変更されています。\r\n保存して終了しますか？"_s});
        QTest::qWait(10);
        EXPECT_EQ(OpenedForm(u"FrmNen0_R2"_s), nullptr);
        EXPECT_TRUE(menuShown());
        EXPECT_EQ(nencho(u"前職総支給額"_s).toLongLong(), 7000 + byBox);
        CloseForm(other);
        QTest::qWait(10);
    }
}


// 登録 empties the screen of everything of the employee before, and the next click does what it
// says: 閉じる closes at once, with no message about choosing an employee.
TEST_F(NenchoInputScreen, RegisterThenCloseTakesOneClick) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    pick(s, 0);
    QLineEdit* box = s->TxtKingaku[4];
    box->setFocus();
    QCoreApplication::processEvents();
    type(box, u"12000"_s);
    QTest::mouseClick(s->KeyFunc[9], Qt::LeftButton);  // 登録
    QCoreApplication::processEvents();
    EXPECT_EQ(nencho(u"小規模共済"_s).toLongLong(), 12000);
    EXPECT_TRUE(s->DispId->text().isEmpty());
    for (QLabel* l : {s->TxtName, s->LblKyuyoSikyu, s->LblSikyuGokei, s->LblSyahoGokei, s->LblZeiGokei,
                      s->LabelNenkanSougaku, s->LabelNenkanSyotokuGaku, s->LabelHaiguKoujo})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString() << " " << l->text().toStdString();
    for (int i = 0; i < yearend::kKingakuCount; ++i) EXPECT_TRUE(s->TxtKingaku[i]->text().isEmpty()) << i;
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    QTest::mouseClick(s->KeyFunc[11], Qt::LeftButton);  // 閉じる
    QTest::qWait(10);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(OpenedForm(u"FrmNen0_R2"_s), nullptr);
    EXPECT_TRUE(menuShown());
}

// A year whose year-end law differs from the 2020 rules the program holds (from 2025): the screen
// says so when it opens, naming what differs, and goes on.
class NenchoInput2025 : public NenchoInputScreen {
protected:
    int processingMonth() const override { return 202512; }
};

TEST_F(NenchoInput2025, TheYearEndOf2025SaysItsLawDiffersAndGoesOn) {
    sharedSettings().GenzaiNendo = 2025;
    messages.clear();
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    QTest::qWait(20);
    const QString notice = tax::LaterLawNotice(tax::LawTask::Yearend, 2025, 12);
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_EQ(messages, QStringList{notice});
    pelkan::test::saveMessageShot(notice, u"later-law-2025-yearend-opening"_s);
    pick(s, 0);
    EXPECT_EQ(s->DispId->text(), u"0000007"_s);  // and goes on
}

}  // namespace
