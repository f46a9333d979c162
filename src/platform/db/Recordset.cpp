// DAO-style recordsets (table, dynaset, snapshot): moves, fields, edits, finds and bookmarks.
#include "platform/db/Recordset.h"

#include "platform/db/Convert.h"
#include "platform/db/JetValue.h"
#include "platform/db/RecordsetImpl.h"
#include "platform/db/Schema.h"
#include "platform/db/SqlShape.h"

#include <QDataStream>
#include <QIODevice>
#include <memory>
#include <optional>

namespace jet {

using lite::quoteId;
using lite::raise;
using lite::StatementCache;

// ---- opening

static bool isStatementText(const QString& s) {
    const QStringView t = QStringView(s).trimmed();
    for (auto w : {u"SELECT", u"TRANSFORM", u"PARAMETERS", u"WITH"})
        if (t.startsWith(w, Qt::CaseInsensitive) &&
            (t.size() == qsizetype(std::char_traits<char16_t>::length(w)) ||
             !t[qsizetype(std::char_traits<char16_t>::length(w))].isLetterOrNumber()))
            return true;
    return t.startsWith(u'(');
}

static QString columnString(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// Reads the result columns of sql and finds, for each, the base table it can be written to.
// refresh: the tables changed since the statement was prepared (a step prepares it anew).
std::shared_ptr<RecordsetLayout> makeLayout(DatabaseImpl& d, const QString& sql, bool wantUpdatable,
                                           const QVariantList& params, bool refresh) {
    auto layout = std::make_shared<RecordsetLayout>();
    const shape::SelectShape sh = shape::scanSelect(sql);
    wantUpdatable = wantUpdatable && sh.ok && sh.fromPos >= 0 && !sh.distinct && !sh.grouped && !sh.compound;
    StatementCache::Use probe(d.cache, sql);
    sqlite3_stmt* st = probe.get();
    if (refresh) {
        lite::bindAll(st, params);
        probe.step();
    }
    const int n = sqlite3_column_count(st);
    layout->visibleColumns = n;
    QList<int> refOfBase;  // the FROM entry of each base
    QHash<QString, int> shortCount;
    for (int i = 0; i < n; ++i) {
        RecordsetLayout::Column col;
        const char* engineName = sqlite3_column_name(st, i);
        col.engineName = QByteArray(engineName ? engineName : "");
        col.shortName = QString::fromUtf8(col.engineName);
        col.name = col.shortName;
        shortCount[col.shortName.toLower()]++;
        const QString table = columnString(sqlite3_column_table_name(st, i));
        const QString origin = columnString(sqlite3_column_origin_name(st, i));
        const QString dbName = columnString(sqlite3_column_database_name(st, i));
        bool pk = false;
        if (!table.isEmpty() && !origin.isEmpty()) {
            const char* declared = nullptr;
            int notNull = 0, primary = 0, autoinc = 0;
            if (sqlite3_table_column_metadata(d.db, dbName.toUtf8().constData(), table.toUtf8().constData(),
                                              origin.toUtf8().constData(), &declared, nullptr, &notNull, &primary,
                                              &autoinc) == SQLITE_OK) {
                pk = primary && QString::fromUtf8(declared ? declared : "").compare(u"INTEGER", Qt::CaseInsensitive) == 0;
                col.type = schema::parseDeclaredType(columnString(declared), pk);
            }
        } else {
            col.type = schema::parseDeclaredType(columnString(sqlite3_column_decltype(st, i)));
        }
        if (wantUpdatable && !table.isEmpty() && !origin.isEmpty() && dbName.compare(u"temp", Qt::CaseInsensitive) &&
            !d.scopedAttach.contains(dbName.toLower())) {
            int match = -1, matches = 0;
            for (int r = 0; r < sh.tables.size(); ++r) {
                const shape::TableRef& ref = sh.tables[r];
                if (ref.name.compare(table, Qt::CaseInsensitive) != 0) continue;
                if (!ref.schema.isEmpty() && ref.schema.compare(dbName, Qt::CaseInsensitive) != 0) continue;
                match = r;
                ++matches;
            }
            if (matches == 1) {  // a table named twice (a self join) stays read-only
                int b = int(refOfBase.indexOf(match));
                if (b < 0) {
                    b = int(refOfBase.size());
                    refOfBase << match;
                    RecordsetLayout::Base base;
                    base.schema = dbName;
                    base.table = table;
                    layout->bases << base;
                }
                col.base = b;
                col.baseColumn = origin;
                layout->bases[b].columns << i;
            }
        }
        layout->columns << col;
    }
    // Two fields of one name are known by table and name, as the engine names them.
    for (RecordsetLayout::Column& col : layout->columns) {
        if (shortCount.value(col.shortName.toLower()) > 1 && col.base >= 0)
            col.name = layout->bases[col.base].table + u'.' + col.shortName;
    }
    for (int i = 0; i < layout->columns.size(); ++i) {
        RecordsetLayout::Column& col = layout->columns[i];
        if (col.base >= 0)
            for (int o = 0; o <= i; ++o)
                if (layout->columns[o].base == col.base &&
                    layout->columns[o].baseColumn.compare(col.baseColumn, Qt::CaseInsensitive) == 0) {
                    col.sameColumn = o;
                    break;
                }
        if (!layout->exactNames.contains(col.name)) layout->exactNames.insert(col.name, i);
        if (!layout->foldedNames.contains(col.name.toLower())) layout->foldedNames.insert(col.name.toLower(), i);
        if (!layout->foldedShortNames.contains(col.shortName.toLower()))
            layout->foldedShortNames.insert(col.shortName.toLower(), i);
    }
    layout->sql = sql;
    if (layout->bases.isEmpty()) return layout;
    QString hidden;
    for (int b = 0; b < layout->bases.size(); ++b) {
        RecordsetLayout::Base& base = layout->bases[b];
        base.keyColumn = n + b;
        hidden += QStringLiteral(", ") + sh.tables[refOfBase[b]].qualifier() + QStringLiteral(".rowid");
        QStringList cols;
        for (int c : base.columns) cols << quoteId(layout->columns[c].baseColumn);
        base.reloadSql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                         quoteId(base.schema) + u'.' + quoteId(base.table) + QStringLiteral(" WHERE rowid = ?1");
    }
    const QString withKeys = sql.left(sh.fromPos) + hidden + u' ' + sql.mid(sh.fromPos);
    try {
        StatementCache::Use check(d.cache, withKeys);
        if (refresh) {
            lite::bindAll(check.get(), params);
            check.step();
        }
        if (sqlite3_column_count(check.get()) != n + layout->bases.size()) throw JetError(ErrGeneric, QString());
        layout->sql = withKeys;
    } catch (const JetError&) {
        // Not a shape we can key: the set stays readable, not updatable.
        for (RecordsetLayout::Column& col : layout->columns) col.base = -1;
        layout->bases.clear();
    }
    return layout;
}

sql::Translated sourceOf(DatabaseImpl& d, const QString& nameOrSql, const QVariantList& params) {
    d.ensureOpen();
    sql::Translated tr;
    if (isStatementText(nameOrSql)) {
        tr = d.translate(nameOrSql);
        if (tr.kind != sql::StatementKind::Select) raise(ErrInvalidOperation);
        d.checkParameters(tr, params);
    } else {
        QString name = nameOrSql.trimmed();
        if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
        const QString stored = d.findTable(name);
        if (stored.isEmpty()) raise(ErrTableMissing, name);
        tr.kind = sql::StatementKind::Select;
        tr.sql = QStringLiteral("SELECT * FROM ") + quoteId(stored);
        tr.targetTable = stored;
    }
    return tr;
}

bool hasSources(const sql::Translated& tr) { return !tr.textSources.isEmpty() || !tr.externalDatabases.isEmpty(); }

std::shared_ptr<const RecordsetLayout> cachedLayout(DatabaseImpl& d, const QString& sql, bool wantUpdatable,
                                                    const QVariantList& params, bool* checkLater) {
    if (checkLater && *checkLater && !d.schemaKnown()) *checkLater = false;
    if (!checkLater || !*checkLater) d.checkSchema();
    auto& layouts = d.layouts[wantUpdatable];
    auto it = layouts.find(sql);
    if (it == layouts.end()) {
        if (layouts.size() >= 256) layouts.clear();
        it = layouts.insert(sql, makeLayout(d, sql, wantUpdatable, params));
    }
    return *it;
}

bool schemaMoved(DatabaseImpl& d, bool& checkLater) {
    if (!checkLater) return false;
    checkLater = false;
    return d.checkSchema(true);
}

bool schemaMovedUnder(DatabaseImpl& d, int attempt) {
    return attempt + 1 < kSchemaAttempts && d.db && (sqlite3_errcode(d.db) & 0xff) == SQLITE_SCHEMA;
}

std::shared_ptr<RecordsetImpl> RecordsetImpl::open(DatabaseImpl& d, std::shared_ptr<DatabaseImpl> owner,
                                                   const QString& nameOrSql, RecordsetType type,
                                                   const QVariantList& params) {
    d.ensureOpen();
    if (type == RecordsetType::Table && isStatementText(nameOrSql)) raise(ErrInvalidOperation);
    auto rs = std::make_shared<RecordsetImpl>();
    rs->db = std::move(owner);
    rs->type = type;
    rs->params = params;
    rs->translated = sourceOf(d, nameOrSql, params);
    if (hasSources(rs->translated)) {
        // The sources live for this statement only: the rows are read now and stay read-only.
        SourceScope scope(d, rs->translated);
        rs->layout = makeLayout(d, rs->translated.sql, false, params);
        rs->load();
    } else {
        // A snapshot is read at once: its schema is checked as it is read.
        bool later = type == RecordsetType::Snapshot;
        rs->layout = cachedLayout(d, rs->translated.sql, type != RecordsetType::Snapshot, params, &later);
        rs->schemaUnchecked = later;
    }
    rs->updatable = type != RecordsetType::Snapshot && !rs->layout->bases.isEmpty();
    // A snapshot holds the rows as they are when it is opened.
    if (type == RecordsetType::Snapshot && !rs->loaded) rs->load();
    return rs;
}

DatabaseImpl& RecordsetImpl::live() {
    if (!db || !db->db) raise(ErrDatabaseClosed);
    return *db;
}

void RecordsetImpl::fillRow(sqlite3_stmt* st, Row& row) {
    const RecordsetLayout& l = *layout;
    const int n = int(l.columns.size());
    Block& block = blockFor(n);
    row.values = block.next();
    for (int i = 0; i < n; ++i) {
        new (block.next()) QVariant(lite::readResult(st, i, l.columns[i].type));
        block.made(1);
    }
    row.keyAt = qsizetype(keyStore.size());
    for (int b = 0; b < l.bases.size(); ++b) {
        const int k = l.bases[b].keyColumn;
        keyStore.push_back(sqlite3_column_type(st, k) == SQLITE_NULL ? kNoKey : sqlite3_column_int64(st, k));
    }
}

RecordsetImpl::Block::Block(int capacity)
    : cells_(static_cast<QVariant*>(::operator new(sizeof(QVariant) * size_t(capacity)))), capacity_(capacity) {}

RecordsetImpl::Block::~Block() {
    if (!cells_) return;
    std::destroy_n(cells_, used_);
    ::operator delete(cells_);
}

RecordsetImpl::Block& RecordsetImpl::blockFor(int n) {
    // The first block holds a few rows: most sets read by key have one.
    constexpr int kBlockCells = 32768 / int(sizeof(QVariant));
    if (blocks.empty()) blocks.emplace_back(std::max(n, std::min(4 * n, kBlockCells)));
    else if (!blocks.back().fits(n)) blocks.emplace_back(std::max(n, kBlockCells));
    return blocks.back();
}

bool RecordsetImpl::layoutCurrent(sqlite3_stmt* st) const {
    return sqlite3_column_count(st) == layout->visibleColumns + layout->bases.size() && layout->namesMatch(st);
}

void RecordsetImpl::load() {
    DatabaseImpl& d = live();
    rows.clear();
    blocks.clear();
    keyStore.clear();
    storeChanges = sqlite3_total_changes64(d.db);
    ++storeEpoch;
    // The layout made again from the statement as the engine prepares it now.
    auto relayout = [&](bool refresh) {
        d.schemaChanged();
        layout = makeLayout(d, translated.sql, !layout->bases.isEmpty(), params, refresh);
        updatable = updatable && !layout->bases.isEmpty();
        findCriteria.clear();
    };
    for (int attempt = 0;; ++attempt) {
        std::optional<StatementCache::Use> st;
        bool row = false;
        try {
            st.emplace(d.cache, layout->sql);
            lite::bindAll(st->get(), params);
            row = st->step();
            if (schemaMoved(d, schemaUnchecked)) {
                layout = cachedLayout(d, translated.sql, type != RecordsetType::Snapshot, params);
                updatable = updatable && !layout->bases.isEmpty();
                continue;
            }
            // The statement is prepared anew when a table changed: its columns must still be ours.
            if (!layoutCurrent(st->get())) {
                if (attempt + 1 >= kSchemaAttempts) raise(ErrInvalidOperation);
                st.reset();
                relayout(true);
                continue;
            }
        } catch (const JetError&) {
            if (!schemaMovedUnder(d, attempt)) throw;
            st.reset();
            relayout(false);
            continue;
        }
        for (; row; row = st->step()) {
            Row r;
            r.seenAt = storeEpoch;
            fillRow(st->get(), r);
            rows.append(std::move(r));
        }
        break;
    }
    loaded = true;
    ++generation;
    highWater = -1;
    positionFirst();
}

void RecordsetImpl::positionFirst() {
    pos = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].deleted) {
            pos = i;
            break;
        }
    bof = eof = pos < 0;
    if (pos >= 0) visit(pos);
}

