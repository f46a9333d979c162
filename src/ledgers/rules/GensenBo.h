#pragma once
// The withholding book: its work table 印刷用源泉徴収簿 (twelve salary rows and a row a bonus
// date per employee), title, report files by year, and the year-end list printed beside it.
#include "ledgers/rules/Ledgers.h"

namespace pelkan::ledgers {

// Empties 印刷用源泉徴収簿 and writes the employees' rows in their order; an employee with pay
// rows but no staff record stops the run (LedgerError). No transaction of its own. Returns the
// number of rows written.
int fillGensenBo(jet::Database& kyuyo, jet::Database& syokuin, const LedgerContext& ctx,
                 const QList<qint64>& employees, Progress* progress = nullptr);

// "（令和02年分）　　給与所得に対する所得税源泉徴収簿".
QString gensenBoTitle(const QDate& firstDay);
// "\源泉徴収簿_R2.rpt" ... by the year of the processing month.
QString gensenBoReportFile(int year);

// The employees among those given whose year-end block the book leaves blank: those the
// adjustment of the year did not take in (yearend::YearEndAdjusted), by the rule their slips follow.
QList<qint64> gensenBoNotAdjusted(jet::Database& kyuyo, jet::Database& syokuin, int year,
                                  const QList<qint64>& employees);

// The book (book true) or the year-end list of one department (empty: every one); the book
// leaves the year-end block of the notAdjusted employees blank.
ReportRequest gensenBoRequest(const LedgerContext& ctx, bool book, const QString& department,
                              const QList<qint64>& notAdjusted = {});

}  // namespace pelkan::ledgers
