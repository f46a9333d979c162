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

// The main frame on view and active, and the menu in it, from which a walk opens its screens.
inline app::frmMenu* menuInTheFrame() {
    app::MDIFormTop& frame = app::MDIFormTop::instance();
    frame.show();
    QApplication::setActiveWindow(&frame);
    if (!QTest::qWaitForWindowActive(&frame))
        return nullptr;
    return qobject_cast<app::frmMenu*>(ShowMenu());
}

// The window of type W the frame shows; one closed a moment ago may not be gone yet.
template <class W>
W* inTheFrame() {
    for (QMdiSubWindow* sub : app::MDIFormTop::instance().mdiArea()->subWindowList())
        if (auto* w = dynamic_cast<W*>(sub->widget()); w && w->isVisible())
            return w;
    return nullptr;
}

// Types text key by key, as the keyboard and the input method deliver it.
inline void typeKeys(QLineEdit* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// Types into a grid's cell through its editor, leaving the edit open as the user leaves it: the
// editor, or null when the cell opened none.
inline QLineEdit* typeIntoCell(QTableView* grid, int row, int column, const QString& text) {
    const QModelIndex at = grid->model()->index(row, column);
    grid->setCurrentIndex(at);
    grid->edit(at);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(at));
    if (editor) {
        editor->selectAll();
        typeKeys(editor, text);
    }
    return editor;
}

inline void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Another window of the frame open behind form's (a print's preview, a dialog left open), which
// keeps the frame from bringing the menu back by itself once form's window goes: the window
// closing must do so. Returns the other window, for the test to close; form's window stays in front.
inline QWidget* anotherWindowBehind(QWidget* form) {
    auto* other = new QWidget;
    ShowInFrame(other);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    return other;
}

// The window a message box last came over, for its activation to come back to.
inline QPointer<QWidget>& windowUnderTheBox() {
    static QPointer<QWidget> w;
    return w;
}

// What a message box does on a display while it is up, for the hooks that answer the boxes to
// call: it is the active window, so the window it came over loses its activation (its focus
// widget a focus-out) while the screen's code waits for the answer, and its event loop runs what
// was posted meanwhile. Once the box is closed the window manager activates that window again,
// some time later: posted, so the screen's code after the box runs first.
inline void aMessageBoxIsUp() {
    QWidget* over = QApplication::activeWindow();
    if (!over)
        return;
    windowUnderTheBox() = over;
    QWidget box;
    box.setWindowFlags(Qt::Dialog);
    box.resize(40, 20);
    box.show();
    QApplication::setActiveWindow(&box);
    // Waited for as the box's own event loop waits: what the screen deleted later stays until
    // the screen's code returns (QTest's waiting would delete it under the screen's feet).
    QElapsedTimer waited;
    waited.start();
    while (!box.isActiveWindow() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
    box.hide();
    QTimer::singleShot(0, over, [back = QPointer<QWidget>(over)] {
        if (back && !QApplication::activeWindow())
            QApplication::setActiveWindow(back);
    });
}

// A message box closed as a window manager closes it: the window it came over, deactivated
// while the box was up, is activated again afterwards and gives the focus back to its focus
// widget, while the screen's own code has long gone on. On a real display the window manager
// activates a window some time after it is asked to: each activation is awaited.
inline void windowActivatedAgain() {
    QWidget* back = QApplication::activeWindow();
    if (!back)
        back = windowUnderTheBox();
    if (!back)
        return;
    QWidget box;
    box.setWindowFlags(Qt::Dialog);
    box.resize(40, 20);
    box.show();
    QApplication::setActiveWindow(&box);
    (void)QTest::qWaitForWindowActive(&box);
    settle();
    box.hide();
    QApplication::setActiveWindow(back);
    (void)QTest::qWaitForWindowActive(back);
    settle();
}

// Enters the box as the user does: a click into it, near its left edge, where the caret of an
// amount box would land before the amount shown; twice, as a user clicks again into the box he
// just entered. Returns whether its text was selected then.
inline bool clickInto(QLineEdit* box, bool twice) {
    const QPoint at(3, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, at);
    settle();
    if (twice && box->hasFocus()) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    return box->selectedText() == box->text();
}

// Selects the whole text by the keyboard (Home, then Shift+End), as a user does in a box that
// keeps the caret where the click put it.
inline void selectByKeys(QLineEdit* box) {
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(box, &home);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ShiftModifier);
    QApplication::sendEvent(box, &end);
}

