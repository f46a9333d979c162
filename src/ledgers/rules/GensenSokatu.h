#pragma once
// The withholding summary: the individual check list over the withholding book's work table,
// the breakdown of the year's salary months and bonus dates in 印刷用源泉総括表, the net tax of
// the year-end settlement row with its loss-disposal row, and their report settings.
#include "ledgers/rules/Ledgers.h"

namespace pelkan::ledgers {

// "\源泉総括一覧（全）_H30.rpt" ... by year and the department layout.
QString checkListReportFile(int year, bool byDepartment);
ReportRequest checkListRequest(const LedgerContext& ctx, bool byDepartment);
// True when the last withholding book print left rows for the check list.
bool checkListHasRows(jet::Database& kyuyo);

// Scope of a breakdown: the whole business or one page a department.
enum class Scope { Whole, Department };

// The net tax of a breakdown row. For the month-12 row of the settlement kind (年末調整区分: 0
// the salary, 1 the bonus) the year-end over- and under-withholding of 年調 is taken off, the
// month's loss-disposal row is appended and text formulas 1 to 4 are set in formulas; any other
// row keeps its computed tax. kind: 0 salary, 1 bonus.
std::optional<qint64> CalcSasihikiZeigaku(jet::Database& kyuyo, const LedgerContext& ctx, int kind, int month,
                                          std::optional<qint64> tax, const QString& department, Scope scope,
                                          std::map<int, QString>& formulas);

// The pay date text of a breakdown row: month and day two places each, full width.
QString sokatuPayDate(int month, int day);

struct BreakdownFill {
    bool hasData = false;              // false: no salary row at all, nothing to print
    std::map<int, QString> formulas;   // what the settlement row set (slots 1 to 4)
    int rows = 0;
};
// Empties the three work tables and refills them, telling its progress the breakdown's lines as they
// are written. No transaction of its own.
BreakdownFill fillSokatuUtiwake(jet::Database& kyuyo, const LedgerContext& ctx, Scope scope, Progress* progress = nullptr);
ReportRequest breakdownRequest(const LedgerContext& ctx, Scope scope, const std::map<int, QString>& formulas);

}  // namespace pelkan::ledgers
