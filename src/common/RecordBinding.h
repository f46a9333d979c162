#pragma once
// One record screen's fields in one table: each entry names the control that shows a field, the
// member of the screen's values that holds it, the column that stores it (with the conversions
// both ways) and its entry rules (the check on leaving, Enter, selection on entry). Loading,
// saving, showing and gathering are one loop each over the table, so a field is listed once. No
// widgets here: the screens' side is RecordBindingView.h.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace pelkan::binding {

// Thrown by a store conversion when the typed value has no stored form: the column keeps what
// it holds, as it would if the engine refused the value.
struct Keep {};

// Where a field lives in the values. A text is a box's (or an editable combo's) text, a flag a
// check or option button, an index a combo's entry (-1 none), a choice the code of a group of
// option buttons (none chosen: no button is set).
template <class V>
using TextRef = std::function<QString&(V&)>;
template <class V>
using FlagRef = std::function<bool&(V&)>;
template <class V>
using IndexRef = std::function<int&(V&)>;
template <class V>
using ChoiceRef = std::function<std::optional<int>&(V&)>;
template <class V>
using Ref = std::variant<std::monostate, TextRef<V>, FlagRef<V>, IndexRef<V>, ChoiceRef<V>>;

template <class V>
struct Field {
    QString control;     // object name of the control; empty: the column has no control of its own
    Ref<V> member;
    QString table;       // empty: the record's only table
    QString column;      // empty: shown and gathered only (another entry stores it)
    std::function<void(const QVariant&, V&)> load;  // the stored value into the values
    std::function<QVariant(const V&)> store;        // the values' stored form; may throw Keep
    std::function<QString(const QString&)> check;   // the box's text: empty passes, else the message
                                                    // (told on leaving the box, or before a save)
    std::function<QString(const QString&)> tidy;    // what the box shows after a passing leave
    QString enterTo;                                // the control Enter moves to; empty: Enter stays
    bool selectAll = false;                         // entering the box selects its text
    QString offControl;                             // a flag's other option button (該当 / 非該当)
    std::vector<std::pair<QString, int>> options;   // a choice's option buttons and their codes
    std::function<void(V&)> initial;                // a new record's value; none: the field keeps it
};

template <class V>
using Binding = std::vector<Field<V>>;

// Reads every bound column through read(table, column), in the table's order.
template <class V, class Read>
void load(const Binding<V>& b, V& v, Read&& read) {
    for (const Field<V>& f : b)
        if (!f.column.isEmpty() && f.load) f.load(read(f.table, f.column), v);
}

// Hands every bound column of `table` to put(column, make), in the table's order; make() gives
// the value to store and may throw Keep, so put decides what a refused column does.
template <class V, class Put>
void save(const Binding<V>& b, const V& v, const QString& table, Put&& put) {
    for (const Field<V>& f : b)
        if (!f.column.isEmpty() && f.store && f.table == table) put(f.column, [&f, &v] { return f.store(v); });
}

// Gives every field that has one its new record's value.
template <class V>
void setInitial(const Binding<V>& b, V& v) {
    for (const Field<V>& f : b)
        if (f.initial) f.initial(v);
}

// The first text field's refusal of what the values hold, in the table's order; empty when
// every check passes.
template <class V>
QString refusal(const Binding<V>& b, const V& values) {
    V& v = const_cast<V&>(values);  // the refs only read here
    for (const Field<V>& f : b)
        if (f.check)
            if (const auto* ref = std::get_if<TextRef<V>>(&f.member))
                if (QString why = f.check((*ref)(v)); !why.isEmpty()) return why;
    return {};
}

// The tables the record spans, in the order their first column appears.
template <class V>
QStringList tablesOf(const Binding<V>& b) {
    QStringList out;
    for (const Field<V>& f : b)
        if (!f.column.isEmpty() && !out.contains(f.table)) out << f.table;
    return out;
}

template <class V>
QStringList columns(const Binding<V>& b, const QString& table) {
    QStringList out;
    for (const Field<V>& f : b)
        if (!f.column.isEmpty() && f.table == table) out << f.column;
    return out;
}

template <class V>
const Field<V>* findControl(const Binding<V>& b, const QString& control) {
    for (const Field<V>& f : b)
        if (f.control == control || (!f.offControl.isEmpty() && f.offControl == control)) return &f;
    return nullptr;
}

// What a year version changes in a record's columns.
// A column the version does not store: it is neither read (its field keeps its default) nor written.
template <class V>
void omitColumn(Binding<V>& b, const QString& table, const QString& column) {
    for (Field<V>& f : b)
        if (f.table == table && f.column == column) f.column.clear();
}
// A column the version stores under another name.
template <class V>
void renameColumn(Binding<V>& b, const QString& table, const QString& from, const QString& to) {
    for (Field<V>& f : b)
        if (f.table == table && f.column == from) f.column = to;
}

// Builders of the common entries: a text field with its conversions, and a field shown only.
using Show = std::function<QString(const QVariant&)>;
using Store = std::function<QVariant(const QString&)>;
using Check = std::function<QString(const QString&)>;

template <class V>
Field<V> text(QString control, TextRef<V> ref, QString column, Show show, Store store, Check check = {}) {
    Field<V> f;
    f.control = std::move(control);
    f.member = ref;
    f.column = std::move(column);
    if (show) f.load = [ref, show](const QVariant& stored, V& v) { ref(v) = show(stored); };
    // The ref only reads here.
    if (store) f.store = [ref, store](const V& v) { return store(ref(const_cast<V&>(v))); };
    f.check = std::move(check);
    return f;
}
template <class V>
Field<V> shownOnly(QString control, Ref<V> ref, Check check = {}) {
    Field<V> f;
    f.control = std::move(control);
    f.member = std::move(ref);
    f.check = std::move(check);
    return f;
}

}  // namespace pelkan::binding
