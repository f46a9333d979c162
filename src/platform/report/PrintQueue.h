#pragma once
// What the print system says of a printer's queue before a job is sent: whether it takes jobs at
// all (a queue can be set to refuse them) and whether it is stopped (it keeps them until started).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace report {

struct QueueState {
    bool accepting = true;  // the queue takes new jobs
    bool stopped = false;   // the queue holds its jobs until it is started again
    QString reason;         // the print system's own words for the state, when it gives any
    bool known = true;      // the print system knows the queue (false: removed, or never there)
};

// The state of the named queue. Without a print system to ask, the queue counts as known and
// taking jobs: the sending of the job then tells what goes wrong.
QueueState queueState(const QString& printerName);

// The print system's state message in the clerk's words: the system's own words for a stopped
// or refusing queue ("Paused") in Japanese, an administrator's words as written.
QString stateMessageText(const QString& message);

// The print system's state reasons (IPP keywords, comma separated) in the clerk's words; empty
// when they say nothing the state does not.
QString stateReasonsText(const QString& keywords);

// Tests stand in for the print system; an empty source gives the real one back.
void setQueueStateSource(std::function<QueueState(const QString&)> source);

// Throws ReportError when the queue is gone or refuses jobs: a job sent there would be lost
// without a word.
void checkQueueTakesJobs(const QString& printerName);

// Sends a finished print file to the named queue as one job with the print system's options;
// the job's number, or throws ReportError naming the printer and the print system's words.
using JobOptions = QList<QPair<QByteArray, QByteArray>>;
int sendJob(const QString& printerName, const QString& file, const QString& jobName, const JobOptions& options);

// The question before a job goes to a stopped queue (Yes sends it, to be printed once started).
QString stoppedPrinterQuestion(const QString& printerName, const QueueState& state);

}  // namespace report
