#pragma once
// Where a report's records come from. The runtime asks a DataProvider for the rows of the
// report's data source with the fields its formulas read, and reads them once, in order.
#include "platform/report/Formula.h"
#include "platform/report/ReportFile.h"

#include <QVariantList>
#include <memory>

namespace report {

// The kind of a column, for the empty value that a Null reads as.
enum class ValueKind { Unknown, Number, Text, Date, Boolean };

struct Column {
    QString name;  // "table.field", or the bare field name when the source cannot tell the table
    ValueKind kind = ValueKind::Unknown;
    // A currency or whole-number column: its numbers are decimals of at most four places, which
    // the report keeps exact (a Double column's are reals).
    bool exact = false;
};

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QList<Column> columns() const = 0;
    // The next row into *row (one value per column); false after the last.
    virtual bool fetch(QVariantList* row) = 0;
};

class DataProvider {
public:
    virtual ~DataProvider() = default;
    // Rows of the source holding at least `fields`; dataFiles are the report control's data
    // files by slot (empty slots included). Failures throw ReportError (ErrDataSource).
    virtual std::unique_ptr<RowSource> open(const DataSourceDef& source, const QList<FieldKey>& fields,
                                            const QStringList& dataFiles) = 0;
};

// Rows held in memory: tests and callers that build their rows themselves.
class MemoryRowSource : public RowSource {
public:
    MemoryRowSource(QList<Column> columns, QList<QVariantList> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}
    QList<Column> columns() const override { return columns_; }
    bool fetch(QVariantList* row) override {
        if (next_ >= rows_.size()) return false;
        *row = rows_[next_++];
        return true;
    }

private:
    QList<Column> columns_;
    QList<QVariantList> rows_;
    qsizetype next_ = 0;
};

// Serves the same rows to every report, whatever its data source says.
class MemoryDataProvider : public DataProvider {
public:
    MemoryDataProvider(QList<Column> columns, QList<QVariantList> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}
    std::unique_ptr<RowSource> open(const DataSourceDef&, const QList<FieldKey>&, const QStringList&) override {
        return std::make_unique<MemoryRowSource>(columns_, rows_);
    }

private:
    QList<Column> columns_;
    QList<QVariantList> rows_;
};

// The database-backed provider: opens the data files (the first as main database, the others
// attached), and reads the report's tables with their joins, or its query, through the
// database layer in Jet SQL.
class DatabaseProvider : public DataProvider {
public:
    std::unique_ptr<RowSource> open(const DataSourceDef& source, const QList<FieldKey>& fields,
                                    const QStringList& dataFiles) override;
    // The Jet SELECT that reads `fields` from the tables of `source` (c0, c1, ... in order).
    static QString selectStatement(const DataSourceDef& source, const QList<FieldKey>& fields);
};

}  // namespace report
