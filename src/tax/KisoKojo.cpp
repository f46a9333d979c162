#include "tax/KisoKojo.h"

namespace pelkan::tax {

namespace {

constexpr std::array<KisoKojoRow, 4> kRows{{
    {0, 2162499, 40000},
    {2162500, 2204166, 26667},
    {2204167, 2245833, 13334},
    {2245834, 9999999, 0},
}};

Currency lookup(const std::array<KisoKojoRow, 4>& rows, Currency amount) {
    for (const KisoKojoRow& row : rows) {
        if (amount > Currency::fromYen(row.upper) || amount < Currency::fromYen(row.lower))
            continue;
        return Currency::fromYen(row.amount);
    }
    return {};
}

}  // namespace

std::array<KisoKojoRow, 4> KisoKojoTable{};

void InitKisoKojoTable() { KisoKojoTable = kRows; }

Currency GetKisoKojoGaku(Currency amount) { return lookup(KisoKojoTable, amount); }

Currency KisoKojoGakuOf(Currency amount) { return lookup(kRows, amount); }

}  // namespace pelkan::tax
