#include "platform/ui/CellEditDelegate.h"
#include "platform/ui/ColumnHeadings.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/FitText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/KeyboardReach.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"
#include "platform/ui/WheelRule.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <utility>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace pelkan::ui;

TEST(Twips, FifteenTwipsAPixel) {
    struct Case { double twips; int pixels; } cases[] = {{0, 0}, {15, 1}, {7, 0}, {8, 1}, {588, 39}, {11520, 768}, {-15, -1}};
    for (const auto& c : cases) EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(pixelsToTwips(40), 600);
    QWidget parent;
    QWidget child(&parent);
    placeTwips(&child, 120, 240, 1500, 300);
    EXPECT_EQ(child.geometry(), QRect(8, 16, 100, 20));
}

TEST(Colors, LongValuesAreBlueGreenRed) {
    EXPECT_EQ(vbColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(vbColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(vbColor(0x00C0FFFF), QColor(255, 255, 192));
    EXPECT_EQ(toVbColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    // System colours come from the palette: button face and window text.
    EXPECT_EQ(vbColor(0x8000000F), QApplication::palette().color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(vbColor(qint64(0x80000008)), QApplication::palette().color(QPalette::Active, QPalette::Text));
    QWidget w;
    setBackColor(&w, 0x00FFFF00);
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0, 255, 255));
}

// A colour fixed alone takes its pair, whatever the palette gives: the text reads on it.
TEST(Colors, AColourFixedTakesAReadablePair) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    struct Case { QColor back; QColor text; } backs[] = {
        {QColor(255, 255, 192), Qt::black}, {QColor(192, 192, 255), Qt::black}, {QColor(0, 0, 128), Qt::white},
        {QColor(0x35, 0x35, 0x35), Qt::white}};
    for (const auto& c : backs) {
        QLineEdit box;
        setBackColor(&box, c.back);  // a box: its base and its text
        EXPECT_EQ(box.palette().color(QPalette::Base), c.back);
        EXPECT_EQ(box.palette().color(QPalette::Text), c.text) << c.back.name().toStdString();
    }
    for (const QColor& text : {QColor(Qt::blue), WarningRed(), QColor(0, 0, 128)}) {
        QLabel label;
        setForeColor(&label, text);  // a label: on the forms' face, painted by itself
        EXPECT_EQ(label.palette().color(QPalette::WindowText), text);
        EXPECT_EQ(label.palette().color(QPalette::Window), FormFace());
        EXPECT_TRUE(label.autoFillBackground());
        EXPECT_GE(ContrastRatio(text, FormFace()), 4.5) << text.name().toStdString();
    }
}

TEST(Fonts, WindowsNamesShowTheIpaFonts) {
    installFontSubstitutions();
    struct Case { const char* name; const char* family; } cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"}, {"MS Gothic", "IPAGothic"}, {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"MS UI Gothic", "IPAPGothic"}, {"ＭＳ 明朝", "IPAMincho"}, {"MS Mincho", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"}, {"MS Sans Serif", "IPAPGothic"}, {"System", "IPAPGothic"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(substituteFamily(QString::fromUtf8(c.name)), c.family) << c.name;
        // The substitution works for a font asked by its Windows name, too.
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(c.name))).family(), c.family) << c.name;
    }
    const QFont f = vbFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, true);
    EXPECT_EQ(f.pixelSize(), 12);
    EXPECT_TRUE(f.bold());
    EXPECT_EQ(QFontInfo(f).family(), "IPAPGothic");
    EXPECT_EQ(substituteFamily("Arial"), "Arial");
}

TEST(ControlArray, EventsCarryTheIndex) {
    QWidget form;
    ControlArray<QPushButton> KeyFunc;
    ControlArray<QLineEdit> TxtSikyu;
    for (int i : {1, 2, 5}) KeyFunc.add(i, new QPushButton(QString::number(i), &form));
    for (int i = 0; i < 3; ++i) TxtSikyu.add(i, new QLineEdit(&form));
    EXPECT_EQ(KeyFunc.count(), 3);
    EXPECT_EQ(KeyFunc.lbound(), 1);
    EXPECT_EQ(KeyFunc.ubound(), 5);
    EXPECT_EQ(KeyFunc[5]->text(), "5");
    EXPECT_THROW(KeyFunc[3], std::out_of_range);
    EXPECT_EQ(KeyFunc.indexOf(KeyFunc[2]), 2);

    QSignalSpy clicked(&KeyFunc, &ControlArrayBase::clicked);
    KeyFunc[5]->click();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 5);

    QSignalSpy changed(&TxtSikyu, &ControlArrayBase::changed);
    TxtSikyu[2]->setText("1000");
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 2);

    // A key handler can swallow the key of one member.
    QObject::connect(&TxtSikyu, &ControlArrayBase::keyPress, [](int index, QKeyEvent* e, bool* discard) {
        *discard = index == 1 && e->text() == "x";
    });
    QTest::keyClicks(TxtSikyu[1], "axb");
    QTest::keyClicks(TxtSikyu[0], "axb");
    EXPECT_EQ(TxtSikyu[1]->text(), "ab");
    EXPECT_EQ(TxtSikyu[0]->text(), "axb");

    delete KeyFunc[2];
    EXPECT_FALSE(KeyFunc.contains(2));
    EXPECT_EQ(KeyFunc.members().size(), 2);
}