// Where the focus is, as a listing names it.
inline QString focusName() {
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("(none)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Where the focus is, as a listing names it: in a grid's cell, by the grid, row and column.
inline QString focusName(const QAbstractItemView* grid) {
    QWidget* w = QApplication::focusWidget();
    if (grid && w && grid->isAncestorOf(w))
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->indexWidget(grid->model()->index(r, c)) == w)
                    return QStringLiteral("%1[%2,%3] editor").arg(grid->objectName()).arg(r).arg(c);
    return focusName();
}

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

inline QString pasteName(Probe::Paste way) {
    switch (way) {
    case Probe::Paste::CtrlV: return QStringLiteral("Ctrl+V");
    case Probe::Paste::ShiftInsert: return QStringLiteral("Shift+Insert");
    case Probe::Paste::Menu: return QStringLiteral("menu");
    }
    return {};
}

// Pastes text into the box as the clerk does: by a key, or by the paste entry of the context menu
// the right button opens over the box, clicked.
inline void pasteKeys(QLineEdit* box, const QString& text, Probe::Paste way = Probe::Paste::CtrlV) {
    QApplication::clipboard()->setText(text);
    if (way != Probe::Paste::Menu) {
        QKeyEvent paste(QEvent::KeyPress, way == Probe::Paste::CtrlV ? Qt::Key_V : Qt::Key_Insert,
                        way == Probe::Paste::CtrlV ? Qt::ControlModifier : Qt::ShiftModifier);
        QApplication::sendEvent(box, &paste);
        return;
    }
    QWidget* active = QApplication::activeWindow();
    const QPoint at(3, box->height() / 2);
    QContextMenuEvent open(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu over " << box->objectName().toStdString();
    QAction* paste = nullptr;
    QStringList offered;
    for (QAction* a : menu->actions()) {
        const QString t = a->text().remove(u'&');
        offered << t;
        if (t.startsWith(QLatin1String("Paste")) || t.startsWith(QStringLiteral("貼り付け"))) paste = a;
    }
    ASSERT_NE(paste, nullptr) << "the context menu has no paste: " << offered.join(u'|').toStdString();
    EXPECT_TRUE(paste->isEnabled()) << "paste is not offered";
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
    settle();
    // The window manager gives the window back its activation once the menu is gone.
    if (active && QApplication::activeWindow() != active) {
        QApplication::setActiveWindow(active);
        (void)QTest::qWaitForWindowActive(active);
        settle();
    }
}

inline void enterText(QLineEdit* box, const Probe& p) {
    if (p.pasted)
        pasteKeys(box, p.typed, p.way);
    else
        typeKeys(box, p.typed);
}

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
inline QLineEdit* openCellEditor(const Box& b) {
    return b.grid ? qobject_cast<QLineEdit*>(b.grid->indexWidget(b.cell)) : nullptr;
}

// A cell of a grid as a box: its editor, the one open or one opened on the cell (after show,
// which brings the grid on view); left by Enter, and saved by Enter again, as a grid that
// stores each cell as it is left has it.
inline void asGridCell(Box& b, QAbstractItemView* grid, const QModelIndex& at, std::function<void()> show = {}) {
    b.grid = grid;
    b.cell = at;
    b.current = [grid, at, show]() -> QLineEdit* {
        if (show)
            show();
        if (auto* open = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex())))
            return open;
        grid->setCurrentIndex(at);
        grid->edit(at);
        return qobject_cast<QLineEdit*>(grid->indexWidget(at));
    };
    b.leave = [grid] {
        if (QWidget* ed = grid->indexWidget(grid->currentIndex())) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(ed, &enter);
        }
    };
    b.save = b.leave;
}

