#include "platform/ui/KeyPreview.h"

#include "platform/ui/EntrySelection.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace pelkan::ui {
namespace {

// Sits on the application: a key goes first to the focused control, not to the form, and on up
// through the control's parents; the form sees it at the first of these deliveries only.
class KeyPreviewFilter : public QObject {
public:
    KeyPreviewFilter(QWidget* form, std::function<bool(QKeyEvent*)> handler)
        : QObject(form), form_(form), handler_(std::move(handler)) {
        InstallApplicationFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (passing_ || event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w != form_ && !form_->isAncestorOf(w))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QPointer<QWidget> target(w);
        if (handler_(key))
            return true;
        if (!target)
            return true;  // the key's action took the control away
        // The control has the key once; its way up to the form is not previewed again.
        std::unique_ptr<QEvent> copy(key->clone());
        passing_ = true;
        QCoreApplication::sendEvent(target, copy.get());
        passing_ = false;
        // The copy has already gone the whole way up; an unaccepted original would be handed to
        // each parent in turn and previewed again at every one of them.
        key->setAccepted(true);
        return true;
    }

private:
    QWidget* form_;
    std::function<bool(QKeyEvent*)> handler_;
    bool passing_ = false;
};

// Without this, a button that is not a dialog's auto-default ignores Enter altogether.
class ButtonEnter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat()) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        // An auto-default button presses itself; a default one is pressed by its dialog.
        if (!button || !button->hasFocus() || !button->isEnabled() || button->autoDefault() || button->isDefault())
            return false;
        button->click();
        return true;
    }
};

}  // namespace

void PressFocusedButtonsOnEnter() {
    static ButtonEnter* filter = nullptr;
    if (filter) return;
    filter = new ButtonEnter(qApp);
    InstallApplicationFilter(filter);
}

void installKeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler) {
    new KeyPreviewFilter(form, std::move(handler));
}

}  // namespace pelkan::ui