void RecordsetImpl::visit(int index) {
    if (index > highWater) highWater = index;
}

int RecordsetImpl::liveCount() const {
    int n = 0;
    for (const Row& r : rows) n += r.deleted ? 0 : 1;
    return n;
}

// Another statement on the connection (or another recordset) may have changed or deleted rows
// since they were read: each row is then read again by its key when it is next shown.
void RecordsetImpl::noteStoreChanges() {
    const qint64 now = sqlite3_total_changes64(live().db);
    if (now != storeChanges) {
        storeChanges = now;
        ++storeEpoch;
    }
}

// This set's own writes keep the rows it has read current: they are no reason to read them again.
void RecordsetImpl::ownWriteDone() { storeChanges = sqlite3_total_changes64(live().db); }

bool RecordsetImpl::refresh(int index) {
    Row& row = rows[index];
    if (row.deleted) return false;
    if (tracksStore()) {
        noteStoreChanges();
        if (row.seenAt != storeEpoch) row.stale = true;
    }
    if (!row.stale) return true;
    DatabaseImpl& d = live();
    const RecordsetLayout& l = *layout;
    const qint64* keys = keysOf(row);
    for (int b = 0; b < l.bases.size(); ++b) {
        if (keys[b] == kNoKey) continue;
        StatementCache::Use st(d.cache, l.bases[b].reloadSql);
        sqlite3_bind_int64(st.get(), 1, keys[b]);
        if (!st.step()) {
            row.deleted = true;
            return false;
        }
        for (int k = 0; k < l.bases[b].columns.size(); ++k) {
            const int c = l.bases[b].columns[k];
            valuesOf(row)[c] = lite::readValue(st.get(), k, l.columns[c].type);
        }
    }
    row.stale = false;
    row.seenAt = storeEpoch;
    return true;
}

