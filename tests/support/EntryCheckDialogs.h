#pragma once
// The entry check over dialogs: each box a dialog offers is typed into as a user types, and the
// hard texts pasted into it as the clerk pastes, left, and the dialog run the way it runs (its
// ＯＫ, 実行, 登録); then what the run stored or used is read back. Each text typed is either kept, shown and used as the user sees it, or refused with a
// message that names the box, the typed text still on the screen and nothing run. A dialog's box
// that no row of its table names fails the walk, so a new box is walked once it is registered.
#include "app/MenuModel.h"
#include "app/MenuServices.h"
#include "common/SharedSettings.h"
#include "platform/ui/TypedLength.h"
#include "support/EntryCheck.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <utility>

namespace pelkan::test::entry {

// One text typed into a box and what must come of it.
struct Try {
    QString typed;
    bool refused = false;
    QString shown = {};  // the box's text once left (a refusal: what the box took, empty for all typed)
    QString used = {};   // kept: what the run stored or used of it
    QString told = {};  // kept: what the box said as it was typed (a part refused), empty: nothing
    // Pasted rather than typed, by the way given.
    bool pasted = false;
    Probe::Paste way = Probe::Paste::CtrlV;
    // Refused by the text rule as it was pasted, told saying why: the box keeps what it showed
    // after the box's good text was typed (shown), and the run uses that (used).
    bool stopped = false;
};

// What a dialog makes of a text the clerk put into one of its boxes: what the box shows once
// left, and what the run stores or uses of it.
struct Taken {
    QString shown, used;
};

// One box of a dialog with the dialog's own moves.
struct DialogBox {
    QString screen;   // the form name
    QString caption;  // what a refusal names
    QLineEdit* box = nullptr;
    QString good;     // a text the box takes: typed back after a refusal so the next try can run
    std::vector<Try> tries;
    // Leave the box (the focus to another of the dialog), run as the dialog runs, read what the
    // run stored or used of the box (nullopt: nothing).
    std::function<void()> leave, run;
    std::function<std::optional<QString>()> used;
    // For the hard texts (hardTextTries): the box's limit as the clerk is told it (0: none), the
    // text they are pasted after (a folder's path), and what the dialog makes of each text the
    // rule lets in (nullopt: the dialog refuses it, naming the box).
    int limit = 0;
    ui::LengthUnit unit = ui::LengthUnit::Characters;
    QString pastedAfter = {};
    QString names = {};  // how the text rule names the box, where it reads another label (empty: caption)
    std::function<std::optional<Taken>(const QString&)> takes = {};
};

// The hard texts of the entry check as tries of b, pasted each way in turn: what the text rule
// refuses is stopped at the paste, the box and the character (or limit) named; the rest is
// shown, used or refused as b.takes says.
std::vector<Try> hardTextTries(const DialogBox& b);

// What the hard texts leave in a box that keeps them, each once: a search walk files one record
// under each, so that a search pasted with one lists that record alone.
QStringList keptHardTexts();

// A search box's hard texts: the walk files one record under each of keptHardTexts() (the i-th
// listed as filed(i)), and a search by one lists that record alone, by any other none; good
// lists goodFound. The box shows what it was given: a search stores nothing but what it lists.
std::function<std::optional<Taken>(const QString&)> searchFinds(const QString& good, const QString& goodFound,
                                                                const std::function<QString(int)>& filed);

// A box that takes a number, a code or a date, not a text: of what the rule lets in, the dialog
// takes good alone (as taken) and refuses every hard text.
inline std::function<std::optional<Taken>(const QString&)> takesOnly(const QString& good, const Taken& taken) {
    return [good, taken](const QString& s) { return s == good ? std::optional<Taken>(taken) : std::nullopt; };
}

// A box's own tries for its length limit: one character (or one full-width character of two
// bytes) over the limit is refused at typing, the box and its limit named, and the rest kept
// and used whole. used maps what the box shows to what the run keeps of it.
std::vector<Try> overLimit(int limit, ui::LengthUnit unit, QChar c, const QString& caption,
                           const std::function<QString(const QString&)>& used = {});

// Enters the box by a click, selects its text where the click left it unselected, types text
// over it and leaves the box.
void typeAndLeave(const DialogBox& b, const QString& text);

// Runs every try of the box. messages collects what the dialog said (its questions excepted).
void checkDialogBox(const DialogBox& b, QStringList& messages);

// Every box of screen a user can type into is one the table walks; a screen with none is listed
// as such.
void expectEveryBoxWalked(QWidget* screen, const std::vector<DialogBox>& boxes);

using pelkan::test::menuMonth;
using pelkan::test::menuOfMonth;

// A screen opened by its menu button inside the frame, then its batch dialog by the screen's
// key; the dialog is null when either did not open.
template <class Screen, class Dialog>
std::pair<Screen*, Dialog*> batchFromMenu(QAbstractButton* menuButton, int batchKey) {
    menuButton->click();
    Screen* s = inTheFrame<Screen>();
    if (!s) return {nullptr, nullptr};
    s->KeyFunc_Click(batchKey);
    QApplication::processEvents();
    return {s, inTheFrame<Dialog>()};
}

// Presses a batch dialog's 実行 and waits, the events running, until the run is over and the
// button takes a press again, calling meanwhile at each look; at most limitMs. Whether it ended.
template <class Dialog>
bool runBatch(Dialog* d, const std::function<void()>& meanwhile = {}, int limitMs = 20000) {
    d->CmdRun->click();
    QElapsedTimer t;
    t.start();
    while ((d->Jikkochu || !d->CmdRun->isEnabled()) && t.elapsed() < limitMs) {
        if (meanwhile) meanwhile();
        QTest::qWait(1);
    }
    return !d->Jikkochu && d->CmdRun->isEnabled();
}

}  // namespace pelkan::test::entry
