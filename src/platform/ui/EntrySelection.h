#pragma once
// The one rule of entry, and entering a box whose text is selected on entry, so that what the
// user types next replaces it.
//
// A box is entered whenever the focus arrives at it: by Tab, Shift+Tab, Enter, a click or a move
// the program makes, also when it arrives while a message box is up or when the window is
// activated again after one. The only arrival that is no entry is the return of the focus to the
// very box that held it when its window lost the focus (a message box, a popup, another
// program's window): the box goes on with the text the user had typed. A box is left when the
// focus leaves a box that was entered; the window losing its activation leaves nothing. Arrivals
// while a box is being left (its leaving shows a message, or puts the focus back) are settled
// once its leaving is done: the box that has the focus then is entered, unless it is the box
// that was being left, which keeps the focus with its text as a refused box does.
//
// A selection made as the focus arrives is lost to the mouse press that brought the focus (the
// press puts the caret where it fell), and a later click into a box that still shows an amount
// the user has not typed puts the caret before or after it, so that typing joins the old digits.
#include <QEvent>

class QLineEdit;
class QObject;
class QWidget;

namespace pelkan::ui {

// Whether a focus event that box receives is an entry into it (FocusIn) or its leave (FocusOut),
// by the rule above. Asked by any number of filters of the box, it gives each the same answer.
bool IsEntryFocus(const QObject* box, const QEvent* e);

// Puts the rule on the application (done by the first use of anything here as well).
void StartEntryRule();

// Installs filter on the application behind the rule, so that the rule has settled each focus
// event before the filter sees it.
void InstallApplicationFilter(QObject* filter);

// Passes the focus on from the box that has just been entered, when its rules let it take none:
// it was no stop of the user's, so it is not left; to is entered.
void PassFocus(QWidget* to);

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
