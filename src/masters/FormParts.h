#pragma once
// Small builders the registration screens share: boxes, two-choice combos, rows of controls and
// the text of a report failure.
#include "platform/ui/TypedLength.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QWidget>
#include <exception>

namespace pelkan::masters::formparts {

inline QLineEdit* box(QWidget* parent, const QString& name, int length, bool numeric) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    // Only typing is limited: a number box gets its digit-group commas from the program, and a
    // stored text longer than the box is shown, and saved again, whole.
    ui::SetTypedMaxLength(b, length, numeric ? ui::LengthUnit::AmountCharacters : ui::LengthUnit::Characters);
    if (numeric) b->setAlignment(Qt::AlignRight);
    b->setMaximumWidth(numeric ? 24 + length * 10 : 16777215);
    return b;
}
inline QComboBox* combo(QWidget* parent, const QString& name, const QString& a, const QString& b) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItem(a, 0);
    c->addItem(b, 1);
    return c;
}
inline QWidget* row(QWidget* parent, const QList<QWidget*>& items) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* i : items) l->addWidget(i);
    l->addStretch();
    return w;
}
inline QLabel* label(QWidget* parent, const QString& text) { return new QLabel(text, parent); }
inline QString reportError(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace pelkan::masters::formparts
