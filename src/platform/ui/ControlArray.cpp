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

void ControlArrayBase::addWidget(int index, QWidget* w) {
    if (!w) throw std::invalid_argument("control array member is null");
    if (widgets_.contains(index)) throw std::invalid_argument("control array index is already taken");
    widgets_.insert(index, w);
    w->installEventFilter(this);
    StartEntryRule();  // its members' entries are settled by the rule
    connect(w, &QObject::destroyed, this, [this, index] { widgets_.remove(index); });
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        connect(b, &QAbstractButton::clicked, this, [this, index] { Q_EMIT clicked(index); });
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textChanged, this, [this, index] { Q_EMIT changed(index); });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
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
    // By the one rule of entry: the window's activation coming and going back to the same member
    // neither enters nor leaves it.
    case QEvent::FocusIn: if (IsEntryFocus(watched, event)) Q_EMIT gotFocus(index); break;
    case QEvent::FocusOut: if (IsEntryFocus(watched, event)) Q_EMIT lostFocus(index); break;
    case QEvent::KeyPress: {
        bool discard = false;
        Q_EMIT keyPress(index, static_cast<QKeyEvent*>(event), &discard);
        return discard;
    }
    default: break;
    }
    return false;
}

}  // namespace pelkan::ui