const RecordsetImpl::Row& RecordsetImpl::current() {
    ensureLoaded();
    if (bof || eof || pos < 0 || pos >= rows.size()) raise(ErrNoCurrentRecord);
    if (!refresh(pos)) raise(ErrRecordDeleted);
    return rows[pos];
}

void RecordsetImpl::checkWritable() const {
    if (!updatable) raise(ErrNotUpdatable);
}

static int columnIndexByName(const RecordsetLayout& l, const QString& name);

int columnIndex(const RecordsetLayout& l, const QString& name) {
    // Literals lie a few bytes apart: the address is mixed before it picks a place.
    const quint64 mixed = quint64(quintptr(name.constData())) * 0x9E3779B97F4A7C15ull;
    constexpr size_t ways = RecordsetLayout::kNamedWays;
    const size_t first = size_t(mixed >> 32) % (l.named_.size() / ways) * ways;
    RecordsetLayout::Named* free = nullptr;
    for (size_t w = 0; w < ways; ++w) {
        RecordsetLayout::Named& slot = l.named_[first + w];
        if (!slot.at) {
            if (!free) free = &slot;
            continue;
        }
        if (slot.at == name.constData() && QStringView(slot.name) == QStringView(name)) return slot.index;
    }
    const int index = columnIndexByName(l, name);
    // A full place gives up a slot chosen by the name, so one miss does not empty the rest.
    RecordsetLayout::Named& slot = free ? *free : l.named_[first + size_t(mixed >> 20) % ways];
    slot.at = name.constData();
    slot.name = QString(name.constData(), name.size());
    slot.index = index;
    return index;
}

