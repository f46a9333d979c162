#pragma once
// The report control that the print screens set and run: report file, data files by slot,
// text formulas "Name='value'" by slot, record selection formula, window title and geometry,
// destination, and run. Settings stay until they are set again; the empty text clears a slot.
#include "platform/report/PageModel.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/RowSource.h"

#include <QPointer>
#include <map>
#include <memory>

namespace report {

class ReportPreview;

class ReportControl {
public:
    enum DestinationKind { ToWindow = 0, ToPrinter = 1, ToFile = 2 };

    QString ReportFileName;    // full path of the report file ("\" separators are read as "/")
    QString SelectionFormula;  // empty: the report's own selection
    QString WindowTitle;
    int WindowLeft = 0, WindowTop = 0, WindowWidth = 0, WindowHeight = 0;  // pixels; 0 x 0: whole screen
    int WindowState = 0;          // 2 shows the preview maximised
    int Destination = ToWindow;   // ToWindow, ToPrinter (default printer) or ToFile (PDF)
    QString PrintFileName;        // the PDF file of ToFile

    // Slot i (from 0) of the data files and text formulas, to read or assign.
    QString& DataFiles(int i);
    QString& Formulas(int i);

    // Action = 1 runs the report, as PrintReport does; other values do nothing.
    void setAction(int value);
    // Runs the report to its destination; every failure throws ReportError naming what failed.
    void PrintReport();
    // Only lays out the pages (what PrintReport shows, prints or writes); the document lays out
    // each page when it is asked for.
    ReportDocument run() const;
    // The same, telling the progress of the rows; a stop throws RunStopped.
    ReportDocument run(pelkan::Progress* progress) const;

    // Sets the window geometry to the screen's available area (above the task bar).
    void maximizeWindow();
    // The preview window of the last run to the window, while it is open.
    ReportPreview* previewWindow() const { return preview_; }

    // Where the rows come from; the database layer unless set (tests give rows of their own).
    void setDataProvider(std::shared_ptr<DataProvider> provider) { provider_ = std::move(provider); }

private:
    std::map<int, QString> dataFiles_, formulas_;
    std::shared_ptr<DataProvider> provider_;
    QPointer<ReportPreview> preview_;
};

}  // namespace report
