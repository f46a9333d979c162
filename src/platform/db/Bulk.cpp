// Many rows read and written at the engine's pace: the forward-only reader and the prepared insert.
#include "platform/db/Bulk.h"

#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseImpl.h"
#include "platform/db/RecordsetImpl.h"

#include <QHash>
#include <QScopeGuard>
#include <QStringEncoder>
#include <cmath>
#include <optional>
#include <vector>

namespace jet {

using lite::quoteId;
using lite::raise;

// The object behind a handle; a closed handle has none.
template <class Impl>
static Impl& impl(const std::shared_ptr<Impl>& d) {
    if (!d) raise(ErrDatabaseClosed);
    return *d;
}

// ---- Reader

struct ReaderImpl {
    std::shared_ptr<DatabaseImpl> db;
    std::unique_ptr<SourceScope> scope;  // outlives the statement that reads its sources
    std::shared_ptr<const RecordsetLayout> layout;
    // The connection's prepared statement of the query, borrowed while the reader lives.
    std::optional<lite::StatementCache::Use> st;
    bool eof = true;

    sqlite3_stmt* live() const {
        if (!db || !db->db || !st) raise(ErrDatabaseClosed);
        return st->get();
    }
    void checkIndex(int index) const {
        if (index < 0 || index >= layout->columns.size()) raise(ErrItemNotFound);
    }
    // The current row's statement, for a field that exists.
    sqlite3_stmt* at(int index) const {
        sqlite3_stmt* s = live();
        checkIndex(index);
        if (eof) raise(ErrNoCurrentRecord);
        return s;
    }
    const lite::ColumnType& type(int index) const { return layout->columns[index].type; }
    // The current row's field: its statement, value in the engine, declared type and storage
    // class. The value is taken once; its type and number are then read without further calls
    // on the statement.
    struct Field {
        sqlite3_stmt* s;
        sqlite3_value* v;
        const lite::ColumnType& t;
        int storage;
    };
    Field field(int index) const {
        sqlite3_stmt* s = at(index);
        sqlite3_value* v = sqlite3_column_value(s, index);
        return {s, v, type(index), sqlite3_value_type(v)};
    }
    bool columnsMatch() const {
        sqlite3_stmt* s = st->get();
        return sqlite3_column_count(s) == layout->visibleColumns && layout->namesMatch(s);
    }
};

static bool isNumber(const lite::ColumnType& t) {
    if (!t.known) return true;  // a computed column: the engine's own number
    switch (t.type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: return true;
    default: return false;
    }
}

static bool isWholeType(const lite::ColumnType& t) {
    return t.known && (t.type == FieldType::Byte || t.type == FieldType::Integer || t.type == FieldType::Long);
}

Reader::Reader() = default;
Reader::Reader(std::shared_ptr<ReaderImpl> d) : d_(std::move(d)) {}

bool Reader::isOpen() const { return d_ != nullptr; }
void Reader::close() { d_.reset(); }

bool Reader::eof() const {
    ReaderImpl& r = impl(d_);
    r.live();
    return r.eof;
}

void Reader::moveNext() {
    ReaderImpl& r = impl(d_);
    sqlite3_stmt* s = r.live();
    if (r.eof) raise(ErrNoCurrentRecord);
    r.eof = !lite::stepRow(r.db->db, s);
}

int Reader::fieldCount() const { return int(impl(d_).layout->columns.size()); }

QString Reader::fieldName(int index) const {
    ReaderImpl& r = impl(d_);
    r.checkIndex(index);
    return r.layout->columns[index].name;
}

int Reader::fieldIndex(const QString& name) const { return columnIndex(*impl(d_).layout, name); }

std::shared_ptr<const void> Reader::shape() const { return impl(d_).layout; }

FieldType Reader::fieldType(int index) const {
    ReaderImpl& r = impl(d_);
    r.checkIndex(index);
    return r.type(index).type;
}

bool Reader::isNull(int index) const { return sqlite3_column_type(impl(d_).at(index), index) == SQLITE_NULL; }

bool Reader::isWhole(int index) const {
    const auto [s, v, t, storage] = impl(d_).field(index);
    return storage == SQLITE_INTEGER && (isWholeType(t) || !t.known);
}

Reader::Held Reader::held(int index, qint64* whole) const {
    const auto [s, v, t, storage] = impl(d_).field(index);
    if (storage == SQLITE_NULL) return Held::Null;
    if (storage != SQLITE_INTEGER || !(isWholeType(t) || !t.known)) return Held::Other;
    *whole = sqlite3_value_int64(v);
    return Held::Whole;
}

QVariant Reader::value(int index) const {
    ReaderImpl& r = impl(d_);
    return lite::readResult(r.at(index), index, r.type(index));
}

// The common cases straight from the engine; the rest as a recordset's field converts them.
qint64 Reader::toLongLong(int index) const {
    const auto [s, v, t, storage] = impl(d_).field(index);
    switch (storage) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER:
        if (isWholeType(t) || !t.known) return sqlite3_value_int64(v);
        if (isNumber(t)) return qint64(double(sqlite3_value_int64(v)));  // read as a Double
        break;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        if (isNumber(t) && std::isfinite(d) && std::fabs(d) < 9.0e15) return qint64(roundHalfEven(d));
        break;
    }
    default: break;
    }
    return longLongOf(lite::readResult(s, index, t));
}

