#pragma once
// The bank transfer dialogs: the print dialog opened by the menu with the kind it set, and the
// data file dialog it hands over to.
class QMdiArea;
class QWidget;

namespace pelkan::transfer {

void registerTransferForms();

// Shows form inside the frame's area (on its own without one).
void ShowInArea(QMdiArea* area, QWidget* form);
// The menu shown again beside the transfer dialogs: the open one brought forward, else a new one.
void ShowMenuIn(QMdiArea* area);
// The area of the frame that holds form, if any.
QMdiArea* AreaOf(QWidget* form);
// Closes form with the sub-window that holds it.
void CloseInArea(QWidget* form);

}  // namespace pelkan::transfer
