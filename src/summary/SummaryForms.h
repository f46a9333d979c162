#pragma once
// The department summary behind the menu.
namespace pelkan::summary {

// Hooks the run to the menu's 部門別集計表 buttons.
void registerForms();

}  // namespace pelkan::summary
