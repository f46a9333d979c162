#pragma once
// The entry check: every box a screen's own tables name is typed into as a user types, left,
// saved the way the screen saves and read back. For each box and typed text the outcome is one
// of two: kept, shown and stored as the user sees it; or refused with a message that names the
// box, the typed text still on the screen and nothing stored. Each walked box adds a line to
// the listing, so a run shows every screen and box it met.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "common/FormWindows.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RecordGridView.h"
#include "platform/ui/TypedLength.h"
#include "support/FrameAndMenu.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QAction>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QPair>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace pelkan::test::entry {

// The frame, its menu and its windows, as every screen test sets them up.
using pelkan::test::inTheFrame;
using pelkan::test::menuInTheFrame;

// Types text key by key, as the keyboard and the input method deliver it.
void typeKeys(QLineEdit* box, const QString& text);

// Types into a grid's cell through its editor, leaving the edit open as the user leaves it: the
// editor, or null when the cell opened none.
QLineEdit* typeIntoCell(QTableView* grid, int row, int column, const QString& text);

void settle();

// Another window of the frame open behind form's (a print's preview, a dialog left open), which
// keeps the frame from bringing the menu back by itself once form's window goes: the window
// closing must do so. Returns the other window, for the test to close; form's window stays in front.
QWidget* anotherWindowBehind(QWidget* form);

// The window a message box last came over, for its activation to come back to.
QPointer<QWidget>& windowUnderTheBox();

// What a message box does on a display while it is up, for the hooks that answer the boxes to
// call: it is the active window, so the window it came over loses its activation (its focus
// widget a focus-out) while the screen's code waits for the answer, and its event loop runs what
// was posted meanwhile. Once the box is closed the window manager activates that window again,
// some time later: posted, so the screen's code after the box runs first.
void aMessageBoxIsUp();

// A message box closed as a window manager closes it: the window it came over, deactivated
// while the box was up, is activated again afterwards and gives the focus back to its focus
// widget, while the screen's own code has long gone on. On a real display the window manager
// activates a window some time after it is asked to: each activation is awaited.
void windowActivatedAgain();

// Enters the box as the user does: a click into it, near its left edge, where the caret of an
// amount box would land before the amount shown; twice, as a user clicks again into the box he
// just entered. Returns whether its text was selected then.
bool clickInto(QLineEdit* box, bool twice);

// Selects the whole text by the keyboard (Home, then Shift+End), as a user does in a box that
// keeps the caret where the click put it.
void selectByKeys(QLineEdit* box);

// Where the focus is, as a listing names it.
QString focusName();

// Where the focus is, as a listing names it: in a grid's cell, by the grid, row and column.
QString focusName(const QAbstractItemView* grid);

// What a box does with a text that is no number.
enum class NotNumber {
    Refused,  // a message, the text kept
    Zero,     // shown and stored as 0, as the screen's rules have it
    Empty,    // an empty box stores no amount: 0 or Null
};

struct Probe {
    QString typed;
    bool refused = false;
    // Kept: what the box shows after it is left. Refused: what it shows then when not the typed
    // text (a screen that puts back the value the box held).
    QString shown;
    QVariant stored;  // kept: the value read back
    // Stopped at typing, for a box that takes only some characters: typed after its text,
    // nothing of it is taken, nothing said (or warned said as it was typed), and the save
    // keeps the stored value.
    bool stopped = false;    // Kept after a warning: the message told as the box is left, the text kept and stored all
    // the same (empty: kept without a word).
    QString warned = {};
    // Pasted rather than typed key by key (the way below); a stopped paste replaces the whole text.
    bool pasted = false;
    // The clerk's ways of pasting: Ctrl+V, Shift+Insert, or 貼り付け of the box's context menu.
    enum class Paste { CtrlV, ShiftInsert, Menu } way = Paste::CtrlV;
};

QString pasteName(Probe::Paste way);

// Pastes text into the box as the clerk does: by a key, or by the paste entry of the context menu
// the right button opens over the box, clicked.
void pasteKeys(QLineEdit* box, const QString& text, Probe::Paste way = Probe::Paste::CtrlV);

void enterText(QLineEdit* box, const Probe& p);