static int columnIndexByName(const RecordsetLayout& l, const QString& name) {
    if (auto it = l.exactNames.find(name); it != l.exactNames.end()) return *it;
    QString folded = name.toLower();
    if (folded.startsWith(u'[') && folded.endsWith(u']')) folded = folded.mid(1, folded.size() - 2);
    if (auto it = l.foldedNames.find(folded); it != l.foldedNames.end()) return *it;
    if (auto it = l.foldedShortNames.find(folded); it != l.foldedShortNames.end()) return *it;
    // [table].[field] or table.field
    QString plain = folded;
    plain.remove(u'[').remove(u']');
    if (auto it = l.foldedNames.find(plain); it != l.foldedNames.end()) return *it;
    const int dot = int(plain.indexOf(u'.'));
    if (dot > 0) {
        const QString table = plain.left(dot), field = plain.mid(dot + 1);
        for (int i = 0; i < l.columns.size(); ++i) {
            const auto& c = l.columns[i];
            if (c.base >= 0 && c.shortName.toLower() == field && l.bases[c.base].table.toLower() == table) return i;
        }
    }
    return -1;
}

int RecordsetImpl::columnOf(const QString& name) const { return columnIndex(*layout, name); }

// ---- writing

// The base tables that have an assigned field, in order.
static QList<int> touchedBases(const RecordsetLayout& l, const QVector<bool>& dirty) {
    QList<int> touched;
    for (int b = 0; b < l.bases.size(); ++b)
        for (int c : l.bases[b].columns)
            if (dirty[c]) {
                touched << b;
                break;
            }
    return touched;
}

// The statement of `kind` ('i' insert, 'u' update) for this set of assigned fields of base b.
static const RecordsetLayout::WriteSql& writeSqlFor(const RecordsetLayout& l, char kind, int b,
                                                    const QVector<bool>& dirty) {
    const RecordsetLayout::Base& base = l.bases[b];
    QByteArray key(2, kind);
    key[1] = char(b);
    for (int c : base.columns) key += dirty[c] ? '1' : '0';
    if (auto it = l.writeSql.constFind(key); it != l.writeSql.cend()) return *it;
    RecordsetLayout::WriteSql made;
    const QString target = quoteId(base.schema) + u'.' + quoteId(base.table);
    if (kind == 'i') {
        QStringList cols, marks;
        for (int c : base.columns) {
            if (!dirty[c] || made.bound.contains(c)) continue;
            cols << quoteId(l.columns[c].baseColumn);
            marks << QStringLiteral("?");
            made.bound << c;
        }
        made.sql = cols.isEmpty() ? QStringLiteral("INSERT INTO ") + target + QStringLiteral(" DEFAULT VALUES")
                                  : QStringLiteral("INSERT INTO ") + target + QStringLiteral(" (") + cols.join(u',') +
                                        QStringLiteral(") VALUES (") + marks.join(u',') + u')';
    } else {
        // A column shown in two fields is written once, from the first assigned.
        QStringList sets;
        QList<int> columns;
        for (int c : base.columns) {
            if (!dirty[c] || columns.contains(l.columns[c].sameColumn)) continue;
            columns << l.columns[c].sameColumn;
            sets << quoteId(l.columns[c].baseColumn) + QStringLiteral("=?");
            made.bound << c;
        }
        made.sql = QStringLiteral("UPDATE ") + target + QStringLiteral(" SET ") + sets.join(u',') +
                   QStringLiteral(" WHERE rowid=?");
    }
    return *l.writeSql.insert(key, made);
}