// A cell of a data-bound grid, saved by storing the pending edit.
inline void asGridCell(Box& b, ui::RecordGridView* grid, const QModelIndex& at, std::function<void()> show = {}) {
    asGridCell(b, static_cast<QAbstractItemView*>(grid), at, std::move(show));
    b.save = [grid] { grid->commitPending(); };
}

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
        } else if (!h.refused && ui::TextLength(h.shown, b.unit) > b.bytes) {
            continue;  // a box too short for it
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
inline std::vector<Probe> probesOf(const Box& b) {
    if (!b.probes.empty())
        return b.probes;
    std::vector<Probe> p;
    const QString names = typedNamesOf(b);
    if (b.kind == Box::Kind::Text) {
        // One full-width character over the byte limit is refused as it is typed, so is one byte
        // more in ASCII, the limit named; what was taken is stored whole.
        const int whole = b.unit == ui::LengthUnit::Cp932Bytes ? b.bytes / 2 : b.bytes;
        const QString tooLong = ui::TooLongMessage(names, b.bytes, b.unit);
        // Exactly at the limit: kept whole, nothing said.
        p.push_back({QString(whole, QChar(u'漢')), false, QString(whole, QChar(u'漢')), QString(whole, QChar(u'漢'))});
        p.push_back({QString(whole + 1, QChar(u'漢')), false, QString(whole, QChar(u'漢')), QString(whole, QChar(u'漢')),
                     false, tooLong});
        p.push_back({QString(b.bytes + 1, QChar(u'x')), false, QString(b.bytes, QChar(u'x')), QString(b.bytes, QChar(u'x')),
                     false, tooLong});
        for (const Probe& h : hardTextProbes(b)) p.push_back(h);
        return p;
    }
    p.push_back({QStringLiteral("123456789"), false, QStringLiteral("123,456,789"), 123456789});
    p.push_back({QStringLiteral("１２３４"), false, QStringLiteral("1,234"), 1234});
    // Typed with its digit-group commas, as the box shows it: the commas count nothing against
    // the limit.
    if (b.typedLimit >= 9)
        p.push_back({QStringLiteral("123,456,789"), false, QStringLiteral("123,456,789"), 123456789});
    // Eleven digits: a box whose limit stops the eleventh keeps the ten it took; any other
    // refuses them, as it refuses ten digits beyond what the column holds.
    if (b.typedLimit > 0 && b.typedLimit < 11)
        p.push_back({QStringLiteral("12345678901"), false, QStringLiteral("1,234,567,890"), 1234567890, false,
                     ui::TooLongMessage(names, b.typedLimit, ui::LengthUnit::AmountCharacters)});
    else
        p.push_back({QStringLiteral("12345678901"), true, {}, {}});
    p.push_back({QStringLiteral("9999999999"), true, {}, {}});
    if (b.negative)
        p.push_back({QStringLiteral("-500"), false, QStringLiteral("-500"), -500});
    else
        p.push_back({QStringLiteral("-500"), true, {}, {}});
    switch (b.notNumber) {
    case NotNumber::Refused: p.push_back({QStringLiteral("abc"), true, {}, {}}); break;
    case NotNumber::Zero: p.push_back({QStringLiteral("abc"), false, QStringLiteral("0"), 0}); break;
    case NotNumber::Empty: break;
    }
    return p;
}

// The listing of what was walked.
inline QStringList& walked() {
    static QStringList lines;
    return lines;
}

// How many boxes of each screen (its form, the year version) were left, by way of leaving.
inline QMap<QString, QMap<QString, int>>& leftByWay() {
    static QMap<QString, QMap<QString, int>> ways;
    return ways;
}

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
inline void leaveNoted(const QString& screen, const std::function<void()>& leave) {
    static int depth = 0;  // a leave made of another is noted once
    if (depth > 0) {
        leave();
        return;
    }
    LeavingSeen seen;
    qApp->installEventFilter(&seen);
    ++depth;
    leave();
    --depth;
    qApp->removeEventFilter(&seen);
    ++leftByWay()[screen][seen.way.isEmpty() ? QStringLiteral("moved by the program") : seen.way];
}

// The screen a widget stands on: the form in its frame window, or its own window.
inline QString screenOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w->parentWidget()) || w->isWindow())
            return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return QStringLiteral("(none)");
}

