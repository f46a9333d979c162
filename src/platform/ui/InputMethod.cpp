#include "platform/ui/InputMethod.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace pelkan::ui {
namespace {

bool isTextControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

void applyOne(QWidget* w, bool open) {
    const Qt::InputMethodHints latin = Qt::ImhLatinOnly | Qt::ImhPreferLatin;
    w->setAttribute(Qt::WA_InputMethodEnabled, open);
    w->setInputMethodHints(open ? (w->inputMethodHints() & ~latin) : (w->inputMethodHints() | latin));
    if (w->hasFocus()) {
        QInputMethod* im = QGuiApplication::inputMethod();
        if (!open) im->commit();  // text being composed is kept, not lost
        im->update(Qt::ImEnabled | Qt::ImHints);
    }
}

class AmountKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            switch (k->key()) {
            case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab:
            case Qt::Key_Escape: case Qt::Key_Delete:
                return false;
            default: break;
            }
            // The editing keys (select all, copy, cut, undo, redo) type nothing; a paste only
            // what the box takes.
            for (const auto key : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                   QKeySequence::Undo, QKeySequence::Redo})
                if (k->matches(key)) return false;
            if (k->matches(QKeySequence::Paste)) {
                const QString pasted = QGuiApplication::clipboard()->text();
                return !std::ranges::all_of(pasted, [](QChar c) { return c != u'\b' && isAmountKey(c.unicode()); });
            }
            const QString t = k->text();
            if (t.isEmpty()) return false;
            for (QChar c : t)
                if (!isAmountKey(c.unicode())) return true;
            return false;
        }
        if (e->type() == QEvent::InputMethod) {
            auto* im = static_cast<QInputMethodEvent*>(e);
            for (QChar c : im->commitString())
                if (!isAmountKey(c.unicode())) {
                    // keep the control's state consistent: end the composition with nothing
                    QInputMethodEvent empty;
                    QCoreApplication::sendEvent(parent(), &empty);
                    return true;
                }
        }
        return false;
    }
};

}  // namespace

void setInputMethodOpen(QWidget* w, bool open) {
    if (!w) return;
    if (isTextControl(w)) {
        applyOne(w, open);
        return;
    }
    for (QWidget* child : w->findChildren<QWidget*>())
        // the line edit inside a combo or spin box follows its owner
        if (isTextControl(child) && !qobject_cast<QComboBox*>(child->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(child->parentWidget()))
            applyOne(child, open);
}

bool isInputMethodOpen(const QWidget* w) {
    return w && w->testAttribute(Qt::WA_InputMethodEnabled) && !(w->inputMethodHints() & Qt::ImhLatinOnly);
}

bool isAmountKey(int charCode) {
    return charCode == 8 || charCode == 44 || charCode == 46 || (charCode >= 48 && charCode <= 57);
}

void installAmountKeyFilter(QWidget* w) {
    if (w) w->installEventFilter(new AmountKeyFilter(w));
}

}  // namespace pelkan::ui

namespace pelkan {

void OpenIme(QWidget* w, int /*mode*/) { ui::setInputMethodOpen(w, true); }

void CloseIme(QWidget* w) { ui::setInputMethodOpen(w, false); }

bool IsNumericKey(int keyAscii) { return ui::isAmountKey(keyAscii); }

}  // namespace pelkan
