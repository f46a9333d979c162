#pragma once
// The monthly basic-deduction equivalents used from 2020 on: a built-in table of four rows kept
// in memory, not in the database.
#include "common/Currency.h"

#include <array>

namespace pelkan::tax {

struct KisoKojoRow {
    qint32 lower = 0;   // yen, inclusive
    qint32 upper = 0;   // yen, inclusive
    qint32 amount = 0;  // yen
};

// All zero until InitKisoKojoTable runs.
extern std::array<KisoKojoRow, 4> KisoKojoTable;

// Writes the four rows (the same values on every call).
void InitKisoKojoTable();
// The amount of the first row whose bounds hold the exact amount; 0 when none does.
Currency GetKisoKojoGaku(Currency amount);
// The same lookup on the built-in rows themselves, whatever has run before: for calculations
// whose result must not depend on which screens were opened first.
Currency KisoKojoGakuOf(Currency amount);

}  // namespace pelkan::tax
