#pragma once
// Checks a report file's layout against its paper: an item that lies beyond the printable area
// (the sheet less the margins) or outside its own band would print cut or not at all.
#include "platform/report/ReportFile.h"

#include <QStringList>

namespace report {

// One line per misplaced item or band, naming the band, the item and where it lies; empty
// when everything fits.
QStringList layoutFaults(const ReportDefinition& def);

}  // namespace report