double Reader::toDouble(int index) const {
    const auto [s, v, t, storage] = impl(d_).field(index);
    switch (storage) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        if (isNumber(t)) return sqlite3_value_double(v);
        break;
    default: break;
    }
    return doubleOf(lite::readResult(s, index, t));
}

QString Reader::toString(int index) const {
    const auto [s, v, t, storage] = impl(d_).field(index);
    if (storage == SQLITE_NULL) return QString();
    if (t.known && (t.type == FieldType::Text || t.type == FieldType::Memo)) {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
        return QString::fromUtf8(p, sqlite3_column_bytes(s, index));
    }
    if (storage == SQLITE_INTEGER && isWholeType(t)) return QString::number(sqlite3_value_int64(v));
    return stringOf(lite::readResult(s, index, t));
}

static DatabaseImpl& liveDb(const std::shared_ptr<DatabaseImpl>& d) {
    if (!d || !d->db) raise(ErrDatabaseClosed);
    return *d;
}

Reader Reader::open(Database& db, const QString& nameOrSql, const QVariantList& params) {
    DatabaseImpl& d = liveDb(implOf(db));
    auto r = std::make_shared<ReaderImpl>();
    r->db = implOf(db);
    const sql::Translated tr = sourceOf(d, nameOrSql, params);
    bool later = false;  // the schema checked as the first row is read
    if (hasSources(tr)) {
        r->scope = std::make_unique<SourceScope>(d, tr);
        r->layout = makeLayout(d, tr.sql, false, params);
    } else {
        later = true;
        r->layout = cachedLayout(d, tr.sql, false, params, &later);
    }
    for (int attempt = 0;; ++attempt) {
        try {
            r->st.emplace(d.cache, r->layout->sql);
            lite::bindAll(r->st->get(), params);
            r->eof = !r->st->step();
            if (schemaMoved(d, later)) {
                r->st.reset();
                r->layout = cachedLayout(d, tr.sql, false, params);
                continue;
            }
            if (r->columnsMatch()) break;
            // The tables changed under a layout read before: made again from the statement as it is.
            if (attempt + 1 >= kSchemaAttempts) raise(ErrInvalidOperation);
            r->st.reset();
            d.schemaChanged();
            r->layout = makeLayout(d, tr.sql, false, params, true);
        } catch (const JetError&) {
            if (!schemaMovedUnder(d, attempt)) throw;
            r->st.reset();
            d.schemaChanged();
            r->layout = makeLayout(d, tr.sql, false, params);
        }
    }
    return Reader(r);
}

// A value waiting to be bound: typed where the caller gave a type, else a variant.
struct BoundValue {
    enum Kind { Unset, Null, Whole, Real, Text, Other } kind = Unset;
    qint64 whole = 0;
    double real = 0;
    QByteArray text;
    QVariant other;  // bound as the layer binds a variant