// A typed or shown text as the listing names it: a long one by its first character and length.
inline QString shortText(const QString& t) {
    if (t.size() > 12)  // counted in characters, a pair one
        return t.left(1) + QStringLiteral("×%1").arg(t.toUcs4().size());
    QString shown = t;  // a TAB or line break shown as its escape, on the listing's one line
    return shown.replace(u'\t', QStringLiteral("\\t")).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

// Enters the box of b as the user does and selects its text, so that what is typed next
// replaces it: by a click (twice where the box asks for it); a cell's editor, opened by the walk, has
// the focus already. A box whose Part selects its text on entry must show it selected.
inline void enterForTyping(const Box& b, QLineEdit* box) {
    if (b.current || !box->isVisible()) {
        box->setFocus();
        settle();
        box->selectAll();
        return;
    }
    const bool entered = !box->hasFocus();  // a click into the box that has the focus enters nothing
    const bool selected = clickInto(box, b.clickedAgain);
    if (b.selectsOnEntry && entered && !box->text().isEmpty()) {
        EXPECT_TRUE(selected) << "the click that entered the box left \"" << box->text().toStdString()
                              << "\" unselected: typing would join it";
    }
    if (!selected)
        selectByKeys(box);
}

// After a refusal's message closed and the window was activated again: the refused box holds the
// focus with the refused text selected, so the next keys replace it; a grid's cell keeps its
// editor open on the refused cell, the grid's cursor on it. Returns the editor that holds it
// (null when none does).
inline QLineEdit* heldAfterRefusal(const Box& b, const QString& text, const char* when) {
    SCOPED_TRACE(when);
    QLineEdit* box = b.grid ? openCellEditor(b) : (b.current ? b.current() : b.box);
    if (b.grid) {
        EXPECT_NE(box, nullptr) << "the refused cell's edit ended; the focus is in " << focusName().toStdString();
        EXPECT_EQ(QModelIndex(b.grid->currentIndex()), QModelIndex(b.cell)) << "the grid's cursor left the refused cell";
    }
    if (!box)
        return nullptr;
    EXPECT_EQ(box->text(), text);
    const bool kept = box->hasFocus();
    EXPECT_TRUE(kept) << "the refused box lost the focus to " << focusName().toStdString();
    EXPECT_TRUE(kept && box->selectedText() == box->text()) << "the refused text is not selected: the correction would join it";
    return kept && box->selectedText() == box->text() ? box : nullptr;
}

// Runs every probe of the box. messages collects what the screen said. A refusal is followed
// as the user meets it: the message closed, the window activated again, the refused box still
// holding the focus and the refused text selected, and the correction typed straight into it.
inline void check(const Box& b, QStringList& messages) {
    SCOPED_TRACE((b.screen + QLatin1Char(' ') + b.caption).toStdString());
    const auto box = [&b] { return b.current ? b.current() : b.box; };
    ASSERT_NE(box(), nullptr);
    QStringList outcomes;
    for (const Probe& p : probesOf(b)) {
        SCOPED_TRACE(p.typed.toStdString());
        ASSERT_NE(box(), nullptr) << "the screen did not open again";
        const std::optional<QVariant> before = b.stored();
        messages.clear();
        if (p.stopped) {
            box()->setFocus();
            settle();
            const QString was = box()->text();
            if (p.pasted)
                box()->selectAll();
            else
                box()->end(false);
            enterText(box(), p);
            EXPECT_EQ(box()->text(), was) << "taken at typing";
            leaveNoted(b.screen, b.leave);
            settle();
            EXPECT_EQ(messages, p.warned.isEmpty() ? QStringList() : QStringList{p.warned}) << messages.join(u'|').toStdString();
            messages.clear();
            b.save();
            settle();
            EXPECT_TRUE(messages.isEmpty()) << "the save said: " << messages.join(u'|').toStdString();
            const std::optional<QVariant> after = b.stored();
            EXPECT_EQ(after.has_value(), before.has_value());
            if (after && before) {
                EXPECT_EQ(after->toString(), before->toString());
            }
            outcomes << shortText(p.typed) + (p.pasted ? QStringLiteral(" pasted by ") + pasteName(p.way) : QString()) +
                            (p.warned.isEmpty() ? QStringLiteral(" stopped") : QStringLiteral(" refused: ") + p.warned);
            continue;
        }
        enterForTyping(b, box());
        // What is typed replaces the whole text the box showed.
        EXPECT_EQ(box()->selectedText(), box()->text());
        enterText(box(), p);
        const int limit = b.typedLimit;
        const QString typed = limit > 0 ? p.typed.left(limit) : p.typed;
        leaveNoted(b.screen, b.leave);
        settle();
        if (p.refused) {
            // Typed beyond the box's limit: the rest refused as it was typed, the limit named.
            // (Told as the key was typed; keys sent at once, it may come after the leaving's.)
            if (limit > 0 && ui::TextLength(p.typed, ui::LengthUnit::AmountCharacters) > limit) {
                const qsizetype at = messages.indexOf(ui::TooLongMessage(typedNamesOf(b), limit, ui::LengthUnit::AmountCharacters));
                EXPECT_GE(at, 0) << "typed beyond the limit without a word: " << messages.join(u'|').toStdString();
                if (at >= 0) messages.removeAt(at);
            }
            // Refused: told why, naming the box; the text stays; the save keeps the stored value.
            ASSERT_FALSE(messages.isEmpty()) << "taken without a word";
            EXPECT_TRUE(messages.first().contains(b.names.isEmpty() ? b.caption : b.names))
                << messages.first().toStdString();
            EXPECT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
            messages.clear();
            windowActivatedAgain();
            EXPECT_TRUE(messages.isEmpty()) << "the window's activation said: " << messages.join(u'|').toStdString();
            const QString refusedText = p.shown.isEmpty() ? typed : p.shown;
            const QString path = focusName(b.grid);
            const bool selected = heldAfterRefusal(b, refusedText, "after the refusal") != nullptr;
            messages.clear();
            b.save();
            settle();
            if (b.saveTellsAgain) {
                EXPECT_FALSE(messages.isEmpty()) << "saved over a refused box";
            }
            if (b.grid) {
                EXPECT_LE(messages.size(), 1) << "told more than once: " << messages.join(u'|').toStdString();
            }
            const std::optional<QVariant> after = b.stored();
            EXPECT_EQ(after.has_value(), before.has_value());
            if (after && before) {
                EXPECT_EQ(after->toString(), before->toString());
            }
            // The correction, typed where the focus is after the message closed: it must land
            // in the refused box, replacing what was refused. A grid's cell is stored as it is
            // left, so its save is a refusal of its own, the editor held as after the first.
            windowActivatedAgain();
            QLineEdit* held = b.grid ? heldAfterRefusal(b, refusedText, "after the save's refusal") : nullptr;
            if (held) {
                EXPECT_EQ(QApplication::focusWidget(), held);
            } else if (!box()->hasFocus()) {
                enterForTyping(b, box());
            } else if (box()->selectedText() != box()->text()) {
                selectByKeys(box());
            }
            messages.clear();
            typeKeys(held ? held : box(), b.fix);
            EXPECT_EQ(box()->text(), b.fix) << "the correction did not replace the refused text";
            leaveNoted(b.screen, b.leave);
            settle();
            EXPECT_TRUE(messages.isEmpty()) << "the correction was refused: " << messages.join(u'|').toStdString();
            if (b.fixStored) {
                b.save();
                settle();
                EXPECT_TRUE(messages.isEmpty()) << "the save of the correction said: " << messages.join(u'|').toStdString();
                const std::optional<QVariant> kept = b.stored();
                ASSERT_TRUE(kept.has_value()) << "no row stored";
                EXPECT_EQ(kept->toString(), b.fixStored->toString()) << "the correction was not stored as typed";
            }
            outcomes << shortText(p.typed) + QStringLiteral(" refused (focus %1%2)").arg(path, selected ? QStringLiteral(", selected") : QString());
        } else {
            EXPECT_EQ(messages, p.warned.isEmpty() ? QStringList() : QStringList{p.warned}) << messages.join(u'|').toStdString();
            messages.clear();
            EXPECT_EQ(box()->text(), p.shown);
            b.save();
            settle();
            EXPECT_TRUE(messages.isEmpty()) << "the save said: " << messages.join(u'|').toStdString();
            const std::optional<QVariant> after = b.stored();
            ASSERT_TRUE(after.has_value()) << "no row stored";
            EXPECT_EQ(after->toString(), p.stored.toString());
            outcomes << shortText(p.typed) + (p.pasted ? QStringLiteral(" pasted by ") + pasteName(p.way) : QString()) +
                            (p.warned.isEmpty() ? QString() : QStringLiteral(" warned")) +
                            QStringLiteral(" → ") + shortText(p.shown);
        }
    }
    walked() << b.screen + QStringLiteral("\t") + b.caption + QStringLiteral("\t") + outcomes.join(QStringLiteral("; "));
}

// The boxes of screen a user can type into: line edits, editable lists, spin boxes and text areas
// that are neither read-only nor parts of another (the line edit inside a combo or spin box). A
// box disabled as the screen is made is a status line (a help text), not one to type into.
inline QList<QWidget*> typableBoxes(QWidget* screen) {
    QList<QWidget*> found;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        if (!w->isEnabledTo(screen)) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly()) found << w;
        else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) found << w;
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w); s && !s->isReadOnly()) found << w;
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w); p && !p->isReadOnly()) found << w;
        else if (auto* x = qobject_cast<QTextEdit*>(w); x && !x->isReadOnly()) found << w;
    }
    return found;
}

