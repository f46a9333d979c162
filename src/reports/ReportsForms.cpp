#include "reports/ReportsForms.h"

#include "common/FormRegistry.h"
#include "reports/FrmPrintTouroku.h"

namespace pelkan::reports {

void registerReportsForms()
{
    FormRegistry::add(QStringLiteral("FrmPrintTouroku"),
                      [](QWidget* parent) -> QWidget* { return new FrmPrintTouroku(tourokuModeFromCaller(), parent); });
}

}  // namespace pelkan::reports
