#pragma once
// What the print system says of a printer's queue before a job is sent: whether it takes jobs at
// all (a queue can be set to refuse them) and whether it is stopped (it keeps them until started).
#include <QString>
#include <functional>

namespace report {

struct QueueState {
    bool accepting = true;  // the queue takes new jobs
    bool stopped = false;   // the queue holds its jobs until it is started again
    QString reason;         // the print system's own words for the state, when it gives any
};

// The state of the named queue; a queue the print system does not know (or no print system)
// counts as taking jobs, and the print itself tells what goes wrong.
QueueState queueState(const QString& printerName);

// The print system's state reasons (IPP keywords, comma separated) in the clerk's words; empty
// when they say nothing the state does not.
QString stateReasonsText(const QString& keywords);

// Tests stand in for the print system; an empty source gives the real one back.
void setQueueStateSource(std::function<QueueState(const QString&)> source);

// Throws ReportError when the queue refuses jobs: a job sent there would be lost without a word.
void checkQueueTakesJobs(const QString& printerName);

// The question before a job goes to a stopped queue (Yes sends it, to be printed once started).
QString stoppedPrinterQuestion(const QString& printerName, const QueueState& state);

}  // namespace report