// One box as its screen's tables give it.
struct Box {
    QString screen;   // the form name (the year version)
    QString caption;  // what the user reads beside the box; a refusal names it
    QLineEdit* box = nullptr;
    enum class Kind { Amount, Text } kind = Kind::Amount;
    // Amounts: a LONG column; the typed limit in characters (0: none); negatives allowed.
    int typedLimit = 0;
    bool negative = true;
    NotNumber notNumber = NotNumber::Refused;
    // Texts: the limit in Shift-JIS bytes, or in characters where the screen counts those.
    int bytes = 0;
    ui::LengthUnit unit = ui::LengthUnit::Cp932Bytes;
    // What a refusal must name; the caption unless the screen's own message is fixed.
    QString names;
    // How the box names itself when it refuses what is typed beyond its limit (empty: caption).
    QString typedNames;
    // A box whose values mean something else than an amount or a text (a month, a rate kept in
    // hundredths) gives its own probes; empty: the probes of its kind.
    std::vector<Probe> probes;
    // What is typed after a refusal so the screen can save again.
    QString fix = QStringLiteral("0");
    // The correction saved and read back: what the row then holds (unset: the walk saves it not).
    std::optional<QVariant> fixStored;
    // The save tells a refusal again; false where a box, once told, keeps its text unstored
    // and the save says nothing more.
    bool saveTellsAgain = true;
    // Entering the box selects its text (its Part says so): the click that enters it must leave
    // it selected. Otherwise the walk selects it by the keyboard before typing.
    bool selectsOnEntry = false;
    // An amount box that takes a click while it shows an amount not typed since as an entry
    // again: the walk clicks into it a second time before typing.
    bool clickedAgain = false;
    // The screen's own moves: leave the box (the focus elsewhere in the screen), save the way
    // the screen saves, read the stored value (nullopt: no row).
    std::function<void()> leave, save;
    std::function<std::optional<QVariant>()> stored;
    // A screen that saves as it closes is opened again by its save: the box it then shows
    // (empty: the box above stays). A grid's cell: the editor open on it, or one opened.
    std::function<QLineEdit*()> current;
    // A grid's cell: the grid and the cell, whose editor must outlast a refusal's message.
    QAbstractItemView* grid = nullptr;
    QPersistentModelIndex cell;
};

// The editor open on b's grid cell, none opened for the asking (null: the edit has ended).
QLineEdit* openCellEditor(const Box& b);

// A cell of a grid as a box: its editor, the one open or one opened on the cell (after show,
// which brings the grid on view); left by Enter, and saved by Enter again, as a grid that
// stores each cell as it is left has it.
void asGridCell(Box& b, QAbstractItemView* grid, const QModelIndex& at, std::function<void()> show = {});

// A cell of a data-bound grid, saved by storing the pending edit.
void asGridCell(Box& b, ui::RecordGridView* grid, const QModelIndex& at, std::function<void()> show = {});

// The hard texts pasted into every text box: characters code page 932 cannot hold (refused, named),
// the NEC and IBM rows it holds, both mappings of 〜 and −, half-width kana with their voiced marks,
// TAB and line breaks (taken out), spaces at both ends (kept), a pair at the box's limit and a
// paste one character too long (refused).
struct HardText {
    QString typed;  // empty: the box's limit less one in x, then pair; "+1": one x over the limit
    QString shown;  // kept: what the box shows and stores
    char32_t refused = 0;  // refused: the character named (1: the limit named)
    QString pair = {};
};

inline const std::vector<HardText>& hardTexts() {
    static const std::vector<HardText> texts = {
        {QStringLiteral("𠮷"), {}, 0x20BB7},
        {QStringLiteral("😀"), {}, 0x1F600},
        {QStringLiteral("Ⅻ"), {}, 0x216B},
        {QStringLiteral("①髙"), QStringLiteral("①髙")},
        {QStringLiteral("﨑№"), QStringLiteral("﨑№")},
        {QStringLiteral("〜−"), QStringLiteral("〜−")},
        {QStringLiteral("～－"), QStringLiteral("～－")},
        {QStringLiteral("ｶﾞﾊﾟ"), QStringLiteral("ｶﾞﾊﾟ")},
        {QStringLiteral("A\tB"), QStringLiteral("AB")},
        {QStringLiteral("A\r\nB\n"), QStringLiteral("AB")},
        {QStringLiteral("　A "), QStringLiteral("　A ")},
        {QString(), {}, 0x1F600, QStringLiteral("😀")},
        {QStringLiteral("+1"), {}, 1},
    };
    return texts;
}

inline QString typedNamesOf(const Box& b) { return b.typedNames.isEmpty() ? b.caption : b.typedNames; }

