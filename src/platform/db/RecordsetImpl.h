#pragma once
// The rows of a recordset, kept in memory with the rowid of each base table they come from, so
// that an edit of a joined row is written to each table by that table's own key.
#include "platform/db/DatabaseImpl.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QVarLengthArray>
#include <QVector>
#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace jet {

// What a query's result looks like: its fields and the base tables they can be written to.
struct RecordsetLayout {
    struct Column {
        QString name;       // the field's name (qualified "table.column" where two share a name)
        QString shortName;  // the column's own name
        QByteArray engineName;  // the same as the engine gives it, to check a statement against cheaply
        lite::ColumnType type;
        int base = -1;      // index into bases; -1 when the field is computed (read-only)
        QString baseColumn;
        // The first field of the same base column (itself when the column shows once); -1 for
        // a computed field.
        int sameColumn = -1;
    };
    struct Base {
        QString schema;
        QString table;
        int keyColumn = -1;       // result column of the hidden rowid
        QList<int> columns;       // the fields that belong to this table
        QString reloadSql;        // reads those fields by rowid
    };
    QString sql;            // the statement run, with the hidden rowid columns
    int visibleColumns = 0;
    QList<Column> columns;
    QList<Base> bases;
    QHash<QString, int> exactNames;
    QHash<QString, int> foldedNames;
    QHash<QString, int> foldedShortNames;
    // The INSERT and UPDATE statements by the base table and the fields assigned, made once per
    // layout: a set opened for each save finds its statement made.
    struct WriteSql {
        QString sql;
        QList<int> bound;  // the fields bound, in the order of the statement's parameters
    };
    mutable QHash<QByteArray, WriteSql> writeSql;

    // Whether a statement's visible columns still carry these names (a table may have changed
    // since the layout was made); checked on every read, so compared as the engine's bytes, and
    // not again for the statement last found to match while the engine has not prepared it anew.
    bool namesMatch(sqlite3_stmt* st) const {
        const int reprepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
        const quint64 prepared = lite::StatementCache::preparedSoFar();
        if (st == matched_.st && reprepared == matched_.reprepared && prepared == matched_.prepared) return true;
        for (int i = 0; i < visibleColumns; ++i) {
            const char* n = sqlite3_column_name(st, i);
            if (columns[i].engineName != QByteArrayView(n ? n : "")) return false;
        }
        matched_ = {st, reprepared, prepared};
        return true;
    }

    // The field a name was last found as, by where its characters lie: a name the caller keeps
    // (a literal, a string held) is found again without hashing it. The slot keeps its own copy
    // of the characters, compared on every hit, for a name whose place was reused or changed.
    // Four neighbouring slots share a place, so the fifty-odd names of a wide row seldom push
    // each other out.
    struct Named {
        const QChar* at = nullptr;
        QString name;
        int index = -1;
    };
    mutable std::array<Named, 128> named_;
    static constexpr size_t kNamedWays = 4;

private:
    struct Matched {
        const sqlite3_stmt* st = nullptr;
        int reprepared = 0;
        quint64 prepared = 0;
    };
    mutable Matched matched_;
};

// The layout of sql's result; refresh: the tables changed since the statement was prepared.
std::shared_ptr<RecordsetLayout> makeLayout(DatabaseImpl& d, const QString& sql, bool wantUpdatable,
                                           const QVariantList& params, bool refresh = false);
// The same, kept per connection while the schema stands (not for statements with sources).
// checkLater (when given and true): a schema already known is not read again here but by the
// caller through schemaMoved after the statement's first step; it is left false when the check
// was made here after all.
std::shared_ptr<const RecordsetLayout> cachedLayout(DatabaseImpl& d, const QString& sql, bool wantUpdatable,
                                                    const QVariantList& params, bool* checkLater = nullptr);
// The check left by cachedLayout, made once (checkLater is cleared): true when the schema moved,
// and the layout is to be taken again and the statement run again. After a first row the
// statement holds the read transaction, and the versions are read in it without a lock of their
// own, at the same moment as the rows.
bool schemaMoved(DatabaseImpl& d, bool& checkLater);
// An open runs its statement again when another connection changed the schema under it between
// the prepare and the step (the columns no longer match the layout read), or the engine's own
// retries gave up (SQLITE_SCHEMA), as long as this many attempts are not used up: a schema that
// moves again on the next try must not fail the open, one that never stands still must.
inline constexpr int kSchemaAttempts = 10;
// Inside a catch of the open's statement error: true when it was the schema moving and another
// attempt is left.
bool schemaMovedUnder(DatabaseImpl& d, int attempt);
// A query, or a table's name read whole, as the statement to run.
sql::Translated sourceOf(DatabaseImpl& d, const QString& nameOrSql, const QVariantList& params);
// External databases or text files the statement reads besides its own database.
bool hasSources(const sql::Translated& tr);
// A field by name as a recordset finds it; -1 when absent.
int columnIndex(const RecordsetLayout& l, const QString& name);

