#pragma once
// The item, layout and bonus-settings screens in the form registry, by their form names.
namespace pelkan::items {
void registerForms();
}