// The hard texts as probes of a text box b of b.bytes (in b.unit), pasted each way in turn. A box
// whose limit is the screen's own check as it is left, not the typed one, takes those of its
// characters only (limitTyped false).
inline std::vector<Probe> hardTextProbes(const Box& b, bool limitTyped = true) {
    std::vector<Probe> p;
    const QString names = typedNamesOf(b);
    for (size_t i = 0; i < hardTexts().size(); ++i) {
        const HardText& h = hardTexts()[i];
        const QString typed = h.typed.isEmpty() ? QString(b.bytes - 1, QChar(u'x')) + h.pair
                              : h.typed == u"+1" ? QString(b.bytes + 1, QChar(u'x'))
                                                 : h.typed;
        if (h.typed.isEmpty() || h.typed == u"+1") {
            if (b.bytes <= 1 || (!limitTyped && h.typed == u"+1")) continue;
        } else if (!h.refused && b.bytes > 0 && ui::TextLength(h.shown, b.unit) > b.bytes) {
            continue;  // a box too short for it (0: a box without a limit takes them all)
        }
        // Each way of pasting in turn, so every box meets all three.
        Probe probe{typed, false, h.shown, h.shown, h.refused != 0, {}, true, Probe::Paste(i % 3)};
        if (h.refused)
            probe.warned = h.typed == u"+1" ? ui::TooLongMessage(names, b.bytes, b.unit)
                                            : ui::UnusableCharacterMessage(names, h.refused);
        p.push_back(probe);
    }
    return p;
}

// The probes of a box, from its kind and limits.
std::vector<Probe> probesOf(const Box& b);

// The listing of what was walked.
QStringList& walked();

// How many boxes of each screen (its form, the year version) were left, by way of leaving.
QMap<QString, QMap<QString, int>>& leftByWay();

// Sees the input that leaves a box: the first key or click sent to the screen (a message box's
// answer is no leaving); none is a move of the program's.
class LeavingSeen : public QObject {
public:
    QString way;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!way.isEmpty() || !o->isWidgetType() || qobject_cast<QMessageBox*>(static_cast<QWidget*>(o)->window()))
            return false;
        if (e->type() == QEvent::MouseButtonPress) {
            way = QStringLiteral("click");
        } else if (e->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Tab: way = QStringLiteral("Tab"); break;
            case Qt::Key_Backtab: way = QStringLiteral("Shift+Tab"); break;
            case Qt::Key_Return:
            case Qt::Key_Enter: way = QStringLiteral("Enter"); break;
            default: break;
            }
        }
        return false;
    }
};

// Leaves a box of screen by leave, noting the way it was left for the listing.
void leaveNoted(const QString& screen, const std::function<void()>& leave);

// The screen a widget stands on: the form in its frame window, or its own window.
QString screenOf(const QWidget* w);

// A typed or shown text as the listing names it: a long one by its first character and length.
QString shortText(const QString& t);

// Enters the box of b as the user does and selects its text, so that what is typed next
// replaces it: by a click (twice where the box asks for it); a cell's editor, opened by the walk, has
// the focus already. A box whose Part selects its text on entry must show it selected.
void enterForTyping(const Box& b, QLineEdit* box);

// After a refusal's message closed and the window was activated again: the refused box holds the
// focus with the refused text selected, so the next keys replace it; a grid's cell keeps its
// editor open on the refused cell, the grid's cursor on it. Returns the editor that holds it
// (null when none does).
QLineEdit* heldAfterRefusal(const Box& b, const QString& text, const char* when);

// Runs every probe of the box. messages collects what the screen said. A refusal is followed
// as the user meets it: the message closed, the window activated again, the refused box still
// holding the focus and the refused text selected, and the correction typed straight into it.
void check(const Box& b, QStringList& messages);

// The boxes of screen a user can type into: line edits, editable lists, spin boxes and text areas
// that are neither read-only nor parts of another (the line edit inside a combo or spin box). A
// box disabled as the screen is made is a status line (a help text), not one to type into.
QList<QWidget*> typableBoxes(QWidget* screen);

// Every box of screen a user can type into is one of the walk's boxes, or one set apart with
// what it is (a search box, which stores nothing); a box the walk left out fails it.
void expectEveryScreenBoxWalked(QWidget* screen, const std::vector<Box>& boxes,
                          const QList<QPair<QWidget*, QString>>& apart = {});

// ---- Typing across the window's activation ----

// The window activated again while the user types into a box (a message of another window
// closed, the frame given its focus back): the focus stays in the box, nothing is selected
// anew and nothing is said, so the rest of what is typed joins what came before it, and the
// whole is kept as a probe of the box keeps it. A grid's cell keeps its editor open across it.
// A screen opened again by its save is not typed this way.
void checkTypedAcrossActivation(const Box& b, QStringList& messages);

// ---- The wheel ----