void RecordsetImpl::writeInsert() {
    DatabaseImpl& d = live();
    const RecordsetLayout& l = *layout;
    QList<int> touched = touchedBases(l, dirty);
    if (touched.isEmpty()) touched << 0;
    noteStoreChanges();
    std::optional<Savepoint> sp;
    if (touched.size() > 1) sp.emplace(d);
    QVarLengthArray<qint64, 4> keys(l.bases.size(), kNoKey);
    for (int b : touched) {
        const RecordsetLayout::WriteSql& w = writeSqlFor(l, 'i', b, dirty);
        StatementCache::Use st(d.cache, w.sql);
        for (int k = 0; k < w.bound.size(); ++k) lite::bindValue(st.get(), k + 1, buffer[w.bound[k]]);
        st.step();
        keys[b] = sqlite3_last_insert_rowid(d.db);
    }
    if (sp) sp->release();
    ownWriteDone();
    if (!loaded) {
        // The set had not been read yet: reading it now brings the new row with it.
        load();
        lastModifiedRow = -1;
        for (int i = int(rows.size()) - 1; i >= 0; --i)
            if (std::equal(keys.cbegin(), keys.cend(), keysOf(rows[i]))) {
                rows[i].added = true;
                lastModifiedRow = i;
                break;
            }
        return;
    }
    Row row;
    row.stale = true;  // defaults and the counter are read when the row is shown
    row.added = true;
    const int n = int(buffer.size());
    Block& block = blockFor(n);
    row.values = block.next();
    std::uninitialized_copy(buffer.cbegin(), buffer.cend(), row.values);
    block.made(n);
    row.keyAt = qsizetype(keyStore.size());
    keyStore.insert(keyStore.end(), keys.cbegin(), keys.cend());
    rows.append(row);
    lastModifiedRow = int(rows.size()) - 1;
}

void RecordsetImpl::writeEdit() {
    DatabaseImpl& d = live();
    const RecordsetLayout& l = *layout;
    Row& row = rows[pos];
    const QList<int> touched = touchedBases(l, dirty);
    noteStoreChanges();
    std::optional<Savepoint> sp;
    if (touched.size() > 1) sp.emplace(d);
    for (int b : touched) {
        const RecordsetLayout::Base& base = l.bases[b];
        const qint64 key = keysOf(row)[b];
        if (key == kNoKey) raise(ErrFieldNotUpdatable, l.columns[base.columns.first()].name);
        const RecordsetLayout::WriteSql& w = writeSqlFor(l, 'u', b, dirty);
        StatementCache::Use st(d.cache, w.sql);
        for (int k = 0; k < w.bound.size(); ++k) lite::bindValue(st.get(), k + 1, buffer[w.bound[k]]);
        sqlite3_bind_int64(st.get(), int(w.bound.size()) + 1, key);
        st.step();
        if (sqlite3_changes(d.db) == 0) raise(ErrRecordDeleted);
    }
    if (sp) sp->release();
    ownWriteDone();
    // The same column may show in several fields.
    for (int c = 0; c < l.columns.size(); ++c) {
        if (!dirty[c] || l.columns[c].sameColumn < 0) continue;
        for (int o = 0; o < l.columns.size(); ++o)
            if (l.columns[o].sameColumn == l.columns[c].sameColumn)
                valuesOf(row)[o] = lite::readForm(buffer[c], l.columns[o].type);
    }
    lastModifiedRow = pos;
}

// ---- finding

bool RecordsetImpl::matches(int index, const QVariantList& findParams) {
    if (!refresh(index)) return false;
    sqlite3_stmt* st = findStmt.get();
    sqlite3_reset(st);
    lite::bindAll(st, findParams);
    for (const auto& [param, col] : findBinds) lite::bindValue(st, param, valuesOf(rows[index])[col]);
    if (!lite::stepRow(live().db, st)) return false;
    switch (sqlite3_column_type(st, 0)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(st, 0) != 0;
    case SQLITE_FLOAT: return sqlite3_column_double(st, 0) != 0;
    case SQLITE_NULL: return false;
    default: return sqlite3_column_double(st, 0) != 0;
    }
}

