#pragma once
// What differs between the year versions of the bonus input: the tax-table set a processing
// year reads and the monthly rules the table's monthly-table method borrows. The chain is one;
// each year version of the screen picks its profile.
#include "monthly/rules/MonthlyProfile.h"

#include <QString>

namespace pelkan::bonus {

struct BonusProfile {
    QString name;  // the form suffix it belongs to, e.g. "H27"
    int firstYear = 0;
    int lastYear = 9999;
    // The year prefix of the bonus rate tables (and of the monthly set) for a processing year.
    QString (*taxPrefix)(int year) = nullptr;
    // The monthly withholding rules used where the bonus table must not be used.
    const monthly::MonthlyProfile* monthly = nullptr;
};

// The screen for processing years from 2015 on (FrmSho0_H27).
const BonusProfile& ProfileH27();

}  // namespace pelkan::bonus