// The wheel turned by notches over box, as the window system delivers it: the application first
// gives the focus to a box whose focus policy takes the wheel's, then the box takes the turn.
void wheelOver(QWidget* box, int notches);

// The lists, spin boxes and tab bars of screen a wheel can turn: on view and enabled.
QList<QWidget*> wheelBoxes(QWidget* screen);

// What a list or spin box shows.
QString wheelState(const QWidget* w);

// The wheel, both ways, over every list, spin box and tab bar on view in screen that the user has not
// entered: none of them changes and the focus stays where it was; then the screen's save (given)
// stores what was stored before. Adds a line to the listing.
void checkWheelWithoutFocus(QWidget* screen, const std::function<void()>& save = {},
                            const std::function<QString()>& stored = {});

// ---- Real message boxes ----

// The program's own message boxes shown for real while a test runs: each is modal and active as
// on a display, so the window it came over loses its activation (its focus widget a focus-out)
// while the screen's code waits; the test's answer is a key pressed on the box once it is up
// (Enter for its default button, the button's mnemonic letter or Esc for another); once it is
// closed the window it came over is activated again some time later, as a window manager does,
// after the screen's code has gone on. said collects each box's text.
class RealMessageBoxes : public QObject {
public:
    // Which of the box's answers (ui::vbYes ...) the user gives; unset: Yes to a question, else
    // the default.
    using Answer = std::function<int(const QString& text, const QList<int>& answers)>;

    explicit RealMessageBoxes(QStringList& said, Answer answer = {}) : said_(said), answer_(std::move(answer)) {
        ui::setMsgBoxHook({});
        ui::InstallApplicationFilter(this);
    }
    ~RealMessageBoxes() override { qApp->removeEventFilter(this); }
    void answerWith(Answer a) { answer_ = std::move(a); }
    // The window under a closed box activated only ms later, as a slow window manager does.
    void activateLate(int ms) { lateMs_ = ms; }
    int shown() const { return shown_; }

    bool eventFilter(QObject* o, QEvent* e) override {
        auto* box = qobject_cast<QMessageBox*>(o);
        if (!box || !box->isModal())
            return false;
        if (e->type() == QEvent::Show && !answering_.contains(box)) {
            answering_ << box;
            ++shown_;
            said_ << box->text();
            if (QWidget* over = box->parentWidget() ? box->parentWidget()->window() : QApplication::activeWindow())
                under_ = over;  // a box over a window not active again yet comes back to the last one
            // Answered once it is the active window, or after a while on a display that is slow.
            QTimer::singleShot(300, box, [this, box] { answer(box); });
        } else if (e->type() == QEvent::WindowActivate && answering_.contains(box)) {
            QTimer::singleShot(0, box, [this, box] { answer(box); });
        } else if (e->type() == QEvent::Hide && answering_.contains(box)) {
            answering_.removeAll(box);
            QTimer::singleShot(lateMs_, qApp, [back = under_] {
                if (back && !QApplication::activeModalWidget() && QApplication::activeWindow() != back)
                    QApplication::setActiveWindow(back);
            });
        }
        return false;
    }

private:
    void answer(QMessageBox* box) {
        if (!answering_.contains(box) || !box->isVisible() || answered_.contains(box))
            return;
        answered_ << box;
        QList<int> answers;
        QHash<int, QAbstractButton*> byAnswer;
        for (QAbstractButton* b : box->buttons()) {
            const QMessageBox::ButtonRole r = box->buttonRole(b);
            const int a = r == QMessageBox::YesRole ? ui::vbYes : r == QMessageBox::NoRole ? ui::vbNo
                          : r == QMessageBox::RejectRole ? ui::vbCancel : r == QMessageBox::AcceptRole ? ui::vbOK : 0;
            if (a) {
                answers << a;
                byAnswer.insert(a, b);
            }
        }
        int want = answer_ ? answer_(box->text(), answers) : (answers.contains(ui::vbYes) ? int(ui::vbYes) : 0);
        QAbstractButton* button = byAnswer.value(want);
        QWidget* target = QApplication::focusWidget() && box->isAncestorOf(QApplication::focusWidget())
                              ? QApplication::focusWidget() : box;
        if (!button || button == box->defaultButton()) {
            QTest::keyClick(target, Qt::Key_Return);
        } else if (want == ui::vbCancel) {
            QTest::keyClick(target, Qt::Key_Escape);
        } else {
            // The mnemonic letter of the button (はい(&Y) → Y).
            const QString t = button->text();
            const qsizetype amp = t.indexOf(u'&');
            const QChar letter = amp >= 0 && amp + 1 < t.size() ? t.at(amp + 1).toUpper() : QChar();
            if (letter.isNull())
                button->setFocus(), QTest::keyClick(button, Qt::Key_Space);
            else
                QTest::keyClick(box, Qt::Key(letter.unicode()));
        }
    }

