#pragma once
// What differs between the year versions of the bonus input: the tax-table set a processing
// year reads, the monthly rules the table's monthly-table method borrows, which staff codes the
// saved row carries, when the year-end row is marked not adjusted and how long a remark may be.
// The chain is one; each year version of the screen picks its profile.
#include "monthly/rules/MonthlyProfile.h"

#include <QString>

namespace pelkan::bonus {

// When a save marks the employee's year-end row "未調整".
enum class NenchoMark {
    EverySave,         // every bonus changes the year's figures
    WhenSettledHere,   // only where the year-end adjustment is settled in the bonus (年末調整区分 1)
};

// The defaults are the latest form's; each older form names what it does otherwise. Which form
// serves a processing month is the year-version table's to say.
struct BonusProfile {
    // The year prefix of the bonus rate tables (and of the monthly set) for a processing year.
    QString (*taxPrefix)(int year) = nullptr;
    // The monthly withholding rules used where the bonus table must not be used.
    const monthly::MonthlyProfile* monthly = nullptr;
    // The row keeps the staff codes of the load (給与計算, 医療保険, 年金, 介護保険, 勤務種別,
    // 雇用保険); without them those columns keep what the row held.
    bool writesStaffCodes = true;
    NenchoMark nenchoMark = NenchoMark::EverySave;
    // The remark's limit in code page 932 bytes, cut by whole characters; 0: 100 characters.
    int bikouBytes = 0;
    // The window has a close box (else it is closed by 閉じる only).
    bool closeBox = true;
};

// The screen for processing years before 2013 (FrmSho0).
const BonusProfile& ProfileSho0();
// The screen for processing years 2013 and 2014 (FrmSho0_H25).
const BonusProfile& ProfileH25();
// The screen for processing years from 2015 on (FrmSho0_H27).
const BonusProfile& ProfileH27();

}  // namespace pelkan::bonus
