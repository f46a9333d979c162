#pragma once
// A ledger print's settings onto the dialog's report control, and its run.
#include "ledgers/rules/Ledgers.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/RunProgress.h"

namespace pelkan::ledgers {

// Empties text formulas and data files 0 to 100 and the selection, sets the request, the
// preview maximised and the product title.
void applyRequest(const ReportRequest& req, report::ReportControl& rc);
// applyRequest, then runs the report (in the window of the print's run, when one is going).
void runRequest(const ReportRequest& req, report::ReportControl& rc);

// A fill of work tables as a stage of the print's run, shown as `what`: the progress it tells.
Progress* stageOf(Progress& run, const QString& what);
// What a print stopped while its work tables were being made tells.
extern const QString kPrintStopped;

}  // namespace pelkan::ledgers
