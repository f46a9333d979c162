#pragma once
// The year-end registration list: no work table, only the business name, the dialog's choice
// as text formulas and a record selection, the three databases and the report file of the year.
#include "ledgers/rules/Ledgers.h"

namespace pelkan::ledgers {

// "\年調登録_R2.rpt" ... by the year of the processing month.
QString nenchoTourokuReportFile(int year);
// The eight lines of the selection, for employed staff (在職状況 0) or the others.
QString nenchoTourokuSelection(bool employed);

struct TourokuChoice {
    std::optional<qint64> employeeId;  // the selected entry
    QString department;                // empty: "すべてを表示"
    bool employed = true;              // "在職者"
};
ReportRequest nenchoTourokuRequest(const LedgerContext& ctx, const TourokuChoice& choice);

}  // namespace pelkan::ledgers
