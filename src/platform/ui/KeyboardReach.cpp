#include "platform/ui/KeyboardReach.h"

#include "platform/ui/EntrySelection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>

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

// A solid frame of width pixels in colour, just inside r.
void drawFocusFrame(QPainter* p, const QRect& r, const QColor& colour, int width) {
    if (r.width() < 2 * width + 1 || r.height() < 2 * width + 1) return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(Qt::NoPen);
    p->setBrush(colour);
    p->drawRect(r.left(), r.top(), r.width(), width);
    p->drawRect(r.left(), r.bottom() - width + 1, r.width(), width);
    p->drawRect(r.left(), r.top(), width, r.height());
    p->drawRect(r.right() - width + 1, r.top(), width, r.height());
    p->restore();
}

// The focused control's frame in its own text colour: two pixels round a button's, a check
// box's, an option's, a drop-down's or a tab's caption, one round a cell of a list or grid. The
// buttons', drop-downs' and tabs' frames are drawn here, as the toolkit's style asks for none there;
// check boxes and options ask for theirs.
class PlainFocusStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement ce, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
        QProxyStyle::drawControl(ce, o, p, w);
        if (!o || !(o->state & State_HasFocus)) return;
        QRect around;
        switch (ce) {
        case CE_PushButton: around = subElementRect(SE_PushButtonFocusRect, o, w); break;
        // The current tab of a focused strip: round its caption, inside the tab.
        case CE_TabBarTabLabel: around = subElementRect(SE_TabBarTabText, o, w).adjusted(-3, -1, 3, 1) & o->rect; break;
        default: return;
        }
        const QPalette::ColorRole role = ce == CE_PushButton ? QPalette::ButtonText : QPalette::WindowText;
        drawFocusFrame(p, around, o->palette.color(QPalette::Active, role), 2);
    }
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* o, QPainter* p, const QWidget* w) const override {
        QProxyStyle::drawComplexControl(cc, o, p, w);
        if (cc != CC_ComboBox || !o || !(o->state & State_HasFocus)) return;
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(o);
        if (!combo || combo->editable) return;  // an editable one shows its caret
        drawFocusFrame(p, subElementRect(SE_ComboBoxFocusRect, o, w), o->palette.color(QPalette::Active, QPalette::ButtonText), 2);
    }
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
        if (pe != PE_FrameFocusRect || !o) {
            QProxyStyle::drawPrimitive(pe, o, p, w);
            return;
        }
        const bool cell = qobject_cast<const QAbstractItemView*>(w);
        QPalette::ColorRole role = w ? w->foregroundRole() : QPalette::WindowText;
        if (o->state & State_Selected) role = QPalette::HighlightedText;
        else if (cell) role = QPalette::Text;
        drawFocusFrame(p, o->rect, o->palette.color(QPalette::Active, role), cell ? 1 : 2);
    }
};

constexpr const char* kPagesBar = "pelkanPagesBar";

// The strip whose pages the keys turn for the control w: a strip itself, the strip of the tab
// control w lies in, or the strip a window of w's gave for its pages.
QTabBar* pagesOf(QWidget* w) {
    if (auto* bar = qobject_cast<QTabBar*>(w)) return bar;
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) return tabs->tabBar();
        if (auto* bar = p->property(kPagesBar).value<QTabBar*>()) return bar;
        if (p->isWindow()) break;
    }
    return nullptr;
}

int stepOf(const QKeyEvent* k) {
    if (!(k->modifiers() & Qt::ControlModifier)) return 0;
    switch (k->key()) {
    case Qt::Key_Tab: return k->modifiers() & Qt::ShiftModifier ? -1 : 1;
    case Qt::Key_Backtab: return -1;
    case Qt::Key_PageDown: return 1;
    case Qt::Key_PageUp: return -1;
    default: return 0;
    }
}

// Ahead of the frame's filter, which takes Ctrl+Tab for its windows wherever the focus is; it is
// put first again whenever the focus moves, as the frame puts its own in when it is shown.
class PageKeys : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const int step = stepOf(static_cast<QKeyEvent*>(e));
        if (step == 0) return false;
        QTabBar* bar = pagesOf(static_cast<QWidget*>(watched));
        if (!bar || !bar->isVisible() || !bar->isEnabled() || bar->count() < 2) return false;
        const int count = bar->count();
        int page = bar->currentIndex();
        for (int pass = 0; pass < count; ++pass) {
            page = (page + step + count) % count;
            if (bar->isTabEnabled(page)) {
                bar->setCurrentIndex(page);
                break;
            }
        }
        return true;
    }
};

}  // namespace

void ScrollToFocus(QMdiArea* area) {
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (!now) return;
        scrollTo(area, now);
        // Once more when the area has settled its scroll bars: one that appears takes room
        // from the view.
        QTimer::singleShot(0, now, [area = QPointer<QMdiArea>(area), now] {
            if (area && now->hasFocus()) scrollTo(area, now);
        });
    });
}

namespace {

// Widens each bar's range to bring the far edge of the windows into the view as it is now.
class WindowsReach : public QObject {
public:
    explicit WindowsReach(QMdiArea* area) : QObject(area), area_(area) {
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            connect(bar, &QScrollBar::rangeChanged, this, [this] { widen(); });
        // The area may leave a range as it was when the view shrinks under a bar that comes up,
        // or when a window is placed or moved: looked at again once it has settled its bars.
        area->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (o == area_->viewport()) static_cast<QChildEvent*>(e)->child()->installEventFilter(this);
            break;
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            if (!due_) {
                due_ = true;
                QMetaObject::invokeMethod(this, [this] {
                    due_ = false;
                    widen();
                }, Qt::QueuedConnection);
            }
            break;
        default: break;
        }
        return false;
    }

private:
    void widen() {
        const QWidget* view = area_->viewport();
        const QRect windows = view->childrenRect();
        if (windows.isEmpty()) return;
        for (QScrollBar* bar : {area_->horizontalScrollBar(), area_->verticalScrollBar()}) {
            const bool horizontal = bar->orientation() == Qt::Horizontal;
            if (horizontal && area_->isRightToLeft()) continue;  // that one counts from the other edge
            const int farEdge = horizontal ? windows.right() + 1 : windows.bottom() + 1;
            const int most = bar->value() + farEdge - (horizontal ? view->width() : view->height());
            if (most > bar->maximum()) bar->setMaximum(most);
        }
    }
    QMdiArea* area_;
    bool due_ = false;
};

}  // namespace

void ReachEveryWindow(QMdiArea* area) { new WindowsReach(area); }

void TurnPagesByKeyboard() {
    static PageKeys* keys = nullptr;
    if (keys) return;
    keys = new PageKeys(qApp);
    InstallApplicationFilter(keys);
    QObject::connect(qApp, &QApplication::focusChanged, keys, [] { InstallApplicationFilter(keys); });
}

void ShowFocusPlainly() {
    if (dynamic_cast<PlainFocusStyle*>(QApplication::style())) return;
    QApplication::setStyle(new PlainFocusStyle(QApplication::style()->name()));
}

void PagesByKeyboard(QTabBar* bar, QWidget* scope) {
    TurnPagesByKeyboard();
    bar->setFocusPolicy(Qt::StrongFocus);
    scope->setProperty(kPagesBar, QVariant::fromValue(bar));
}

}  // namespace pelkan::ui
