#include "platform/ui/WheelRule.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTabBar>
#include <QWheelEvent>

namespace pelkan::ui {

namespace {

// What the wheel turns: a list, a spin box, a tab bar (its page changes under the wheel).
bool turns(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w);
}

// The box a wheel event aimed at w would turn (w itself or the box it is part of).
QWidget* turnedBy(QWidget* w) {
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (turns(p))
            return p;
    return nullptr;
}

class WheelRule : public QObject {
public:
    static WheelRule* instance() {
        static QPointer<WheelRule> rule;
        if (!rule && qApp) {
            rule = new WheelRule(qApp);
            qApp->installEventFilter(rule);
        }
        return rule;
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Polish) {
            // The wheel would give these boxes the focus before turning them: only a click or
            // a key enters them.
            if (turns(w) && w->focusPolicy() == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (e->type() != QEvent::Wheel)
            return false;
        QWidget* box = turnedBy(w);
        if (!box || box->hasFocus())
            return false;
        // Not entered: the wheel goes on to what holds the box, as it goes past any widget that
        // takes none (a scrolled page scrolls on).
        auto* wheel = static_cast<QWheelEvent*>(e);
        for (QWidget* holder = box->parentWidget(); holder; holder = holder->parentWidget()) {
            QWheelEvent passed(holder->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                               wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                               wheel->phase(), wheel->inverted(), wheel->source());
            passed.setAccepted(false);
            QCoreApplication::sendEvent(holder, &passed);
            if (passed.isAccepted() || holder->isWindow())
                break;
        }
        return true;
    }

private:
    using QObject::QObject;
};

}  // namespace

void StartWheelRule() { WheelRule::instance(); }

}  // namespace pelkan::ui
