#pragma once
// Watches the progress windows of the runs a test starts: each window comes up at once and is
// brought up to date at every step, what it showed is kept line by line, and 中止 can be clicked
// once a run has done a given count, as the user clicks it.
#include "platform/ui/RunProgress.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace pelkan::test {

// Whether a run's progress window is still up (or a run still going) once the run is over.
inline bool progressWindowOpen() {
    if (ui::RunProgress::current()) return true;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("RunProgress") && w->isVisible()) return true;
    return false;
}

class ProgressWatch {
public:
    ProgressWatch() {
        ui::RunProgress::setShowAfter(0);
        ui::RunProgress::setPumpEvery(0);
        ui::RunProgress::setHook([this](ui::RunProgress& p) { seen(p); });
    }
    ~ProgressWatch() {
        ui::RunProgress::setHook({});
        ui::RunProgress::setShowAfter(ui::RunProgress::kShowAfterMs);
        ui::RunProgress::setPumpEvery(ui::RunProgress::kPumpMs);
    }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    // The next run with a known whole (whose work reads `what`, when given) is stopped once it
    // has done `done` of it.
    void stopAt(qint64 done, const QString& what = {}) {
        stopAt_ = done;
        stopWhat_ = what;
    }
    // Whether a run was stopped, and whether it then offered no 中止 at all.
    bool stopped() const { return stopped_; }
    bool refused() const { return refused_; }

    // "title | what | count" of each state a visible window showed, in its labels.
    QStringList shown;
    bool showed(const QString& title, const QString& count) const {
        for (const QString& line : shown)
            if (line.startsWith(title + QStringLiteral(" | ")) && line.endsWith(QStringLiteral(" | ") + count)) return true;
        return false;
    }
    // Each line under the work a window showed (who or what was in hand).
    QStringList details;
    QString listing() const { return shown.join(QStringLiteral("\n")); }

private:
    static QString label(QDialog* w, const char* name) {
        auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }
    void seen(ui::RunProgress& p) {
        QDialog* w = p.window();
        if (w && w->isVisible()) {
            const QString line = w->windowTitle() + QStringLiteral(" | ") + label(w, "What") + QStringLiteral(" | ") + label(w, "Count");
            if (shown.isEmpty() || shown.last() != line) shown << line;
            const QString detail = label(w, "Detail");
            if (!detail.isEmpty() && (details.isEmpty() || details.last() != detail)) details << detail;
        }
        if (stopAt_ < 0 || p.total() <= 0 || p.done() < stopAt_ || !p.what().contains(stopWhat_)) return;
        stopAt_ = -1;
        auto* stop = w ? w->findChild<QPushButton*>(QStringLiteral("Stop")) : nullptr;
        if (stop && stop->isEnabled()) {
            stop->click();
            stopped_ = true;
        } else {
            refused_ = true;
        }
    }

    qint64 stopAt_ = -1;
    QString stopWhat_;
    bool stopped_ = false, refused_ = false;
};

}  // namespace pelkan::test
