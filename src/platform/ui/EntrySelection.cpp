// The one rule of entry into a box, and the selection of its text on entry.
#include "platform/ui/EntrySelection.h"

#include "platform/ui/FunctionKeys.h"
#include "platform/ui/WheelRule.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <list>
#include <memory>
#include <vector>

namespace pelkan::ui {

EntryEvents* EntryEvents::instance() {
    static QPointer<EntryEvents> events;
    if (!events && qApp)
        events = new EntryEvents(qApp);
    return events;
}

namespace {

// The window's activation coming and going moves the focus for this reason, and so does a popup.
bool byActivation(const QFocusEvent* e) {
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

bool isFunctionKey(const QEvent* e) { return FunctionKeyIndex(e) >= 0; }

// What a box shows, for telling the program's writing from the user's.
QString textOf(const QWidget* w) {
    const auto* e = qobject_cast<const QLineEdit*>(w);
    return e ? e->text() : QString();
}

constexpr const char* kWatched = "pelkan_entry_watched";

// Sits first on the application and settles every focus event of a widget once, before any
// filter or handler of the widget sees it, and says the entries and leaves it finds.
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
        QWidget* window = to->window();
        Window& s = stateOf(window);
        if (s.in && s.in == window->focusWidget())
            s.in = nullptr;
    }

    void putFirst() {
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }

    void gate(QWidget* box, std::function<bool()> takes) {
        if (!gates_.contains(box))
            connect(box, &QObject::destroyed, this, [this, box] { gates_.remove(box); });
        gates_.insert(box, std::move(takes));
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e == resending_ || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::FocusIn: return focusIn(w, static_cast<QFocusEvent*>(e));
        case QEvent::FocusOut: return focusOut(w, static_cast<QFocusEvent*>(e));
        case QEvent::KeyPress:
        case QEvent::InputMethod: return typing(w, e);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            // A box that refused the click's focus takes nothing else of it either.
            return !w->hasFocus() && refusesClick(w);
        default: return false;
        }
    }

private:
    using QObject::QObject;

    struct Window {
        QPointer<QWidget> window;
        QPointer<QWidget> in;    // the box entered and not left
        QPointer<QWidget> held;  // the box that held the focus when the window lost it
        QString known;           // what the box in (or held) showed at its entry or the user's last edit
        bool anew = false;       // a function key moved the program under it: it is entered anew
    };
    struct Leave {
        QPointer<QWidget> box, window;
        bool arrived = false;  // the focus arrived somewhere in the window meanwhile
    };

    Window& stateOf(QWidget* window) {
        windows_.remove_if([](const Window& w) { return !w.window; });
        for (Window& w : windows_)
            if (w.window == window)
                return w;
        windows_.push_back({QPointer<QWidget>(window), {}, {}, {}, false});
        return windows_.back();
    }

    Leave* leaving(const QWidget* window) {
        for (auto it = leaves_.rbegin(); it != leaves_.rend(); ++it)
            if (it->window == window)
                return &*it;
        return nullptr;
    }

    bool refusesClick(const QWidget* box) const {
        const auto it = gates_.constFind(box);
        return it != gates_.constEnd() && it.value() && !it.value()();
    }

    // The program replaced what the box shows, or moved under it: the box is entered anew.
    static bool replaced(const Window& s, const QWidget* box) { return s.anew || textOf(box) != s.known; }


    // Tells the screens of the entry. Returns whether the box gave the focus away meanwhile (its
    // rules let it take none): then its own handling of the focus (a caret) is not run.
    bool enter(QWidget* box, bool anew = false) {
        QWidget* window = box->window();
        Window& s = stateOf(window);
        s.in = box;
        s.anew = false;
        s.known = textOf(box);
        watch(box);
        const QPointer<QWidget> b(box);
        const QWidget* outer = anewEntry_;
        anewEntry_ = anew ? box : nullptr;
        Q_EMIT EntryEvents::instance()->entered(box);
        anewEntry_ = outer;
        if (!b)
            return true;
        Window& after = stateOf(window);
        if (after.in == b)
            after.known = textOf(b);  // the entry's own writing is no replacing
        return window->focusWidget() != b;
    }