// A form with two boxes, shown and active, as a screen is when the user types into it.
struct TwoBoxes {
    QWidget form;
    QLineEdit* first = new QLineEdit(&form);
    QLineEdit* amount = new QLineEdit(&form);
    TwoBoxes() {
        first->setGeometry(0, 0, 100, 20);
        amount->setGeometry(0, 30, 100, 20);
        form.resize(120, 60);
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Another window comes up over the form and goes, as a message box does; meanwhile
    // (the box up) what runs, and the form is activated again at once or later (back: none).
    void messageBoxShownAndClosed(const std::function<void()>& meanwhile = {}, bool back = true) {
        QWidget box;
        box.resize(40, 20);
        box.show();
        QApplication::setActiveWindow(&box);
        QApplication::processEvents();
        if (meanwhile) meanwhile();
        box.hide();
        QApplication::setActiveWindow(back ? &form : nullptr);
        QApplication::processEvents();
    }
};

// The click that enters a box whose text is selected on entry keeps it selected, as the mouse
// press would put the caret where it fell; an amount box also takes a later click as an entry
// until the user types into it, and typing then replaces the amount, never joins it.
TEST(EntrySelection, TheClickThatEntersKeepsTheTextSelected) {
    TwoBoxes f;
    f.amount->setText(QStringLiteral("0"));
    f.amount->setAlignment(Qt::AlignRight);
    OnEntry(f.amount, [&f](QWidget*) { SelectOnEntry(f.amount, Retype::ReplaceUntilTyped); });
    OnEntry(f.first, [&f](QWidget*) { SelectOnEntry(f.first, Retype::Anywhere); });
    f.first->setFocus();
    const QPoint left(3, 10);
    QTest::mouseClick(f.amount, Qt::LeftButton, Qt::NoModifier, left);
    ASSERT_TRUE(f.amount->hasFocus());
    EXPECT_EQ(f.amount->selectedText(), QStringLiteral("0"));
    // Clicked again before typing: still the amount shown, not a caret before it.
    QTest::mouseClick(f.amount, Qt::LeftButton, Qt::NoModifier, left);
    EXPECT_EQ(f.amount->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(f.amount, QStringLiteral("5000"));
    EXPECT_EQ(f.amount->text(), QStringLiteral("5000"));
    // Once typed into, a click puts the caret where it falls.
    QTest::mouseClick(f.amount, Qt::LeftButton, Qt::NoModifier, left);
    EXPECT_TRUE(f.amount->selectedText().isEmpty());
    QTest::keyClicks(f.amount, QStringLiteral("1"));
    EXPECT_EQ(f.amount->text(), QStringLiteral("15000"));

    // A text box: the click that entered keeps the selection, the next one places the caret.
    f.first->setText(QStringLiteral("山田"));
    QTest::mouseClick(f.first, Qt::LeftButton, Qt::NoModifier, left);
    EXPECT_EQ(f.first->selectedText(), QStringLiteral("山田"));
    QTest::mouseClick(f.first, Qt::LeftButton, Qt::NoModifier, left);
    EXPECT_TRUE(f.first->selectedText().isEmpty());
}

// A message box coming and going moves the focus with the window's activation: no box of a
// control array is entered or left by it, and a selected text stays selected.
TEST(EntrySelection, AMessageBoxClosingIsNoEntryNorLeave) {
    TwoBoxes f;
    ControlArray<QLineEdit> boxes;
    boxes.add(1, f.first);
    boxes.add(2, f.amount);
    QSignalSpy got(&boxes, &ControlArrayBase::gotFocus), lost(&boxes, &ControlArrayBase::lostFocus);
    f.amount->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(got.size(), 1);
    lost.clear();
    QTest::keyClicks(f.amount, QStringLiteral("abc"));
    f.amount->selectAll();
    f.messageBoxShownAndClosed();
    EXPECT_TRUE(f.amount->hasFocus());
    EXPECT_EQ(got.size(), 1);
    EXPECT_EQ(lost.size(), 0);
    EXPECT_EQ(f.amount->selectedText(), QStringLiteral("abc"));
    f.first->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lost.size(), 1);
    EXPECT_EQ(got.size(), 2);
}

// A screen that hears the rule only about leaves: the box it left was entered by an arrival it
// never heard of, which the rule, on from the application's start, saw all the same.
TEST(EntrySelection, ALeaveIsKnownToAScreenThatNeverAskedAboutTheEntry) {
    TwoBoxes f;
    QStringList left;
    f.first->setObjectName(QStringLiteral("first"));
    OnEntry(&f.form, {}, [&left](QWidget* w) { left << w->objectName(); });
    f.first->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.first, QStringLiteral("a"));
    f.amount->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(left, QStringList{QStringLiteral("first")});
}

