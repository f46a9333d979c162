/*
 * Gathers the events of indexed widgets and emits them again as signals that carry the member's
 * index. addWidget() wires each member: value signals depend on the widget's kind, keys come
 * through eventFilter(), and entries and leaves come from the application-wide EntryEvents,
 * narrowed to members by indexOf().
 */
#include "platform/ui/ControlArray.h"

#include "platform/ui/EntrySelection.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace pelkan::ui {

int ControlArrayBase::lbound() const { return widgets_.isEmpty() ? -1 : widgets_.firstKey(); }
int ControlArrayBase::ubound() const { return widgets_.isEmpty() ? -1 : widgets_.lastKey(); }

int ControlArrayBase::indexOf(const QObject* control) const {
    for (auto it = widgets_.constBegin(); it != widgets_.constEnd(); ++it)
        if (it.value() == control) return it.key();
    return -1;
}

QWidget* ControlArrayBase::widgetAt(int index) const { return widgets_.value(index).data(); }

// Both checks come before anything is stored or connected, so a throw leaves the array as it was.
void ControlArrayBase::addWidget(int index, QWidget* w) {
    if (!w) throw std::invalid_argument("control array member is null");
    if (widgets_.contains(index)) throw std::invalid_argument("control array index is already taken");
    widgets_.insert(index, w);
    w->installEventFilter(this);
    // Connected once for the whole array, with the first member; a connection per member would
    // emit each entry several times.
    if (!listening_) {
        // Its members' entries and leaves are the rule's.
        listening_ = true;
        connect(EntryEvents::instance(), &EntryEvents::entered, this, [this](QWidget* box) {
            if (const int i = indexOf(box); i >= 0) Q_EMIT gotFocus(i);
        });
        connect(EntryEvents::instance(), &EntryEvents::left, this, [this](QWidget* box) {
            if (const int i = indexOf(box); i >= 0) Q_EMIT lostFocus(i);
        });
        StartEntryRule();
    }
    // The index is captured because the stored QPointer is already null when destroyed is emitted,
    // so indexOf() could not find it. Removal frees the index for another add.
    connect(w, &QObject::destroyed, this, [this, index] { widgets_.remove(index); });
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        connect(b, &QAbstractButton::clicked, this, [this, index] { Q_EMIT clicked(index); });
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textChanged, this, [this, index] { Q_EMIT changed(index); });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // activated comes only from the user's pick, not from the program setting the current
        // index, whereas the text signals also report text set by the program.
        connect(c, &QComboBox::activated, this, [this, index] { Q_EMIT clicked(index); });
        connect(c, &QComboBox::editTextChanged, this, [this, index] { Q_EMIT changed(index); });
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        connect(t, &QPlainTextEdit::textChanged, this, [this, index] { Q_EMIT changed(index); });
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        connect(t, &QTextEdit::textChanged, this, [this, index] { Q_EMIT changed(index); });
    }
}

bool ControlArrayBase::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOf(watched);
    if (index < 0) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        bool discard = false;
        // Handlers must be connected directly: discard is a local read as soon as the emit
        // returns, and true keeps the key from the member.
        Q_EMIT keyPress(index, static_cast<QKeyEvent*>(event), &discard);
        return discard;
    }
    default: break;
    }
    return false;
}

}  // namespace pelkan::ui
