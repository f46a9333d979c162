#pragma once
namespace pelkan::app {
// Registers the start-up subsystem's windows with the form registry by their form names.
void RegisterAppForms();
// Everything of this folder the program registers: the start-up windows and the menu.
void registerForms();
}  // namespace pelkan::app
