/*
 * Drives the form helpers on real widgets and checks what they leave behind, from message boxes
 * and centring to clearing and change signatures. A hook can answer a message box in its place; a
 * test that opens a real modal box queues a timer first, since the call blocks until something
 * closes it. The clearing and signature tests build the same sample screen afresh. The message
 * hook and the title band source outlast a call, so the tests that set them also reset them.
 */
#include "common/FormControls.h"
#include "common/FormDataSelect.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowLong.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pelkan;

TEST(ProductBoxes, TitleButtonsAndDefault) {
    QList<ui::MsgBoxRequest> asked;
    // The hook stands in for the box: it records the request and its return value becomes the
    // answer, so vbYes comes back from AskYesNo as 6.
    ui::setMsgBoxHook([&](const ui::MsgBoxRequest& r) {
        asked << r;
        return r.buttons == ui::MsgButtons::YesNo ? ui::vbYes : ui::vbOK;
    });
    ShowMsg("保存しました。");
    EXPECT_EQ(AskYesNo("ハルモを終了しますか？"), 6);
    // Taken off before the checks, because a failed ASSERT returns at once and would leave a hook
    // holding a reference to the dead list.
    ui::setMsgBoxHook({});
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].title, "ハルモ");
    EXPECT_EQ(asked[0].buttons, ui::MsgButtons::OKOnly);
    EXPECT_EQ(asked[0].icon, ui::MsgIcon::None);
    EXPECT_EQ(asked[1].text, "ハルモを終了しますか？");
    EXPECT_EQ(asked[1].title, "ハルモ");
    EXPECT_EQ(asked[1].buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(asked[1].icon, ui::MsgIcon::None);
    EXPECT_EQ(asked[1].defaultButton, 2);
}

TEST(ProductBoxes, AskYesNoAnsweredWithEnterIsNo) {
    QString title;
    // The timer fires inside the box's own event loop, so it must be queued before AskYesNo
    // blocks. The key goes to the widget with the focus, or to the box if none has it.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
    });
    EXPECT_EQ(AskYesNo("削除しますか？"), 7);
    EXPECT_EQ(title, "ハルモ");

    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    ShowMsg("終わりました。");  // returns once the box is closed
}

TEST(CenterForm, ArithmeticOfTheScreen) {
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect g = s->geometry();
    SetTitleBandHeightSource([] { return 600.0; });
    QWidget form;
    form.resize(400, 300);
    CenterForm(&form);
    const int panel = g.height() - s->availableGeometry().height();
    // Positions are worked out at 15 units to the pixel and turned back at the end. On a 1920 x
    // 1080 screen without a panel, left is (28800 - 6000) / 2 = 11400, or 760 pixels, and top is
    // (16200 - 4500 - 1200) / 2 = 5250, or 350 pixels.
    const double left = (g.width() * 15.0 - 400 * 15.0) / 2;
    const double top = (g.height() * 15.0 - 300 * 15.0 - 1200 - panel * 15.0) / 2;
    EXPECT_EQ(form.pos(), g.topLeft() + QPoint(qRound(left / 15), qRound(top / 15)));

    // An MDI child is centred in the frame's client area, and never placed above its top.
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    auto* child = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(child);
    sub->resize(300, 200);
    CenterForm(child);
    const QSize client = area.viewport()->size();
    EXPECT_EQ(sub->pos(), QPoint((client.width() - 300) / 2, (client.height() - 200) / 2));
    // A child 100 pixels taller than the client area would land at (h - (h + 100)) / 2 = -50, so
    // the top stops at 0.
    sub->resize(300, client.height() + 100);
    CenterForm(child);
    EXPECT_EQ(sub->pos(), QPoint((client.width() - 300) / 2, 0));
    // Without a source the band falls back to 588; the reset also keeps the 600 out of later
    // tests.
    SetTitleBandHeightSource({});
    EXPECT_EQ(TitleBandHeight(), 588);
}

