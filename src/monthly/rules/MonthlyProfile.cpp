#include "monthly/rules/MonthlyProfile.h"

namespace pelkan::monthly {

QString PrefixH27(int year) {
    if (year >= 2020) return QStringLiteral("2020");
    if (year >= 2017) return QStringLiteral("2017");
    if (year == 2016) return QStringLiteral("2016");
    return QStringLiteral("2015");  // the screen opens from 2015
}

const MonthlyProfile& ProfileH27() {
    static const MonthlyProfile p{QStringLiteral("H27"), 2015, 9999, &PrefixH27, 2020, 31667,
                                  OtsuranMethod::StepWithRateTable};
    return p;
}

}  // namespace pelkan::monthly