    void bindTo(sqlite3_stmt* s, int p) const {
        switch (kind) {
        case Unset:
        case Null: sqlite3_bind_null(s, p); break;
        case Whole: sqlite3_bind_int64(s, p, whole); break;
        case Real: sqlite3_bind_double(s, p, real); break;
        case Text: sqlite3_bind_text(s, p, text.constData(), int(text.size()), SQLITE_STATIC); break;
        case Other: lite::bindValue(s, p, other); break;
        }
    }
    QVariant variant() const {
        switch (kind) {
        case Whole: return QVariant(qlonglong(whole));
        case Real: return QVariant(real);
        case Text: return QVariant(QString::fromUtf8(text));
        case Other: return other;
        default: return {};
        }
    }
    void setWhole(qint64 v) { kind = Whole; whole = v; }
    void setReal(double v) { kind = Real; real = v; }
    // Converted into the value's own buffer, which after the first rows has room: no allocation
    // per row. A text with characters UTF-8 cannot hold is stored as the layer stores it
    // elsewhere (QString::toUtf8 makes them '?').
    void setText(const QString& v) {
        QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        text.resize(utf8.requiredSpace(v.size()));
        text.truncate(utf8.appendToBuffer(text.data(), v) - text.constData());
        if (utf8.hasError()) text = v.toUtf8();
        kind = Text;
    }
    void setOther(const QVariant& v) { kind = Other; other = v; }
    void setNull() { kind = Null; }
    // A whole number or a text as the typed binds take it, converted into the value's own
    // buffers; anything else as the layer binds a variant.
    void setVariant(const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int: setWhole(*static_cast<const int*>(v.constData())); return;
        case QMetaType::LongLong: setWhole(*static_cast<const qlonglong*>(v.constData())); return;
        case QMetaType::QString: setText(*static_cast<const QString*>(v.constData())); return;
        default: setOther(v);
        }
    }
};

// After a run, whatever its outcome: the statement (if it was made) is ready again and the
// values are taken.
static void endRun(sqlite3_stmt* s, std::vector<BoundValue>& values) {
    if (s) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    for (BoundValue& b : values) b.kind = BoundValue::Unset;
}

// ---- Inserter

struct InserterImpl {
    using Cell = BoundValue;
    std::shared_ptr<DatabaseImpl> db;
    QString table;
    QStringList columns;
    QString target;
    QStringList quoted;
    QList<lite::ColumnType> types;
    std::vector<Cell> cells;
    // As AddNew: the columns set in a row are written, the others take their defaults. One
    // statement per set of columns; callers mostly set the same ones in every row.
    QHash<QByteArray, std::shared_ptr<lite::Stmt>> statements;
    QByteArray lastKey;
    std::shared_ptr<lite::Stmt> last;
    quint64 generation = 0;

