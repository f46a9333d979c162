#pragma once
// Draws laid-out pages with QPainter: on screen, on a printer and into PDF files.
#include "platform/report/PageModel.h"

class QPainter;
class QPrinter;

namespace report {

// Draws one page; the painter's coordinates are twips from the sheet's corner (the caller sets
// the scale from twips to its device).
void paintPage(QPainter& painter, const Page& page);

// Writes the pages to a PDF file with the Japanese fonts embedded; failure throws ReportError.
void writePdf(const ReportDocument& doc, const QString& path);

// Prints the pages on a set-up printer (page range as the printer says); failure throws.
void printDocument(const ReportDocument& doc, QPrinter& printer);

}  // namespace report
