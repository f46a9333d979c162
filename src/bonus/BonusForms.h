#pragma once
// The bonus input windows by their form names.
namespace pelkan::bonus {

// Registers the year versions of the bonus input screen.
void registerForms();

}  // namespace pelkan::bonus
