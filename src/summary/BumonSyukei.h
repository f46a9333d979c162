#pragma once
// The department summary behind the menu's 部門別集計表 buttons: the month gathered by the
// engine into the work tables, with the progress window, then printed to the preview.
#include "platform/report/ReportControl.h"

#include <QString>

namespace pelkan::summary {

// The report control of the menu that the summary prints through (tests redirect it to a file).
report::ReportControl& Report1();

// "〔　給与　〕部門別集計" / "〔　賞与　〕部門別集計".
QString summaryTitleLine(int kind);

// kind 0 the salary of the processing month, anything else its bonus. Every failure is told
// and nothing is printed then; employees the summary could not count are named first.
void BumonSyukei(int kind);

}  // namespace pelkan::summary
