#pragma once
// Small helpers over the SQLite C API shared by the database and recordset code: statements,
// value conversion both ways, identifier quoting and the mapping of engine errors to Jet errors.
#include "platform/db/JetError.h"
#include "platform/db/Types.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <utility>

#include <sqlite3.h>

namespace jet {
class Database;
}

namespace jet::lite {

// The engine's connection beneath a database (nullptr when it is closed), for this layer and
// for the tests and benchmarks that measure it against the engine.
sqlite3* nativeHandle(const Database& db);

// "name" with embedded quotes doubled: every identifier we put into SQL goes through this.
QString quoteId(const QString& name);
// 'text' with embedded quotes doubled.
QString quoteText(const QString& text);

// The error of the last call on db as a JetError (engine errors mapped to Jet numbers).
[[noreturn]] void throwSqlite(sqlite3* db, int rc);
// A Jet error with its engine-style Japanese text; args fill the "|" places in order.
[[noreturn]] void raise(int number, const QString& arg1 = {}, const QString& arg2 = {});
JetError makeError(int number, const QString& arg1 = {}, const QString& arg2 = {});
// ErrLocked naming the database file that another clerk holds, and what to do about it.
[[noreturn]] void raiseLocked(const QString& path);

// Binds a Jet value: Yes/No as -1/0, dates as their storage text.
void bindValue(sqlite3_stmt* st, int index, const QVariant& v);
void bindAll(sqlite3_stmt* st, const QVariantList& values, int first = 1);

// The type of a result or table column as Jet sees it.
struct ColumnType {
    FieldType type = FieldType::Text;
    int size = 0;
    bool known = false;          // from a declared type; false for expressions
    bool autoIncrement = false;  // the table's counter (rowid alias)
};

// A stored value read as the Jet type of its column.
QVariant readValue(sqlite3_stmt* st, int col, const ColumnType& t);
// A column of a query's result: as readValue, except that a computed column (no declared type)
// giving a date in its storage text gives the date, as a stored date reads.
QVariant readResult(sqlite3_stmt* st, int col, const ColumnType& t);
// A value as it reads back after being stored (the form readValue gives).
QVariant readForm(const QVariant& stored, const ColumnType& t);

// An owned prepared statement.
class Stmt {
public:
    Stmt() = default;
    Stmt(sqlite3* db, const QString& sql, bool persistent = false);
    ~Stmt();
    Stmt(Stmt&& o) noexcept : db_(o.db_), st_(o.st_) { o.st_ = nullptr; }
    Stmt& operator=(Stmt&& o) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr; }
    bool step();  // true while a row is there; an error throws
    void reset();
    int columnCount() const { return sqlite3_column_count(st_); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// Steps st once more; true for a row. Throws the mapped error.
bool stepRow(sqlite3* db, sqlite3_stmt* st);

// Runs SQL without results (several statements allowed).
void exec(sqlite3* db, const QString& sql);

// Prepared statements kept per connection: recordset writes and repeated statements reuse them.
class StatementCache {
public:
    explicit StatementCache(sqlite3* db = nullptr) : db_(db) {}
    ~StatementCache() { clear(); }
    void setDb(sqlite3* db) { db_ = db; }
    void clear();
    void swap(StatementCache& other) noexcept {
        std::swap(db_, other.db_);
        entries_.swap(other.entries_);
    }
    // True when every statement of the connection is one of these and none is running.
    bool holdsAllIdle() const;
    // Statements prepared by every cache of the process so far: while it stands, a statement
    // met again at the same address is the same statement, not a new one in a freed one's place.
    static quint64 preparedSoFar();

    class Use {
    public:
        Use(StatementCache& cache, const QString& sql);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        sqlite3_stmt* get() const { return st_; }
        bool step() { return stepRow(cache_.db_, st_); }

    private:
        StatementCache& cache_;
        QString sql_;
        sqlite3_stmt* st_ = nullptr;
        bool owned_ = false;  // a second use of a busy statement gets its own
    };

private:
    struct Entry {
        sqlite3_stmt* st = nullptr;
        bool busy = false;
    };
    sqlite3* db_;
    QHash<QString, Entry> entries_;
};

}  // namespace jet::lite
