#include "platform/ui/EntrySelection.h"

#include "platform/ui/WheelRule.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace pelkan::ui {

namespace {

// The window's activation coming and going moves the focus for this reason, and so does a popup.
bool byActivation(const QEvent* e) {
    const Qt::FocusReason why = static_cast<const QFocusEvent*>(e)->reason();
    return why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason;
}

bool isFocusEvent(const QEvent* e) { return e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut; }

// A box given back with another text than it held (the program wrote it meanwhile) is entered.
QString textOf(const QWidget* w) {
    const auto* e = qobject_cast<const QLineEdit*>(w);
    return e ? e->text() : QString();
}

// Sits first on the application and settles every focus event of a widget once, before any
// filter of the widget asks about it.
class EntryRule : public QObject {
public:
    static EntryRule* instance() {
        static QPointer<EntryRule> rule;
        if (!rule && qApp) {
            rule = new EntryRule(qApp);
            qApp->installEventFilter(rule);
        }
        return rule;
    }

    // The box that has the focus in to's window was no stop: it is not left.
    void passOver(QWidget* to) {
        Window& s = stateOf(to->window());
        if (s.in && s.in == QApplication::focusWidget())
            s.in = nullptr;
    }

    void putFirst() {
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }

    bool verdict(QWidget* box, const QEvent* e) {
        if (const Verdict* v = settled(box, e))
            return v->yes;
        const bool yes = settle(box, e);
        remember(box, e, yes);
        return yes;
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!isFocusEvent(e) || !o->isWidgetType() || e == resending_)
            return false;
        auto* box = static_cast<QWidget*>(o);
        // First to see it: a verdict found for this address is an earlier event's.
        std::erase_if(verdicts_, [e](const Verdict& v) { return v.event == e; });
        if (!verdict(box, e) || e->type() != QEvent::FocusOut)
            return false;
        // A leave: the box's own filters and handlers see it inside its scope, so that whatever
        // arrives meanwhile is settled once they are done.
        leaves_.push_back({QPointer<QWidget>(box), QPointer<QWidget>(box->window()), false});
        const QEvent* outer = resending_;
        resending_ = e;
        QCoreApplication::sendEvent(box, e);
        resending_ = outer;
        const Leave done = leaves_.back();
        leaves_.pop_back();
        afterLeave(done);
        return true;
    }

private:
    using QObject::QObject;

    struct Window {
        QPointer<QWidget> window;
        QPointer<QWidget> in;    // the box entered and not left
        QPointer<QWidget> held;  // the box that held the focus when the window lost it
        QString heldText;        // what it showed then
    };
    struct Leave {
        QPointer<QWidget> box, window;
        bool arrived = false;  // the focus arrived somewhere in the window meanwhile
    };
    struct Verdict {
        const QEvent* event;
        const QObject* box;
        QEvent::Type type;
        Qt::FocusReason reason;
        bool yes;
    };

    Window& stateOf(QWidget* window) {
        std::erase_if(windows_, [](const Window& w) { return !w.window; });
        for (Window& w : windows_)
            if (w.window == window)
                return w;
        windows_.push_back({QPointer<QWidget>(window), {}, {}, {}});
        return windows_.back();
    }

    Leave* leaving(QWidget* window) {
        for (auto it = leaves_.rbegin(); it != leaves_.rend(); ++it)
            if (it->window == window)
                return &*it;
        return nullptr;
    }

    const Verdict* settled(const QObject* box, const QEvent* e) const {
        const Qt::FocusReason why = static_cast<const QFocusEvent*>(e)->reason();
        for (const Verdict& v : verdicts_)
            if (v.event == e && v.box == box && v.type == e->type() && v.reason == why)
                return &v;
        return nullptr;
    }

    void remember(const QObject* box, const QEvent* e, bool yes) {
        // Only the events being delivered matter: a few dozen cover any nesting.
        if (verdicts_.size() >= 64)
            verdicts_.erase(verdicts_.begin(), verdicts_.begin() + 32);
        verdicts_.push_back({e, box, e->type(), static_cast<const QFocusEvent*>(e)->reason(), yes});
    }

