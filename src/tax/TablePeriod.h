#pragma once
// The years the withholding tables without a year prefix (給与甲欄税率表, 給与所得控除後の額,
// 給与乙欄税率表, 賞与甲欄税率表, 賞与乙欄税率表) serve. Both the screens before 2007 and those of
// 2007-2012 read them, so the rows of one period must not tax a month of the other: the rows
// delivered are those of 2007-2012, and a change in the tax-table editor records the years of
// the editor's version.
#include <QString>

namespace jet {
class Database;
}

namespace pelkan::tax {

struct TablePeriod {
    int first = 2007;  // 0: every year before `last`
    int last = 2012;
    bool covers(int year) const { return year >= first && year <= last; }
    bool operator==(const TablePeriod&) const = default;
    // "2007年～2012年分", "2006年以前分".
    QString text() const;
};

inline constexpr TablePeriod kDeliveredPeriod{2007, 2012};
// The table of the payroll database that keeps the period: one row; without it, as delivered.
inline const QString kPeriodTable = QStringLiteral("T_税表期間");

// The period recorded; as delivered when nothing is, or when the record cannot be read.
TablePeriod UnprefixedPeriod(jet::Database& kyuyo);
// Records the period in one transaction (the table is made when missing). Throws on an engine error.
void RecordUnprefixedPeriod(jet::Database& kyuyo, const TablePeriod& period);

// Whether a processing year must not be taxed by the unprefixed rows: a month up to 2012 whose
// year the recorded period does not cover (before 2007 over the rows as delivered, 2007-2012 over
// rows entered for before 2007).
bool RefusesUnprefixedRows(const TablePeriod& period, int year);
// The message of such a year, naming the tax-table editor.
QString UnprefixedPeriodMessage(const TablePeriod& period, int year);
// The 2013-2014 secondary column's step takes its rates without surtax from the unprefixed
// 給与甲欄税率表: the rates of 2007-2012, which held until 2014. Rows recorded for any other
// period are not those rates.
bool RefusesStepRates(const TablePeriod& period);
// The message of a step refused so, naming the table, its period and the tax-table editor.
QString StepRatesMessage(const TablePeriod& period, int year);
// That message when a screen reading the tables of `prefix` opens for `year`; empty otherwise.
QString UnprefixedRowsNotice(jet::Database& kyuyo, const QString& prefix, int year);

}  // namespace pelkan::tax
