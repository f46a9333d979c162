#pragma once
// Draws laid-out pages with QPainter: on screen, on a printer and into PDF files.
#include "platform/Progress.h"
#include "platform/report/PageModel.h"

#include <QTransform>
#include <functional>

class QPainter;
class QPrinter;

namespace report {

// Draws one page; the painter's coordinates are twips from the sheet's corner (the caller sets
// the scale from twips to its device).
void paintPage(QPainter& painter, const Page& page);

// Writes the pages to a PDF file with the Japanese fonts embedded, one page laid out and drawn at
// a time, the progress told the pages drawn of the whole. The file appears whole or not at all:
// it is written beside its place and put there at the end. False when the progress stopped it
// (no file written); a failure throws ReportError.
bool writePdf(const ReportDocument& doc, const QString& path, pelkan::Progress* progress = nullptr);

// The pages from .. to (indexes, both included) written as writePdf writes the whole; `place`,
// when given, tells where each page is drawn on its sheet.
bool writePdfPages(const ReportDocument& doc, const QString& path, qsizetype from, qsizetype to, pelkan::Progress* progress,
                   const std::function<QTransform(const Page&)>& place = {});

// Prints the pages on a set-up printer (page range as the printer says), one at a time, each on
// its form's paper inside the printer's printable area; the job reaches the print system only
// once it is whole. False when the progress stopped it (nothing was sent); a failure throws,
// before anything is sent where it can be seen before.
bool printDocument(const ReportDocument& doc, QPrinter& printer, pelkan::Progress* progress = nullptr);

}  // namespace report