bool RecordsetImpl::find(const QString& criteria, const QVariantList& findParams, bool forward, int start) {
    DatabaseImpl& d = live();
    ensureLoaded();
    if (criteria != findCriteria || !findStmt) {
        const QString expr = sql::translateExpression(criteria);
        QStringList cols;
        QList<int> colOf;
        QSet<QString> seen;
        const RecordsetLayout& l = *layout;
        for (int i = 0; i < l.columns.size(); ++i) {
            if (seen.contains(l.columns[i].shortName.toLower())) continue;
            seen.insert(l.columns[i].shortName.toLower());
            cols << QStringLiteral(":c%1 COLLATE %2 AS %3")
                        .arg(i)
                        .arg(QLatin1String(sql::kTextCollation), quoteId(l.columns[i].shortName));
            colOf << i;
        }
        const QString sql = QStringLiteral("SELECT (") + expr + QStringLiteral(") FROM (SELECT ") +
                            cols.join(QStringLiteral(", ")) + u')';
        try {
            findStmt = lite::Stmt(d.db, sql);
        } catch (const JetError& e) {
            findCriteria.clear();
            if (e.number() == ErrTooFewParameters) raise(ErrUnknownField, criteria);
            throw;
        }
        findBinds.clear();
        for (int k = 0; k < colOf.size(); ++k)
            findBinds.append({sqlite3_bind_parameter_index(findStmt.get(), QStringLiteral(":c%1").arg(colOf[k])
                                                                               .toUtf8().constData()),
                              colOf[k]});
        findCriteria = criteria;
    }
    const int step = forward ? 1 : -1;
    for (int i = start; i >= 0 && i < rows.size(); i += step) {
        if (rows[i].deleted) continue;
        if (matches(i, findParams)) {
            pos = i;
            bof = eof = false;
            visit(i);
            noMatch = false;
            return true;
        }
    }
    noMatch = true;
    return false;
}

// ---- Recordset

Recordset::Recordset() = default;
Recordset::Recordset(std::shared_ptr<RecordsetImpl> d) : d_(std::move(d)) {}

static RecordsetImpl& impl(const std::shared_ptr<RecordsetImpl>& d) {
    if (!d) raise(ErrDatabaseClosed);
    d->live();
    return *d;
}

bool Recordset::isOpen() const { return d_ != nullptr; }
void Recordset::close() { d_.reset(); }
RecordsetType Recordset::type() const { return impl(d_).type; }
bool Recordset::updatable() const { return impl(d_).updatable; }

bool Recordset::eof() const {
    RecordsetImpl& r = impl(d_);
    r.ensureLoaded();
    return r.eof;
}

bool Recordset::bof() const {
    RecordsetImpl& r = impl(d_);
    r.ensureLoaded();
    return r.bof;
}

// A move ends a pending edit or new record without saving it, as DAO does.
static void leaveEdit(RecordsetImpl& r) {
    r.mode = EditMode::None;
    r.ensureLoaded();
}

void Recordset::moveFirst() {
    RecordsetImpl& r = impl(d_);
    leaveEdit(r);
    if (r.liveCount() == 0) raise(ErrNoCurrentRecord);
    r.positionFirst();
}

void Recordset::moveLast() {
    RecordsetImpl& r = impl(d_);
    leaveEdit(r);
    for (int i = int(r.rows.size()) - 1; i >= 0; --i)
        if (!r.rows[i].deleted) {
            r.pos = i;
            r.bof = r.eof = false;
            r.visit(i);
            return;
        }
    raise(ErrNoCurrentRecord);
}

void Recordset::moveNext() {
    RecordsetImpl& r = impl(d_);
    leaveEdit(r);
    if (r.eof) raise(ErrNoCurrentRecord);
    const int from = r.bof ? 0 : r.pos + 1;
    r.bof = false;
    for (int i = from; i < r.rows.size(); ++i)
        if (!r.rows[i].deleted) {
            r.pos = i;
            r.visit(i);
            return;
        }
    r.pos = int(r.rows.size());
    r.eof = true;
    r.highWater = int(r.rows.size()) - 1;
}

void Recordset::movePrevious() {
    RecordsetImpl& r = impl(d_);
    leaveEdit(r);
    if (r.bof) raise(ErrNoCurrentRecord);
    const int from = r.eof ? int(r.rows.size()) - 1 : r.pos - 1;
    r.eof = false;
    for (int i = from; i >= 0; --i)
        if (!r.rows[i].deleted) {
            r.pos = i;
            r.visit(i);
            return;
        }
    r.pos = -1;
    r.bof = true;
}

void Recordset::move(int n) {
    RecordsetImpl& r = impl(d_);
    leaveEdit(r);
    if (r.liveCount() == 0 || (n == 0 && (r.bof || r.eof))) raise(ErrNoCurrentRecord);
    if (n == 0) return;
    int i = r.bof ? -1 : (r.eof ? int(r.rows.size()) : r.pos);
    int left = std::abs(n);
    const int step = n > 0 ? 1 : -1;
    while (left > 0) {
        i += step;
        if (i < 0 || i >= r.rows.size()) break;
        if (!r.rows[i].deleted) --left;
    }
    if (i < 0) {
        r.pos = -1;
        r.bof = true;
        r.eof = false;
    } else if (i >= r.rows.size()) {
        r.pos = int(r.rows.size());
        r.eof = true;
        r.bof = false;
        r.highWater = int(r.rows.size()) - 1;
    } else {
        r.pos = i;
        r.bof = r.eof = false;
        r.visit(i);
    }
}