namespace {

// A small employee screen: the pickers are excluded, a frame holds the options, and an
// embedded grid window holds amount boxes.
struct Screen {
    // Must stay the first member: the initialisers below run in order of declaration and take it
    // as their parent. It deletes those widgets with itself, so the raw pointers need no delete.
    QWidget form;
    QLineEdit* TxtId = new QLineEdit("1001", &form);       // picks the employee: excluded
    QLineEdit* TxtA = new QLineEdit("12", &form);
    QLineEdit* TxtB = new QLineEdit("3", &form);
    QTextEdit* TxtMemo = new QTextEdit("memo", &form);
    QCheckBox* ChkA = new QCheckBox(&form);
    QGroupBox* Frame1 = new QGroupBox(&form);
    QRadioButton* Opt0 = new QRadioButton(Frame1);
    QRadioButton* Opt1 = new QRadioButton(Frame1);
    QComboBox* CmbEdit = new QComboBox(&form);   // drop-down combo (style 0)
    QComboBox* CmbList = new QComboBox(&form);   // drop-down list (style 2)
    QLabel* LblCount = new QLabel("3人", &form);  // in the label list
    QLabel* LblTitle = new QLabel("3人", &form);  // not in it
    QSpinBox* Spin = new QSpinBox(&form);         // not a kind the helpers know
    QTableWidget* Grid = new QTableWidget(2, 2, &form);
    QWidget* GridWindow = new QWidget(&form);     // the embedded child window
    QLineEdit* TxtSikyu0 = new QLineEdit("500", GridWindow);
    QDialog* Dialog = new QDialog(&form);         // a window of its own
    QLineEdit* DialogText = new QLineEdit("keep", Dialog);

    Screen() {
        TxtMemo->setPlainText("memo");
        ChkA->setCheckState(Qt::Checked);
        Opt1->setChecked(true);
        CmbEdit->setEditable(true);
        CmbEdit->addItems({"A", "B"});
        // Matches no item, so a helper that read the selected item instead of the edit text would
        // be caught.
        CmbEdit->setEditText("typed");
        CmbList->addItems({"X", "Y"});
        CmbList->setCurrentIndex(1);
        Spin->setValue(5);
        Grid->setCellWidget(0, 0, new QLineEdit("cell"));
    }
    QList<const QWidget*> excluded() const { return {TxtId}; }
};

}  // namespace

TEST(ClearControls, EmptiesInputControlsButNotTheExcluded) {
    Screen s;
    ClearControls(&s.form, s.excluded(), {s.LblCount}, s.GridWindow);
    EXPECT_EQ(s.TxtId->text(), "1001");
    EXPECT_EQ(s.TxtA->text(), "");
    EXPECT_EQ(s.TxtMemo->toPlainText(), "");
    EXPECT_EQ(s.ChkA->checkState(), Qt::Unchecked);
    EXPECT_FALSE(s.Opt1->isChecked());  // also the checked button of an exclusive set
    EXPECT_FALSE(s.Opt0->isChecked());
    // Qt ignores setChecked(false) on the checked button of an exclusive set, so clearing takes
    // more than that call. The set must be exclusive again afterwards, or both options could be
    // checked together.
    EXPECT_TRUE(s.Opt1->autoExclusive());
    EXPECT_EQ(s.CmbEdit->currentText(), "");
    EXPECT_EQ(s.CmbEdit->count(), 2);
    EXPECT_EQ(s.CmbList->currentIndex(), -1);
    EXPECT_EQ(s.CmbList->count(), 2);  // items stay, only the selection goes
    EXPECT_EQ(s.LblCount->text(), "");
    EXPECT_EQ(s.LblTitle->text(), "3人");
    EXPECT_EQ(s.TxtSikyu0->text(), "");  // child window: always emptied
    EXPECT_EQ(s.Spin->value(), 5);
    EXPECT_EQ(static_cast<QLineEdit*>(s.Grid->cellWidget(0, 0))->text(), "cell");
    EXPECT_EQ(s.DialogText->text(), "keep");

    // The exclusion list does not reach into the child window.
    Screen t;
    ClearControls(&t.form, {t.TxtSikyu0}, {}, t.GridWindow);
    EXPECT_EQ(t.TxtSikyu0->text(), "");
    EXPECT_EQ(t.LblCount->text(), "3人");  // no label list: no label is emptied
}

