#pragma once

namespace pelkan::reports {
// Registers the print dialogs of this folder with the form registry.
void registerForms();
}  // namespace pelkan::reports