    // Tells the screens of the leave, and delivers its focus event (when there is one) inside
    // its scope, so that whatever arrives meanwhile is settled once the leave is done.
    void leave(QWidget* box, QEvent* e) {
        leaves_.push_back({QPointer<QWidget>(box), QPointer<QWidget>(box->window()), false});
        const QPointer<QWidget> b(box);
        Q_EMIT EntryEvents::instance()->left(box);
        if (e && b) {
            const QEvent* outer = resending_;
            resending_ = e;
            QCoreApplication::sendEvent(b, e);
            resending_ = outer;
        }
        const Leave done = leaves_.back();
        leaves_.pop_back();
        afterLeave(done);
    }

    bool focusOut(QWidget* box, QFocusEvent* e) {
        QWidget* window = box->window();
        Window& s = stateOf(window);
        if (byActivation(e)) {
            // The window loses the focus: the box the user is in holds it meanwhile.
            s.held = s.in;
            s.in = nullptr;
            return false;
        }
        if (box != s.in)
            return false;  // never entered: the focus only passed through it
        if (e->reason() == Qt::MouseFocusReason) {
            QWidget* to = QApplication::focusWidget();
            if (to && to != box && to->window() == window && refusesClick(to)) {
                // The click into a box that takes no entry brings it no focus: the box the
                // user is in keeps it, neither left nor entered, its selection as it was.
                box->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        s.in = nullptr;
        s.anew = false;
        leave(box, e);
        return true;
    }

    bool focusIn(QWidget* box, QFocusEvent* e) {
        QWidget* window = box->window();
        if (Leave* l = leaving(window)) {
            l->arrived = true;  // settled when the leave is done
            return false;
        }
        Window& s = stateOf(window);
        if (box == s.in)
            return false;
        const QPointer<QWidget> held = s.held;
        s.held = nullptr;
        if (byActivation(e) && held == box) {
            // Given back to the box that held it: no entry while it shows what it showed.
            if (!replaced(s, box)) {
                s.in = box;
                return false;
            }
            return enter(box, true);
        }
        if (held && byActivation(e) && held->window() == window && !replaced(s, held)) {
            // The program moved the focus while the window had lost it: the box that held it is
            // left first, as it would have been had the window been active; one whose text the
            // program replaced meanwhile holds nothing of the user's to leave.
            leave(held, nullptr);
            if (QApplication::focusWidget() != box)
                return false;  // its leaving took the focus elsewhere
        }
        return enter(box);
    }

    // A key for the box the user is in: a function key moves the program under it; any other
    // finds it entered anew first where the program replaced its text.
    bool typing(QWidget* box, QEvent* e) {
        QWidget* window = box->window();
        Window& s = stateOf(window);
        if (s.in != box || QApplication::focusWidget() != box || leaving(window))
            return false;
        if (isFunctionKey(e)) {
            s.anew = true;
            settleLater();
            return false;
        }
        if (!replaced(s, box))
            return false;
        enter(box, true);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == box)
            return false;
        // Its entry passed the focus on: the key goes where the focus went.
        const std::unique_ptr<QEvent> copy(e->clone());
        QCoreApplication::sendEvent(now, copy.get());
        return true;
    }

    // Follows what the program writes into the boxes the user is in.
    void watch(QWidget* box) {
        auto* e = qobject_cast<QLineEdit*>(box);
        if (!e || e->property(kWatched).toBool())
            return;
        e->setProperty(kWatched, true);
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            Window& s = stateOf(e->window());
            if (s.in == e || s.held == e)
                s.known = e->text();
        });
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            const Window& s = stateOf(e->window());
            if (s.in == e)
                settleLater();
        });
    }

    void settleLater() {
        if (settling_)
            return;
        settling_ = true;
        QTimer::singleShot(0, this, [this] {
            settling_ = false;
            settle();
        });
    }

    // The box the user is in, where the program replaced its text or moved under it, is
    // entered anew, so that what is typed next replaces what it shows.
    void settle() {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return;
        QWidget* window = focus->window();
        const Window& s = stateOf(window);
        if (s.in == focus && !leaving(window) && replaced(s, focus))
            enter(focus, true);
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
            // Put back into the box it left (a refusal): it goes on with its text, no entry;
            // a text the program put back in place of the user's enters it anew.
            if (active) {
                s.in = now;
                settleLater();
            } else {
                s.held = now;
            }
            return;
        }
        if (active && l.arrived && now != s.in)
            enter(now);  // it arrived while the box was being left: it is entered now
    }