TEST(ControlsSignature, SeesEveryChangeAndNothingExcluded) {
    Screen s;
    const QString base = ControlsSignature(&s.form, s.excluded(), s.GridWindow);
    const QChar sep = SignatureSeparator;
    // Values follow the order in which the widgets were made, the frame's options in their place
    // and the child window last, each followed by a separator. Here "1" is the check box and
    // "False", "True" are the two options.
    EXPECT_EQ(base, QStringList({"12", "3", "memo", "1", "False", "True", "typed", "Y", "500"}).join(sep) + sep);

    // Values that join to the same text are different snapshots: 12|3 is not 1|23.
    s.TxtA->setText("1");
    s.TxtB->setText("23");
    EXPECT_NE(ControlsSignature(&s.form, s.excluded(), s.GridWindow), base);
    s.TxtA->setText("12");
    s.TxtB->setText("3");
    EXPECT_EQ(ControlsSignature(&s.form, s.excluded(), s.GridWindow), base);

    s.TxtId->setText("1002");           // picking another employee is no change
    s.LblTitle->setText("4人");
    s.Spin->setValue(7);
    EXPECT_EQ(ControlsSignature(&s.form, s.excluded(), s.GridWindow), base);

    // The signature has its own numbers for a check box: 1 is checked and 2 is partly checked, the
    // reverse of Qt's enum values.
    s.ChkA->setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(ControlsSignature(&s.form, s.excluded(), s.GridWindow).contains(sep + QString("2") + sep));
    s.ChkA->setCheckState(Qt::Checked);
    s.TxtSikyu0->setText("501");        // the child window counts
    EXPECT_NE(ControlsSignature(&s.form, s.excluded(), s.GridWindow), base);
}

TEST(FormHelpers, KeysWindowLongAndReportWindow) {
    // Accepted are backspace (8), comma (44), point (46) and the digits (48 to 57); the minus sign
    // (45) is refused.
    for (int c = 0; c < 128; ++c)
        EXPECT_EQ(IsNumericKey(c), c == 8 || c == 44 || c == 46 || (c >= 48 && c <= 57)) << c;

    QWidget w;
    // The call returns the value it replaces: 0 when nothing was set, then 1234 once 99 is stored.
    EXPECT_EQ(CallSetWindowLong(&w, -8, 1234), 0);
    EXPECT_EQ(CallSetWindowLong(&w, -8, 99), 1234);
    EXPECT_EQ(GetWindowLongValue(&w, -8), 99);
    EXPECT_EQ(GetPlatformId(), 2);

    struct Report { int WindowTop = -1, WindowLeft = -1, WindowWidth = 0, WindowHeight = 0; } r;
    MaximizeReportWindow(r);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(r.WindowTop, 0);
    EXPECT_EQ(r.WindowLeft, 0);
    EXPECT_EQ(r.WindowWidth, screen.width());
    EXPECT_EQ(r.WindowHeight, screen.height());

    QLineEdit box;
    CloseIme(&box);
    EXPECT_FALSE(box.testAttribute(Qt::WA_InputMethodEnabled));
    OpenIme(&box, 276);
    EXPECT_TRUE(box.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(FormDataSelect, CancelReturnsNoSelection) {
    QWidget owner;
    FormDataSelect dlg;
    EXPECT_EQ(dlg.windowTitle(), "データの選択");
    EXPECT_EQ(dlg.CommandOk->text(), "選択");
    EXPECT_EQ(dlg.CommandCancel->text(), "キャンセル");
    // Queued first because ShowForm blocks until the dialog closes. CommandOk is clicked before
    // CommandCancel to show that it neither closes the dialog nor counts as a selection.
    QTimer::singleShot(0, [&] {
        dlg.CommandOk->click();  // no action: the dialog stays
        EXPECT_TRUE(dlg.isVisible());
        dlg.CommandCancel->click();
    });
    EXPECT_FALSE(dlg.ShowForm(&owner));
    EXPECT_FALSE(dlg.isVisible());
}
