#pragma once
// What the keyboard reaches where a window is larger than its room or its pages share one place:
// the frame scrolls to the control that takes the focus, and a bare tab strip's pages are turned
// by the keys a tab control answers; and where the focus is, is seen.
class QMdiArea;
class QTabBar;
class QWidget;

namespace pelkan::ui {

// The area scrolls, as far as its scroll bars go, so that the control that takes the focus in
// one of its windows is on view (its top left part, when it is larger than the view).
void ScrollToFocus(QMdiArea* area);

// Every window in the area can be scrolled to wholly, by the mouse as by the keys: each scroll
// bar goes as far as the view it really leaves (the area allows for the other bar only where
// its windows need it, not where the bar shows because it is scrolled off its start).
void ReachEveryWindow(QMdiArea* area);

// Ctrl+Tab or Ctrl+PgDn, Ctrl+Shift+Tab or Ctrl+PgUp turn the pages of the tab control the
// focus is in (or of the strip PagesByKeyboard gave its window) to the next or the previous
// enabled page, round, as the desktop's tab controls do; the frame's own use of Ctrl+Tab
// (to the next window) is left to windows without pages. Installed once on the application.
void TurnPagesByKeyboard();

// A bare tab strip whose pages a window shows itself: it takes the focus by Tab as by a click
// (the arrow keys then turn its pages), and the keys above turn its pages anywhere in scope.
void PagesByKeyboard(QTabBar* bar, QWidget* scope);

// The focused button, check box, option, list and drop-down show a frame in their own text colour
// (readable on their face, as the colours are fixed in pairs) whether or not a key has been pressed
// yet: the toolkit's faint blue outline all but vanishes on the menu's coloured panels. Installed
// once on the application, over the style it has.
void ShowFocusPlainly();

}  // namespace pelkan::ui
