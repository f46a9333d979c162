#pragma once
// One record screen's fields in one table: each entry names the control that shows a field, the
// member of the screen's values that holds it, the column that stores it (with the conversions
// both ways) and its entry rules (the check on leaving, Enter, selection on entry, the input
// method and the length typed). A control with rules and no value has an entry too. Loading,
// saving, showing and gathering are one loop each over the table, so a field is listed once. No
// widgets here: the screens' side is RecordBindingView.h.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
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

// The input method a box wants on entry: none set, switched off for good (a number box),
// closed, or opened for hiragana or half-width katakana.
enum class ImeMode { None, Disabled, Off, Hiragana, HalfKatakana };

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
    ImeMode ime = ImeMode::None;                    // the input method on entering the box
    int maxLength = 0;                              // code page 932 bytes the box takes; 0: no rule
    bool passEnter = false;                         // Enter also reaches the control (a combo's list)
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

// The entry of a control by its name; none for an unnamed one.
template <class V>
const Field<V>* findControl(const Binding<V>& b, const QString& control) {
    if (control.isEmpty()) return nullptr;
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

// Builders of the common entries. The member a field lives in, found by its type: a text, a
// flag, a combo's entry, a choice, or one text of an array of boxes.
template <class V>
TextRef<V> ref(QString V::* m) {
    return [m](V& v) -> QString& { return v.*m; };
}
template <class V>
FlagRef<V> ref(bool V::* m) {
    return [m](V& v) -> bool& { return v.*m; };
}
template <class V>
IndexRef<V> ref(int V::* m) {
    return [m](V& v) -> int& { return v.*m; };
}
template <class V>
ChoiceRef<V> ref(std::optional<int> V::* m) {
    return [m](V& v) -> std::optional<int>& { return v.*m; };
}
template <class V, size_t N>
TextRef<V> ref(std::array<QString, N> V::* m, size_t i) {
    return [m, i](V& v) -> QString& { return (v.*m)[i]; };
}

using Show = std::function<QString(const QVariant&)>;
using Store = std::function<QVariant(const QString&)>;
using Check = std::function<QString(const QString&)>;
template <class V>
using Load = std::function<void(const QVariant&, V&)>;
template <class V>
using Save = std::function<QVariant(const V&)>;

// A text column as it is: Null shows empty, the box's text is stored.
inline QString asStored(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
inline QVariant asTyped(const QString& text) { return QVariant(text); }

// Any entry: its control, member, column (in `table`, empty: the record's only one) and
// conversions.
template <class V>
Field<V> field(QString control, Ref<V> ref, QString table, QString column, Load<V> load, Save<V> store) {
    Field<V> f;
    f.control = std::move(control);
    f.member = std::move(ref);
    f.table = std::move(table);
    f.column = std::move(column);
    f.load = std::move(load);
    f.store = std::move(store);
    return f;
}

// A text field with the conversions of its box's text.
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
// A text column of `table` as it is, in a box.
template <class V>
Field<V> textColumn(QString control, QString V::* m, QString table, QString column) {
    Field<V> f = text<V>(std::move(control), binding::ref(m), std::move(column), asStored, asTyped);
    f.table = std::move(table);
    return f;
}

// A flag shown by a pair of option buttons (該当 / 非該当).
template <class V>
Field<V> flag(QString on, QString off, FlagRef<V> ref, QString table, QString column,
              std::function<bool(const QVariant&)> load, std::function<QVariant(bool)> store) {
    Field<V> f = field<V>(
        std::move(on), ref, std::move(table), std::move(column),
        [ref, load](const QVariant& stored, V& v) { ref(v) = load(stored); },
        [ref, store](const V& v) { return store(ref(const_cast<V&>(v))); });
    f.offControl = std::move(off);
    return f;
}

// A column of codes shown by a group of option buttons (each named with its code); a stored
// code without a button chooses none. Stored as a small integer, none chosen as `unchosen`
// (none given: the column keeps what it holds).
template <class V>
Field<V> choice(ChoiceRef<V> ref, QString table, QString column, std::vector<std::pair<QString, int>> options,
                std::function<std::optional<int>(const QVariant&)> load, QVariant unchosen = {}) {
    Field<V> f = field<V>(
        QString(), ref, std::move(table), std::move(column),
        [ref, load](const QVariant& stored, V& v) { ref(v) = load(stored); },
        [ref, unchosen](const V& v) {
            const std::optional<int> c = ref(const_cast<V&>(v));
            if (!c && !unchosen.isValid()) throw Keep();
            return c ? QVariant(qint16(*c)) : unchosen;
        });
    f.options = std::move(options);
    return f;
}

// A combo's entry over a column.
template <class V>
Field<V> index(QString control, IndexRef<V> ref, QString column, Load<V> load, Save<V> store) {
    return field<V>(std::move(control), std::move(ref), QString(), std::move(column), std::move(load), std::move(store));
}

// A field shown only: another entry stores it, or nothing does.
template <class V>
Field<V> shownOnly(QString control, Ref<V> ref, Check check = {}) {
    Field<V> f;
    f.control = std::move(control);
    f.member = std::move(ref);
    f.check = std::move(check);
    return f;
}

}  // namespace pelkan::binding
