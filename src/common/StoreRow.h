#pragma once
// The one writer of a record's row: in a transaction of its own (a part of the caller's when
// one is open), only while the stored row is still the one the screen loaded (LoadedRow), added
// or edited by one prepared statement whose values are all bound, then read back before the
// commit, so that the next save compares with what this one left.
#include "common/LoadedRow.h"
#include "common/RecordBinding.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace jet {
class Database;
}

namespace pelkan {

// Where the row lies: the table and the key columns with their values; no key columns: the
// table's only row.
struct RowPlace {
    QString table;
    QStringList keyColumns;
    QVariantList key;
};

enum class RowWrite {
    AddOrEdit,  // whichever the stored row needs
    Add,        // a new record: a row already stored under the key fails as the engine's duplicate key
    Edit,       // a stored record: no row under the key fails (3021)
};

// What a value its column cannot take (or a column the table lacks) does to the save.
enum class RefusedValue {
    FailsTheSave,   // the engine's error; nothing is written
    KeepsTheColumn  // that column stays as stored; the others are written
};

// The columns a save writes, in order, each with the maker of its value; a maker may throw
// binding::Keep, and the column keeps what it holds. A column put again replaces the first.
// The makers are called by storeRow, so what they refer to must live until then.
class RowColumns {
public:
    void put(const QString& column, std::function<QVariant()> make);
    void putValue(const QString& column, const QVariant& value) {
        put(column, [value] { return value; });
    }
    // Every bound column of `table` (empty: the record's only table).
    template <class V>
    void putBound(const binding::Binding<V>& b, const V& v, const QString& table = {}) {
        binding::save(b, v, table, [this](const QString& column, const auto& make) { put(column, make); });
    }
    QStringList names() const;

    struct Column {
        QString name;
        std::function<QVariant()> make;
    };
    const QList<Column>& columns() const { return columns_; }

private:
    QList<Column> columns_;
};

struct StoredRow {
    bool otherClerk = false;  // another clerk saved the row after `loaded`: nothing written
    LoadedRow stored;         // the row after the write, or as the other clerk left it
};

// The row as it is stored now; none when there is none. Throws on an engine error.
LoadedRow readRow(jet::Database& db, const RowPlace& place);

// Writes the columns into the row. With `loaded` taken, the row must still hold on the key and
// the written columns what it held then, or nothing is written (otherClerk). Throws
// jet::JetError when the write fails; the transaction then leaves the row as it was.
StoredRow storeRow(jet::Database& db, const RowPlace& place, const RowColumns& columns, const LoadedRow& loaded,
                   RowWrite write = RowWrite::AddOrEdit, RefusedValue refused = RefusedValue::FailsTheSave);

}  // namespace pelkan
