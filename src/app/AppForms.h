#pragma once
namespace pelkan::app {
// Registers the start-up subsystem's windows with the form registry by their form names.
void RegisterAppForms();
}  // namespace pelkan::app