// The one rule of entry: whatever brings the focus to a box enters it, also a move made while a
// message box is up or one that the window's activation completes after it; only the focus given
// back to the box that held it is no entry. A box left by Tab whose leaving shows a message
// enters the box the focus went to once the message is closed, whether the window is active
// again before or after its leaving is done; a box whose leaving puts the focus back into it
// (a refusal) is not entered again, and the box the focus was going to is neither entered nor
// left.
TEST(EntrySelection, EveryArrivalIsAnEntryButTheReturnToTheBoxThatHeldTheFocus) {
    struct Three : TwoBoxes {
        QLineEdit* third = new QLineEdit(&form);
        Three() {
            third->setGeometry(0, 60, 100, 20);
            third->show();
        }
    } f;
    ControlArray<QLineEdit> boxes;
    f.third->setFocus();  // the rule, which starts with the array, sees the box the user is in
    boxes.add(1, f.first);
    boxes.add(2, f.amount);
    boxes.add(3, f.third);
    QStringList seen;
    QObject::connect(&boxes, &ControlArrayBase::gotFocus, [&](int i) { seen << QStringLiteral("in%1").arg(i); });
    QObject::connect(&boxes, &ControlArrayBase::lostFocus, [&](int i) { seen << QStringLiteral("out%1").arg(i); });
    enum class Leaving { Quiet, Says, SaysActiveAgain, Refuses } leaving = Leaving::Quiet;
    QObject::connect(&boxes, &ControlArrayBase::lostFocus, [&](int i) {
        if (i != 1 || leaving == Leaving::Quiet) return;
        f.messageBoxShownAndClosed({}, leaving == Leaving::SaysActiveAgain);
        if (leaving == Leaving::Refuses) f.first->setFocus();
    });
    const auto fromFirst = [&](Leaving how) {
        leaving = Leaving::Quiet;
        f.third->setFocus();
        f.first->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(f.first, QStringLiteral("x"));
        seen.clear();
        leaving = how;
        QTest::keyClick(f.first, Qt::Key_Tab);
        QApplication::setActiveWindow(&f.form);  // a window manager gives the window its focus back
        QApplication::processEvents();
        leaving = Leaving::Quiet;
    };
    fromFirst(Leaving::Says);
    EXPECT_TRUE(f.amount->hasFocus());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("out1"), QStringLiteral("in2")}));
    fromFirst(Leaving::SaysActiveAgain);
    EXPECT_TRUE(f.amount->hasFocus());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("out1"), QStringLiteral("in2")}));
    fromFirst(Leaving::Refuses);
    EXPECT_TRUE(f.first->hasFocus());
    EXPECT_EQ(seen, QStringList{QStringLiteral("out1")});
    // Refused and given back, the box is left again by the next Tab.
    seen.clear();
    QTest::keyClick(f.first, Qt::Key_Tab);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("out1"), QStringLiteral("in2")}));

    // A move the program makes while the window has lost the focus: the box that held it, typed
    // into, is left, the box moved to entered, as the window is activated again.
    QTest::keyClicks(f.amount, QStringLiteral("7"));
    seen.clear();
    f.messageBoxShownAndClosed([&] { f.third->setFocus(); });
    EXPECT_TRUE(f.third->hasFocus());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("out2"), QStringLiteral("in3")}));
    // Given back to the box that held it, with its text: neither left nor entered.
    seen.clear();
    f.messageBoxShownAndClosed();
    EXPECT_TRUE(f.third->hasFocus());
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u',').toStdString();
}

// The program moving under the box the user is in: a text it wrote in place of the one shown
// (another record, a refused text put back) or a function key enters the box anew before the
// next key, so that the key replaces what it shows, whether the window stayed active, lost its
// activation meanwhile (a message box) or gets it back only a moment later; the box is not
// left for any of it. The same text given back with the focus is no entry (above).
TEST(EntrySelection, TheProgramsMovesUnderTheBoxEnterItAnew) {
    enum class Move { Replaced, FunctionKey, ReplacedWhileInactive, ReplacedAndActivatedLate };
    const struct {
        Move move;
        const char* name;
    } cases[] = {{Move::Replaced, "replaced"},
                 {Move::FunctionKey, "function key"},
                 {Move::ReplacedWhileInactive, "replaced under a message box"},
                 {Move::ReplacedAndActivatedLate, "replaced, window activated late"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoBoxes f;
        ControlArray<QLineEdit> boxes;
        boxes.add(1, f.first);
        boxes.add(2, f.amount);
        QStringList seen;
        QObject::connect(&boxes, &ControlArrayBase::gotFocus, [&](int i) { seen << QStringLiteral("in%1").arg(i); });
        QObject::connect(&boxes, &ControlArrayBase::lostFocus, [&](int i) { seen << QStringLiteral("out%1").arg(i); });
        OnEntry(f.amount, [&f](QWidget*) { SelectOnEntry(f.amount, Retype::ReplaceUntilTyped); });
        f.amount->setText(QStringLiteral("0"));
        f.amount->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.amount, QStringLiteral("12"));
        seen.clear();
        switch (c.move) {
        case Move::Replaced: f.amount->setText(QStringLiteral("30")); break;
        case Move::FunctionKey: QTest::keyClick(f.amount, Qt::Key_F3); break;
        case Move::ReplacedWhileInactive:
            f.messageBoxShownAndClosed([&f] { f.amount->setText(QStringLiteral("30")); });
            break;
        case Move::ReplacedAndActivatedLate:
            f.messageBoxShownAndClosed([&f] { f.amount->setText(QStringLiteral("30")); }, false);
            QApplication::setActiveWindow(&f.form);
            QApplication::processEvents();
            break;
        }
        ASSERT_TRUE(f.amount->hasFocus());
        QTest::keyClicks(f.amount, QStringLiteral("5"));
        EXPECT_EQ(f.amount->text(), QStringLiteral("5"));
        EXPECT_EQ(seen, QStringList{QStringLiteral("in2")});
    }
}

// A click into a box that takes no entry brings it no focus: the box the user is in keeps the
// focus and its selection, is neither left nor entered, and takes what is typed next; once the
// box takes entry, a click enters it.
TEST(EntrySelection, AClickIntoABoxThatTakesNoEntryLeavesTheFocusWhereItWas) {
    TwoBoxes f;
    bool takes = false;
    TakesEntryWhen(f.amount, [&takes] { return takes; });
    QStringList seen;
    f.first->setObjectName(QStringLiteral("first"));
    f.amount->setObjectName(QStringLiteral("amount"));
    OnEntry(
        &f.form, [&seen](QWidget* w) { seen << u"in "_qs + w->objectName(); },
        [&seen](QWidget* w) { seen << u"out "_qs + w->objectName(); });
    f.first->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.first, QStringLiteral("tanaka"));
    f.first->selectAll();
    seen.clear();
    QTest::mouseClick(f.amount, Qt::LeftButton, Qt::NoModifier, QPoint(3, 10));
    ASSERT_TRUE(f.first->hasFocus());
    EXPECT_EQ(f.first->selectedText(), QStringLiteral("tanaka"));
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u',').toStdString();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("sato"));
    EXPECT_EQ(f.first->text(), QStringLiteral("sato"));
    EXPECT_TRUE(f.amount->text().isEmpty());
    takes = true;
    QTest::mouseClick(f.amount, Qt::LeftButton, Qt::NoModifier, QPoint(3, 10));
    EXPECT_TRUE(f.amount->hasFocus());
    EXPECT_EQ(seen, (QStringList{u"out first"_qs, u"in amount"_qs}));
}