int Recordset::recordCount() const {
    RecordsetImpl& r = impl(d_);
    r.ensureLoaded();
    if (r.type == RecordsetType::Table) return r.liveCount();
    int n = 0;
    for (int i = 0; i < r.rows.size(); ++i)
        if (!r.rows[i].deleted && (i <= r.highWater || r.rows[i].added)) ++n;
    return n;
}

int Recordset::absolutePosition() const {
    RecordsetImpl& r = impl(d_);
    r.ensureLoaded();
    if (r.bof || r.eof || r.mode == EditMode::AddNew || r.pos < 0 || r.pos >= r.rows.size()) return -1;
    int n = 0;
    for (int i = 0; i < r.pos; ++i) n += r.rows[i].deleted ? 0 : 1;
    return n;
}

int Recordset::fieldCount() const { return int(impl(d_).layout->columns.size()); }

QString Recordset::fieldName(int index) const {
    RecordsetImpl& r = impl(d_);
    if (index < 0 || index >= r.layout->columns.size()) raise(ErrItemNotFound);
    return r.layout->columns[index].name;
}

int Recordset::fieldIndex(const QString& name) const { return impl(d_).columnOf(name); }

static int requireColumn(const RecordsetImpl& r, const QString& name) {
    int i = r.columnOf(name);
    if (i < 0) raise(ErrItemNotFound);
    return i;
}

static void requireIndex(const RecordsetImpl& r, int index) {
    if (index < 0 || index >= r.layout->columns.size()) raise(ErrItemNotFound);
}

FieldRef Recordset::operator[](const QString& name) { return FieldRef(this, requireColumn(impl(d_), name)); }

FieldRef Recordset::operator[](int index) {
    requireIndex(impl(d_), index);
    return FieldRef(this, index);
}

QVariant Recordset::value(const QString& name) const { return value(requireColumn(impl(d_), name)); }

QVariant Recordset::value(int index) const {
    RecordsetImpl& r = impl(d_);
    requireIndex(r, index);
    if (r.mode != EditMode::None) return lite::readForm(r.buffer[index], r.layout->columns[index].type);
    return r.valuesOf(r.current())[index];
}

// A value as its field stores it. A date already in the storage form is taken as it is.
QVariant storedForm(const QVariant& v, const lite::ColumnType& t) {
    if (t.type == FieldType::Date && v.typeId() == QMetaType::QString &&
        detail::isValidStorageDateText(v.toString()))
        return v;
    return coerceToField(v, t.type, t.size);
}

void Recordset::setValue(const QString& name, const QVariant& v) { setValue(requireColumn(impl(d_), name), v); }

void Recordset::setValue(int index, const QVariant& v) {
    RecordsetImpl& r = impl(d_);
    requireIndex(r, index);
    if (r.mode == EditMode::None) raise(ErrNoEditInProgress);
    const RecordsetLayout::Column& col = r.layout->columns[index];
    if (col.base < 0 || col.type.autoIncrement) raise(ErrFieldNotUpdatable, col.name);
    // The buffer keeps the stored form; it is shown in the read form.
    r.buffer[index] = col.type.known ? storedForm(v, col.type) : v;
    r.dirty[index] = true;
}

FieldType Recordset::fieldType(int index) const {
    RecordsetImpl& r = impl(d_);
    requireIndex(r, index);
    return r.layout->columns[index].type.type;
}

int Recordset::fieldSize(int index) const {
    RecordsetImpl& r = impl(d_);
    requireIndex(r, index);
    return r.layout->columns[index].type.type == FieldType::Text ? r.layout->columns[index].type.size : 0;
}

void Recordset::addNew() {
    RecordsetImpl& r = impl(d_);
    r.checkWritable();
    const int n = int(r.layout->columns.size());
    if (r.buffer.size() == n && r.buffer.isDetached()) {
        r.buffer.fill(QVariant());
    } else {
        r.buffer = QVector<QVariant>(n);
    }
    r.dirty.fill(false, n);
    r.mode = EditMode::AddNew;
}

void Recordset::edit() {
    RecordsetImpl& r = impl(d_);
    r.checkWritable();
    r.current();
    // The edit starts from the row as it is stored now.
    r.rows[r.pos].stale = true;
    const RecordsetImpl::Row& row = r.current();
    const QVariant* values = r.valuesOf(row);
    r.buffer = QVector<QVariant>(values, values + r.width());
    r.dirty = QVector<bool>(r.width(), false);
    r.mode = EditMode::Edit;
}

void Recordset::update() {
    RecordsetImpl& r = impl(d_);
    if (r.mode == EditMode::None) raise(ErrNoEditInProgress);
    if (r.mode == EditMode::AddNew)
        r.writeInsert();
    else
        r.writeEdit();
    r.mode = EditMode::None;
}

void Recordset::cancelUpdate() {
    RecordsetImpl& r = impl(d_);
    if (r.mode == EditMode::None) raise(ErrNoEditInProgress);
    r.mode = EditMode::None;
}

