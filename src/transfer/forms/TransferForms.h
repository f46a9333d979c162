#pragma once
// The bank transfer dialogs: the print dialog opened by the menu with the kind it set, and the
// data file dialog it hands over to.
class QWidget;

namespace pelkan::transfer {

void registerForms();

}  // namespace pelkan::transfer
