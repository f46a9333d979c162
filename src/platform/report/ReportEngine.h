#pragma once
// Lays out a report: reads its records, keeps those the record selection accepts, sorts and
// groups them and places the bands on pages.
#include "platform/report/PageModel.h"
#include "platform/report/ReportFile.h"
#include "platform/report/RowSource.h"

#include <QDateTime>
#include <functional>

namespace report {

struct RunOptions {
    // Text formulas by name; each replaces the report's formula of that name (names ignore case).
    QList<QPair<QString, QString>> formulas;
    QString selection;      // replaces the report's own record selection when not empty
    QStringList dataFiles;  // by slot
    QDateTime printTime = QDateTime::currentDateTime();
};

// Told as the rows are laid out: the rows done and the whole; false stops the run (RunStopped).
using RowProgress = std::function<bool(int done, int total)>;

// Runs the report; every failure throws ReportError naming the file, formula or field. The
// document lays out its pages when they are asked for, from what the run keeps: its rows, their
// groups and totals, and where each page begins.
ReportDocument runReport(const ReportDefinition& def, const RunOptions& options, DataProvider& data,
                         const RowProgress& progress = {});

}  // namespace report
