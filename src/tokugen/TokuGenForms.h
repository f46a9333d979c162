#pragma once
// The special reduction's window by its form name.
namespace pelkan::tokugen {

// Registers FrmTokuGen.
void registerForms();

}  // namespace pelkan::tokugen
