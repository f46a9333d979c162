/*
 * Drives a screen's entry boxes with Qt key, mouse, clipboard and wheel events, then compares the
 * text shown, the messages told and the value stored after a save. A Box carries the hooks that
 * reach, leave and save one box, and its probes say what to enter and what to expect. Checks that
 * take a messages list clear it or note its length before a step and read it afterwards, so it
 * must be the list the screen's messages go to. Results gather in two static stores, walked and
 * leftByWay, which printWalked prints, writes out and empties, so it is called after the checks.
 */
#include "support/EntryCheck.h"

namespace pelkan::test::entry {

// The staff save names an employee whose joining and leaving dates disagree after it stores the
// record: a notice of the whole record, not a refusal of the box walked.
static QStringList withoutDateNotices(const QStringList& said) {
    // Filtered by the date's name together with its opening full-width bracket, so a message that
    // names the date in another form is kept. Only what a save says goes through here; what is
    // told as a box is left is compared unfiltered.
    QStringList kept;
    for (const QString& m : said)
        if (!m.contains(QStringLiteral("退職年月日（")))
            kept << m;
    return kept;
}

// Sends one press per UTF-16 unit straight to the box, whether or not it has the focus. The key
// code is unknown, so the box takes the character from the event's text. Nothing posted is
// processed here: callers call settle when they need that.
void typeKeys(QLineEdit* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// Gives the editor back still open, with the text typed but not committed, so the caller decides
// how the cell is left. Null when the cell opened no line edit, in which case nothing was typed.
QLineEdit* typeIntoCell(QTableView* grid, int row, int column, const QString& text) {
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

// Several rounds, because handling one posted event may post another. It processes what is pending
// and does not wait for timers that are not yet due.
void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Shows a second window and then activates the form's own subwindow again, so that the form is in
// front with another window to fall back to. A form that is not held in an MDI area keeps whatever
// activation showing the other window left.
QWidget* anotherWindowBehind(QWidget* form) {
    auto* other = new QWidget;
    ShowInFrame(other);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    return other;
}

// Shared by aMessageBoxIsUp, which notes the window it covers, and windowActivatedAgain, which
// falls back on it. The guarded pointer turns null if that window is deleted in between.
QPointer<QWidget>& windowUnderTheBox() {
    static QPointer<QWidget> w;
    return w;
}

// Plays the part of a message box while the screen's own code is still running: a throwaway dialog
// takes the activation, so the screen sees its window deactivated, and is then hidden. With no
// active window there is nothing to cover and it does nothing.
void aMessageBoxIsUp() {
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
    // The wait is bounded at five seconds and running out fails nothing here; the caller's checks
    // decide.
    waited.start();
    while (!box.isActiveWindow() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
    box.hide();
    // The activation goes back from the event loop, after the code that told the message has gone
    // on, as with a real box. If another window has become active by then, it keeps the
    // activation. The covered window is the timer's context, so its deletion cancels the call.
    QTimer::singleShot(0, over, [back = QPointer<QWidget>(over)] {
        if (back && !QApplication::activeWindow())
            QApplication::setActiveWindow(back);
    });
}

// Takes the activation away and gives it back while no screen code is running, which is why it may
// use QTest's waiting, unlike aMessageBoxIsUp. When no window is active, as before that function's
// timer has fired, the window it noted is used.
void windowActivatedAgain() {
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

// Clicks near the left edge, so the caret would land at the start of the text unless the box
// selects on entry. The second click is made only if the first brought the focus. The result is
// true when the whole text is selected, which also holds for an empty box.
bool clickInto(QLineEdit* box, bool twice) {
    const QPoint at(3, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, at);
    settle();
    if (twice && box->hasFocus()) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    return box->selectedText() == box->text();
}

// Home puts the caret at the start and Shift+End extends the selection to the end, so the next
// character typed replaces the whole text. The events go to the box itself and do not move the
// focus.
void selectByKeys(QLineEdit* box) {
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(box, &home);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ShiftModifier);
    QApplication::sendEvent(box, &end);
}

QString focusName() {
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("(none)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A cell's editor is told by its place rather than its name: the editor in row 2, column 3 of a
// grid named g gives "g[2,3] editor", both counted from zero. A focused widget of the grid that is
// no cell's editor falls through to the plain name.
QString focusName(const QAbstractItemView* grid) {
    QWidget* w = QApplication::focusWidget();
    if (grid && w && grid->isAncestorOf(w))
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->indexWidget(grid->model()->index(r, c)) == w)
                    return QStringLiteral("%1[%2,%3] editor").arg(grid->objectName()).arg(r).arg(c);
    return focusName();
}

QString pasteName(Probe::Paste way) {
    switch (way) {
    case Probe::Paste::CtrlV: return QStringLiteral("Ctrl+V");
    case Probe::Paste::ShiftInsert: return QStringLiteral("Shift+Insert");
    case Probe::Paste::Menu: return QStringLiteral("menu");
    }
    return {};
}

// Replaces the clipboard's content and does not put it back. The assertions in the menu branch end
// only this function, so a caller goes on with nothing pasted and its own comparisons fail as
// well.
void pasteKeys(QLineEdit* box, const QString& text, Probe::Paste way) {
    QApplication::clipboard()->setText(text);
    if (way != Probe::Paste::Menu) {
        QKeyEvent paste(QEvent::KeyPress, way == Probe::Paste::CtrlV ? Qt::Key_V : Qt::Key_Insert,
                        way == Probe::Paste::CtrlV ? Qt::ControlModifier : Qt::ShiftModifier);
        QApplication::sendEvent(box, &paste);
        return;
    }
    // Noted before the menu opens, since the popup may take the activation.
    QWidget* active = QApplication::activeWindow();
    const QPoint at(3, box->height() / 2);
    QContextMenuEvent open(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &open);
    // The menu has to be up already when the event returns; it is found as the application's
    // active popup, not through the box.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu over " << box->objectName().toStdString();
    QAction* paste = nullptr;
    QStringList offered;
    for (QAction* a : menu->actions()) {
        // The mnemonic mark is dropped so that "&Paste" matches, and only the beginning is
        // compared because a shortcut may follow the words. The texts offered are collected to
        // name them if none matches.
        const QString t = a->text().remove(u'&');
        offered << t;
        if (t.startsWith(QLatin1String("Paste")) || t.startsWith(QStringLiteral("貼り付け"))) paste = a;
    }
    ASSERT_NE(paste, nullptr) << "the context menu has no paste: " << offered.join(u'|').toStdString();
    EXPECT_TRUE(paste->isEnabled()) << "paste is not offered";
    // Clicked at the entry's place instead of triggered, so the menu closes and hands back the
    // focus as it does for a user.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
    settle();
    // The window manager gives the window back its activation once the menu is gone.
    if (active && QApplication::activeWindow() != active) {
        QApplication::setActiveWindow(active);
        (void)QTest::qWaitForWindowActive(active);
        settle();
    }
}

// Does not select anything first: whether the text replaces or joins what the box shows depends on
// the selection the caller has made.
void enterText(QLineEdit* box, const Probe& p) {
    if (p.pasted)
        pasteKeys(box, p.typed, p.way);
    else
        typeKeys(box, p.typed);
}

// Only looks, and opens nothing. Null means that the box is no grid cell, that the cell's edit has
// ended, or that its editor is no line edit, which lets heldAfterRefusal notice an edit that
// ended.
QLineEdit* openCellEditor(const Box& b) {
    return b.grid ? qobject_cast<QLineEdit*>(b.grid->indexWidget(b.cell)) : nullptr;
}

// Fills the hooks of a box that exists only while its cell is edited. The grid must outlive the
// Box, since the hooks keep a pointer to it.
void asGridCell(Box& b, QAbstractItemView* grid, const QModelIndex& at, std::function<void()> show) {
    b.grid = grid;
    b.cell = at;
    b.current = [grid, at, show]() -> QLineEdit* {
        if (show)
            show();
        // An editor already open on the grid's current cell is returned as it is, so asking for
        // the box in the middle of a check does not lose what was typed. Otherwise the cell is
        // made current and opened.
        if (auto* open = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex())))
            return open;
        grid->setCurrentIndex(at);
        grid->edit(at);
        return qobject_cast<QLineEdit*>(grid->indexWidget(at));
    };
    // Return goes to the open editor and commits the cell. With no editor open it does nothing.
    b.leave = [grid] {
        if (QWidget* ed = grid->indexWidget(grid->currentIndex())) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(ed, &enter);
        }
    };
    // A cell is stored as it is left, so saving is leaving once more: after an accepted value no
    // editor is open and nothing happens, while a refused cell still being edited is refused a
    // second time.
    b.save = b.leave;
}

void asGridCell(Box& b, ui::RecordGridView* grid, const QModelIndex& at, std::function<void()> show) {
    // The cast selects the overload for any item view; without it this function would call itself
    // without end.
    asGridCell(b, static_cast<QAbstractItemView*>(grid), at, std::move(show));
    // A record grid is saved by committing what it has pending, so this replaces the save set by
    // the general overload.
    b.save = [grid] { grid->commitPending(); };
}

// A box's own probes replace the standard set entirely. Otherwise a text box is tried around its
// length limit, and any other kind as an amount with digits, signs and letters.
std::vector<Probe> probesOf(const Box& b) {
    if (!b.probes.empty())
        return b.probes;
    std::vector<Probe> p;
    const QString names = typedNamesOf(b);
    if (b.kind == Box::Kind::Text) {
        // One full-width character over the byte limit is refused as it is typed, so is one byte
        // more in ASCII, the limit named; what was taken is stored whole.
        const int whole = b.unit == ui::LengthUnit::Cp932Bytes ? b.bytes / 2 : b.bytes;
        // Worked for a limit of 20 CP932 bytes: whole is 10, as a kanji takes two bytes. Ten kanji
        // are kept; eleven leave ten and bring the message; twenty-one x leave twenty and bring it
        // too. In another unit bytes is the count of characters, so kanji and x share the same
        // limit.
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
    // Both are accepted but change form: digits gain their commas, and full-width digits become
    // plain ones, so what is shown and what is stored are compared separately.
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
    // Refused for its size and not its length: it has ten digits, just like the 1234567890
    // expected to be kept from a box that stops the eleventh.
    p.push_back({QStringLiteral("9999999999"), true, {}, {}});
    if (b.negative)
        p.push_back({QStringLiteral("-500"), false, QStringLiteral("-500"), -500});
    else
        p.push_back({QStringLiteral("-500"), true, {}, {}});
    // What letters do differs by box: refused, or taken as 0. For Empty no probe is added, so
    // letters are not tried there.
    switch (b.notNumber) {
    case NotNumber::Refused: p.push_back({QStringLiteral("abc"), true, {}, {}}); break;
    case NotNumber::Zero: p.push_back({QStringLiteral("abc"), false, QStringLiteral("0"), 0}); break;
    case NotNumber::Empty: break;
    }
    return p;
}

// One line for each finished check, tab-separated, in the order the checks ran. It is handed out
// by reference so that checks append to it and printWalked empties it.
QStringList& walked() {
    static QStringList lines;
    return lines;
}

// Counts by screen, then by way of leaving. The maps keep their keys sorted, so the listing has
// the same order whatever order the checks ran in.
QMap<QString, QMap<QString, int>>& leftByWay() {
    static QMap<QString, QMap<QString, int>> ways;
    return ways;
}

// Runs the leave under an application-wide event filter that sees which way the user's input took.
// When the filter saw none, the move is put down to the program.
void leaveNoted(const QString& screen, const std::function<void()>& leave) {
    static int depth = 0;  // a leave made of another is noted once
    // A Box's leave hook may itself call leaveBy, which comes back here. Only the outermost call
    // counts, under the screen it was given.
    if (depth > 0) {
        leave();
        return;
    }
    LeavingSeen seen;
    qApp->installEventFilter(&seen);
    ++depth;
    leave();
    --depth;
    // Removed before seen goes out of scope, as the application must not be left with a filter
    // that no longer exists.
    qApp->removeEventFilter(&seen);
    ++leftByWay()[screen][seen.way.isEmpty() ? QStringLiteral("moved by the program") : seen.way];
}

// Climbs from the widget to the one placed directly in an MDI subwindow, or to a top-level window,
// whichever comes first. A null widget gives "(none)".
QString screenOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w->parentWidget()) || w->isWindow())
            return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return QStringLiteral("(none)");
}

