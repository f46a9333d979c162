#pragma once
// Every subsystem's windows, made reachable by their form names. The program registers them at
// start; the tests of the main frame register the same set, so they meet the screens the user meets.
// One include and one call a line, so each subsystem adds its own.
#include "app/AppForms.h"
#include "app/frmMenu.h"
#include "backup/BackupForms.h"
#include "bonus/FrmSho0.h"
#include "common/SharedSettings.h"
#include "items/ItemsForms.h"
#include "ledgers/LedgersForms.h"
#include "masters/MastersForms.h"
#include "monthly/FrmKyu0_Parent.h"
#include "paymaster/FrmTou1_Parent.h"
#include "reports/ReportsForms.h"
#include "slips/forms/SlipsForms.h"
#include "staff/StaffForms.h"
#include "summary/BumonSyukei.h"
#include "tax/FrmZeihyo.h"
#include "tokugen/FrmTokuGen.h"
#include "transfer/forms/TransferForms.h"
#include "yearend/YearendForms.h"
#include "yearend/input/FrmNen0.h"
#include "yearend/input/FrmNen0_H25.h"
#include "yearend/input/FrmNen0Old.h"

namespace pelkan {

inline void RegisterProgramForms() {
    app::registerForms();
    masters::registerForms();
    items::registerForms();
    staff::registerForms();
    paymaster::registerForms();
    monthly::registerMonthlyForms();
    bonus::registerBonusForms();
    reports::registerReportsForms();
    slips::registerSlipsForms();
    ledgers::registerLedgersForms();
    backup::registerForms();
    transfer::registerForms();
    yearend::registerYearendForms();
    yearend::registerNenchoInputForms();
    yearend::registerNenchoInputFormsH25();
    yearend::registerNenchoInputFormsPre2013();
    summary::registerSummaryForms();
    tokugen::registerTokuGenForms();
    tax::registerForms([] { return int(sharedSettings().GenzaiNendo); });
}

}  // namespace pelkan
