#pragma once
// The one rule of entry, and entering a box whose text is selected on entry, so that what the
// user types next replaces it.
//
// A box is entered whenever the focus arrives at it: by Tab, Shift+Tab, Enter, a click or a move
// the program makes, also when it arrives while a message box is up or when the window is
// activated again after one. The return of the focus to the very box that held it when its
// window lost the focus (a message box, a popup, another program's window) is no entry while
// the box still shows what it showed then: the box goes on with the text the user had typed.
// A box whose text the program replaced meanwhile (another employee shown, a refused text put
// back) is entered anew, whether the focus is in it or comes back to it, and so is the box the
// user is in after a function key: the program has moved under it. A box is left when the focus
// leaves a box that was entered; the window losing its activation leaves nothing, and a box
// whose text the program replaced while its window had lost the focus is not left for it.
// Arrivals while a box is being left (its leaving shows a message, or puts the focus back) are
// settled once its leaving is done: the box that has the focus then is entered, unless it is
// the box that was being left, which keeps the focus with its text as a refused box does.
//
// The rule tells the screens: EntryEvents says each entry and each leave, and the screens act
// on them. A box whose entering passes the focus on (it takes no entry) does not keep a caret.
//
// A selection made as the focus arrives is lost to the mouse press that brought the focus (the
// press puts the caret where it fell), and a later click into a box that still shows an amount
// the user has not typed puts the caret before or after it, so that typing joins the old digits.
#include <QObject>

#include <functional>

class QLineEdit;
class QWidget;

namespace pelkan::ui {

// The rule's word on every box of the application: entered, and left.
class EntryEvents : public QObject {
    Q_OBJECT
public:
    static EntryEvents* instance();

Q_SIGNALS:
    void entered(QWidget* box);
    void left(QWidget* box);

private:
    using QObject::QObject;
};

// Connects a screen's handlers to the rule for its own boxes (screen itself and those inside
// its window); they are dropped as the screen's destruction starts.
void OnEntry(QWidget* screen, std::function<void(QWidget*)> entered, std::function<void(QWidget*)> left = {});

// Whether the entry being told for box is a box entered anew, the focus staying in it (the
// program replaced its text or moved under it), rather than the focus arriving: an entry that
// is a save point of its screen saves only on an arrival.
bool EnteredAnew(const QWidget* box);

// Puts the rule on the application (done by the first use of anything here as well).
void StartEntryRule();

// Installs filter on the application behind the rule, so that the rule has settled each focus
// event before the filter sees it.
void InstallApplicationFilter(QObject* filter);

// Passes the focus on from the box that has just been entered, when its rules let it take none:
// it was no stop of the user's, so it is not left; to is entered.
void PassFocus(QWidget* to);

// A click brings the focus into box only while takes() holds: a click into a box that takes no
// entry leaves the focus, and the selection of the box that has it, where they were. Tab and the
// program's moves still bring the focus there, for the box's entry to pass it on.
void TakesEntryWhen(QWidget* box, std::function<bool()> takes);

enum class Retype {
    Anywhere,           // once entered, a click puts the caret where it falls
    ReplaceUntilTyped,  // an amount: a click selects the text again until the user types in it
};

// Selects the whole text of box as it is entered, and keeps it selected through the click that
// gave it the focus. Call it where the box's entry step ends (after the step set its text).
void SelectOnEntry(QLineEdit* box, Retype retype = Retype::Anywhere);

// A box whose text was refused as it was left: the focus goes back into it and the refused text
// is selected, so the correction typed next replaces it. The selection is made again once the
// box's own leaving has run (a line edit clears its selection when it loses the focus).
void KeepRefused(QLineEdit* box);

}  // namespace pelkan::ui
