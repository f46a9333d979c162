#pragma once
// Every subsystem's windows, made reachable by their form names. The program registers them at
// start; the tests of the main frame register the same set, so they meet the screens the user meets.
// One include and one call a line, so each subsystem adds its own.
#include "app/AppForms.h"
#include "backup/BackupForms.h"
#include "bonus/BonusForms.h"
#include "common/SharedSettings.h"
#include "items/ItemsForms.h"
#include "ledgers/LedgersForms.h"
#include "masters/MastersForms.h"
#include "monthly/MonthlyForms.h"
#include "paymaster/PayMasterForm.h"
#include "reports/ReportsForms.h"
#include "slips/forms/SlipsForms.h"
#include "staff/StaffForms.h"
#include "summary/SummaryForms.h"
#include "tax/FrmZeihyo.h"
#include "tokugen/TokuGenForms.h"
#include "transfer/forms/TransferForms.h"
#include "yearend/YearendForms.h"

namespace pelkan {

inline void RegisterProgramForms() {
    app::registerForms();
    masters::registerForms();
    items::registerForms();
    staff::registerForms();
    paymaster::registerForms();
    monthly::registerForms();
    bonus::registerForms();
    reports::registerForms();
    slips::registerForms();
    ledgers::registerForms();
    backup::registerForms();
    transfer::registerForms();
    yearend::registerForms();
    summary::registerForms();
    tokugen::registerForms();
    tax::registerForms([] { return int(sharedSettings().GenzaiNendo); });
}

}  // namespace pelkan
