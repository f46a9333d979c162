#include "bonus/rules/BonusProfile.h"

namespace pelkan::bonus {

namespace {

// The tables without surtax, delivered in the payroll database without a year prefix.
QString prefixSho0(int) { return QString(); }
// The 2013 set, with the 2.1 % surtax, serves 2013 and 2014.
QString prefixH25(int) { return QStringLiteral("2013"); }

}  // namespace

const BonusProfile& ProfileSho0() {
    // The monthly rules of before 2007, which are those of 2007-2012 on the same delivered
    // tables but count 老年者 up to 2004, as the month of those years does.
    // The row keeps its staff codes, the year-end row is marked only where the bonus settles it,
    // the remark counts bytes and the window has no close box.
    static const BonusProfile p{.taxPrefix = &prefixSho0,
                                .monthly = &monthly::ProfileKyu0(),
                                .writesStaffCodes = false,
                                .nenchoMark = NenchoMark::WhenSettledHere,
                                .bikouBytes = 100,
                                .closeBox = false};
    return p;
}

const BonusProfile& ProfileH25() {
    // As the older form but on the 2013 tables, the staff codes written and every save marking
    // the year-end row.
    static const BonusProfile p{.taxPrefix = &prefixH25,
                                .monthly = &monthly::ProfileH25(),
                                .bikouBytes = 100,
                                .closeBox = false};
    return p;
}

const BonusProfile& ProfileH27() {
    // The bonus tables follow the same year sets as the monthly ones (2020, 2017, 2016, 2015);
    // the remark counts characters and the window has its close box.
    static const BonusProfile p{.taxPrefix = &monthly::PrefixH27, .monthly = &monthly::ProfileH27()};
    return p;
}

}  // namespace pelkan::bonus
