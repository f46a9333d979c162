#pragma once
// The screens' side of a record binding: each control of the table found once when the form is
// built, then the values shown on the controls and gathered back, one loop over the table each.
// A control shows and gives its value by its user property (a box's text, a combo's current
// text, a button's check); a label, which has none, by its text; a combo's entry by its index.
#include "common/RecordBinding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMetaProperty>
#include <QVariant>
#include <QWidget>
#include <type_traits>
#include <utility>
#include <vector>

namespace pelkan::binding {

namespace detail {
inline QMetaProperty valueProperty(const QWidget* w) {
    const QMetaProperty user = w->metaObject()->userProperty();
    if (user.isValid()) return user;
    return w->metaObject()->property(w->metaObject()->indexOfProperty("text"));
}
inline void setText(QWidget* w, const QString& t) { valueProperty(w).write(w, t); }
inline QString textOf(const QWidget* w) { return valueProperty(w).read(w).toString(); }
}  // namespace detail

template <class V>
class FormBinder {
public:
    explicit FormBinder(Binding<V> b = {}) : binding_(std::move(b)) {}
    FormBinder(Binding<V> b, const QWidget* form) : binding_(std::move(b)) { resolve(form); }

    // Finds every control the binding names among the form's children, once the form has made
    // them; a control the form lacks is left out (a year version without it).
    void resolve(const QWidget* form) {
        const auto find = [form](const QString& name) {
            return name.isEmpty() ? nullptr : form->findChild<QWidget*>(name);
        };
        places_.clear();
        places_.reserve(binding_.size());
        for (size_t i = 0; i < binding_.size(); ++i) {
            const Field<V>& f = binding_[i];
            Place p{i, find(f.control), qobject_cast<QAbstractButton*>(find(f.offControl)), {}};
            for (const auto& [name, code] : f.options)
                if (auto* o = qobject_cast<QAbstractButton*>(find(name))) p.options.emplace_back(o, code);
            places_.push_back(std::move(p));
        }
    }

    const Binding<V>& binding() const { return binding_; }

    // The field whose control (or other option button) w is; none for another widget.
    const Field<V>* fieldOf(const QWidget* w) const {
        if (!w) return nullptr;
        for (const Place& p : places_)
            if (p.control == w || p.off == w) return &binding_[p.field];
        return nullptr;
    }
    QWidget* controlOf(const Field<V>& f) const {
        for (const Place& p : places_)
            if (&binding_[p.field] == &f) return p.control;
        return nullptr;
    }

    // Sets every bound control from the values, in the table's order. A choice without a button
    // of its code changes nothing, and a flag with its other button sets that one when off.
    void show(const V& values) const {
        V& v = const_cast<V&>(values);  // the refs only read here
        for (const Place& p : places_)
            std::visit(
                [&](const auto& ref) {
                    using R = std::decay_t<decltype(ref)>;
                    if constexpr (std::is_same_v<R, TextRef<V>>) {
                        if (p.control) detail::setText(p.control, ref(v));
                    } else if constexpr (std::is_same_v<R, FlagRef<V>>) {
                        auto* on = qobject_cast<QAbstractButton*>(p.control);
                        if (p.off) (ref(v) ? on : p.off)->setChecked(true);
                        else if (on) on->setChecked(ref(v));
                    } else if constexpr (std::is_same_v<R, IndexRef<V>>) {
                        if (auto* c = qobject_cast<QComboBox*>(p.control)) c->setCurrentIndex(ref(v));
                    } else if constexpr (std::is_same_v<R, ChoiceRef<V>>) {
                        if (const std::optional<int> code = ref(v))
                            for (const auto& [o, c] : p.options)
                                if (c == *code) o->setChecked(true);
                    }
                },
                binding_[p.field].member);
    }

    // Reads every bound control into the values.
    void gather(V& v) const {
        for (const Place& p : places_)
            std::visit(
                [&](const auto& ref) {
                    using R = std::decay_t<decltype(ref)>;
                    if constexpr (std::is_same_v<R, TextRef<V>>) {
                        if (p.control) ref(v) = detail::textOf(p.control);
                    } else if constexpr (std::is_same_v<R, FlagRef<V>>) {
                        if (auto* on = qobject_cast<QAbstractButton*>(p.control)) ref(v) = on->isChecked();
                    } else if constexpr (std::is_same_v<R, IndexRef<V>>) {
                        if (auto* c = qobject_cast<QComboBox*>(p.control)) ref(v) = c->currentIndex();
                    } else if constexpr (std::is_same_v<R, ChoiceRef<V>>) {
                        std::optional<int> chosen;
                        for (const auto& [o, c] : p.options)
                            if (o->isChecked()) {
                                chosen = c;
                                break;
                            }
                        ref(v) = chosen;
                    }
                },
                binding_[p.field].member);
    }

private:
    struct Place {
        size_t field;  // its entry in binding_
        QWidget* control;
        QAbstractButton* off;
        std::vector<std::pair<QAbstractButton*, int>> options;
    };
    Binding<V> binding_;
    std::vector<Place> places_;
};

}  // namespace pelkan::binding