void Recordset::deleteRecord() {
    RecordsetImpl& r = impl(d_);
    r.checkWritable();
    r.mode = EditMode::None;
    r.current();
    DatabaseImpl& d = r.live();
    RecordsetImpl::Row& row = r.rows[r.pos];
    // Of a join only the row of the first table goes (the monthly row, never the master row it
    // is joined with), as the engine deletes on the "many" side.
    const auto& base = r.layout->bases.first();
    const qint64 key = r.keysOf(row)[0];
    if (key == RecordsetImpl::kNoKey) raise(ErrNotUpdatable);
    StatementCache::Use st(d.cache, QStringLiteral("DELETE FROM ") + quoteId(base.schema) + u'.' +
                                        quoteId(base.table) + QStringLiteral(" WHERE rowid=?"));
    sqlite3_bind_int64(st.get(), 1, key);
    st.step();
    if (sqlite3_changes(d.db) == 0) raise(ErrRecordDeleted);
    r.ownWriteDone();
    row.deleted = true;
}

EditMode Recordset::editMode() const { return impl(d_).mode; }

bool Recordset::findFirst(const QString& criteria, const QVariantList& params) {
    return impl(d_).find(criteria, params, true, 0);
}

bool Recordset::findNext(const QString& criteria, const QVariantList& params) {
    RecordsetImpl& r = impl(d_);
    r.ensureLoaded();
    return r.find(criteria, params, true, r.bof ? 0 : r.pos + 1);
}

bool Recordset::findLast(const QString& criteria, const QVariantList& params) {
    RecordsetImpl& r = impl(d_);
    r.ensureLoaded();
    return r.find(criteria, params, false, int(r.rows.size()) - 1);
}

bool Recordset::findPrevious(const QString& criteria, const QVariantList& params) {
    RecordsetImpl& r = impl(d_);
    r.ensureLoaded();
    return r.find(criteria, params, false, r.eof ? int(r.rows.size()) - 1 : r.pos - 1);
}

bool Recordset::noMatch() const { return impl(d_).noMatch; }

static QByteArray makeBookmark(quint32 generation, int row) {
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out << generation << qint32(row);
    return b;
}

QByteArray Recordset::bookmark() const {
    RecordsetImpl& r = impl(d_);
    r.current();
    return makeBookmark(r.generation, r.pos);
}

void Recordset::setBookmark(const QByteArray& bm) {
    RecordsetImpl& r = impl(d_);
    r.ensureLoaded();
    QDataStream in(bm);
    quint32 generation = 0;
    qint32 row = -1;
    in >> generation >> row;
    if (bm.size() != 8 || in.status() != QDataStream::Ok || generation != r.generation || row < 0 ||
        row >= r.rows.size())
        raise(ErrInvalidBookmark);
    if (r.rows[row].deleted) raise(ErrRecordDeleted);
    r.mode = EditMode::None;
    r.pos = row;
    r.bof = r.eof = false;
    r.visit(row);
}

QByteArray Recordset::lastModified() const {
    RecordsetImpl& r = impl(d_);
    if (r.lastModifiedRow < 0) raise(ErrNoCurrentRecord);
    return makeBookmark(r.generation, r.lastModifiedRow);
}

void Recordset::requery() {
    RecordsetImpl& r = impl(d_);
    r.mode = EditMode::None;
    r.lastModifiedRow = -1;
    r.noMatch = false;
    if (!r.translated.textSources.isEmpty() || !r.translated.externalDatabases.isEmpty()) {
        SourceScope scope(r.live(), r.translated);
        r.load();
    } else {
        r.load();
    }
}

// ---- FieldRef

QVariant FieldRef::value() const { return rs_->value(index_); }

FieldRef& FieldRef::operator=(const QVariant& v) {
    rs_->setValue(index_, v);
    return *this;
}

bool FieldRef::isNull() const { return jet::isNull(value()); }

QString stringOf(const QVariant& v) {
    if (jet::isNull(v)) return QString();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == QMetaType::QDateTime) return dateTimeStorageText(v);
    return v.toString();
}

qint64 longLongOf(const QVariant& v) {
    if (jet::isNull(v)) return 0;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;  // Jet's True
    QVariant n = toNumber(v);
    if (jet::isNull(n)) return 0;
    if (n.typeId() == QMetaType::Double) return qint64(roundHalfEven(n.toDouble()));
    return n.toLongLong();
}

double doubleOf(const QVariant& v) {
    if (jet::isNull(v)) return 0;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    QVariant n = toNumber(v);
    return jet::isNull(n) ? 0 : n.toDouble();
}

QString FieldRef::toString() const { return stringOf(value()); }
qint64 FieldRef::toLongLong() const { return longLongOf(value()); }
int FieldRef::toInt() const { return int(toLongLong()); }
double FieldRef::toDouble() const { return doubleOf(value()); }

QString FieldRef::name() const { return rs_->fieldName(index_); }
FieldType FieldRef::type() const { return rs_->fieldType(index_); }

int FieldRef::size() const {
    // The size of a Text field; other types report their storage size as DAO does.
    switch (type()) {
    case FieldType::Boolean:
    case FieldType::Byte: return 1;
    case FieldType::Integer: return 2;
    case FieldType::Long:
    case FieldType::Single: return 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::Date: return 8;
    default: break;
    }
    return rs_->fieldSize(index_);
}

}  // namespace jet
