#pragma once
// The run of a batch dialog (一括登録) over the employees of the screen it drives, the monthly
// input's and the bonus input's alike: one employee per timer tick, so that ｷｬﾝｾﾙ is seen
// between two; the progress window, whose 中止 stops the run as ｷｬﾝｾﾙ does; the note of how far
// the run has stored, brought up to date as each employee's row is stored; and the end, told
// in the dialog's help line however the run ended. A run cut off last time is told when the
// dialog opens. Each dialog gives the steps of its own run.
#include "common/BatchRunNote.h"
#include "monthly/MonthlyStore.h"
#include "platform/ui/RunProgress.h"

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace pelkan::monthly {

class BatchStepDriver {
public:
    struct Steps {
        std::function<bool()> step;    // registers the next employee; false when none is left
        std::function<int()> visited;  // the employees shown so far
        // Stores the employee shown last and gives what the help line says of the run;
        // stopped: the user stopped it (ｷｬﾝｾﾙ or 中止).
        std::function<QString(bool stopped)> finish;
    };

    // dialog: the batch dialog, whose title the progress window takes; kind: "給与" or "賞与",
    // the run's note; running: the dialog's run flag; help and run: its help line and 実行;
    // screenEnabled: disables the screen the run drives while it runs, and enables it again.
    BatchStepDriver(QWidget* dialog, QString kind, bool& running, QLabel* help, QPushButton* run,
                    std::function<void(bool enabled)> screenEnabled);
    BatchStepDriver(const BatchStepDriver&) = delete;
    BatchStepDriver& operator=(const BatchStepDriver&) = delete;

    // Starts a run over total employees, the user having said yes to it.
    void start(int total, Steps steps);
    // ｷｬﾝｾﾙ during a run: it stops after the employee in hand.
    void stop();
    // The dialog closes: a run in hand ends now, its last employee stored.
    void endNow();
    // The screen the run drives has gone: nothing more is shown, stored or told.
    void abandon();
    QTimer* timer() { return &timer_; }

private:
    void tick();
    void end();

    QWidget* dialog_;
    QString kind_;
    bool& running_;
    QLabel* help_;
    QPushButton* run_;
    std::function<void(bool)> screenEnabled_;
    QTimer timer_;
    Steps steps_;  // empty while no run is in hand
    std::unique_ptr<ui::RunProgress> progress_;
    BatchRunNote note_;
    std::unique_ptr<RowSavedWatch> savedWatch_;
    int savedRows_ = 0;
    bool ticking_ = false;
    bool stopped_ = false;
};

}  // namespace pelkan::monthly
