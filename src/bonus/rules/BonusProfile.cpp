#include "bonus/rules/BonusProfile.h"

namespace pelkan::bonus {

namespace {

// The tables without surtax, delivered in the payroll database without a year prefix.
QString prefixSho0(int) { return QString(); }
// The 2013 set, with the 2.1 % surtax, serves 2013 and 2014.
QString prefixH25(int) { return QStringLiteral("2013"); }

}  // namespace

const BonusProfile& ProfileSho0() {
    // The monthly rules of 2007-2012 serve the older years too: theirs are the delivered tables.
    static const BonusProfile p{QString(), 0, 2012, &prefixSho0, &monthly::ProfileH19(), false,
                                NenchoMark::WhenSettledHere, 100, false};
    return p;
}

const BonusProfile& ProfileH25() {
    static const BonusProfile p{QStringLiteral("H25"), 2013, 2014, &prefixH25, &monthly::ProfileH25(), true,
                                NenchoMark::EverySave, 100, false};
    return p;
}

const BonusProfile& ProfileH27() {
    // The bonus tables follow the same year sets as the monthly ones (2020, 2017, 2016, 2015).
    static const BonusProfile p{QStringLiteral("H27"), 2015, 9999, &monthly::PrefixH27, &monthly::ProfileH27()};
    return p;
}

}  // namespace pelkan::bonus
