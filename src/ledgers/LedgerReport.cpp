#include "ledgers/LedgerReport.h"

#include "common/SharedSettings.h"

namespace pelkan::ledgers {

void applyRequest(const ReportRequest& req, report::ReportControl& rc)
{
    for (int i = 0; i <= 100; ++i) {
        rc.Formulas(i).clear();
        rc.DataFiles(i).clear();
    }
    for (const auto& [slot, text] : req.formulas) rc.Formulas(slot) = text;
    for (const auto& [slot, path] : req.dataFiles) rc.DataFiles(slot) = path;
    rc.SelectionFormula = req.selection;
    rc.ReportFileName = req.reportFile;
    rc.WindowState = 2;
    rc.WindowTitle = ProductName();
}

const QString kPrintStopped = QStringLiteral("印刷の準備を中止しました。作業表は元のままで、何も印刷していません。");

Progress* stageOf(Progress& run, const QString& what)
{
    run.setStage(what, 0);
    return &run;
}

void runRequest(const ReportRequest& req, report::ReportControl& rc)
{
    applyRequest(req, rc);
    rc.setAction(1);
}

}  // namespace pelkan::ledgers
