#pragma once
// The monthly basic-deduction equivalents of a processing year, as the tax years hold them.
#include "common/Currency.h"

namespace pelkan::tax {

// The amount of the year's first row whose bounds hold the exact amount; 0 when none does, and
// in a year without such rows.
Currency KisoKojoGakuOf(int year, Currency amount);
// The first processing year with rows of its own.
int firstKisoKojoYear();

}  // namespace pelkan::tax
