#pragma once
// The function keys of a screen: F1..F12 are its KeyFunc buttons 0..11, whichever control has the
// focus. Each screen says how many of them the keyboard reaches and whether the key goes on.
#include <functional>

class QEvent;

namespace pelkan::ui {

// The function key a key press is: 0 for F1 .. 11 for F12; -1 for any other key or event.
int FunctionKeyIndex(const QEvent* e);

// A press of one of the first `count` function keys handed to press as its index; true when it
// was one of them.
bool PressFunctionKey(const QEvent* e, int count, const std::function<void(int)>& press);

}  // namespace pelkan::ui
