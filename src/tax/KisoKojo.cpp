#include "tax/KisoKojo.h"

namespace pelkan::tax {

std::array<KisoKojoRow, 4> KisoKojoTable{};

void InitKisoKojoTable() {
    KisoKojoTable = {{
        {0, 2162499, 40000},
        {2162500, 2204166, 26667},
        {2204167, 2245833, 13334},
        {2245834, 9999999, 0},
    }};
}

Currency GetKisoKojoGaku(Currency amount) {
    for (const KisoKojoRow& row : KisoKojoTable) {
        if (amount > Currency::fromYen(row.upper) || amount < Currency::fromYen(row.lower))
            continue;
        return Currency::fromYen(row.amount);
    }
    return {};
}

}  // namespace pelkan::tax
