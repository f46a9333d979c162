#pragma once
// What a form does when its window becomes active, and which window is active after a dialog.
#include <functional>

class QWidget;

namespace pelkan {

// Runs check each time form becomes active (IsFormActivation) and when it is first shown, once
// the event that activated it has been handled; activations that come while a check is due or
// running count once. A check that returns false (the form refused and is closing) ends it.
// firstPass, when given, runs once, right after the first check that passes (an opening notice).
void CheckOnEachActivation(QWidget* form, std::function<bool()> check, std::function<void()> firstPass = {});

// When dialog goes, caller's window becomes the active one again (rather than whichever window
// the frame would bring up next, such as the menu).
void ReturnWhenClosed(QWidget* dialog, QWidget* caller);

}  // namespace pelkan