    DatabaseImpl& live() {
        DatabaseImpl& d = liveDb(db);
        // A change of the schema by this connection (or a rollback) is seen before the next value.
        if (generation != d.schemaGeneration) prepare(d);
        return d;
    }
    void prepare(DatabaseImpl& d) {
        const QString stored = d.findTable(table);
        if (stored.isEmpty()) raise(ErrTableMissing, table);
        const TableDef def = d.tableDef(stored);
        QList<lite::ColumnType> made;
        QStringList names;
        for (const QString& c : columns) {
            const FieldDef* f = nullptr;
            for (const FieldDef& candidate : def.fields)
                if (candidate.name.compare(c, Qt::CaseInsensitive) == 0) {
                    f = &candidate;
                    break;
                }
            if (!f) raise(ErrItemNotFound);
            if (f->autoIncrement) raise(ErrFieldNotUpdatable, c);
            lite::ColumnType t;
            t.type = f->type;
            t.size = f->size;
            t.known = true;
            made << t;
            names << quoteId(f->name);
        }
        target = QStringLiteral("\"main\".") + quoteId(stored);
        quoted = names;
        types = made;
        statements.clear();
        lastKey.clear();
        last.reset();
        generation = d.schemaGeneration;
    }
    bool setAsLast() const {
        for (size_t i = 0; i < cells.size(); ++i)
            if ((cells[i].kind != Cell::Unset) != (lastKey[qsizetype(i)] == '1')) return false;
        return true;
    }
    lite::Stmt& statement(DatabaseImpl& d) {
        // Checked in place first: most rows set the columns the row before set.
        if (last && setAsLast()) return *last;
        QByteArray key(qsizetype(cells.size()), '0');
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].kind != Cell::Unset) key[qsizetype(i)] = '1';
        auto it = statements.find(key);
        if (it == statements.end()) {
            QStringList cols, marks;
            for (size_t i = 0; i < cells.size(); ++i)
                if (key[qsizetype(i)] == '1') {
                    cols << quoted[qsizetype(i)];
                    marks << QStringLiteral("?");
                }
            const QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO ") + target + QStringLiteral(" DEFAULT VALUES")
                                               : QStringLiteral("INSERT INTO ") + target + QStringLiteral(" (") +
                                                     cols.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
            it = statements.insert(key, std::make_shared<lite::Stmt>(d.db, sql, true));
        }
        lastKey = key;
        last = *it;
        return *last;
    }
    Cell& cell(int index) {
        if (index < 0 || index >= int(cells.size())) raise(ErrItemNotFound);
        return cells[size_t(index)];
    }
};

Inserter::Inserter() = default;
Inserter::Inserter(std::shared_ptr<InserterImpl> d) : d_(std::move(d)) {}

bool Inserter::isOpen() const { return d_ != nullptr; }
void Inserter::close() { d_.reset(); }
int Inserter::fieldCount() const { return int(impl(d_).columns.size()); }

void Inserter::setNull(int index) {
    InserterImpl& w = impl(d_);
    w.live();
    w.cell(index).setNull();
}

void Inserter::set(int index, const QVariant& v) {
    InserterImpl& w = impl(d_);
    w.live();
    InserterImpl::Cell& c = w.cell(index);
    c.setNull();
    const QVariant stored = storedForm(v, w.types[index]);
    if (!jet::isNull(stored)) c.setOther(stored);
}

void Inserter::set(int index, qint64 v) {
    InserterImpl& w = impl(d_);
    w.live();
    InserterImpl::Cell& c = w.cell(index);
    const lite::ColumnType& t = w.types[index];
    const bool fits = (t.type == FieldType::Long && v >= -2147483648LL && v <= 2147483647LL) ||
                      (t.type == FieldType::Integer && v >= -32768 && v <= 32767) ||
                      (t.type == FieldType::Byte && v >= 0 && v <= 255);
    if (fits) {
        c.setWhole(v);
    } else if (t.type == FieldType::Double) {
        c.setReal(double(v));
    } else {
        set(index, QVariant(qlonglong(v)));
    }
}

void Inserter::set(int index, double v) {
    InserterImpl& w = impl(d_);
    w.live();
    InserterImpl::Cell& c = w.cell(index);
    if (w.types[index].type == FieldType::Double) {
        c.setReal(v);
    } else {
        set(index, QVariant(v));
    }
}

void Inserter::set(int index, const QString& v) {
    InserterImpl& w = impl(d_);
    w.live();
    InserterImpl::Cell& c = w.cell(index);
    const lite::ColumnType& t = w.types[index];
    const int limit = t.type == FieldType::Text ? (t.size > 0 ? t.size : 255) : (t.size > 0 ? t.size : 65535);
    if ((t.type == FieldType::Text || t.type == FieldType::Memo) && v.size() <= limit) {
        c.setText(v);
    } else {
        set(index, QVariant(v));
    }
}

void Inserter::insert() {
    InserterImpl& w = impl(d_);
    DatabaseImpl& d = w.live();
    sqlite3_stmt* s = w.statement(d).get();
    int p = 0;
    for (const InserterImpl::Cell& c : w.cells)
        if (c.kind != InserterImpl::Cell::Unset) c.bindTo(s, ++p);
    // The next row starts empty, also after a row that could not be written.
    const auto done = qScopeGuard([&] { endRun(s, w.cells); });
    lite::stepRow(d.db, s);
}