// A value as its field stores it (what Recordset::setValue keeps).
QVariant storedForm(const QVariant& v, const lite::ColumnType& t);
// FieldRef's conversions of a field's value.
QString stringOf(const QVariant& v);
qint64 longLongOf(const QVariant& v);
double doubleOf(const QVariant& v);

class RecordsetImpl {
public:
    static std::shared_ptr<RecordsetImpl> open(DatabaseImpl& d, std::shared_ptr<DatabaseImpl> owner,
                                               const QString& nameOrSql, RecordsetType type,
                                               const QVariantList& params);

    static constexpr qint64 kNoKey = std::numeric_limits<qint64>::min();
    // Plain data, moved as bytes when the list grows.
    struct Row {
        QVariant* values = nullptr;  // width() of them, in one of the blocks
        qsizetype keyAt = 0;         // its rowid per base table, in keyStore
        bool deleted = false;
        bool stale = false;    // written by us: read again before it is shown
        bool added = false;
        quint32 seenAt = 0;    // the store's state (storeEpoch) its values were read in
    };

    std::shared_ptr<DatabaseImpl> db;
    RecordsetType type = RecordsetType::Dynaset;
    bool updatable = false;
    sql::Translated translated;
    QVariantList params;
    std::shared_ptr<const RecordsetLayout> layout;

    QList<Row> rows;
    // The rows' values, many rows to a block: an allocation per row would cost more than the
    // reading, one growing block would be moved and touched afresh as it grows. The cells are
    // made in place as they are read, never made empty first.
    class Block {
    public:
        explicit Block(int capacity);
        Block(Block&& o) noexcept : cells_(o.cells_), used_(o.used_), capacity_(o.capacity_) {
            o.cells_ = nullptr;
            o.used_ = 0;
        }
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        Block& operator=(Block&&) = delete;
        ~Block();
        bool fits(int n) const { return used_ + n <= capacity_; }
        QVariant* next() const { return cells_ + used_; }
        void made(int n) { used_ += n; }  // n more cells constructed at next()

    private:
        QVariant* cells_;
        int used_ = 0;
        int capacity_;
    };
    std::vector<Block> blocks;
    std::vector<qint64> keyStore;
    // Room for a row's values at the end of the last block; the caller constructs them there.
    Block& blockFor(int n);
    qint64* keysOf(const Row& r) { return keyStore.data() + r.keyAt; }
    static QVariant* valuesOf(const Row& r) { return r.values; }
    int width() const { return int(layout->columns.size()); }
    bool loaded = false;
    bool schemaUnchecked = false;  // the layout's schema is checked by the first load
    int pos = -1;
    bool bof = true;
    bool eof = true;
    int highWater = -1;  // the furthest row visited: DAO's record count of a dynaset
    quint32 generation = 0;
    // The connection's count of changed rows when last looked at, and a serial bumped each time
    // it was found moved by a statement other than this set's own writes.
    qint64 storeChanges = 0;
    quint32 storeEpoch = 0;

    EditMode mode = EditMode::None;
    QVector<QVariant> buffer;
    QVector<bool> dirty;
    int lastModifiedRow = -1;
    bool noMatch = false;

    // The last find criteria, prepared.
    QString findCriteria;
    lite::Stmt findStmt;
    QList<std::pair<int, int>> findBinds;  // parameter index, column

    DatabaseImpl& live();
    void load();
    bool layoutCurrent(sqlite3_stmt* st) const;
    void ensureLoaded() {
        if (!loaded) load();
    }
    void fillRow(sqlite3_stmt* st, Row& row);
    bool tracksStore() const { return type != RecordsetType::Snapshot && !layout->bases.isEmpty(); }
    void noteStoreChanges();
    void ownWriteDone();
    bool refresh(int index);  // false when the row is no longer in its table
    const Row& current();
    int liveCount() const;
    void visit(int index);
    void positionFirst();
    void checkWritable() const;
    void writeInsert();
    void writeEdit();
    int columnOf(const QString& name) const;
    bool find(const QString& criteria, const QVariantList& params, bool forward, int start);
    bool matches(int row, const QVariantList& params);
};

}  // namespace jet

Q_DECLARE_TYPEINFO(jet::RecordsetImpl::Row, Q_RELOCATABLE_TYPE);