// A box whose entry passes the focus on keeps no caret drawn: it looks as it did before the
// focus passed it.
TEST(EntrySelection, ABoxThatPassesTheFocusOnKeepsNoCaret) {
    TwoBoxes f;
    f.amount->setText(QStringLiteral("0"));
    OnEntry(f.amount, [&f](QWidget*) { PassFocus(f.first); });
    f.first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage before = f.amount->grab().toImage();
    f.amount->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(f.first->hasFocus());
    EXPECT_EQ(f.amount->grab().toImage(), before);
}

TEST(InputMethod, OnAndOff) {
    QWidget form;
    auto* name = new QLineEdit(&form);
    auto* combo = new QComboBox(&form);
    combo->setEditable(true);
    setInputMethodOpen(name, false);
    EXPECT_FALSE(isInputMethodOpen(name));
    EXPECT_TRUE(name->inputMethodHints() & Qt::ImhLatinOnly);
    setInputMethodOpen(name, true);
    EXPECT_TRUE(isInputMethodOpen(name));
    EXPECT_FALSE(name->inputMethodHints() & Qt::ImhLatinOnly);
    // A whole window: its text controls follow.
    setInputMethodOpen(&form, false);
    EXPECT_FALSE(isInputMethodOpen(name));
    EXPECT_FALSE(isInputMethodOpen(combo));
}

TEST(InputMethod, AmountBoxTakesDigitsCommaPointBackspace) {
    struct Case { int code; bool ok; } cases[] = {{8, true}, {44, true}, {46, true}, {48, true}, {57, true},
                                                  {45, false}, {13, false}, {32, false}, {47, false}, {58, false}};
    for (const auto& c : cases) EXPECT_EQ(isAmountKey(c.code), c.ok) << c.code;

    QLineEdit box;
    installAmountKeyFilter(&box);
    bool entered = false;
    QObject::connect(&box, &QLineEdit::returnPressed, [&] { entered = true; });
    QTest::keyClicks(&box, "12a,3.-4 5");
    EXPECT_EQ(box.text(), "12,3.45");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "12,3.4");
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), "12,3.");
    QTest::keyClick(&box, Qt::Key_Return);  // Enter goes on to the screen
    EXPECT_TRUE(entered);
    QKeyEvent wide(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("１"));  // full-width digits are no amount keys
    QApplication::sendEvent(&box, &wide);
    EXPECT_EQ(box.text(), "12,3.");
}

// The editing keys work in an amount box; a paste takes only what the box takes.
TEST(InputMethod, AmountBoxTakesTheEditingKeys) {
    QLineEdit box;
    installAmountKeyFilter(&box);
    const struct {
        const char* what;
        QString clipboard;
        std::function<void()> keys;
        const char* text;
    } cases[] = {
        {"select all, then a digit", {}, [&] { QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier); QTest::keyClick(&box, Qt::Key_7); }, "7"},
        {"select all, cut", {}, [&] { QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier); QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier); }, ""},
        {"a digit undone", {}, [&] { QTest::keyClick(&box, Qt::Key_9); QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier); }, "1.00"},
        {"a paste of digits", QStringLiteral("2,5"), [&] { QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier); }, "1.002,5"},
        {"a paste of letters", QStringLiteral("1a"), [&] { QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier); }, "1.00"},
    };
    for (const auto& c : cases) {
        box.setText(QStringLiteral("1.00"));
        if (!c.clipboard.isNull()) QGuiApplication::clipboard()->setText(c.clipboard);
        c.keys();
        EXPECT_EQ(box.text(), QString::fromLatin1(c.text)) << c.what;
    }
}

namespace {
// A wheel turn delivered as the window system delivers it: a box whose policy takes the wheel's
// focus gets it first.
void turnWheel(QWidget* w, int notches) {
    if ((w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) w->setFocus(Qt::MouseFocusReason);
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}
}  // namespace

// A list or spin box takes the wheel only when it has the focus; without it the wheel scrolls
// the page that holds it and takes no focus.
TEST(WheelRule, OnlyTheBoxWithTheFocusTakesTheWheel) {
    StartWheelRule();
    QScrollArea area;
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    auto* other = new QLineEdit;
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("全額"), QStringLiteral("百円未満"), QStringLiteral("千円未満")});
    auto* spin = new QSpinBox;
    spin->setRange(0, 10);
    spin->setValue(5);
    lay->addWidget(other);
    lay->addWidget(combo);
    lay->addWidget(spin);
    page->setMinimumHeight(2000);
    area.setWidget(page);
    area.resize(300, 200);
    area.show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    const auto valueOf = [&](QWidget* w) { return w == combo ? combo->currentIndex() : spin->value(); };
    for (QWidget* box : {static_cast<QWidget*>(combo), static_cast<QWidget*>(spin)}) {
        SCOPED_TRACE(box->metaObject()->className());
        EXPECT_NE(box->focusPolicy(), Qt::WheelFocus);
        other->setFocus();
        const int before = valueOf(box);
        area.verticalScrollBar()->setValue(0);
        turnWheel(box, 1);
        EXPECT_EQ(valueOf(box), before) << "turned without the focus";
        EXPECT_TRUE(other->hasFocus());
        EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the page did not scroll";
        box->setFocus();
        turnWheel(box, 1);
        EXPECT_NE(valueOf(box), before) << "the box with the focus did not take the wheel";
    }
}

