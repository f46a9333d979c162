#pragma once
// The closes as the menu runs them on the program's shared databases and settings, and the
// menu's services filled from the shared state.
namespace pelkan::app {

class frmMenu;

void GetujiKousin(frmMenu& menu);
void NenjiKousin(frmMenu& menu);

// Points the menu's services at the shared settings, databases and message boxes.
void installMenuServices();

}  // namespace pelkan::app
