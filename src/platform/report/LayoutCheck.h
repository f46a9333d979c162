#pragma once
// Checks a report file's layout against its paper: an item that lies beyond the printable area
// (the sheet less the margins) or outside its own band would print cut or not at all, and a
// text box that a ruled line or a frame's edge runs through, or that overlaps another text box
// of its band, prints over them.
#include "platform/report/ReportFile.h"

#include <QStringList>

namespace report {

// One line per misplaced item or band, naming the band, the item and where it lies; empty
// when everything fits.
QStringList layoutFaults(const ReportDefinition& def);

// The same of laid-out pages, as printed: one line per text whose ink, measured in its font,
// runs out of its box or through a ruled line or a frame's edge of its page, and with
// AlsoTextsMeeting also per two texts of one line whose ink meets. A vertical text is measured
// one em a character, against its box and the rules; wrapped texts are not measured.
enum class PrintedCheck { BoxesAndRules, AlsoTextsMeeting };
QStringList printedFaults(const ReportDocument& doc, PrintedCheck check = PrintedCheck::BoxesAndRules);

}  // namespace report