Inserter Inserter::open(Database& db, const QString& table, const QStringList& columns) {
    DatabaseImpl& d = liveDb(implOf(db));
    auto w = std::make_shared<InserterImpl>();
    w->db = implOf(db);
    w->table = table;
    w->columns = columns;
    w->cells.resize(size_t(columns.size()));
    w->prepare(d);
    return Inserter(w);
}

// ---- Statement

struct StatementImpl {
    std::shared_ptr<DatabaseImpl> db;
    QString jetSql;
    sql::Translated tr;
    std::vector<BoundValue> values;  // by parameter, from 1
    lite::Stmt st;
    QString preparedSql;

    BoundValue& value(int parameter) {
        liveDb(db);
        if (parameter < 1 || parameter > int(values.size())) raise(ErrItemNotFound);
        return values[size_t(parameter - 1)];
    }
};

Statement::Statement() = default;
Statement::Statement(std::shared_ptr<StatementImpl> d) : d_(std::move(d)) {}

Statement Statement::prepare(Database& db, const QString& jetSql) {
    DatabaseImpl& d = liveDb(implOf(db));
    auto x = std::make_shared<StatementImpl>();
    x->db = implOf(db);
    x->jetSql = jetSql;
    x->tr = d.translate(jetSql);
    using K = sql::StatementKind;
    if (x->tr.kind == K::Select) raise(ErrCannotExecuteSelect);
    if (x->tr.kind != K::Insert && x->tr.kind != K::Update && x->tr.kind != K::Delete) raise(ErrInvalidOperation);
    x->values.resize(size_t(x->tr.parameterCount));
    return Statement(x);
}

bool Statement::isOpen() const { return d_ != nullptr; }
void Statement::close() { d_.reset(); }
int Statement::parameterCount() const { return int(impl(d_).values.size()); }

void Statement::bind(int parameter, const QVariant& v) {
    impl(d_).value(parameter).setVariant(v);
}
void Statement::bind(int parameter, qint64 v) { impl(d_).value(parameter).setWhole(v); }
void Statement::bind(int parameter, double v) { impl(d_).value(parameter).setReal(v); }
void Statement::bind(int parameter, const QString& v) { impl(d_).value(parameter).setText(v); }
void Statement::bindNull(int parameter) { impl(d_).value(parameter).setNull(); }

int Statement::execute() {
    StatementImpl& x = impl(d_);
    DatabaseImpl& d = liveDb(x.db);
    int missing = 0;
    for (const BoundValue& b : x.values) missing += b.kind == BoundValue::Unset ? 1 : 0;
    // The values are taken by this run, whatever its outcome.
    const auto done = qScopeGuard([&x] { endRun(x.st.get(), x.values); });
    if (missing > 0) raise(ErrTooFewParameters, QString::number(missing));
    if (hasSources(x.tr)) {
        // External databases and text files are attached or loaded for each run, as execute does.
        QVariantList params;
        for (const BoundValue& b : x.values) params << b.variant();
        databaseOf(x.db).execute(x.jetSql, params);
        return d.recordsAffected;
    }
    QString sql = x.tr.sql;
    if (x.tr.kind == sql::StatementKind::Insert) {
        // Converted for the target's columns as they are now.
        const DatabaseImpl::InsertPlan plan = d.insertPlan(x.tr);
        if (!plan.passThrough) sql = plan.sql;
    }
    if (!x.st || sql != x.preparedSql) {
        x.st = lite::Stmt(d.db, sql, true);
        x.preparedSql = sql;
    }
    sqlite3_stmt* s = x.st.get();
    const int n = sqlite3_bind_parameter_count(s);
    for (int p = 1; p <= int(x.values.size()) && p <= n; ++p) x.values[size_t(p - 1)].bindTo(s, p);
    lite::stepRow(d.db, s);
    d.recordsAffected = sqlite3_changes(d.db);
    return d.recordsAffected;
}

}  // namespace jet