// Headings over a grid's columns: each over its own column, a run of columns under one, the
// narrow column widened to its heading, and all following the columns' widths.
TEST(ColumnHeadings, EachHeadingStandsOverItsColumns) {
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    auto* grid = new QTableWidget(2, 4);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->show();  // the row selector moves the columns right
    auto* heads = new ColumnHeadings(grid);
    QLabel* id = new QLabel(QStringLiteral("職員ID"));
    QLabel* wide = new QLabel(QStringLiteral("扶養７人の課税所得金額"));
    QLabel* span = new QLabel(QStringLiteral("１年間使用実績"));
    heads->add(id, 0, -1, 1);
    heads->add(wide, 1, -1, 1);
    heads->add(span, 2, 3, 0);
    lay->addWidget(heads);
    lay->addWidget(grid);
    grid->setColumnWidth(1, 20);
    form.resize(900, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    const auto columnLeft = [&](int c) {
        return heads->mapFromGlobal(grid->viewport()->mapToGlobal(QPoint(grid->columnViewportPosition(c), 0))).x();
    };
    EXPECT_GE(grid->columnWidth(1), wide->sizeHint().width()) << "the column was not widened to its heading";
    EXPECT_EQ(id->geometry().left(), columnLeft(0));
    EXPECT_EQ(id->width(), grid->columnWidth(0));
    EXPECT_EQ(wide->geometry().left(), columnLeft(1));
    EXPECT_EQ(span->geometry().left(), columnLeft(2));
    EXPECT_EQ(span->width(), grid->columnWidth(2) + grid->columnWidth(3));
    EXPECT_LT(span->geometry().bottom(), id->geometry().top());
    grid->setColumnWidth(0, 150);
    QApplication::processEvents();
    EXPECT_EQ(id->width(), 150);
    EXPECT_EQ(wide->geometry().left(), columnLeft(1));
}

// A cell's editor ends when the user leaves it, not when the window loses its activation: a
// message box or a popup coming up leaves it open with what was typed and nothing stored, and
// the activation coming back gives it the focus with its selection; a click or Tab elsewhere
// in the window stores it and ends it.
TEST(CellEditDelegate, AnEditorOutlastsTheWindowsDeactivationAndEndsWhenLeft) {
    const struct {
        const char* away;
        Qt::FocusReason reason;
        bool stays;
    } cases[] = {
        {"a message box", Qt::ActiveWindowFocusReason, true},
        {"a popup", Qt::PopupFocusReason, true},
        {"a click elsewhere", Qt::MouseFocusReason, false},
        {"Tab", Qt::TabFocusReason, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        QWidget form;
        auto* grid = new QTableWidget(1, 1, &form);
        auto* other = new QLineEdit(&form);
        grid->setGeometry(0, 0, 200, 80);
        other->setGeometry(0, 90, 100, 20);
        grid->setItemDelegate(new CellEditDelegate(grid));
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("old")));
        form.resize(220, 120);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        grid->setCurrentCell(0, 0);
        grid->editItem(grid->item(0, 0));
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(0, 0)));
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("typed"));
        editor->selectAll();
        if (c.reason == Qt::ActiveWindowFocusReason) {
            QWidget box;
            box.setWindowFlags(Qt::Dialog);
            box.resize(40, 20);
            box.show();
            QApplication::setActiveWindow(&box);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("old")) << "stored while the box was up";
            box.hide();
            QApplication::setActiveWindow(&form);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        } else if (c.reason == Qt::PopupFocusReason) {
            QMenu menu;
            menu.addAction(QStringLiteral("x"));
            menu.popup(form.mapToGlobal(QPoint(10, 10)));
            QApplication::processEvents();
            EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("old")) << "stored while the popup was up";
            menu.close();
        } else {
            other->setFocus(c.reason);
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLineEdit* open = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(0, 0)));
        if (c.stays) {
            ASSERT_EQ(open, editor) << "the edit ended";
            EXPECT_EQ(editor->text(), QStringLiteral("typed"));
            EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("old"));
            if (c.reason == Qt::ActiveWindowFocusReason) {
                EXPECT_TRUE(editor->hasFocus());
                EXPECT_EQ(editor->selectedText(), QStringLiteral("typed"));
            }
        } else {
            EXPECT_EQ(open, nullptr) << "the edit went on";
            EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("typed"));
        }
    }
}

namespace {
// What the boxes told while a test ran (no message box is shown).
struct ToldMessages {
    QStringList said;
    ToldMessages() { SetTypedTextTeller([this](const QString& m) { said << m; }); }
    ~ToldMessages() { SetTypedTextTeller({}); }
    QStringList take() {
        QApplication::processEvents();
        return std::exchange(said, {});
    }
};

void pasteInto(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}
}  // namespace

TEST(TypedLength, LimitsTypingButNeverWhatTheProgramWrites) {
    ToldMessages told;
    QLineEdit box;
    SetTypedMaxLength(&box, 10);
    SetBoxCaption(&box, QStringLiteral("金額"));
    EXPECT_EQ(TypedMaxLength(&box), 10);
    QTest::keyClicks(&box, "123456789012");
    EXPECT_EQ(box.text(), "1234567890");  // typing stops at the limit, and says so once
    EXPECT_EQ(told.take(), QStringList{QStringLiteral("金額は１０文字までです．")});
    box.setText("1,234,567,890");
    EXPECT_EQ(box.text(), "1,234,567,890");  // the program's text stays whole
    QTest::keyClicks(&box, "5");
    EXPECT_EQ(box.text(), "1,234,567,890");  // nor can typing lengthen it
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "1,234,567,89");  // but it can be corrected
    box.selectAll();
    QTest::keyClicks(&box, "77");
    EXPECT_EQ(box.text(), "77");
    EXPECT_TRUE(box.hasAcceptableInput());

    QLineEdit plain;  // Qt's own limit, given by a screen, becomes the rule's: never cut, told
    plain.setMaxLength(4);
    GuardTypedText(&plain);
    EXPECT_EQ(TypedMaxLength(&plain), 4);
    plain.setText(QStringLiteral("ABCDEFG"));
    EXPECT_EQ(plain.text(), QStringLiteral("ABCDEFG"));
}

