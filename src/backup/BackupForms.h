#pragma once

namespace pelkan::backup {
// Registers the backup and restore dialog, which opens in the mode the menu set.
void registerForms();
}  // namespace pelkan::backup
