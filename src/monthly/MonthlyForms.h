#pragma once
// The monthly input windows by their form names.
namespace pelkan::monthly {

// Registers the monthly input screens of every year version and the batch registration.
void registerForms();

// Whether June of the processing year takes the pay master's 6月住民税: as the menu's monthly
// screen of that year does (from 2013), or not (before: June deducts the standing amount).
bool JuneJuminzeiRead(int year);

}  // namespace pelkan::monthly
