#include "platform/ui/RunProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace pelkan::ui {

namespace {

RunProgress*& innermost() {
    static RunProgress* p = nullptr;
    return p;
}

RunProgress::Hook& hook() {
    static RunProgress::Hook h;
    return h;
}

int& showAfter() {
    static int ms = RunProgress::kShowAfterMs;
    return ms;
}

int& pumpInterval() {
    static int ms = RunProgress::kPumpMs;
    return ms;
}

QString grouped(qint64 n) { return QLocale(QLocale::English).toString(n); }

// The window: closing it or Esc asks the run to stop, as 中止 does, where the run can stop.
class ProgressWindow : public QDialog {
public:
    ProgressWindow(QWidget* parent, std::function<void()> stop) : QDialog(parent), stop_(std::move(stop)) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (stop_) stop_();
    }
    void reject() override {
        if (stop_) stop_();
    }

private:
    std::function<void()> stop_;
};

}  // namespace

RunProgress::RunProgress(const QString& caption, const QString& what, qint64 total, bool cancellable)
    : caption_(caption), what_(what), total_(std::max<qint64>(0, total)), cancellable_(cancellable) {
    started_.start();
    pumped_.start();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursor_ = true;
    }
    outer_ = innermost();
    innermost() = this;
    if (showAfter() <= 0) show();
    if (hook()) hook()(*this);
}

namespace {
std::function<void()>& afterStoppedRun() {
    static std::function<void()> f;
    return f;
}
}  // namespace

RunProgress::~RunProgress() {
    innermost() = outer_;
    delete window_.data();
    if (cursor_) QGuiApplication::restoreOverrideCursor();
    if (!outer_ && cancelled_ && afterStoppedRun()) afterStoppedRun()();
}

void RunProgress::setAfterStoppedRun(std::function<void()> giveBack) { afterStoppedRun() = std::move(giveBack); }

RunProgress* RunProgress::current() { return innermost(); }

void RunProgress::finish() {
    finished_ = true;
    delete window_.data();
    if (cursor_) QGuiApplication::restoreOverrideCursor();
    cursor_ = false;
}

void RunProgress::setHook(Hook h) { hook() = std::move(h); }

void RunProgress::setShowAfter(int ms) { showAfter() = ms; }

void RunProgress::setPumpEvery(int ms) { pumpInterval() = std::max(0, ms); }

int RunProgress::pumpEvery() { return pumpInterval(); }

void RunProgress::setDetail(const QString& detail) {
    // The rules write their lines as the message boxes take them; the window takes "\n".
    detail_ = QString(detail).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    pump(false);
}

void RunProgress::setCancellable(bool cancellable) {
    cancellable_ = cancellable;
    if (stop_ && !cancelled_) stop_->setEnabled(cancellable);
}

void RunProgress::setStage(const QString& what, qint64 total) {
    what_ = what;
    total_ = std::max<qint64>(0, total);
    done_ = 0;
    pump(true, true);
}

void RunProgress::showNow() {
    if (finished_) return;
    const bool fresh = !window_;
    show();
    if (!window_) return;
    pumped_.restart();
    refresh();
    if (fresh) {
        // A window just shown is painted once the window system has exposed it; the caller's next
        // statement holds the thread, so it is waited for here (briefly: a system that never
        // says so gets the window painted all the same).
        QElapsedTimer waited;
        waited.start();
        while (!(window_->windowHandle() && window_->windowHandle()->isExposed()) && waited.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    paint();
    if (hook()) hook()(*this);
}

void RunProgress::resumeStage(const QString& what, qint64 total, qint64 done) {
    what_ = what;
    total_ = std::max<qint64>(0, total);
    done_ = std::max<qint64>(0, done);
}

void RunProgress::setTotal(qint64 total) {
    total_ = std::max<qint64>(0, total);
    pump(true);
}

bool RunProgress::step(qint64 done) {
    done_ = std::max<qint64>(0, done);
    if (pumped_.elapsed() >= pumpEvery()) pump(false);
    return !cancelled_;
}

void RunProgress::cancel() {
    if (!cancellable_ || cancelled_) return;
    cancelled_ = true;
    if (stop_) {
        stop_->setEnabled(false);
        stop_->setText(QStringLiteral("中止しています..."));
    }
}

QString RunProgress::countText() const {
    return total_ > 0 ? QStringLiteral("%1 / %2").arg(grouped(std::min(done_, total_)), grouped(total_)) : grouped(done_);
}

void RunProgress::pump(bool force, bool newStage) {
    if (finished_) return;
    if (!force && pumped_.elapsed() < pumpEvery()) return;
    pumped_.restart();
    if (!window_ && started_.elapsed() >= showAfter()) show();
    refresh();
    // A new stage is on the screen before the run's next statement, however long that holds.
    if (newStage) paint();
    if (hook()) hook()(*this);
    // Paint the window and let 中止 through; the window is modal, so no other work starts.
    if (window_ && !eventsBetweenSteps_) QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpMs / 2);
}

void RunProgress::show() {
    if (finished_ || window_ || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QWidget* parent = QApplication::activeWindow();
    auto* w = new ProgressWindow(parent, [this] { cancel(); });
    w->setObjectName(QStringLiteral("RunProgress"));
    w->setWindowTitle(caption_);
    w->setWindowModality(Qt::ApplicationModal);
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      (cancellable_ ? Qt::WindowCloseButtonHint : Qt::WindowType(0)));
    auto* layout = new QVBoxLayout(w);
    whatLabel_ = new QLabel(w);
    whatLabel_->setObjectName(QStringLiteral("What"));
    whatLabel_->setMinimumWidth(320);
    detailLabel_ = new QLabel(w);
    detailLabel_->setObjectName(QStringLiteral("Detail"));
    bar_ = new QProgressBar(w);
    bar_->setTextVisible(false);
    countLabel_ = new QLabel(w);
    countLabel_->setObjectName(QStringLiteral("Count"));
    countLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(whatLabel_);
    layout->addWidget(detailLabel_);
    layout->addWidget(bar_);
    layout->addWidget(countLabel_);
    if (cancellable_) {
        auto* row = new QHBoxLayout;
        stop_ = new QPushButton(QStringLiteral("中止"), w);
        stop_->setObjectName(QStringLiteral("Stop"));
        stop_->setAutoDefault(false);
        QObject::connect(stop_, &QPushButton::clicked, w, [this] { cancel(); });
        row->addStretch();
        row->addWidget(stop_);
        row->addStretch();
        layout->addLayout(row);
    }
    window_ = w;
    refresh();
    w->adjustSize();
    if (parent) w->move(parent->frameGeometry().center() - w->rect().center());
    w->show();
}

void RunProgress::paint() {
    if (window_ && window_->isVisible()) window_->repaint();
}

void RunProgress::refresh() {
    if (!window_) return;
    whatLabel_->setText(what_);
    detailLabel_->setText(detail_);
    detailLabel_->setVisible(!detail_.isEmpty());
    countLabel_->setText(countText());
    if (total_ > 0) {
        bar_->setRange(0, 1000);
        bar_->setValue(int(std::min(done_, total_) * 1000 / total_));
    } else {
        bar_->setRange(0, 0);  // busy, the whole not known yet
    }
}

}  // namespace pelkan::ui