QString shortText(const QString& t) {
    // Keeps the probes at a length limit readable: twenty-one x are listed as "x×21", while a text
    // of up to twelve units is shown whole.
    if (t.size() > 12)  // counted in characters, a pair one
        return t.left(1) + QStringLiteral("×%1").arg(t.toUcs4().size());
    QString shown = t;  // a TAB or line break shown as its escape, on the listing's one line
    return shown.replace(u'\t', QStringLiteral("\\t")).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

// Leaves the box focused with its whole text selected, so that typing replaces it. A box reached
// through a hook, or one not visible, is focused by the program because a click might not reach
// it; other boxes are clicked as a user would.
void enterForTyping(const Box& b, QLineEdit* box) {
    if (b.current || !box->isVisible()) {
        box->setFocus();
        settle();
        box->selectAll();
        return;
    }
    // Read before the click, since afterwards the box has the focus in either case.
    const bool entered = !box->hasFocus();  // a click into the box that has the focus enters nothing
    const bool selected = clickInto(box, b.clickedAgain);
    if (b.selectsOnEntry && entered && !box->text().isEmpty()) {
        EXPECT_TRUE(selected) << "the click that entered the box left \"" << box->text().toStdString()
                              << "\" unselected: typing would join it";
    }
    // Selected by keys if the click did not do it, so the rest of the check still starts from a
    // full selection after the expectation above has failed, or where the box does not promise
    // one.
    if (!selected)
        selectByKeys(box);
}

// Returns the box only if it still has the focus and its whole text is selected, so a correction
// can be typed into it directly; otherwise null, with the failed expectations recorded. The when
// text names the stage in their output.
QLineEdit* heldAfterRefusal(const Box& b, const QString& text, const char* when) {
    SCOPED_TRACE(when);
    // A grid is asked for the editor that is open now, not through current, which would open an
    // ended edit again and hide that it had ended.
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

// Takes each probe through entering, leaving and saving, in one of three branches: stopped as it
// is typed, refused as the box is left, or accepted. The probes run one after another on the same
// record, so each starts from the value the last one left. A failed assertion ends the walk of
// this box and no line is listed for it.
void check(const Box& b, QStringList& messages) {
    SCOPED_TRACE((b.screen + QLatin1Char(' ') + b.caption).toStdString());
    // Asked for anew at each use, because a save or a leave may have replaced the editor behind
    // the hook.
    const auto box = [&b] { return b.current ? b.current() : b.box; };
    ASSERT_NE(box(), nullptr);
    QStringList outcomes;
    for (const Probe& p : probesOf(b)) {
        SCOPED_TRACE(p.typed.toStdString());
        ASSERT_NE(box(), nullptr) << "the screen did not open again";
        // No value means that no row is stored. Stored values are compared as text further down,
        // so a number and a column's own numeric type agree when they read the same.
        const std::optional<QVariant> before = b.stored();
        messages.clear();
        if (p.stopped) {
            box()->setFocus();
            settle();
            // Read once the focus has settled, in case entering the box changes how its text is
            // shown. A paste is made over the selected text, so a stopped paste must also leave
            // the selection's text in place; keys are tried at the end.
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
            EXPECT_TRUE(withoutDateNotices(messages).isEmpty()) << "the save said: " << messages.join(u'|').toStdString();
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
        // Zero means no limit. With a limit of 10, "12345678901" is expected to leave "1234567890"
        // in the box.
        const int limit = b.typedLimit;
        const QString typed = limit > 0 ? p.typed.left(limit) : p.typed;
        leaveNoted(b.screen, b.leave);
        settle();
        if (p.refused) {
            // Typed beyond the box's limit: the rest refused as it was typed, the limit named.
            // (Told as the key was typed; keys sent at once, it may come after the leaving's.)
            if (limit > 0 && ui::TextLength(p.typed, ui::LengthUnit::AmountCharacters) > limit) {
                // Searched for anywhere in the list and taken out, so that what remains is the
                // refusal alone and can be counted as exactly one message.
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
            // Getting the activation back after a message must not validate the box again and tell
            // the same refusal twice.
            windowActivatedAgain();
            EXPECT_TRUE(messages.isEmpty()) << "the window's activation said: " << messages.join(u'|').toStdString();
            // A probe that gives no shown text expects the refused text to stay as typed, cut at
            // the limit.
            const QString refusedText = p.shown.isEmpty() ? typed : p.shown;
            // Noted before the save, which may move the focus, so that the listing tells where the
            // refusal itself left it.
            const QString path = focusName(b.grid);
            const bool selected = heldAfterRefusal(b, refusedText, "after the refusal") != nullptr;
            messages.clear();
            b.save();
            settle();
            // Asserted only for boxes whose save must repeat the refusal. For the others the
            // stored value alone shows that the save did not take the refused text; a grid may
            // speak at most once.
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
            // The correction must replace the refused text whichever state the save left: an
            // editor still held is used as it is, a box without the focus is entered again, and a
            // focused box without its full selection is selected by keys.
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
            // Without an expected value the correction is only left, not saved; the box's fix is
            // then checked just for being shown and accepted.
            if (b.fixStored) {
                b.save();
                settle();
                EXPECT_TRUE(withoutDateNotices(messages).isEmpty()) << "the save of the correction said: " << messages.join(u'|').toStdString();
                const std::optional<QVariant> kept = b.stored();
                ASSERT_TRUE(kept.has_value()) << "no row stored";
                EXPECT_EQ(kept->toString(), b.fixStored->toString()) << "the correction was not stored as typed";
            }
            outcomes << shortText(p.typed) + QStringLiteral(" refused (focus %1%2)").arg(path, selected ? QStringLiteral(", selected") : QString());
        } else {
            // A warning may accompany an accepted value but must then be the only message. For
            // full-width １２３４ the box must show "1,234" and the store must read "1234".
            EXPECT_EQ(messages, p.warned.isEmpty() ? QStringList() : QStringList{p.warned}) << messages.join(u'|').toStdString();
            messages.clear();
            EXPECT_EQ(box()->text(), p.shown);
            b.save();
            settle();
            EXPECT_TRUE(withoutDateNotices(messages).isEmpty()) << "the save said: " << messages.join(u'|').toStdString();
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

// Inner line edits of combo and spin boxes are passed over, as their parent is counted instead.
// Enabled is judged relative to the screen, so a screen disabled as a whole still lists its boxes,
// and visibility is not asked, so boxes on a hidden page count too.
QList<QWidget*> typableBoxes(QWidget* screen) {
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

// Guards the walk's coverage: a box that can be typed into must be among the walked boxes or set
// apart with a reason. A box added to a screen later fails here until one of the two is done.
void expectEveryScreenBoxWalked(QWidget* screen, const std::vector<Box>& boxes,
                          const QList<QPair<QWidget*, QString>>& apart) {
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
    // Grouped by reason, while the reasons list keeps the order in which they first appear, which
    // a hash would not. Two named boxes and three unnamed ones are listed as "a,b,3 more".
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

// Types half a value, lets another window take the activation and give it back, then types the
// rest. The halves must join: a screen that selects or validates again on activation would lose
// the first half or speak up.
void checkTypedAcrossActivation(const Box& b, QStringList& messages) {
    SCOPED_TRACE((b.screen + QLatin1Char(' ') + b.caption + QStringLiteral(" across an activation")).toStdString());
    // A box reached through a hook outside a grid is skipped without a line in the listing.
    if (b.current && !b.grid)
        return;
    std::optional<Probe> kept;
    // Takes the first probe that is typed by keys, accepted without a word and within the limit.
    // It needs at least two characters so that neither half is empty; with no such probe nothing
    // is checked.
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
    // "123456789" has nine characters, so half is 4: "1234" comes before the activation and
    // "56789" after it.
    const qsizetype half = kept->typed.size() / 2;
    typeKeys(box, kept->typed.left(half));
    // Guarded, so that an editor deleted and replaced during the activation is told from the one
    // typed into.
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
    EXPECT_TRUE(withoutDateNotices(messages).isEmpty()) << "the save said: " << messages.join(u'|').toStdString();
    const std::optional<QVariant> after = b.stored();
    ASSERT_TRUE(after.has_value()) << "no row stored";
    EXPECT_EQ(after->toString(), kept->stored.toString());
    walked() << b.screen + QStringLiteral("\t") + b.caption + QStringLiteral("\t") + shortText(kept->typed.left(half)) +
                    QStringLiteral(" | activated (focus %1) | ").arg(path) + shortText(kept->typed.mid(half)) +
                    QStringLiteral(" → ") + shortText(kept->shown);
}

// An event sent directly skips the focus change Qt makes for a real wheel turn, so it is made here
// first. WheelFocus is several bits, hence the comparison with the whole mask: a StrongFocus box
// shares some of them but does not take the focus. One notch is 120, positive being away from the
// user.
void wheelOver(QWidget* box, int notches) {
    if ((box->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus && box->isEnabled())
        box->setFocus(Qt::MouseFocusReason);
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent turn(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &turn);
    settle();
}

// Only what the pointer can reach: visible and enabled, unlike typableBoxes, which lists hidden
// ones too.
QList<QWidget*> wheelBoxes(QWidget* screen) {
    QList<QWidget*> found;
    for (QWidget* w : screen->findChildren<QWidget*>())
        if ((qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTabBar*>(w)) && w->isVisible() &&
            w->isEnabled())
            found << w;
    return found;
}

// A list gives its index along with its text, so a move between two entries with the same text
// still shows as a change.
QString wheelState(const QWidget* w) {
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return QStringLiteral("%1:%2").arg(c->currentIndex()).arg(c->currentText());
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->text();
    if (auto* t = qobject_cast<const QTabBar*>(w))
        return QStringLiteral("page %1").arg(t->currentIndex());
    return {};
}

// When save is given, stored must be given as well, as it is called again after the save. With
// neither, only what the boxes show and the focus are checked.
void checkWheelWithoutFocus(QWidget* screen, const std::function<void()>& save,
                            const std::function<QString()>& stored) {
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
        // One notch down and two up, compared after each: a box at its first entry can only move
        // down and one at its last only up, and a move undone by the next notch is still seen.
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
    // Counts the boxes turned, not the notches; boxes that had the focus are left out.
    leftByWay()[screen->objectName()][QStringLiteral("wheel over a list, spin box or tab bar without the focus")] += int(turned.size());
}

// Presses a key that should lead to another box, or leave the user in the same one when m.to is
// null, then types and presses Return there. The typed text must replace what the box showed. The
// answered hook runs after each step that may raise a message.
void checkKeyMove(const KeyMove& m, QStringList& messages) {
    SCOPED_TRACE((m.screen + QLatin1Char(' ') + m.name).toStdString());
    ASSERT_NE(m.box, nullptr);
    QLineEdit* const at = m.to ? m.to : m.box;
    const QStringList before = messages;
    QTest::keyClick(m.box, m.key);
    if (m.answered)
        m.answered();
    // Only the messages added since the key are counted. The list is not cleared here, so the
    // answered hook must not shorten it.
    const QStringList said = messages.mid(before.size());
    ASSERT_TRUE(at->hasFocus()) << "the focus went to " << focusName().toStdString();
    EXPECT_EQ(at->selectedText(), at->text()) << "the box the key moved under is not entered anew";
    typeKeys(at, m.typed);
    EXPECT_EQ(at->text(), m.typed) << "what was typed joined what the box showed";
    QTest::keyClick(at, Qt::Key_Return);
    if (m.answered)
        m.answered();
    // The shown text and the paid amount are read before the save, which may close the screen they
    // are on.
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
    // An expected value that is absent means that no row may be stored.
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

// The focus is looked up for each character, since one may move it; a character typed while
// nothing has the focus is dropped.
void typeWhereTheFocusIs(const QString& text) {
    for (const QChar c : text)
        if (QWidget* at = QApplication::focusWidget()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(at, &press);
        }
}

// Checks a key that empties a record: what is typed afterwards must land in none of the record's
// boxes, and the stored text must be as expected.
void checkKeyClear(const KeyClear& c, QStringList& messages) {
    SCOPED_TRACE((c.screen + QLatin1Char(' ') + c.name).toStdString());
    ASSERT_NE(c.box, nullptr);
    const qsizetype before = messages.size();
    QTest::keyClick(c.box, c.key);
    if (c.answered)
        c.answered();
    const qsizetype said = messages.size() - before;
    QStringList cleared;
    // Taken right after the key, so the later comparison shows only what the typing changed and
    // does not ask how the key itself left the boxes.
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

// Each round starts with the entry box focused and fully selected, clicks a box that takes no
// entry and types. The click must change neither focus nor selection, so the typed text replaces
// the entry box's content.
void checkNoEntryClicks(const QString& screen, QLineEdit* box, const QList<QPair<QLineEdit*, QString>>& noEntry,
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
        // Typed wherever the focus is, not into box by force: if the click had moved the focus,
        // the text would land in the other box and the comparisons below would tell.
        if (auto* at = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            typeKeys(at, typed);
        EXPECT_EQ(box->text(), typed);
        EXPECT_EQ(other->text(), was) << "the box clicked into took what was typed";
    }
    // Counted once for the call, however many boxes were clicked.
    ++leftByWay()[screen][QStringLiteral("clicks into boxes without entry, then typing")];
    walked() << screen + QStringLiteral("\tclicked into %1 boxes without entry, then %2\tfocus kept in %3")
                             .arg(noEntry.size())
                             .arg(typed, box->objectName().isEmpty() ? QStringLiteral("the box") : box->objectName());
}

QString wayName(Way w) {
    switch (w) {
    case Way::Tab: return QStringLiteral("Tab");
    case Way::Enter: return QStringLiteral("Enter");
    case Way::BackTab: return QStringLiteral("Shift+Tab");
    case Way::Click: return QStringLiteral("click");
    }
    return {};
}

// The key ways go to whatever has the focus and use to only for naming the screen when nothing has
// it; a click needs to. If the needed widget is absent no input is sent, yet the leave is still
// counted.
void leaveBy(Way w, QWidget* to) {
    QWidget* at = QApplication::focusWidget();
    leaveNoted(screenOf(at ? at : to), [w, at, to] {
        switch (w) {
        case Way::Tab:
            if (at) QTest::keyClick(at, Qt::Key_Tab);
            break;
        case Way::BackTab:
            // Shift+Tab reaches Qt widgets as Backtab with Shift held, so it is sent that way.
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

// Waits until no modal window is left and the given window is active again, for at most three
// seconds. A null window waits for the modal ones alone. Running out of time is not reported here.
void boxesAnswered(QWidget* window) {
    QElapsedTimer waited;
    waited.start();
    while ((QApplication::activeModalWidget() || (window && !window->isActiveWindow())) && waited.elapsed() < 3000)
        QTest::qWait(10);
    settle();
}

// Builds one line per screen from the counts, such as the screen's name, a tab and "Enter 4, Tab
// 2". It leaves the counts as they are; printWalked clears them.
QStringList walkedByWay() {
    QStringList lines;
    for (auto s = leftByWay().cbegin(); s != leftByWay().cend(); ++s) {
        QStringList ways;
        for (auto w = s.value().cbegin(); w != s.value().cend(); ++w) ways << QStringLiteral("%1 %2").arg(w.key()).arg(w.value());
        lines << s.key() + QStringLiteral("\t") + ways.join(QStringLiteral(", "));
    }
    return lines;
}

void writeWalkedByWay(const QStringList& lines) {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    QDir build(QCoreApplication::applicationDirPath());
    // Climbs from the executable's folder to the one holding CMakeCache.txt, so the files land in
    // the same place wherever in the build tree the test runs. Reaching the root without finding
    // it writes nothing.
    while (!build.exists(QStringLiteral("CMakeCache.txt")))
        if (!build.cdUp()) return;
    // Outside a running test there is no name for the file, so nothing is written.
    if (!t || !build.mkpath(QStringLiteral("entry-walk"))) return;
    QString name = QString::fromUtf8(t->test_suite_name()) + u'.' + QString::fromUtf8(t->name());
    // Parameterized tests have slashes in their names, which would otherwise be read as folders.
    name.replace(u'/', u'_');
    QFile f(build.filePath(QStringLiteral("entry-walk/") + name + QStringLiteral(".txt")));
    // Replaces the file of an earlier run. A file that cannot be opened is passed over, so the
    // listing does not decide the test's result.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write((lines.join(u'\n') + u'\n').toUtf8());
}

// Both stores are emptied after printing, so the next test's listing holds only its own checks.
// The lines by way are built once, for the print and the file alike, before the counts are
// cleared.
void printWalked(const char* title) {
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
