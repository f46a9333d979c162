#pragma once
// The wheel turns a list's choice, a spin box's value or a tab bar's page only in the box the user
// has entered: scrolling over a window must not change a value the clerk never touched (and store it).
// One filter on the application holds it for every screen.

namespace pelkan::ui {

// Puts the rule on the application; the rule of entry starts it with the application.
void StartWheelRule();

}  // namespace pelkan::ui
