#include "monthly/rules/MonthlyProfile.h"

#include "common/YearVersions.h"
#include "tax/TaxYears.h"

#include <algorithm>

namespace pelkan::monthly {

QString PrefixH27(int year) {
    static const int first = versionMonths(QStringLiteral("FrmKyu0_Parent_H27")).value_or(VersionMonths{}).first / 100;
    return tax::taxYearOf(std::max(year, first)).withholding;
}

namespace {

QString noPrefix(int) { return {}; }
QString prefix2013(int) { return QStringLiteral("2013"); }
QString prefix2015(int) { return QStringLiteral("2015"); }

// The 2007 and 2013 screens: boxes on the form, K1..K20 for the formulas, the title month
// without a leading zero, every pay caption read by the opening check.
MonthlyProfile earlyProfile(int boxes) {
    MonthlyProfile x;
    x.fixedBoxes = boxes;
    x.formulaColumns = 20;
    x.gridWindow = false;
    x.titleMonthPadded = false;
    x.openingPayCaptions = boxes;
    x.clearBlanksYukyu = true;
    x.kyuyoTypeLabel = false;
    return x;
}

}  // namespace

const MonthlyProfile& ProfileH27() {
    static const MonthlyProfile p = [] {
        MonthlyProfile x;
        x.taxPrefix = &PrefixH27;
        return x;
    }();
    return p;
}

const MonthlyProfile& ProfileH25() {
    static const MonthlyProfile p = [] {
        MonthlyProfile x = earlyProfile(24);
        x.taxPrefix = &prefix2013;
        x.otsuran = OtsuranMethod::BandsWithSurtax;
        // Its 24-item layout numbers the deductions 25-48; a 30-item one cannot be read so.
        x.refuses30Items = true;
        return x;
    }();
    return p;
}

const MonthlyProfile& ProfileH19() {
    static const MonthlyProfile p = [] {
        MonthlyProfile x = earlyProfile(20);
        x.taxPrefix = &noPrefix;
        x.otsuran = OtsuranMethod::BandsNoSurtax;
        x.wholePercentRates = true;
        x.kintaiPart = KintaiPartRounding::WholeUnitPerPart;
        x.kyujituSinyaAsChoka = true;
        x.juneJuminzei = false;
        x.storesStaffCodes = false;
        x.blankBikouIsNull = false;
        x.marksNenchoAlways = false;
        x.batchClearsScreen = true;
        return x;
    }();
    return p;
}

// The 2007 form's tables, arithmetic and save, with its own attendance pricing and insurance base.
const MonthlyProfile& ProfileKyu0() {
    static const MonthlyProfile p = [] {
        MonthlyProfile x = ProfileH19();
        x.kintaiPart = KintaiPartRounding::HalfUpOfPart;
        x.rounensyaBeforeYear = 2005;
        x.pricesChoka = false;
        x.koyoBaseWholeTotal = true;
        x.storesHonpo = false;
        x.bikouBytes = true;
        return x;
    }();
    return p;
}

// The 2007-2012 form for 24-item payslips: the 2007 form's tables and save on 24 and 24 boxes,
// with kind 11 priced, the 区分 order of the bands and each part's tax cut to the yen.
const MonthlyProfile& Profile24Item() {
    static const MonthlyProfile p = [] {
        MonthlyProfile x = ProfileH19();
        x.fixedBoxes = 24;
        x.openingPayCaptions = 24;
        x.otsuran = OtsuranMethod::BandsNoSurtaxWholeParts;
        x.kintaiPart = KintaiPartRounding::HalfUpOfPart;
        x.kyujituSinyaAsChoka = false;
        // Its 一括登録 keeps the employee on the screen, and the next save writes it.
        x.batchClearsScreen = false;
        x.storesHonpo = false;
        x.bikouBytes = true;
        return x;
    }();
    return p;
}

// The standalone 2015 form: the 24-item form with the June resident tax, the staff codes and
// pay-scale position, and the 2015 tables read the same in every processing year.
const MonthlyProfile& ProfileKyu0H27() {
    static const MonthlyProfile p = [] {
        MonthlyProfile x = Profile24Item();
        x.taxPrefix = &prefix2015;
        // The basic deduction stays one more person whatever the year.
        x.kisoTableFromYear = 10000;
        x.otsuran = OtsuranMethod::StepWithSettingsDeduction;
        x.wholePercentRates = false;
        x.juneJuminzei = true;
        x.storesStaffCodes = true;
        x.storesHonpo = true;
        x.blankBikouIsNull = true;
        x.marksNenchoAlways = true;
        return x;
    }();
    return p;
}

}  // namespace pelkan::monthly
