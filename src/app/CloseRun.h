#pragma once
// The closes as the menu runs them on the program's shared databases and settings, and the
// menu's services filled from the shared state.
#include <QString>

namespace pelkan::app {

class frmMenu;

void GetujiKousin(frmMenu& menu);
void NenjiKousin(frmMenu& menu);
// The yearly close's first step: a payroll database on a network drive or path is refused with
// a notice (no title of its own). True when refused.
bool RefuseYearlyCloseOnNetwork(const QString& payrollPath);

// Points the menu's services at the shared settings, databases and message boxes.
void installMenuServices();

}  // namespace pelkan::app
