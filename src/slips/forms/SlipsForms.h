#pragma once
// The slip dialogs under their form names.
namespace pelkan::slips {
void registerForms();
}
