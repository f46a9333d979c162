#pragma once
// The progress of a long run on the user-interface thread: a busy cursor from the first moment,
// and a window that says what is being done, "n / total" and offers 中止 where stopping leaves
// nothing half done. The run calls step() as it goes; the window is brought up to date and lets
// events through (its own painting, the 中止 button) at most every kPumpMs, so a fast loop does
// not spend its time on the window. The window is application-modal: while it is up the user
// cannot start other work in the program. The rules see it as their Progress.
#include "platform/Progress.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace pelkan::ui {

class RunProgress : public Progress {
public:
    // How often the window is brought up to date and events are let through.
    static constexpr int kPumpMs = 50;
    // A run shorter than this shows the busy cursor only, so that a quick save or batch does not
    // flash a window; a run that knows its next statement may hold the thread for long before
    // its first step brings the window up at once (showNow).
    static constexpr int kShowAfterMs = 300;

    // caption: the window's title; what: the work ("給与支払報告書を作成しています");
    // total: the whole (0 while not known); cancellable: whether 中止 is offered.
    RunProgress(const QString& caption, const QString& what, qint64 total = 0, bool cancellable = true);
    ~RunProgress();
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    // A new stage of the same run, with its own whole; the count starts again at 0. A window
    // that is up shows it painted before the call returns.
    void setStage(const QString& what, qint64 total) override;
    // The window comes up and is painted now, before the run's next statement: for a document
    // whose preparation begins with a read that may take seconds before its first row, where
    // the window would otherwise come up only at the first step after it.
    void showNow();
    // Takes back a stage the run had before an inner piece of work used its window (its what,
    // whole and count), without bringing the window up to date: it keeps showing the inner
    // work's last state rather than the old stage at its old count, until the run goes on.
    void resumeStage(const QString& what, qint64 total, qint64 done);
    void setTotal(qint64 total);
    // For a run that goes back to the event loop between its steps (a timer paces it): step()
    // then only brings the window up to date, the loop paints it and lets 中止 through.
    void setEventsBetweenSteps(bool yes) { eventsBetweenSteps_ = yes; }
    // A line under the work: who or what is in hand ("山田　太郎"); empty shows none.
    void setDetail(const QString& detail) override;
    QString detail() const { return detail_; }
    // From the step past which stopping would leave something half done, 中止 is withdrawn
    // (a stop asked before it still counts).
    void setCancellable(bool cancellable);
    bool cancellable() const { return cancellable_; }
    // `done` of the whole are done; false once the user has asked to stop.
    bool step(qint64 done);
    bool advance() { return step(done_ + 1); }
    // The same where the whole is told with each step (it may grow as the work finds more).
    bool step(qint64 done, qint64 total) override {
        if (total != total_) setTotal(total);
        return step(done);
    }
    // The run is over: the window goes and the cursor comes back, before its result is told.
    void finish() override;
    // Whether the user has asked to stop (the run stops at its next safe point).
    bool cancelled() const { return cancelled_; }
    // Asks to stop, as the 中止 button does.
    void cancel();

    qint64 done() const { return done_; }
    qint64 total() const override { return total_; }
    QString what() const { return what_; }
    // "1,234 / 10,000" (only the count while the whole is not known).
    QString countText() const;
    // The window while it is shown (nullptr before, and without a widget application).
    QDialog* window() const { return window_; }

    // The run in progress (the innermost when one runs inside another), or nullptr.
    static RunProgress* current();

    // Tests watch a run through a hook, called each time the window is brought up to date and
    // once at the start; the hook may cancel(). An empty hook removes it. showAfterMs sets when
    // the window comes up (tests use 0).
    using Hook = std::function<void(RunProgress&)>;
    static void setHook(Hook hook);
    static void setShowAfter(int ms);
    // How often step() brings the window up to date (tests use 0: at every step).
    static void setPumpEvery(int ms);
    // What runs once a stopped run has ended (the outermost one, all it held gone): the memory
    // its preparation took goes back as after a finished document. An empty function removes it.
    static void setAfterStoppedRun(std::function<void()> giveBack);
    // The interval in force: a window driven alongside the run (the screen it fills) follows it.
    static int pumpEvery();

private:
    void pump(bool force, bool newStage = false);
    void show();
    void refresh();
    void paint();

    QString caption_, what_, detail_;
    qint64 total_ = 0, done_ = 0;
    bool cancellable_ = true, cancelled_ = false, cursor_ = false, eventsBetweenSteps_ = false, finished_ = false;
    QElapsedTimer started_, pumped_;
    QPointer<QDialog> window_;
    QLabel* whatLabel_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLabel* detailLabel_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* stop_ = nullptr;
    RunProgress* outer_ = nullptr;
};

}  // namespace pelkan::ui
