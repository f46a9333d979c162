#pragma once
// The ledger and withholding summary dialogs by their form names.
namespace pelkan::ledgers {
void registerForms();
}
