#pragma once
// The wage ledger: the salary ledger (one line a month) and the bonus ledger (one line a bonus)
// of the listed employees in the work table 印刷用賃金台帳, their item captions, title, report
// file and report settings.
#include "ledgers/rules/Ledgers.h"

namespace pelkan::ledgers {

// The attendance items the ledger reads; 0 where there is none. Days worked and paid leave:
// the last item of kind 7 and of kind 5 met before both are found; the attendance count: the
// second item of kind 7.
void GetSyukkinYukyuNo(jet::Database& kyuyo, int& days, int& leave);
void GetSyukkinKaisuNo(jet::Database& kyuyo, int& count);

// Empties 印刷用賃金台帳 and writes the lines of the employees, in their order. Holds no
// transaction of its own: the caller's run does. Returns the number of rows written.
int fillTinginDaicho(jet::Database& kyuyo, const LedgerContext& ctx, bool salary, const QList<qint64>& employees,
                     Progress* progress = nullptr);

// "（令和０２年）" and the ledger's title word.
QString tinginTitle(const QDate& firstDay, bool salary);
// "\KDaicho.rpt" ... by ledger and payslip item count.
QString tinginReportFile(bool salary, int meisaiSu);
// Text formulas of the item captions, slot -> "Tn='caption'", from the payslip layout.
std::map<int, QString> tinginCaptions(jet::Database& kyuyo, bool salary, int meisaiSu);
// The whole report setting of a print.
ReportRequest tinginRequest(jet::Database& kyuyo, const LedgerContext& ctx, bool salary);

}  // namespace pelkan::ledgers
