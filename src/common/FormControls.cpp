#include "common/FormControls.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>

namespace pelkan {
namespace {

enum class Kind { Text, Check, Option, Combo, Label, Other, Container };

Kind kindOf(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return Kind::Text;
    if (qobject_cast<const QCheckBox*>(w)) return Kind::Check;
    if (qobject_cast<const QRadioButton*>(w)) return Kind::Option;
    if (qobject_cast<const QComboBox*>(w)) return Kind::Combo;
    if (qobject_cast<const QLabel*>(w)) return Kind::Label;
    // Compound controls: their inner line edits and buttons are theirs, not the screen's.
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
        qobject_cast<const QTabBar*>(w))
        return Kind::Other;
    return Kind::Container;
}

// Every control of root in creation order, looking into frames and panels; windows of their
// own (dialogs) and the subtree skip are not part of it.
template <class F>
void forEachControl(QWidget* root, const QWidget* skip, F&& f) {
    for (QObject* o : root->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w == skip) continue;
        const Kind k = kindOf(w);
        if (k == Kind::Container) forEachControl(w, skip, f);
        else f(w, k);
    }
}

void clearText(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    else if (auto* t = qobject_cast<QTextEdit*>(w)) t->clear();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
}

QString textOf(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    return {};
}

// 0 unchecked, 1 checked, 2 greyed, as the check boxes of the forms count.
int checkValue(const QCheckBox* c) {
    switch (c->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void uncheckOption(QRadioButton* r) {
    if (!r->isChecked()) return;
    // Qt refuses to uncheck the checked button of an exclusive set; lift that for the moment.
    QButtonGroup* g = r->group();
    const bool groupExclusive = g && g->exclusive();
    const bool autoExclusive = r->autoExclusive();
    if (groupExclusive) g->setExclusive(false);
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(autoExclusive);
    if (groupExclusive) g->setExclusive(true);
}

}  // namespace

void ClearControls(QWidget* form, const QList<const QWidget*>& excluded, const QList<const QLabel*>& labels,
                   QWidget* child) {
    forEachControl(form, child, [&](QWidget* w, Kind k) {
        if (excluded.contains(w)) return;
        switch (k) {
        case Kind::Text: clearText(w); break;
        case Kind::Check: static_cast<QCheckBox*>(w)->setCheckState(Qt::Unchecked); break;
        case Kind::Option: uncheckOption(static_cast<QRadioButton*>(w)); break;
        case Kind::Combo: {
            auto* c = static_cast<QComboBox*>(w);
            if (c->isEditable()) c->clearEditText();
            c->setCurrentIndex(-1);
            break;
        }
        case Kind::Label:
            if (labels.contains(static_cast<QLabel*>(w))) static_cast<QLabel*>(w)->clear();
            break;
        default: break;
        }
    });
    if (child) {
        forEachControl(child, nullptr, [](QWidget* w, Kind k) {
            if (k == Kind::Text) clearText(w);
        });
    }
}

QString ControlsSignature(QWidget* form, const QList<const QWidget*>& excluded, QWidget* child) {
    QString sig;
    auto add = [&sig](const QString& part) {
        sig += part;
        sig += SignatureSeparator;
    };
    forEachControl(form, child, [&](QWidget* w, Kind k) {
        if (excluded.contains(w)) return;
        switch (k) {
        case Kind::Text: add(textOf(w)); break;
        case Kind::Check: add(QString::number(checkValue(static_cast<QCheckBox*>(w)))); break;
        case Kind::Option: add(static_cast<QRadioButton*>(w)->isChecked() ? QStringLiteral("True") : QStringLiteral("False")); break;
        case Kind::Combo: add(static_cast<QComboBox*>(w)->currentText()); break;
        default: break;
        }
    });
    if (child) {
        forEachControl(child, nullptr, [&](QWidget* w, Kind k) {
            if (k == Kind::Text) add(textOf(w));
        });
    }
    return sig;
}

}  // namespace pelkan