// Every box of screen a user can type into is one of the walk's boxes, or one set apart with
// what it is (a search box, which stores nothing); a box the walk left out fails it.
inline void expectEveryScreenBoxWalked(QWidget* screen, const std::vector<Box>& boxes,
                                 const QList<QPair<QWidget*, QString>>& apart = {}) {
    ASSERT_NE(screen, nullptr);
    QStringList missed;
    for (QWidget* w : typableBoxes(screen)) {
        bool seen = false;
        for (const Box& b : boxes) seen = seen || b.box == w;
        // An editable list is walked through its text box.
        for (const Box& b : boxes) seen = seen || (b.box && qobject_cast<QComboBox*>(w) && b.box->parentWidget() == w);
        for (const auto& a : apart) seen = seen || a.first == w;
        if (!seen) missed << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    EXPECT_TRUE(missed.isEmpty()) << screen->objectName().toStdString() << " has boxes the walk leaves out: "
                                  << missed.join(u',').toStdString();
    // Listed by what they are: the named boxes by name, the others counted.
    QStringList reasons;
    QHash<QString, QStringList> named;
    QHash<QString, int> unnamed;
    for (const auto& a : apart) {
        if (!reasons.contains(a.second)) reasons << a.second;
        if (a.first->objectName().isEmpty()) ++unnamed[a.second];
        else named[a.second] << a.first->objectName();
    }
    for (const QString& r : reasons) {
        QStringList which = named.value(r);
        if (unnamed.value(r) > 0) which << QStringLiteral("%1 more").arg(unnamed.value(r));
        walked() << screen->objectName() + QStringLiteral("\tnot typed into: ") + r + QStringLiteral("\t") + which.join(u',');
    }
}

// ---- Typing across the window's activation ----

// The window activated again while the user types into a box (a message of another window
// closed, the frame given its focus back): the focus stays in the box, nothing is selected
// anew and nothing is said, so the rest of what is typed joins what came before it, and the
// whole is kept as a probe of the box keeps it. A grid's cell keeps its editor open across it.
// A screen opened again by its save is not typed this way.
inline void checkTypedAcrossActivation(const Box& b, QStringList& messages) {
    SCOPED_TRACE((b.screen + QLatin1Char(' ') + b.caption + QStringLiteral(" across an activation")).toStdString());
    if (b.current && !b.grid)
        return;
    std::optional<Probe> kept;
    for (const Probe& p : probesOf(b))
        if (!p.refused && !p.stopped && p.warned.isEmpty() && !p.pasted && p.typed.size() >= 2 &&
            (b.typedLimit == 0 || p.typed.size() <= b.typedLimit)) {
            kept = p;
            break;
        }
    if (!kept)
        return;
    QLineEdit* box = b.grid ? b.current() : b.box;
    ASSERT_NE(box, nullptr);
    messages.clear();
    enterForTyping(b, box);
    // First typed straight, for what the box holds of it before it is left (a box may cut or
    // convert what is typed); then again, selected by the keyboard, across the activation.
    typeKeys(box, kept->typed);
    const QString held = box->text();
    selectByKeys(box);
    const qsizetype half = kept->typed.size() / 2;
    typeKeys(box, kept->typed.left(half));
    const QPointer<QLineEdit> typedInto = box;
    windowActivatedAgain();
    const QString path = focusName(b.grid);
    if (b.grid) {
        ASSERT_TRUE(typedInto && openCellEditor(b) == typedInto) << "the window's activation ended the cell's edit; the focus is in "
                                                                 << path.toStdString();
        EXPECT_TRUE(messages.isEmpty()) << "the window's activation said: " << messages.join(u'|').toStdString();
    }
    EXPECT_TRUE(box->hasFocus()) << "the window's activation moved the focus to " << path.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << "the window's activation said: " << messages.join(u'|').toStdString();
    typeKeys(box, kept->typed.mid(half));
    EXPECT_EQ(box->text(), held) << "what was typed after the activation did not join what came before";
    leaveNoted(b.screen, b.leave);
    settle();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    // A cell's editor ends as the cell is left: the cell shows the value in an editor opened again.
    EXPECT_EQ((b.grid ? b.current() : box)->text(), kept->shown);
    b.save();
    settle();
    EXPECT_TRUE(messages.isEmpty()) << "the save said: " << messages.join(u'|').toStdString();
    const std::optional<QVariant> after = b.stored();
    ASSERT_TRUE(after.has_value()) << "no row stored";
    EXPECT_EQ(after->toString(), kept->stored.toString());
    walked() << b.screen + QStringLiteral("\t") + b.caption + QStringLiteral("\t") + shortText(kept->typed.left(half)) +
                    QStringLiteral(" | activated (focus %1) | ").arg(path) + shortText(kept->typed.mid(half)) +
                    QStringLiteral(" → ") + shortText(kept->shown);
}

// ---- The wheel ----

// The wheel turned by notches over box, as the window system delivers it: the application first
// gives the focus to a box whose focus policy takes the wheel's, then the box takes the turn.
inline void wheelOver(QWidget* box, int notches) {
    if ((box->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus && box->isEnabled())
        box->setFocus(Qt::MouseFocusReason);
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent turn(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &turn);
    settle();
}

// The lists, spin boxes and tab bars of screen a wheel can turn: on view and enabled.
inline QList<QWidget*> wheelBoxes(QWidget* screen) {
    QList<QWidget*> found;
    for (QWidget* w : screen->findChildren<QWidget*>())
        if ((qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTabBar*>(w)) && w->isVisible() &&
            w->isEnabled())
            found << w;
    return found;
}

// What a list or spin box shows.
inline QString wheelState(const QWidget* w) {
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return QStringLiteral("%1:%2").arg(c->currentIndex()).arg(c->currentText());
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->text();
    if (auto* t = qobject_cast<const QTabBar*>(w))
        return QStringLiteral("page %1").arg(t->currentIndex());
    return {};
}

// The wheel, both ways, over every list, spin box and tab bar on view in screen that the user has not
// entered: none of them changes and the focus stays where it was; then the screen's save (given)
// stores what was stored before. Adds a line to the listing.
inline void checkWheelWithoutFocus(QWidget* screen, const std::function<void()>& save = {},
                                   const std::function<QString()>& stored = {}) {
    ASSERT_NE(screen, nullptr);
    SCOPED_TRACE((screen->objectName() + QStringLiteral(" under the wheel")).toStdString());
    const QString before = stored ? stored() : QString();
    QStringList turned;
    for (QWidget* box : wheelBoxes(screen)) {
        if (box->hasFocus())
            continue;  // entered: the wheel is the user's way to choose in it
        const QString name = box->objectName().isEmpty() ? QString::fromLatin1(box->metaObject()->className()) : box->objectName();
        const QPointer<QWidget> focus = QApplication::focusWidget();
        const QString shown = wheelState(box);
        for (const int notches : {-1, 1, 1}) {
            wheelOver(box, notches);
            EXPECT_EQ(wheelState(box), shown) << name.toStdString() << " turned by the wheel without the focus";
            EXPECT_EQ(QApplication::focusWidget(), focus.data()) << "the wheel over " << name.toStdString() << " moved the focus";
        }
        turned << name;
    }
    if (save) {
        save();
        settle();
        EXPECT_EQ(stored(), before) << "the wheel changed what was stored";
    }
    walked() << screen->objectName() + QStringLiteral("\twheel without the focus, unchanged\t") + turned.join(u',');
    leftByWay()[screen->objectName()][QStringLiteral("wheel over a list, spin box or tab bar without the focus")] += int(turned.size());
}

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

inline void checkKeyMove(const KeyMove& m, QStringList& messages) {
    SCOPED_TRACE((m.screen + QLatin1Char(' ') + m.name).toStdString());
    ASSERT_NE(m.box, nullptr);
    QLineEdit* const at = m.to ? m.to : m.box;
    const QStringList before = messages;
    QTest::keyClick(m.box, m.key);
    if (m.answered)
        m.answered();
    const QStringList said = messages.mid(before.size());
    ASSERT_TRUE(at->hasFocus()) << "the focus went to " << focusName().toStdString();
    EXPECT_EQ(at->selectedText(), at->text()) << "the box the key moved under is not entered anew";
    typeKeys(at, m.typed);
    EXPECT_EQ(at->text(), m.typed) << "what was typed joined what the box showed";
    QTest::keyClick(at, Qt::Key_Return);
    if (m.answered)
        m.answered();
    const QString shown = at->text();
    EXPECT_EQ(shown, m.shown);
    const QString paid = m.paid ? m.paid() : QString();
    if (m.paid) {
        EXPECT_EQ(paid, m.expectedPaid);
    }
    m.save();  // the box may be gone with its screen
    if (m.answered)
        m.answered();
    const std::optional<QVariant> after = m.stored();
    EXPECT_EQ(after.has_value(), m.expected.has_value());
    if (after && m.expected) {
        EXPECT_EQ(after->toString(), m.expected->toString());
    }
    if (m.paidStored) {
        const std::optional<QVariant> p = m.paidStored();
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->toString(), m.storedPaid);
    }
    ++leftByWay()[m.screen][m.name + QStringLiteral(" then typing")];
    walked() << m.screen + QStringLiteral("\t") + m.name + (said.isEmpty() ? QString() : QStringLiteral(" (said: %1)").arg(said.size())) +
                    QStringLiteral(" then ") + m.typed + QStringLiteral("\t→ ") + shown +
                    QStringLiteral(", stored %1").arg(after ? after->toString() : QStringLiteral("nothing")) +
                    (m.paid ? QStringLiteral(", paid ") + paid : QString());
}

// Types text where the focus is, key by key, whatever holds it (a list, a button, a box).
inline void typeWhereTheFocusIs(const QString& text) {
    for (const QChar c : text)
        if (QWidget* at = QApplication::focusWidget()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(at, &press);
        }
}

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

inline void checkKeyClear(const KeyClear& c, QStringList& messages) {
    SCOPED_TRACE((c.screen + QLatin1Char(' ') + c.name).toStdString());
    ASSERT_NE(c.box, nullptr);
    const qsizetype before = messages.size();
    QTest::keyClick(c.box, c.key);
    if (c.answered)
        c.answered();
    const qsizetype said = messages.size() - before;
    QStringList cleared;
    for (const QLineEdit* b : c.record) cleared << b->text();
    const QString focus = focusName();
    typeWhereTheFocusIs(c.typed);
    settle();
    if (c.answered)
        c.answered();
    for (qsizetype i = 0; i < c.record.size(); ++i)
        EXPECT_EQ(c.record[i]->text(), cleared[i]) << c.record[i]->objectName().toStdString() << " took what was typed after the key";
    EXPECT_EQ(c.stored(), c.expected);
    ++leftByWay()[c.screen][c.name + QStringLiteral(" then typing")];
    walked() << c.screen + QStringLiteral("\t") + c.name + (said ? QStringLiteral(" (said: %1)").arg(said) : QString()) +
                    QStringLiteral(" then ") + c.typed + QStringLiteral("\tfocus %1, no box took it, stored %2").arg(focus, c.stored());
}

// Clicks into each box that takes no entry while the user is in box with its text selected, each
// followed by typing: the focus and the selection stay where they were, so what is typed
// replaces what box shows and nothing goes elsewhere.
inline void checkNoEntryClicks(const QString& screen, QLineEdit* box, const QList<QPair<QLineEdit*, QString>>& noEntry,
                               const QString& typed) {
    SCOPED_TRACE(screen.toStdString());
    for (const auto& [other, caption] : noEntry) {
        SCOPED_TRACE(caption.toStdString());
        clickInto(box, true);
        ASSERT_TRUE(box->hasFocus());
        if (box->selectedText() != box->text())
            box->selectAll();
        const QString was = other->text();
        QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(3, other->height() / 2));
        settle();
        EXPECT_TRUE(box->hasFocus()) << "the click took the focus to " << focusName().toStdString();
        EXPECT_EQ(box->selectedText(), box->text()) << "the click undid the selection";
        if (auto* at = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            typeKeys(at, typed);
        EXPECT_EQ(box->text(), typed);
        EXPECT_EQ(other->text(), was) << "the box clicked into took what was typed";
    }
    ++leftByWay()[screen][QStringLiteral("clicks into boxes without entry, then typing")];
    walked() << screen + QStringLiteral("\tclicked into %1 boxes without entry, then %2\tfocus kept in %3")
                             .arg(noEntry.size())
                             .arg(typed, box->objectName().isEmpty() ? QStringLiteral("the box") : box->objectName());
}

// ---- The ways of leaving a box ----

enum class Way { Tab, Enter, BackTab, Click };

inline QString wayName(Way w) {
    switch (w) {
    case Way::Tab: return QStringLiteral("Tab");
    case Way::Enter: return QStringLiteral("Enter");
    case Way::BackTab: return QStringLiteral("Shift+Tab");
    case Way::Click: return QStringLiteral("click");
    }
    return {};
}

inline const Way kWays[] = {Way::Tab, Way::Enter, Way::BackTab, Way::Click};

// Leaves the box that has the focus as the user does: a key on it, or a click into to.
inline void leaveBy(Way w, QWidget* to = nullptr) {
    QWidget* at = QApplication::focusWidget();
    leaveNoted(screenOf(at ? at : to), [w, at, to] {
        switch (w) {
        case Way::Tab:
            if (at) QTest::keyClick(at, Qt::Key_Tab);
            break;
        case Way::BackTab:
            if (at) QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Way::Enter:
            if (at) QTest::keyClick(at, Qt::Key_Return);
            break;
        case Way::Click:
            if (to) QTest::mouseClick(to, Qt::LeftButton, Qt::NoModifier, QPoint(3, to->height() / 2));
            break;
        }
    });
}

// Waits until the message boxes are answered and the window under them is active again.
inline void boxesAnswered(QWidget* window) {
    QElapsedTimer waited;
    waited.start();
    while ((QApplication::activeModalWidget() || (window && !window->isActiveWindow())) && waited.elapsed() < 3000)
        QTest::qWait(10);
    settle();
}

// The short list of what was walked: each screen with the boxes left by each way. Written to
// entry-walk/<test>.txt in the build folder too, one file for each test, so that a run of the
// whole suite leaves the list of every screen, year version and way it walked.
inline QStringList walkedByWay() {
    QStringList lines;
    for (auto s = leftByWay().cbegin(); s != leftByWay().cend(); ++s) {
        QStringList ways;
        for (auto w = s.value().cbegin(); w != s.value().cend(); ++w) ways << QStringLiteral("%1 %2").arg(w.key()).arg(w.value());
        lines << s.key() + QStringLiteral("\t") + ways.join(QStringLiteral(", "));
    }
    return lines;
}

inline void writeWalkedByWay(const QStringList& lines) {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    QDir build(QCoreApplication::applicationDirPath());
    while (!build.exists(QStringLiteral("CMakeCache.txt")))
        if (!build.cdUp()) return;
    if (!t || !build.mkpath(QStringLiteral("entry-walk"))) return;
    QString name = QString::fromUtf8(t->test_suite_name()) + u'.' + QString::fromUtf8(t->name());
    name.replace(u'/', u'_');
    QFile f(build.filePath(QStringLiteral("entry-walk/") + name + QStringLiteral(".txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write((lines.join(u'\n') + u'\n').toUtf8());
}

// Prints the listing of the walk (the screen, the box and each probe's outcome), then the
// boxes left by each way on each screen.
inline void printWalked(const char* title) {
    std::printf("%s\n", title);
    for (const QString& l : walked()) std::printf("  %s\n", l.toUtf8().constData());
    walked().clear();
    const QStringList byWay = walkedByWay();
    std::printf("boxes left, by screen and way:\n");
    for (const QString& l : byWay) std::printf("  %s\n", l.toUtf8().constData());
    writeWalkedByWay(byWay);
    leftByWay().clear();
}

}  // namespace pelkan::test::entry
