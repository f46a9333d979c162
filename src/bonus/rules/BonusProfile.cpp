#include "bonus/rules/BonusProfile.h"

namespace pelkan::bonus {

const BonusProfile& ProfileH27() {
    // The bonus tables follow the same year sets as the monthly ones (2020, 2017, 2016, 2015).
    static const BonusProfile p{QStringLiteral("H27"), 2015, 9999, &monthly::PrefixH27, &monthly::ProfileH27()};
    return p;
}

}  // namespace pelkan::bonus
