#include "reports/ReportsForms.h"

#include "common/FormRegistry.h"
#include "common/SharedSettings.h"
#include "reports/FrmPrint.h"
#include "reports/FrmPrintTouroku.h"

namespace pelkan::reports {

void registerForms()
{
    FormRegistry::add(QStringLiteral("FrmPrintTouroku"),
                      [](QWidget* parent) -> QWidget* {
                          // The caller has set the list it wants just before it opens the dialog.
                          return new FrmPrintTouroku(sharedSettings().TourokuPrintMode, parent);
                      });
    FormRegistry::add(QStringLiteral("FrmPrint"),
                      [](QWidget* parent) -> QWidget* { return new FrmPrint(sharedSettings().PrintDocKind, parent); });
}

}  // namespace pelkan::reports
