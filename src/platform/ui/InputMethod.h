#pragma once
// Input method (IME) of a control switched on and off through Qt, and the key filter of amount
// boxes.
class QWidget;
class QObject;

namespace pelkan::ui {

// On: the control takes input-method text (Japanese input). Off: it takes none, so typing
// gives plain half-width characters. A container passes the switch to its text controls.
void setInputMethodOpen(QWidget* w, bool open);
bool isInputMethodOpen(const QWidget* w);

// The character codes an amount box accepts: backspace (8), comma (44), point (46), 0 to 9.
bool isAmountKey(int charCode);

// Installs the amount-box filter on a control: keys that type a character pass only when
// isAmountKey allows it; Enter, Tab, Esc and keys that type nothing (arrows, Delete, function
// keys) pass on to the screen and the control, and so do the editing keys (select all, copy,
// cut, undo, redo; a paste of what the box takes); input-method text with other characters is
// dropped. The filter belongs to the control.
void installAmountKeyFilter(QWidget* w);

}  // namespace pelkan::ui

namespace pelkan {

// The forms' own calls. The input method of a window (or of the text controls of a container)
// on or off; the mode of the original call (276 is the only one used) has no counterpart here.
void OpenIme(QWidget* w, int mode = 276);
void CloseIme(QWidget* w);

// Keys an amount box takes: 8 (backspace), 44 (comma), 46 (point), 48-57 (digits).
bool IsNumericKey(int keyAscii);

}  // namespace pelkan
