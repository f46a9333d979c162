#pragma once
// The screens' side of a record binding: the values shown on the form's controls and gathered
// back from them, one loop over the binding table. Controls are found by object name; a label
// shows a text field as a box does.
#include "common/RecordBinding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <type_traits>

namespace pelkan::binding {

namespace detail {
inline void setText(QWidget* w, const QString& t) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(t);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
}
inline QString textOf(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return {};
}
template <class B>
B* child(const QWidget* form, const QString& name) {
    return name.isEmpty() ? nullptr : form->findChild<B*>(name);
}
}  // namespace detail

// Sets every bound control from the values, in the table's order. A choice without a button of
// its code changes nothing, and a flag with its other button sets that one when off.
template <class V>
void show(const Binding<V>& b, const V& values, const QWidget* form) {
    V& v = const_cast<V&>(values);  // the refs only read here
    for (const Field<V>& f : b) {
        std::visit(
            [&](const auto& ref) {
                using R = std::decay_t<decltype(ref)>;
                if constexpr (std::is_same_v<R, TextRef<V>>) {
                    if (QWidget* w = detail::child<QWidget>(form, f.control)) detail::setText(w, ref(v));
                } else if constexpr (std::is_same_v<R, FlagRef<V>>) {
                    auto* on = detail::child<QAbstractButton>(form, f.control);
                    auto* off = detail::child<QAbstractButton>(form, f.offControl);
                    if (off) (ref(v) ? on : off)->setChecked(true);
                    else if (on) on->setChecked(ref(v));
                } else if constexpr (std::is_same_v<R, IndexRef<V>>) {
                    if (auto* c = detail::child<QComboBox>(form, f.control)) c->setCurrentIndex(ref(v));
                } else if constexpr (std::is_same_v<R, ChoiceRef<V>>) {
                    if (const std::optional<int> code = ref(v))
                        for (const auto& [name, c] : f.options)
                            if (c == *code)
                                if (auto* o = detail::child<QAbstractButton>(form, name)) o->setChecked(true);
                }
            },
            f.member);
    }
}

// Reads every bound control into the values.
template <class V>
void gather(const Binding<V>& b, V& v, const QWidget* form) {
    for (const Field<V>& f : b) {
        std::visit(
            [&](const auto& ref) {
                using R = std::decay_t<decltype(ref)>;
                if constexpr (std::is_same_v<R, TextRef<V>>) {
                    if (const QWidget* w = detail::child<QWidget>(form, f.control)) ref(v) = detail::textOf(w);
                } else if constexpr (std::is_same_v<R, FlagRef<V>>) {
                    if (auto* on = detail::child<QAbstractButton>(form, f.control)) ref(v) = on->isChecked();
                } else if constexpr (std::is_same_v<R, IndexRef<V>>) {
                    if (auto* c = detail::child<QComboBox>(form, f.control)) ref(v) = c->currentIndex();
                } else if constexpr (std::is_same_v<R, ChoiceRef<V>>) {
                    std::optional<int> chosen;
                    for (const auto& [name, c] : f.options)
                        if (auto* o = detail::child<QAbstractButton>(form, name); o && o->isChecked()) {
                            chosen = c;
                            break;
                        }
                    ref(v) = chosen;
                }
            },
            f.member);
    }
}

}  // namespace pelkan::binding
