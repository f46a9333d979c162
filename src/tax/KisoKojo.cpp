#include "tax/KisoKojo.h"

#include "tax/TaxYears.h"

namespace pelkan::tax {

Currency KisoKojoGakuOf(int year, Currency amount) {
    for (const KisoKojoRow& row : taxYearOf(year).kisoKojo) {
        if (amount > Currency::fromYen(row.upper) || amount < Currency::fromYen(row.lower))
            continue;
        return Currency::fromYen(row.amount);
    }
    return {};
}

int firstKisoKojoYear() {
    for (const TaxYear& y : taxYears())
        if (!y.kisoKojo.isEmpty())
            return y.fromYear;
    return 10000;
}

}  // namespace pelkan::tax
