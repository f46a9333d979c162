#pragma once
// What differs between the year versions of the monthly input: the tax-table set a processing
// year reads and the withholding method on it, the grid's size, a few roundings of the chain,
// what the save stores and how the screen opens. The calculation itself is one; each year
// version of the screen picks its profile.
#include "tax/KisoKojo.h"

#include <QString>

namespace pelkan::monthly {

enum class OtsuranMethod {
    // 給与乙欄階差表 bands over the rate table 給与乙欄税率表, × 1.021 (from 2015).
    StepWithRateTable,
    // 2013給与乙欄税率表 bands (ordered by 区分) over the unprefixed 甲 rate table, 乙欄扶養控除
    // once per part, × 1.021 (2013-2014).
    BandsWithSurtax,
    // 給与乙欄税率表 bands in ID order over the unprefixed 甲 rate table, 乙欄扶養控除 once per
    // part, the parts' pay in whole yen, no surtax (2007-2012).
    BandsNoSurtax,
    // The same ordered by 区分, each part's tax cut to the yen (the 24-item form of 2007-2012).
    BandsNoSurtaxWholeParts,
    // <P>給与乙欄階差表 bands (by 区分) over the rate table <P>給与乙欄税率表, 乙欄扶養控除 once per
    // part, each part cut to the yen, × 1.021 (the standalone 2015 form).
    StepWithSettingsDeduction,
};

// How a general attendance row prices the part after the decimal point: c × Int(m ÷ d), the
// sum to the nearest yen (2007-2012), or Int((v − Int v) × (m ÷ d) × 10 + 0.5).
enum class KintaiPartRounding { WholeUnitPerPart, HalfUpOfPart };

struct MonthlyProfile {
    // The year prefix of the withholding tables for a processing year.
    QString (*taxPrefix)(int year) = nullptr;
    // From this year the primary column subtracts the monthly basic-deduction table; before it
    // the basic deduction is one more person at 甲欄扶養控除.
    int kisoTableFromYear = tax::firstKisoKojoYear();
    // The monthly basic deduction the secondary-column step subtracts before kisoTableFromYear.
    qint64 flatKisoKojo = 31667;
    OtsuranMethod otsuran = OtsuranMethod::StepWithRateTable;
    // Rates read as whole percents (halves to even), as the 2007 screen reads them.
    bool wholePercentRates = false;

    // Pay (and deduction) boxes: fixed, or 0 to follow the item count (24, or 30).
    int fixedBoxes = 0;
    KintaiPartRounding kintaiPart = KintaiPartRounding::HalfUpOfPart;
    // 休日出勤深夜 priced as 超過残業 (the hours' product to the nearest yen first).
    bool kyujituSinyaAsChoka = false;
    // The formula items see K1..Kn of the pay boxes; 0: every pay box.
    int formulaColumns = 0;
    // June takes the pay master's 6月住民税 for the resident-tax item.
    bool juneJuminzei = true;
    // The save stores the staff codes and the pay-scale position with the row.
    bool storesStaffCodes = true;
    // The save stores the pay master's 単価金額1 as 本俸.
    bool storesHonpo = true;
    // A remark of spaces only is stored as Null (else only an empty one).
    bool blankBikouIsNull = true;
    // The remark's 100 count Shift-JIS bytes (the pre-2007 and 24-item forms), else characters.
    bool bikouBytes = false;
    // The save marks the year-end row 未調整 also when the adjustment is settled with a bonus.
    bool marksNenchoAlways = true;
    // 老年者 adds a person to the primary column for processing years before this (0: never);
    // that deduction ended with 2004.
    int rounensyaBeforeYear = 0;
    // Attendance kind 11 (超過残業) is priced.
    bool pricesChoka = true;
    // The employment-insurance base is the whole pay total, 給与種別 5 included.
    bool koyoBaseWholeTotal = false;

    // The screen: the grid window (else boxes on the form), the title month "m" or "mm", the
    // pay captions the opening check reads, whether the 30-item layout is refused, whether the
    // batch key takes the employee off the screen, whether the menu stays open beside it.
    bool gridWindow = true;
    bool titleMonthPadded = true;
    int openingPayCaptions = 20;
    bool refuses30Items = false;
    bool batchClearsScreen = false;
    bool clearBlanksYukyu = false;
    // The header shows the unit-price condition (俸給(8H), 賃金, 俸給(10H)).
    bool kyuyoTypeLabel = true;

    // Pay (and deduction) boxes P and register items per section N for the item count.
    int payBoxes(int meisaiSu) const { return fixedBoxes ? fixedBoxes : meisaiSu == 30 ? 30 : 24; }
    int registerItems(int meisaiSu) const { return fixedBoxes ? 20 : meisaiSu == 30 ? 26 : 20; }
};

// The screen for processing years before 2007 (FrmKyu0): 20 and 20 boxes, the unprefixed tables.
const MonthlyProfile& ProfileKyu0();
// The screen for processing years 2007-2012 (FrmKyu0_H19): 20 pay and 20 deduction boxes, the
// unprefixed tables.
const MonthlyProfile& ProfileH19();
// The screen for processing years 2013-2014 (FrmKyu0_H25): 24 and 24, the 2013 tables.
const MonthlyProfile& ProfileH25();
// The screen for processing years from 2015 on (FrmKyu0_Parent_H27).
const MonthlyProfile& ProfileH27();
// The 24-item screen of 2007-2012 (FrmKyu0_24_ITEM): 24 and 24 boxes, the unprefixed tables.
const MonthlyProfile& Profile24Item();
// The standalone 2015 screen (FrmKyu0_H27): 24 and 24 boxes, the 2015 tables whatever the year.
const MonthlyProfile& ProfileKyu0H27();

// The prefix rule of that screen: the withholding set of the year, the years before its first
// read as its first.
QString PrefixH27(int year);

}  // namespace pelkan::monthly
