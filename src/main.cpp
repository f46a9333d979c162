// The program Pelkan: start-up, then the window events of the password window and what it opens.
#include "app/AppForms.h"
#include "app/CloseRun.h"
#include "app/Startup.h"
#include "app/frmMenu.h"
#include "backup/BackupForms.h"
#include "bonus/FrmSho0_H27.h"
#include "common/SharedSettings.h"
#include "items/ItemsForms.h"
#include "masters/MastersForms.h"
#include "monthly/FrmKyu0_Parent.h"
#include "paymaster/FrmTou1_Parent.h"
#include "reports/ReportsForms.h"
#include "staff/StaffForms.h"
#include "tax/FrmZeihyo.h"
#include "transfer/forms/TransferForms.h"
#include "yearend/YearendForms.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelkan"));
    QApplication::setApplicationVersion(QStringLiteral(PELKAN_VERSION));
    // Every subsystem's windows are reachable by their form names.
    pelkan::app::RegisterAppForms();
    pelkan::app::registerFrmMenu();
    pelkan::app::installMenuServices();
    pelkan::masters::registerMastersForms();
    pelkan::registerItemsForms();
    pelkan::staff::registerStaffForms();
    pelkan::paymaster::registerPaymasterForms();
    pelkan::monthly::registerMonthlyForms();
    pelkan::bonus::registerBonusForms();
    pelkan::reports::registerReportsForms();
    pelkan::backup::registerBackupForms();
    pelkan::transfer::registerTransferForms();
    pelkan::yearend::registerYearendForms();
    pelkan::tax::registerTaxEditorForms([] { return int(pelkan::sharedSettings().GenzaiNendo); });
    switch (pelkan::app::Main(QCoreApplication::applicationDirPath())) {
    case pelkan::app::StartOutcome::Running:
        return app.exec();
    case pelkan::app::StartOutcome::AlreadyRunning:
        return 0;
    case pelkan::app::StartOutcome::Failed:
        break;
    }
    return 1;
}