TEST(TypedLength, ABytesLimitCountsFullWidthCharactersTwice) {
    ToldMessages told;
    QLineEdit box;
    SetTypedMaxLength(&box, 8, LengthUnit::Cp932Bytes);
    EXPECT_EQ(TypedLengthUnit(&box), LengthUnit::Cp932Bytes);
    for (const QChar c : QStringLiteral("山田太郎様")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &key);
    }
    EXPECT_EQ(box.text(), QStringLiteral("山田太郎"));  // eight bytes: the fifth character is refused
    EXPECT_EQ(told.take().size(), 1);
    box.clear();
    for (const QChar c : QStringLiteral("ｱｲｳ山田太郎")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &key);
    }
    EXPECT_EQ(box.text(), QStringLiteral("ｱｲｳ山田"));  // half-width kana count one byte: 7, then 9 refused
    EXPECT_EQ(TextLength(QStringLiteral("ｱ山"), LengthUnit::Cp932Bytes), 3);
    EXPECT_EQ(TextLength(QStringLiteral("ｱ山"), LengthUnit::Characters), 2);
    // A character beyond the basic plane is one character, not two.
    EXPECT_EQ(TextLength(QStringLiteral("𠮷野家"), LengthUnit::Characters), 3);
    // The commas the program writes between digit groups count nothing in an amount.
    const struct { const char* text; int length; } amounts[] = {
        {"123,456,789", 9}, {"-1,234", 5}, {"12,34", 5}, {"1,2345", 6}, {",123", 4}, {"1,234.5", 6}};
    for (const auto& a : amounts)
        EXPECT_EQ(TextLength(QString::fromLatin1(a.text), LengthUnit::AmountCharacters), a.length) << a.text;
}

