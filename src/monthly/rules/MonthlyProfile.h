#pragma once
// What differs between the year versions of the monthly input: the tax-table set a processing
// year reads, how the basic deduction enters the withholding tax, and the grid's size. The
// calculation itself is one; each year version of the screen picks its profile.
#include <QString>

namespace pelkan::monthly {

enum class OtsuranMethod {
    StepWithRateTable,  // 給与乙欄階差表 bands over the rate table 給与乙欄税率表 (from 2015)
};

struct MonthlyProfile {
    QString name;  // the form suffix it belongs to, e.g. "H27"
    int firstYear = 0;
    int lastYear = 9999;
    // The year prefix of the withholding tables for a processing year.
    QString (*taxPrefix)(int year) = nullptr;
    // From this year the primary column subtracts the monthly basic-deduction table; before it
    // the basic deduction is one more person at 甲欄扶養控除.
    int kisoTableFromYear = 2020;
    // The monthly basic deduction the secondary-column step subtracts before kisoTableFromYear.
    qint64 flatKisoKojo = 31667;
    OtsuranMethod otsuran = OtsuranMethod::StepWithRateTable;

    // Pay (and deduction) boxes P and register items per section N for the item count.
    int payBoxes(int meisaiSu) const { return meisaiSu == 30 ? 30 : 24; }
    int registerItems(int meisaiSu) const { return meisaiSu == 30 ? 26 : 20; }
};

// The screen for processing years from 2015 on (FrmKyu0_Parent_H27).
const MonthlyProfile& ProfileH27();

// The prefix rule of that screen: 2020 from 2020, 2017 for 2017-2019, 2016, else 2015.
QString PrefixH27(int year);

}  // namespace pelkan::monthly
