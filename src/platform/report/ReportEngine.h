#pragma once
// Lays out a report: reads its records, keeps those the record selection accepts, sorts and
// groups them and places the bands on pages.
#include "platform/Progress.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportFile.h"
#include "platform/report/RowSource.h"

#include <QDateTime>

namespace report {

struct RunOptions {
    // Text formulas by name; each replaces the report's formula of that name (names ignore case).
    QList<QPair<QString, QString>> formulas;
    QString selection;      // replaces the report's own record selection when not empty
    QStringList dataFiles;  // by slot
    QDateTime printTime = QDateTime::currentDateTime();
};

// Runs the report; every failure throws ReportError naming the file, formula or field. The
// document lays out its pages when they are asked for, from what the run keeps: its rows, their
// groups and totals, and where each page begins. The progress is told the rows as they are laid
// out; a stop throws RunStopped.
ReportDocument runReport(const ReportDefinition& def, const RunOptions& options, DataProvider& data,
                         pelkan::Progress* progress = nullptr);

}  // namespace report
