#include "summary/SummaryForms.h"

#include "app/MenuServices.h"
#include "platform/report/ReportPreview.h"  // the report control of BumonSyukei.h holds one
#include "summary/BumonSyukei.h"

namespace pelkan::summary {

void registerForms() { app::MenuServices::instance().bumonSyukei = [](int kind) { BumonSyukei(kind); }; }

}  // namespace pelkan::summary
