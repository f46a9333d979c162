#pragma once
// The data of a slip run and the values of one slip: the year-end rows selected for the print,
// the staff records read once for the whole run, the payer's settings record, and the filling
// of every field of one slip from them.
#include "slips/rules/SlipLayout.h"

#include <QDate>
#include <QHash>
#include <QVariantHash>
#include <array>
#include <optional>
#include <vector>

namespace jet {
class Database;
class Reader;
}

namespace pelkan::slips {

// A row as read: column name -> value (Null for a column the row or its table lacks).
using SlipRow = QVariantHash;
// The values of one slip's fields by field name.
using SlipValues = QHash<QString, QVariant>;

// Which rows a print takes: a department (its 所属ID, negative for all) and current (-1) or
// retired (any other value) employees.
struct SlipSelection {
    qint32 syozoku = -1;
    int taisoku = -1;
};

// The payer block and the year captions come from the settings record.
struct SlipPayer {
    bool found = false;
    QVariant jusyo1, jusyo2, name, tel;
    int nendo = 0, getu = 0;
};

// Rows read for a whole run, by column place: the names once, each row's values packed one after
// the other (a tag, then a varint for a whole number, the characters of a text), so that ten
// thousand employees' rows take a few megabytes rather than a hash of variants each.
class SlipTable {
public:
    SlipTable() = default;
    explicit SlipTable(const QStringList& names);

    int size() const { return int(starts_.size()); }
    int columnCount() const { return int(names_.size()); }
    // The place of a column, -1 when the table has none (names as the engine gives them).
    int column(const QString& name) const { return index_.value(name, -1); }
    // A row's value as it was read; Null for a column < 0.
    QVariant value(int row, int column) const;

    // Appends a row of columnCount() values.
    void append(const QVariant* values);
    // Appends the current row of a reader whose columns are this table's, in its order.
    void append(const jet::Reader& reader);

    class const_iterator;
    const_iterator begin() const;
    const_iterator end() const;

private:
    void put(const QVariant& v);
    void putUnsigned(quint64 n);

    QStringList names_;
    QHash<QString, int> index_;
    QByteArray bytes_;
    std::vector<quint32> starts_;
    QVariantList others_;  // values of any other kind (dates), by the number their cell holds
};

// A row as FetchData reads it: a row kept by name, the row of a table, or the staff join's parts
// (the first part that has a column gives its value); none for an employee without a record.
class SlipRecord {
public:
    SlipRecord() = default;
    SlipRecord(const SlipRow& row) : hash_(&row) {}
    SlipRecord(const SlipRow* row) : hash_(row) {}
    SlipRecord(const SlipTable& table, int row) { add(table, row); }

    bool exists() const { return hash_ || parts_ > 0; }
    QVariant value(const QString& name) const;
    void add(const SlipTable& table, int row);

private:
    static constexpr int kParts = 4;
    const SlipRow* hash_ = nullptr;
    struct Part {
        const SlipTable* table = nullptr;
        int row = -1;
    };
    std::array<Part, kParts> part_{};
    int parts_ = 0;
};

class SlipTable::const_iterator {
public:
    const_iterator(const SlipTable* t, int row) : t_(t), row_(row) {}
    SlipRecord operator*() const { return SlipRecord(*t_, row_); }
    const_iterator& operator++() {
        ++row_;
        return *this;
    }
    bool operator!=(const const_iterator& o) const { return row_ != o.row_; }

private:
    const SlipTable* t_;
    int row_;
};
inline SlipTable::const_iterator SlipTable::begin() const { return {this, 0}; }
inline SlipTable::const_iterator SlipTable::end() const { return {this, size()}; }

// The staff join of every employee with a 家族区分 row, by 職員ID: each of its four tables kept
// on its own, an employee's record made of his rows in them.
struct SlipStaff {
    std::vector<SlipTable> tables;  // 家族区分 first
    QHash<qint32, std::array<int, 4>> rows;  // the employee's row in each table, -1 for none
    // No record (exists() false) for an employee without a 家族区分 row.
    SlipRecord find(qint32 id) const;
};

SlipPayer LoadSlipPayer(jet::Database& kyuyo);
SlipStaff LoadSlipStaff(jet::Database& syokuin);
// The column LoadSlipRows adds to each row: 1 when the employee has a salary or bonus row of
// December, else 0.
inline const QString kDecemberPaid = QStringLiteral("十二月支給");
// The selected 年調 rows in print order: 所属ID, 配属ID, 職員ID.
SlipTable LoadSlipRows(jet::Database& kyuyo, const SlipSelection& sel);

// 令和2年分 for a processing month in 2020; the empty text without a settings record.
QString SyorinenCaption(const SlipPayer& payer);
// The circled year of the payment report: the era year of the processing month plus one.
QString CircleYear(const SlipPayer& payer);

// "H25. 4. 1": era letter and era year, month and day without leading zeros.
QString EraDotDate(const QDate& date);
// A stored date: a date value or a date text in Gregorian or era form; none for anything else.
std::optional<QDate> ReadDate(const QVariant& value);

// Every field of one slip for a year-end row, its staff record (none when the employee has
// none) and the payer; genzaiNendo decides whether a join date belongs to the year.
// othersBelowZero, when given, tells whether an その他 count below 0 was left empty.
SlipValues FetchData(const SlipRecord& nencho, const SlipRecord& staff, const SlipPayer& payer, int genzaiNendo,
                     const FillFlags& fill = {}, bool* othersBelowZero = nullptr);

}  // namespace pelkan::slips
