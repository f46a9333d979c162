#include "platform/ui/KeyboardReach.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>

namespace pelkan::ui {

namespace {

// Brings the part [near, far) of a line of extent into view by moving bar.
void bringIntoView(QScrollBar* bar, int nearEdge, int farEdge, int extent) {
    int move = 0;
    if (farEdge > extent) move = farEdge - extent;
    if (nearEdge - move < 0) move = nearEdge;  // a control larger than the view shows its start
    if (move != 0) bar->setValue(bar->value() + move);
}

void scrollTo(QMdiArea* area, QWidget* w) {
    QWidget* view = area->viewport();
    if (!view->isAncestorOf(w) || qobject_cast<QMdiSubWindow*>(w)) return;
    const QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
    bringIntoView(area->horizontalScrollBar(), r.left(), r.right() + 1, view->width());
    const QRect after(w->mapTo(view, QPoint(0, 0)), w->size());
    bringIntoView(area->verticalScrollBar(), after.top(), after.bottom() + 1, view->height());
}

// Ctrl+Tab and its kin, as they come up from the focused control unused.
class PageKeys : public QObject {
public:
    PageKeys(QTabBar* bar, QWidget* scope) : QObject(scope), bar_(bar) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !bar_) return QObject::eventFilter(watched, e);
        const auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & Qt::ControlModifier)) return false;
        int step = 0;
        switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_PageDown: step = (k->modifiers() & Qt::ShiftModifier) && k->key() == Qt::Key_Tab ? -1 : 1; break;
        case Qt::Key_Backtab:
        case Qt::Key_PageUp: step = -1; break;
        default: return false;
        }
        const int count = bar_->count();
        int page = bar_->currentIndex();
        for (int pass = 0; pass < count; ++pass) {
            page = (page + step + count) % count;
            if (bar_->isTabEnabled(page)) {
                bar_->setCurrentIndex(page);
                break;
            }
        }
        return true;
    }

private:
    QPointer<QTabBar> bar_;
};

}  // namespace

void ScrollToFocus(QMdiArea* area) {
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now) scrollTo(area, now);
    });
}

void PagesByKeyboard(QTabBar* bar, QWidget* scope) {
    bar->setFocusPolicy(Qt::StrongFocus);
    scope->installEventFilter(new PageKeys(bar, scope));
}

}  // namespace pelkan::ui
