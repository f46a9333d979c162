#pragma once
// A print on a printer of the print system: each page on its form's paper and orientation,
// inside what the printer can print of that paper, the job written whole before it is sent.
// A driver with margins refuses a page without them, and a stopped print must send nothing:
// so the program lays out the job itself and hands the print system a finished file.
#include "platform/Progress.h"
#include "platform/report/PageModel.h"

#include <QByteArray>
#include <QMarginsF>
#include <QTransform>
#include <functional>
#include <memory>

class QPrinter;

namespace report {

// What a printer offers of one paper.
struct PrinterPaper {
    bool held = false;   // the printer takes this paper
    QMarginsF margins;   // its unprintable edges in points, of the sheet standing upright
    QByteArray media;    // the print system's name of the paper, for the job
};

// A printer as a print needs it: the print system's queues stand behind it, tests stand in.
class PrintDestination {
public:
    virtual ~PrintDestination() = default;
    virtual QString name() const = 0;
    // Throws ReportError when the printer is gone or refuses jobs.
    virtual void checkTakesJobs() = 0;
    virtual PrinterPaper paper(const QPageSize& size) = 0;
    // Sends the written print file as one job on the paper `media`; throws ReportError naming
    // the printer when the print system does not take it.
    virtual void send(const QString& file, const QString& jobName, const QByteArray& media,
                      QPageLayout::Orientation orientation) = 0;
};

// The part of the page's sheet a printer prints, in twips from the corner of the sheet as it
// lies. Whichever way a driver turns a landscape sheet, the area is inside what it prints.
QRectF printableArea(const Page& page, const QMarginsF& uprightMargins);
// Where the page is drawn on its sheet: as it is when its ink lies inside the area, else moved
// the least that brings it inside, or made smaller about its middle when it is larger.
QTransform placementOn(const Page& page, const QRectF& area);

// Prints the pages from .. to (indexes, both included) on the printer; false when the progress
// stopped it, and then nothing is sent. A paper the printer lacks, a printer gone or refusing,
// and a job the print system does not take throw ReportError naming the printer.
bool printPages(const ReportDocument& doc, PrintDestination& printer, qsizetype from, qsizetype to,
                pelkan::Progress* progress = nullptr);

// What the clerk is told of a print stopped after `count` pages: nothing reached the printer,
// or no file was made.
QString stoppedPrintText(const QString& count, bool toFile);

// The printer of a printer set up in the print dialog (or for the default printer).
std::unique_ptr<PrintDestination> destinationFor(QPrinter& printer);
// The print system's default printer; empty when there is none.
QString defaultPrinterName();

// Tests stand in for the print system's printers; empty functions give the real ones back.
struct PrinterStandIn {
    std::function<std::unique_ptr<PrintDestination>(QPrinter&)> open;
    std::function<QString()> defaultPrinter;
};
void setPrinterStandIn(PrinterStandIn standIn);

}  // namespace report
