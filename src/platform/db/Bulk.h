#pragma once
// Reading and writing many rows at the engine's own pace: a forward-only reader that takes the
// current row's values from the engine as they are asked for (no copy of each row), and a
// prepared INSERT of fixed columns. Values read and written are those a recordset gives and
// stores; the caller's transaction holds the writes.
#include "platform/db/JetError.h"
#include "platform/db/Types.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace jet {

class Database;
struct ReaderImpl;
struct InserterImpl;
struct StatementImpl;

class Reader {
public:
    // A forward-only read of a query (or a table's name, read whole), for many rows each seen once.
    static Reader open(Database& db, const QString& nameOrSql, const QVariantList& params = {});
    Reader();
    explicit Reader(std::shared_ptr<ReaderImpl> d);
    bool isOpen() const;
    void close();

    bool eof() const;
    void moveNext();  // 3021 past the end

    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const;  // -1 when absent; names compare as a recordset's do
    // The rows' columns as this reader has them: every reader of the same query shares it while
    // the tables keep their layout, so a place found by fieldIndex holds for as long as the
    // shape returned is the same (and is kept).
    std::shared_ptr<const void> shape() const;
    FieldType fieldType(int index) const;

    // The current row's field, as Recordset::value and FieldRef's conversions give it.
    bool isNull(int index) const;
    // Stored as a whole number in a whole-number or computed field: value() gives an int or
    // a long long, and toLongLong that number exactly. False for Null.
    bool isWhole(int index) const;
    QVariant value(int index) const;
    // What the field holds, in one look at it: Null, a whole number as isWhole counts one (put
    // in *whole), or anything else, for value() to read.
    enum class Held { Null, Whole, Other };
    Held held(int index, qint64* whole) const;
    qint64 toLongLong(int index) const;  // Null gives 0
    double toDouble(int index) const;    // Null gives 0
    QString toString(int index) const;   // Null gives ""

private:
    std::shared_ptr<ReaderImpl> d_;
};

class Inserter {
public:
    // A prepared INSERT into the table's listed columns (3265 for a column it lacks).
    static Inserter open(Database& db, const QString& table, const QStringList& columns);
    Inserter();
    explicit Inserter(std::shared_ptr<InserterImpl> d);
    bool isOpen() const;
    void close();

    int fieldCount() const;
    // Values of the row being made, by the index of its column in the list given at opening.
    // A value not in its field's form is converted as Recordset::setValue converts it.
    void set(int index, const QVariant& v);
    void set(int index, int v) { set(index, qint64(v)); }
    void set(int index, qint64 v);
    void set(int index, double v);
    void set(int index, const QString& v);
    void setNull(int index);
    // Writes the row and starts the next (also when it fails); as with AddNew, a column not set
    // takes its default.
    void insert();

private:
    std::shared_ptr<InserterImpl> d_;
};

// A Jet action statement (INSERT, UPDATE, DELETE) translated and prepared once, run many times
// with new values: Database::execute without finding the statement again each time.
class Statement {
public:
    static Statement prepare(Database& db, const QString& jetSql);
    Statement();
    explicit Statement(std::shared_ptr<StatementImpl> d);
    bool isOpen() const;
    void close();

    int parameterCount() const;
    // Parameter 1..parameterCount(), bound as Database::execute binds its values.
    void bind(int parameter, const QVariant& v);
    void bind(int parameter, int v) { bind(parameter, qint64(v)); }
    void bind(int parameter, qint64 v);
    void bind(int parameter, double v);
    void bind(int parameter, const QString& v);
    void bindNull(int parameter);
    // Runs it with the values bound since the last run (3061 when one is missing); the rows it
    // changed, also given by Database::recordsAffected.
    int execute();

private:
    std::shared_ptr<StatementImpl> d_;
};

}  // namespace jet
