#include "monthly/BatchStepDriver.h"

#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "monthly/KyuyoAuto.h"

#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QWidget>
#include <utility>

namespace pelkan::monthly {

BatchStepDriver::BatchStepDriver(QWidget* dialog, QString kind, bool& running, QLabel* help, QPushButton* run,
                                 std::function<void(bool enabled)> screenEnabled)
    : dialog_(dialog), kind_(std::move(kind)), running_(running), help_(help), run_(run),
      screenEnabled_(std::move(screenEnabled)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
    // A run cut off last time is told once the dialog stands on the screen.
    QTimer::singleShot(0, dialog_, [kind = kind_] {
        if (const QString t = TakeCutOffRun(sharedSettings().KyuyoDbFolder, kind); !t.isEmpty())
            ShowMsg(t);
    });
}

void BatchStepDriver::start(int total, Steps steps) {
    running_ = true;
    stopped_ = false;
    help_->setText(kHelpRunning);
    run_->setEnabled(false);
    // The screen takes no input while it is driven.
    screenEnabled_(false);
    steps_ = std::move(steps);
    // Each employee's row is saved whole before the next is shown: stopping between two leaves
    // nothing half done.
    progress_ = std::make_unique<ui::RunProgress>(dialog_->windowTitle(), kHelpRunning, total);
    progress_->setEventsBetweenSteps(true);
    const SharedSettings& set = sharedSettings();
    note_.begin(set.KyuyoDbFolder, kind_, QStringLiteral("%1年%2月分").arg(set.GenzaiNendo).arg(set.GenzaiGetu), total);
    savedRows_ = 0;
    // The note is brought up to date as each employee's row is stored, not once the next is shown.
    savedWatch_ = std::make_unique<RowSavedWatch>([this] { note_.stored(++savedRows_); });
    timer_.start();
}

void BatchStepDriver::tick() {
    // One employee at a time: a message box the screen shows for an employee runs the event
    // loop, this timer's events among them.
    if (ticking_)
        return;
    const QScopedValueRollback<bool> once(ticking_, true);
    const Steps steps = steps_;  // the run may end or be abandoned under its own step
    if (!steps.step)
        return;
    bool more = running_ && steps.step();
    if (!steps_.step)
        return;
    if (progress_ && !progress_->step(steps.visited())) {
        // 中止 as ｷｬﾝｾﾙ: after the employee in hand.
        running_ = false;
        stopped_ = true;
        more = false;
    }
    if (!more)
        end();
}

void BatchStepDriver::end() {
    timer_.stop();
    if (!steps_.finish)
        return;
    const Steps steps = std::exchange(steps_, {});
    // The employee shown last is stored before the run says it has ended.
    const QString said = steps.finish(stopped_);
    progress_.reset();
    savedWatch_.reset();
    note_.end();
    running_ = false;
    help_->setText(said);
    run_->setEnabled(true);
    screenEnabled_(true);
}

void BatchStepDriver::stop() {
    if (!running_)
        return;
    running_ = false;  // the run stops before the next employee
    stopped_ = true;
}

void BatchStepDriver::endNow() {
    // Also a run stopped whose next tick has not come: its last employee is stored all the same.
    if (steps_.finish) {
        running_ = false;
        end();
    }
}

void BatchStepDriver::abandon() {
    timer_.stop();
    steps_ = {};
    progress_.reset();
    savedWatch_.reset();
    note_.end();
    running_ = false;
}

}  // namespace pelkan::monthly