    QStringList& said_;
    Answer answer_;
    QList<QPointer<QMessageBox>> answering_, answered_;
    QPointer<QWidget> under_;
    int shown_ = 0;
    int lateMs_ = 0;
};

// ---- The program's moves, then typing at once ----

// The four moves to another record, each between the first and the second of two listed: the
// index (0, 1) of the one it moves from and of the one it shows.
struct MoveKey {
    Qt::Key key;
    const char* name;
    int from, to;
};
inline constexpr MoveKey kMoveKeys[] = {{Qt::Key_F1, "F1 (first)", 1, 0},
                                        {Qt::Key_F2, "F2 (previous)", 1, 0},
                                        {Qt::Key_F3, "F3 (next)", 0, 1},
                                        {Qt::Key_F4, "F4 (last)", 0, 1}};

// A function key that moves to another record or clears the screen, pressed while the user is in
// a box, and a figure typed at once after it: the box the focus is in then is entered anew, so
// the figure replaces what it shows; left, it is shown, stored and paid as typed.
struct KeyMove {
    QString screen;  // the form name (the year version)
    QString name;    // the key as the listing names it ("F3 次移動")
    Qt::Key key = Qt::Key_unknown;
    QLineEdit* box = nullptr;  // the box the user is in as the key is pressed; the focus stays in it
    QLineEdit* to = nullptr;   // where the key brings the focus instead (the screen's first box)
    QString typed;             // typed at once after the key
    QString shown;             // what the box shows once it is left by Enter
    std::function<void()> answered;  // waits until the messages the key brings are answered
    std::function<void()> save;
    std::function<std::optional<QVariant>()> stored;
    std::optional<QVariant> expected;  // unset: nothing is stored
    std::function<QString()> paid;     // what the screen pays for it (unset: nothing is paid)
    QString expectedPaid;
    QString storedPaid;  // the pay stored with it (empty: not stored)
    std::function<std::optional<QVariant>()> paidStored;
};

void checkKeyMove(const KeyMove& m, QStringList& messages);

// Types text where the focus is, key by key, whatever holds it (a list, a button, a box).
void typeWhereTheFocusIs(const QString& text);

// A function key that clears the screen (a cancel, a save that empties it), pressed while the
// user is in a box, and a figure typed at once after it: nobody is shown, so the figure goes into
// no box of the record and nothing of it is stored.
struct KeyClear {
    QString screen;  // the form name (the year version)
    QString name;    // the key as the listing names it ("F9 ｷｬﾝｾﾙ")
    Qt::Key key = Qt::Key_unknown;
    QLineEdit* box = nullptr;     // the box the user is in as the key is pressed
    QList<QLineEdit*> record;     // the boxes of the record, each left as the key left it
    QString typed;
    std::function<void()> answered;  // waits until the messages the key brings are answered
    std::function<QString()> stored;  // the row as stored
    QString expected;                 // what it holds after the key
};

void checkKeyClear(const KeyClear& c, QStringList& messages);

// Clicks into each box that takes no entry while the user is in box with its text selected, each
// followed by typing: the focus and the selection stay where they were, so what is typed
// replaces what box shows and nothing goes elsewhere.
void checkNoEntryClicks(const QString& screen, QLineEdit* box, const QList<QPair<QLineEdit*, QString>>& noEntry,
                        const QString& typed);

// ---- The ways of leaving a box ----

enum class Way { Tab, Enter, BackTab, Click };

QString wayName(Way w);

inline const Way kWays[] = {Way::Tab, Way::Enter, Way::BackTab, Way::Click};

// Leaves the box that has the focus as the user does: a key on it, or a click into to.
void leaveBy(Way w, QWidget* to = nullptr);

// Waits until the message boxes are answered and the window under them is active again.
void boxesAnswered(QWidget* window);

// The short list of what was walked: each screen with the boxes left by each way. Written to
// entry-walk/<test>.txt in the build folder too, one file for each test, so that a run of the
// whole suite leaves the list of every screen, year version and way it walked.
QStringList walkedByWay();

void writeWalkedByWay(const QStringList& lines);

// Prints the listing of the walk (the screen, the box and each probe's outcome), then the
// boxes left by each way on each screen.
void printWalked(const char* title);

}  // namespace pelkan::test::entry
