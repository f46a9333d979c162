#pragma once
// What the department summary hands the report control: the report file by kind, layout and
// item count, the business name, the title and the two era dates, and the databases.
#include "reports/PayDocModel.h"

#include <QDate>
#include <QString>

namespace pelkan::summary {

// "\給与部門別集計.rpt" and its kin; anything but 0 is a bonus run.
QString summaryReportFile(int kind, int siyouBango, int meisaiSu);

// 令和元年5月25日 (withDay) or 令和2年4月: plain digits, 元年 for an era's first year.
QString summaryEraText(const QDate& date, bool withDay);

// The request of a run; the pay and month dates come from the settings in ctx. *error says
// why a date cannot be formed (and the request is then not to be printed).
reports::PayDocRequest buildSummaryRequest(int kind, const reports::PayDocContext& ctx, int siyouBango,
                                           const QString& kyuyoPath, const QString& kihonPath, QString* error);

}  // namespace pelkan::summary
