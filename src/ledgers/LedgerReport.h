#pragma once
// A ledger print's settings onto the dialog's report control, and its run.
#include "ledgers/rules/Ledgers.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"

namespace pelkan::ledgers {

// Empties text formulas and data files 0 to 100 and the selection, sets the request, the
// preview maximised and the product title.
void applyRequest(const ReportRequest& req, report::ReportControl& rc);
// applyRequest, then runs the report.
void runRequest(const ReportRequest& req, report::ReportControl& rc);

}  // namespace pelkan::ledgers