// What a clerk pastes, into boxes of each kind of limit: a character code page 932 cannot hold is
// refused naming the box (by the label beside it) and the character; control characters are taken
// out before the box shows them; a paste too long is refused naming the limit. Nothing refused
// changes the box.
TEST(TypedLength, HardTextsPastedIntoTheBoxes) {
    ToldMessages told;
    QWidget window;
    auto* label = new QLabel(QStringLiteral("名字："), &window);
    label->setGeometry(0, 10, 60, 20);
    auto* bytes = new QLineEdit(&window);
    bytes->setGeometry(70, 10, 200, 20);
    SetTypedMaxLength(bytes, 8, LengthUnit::Cp932Bytes);
    auto* above = new QLabel(QStringLiteral("事業所名"), &window);
    above->setGeometry(0, 40, 100, 20);
    auto* chars = new QLineEdit(&window);
    chars->setGeometry(0, 62, 300, 20);
    SetTypedMaxLength(chars, 5);
    auto* amountLabel = new QLabel(QStringLiteral("支給額"), &window);
    amountLabel->setGeometry(0, 100, 60, 20);
    auto* amount = new QLineEdit(&window);  // guarded as it is shown, its limit given after
    amount->setGeometry(70, 100, 200, 20);
    window.show();
    SetTypedMaxLength(amount, 10, LengthUnit::AmountCharacters);

    const QString refusedPair = QStringLiteral("名字に使えない文字(U+1F600)があります．");
    const struct Case {
        QLineEdit* box;
        QString pasted;
        QString shown;  // from an empty box
        QString told;   // empty: nothing said
    } cases[] = {
        {bytes, QStringLiteral("𠮷田"), {}, QStringLiteral("名字に使えない文字(U+20BB7)があります．")},
        {bytes, QStringLiteral("😀"), {}, refusedPair},
        {bytes, QStringLiteral("Ⅻ"), {}, QStringLiteral("名字に使えない文字(U+216B)があります．")},
        {bytes, QStringLiteral("①髙﨑№"), QStringLiteral("①髙﨑№"), {}},       // NEC and IBM rows: in the code page
        {bytes, QStringLiteral("〜～−－"), QStringLiteral("〜～−－"), {}},     // both mappings of each sign
        {bytes, QStringLiteral("ｶﾞｷﾞﾊﾟﾎﾟ"), QStringLiteral("ｶﾞｷﾞﾊﾟﾎﾟ"), {}},  // eight half-width bytes
        {bytes, QStringLiteral("A\tB"), QStringLiteral("AB"), {}},
        {bytes, QStringLiteral("ABC\r\nDEF\n"), QStringLiteral("ABCDEF"), {}},
        {bytes, QStringLiteral("　A "), QStringLiteral("　A "), {}},  // spaces kept where they stand
        {bytes, QStringLiteral("1234567😀"), {}, refusedPair},          // the pair named, not the length
        {bytes, QStringLiteral("ABCDEFG山"), {}, QStringLiteral("名字は半角８文字までです．")},
        {bytes, QStringLiteral("山田\t太郎"), QStringLiteral("山田太郎"), {}},  // the limit counts what is shown
        {chars, QStringLiteral("𠮷野家"), {}, QStringLiteral("事業所名に使えない文字(U+20BB7)があります．")},
        {chars, QStringLiteral("株式会社髙"), QStringLiteral("株式会社髙"), {}},
        {chars, QStringLiteral("株式会社髙橋"), {}, QStringLiteral("事業所名は５文字までです．")},
        {amount, QStringLiteral("123,456,789"), QStringLiteral("123,456,789"), {}},
        {amount, QStringLiteral("12345678901"), {}, QStringLiteral("支給額は１０文字までです．")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        c.box->clear();
        c.box->setFocus();
        pasteInto(c.box, c.pasted);
        EXPECT_EQ(c.box->text(), c.shown);
        EXPECT_EQ(told.take(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
        if (!c.shown.isEmpty()) { EXPECT_TRUE(c.box->isModified()); }
    }
    // Into the middle of a text: the caret stays after what was taken.
    bytes->setText(QStringLiteral("AD"));
    bytes->setCursorPosition(1);
    pasteInto(bytes, QStringLiteral("B\nC"));
    EXPECT_EQ(bytes->text(), QStringLiteral("ABCD"));
    EXPECT_EQ(bytes->cursorPosition(), 3);
    // A text the program wrote keeps what it holds; what is typed after is still checked.
    bytes->setText(QStringLiteral("A😀"));
    EXPECT_EQ(bytes->text(), QStringLiteral("A😀"));
    bytes->end(false);
    QTest::keyClicks(bytes, "B");
    EXPECT_EQ(bytes->text(), QStringLiteral("A😀B"));
    EXPECT_TRUE(told.take().isEmpty());
    // A password's refused character is not shown.
    QLineEdit password;
    password.setEchoMode(QLineEdit::Password);
    SetBoxCaption(&password, QStringLiteral("パスワード"));
    GuardTypedText(&password);
    pasteInto(&password, QStringLiteral("😀"));
    EXPECT_EQ(told.take(), QStringList{QStringLiteral("パスワードに使えない文字があります．")});
}

// A refusal names a box by a label of its own window only: a dialog shown in the frame over a
// screen is never named by the screen's labels, the frame's title band or a window opened from
// it, even where one of them stands nearer the box than its own label.
TEST(TypedLength, ABoxIsNamedByALabelOfItsOwnWindow) {
    ToldMessages told;
    QWidget frame;
    frame.resize(900, 700);
    auto* band = new QLabel(QStringLiteral("給与計算"), &frame);  // above every box of the frame
    band->setGeometry(0, 0, 900, 30);
    auto* area = new QMdiArea(&frame);
    area->setGeometry(0, 40, 900, 660);
    auto* screen = new QWidget;
    screen->resize(800, 560);
    auto* other = new QLabel(QStringLiteral("雇用保険"), screen);
    auto* otherToo = new QLabel(QStringLiteral("健康保険"), screen);
    auto* dialog = new QWidget;
    dialog->resize(500, 200);
    auto* own = new QLabel(QStringLiteral("月額に乗ずる算定月数"), dialog);
    own->setGeometry(10, 20, 150, 20);
    auto* tuki = new QLineEdit(dialog);  // its own label far left of it
    tuki->setGeometry(300, 20, 100, 20);
    auto* niti = new QLineEdit(dialog);  // no label of its own at all
    niti->setObjectName(QStringLiteral("TxtNiti"));
    niti->setGeometry(300, 80, 100, 20);
    auto* jikan = new QLineEdit(dialog);  // nor this one
    jikan->setObjectName(QStringLiteral("TxtJikan"));
    jikan->setGeometry(300, 140, 100, 20);
    auto* tool = new QWidget(dialog, Qt::Tool);  // a window of its own opened from the dialog
    tool->resize(200, 100);
    auto* toolLabel = new QLabel(QStringLiteral("支給日"), tool);
    toolLabel->setGeometry(0, 0, 60, 20);
    area->addSubWindow(screen)->move(0, 0);
    area->addSubWindow(dialog)->move(100, 100);
    frame.show();
    tool->show();
    // Each stranger's label is put just left of a box, nearer than anything of the box's window.
    const auto justLeftOf = [&frame](QLabel* l, const QLineEdit* box, int width) {
        l->resize(width, box->height());
        const QPoint at = box->mapTo(&frame, QPoint(-width - 5, 0));
        l->move(l->pos() + at - l->mapTo(&frame, QPoint(0, 0)));
        ASSERT_EQ(l->mapTo(&frame, QPoint(0, 0)), at);
    };
    justLeftOf(other, tuki, 60);
    justLeftOf(otherToo, niti, 60);
    justLeftOf(toolLabel, jikan, 40);

    const struct { QLineEdit* box; QString named; } cases[] = {
        {tuki, QStringLiteral("月額に乗ずる算定月数")},
        {niti, QStringLiteral("TxtNiti")},  // as a box without any label is named
        {jikan, QStringLiteral("TxtJikan")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        SetTypedMaxLength(c.box, 5);
        EXPECT_EQ(BoxCaption(c.box), c.named);
        c.box->setFocus();
        pasteInto(c.box, QStringLiteral("😀"));
        EXPECT_EQ(told.take(), QStringList{c.named + QStringLiteral("に使えない文字(U+1F600)があります．")});
        pasteInto(c.box, QStringLiteral("123456"));
        EXPECT_EQ(told.take(), QStringList{c.named + QStringLiteral("は５文字までです．")});
    }
}

// The monthly grid's box (1095 twips) and the bonus screen's (930): every amount a pay row can
// hold is shown whole, a short one in the box's own font; a later short text takes it back.
TEST(FitText, AmountsAreShownWholeInTheirBoxes) {
    struct Case { int twips; const char* text; bool smaller; } cases[] = {
        {1095, "250,000", false}, {1095, "123,456,789", true}, {1095, "-2,147,483,648", true},
        {930, "1,234,567", true}, {930, "2,147,483,647", true}, {930, "", false}};
    for (const auto& c : cases) {
        QWidget parent;
        QLineEdit box(&parent);
        placeTwips(&box, 0, 0, c.twips, 330);
        const QFont base = box.font();
        FitTextToWidth(&box);
        box.setText(QString::fromLatin1(c.text));
        EXPECT_TRUE(TextFitsBox(&box)) << c.text;
        EXPECT_EQ(box.font() != base, c.smaller) << c.text;
        box.setText(QStringLiteral("1"));
        EXPECT_EQ(box.font(), base) << c.text;
    }
}

TEST(Screen, CenteringArithmetic) {
    CenterMetrics m;
    m.screenWidth = 15360;
    m.screenHeight = 11520;
    m.windowWidth = 9000;
    m.windowHeight = 6000;
    m.titleBandHeight = 600;
    m.taskbarPixels = 40;
    m.twipsPerPixelY = 15;
    EXPECT_EQ(centeredPositionTwips(m), QPointF(3180, 1860));
    m.taskbarPixels = 0;
    EXPECT_EQ(centeredPositionTwips(m).y(), 2160);
}

TEST(SingleInstance, SecondStartFindsTheLock) {
    QTemporaryDir runtime;
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        SingleInstanceLock first;
        EXPECT_EQ(first.path(), runtime.path() + "/Pelkan.lock");
        ASSERT_TRUE(first.tryLock());
        EXPECT_TRUE(first.tryLock());  // asking again keeps it
        SingleInstanceLock second;
        EXPECT_FALSE(second.tryLock());
    }
    SingleInstanceLock third;
    EXPECT_TRUE(third.tryLock());  // released when the first ended
    old.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", old);
}

// A lock file that no running program holds, whatever a crash or a power cut left in it, is
// taken over and names this program; one held by a running program refuses, naming the folder.
TEST(SingleInstance, ALockLeftBehindIsTakenOverAndALiveOneIsNamed) {
    const struct {
        const char* left;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"another host", "4242\nPelkan\nanother-host\n"},
        {"a process gone", "999999999\nPelkan\n" + QByteArray(qgetenv("HOSTNAME")) + "\n"},
        {"bytes of nothing readable", "\x01\x02\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        QTemporaryDir folder;
        {
            QFile f(folder.filePath("Pelkan.lock"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        SingleInstanceLock lock(folder.path());
        ASSERT_TRUE(lock.tryLock()) << lock.refusal().toStdString();
        QFile f(lock.path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));

        SingleInstanceLock second(folder.path());
        EXPECT_FALSE(second.tryLock());
        EXPECT_TRUE(second.refusal().contains(QStringLiteral("すでに起動しています"))) << second.refusal().toStdString();
        EXPECT_TRUE(second.refusal().contains(folder.path())) << second.refusal().toStdString();
    }
}

// A runtime folder the user may not write: the refusal says why in the clerk's words.
TEST(SingleInstance, AFolderThatTakesNoLockFileIsRefusedWithItsReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    SingleInstanceLock lock(folder.path());
    EXPECT_FALSE(lock.tryLock());
    EXPECT_TRUE(lock.refusal().contains(QStringLiteral("書き込みが許可されていません。"))) << lock.refusal().toStdString();
    EXPECT_TRUE(lock.refusal().contains(folder.path())) << lock.refusal().toStdString();
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A scroll bar left off its start stays up when the windows would need it no more; the other
// range must then allow for it, or the window's edge under it cannot be scrolled to. Across and
// down alike: a window that fits the view but for the bar's breadth.
TEST(KeyboardReach, AWindowIsReachedUnderABarLeftOffItsStart) {
    for (const Qt::Orientation left : {Qt::Horizontal, Qt::Vertical}) {
        SCOPED_TRACE(left == Qt::Horizontal ? "bar across left scrolled" : "bar down left scrolled");
        QMdiArea area;
        area.resize(600, 400);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        ReachEveryWindow(&area);
        area.show();
        const auto settle = [] {
            for (int i = 0; i < 4; ++i) QApplication::processEvents();
        };
        settle();
        const QSize full = area.viewport()->size();
        const bool across = left == Qt::Horizontal;
        QScrollBar* scrolled = across ? area.horizontalScrollBar() : area.verticalScrollBar();
        QScrollBar* other = across ? area.verticalScrollBar() : area.horizontalScrollBar();
        auto* stays = area.addSubWindow(new QWidget);  // as the menu stays
        stays->setGeometry(0, 0, 100, 100);
        stays->show();
        // A window off the start is scrolled to and closed, and the one left is put back at the
        // start of the view (as a window dragged there, or placed anew): the bar stays where it was.
        auto* away = area.addSubWindow(new QWidget);
        away->show();
        away->setGeometry(across ? QRect(-100, 0, 200, 100) : QRect(0, -100, 100, 200));
        settle();
        scrolled->setValue(scrolled->minimum());
        settle();
        stays->move(0, 0);
        delete away;
        settle();
        ASSERT_TRUE(scrolled->isVisible());
        ASSERT_NE(scrolled->value(), 0);
        // One that needs no scrolling but for that bar, from the far side of it.
        auto* sub = area.addSubWindow(new QWidget);
        const int bar = across ? scrolled->sizeHint().height() : scrolled->sizeHint().width();
        sub->setGeometry(across ? QRect(20, 0, full.width() - 40, full.height() - bar / 2)
                                : QRect(0, 20, full.width() - bar / 2, full.height() - 40));
        sub->show();
        settle();
        other->setValue(other->maximum());
        settle();
        const QRect at(sub->pos(), sub->size());
        EXPECT_TRUE(area.viewport()->rect().contains(across ? QPoint(at.left(), at.bottom()) : QPoint(at.right(), at.top())))
            << "window " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height() << " in "
            << area.viewport()->width() << "x" << area.viewport()->height();
    }
}
