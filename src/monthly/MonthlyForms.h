#pragma once
// The monthly input windows by their form names.
namespace pelkan::monthly {

// Registers the monthly input screens of every year version and the batch registration.
void registerForms();

}  // namespace pelkan::monthly