    bool settle(QWidget* box, const QEvent* e) {
        QWidget* window = box->window();
        if (e->type() == QEvent::FocusOut) {
            Window& s = stateOf(window);
            if (byActivation(e)) {
                // The window loses the focus: the box the user is in holds it meanwhile.
                s.held = s.in;
                s.heldText = textOf(s.held);
                s.in = nullptr;
                return false;
            }
            if (box != s.in)
                return false;  // never entered: the focus only passed through it
            s.in = nullptr;
            return true;
        }
        if (Leave* l = leaving(window)) {
            l->arrived = true;  // settled when the leave is done
            return false;
        }
        Window& s = stateOf(window);
        if (box == s.in)
            return false;
        if (byActivation(e) && box == s.held && textOf(box) == s.heldText) {
            s.in = box;
            s.held = nullptr;
            return false;
        }
        const QPointer<QWidget> held = s.held;
        s.held = nullptr;
        if (held && byActivation(e) && held->window() == window) {
            // The program moved the focus while the window had lost it: the box that held it
            // is left first, as it would have been had the window been active.
            s.in = held;
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(held, &out);
            if (QApplication::focusWidget() != box)
                return false;  // its leaving took the focus elsewhere
        }
        stateOf(window).in = box;
        return true;
    }

    void afterLeave(const Leave& l) {
        if (!l.window)
            return;
        QWidget* now = l.window->focusWidget();
        if (!now)
            return;
        const bool active = QApplication::focusWidget() == now;
        Window& s = stateOf(l.window);
        if (now == l.box) {
            // Put back into the box it left (a refusal): it goes on with its text, no entry.
            if (active) {
                s.in = now;
            } else {
                s.held = now;
                s.heldText = textOf(now);
            }
            return;
        }
        if (active && l.arrived && now != s.in) {
            // It arrived while the box was being left: it is entered now.
            QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(now, &in);
        }
    }

    std::vector<Window> windows_;
    std::vector<Leave> leaves_;
    std::vector<Verdict> verdicts_;
    const QEvent* resending_ = nullptr;
};

constexpr const char* kName = "pelkan_entry_selection";

// One per box: swallows the click that would undo the selection of an entry.
class EntrySelection : public QObject {
public:
    explicit EntrySelection(QLineEdit* box) : QObject(box), box_(box) {
        setObjectName(QString::fromLatin1(kName));
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    }

    void enter(Retype retype) {
        untilTyped_ = retype == Retype::ReplaceUntilTyped;
        typed_ = false;
        box_->selectAll();
        // The focus came with a press: the rest of that click leaves the selection alone.
        clicking_ = QGuiApplication::mouseButtons() & Qt::LeftButton;
    }

    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
                break;
            if (!clicking_ && untilTyped_ && !typed_ && box_->hasFocus())
                clicking_ = true;
            if (clicking_) {
                box_->selectAll();
                return true;
            }
            break;
        case QEvent::MouseMove:
            return clicking_;
        case QEvent::MouseButtonRelease:
            if (!clicking_)
                break;
            clicking_ = false;
            box_->selectAll();
            return true;
        case QEvent::FocusOut:
            if (IsEntryFocus(box_, e)) {
                clicking_ = false;
                untilTyped_ = false;
            }
            break;
        default: break;
        }
        return false;
    }

private:
    QLineEdit* box_;
    bool clicking_ = false, untilTyped_ = false, typed_ = false;
};

}  // namespace

bool IsEntryFocus(const QObject* box, const QEvent* e) {
    if (!box || !box->isWidgetType() || !isFocusEvent(e))
        return false;
    EntryRule* rule = EntryRule::instance();
    return rule && rule->verdict(const_cast<QWidget*>(static_cast<const QWidget*>(box)), e);
}

void StartEntryRule() { EntryRule::instance(); }

// On from the application's start: a rule started by the first question about a leave would
// take every box for one never entered, as it saw none of the arrivals before.
static void startWithTheApplication() {
    StartEntryRule();
    StartWheelRule();  // linked with the rule of entry, so every screen has both
}
Q_COREAPP_STARTUP_FUNCTION(startWithTheApplication)

void PassFocus(QWidget* to) {
    if (!to)
        return;
    if (EntryRule* rule = EntryRule::instance())
        rule->passOver(to);
    to->setFocus();
}

void InstallApplicationFilter(QObject* filter) {
    qApp->installEventFilter(filter);
    if (EntryRule* rule = EntryRule::instance())
        rule->putFirst();
}

void KeepRefused(QLineEdit* box) {
    if (!box)
        return;
    box->setFocus();
    box->selectAll();
    QTimer::singleShot(0, box, [box] {
        // Still the box the user is in (its window may wait for its activation).
        if (box->window()->focusWidget() == box)
            box->selectAll();
    });
}

void SelectOnEntry(QLineEdit* box, Retype retype) {
    if (!box)
        return;
    StartEntryRule();
    // Found by its name: it declares no meta-object of its own for a cast to find it by.
    QObject* found = box->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
    auto* s = found ? static_cast<EntrySelection*>(found) : new EntrySelection(box);
    s->enter(retype);
}

}  // namespace pelkan::ui
