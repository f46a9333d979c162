#include "platform/ui/EntrySelection.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace pelkan::ui {

bool IsEntryFocus(const QEvent* e) {
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason why = static_cast<const QFocusEvent*>(e)->reason();
    return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
}

namespace {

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
            if (IsEntryFocus(e)) {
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
    // Found by its name: it declares no meta-object of its own for a cast to find it by.
    QObject* found = box->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
    auto* s = found ? static_cast<EntrySelection*>(found) : new EntrySelection(box);
    s->enter(retype);
}

}  // namespace pelkan::ui
