#pragma once
// Entering a box whose text is selected on entry, so that what the user types next replaces it.
// A selection made as the focus arrives is lost to the mouse press that brought the focus (the
// press puts the caret where it fell), and a later click into a box that still shows an amount
// the user has not typed puts the caret before or after it, so that typing joins the old digits.
// And the focus a window gives back when it is activated again (after a message box, another
// program's window or a popup) is no entry into its box, nor is the focus it takes away a leave.
#include <QEvent>

class QLineEdit;

namespace pelkan::ui {

// Whether a focus event is the user's entering or leaving of a box: false for the focus the
// window's activation moves (Qt::ActiveWindowFocusReason) and for a popup's (Qt::PopupFocusReason).
bool IsEntryFocus(const QEvent* e);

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