public:
    bool enteringAnew(const QWidget* box) const { return box && anewEntry_ == box; }

private:
    std::list<Window> windows_;
    const QWidget* anewEntry_ = nullptr;  // the box being entered anew, while that is told
    std::vector<Leave> leaves_;
    QHash<const QWidget*, std::function<bool()>> gates_;
    const QEvent* resending_ = nullptr;
    bool settling_ = false;
};

constexpr const char* kName = "pelkan_entry_selection";

// One per box: swallows the click that would undo the selection of an entry.
class EntrySelection : public QObject {
public:
    explicit EntrySelection(QLineEdit* box) : QObject(box), box_(box) {
        setObjectName(QString::fromLatin1(kName));
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this] { typed_ = true; });
        connect(EntryEvents::instance(), &EntryEvents::left, this, [this](QWidget* w) {
            if (w == box_)
                clicking_ = untilTyped_ = false;
        });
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
        default: break;
        }
        return false;
    }

private:
    QLineEdit* box_;
    bool clicking_ = false, untilTyped_ = false, typed_ = false;
};

}  // namespace

void StartEntryRule() { EntryRule::instance(); }

bool EnteredAnew(const QWidget* box) {
    const EntryRule* rule = EntryRule::instance();
    return rule && rule->enteringAnew(box);
}

// On from the application's start: a rule started by the first screen would take every box for
// one never entered, as it saw none of the arrivals before.
static void startWithTheApplication() {
    StartEntryRule();
    StartWheelRule();  // linked with the rule of entry, so every screen has both
}
Q_COREAPP_STARTUP_FUNCTION(startWithTheApplication)

void OnEntry(QWidget* screen, std::function<void(QWidget*)> entered, std::function<void(QWidget*)> left) {
    StartEntryRule();
    const auto mine = [screen](const QWidget* w) { return w == screen || screen->isAncestorOf(w); };
    QMetaObject::Connection in, out;
    if (entered)
        in = QObject::connect(EntryEvents::instance(), &EntryEvents::entered, screen, [mine, entered](QWidget* w) {
            if (mine(w))
                entered(w);
        });
    if (left)
        out = QObject::connect(EntryEvents::instance(), &EntryEvents::left, screen, [mine, left](QWidget* w) {
            if (mine(w))
                left(w);
        });
    // A screen says it is destroyed once its own part is gone and before its boxes are deleted,
    // each handing its focus on as it goes: their last leaving must not reach the handlers.
    QObject::connect(screen, &QObject::destroyed, [in, out] {
        QObject::disconnect(in);
        QObject::disconnect(out);
    });
}

void PassFocus(QWidget* to) {
    if (!to)
        return;
    if (EntryRule* rule = EntryRule::instance())
        rule->passOver(to);
    to->setFocus();
}

void TakesEntryWhen(QWidget* box, std::function<bool()> takes) {
    if (EntryRule* rule = box ? EntryRule::instance() : nullptr)
        rule->gate(box, std::move(takes));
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
