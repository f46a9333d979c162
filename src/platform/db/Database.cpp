// The Jet database over an SQLite file: opening, statements, table definitions, transactions.
#include "platform/db/Database.h"

#include "platform/db/Convert.h"
#include "platform/db/DatabaseImpl.h"
#include "platform/db/WriteGuard.h"
#include "platform/db/FileCopy.h"
#include "platform/db/RecordsetImpl.h"
#include "platform/db/Schema.h"
#include "platform/db/SqlShape.h"
#include "platform/shell/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jet {

using lite::quoteId;
using lite::raise;
using lite::StatementCache;

// Marks files made by this program (any SQLite file still opens).
static constexpr int kApplicationId = 0x504C4B4E;
// The page cache per database, in KiB (negative, as the pragma takes it). The engine's 2 MB
// spill a batch's changed pages into the file before its commit, which costs another two
// journal syncs and writes the pages twice; the cache only grows as pages are read.
static constexpr int kCacheKiB = -65536;

// ---- DatabaseImpl: connection

DatabaseImpl::~DatabaseImpl() { close(); }

void DatabaseImpl::openConnection(const QString& filePath, int flags) {
    path = filePath;
    readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    // A connection is used by one thread at a time (all database work runs on the thread that
    // opened it), so the engine's lock around every call is not needed.
    int rc = sqlite3_open_v2(QFile::encodeName(filePath).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
        raise(ErrCannotOpenDatabase, filePath);
    }
    cache.setDb(db);
    noteOpened(db);
    sqlite3_extended_result_codes(db, 1);
    // A "name" that is no column must be an error, never quietly a text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A file may come from another clerk or from elsewhere: its schema calls none of the
    // program's functions, and nothing in it can write the file's own structure or load code.
    // (A trigger or view, which the program never makes, is refused where a file is taken in.)
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sql::registerFunctions(db);
    try {
        // Data folders may lie on a shared drive: rollback journal, never WAL. The journal's
        // removal is the commit: EXTRA syncs its folder after it, or a power cut brings the
        // journal back and the next opening rolls a save already reported back.
        if (!readOnly) lite::exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
        lite::exec(db, QStringLiteral("PRAGMA synchronous=EXTRA"));
        lite::exec(db, QStringLiteral("PRAGMA cache_size=%1").arg(kCacheKiB));
        lite::Stmt probe(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        probe.step();
    } catch (const JetError& e) {
        closeNow();
        // Another clerk's writing held the file past the busy timeout: it is in use, not damaged.
        if (e.number() == ErrLocked) {
            const QFileInfo fi(filePath);
            raise(ErrFileInUse, fi.fileName(), fi.absolutePath() + u'/');
        }
        raise(ErrCannotOpenDatabase, filePath);
    }
}

void DatabaseImpl::close() {
    useLock.release();
    if (!db) return;
    dropWriteGuard(db);
    if (parkConnection(*this)) return;
    closeNow();
}

void DatabaseImpl::swapConnection(DatabaseImpl& o) noexcept {
    // The file's name and mode stay with each side: a closed handle still names its file.
    std::swap(db, o.db);
    cache.swap(o.cache);
    columnTypeCache_.swap(o.columnTypeCache_);
    std::swap(layouts, o.layouts);
    marks_.swap(o.marks_);
    std::swap(schemaKnown_, o.schemaKnown_);
    std::swap(tablesRead_, o.tablesRead_);
    tablesByFold_.swap(o.tablesByFold_);
    tableOrder_.swap(o.tableOrder_);
    tableDefs_.swap(o.tableDefs_);
    insertPlans_.swap(o.insertPlans_);
    translations_.swap(o.translations_);
    transDepth = o.transDepth = 0;
    recordsAffected = o.recordsAffected = 0;
}

void DatabaseImpl::closeNow() {
    if (!db) return;
    dropWriteGuard(db);
    cache.clear();
    // Statements still held by open recordsets keep the connection until they are finalized.
    noteClosed(db);
    sqlite3_close_v2(db);
    db = nullptr;
    transDepth = 0;
    attached.clear();
    scopedAttach.clear();
    schemaChanged();
    translations_.clear();
}

void DatabaseImpl::run(const QString& sql) {
    StatementCache::Use st(cache, sql);
    st.step();
}

void DatabaseImpl::ensureOpen() const {
    if (!db) raise(ErrDatabaseClosed);
}

sql::Translated DatabaseImpl::translate(const QString& jetSql) const {
    ensureOpen();
    auto it = translations_.find(jetSql);
    if (it != translations_.end()) return *it;
    sql::Translated tr = sql::translate(jetSql);
    if (translations_.size() >= 512) translations_.clear();
    translations_.insert(jetSql, tr);
    return tr;
}

void DatabaseImpl::checkParameters(const sql::Translated& tr, const QVariantList& params) const {
    if (params.size() < tr.parameterCount)
        raise(ErrTooFewParameters, QString::number(tr.parameterCount - params.size()));
}

// The engine's data version of database index of the connection, when it can be trusted. Only
// under a read lock with nothing uncommitted is the engine's count current: it moves when this
// connection commits and when the lock finds another's commit, not before. A statement locks
// only the files it reads; temp is this connection's own.
static inline bool dataVersion(sqlite3* db, int index, const char* name, bool readLock, unsigned* version) {
    if (!readLock) return false;
    if (index == 1) {
        // No temp file yet: it counts as version 0, which its first commit moves from.
        if (sqlite3_file_control(db, name, SQLITE_FCNTL_DATA_VERSION, version) != SQLITE_OK) *version = 0;
        return true;
    }
    return sqlite3_txn_state(db, name) == SQLITE_TXN_READ &&
           sqlite3_file_control(db, name, SQLITE_FCNTL_DATA_VERSION, version) == SQLITE_OK;
}

bool DatabaseImpl::checkSchema(bool afterStep) {
    ensureOpen();
    const bool readLock = sqlite3_txn_state(db, nullptr) == SQLITE_TXN_READ;
    // What was known was dropped (an attachment came or went among other reasons): every
    // version is read again.
    const bool trust = schemaKnown_;
    bool moved = !schemaKnown_;
    int n = 0;
    for (const char* name; (name = sqlite3_db_name(db, n)); ++n) {
        if (n == int(marks_.size())) marks_.emplace_back();
        SchemaMark& m = marks_[size_t(n)];
        if (m.at != name && m.name != name) {
            // Plain pragmas: the table-valued form prepares a statement of its own on every step.
            m = SchemaMark();
            m.name = name;
            m.pragma = QStringLiteral("PRAGMA %1.schema_version").arg(quoteId(QString::fromUtf8(name)));
            moved = true;
        }
        m.at = name;
        unsigned now = 0;
        const bool locked = dataVersion(db, n, name, readLock, &now);
        if (trust && locked && m.locked && now == m.dataVersion) continue;
        if (trust && afterStep && readLock && !locked && m.version != -1) continue;
        try {
            StatementCache::Use st(cache, m.pragma);
            st.step();
            const qint64 version = sqlite3_column_int64(st.get(), 0);
            moved = moved || version != m.version;
            m.version = version;
        } catch (const JetError&) {
            if (n < 2) throw;
            // An attached file that cannot be read now fails the statement that reads it, not
            // this check: what was known of it is dropped and read again next time.
            moved = true;
            m.version = -1;
        }
        // Read again after the pragma: its own read may have taken the lock a running statement keeps.
        m.locked = dataVersion(db, n, name, readLock, &m.dataVersion);
    }
    if (size_t(n) != marks_.size()) {
        marks_.resize(size_t(n));
        moved = true;
    }
    if (moved) schemaChanged();
    schemaKnown_ = true;
    return moved;
}

// Table names compare as the engine's NOCASE does: ASCII letters only.
static QString foldAscii(const QString& name) {
    QString f = name;
    for (QChar& c : f)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(c.unicode() + 32);
    return f;
}

void DatabaseImpl::readTables() {
    checkSchema();
    if (tablesRead_) return;
    tablesByFold_.clear();
    tableOrder_.clear();
    lite::Stmt st(db, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (st.step()) {
        const QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
        tableOrder_ << n;
        tablesByFold_[foldAscii(n)] << n;
    }
    tablesRead_ = true;
}

QString DatabaseImpl::findTable(const QString& name) {
    readTables();
    auto it = tablesByFold_.constFind(foldAscii(name));
    if (it == tablesByFold_.constEnd()) return {};
    // The exact spelling wins over another that differs only in case.
    return it->contains(name) ? name : it->first();
}

QStringList DatabaseImpl::tableNames() {
    readTables();
    QStringList names;
    for (const QString& n : tableOrder_)
        if (!n.startsWith(u"sqlite_")) names << n;
    return names;
}

TableDef DatabaseImpl::tableDef(const QString& stored) {
    checkSchema();
    auto it = tableDefs_.constFind(stored);
    if (it == tableDefs_.constEnd()) it = tableDefs_.insert(stored, schema::readTableDef(db, stored));
    return *it;
}

const QHash<QString, lite::ColumnType>& DatabaseImpl::columnTypes(const QString& schemaName, const QString& table,
                                                                  QStringList* order) {
    checkSchema();
    const QString key = schemaName.toLower() + u'.' + table.toLower();
    auto it = columnTypeCache_.find(key);
    if (it == columnTypeCache_.end()) {
        QString stored = schema::findTable(db, table, schemaName);
        if (stored.isEmpty()) raise(ErrTableMissing, table);
        TableDef def = schema::readTableDef(db, stored, schemaName);
        std::pair<QStringList, QHash<QString, lite::ColumnType>> entry;
        for (const FieldDef& f : def.fields) {
            lite::ColumnType t;
            t.type = f.type;
            t.size = f.size;
            t.known = true;
            t.autoIncrement = f.autoIncrement;
            entry.first << f.name;
            entry.second.insert(f.name.toLower(), t);
        }
        it = columnTypeCache_.insert(key, entry);
    }
    if (order) *order = it->first;
    return it->second;
}

// ---- savepoints and transactions

// Savepoints nest strictly (one per scope), so one name serves: the engine releases or rolls
// back the innermost of that name, and the statements are prepared once.
Savepoint::Savepoint(DatabaseImpl& d) : d_(d), name_(QStringLiteral("pelkan_op")) {
    d_.run(QStringLiteral("SAVEPOINT ") + name_);
}

Savepoint::~Savepoint() {
    if (done_ || !d_.db) return;
    char* err = nullptr;
    sqlite3_exec(d_.db, ("ROLLBACK TO " + name_ + "; RELEASE " + name_).toUtf8().constData(), nullptr, nullptr,
                 &err);
    sqlite3_free(err);
    // A definition changed and rolled back leaves the schema version where it was.
    d_.schemaChanged();
}

void Savepoint::release() {
    d_.run(QStringLiteral("RELEASE ") + name_);
    done_ = true;
}

// ---- attached databases

QString statementPath(const QString& folder, const QString& file) {
    QString dir = folder;
    if (!QFileInfo::exists(dir) && dir.contains(u'\\')) dir.replace(u'\\', u'/');
    if (file.isEmpty()) return dir;
    return QDir(dir).filePath(file);
}

void DatabaseImpl::attach(const QString& alias, const QString& filePath, bool scoped) {
    ensureOpen();
    QFileInfo fi(databaseFilePath(filePath));
    if (!fi.exists()) raise(ErrFileNotFound, fi.absoluteFilePath());
    if (fi.isDir() || fi.size() == 0) raise(ErrCannotOpenDatabase, fi.absoluteFilePath());
    {
        lite::Stmt st(db, QStringLiteral("ATTACH DATABASE ?1 AS ") + quoteId(alias));
        lite::bindValue(st.get(), 1, fi.absoluteFilePath());
        st.step();
    }
    try {
        const QString q = quoteId(alias);
        lite::Stmt probe(db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(q));
        probe.step();
        if (!readOnly) lite::exec(db, QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(q));
        lite::exec(db, QStringLiteral("PRAGMA %1.synchronous=EXTRA").arg(q));
        lite::exec(db, QStringLiteral("PRAGMA %1.cache_size=%2").arg(q).arg(kCacheKiB));
    } catch (const JetError&) {
        detach(alias);
        raise(ErrCannotOpenDatabase, fi.absoluteFilePath());
    }
    if (!scoped) attached.insert(alias.toLower(), fi.absoluteFilePath());
    schemaChanged();
}

void DatabaseImpl::detach(const QString& alias) {
    ensureOpen();
    cache.clear();  // statements on the alias would keep it busy
    lite::exec(db, QStringLiteral("DETACH DATABASE ") + quoteId(alias));
    attached.remove(alias.toLower());
    schemaChanged();
}

// ---- statements

// Hidden line numbers travel with the rows of a text file, so that a conversion error can
// name the line it comes from.
static QString withLineColumn(const QString& select, const SourceScope& scope, int* lineCol, int columns,
                             QString* file) {
    *lineCol = -1;
    if (scope.texts().isEmpty()) return select;
    shape::SelectShape sh = shape::scanSelect(select);
    if (!sh.ok || sh.fromPos < 0 || sh.distinct || sh.grouped || sh.compound) return select;
    for (const shape::TableRef& ref : sh.tables) {
        if (!ref.schema.isEmpty() && ref.schema.compare(u"temp", Qt::CaseInsensitive) != 0) continue;
        if (const SourceScope::LoadedText* text = scope.text(ref.name)) {
            *lineCol = columns;
            *file = text->file;
            return select.left(sh.fromPos) + QStringLiteral(", ") + ref.qualifier() + u'.' +
                   quoteId(QLatin1String(SourceScope::kLineColumn)) + u' ' + select.mid(sh.fromPos);
        }
    }
    return select;
}

static QString importErrorText(const QString& file, qint64 line, const QString& column, const QVariant& value,
                               const JetError& e) {
    return QStringLiteral("ファイル '%1' の %2 行目: フィールド '%3' の値 '%4' を変換できません。(%5)")
        .arg(file)
        .arg(line)
        .arg(column, value.toString(), e.text());
}

DatabaseImpl::InsertPlan DatabaseImpl::insertPlan(const sql::Translated& tr) {
    checkSchema();
    if (auto it = insertPlans_.constFind(tr.sql); it != insertPlans_.constEnd()) return *it;
    InsertPlan plan;
    const shape::InsertShape sh = shape::scanInsert(tr.sql);
    if (!sh.ok) {
        plan.passThrough = true;
        return plan;
    }
    plan.schemaName = sh.target.schema;
    if (plan.schemaName.isEmpty())
        plan.schemaName = schema::findTable(db, sh.target.name, QStringLiteral("temp")).isEmpty()
                              ? QStringLiteral("main")
                              : QStringLiteral("temp");
    QStringList order;
    const auto& types = columnTypes(plan.schemaName, sh.target.name, &order);
    plan.columns = sh.columns.isEmpty() ? order : sh.columns;
    for (const QString& c : plan.columns) {
        auto it = types.find(c.toLower());
        if (it == types.end()) raise(ErrTooFewParameters, QStringLiteral("1"));  // Jet: unknown field
        plan.types << *it;
    }
    const QString source = tr.sql.mid(sh.sourcePos);
    {
        lite::Stmt probe(db, source);
        if (probe.columnCount() != plan.columns.size()) raise(ErrValueCountMismatch);
    }
    plan.target = quoteId(plan.schemaName) + u'.' + quoteId(sh.target.name);
    // The rows are converted as Jet converts them ("12,345" into a number field) by jet_field
    // inside the engine, and the engine reads all of a source that reads the target table
    // before it writes the first row.
    QStringList names, quoted, converted;
    for (int i = 0; i < plan.columns.size(); ++i) {
        const QString name = quoteId(QString::number(i + 1));
        names << name;
        quoted << quoteId(plan.columns[i]);
        converted << QStringLiteral("jet_field(%1, %2, %3)").arg(name).arg(int(plan.types[i].type)).arg(plan.types[i].size);
    }
    plan.sql = QStringLiteral("WITH \"__pelkan_rows\"(") + names.join(u',') + QStringLiteral(") AS (") + source +
               QStringLiteral(") INSERT INTO ") + plan.target + QStringLiteral(" (") + quoted.join(u',') +
               QStringLiteral(") SELECT ") + converted.join(u',') + QStringLiteral(" FROM \"__pelkan_rows\"");
    if (insertPlans_.size() >= 256) insertPlans_.clear();
    insertPlans_.insert(tr.sql, plan);
    return plan;
}

void DatabaseImpl::runInsert(const sql::Translated& tr, const QVariantList& params, SourceScope& scope) {
    const InsertPlan plan = insertPlan(tr);
    if (plan.passThrough || scope.texts().isEmpty()) {
        StatementCache::Use st(cache, plan.passThrough ? tr.sql : plan.sql);
        lite::bindAll(st.get(), params);
        st.step();
        recordsAffected = sqlite3_changes(db);
        return;
    }
    // Rows from a text file go through here, so that a conversion error can name its line.
    const QStringList& columns = plan.columns;
    const QList<lite::ColumnType>& colTypes = plan.types;
    const shape::InsertShape sh = shape::scanInsert(tr.sql);
    int lineCol = -1;
    QString textFile;
    const QString source = sh.values ? tr.sql.mid(sh.sourcePos)
                                     : withLineColumn(tr.sql.mid(sh.sourcePos), scope, &lineCol,
                                                      int(columns.size()), &textFile);
    QStringList quoted, marks;
    for (const QString& c : columns) {
        quoted << quoteId(c);
        marks << QStringLiteral("?");
    }
    const QString insertSql = QStringLiteral("INSERT INTO ") + plan.target + QStringLiteral(" (") + quoted.join(u',') +
                              QStringLiteral(") VALUES (") + marks.join(u',') + u')';
    Savepoint sp(*this);
    StatementCache::Use src(cache, source);
    lite::bindAll(src.get(), params);
    const int n = sqlite3_column_count(src.get());
    if (n - (lineCol >= 0 ? 1 : 0) != columns.size()) raise(ErrValueCountMismatch);
    // All rows are read before the first is written: a source that reads the target table
    // must not see the rows being added.
    struct Pending {
        QVector<QVariant> values;
        qint64 line = 0;
    };
    QList<Pending> pending;
    const lite::ColumnType raw;
    while (src.step()) {
        Pending row;
        row.values.resize(columns.size());
        if (lineCol >= 0) row.line = sqlite3_column_int64(src.get(), lineCol);
        for (int i = 0; i < columns.size(); ++i) {
            QVariant v = lite::readValue(src.get(), i, raw);
            try {
                row.values[i] = coerceToField(v, colTypes[i].type, colTypes[i].size);
            } catch (const JetError& e) {
                if (lineCol < 0) throw;
                throw JetError(ErrTextFileConversion, importErrorText(textFile, row.line, columns[i], v, e));
            }
        }
        pending.append(std::move(row));
    }
    StatementCache::Use ins(cache, insertSql);
    for (const Pending& row : pending) {
        for (int i = 0; i < columns.size(); ++i) lite::bindValue(ins.get(), i + 1, row.values[i]);
        try {
            ins.step();
        } catch (const JetError& e) {
            if (lineCol < 0) throw;
            throw JetError(e.number(), QStringLiteral("%1 (ファイル '%2' の %3 行目)").arg(e.text(), textFile).arg(row.line));
        }
        sqlite3_reset(ins.get());
    }
    const int count = int(pending.size());
    sp.release();
    recordsAffected = count;
}

void DatabaseImpl::runSelectInto(const sql::Translated& tr, const QVariantList& params) {
    if (!tr.sql.trimmed().startsWith(u"SELECT", Qt::CaseInsensitive)) {
        StatementCache::Use st(cache, tr.sql);
        lite::bindAll(st.get(), params);
        st.step();
        recordsAffected = sqlite3_changes(db);
        return;
    }
    if (!schema::findTable(db, tr.targetTable).isEmpty()) raise(ErrObjectExists, tr.targetTable);
    TableDef def;
    def.name = tr.targetTable;
    {
        lite::Stmt probe(db, tr.sql);
        lite::bindAll(probe.get(), params);
        const bool row = probe.step();
        QSet<QString> seen;
        for (int i = 0; i < probe.columnCount(); ++i) {
            FieldDef f;
            f.name = QString::fromUtf8(sqlite3_column_name(probe.get(), i));
            for (int k = 1; seen.contains(f.name.toLower()); ++k)
                f.name = QString::fromUtf8(sqlite3_column_name(probe.get(), i)) + QString::number(k);
            seen.insert(f.name.toLower());
            const char* decl = sqlite3_column_decltype(probe.get(), i);
            lite::ColumnType t = schema::parseDeclaredType(decl ? QString::fromUtf8(decl) : QString());
            if (t.known) {
                f.type = t.type;
                f.size = t.size;
            } else {
                switch (row ? sqlite3_column_type(probe.get(), i) : SQLITE_NULL) {
                case SQLITE_INTEGER: f.type = FieldType::Long; break;
                case SQLITE_FLOAT: f.type = FieldType::Double; break;
                case SQLITE_BLOB: f.type = FieldType::LongBinary; break;
                default: f.type = FieldType::Text; f.size = 255;
                }
            }
            def.fields << f;
        }
    }
    Savepoint sp(*this);
    createTable(def);
    QStringList cols;
    for (const FieldDef& f : def.fields) cols << quoteId(f.name);
    lite::Stmt ins(db, QStringLiteral("INSERT INTO ") + quoteId(def.name) + QStringLiteral(" (") + cols.join(u',') +
                           QStringLiteral(") ") + tr.sql);
    lite::bindAll(ins.get(), params);
    ins.step();
    recordsAffected = sqlite3_changes(db);
    sp.release();
}

void DatabaseImpl::runDdl(const sql::Translated& tr) {
    using K = sql::StatementKind;
    switch (tr.kind) {
    case K::CreateTable: {
        if (!tr.table) raise(ErrSqlSyntax, QString());
        TableDef def = *tr.table;
        if (!tr.targetTable.isEmpty()) def.name = tr.targetTable;
        createTable(def);
        break;
    }
    case K::CreateIndex:
        if (!tr.index) raise(ErrSqlSyntax, QString());
        createIndex(tr.targetTable, *tr.index, false);
        break;
    case K::AlterAddColumn:
        if (!tr.field) raise(ErrSqlSyntax, QString());
        appendField(tr.targetTable, *tr.field, false);
        break;
    case K::AlterDropColumn: deleteField(tr.targetTable, tr.fieldName, false); break;
    case K::AlterColumn:
        if (!tr.field) raise(ErrSqlSyntax, QString());
        alterField(tr.targetTable, *tr.field, false);
        break;
    case K::DropTable: dropTable(tr.targetTable, false); break;
    case K::DropIndex: dropIndex(tr.targetTable, tr.fieldName, false); break;
    default: break;
    }
    recordsAffected = 0;
}

// ---- Database

Database::Database() = default;

QString databaseFilePath(const QString& path) {
    const QFileInfo fi(path);
    if (fi.exists() || path.isEmpty()) return path;
    const QDir dir = fi.absoluteDir();
    if (!dir.exists()) return path;
    const QString name = fi.fileName();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return path;
}

Database Database::open(const QString& path, bool readOnly) {
    QFileInfo fi(databaseFilePath(path));
    if (!fi.exists()) raise(ErrFileNotFound, fi.absoluteFilePath());
    if (fi.isDir() || fi.size() == 0) raise(ErrCannotOpenDatabase, fi.absoluteFilePath());
    auto d = std::make_shared<DatabaseImpl>();
    d->useLock.acquire(fi.absoluteFilePath());
    if (!d->takeParked(fi.absoluteFilePath(), readOnly))
        d->openConnection(fi.absoluteFilePath(), readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    return Database(d);
}

Database Database::create(const QString& path) {
    QFileInfo fi(path);
    if (fi.exists()) raise(ErrDatabaseExists, fi.absoluteFilePath());
    if (!fi.absoluteDir().exists()) raise(ErrInvalidPath, fi.absolutePath());
    auto d = std::make_shared<DatabaseImpl>();
    d->openConnection(fi.absoluteFilePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Writes the header at once: an empty file is never taken for a database.
    lite::exec(d->db, QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId));
    // The engine makes it for its owner alone to write (and its journals take its mode): the
    // folder's other clerks write in it too.
    pelkan::shell::makeClerksFile(fi.absoluteFilePath());
    return Database(d);
}

FileInspection inspectDatabase(const QString& path) {
    Database db = Database::open(path, true);
    // The check reads every page once: a small cache keeps a large file's check small.
    lite::exec(lite::nativeHandle(db), QStringLiteral("PRAGMA cache_size=-4096"));
    FileInspection r;
    {
        lite::Stmt id(lite::nativeHandle(db), QStringLiteral("PRAGMA application_id"));
        r.ours = id.step() && sqlite3_column_int(id.get(), 0) == kApplicationId;
    }
    {
        lite::Stmt check(lite::nativeHandle(db), QStringLiteral("PRAGMA integrity_check(20)"));
        while (check.step()) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)));
            if (line != u"ok") r.damage << line;
        }
    }
    {
        lite::Stmt objects(lite::nativeHandle(db), QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('trigger', 'view') ORDER BY name"));
        while (objects.step())
            r.triggersAndViews << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 0)));
    }
    // The files inspected are copies (a backup, a restore's sources): none is kept open.
    closeForGood(db);
    return r;
}

void Database::compact(const QString& src, const QString& dst) {
    if (QFileInfo::exists(dst)) raise(ErrDatabaseExists, QFileInfo(dst).absoluteFilePath());
    Database from = open(src, true);
    qint64 freePages = -1;
    {
        lite::Stmt free(lite::nativeHandle(from), QStringLiteral("PRAGMA freelist_count"));
        if (free.step()) freePages = sqlite3_column_int64(free.get(), 0);
    }  // finished before the copy: VACUUM refuses while a statement runs
    if (freePages == 0) {
        // Nothing to reclaim: the pages as they stand are the compacted copy, written by the
        // engine's page copy at the speed of a file copy.
        sqlite3* to = nullptr;
        const QString target = QFileInfo(dst).absoluteFilePath();
        int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &to,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            // A copy made afresh needs no journal; the caller keeps it only once it is whole.
            sqlite3_exec(to, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
            sqlite3_backup* b = sqlite3_backup_init(to, "main", lite::nativeHandle(from), "main");
            rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(to);
            if (b) sqlite3_backup_finish(b);
        }
        sqlite3_close(to);
        if (rc != SQLITE_DONE) {
            QFile::remove(target);
            raise(ErrCannotOpenDatabase, target);
        }
        return;
    }
    lite::Stmt st(lite::nativeHandle(from), QStringLiteral("VACUUM INTO ?1"));
    lite::bindValue(st.get(), 1, QFileInfo(dst).absoluteFilePath());
    st.step();
}

bool Database::isOpen() const { return d_ && d_->db; }

void Database::close() {
    if (d_) d_->close();
}

std::shared_ptr<DatabaseImpl> implOf(const Database& db) { return db.d_; }
Database databaseOf(std::shared_ptr<DatabaseImpl> d) { return Database(std::move(d)); }

void closeForGood(Database& db) {
    const std::shared_ptr<DatabaseImpl> d = implOf(db);
    if (!d) return;
    d->useLock.release();
    d->closeNow();
}

QString Database::name() const { return d_ ? d_->path : QString(); }

namespace lite {
sqlite3* nativeHandle(const Database& db) {
    const std::shared_ptr<DatabaseImpl> d = implOf(db);
    return d ? d->db : nullptr;
}
}  // namespace lite

static DatabaseImpl& live(const std::shared_ptr<DatabaseImpl>& d) {
    if (!d || !d->db) raise(ErrDatabaseClosed);
    return *d;
}

void Database::execute(const QString& jetSql, const QVariantList& params) {
    DatabaseImpl& d = live(d_);
    sql::Translated tr = d.translate(jetSql);
    d.checkParameters(tr, params);
    using K = sql::StatementKind;
    if (tr.kind == K::Select) raise(ErrCannotExecuteSelect);
    SourceScope scope(d, tr);
    switch (tr.kind) {
    case K::Insert: d.runInsert(tr, params, scope); break;
    case K::Update:
    case K::Delete: {
        StatementCache::Use st(d.cache, tr.sql);
        lite::bindAll(st.get(), params);
        st.step();
        d.recordsAffected = sqlite3_changes(d.db);
        break;
    }
    case K::SelectInto: d.runSelectInto(tr, params); break;
    default: d.runDdl(tr); break;
    }
}

int Database::recordsAffected() const { return d_ ? d_->recordsAffected : 0; }

QVariant Database::scalar(const QString& jetSql, const QVariantList& params) {
    DatabaseImpl& d = live(d_);
    sql::Translated tr = d.translate(jetSql);
    d.checkParameters(tr, params);
    if (tr.kind != sql::StatementKind::Select) raise(ErrInvalidOperation);
    SourceScope scope(d, tr);
    StatementCache::Use st(d.cache, tr.sql);
    lite::bindAll(st.get(), params);
    if (!st.step()) return {};
    const char* decl = sqlite3_column_decltype(st.get(), 0);
    return lite::readResult(st.get(), 0, schema::parseDeclaredType(decl ? QString::fromUtf8(decl) : QString()));
}

QStringList triggersAndViews(const Database& db) {
    DatabaseImpl& d = live(implOf(db));
    QStringList found;
    lite::Stmt objects(d.db, QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view') ORDER BY type, name"));
    while (objects.step()) {
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 0)));
        found << (type == u"trigger" ? QStringLiteral("トリガー ") : QStringLiteral("ビュー ")) +
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 1)));
    }
    return found;
}

Recordset Database::openRecordset(const QString& nameOrSql, RecordsetType type, const QVariantList& params) {
    return Recordset(RecordsetImpl::open(live(d_), d_, nameOrSql, type, params));
}

QStringList Database::tableNames() const { return live(d_).tableNames(); }

bool Database::hasTable(const QString& name) const { return tableNames().contains(name); }

bool Database::hasField(const QString& table, const QString& field) const {
    const TableDef def = tableDef(table);
    return def.field(field) != nullptr;
}

TableDef Database::tableDef(const QString& name) const {
    DatabaseImpl& d = live(d_);
    return d.tableDef(d.requireTable(name, true));
}

void Database::createTable(const TableDef& def) { live(d_).createTable(def); }
void Database::dropTable(const QString& name) { live(d_).dropTable(name, true); }
void Database::renameTable(const QString& oldName, const QString& newName) {
    live(d_).renameTable(oldName, newName);
}
void Database::appendField(const QString& table, const FieldDef& field) { live(d_).appendField(table, field, true); }
void Database::deleteField(const QString& table, const QString& field) { live(d_).deleteField(table, field, true); }
void Database::renameField(const QString& table, const QString& oldName, const QString& newName) {
    live(d_).renameField(table, oldName, newName);
}
void Database::alterField(const QString& table, const FieldDef& field) { live(d_).alterField(table, field, true); }
void Database::createIndex(const QString& table, const IndexDef& index) {
    live(d_).createIndex(table, index, true);
}
void Database::dropIndex(const QString& table, const QString& indexName) {
    live(d_).dropIndex(table, indexName, true);
}

// The statements of a nested transaction at each depth, made once: a batch nests one per row.
namespace {
struct NestedSql {
    QString begin, release, rollback;
};
const NestedSql& nestedSql(int depth) {
    thread_local QList<NestedSql> made;
    while (made.size() <= depth) {
        const QString name = QStringLiteral("jet_trans_%1").arg(made.size());
        made.append({QStringLiteral("SAVEPOINT ") + name, QStringLiteral("RELEASE ") + name,
                     QStringLiteral("ROLLBACK TO ") + name});
    }
    return made[depth];
}
}  // namespace

void Database::beginTrans() {
    DatabaseImpl& d = live(d_);
    if (d.transDepth == 0)
        d.run(d.readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    else
        d.run(nestedSql(d.transDepth).begin);
    ++d.transDepth;
}

// The engine ends a transaction by itself on some failures (a full disk): our count follows it.
static bool transactionLost(DatabaseImpl& d) {
    if (d.transDepth > 0 && sqlite3_get_autocommit(d.db)) {
        d.transDepth = 0;
        d.schemaChanged();
        return true;
    }
    return false;
}

void Database::commitTrans() {
    DatabaseImpl& d = live(d_);
    if (transactionLost(d)) raise(ErrGeneric, QStringLiteral("トランザクションは既に取り消されています。"));
    if (d.transDepth == 0) raise(ErrNoTransaction);
    if (d.transDepth == 1)
        d.run(QStringLiteral("COMMIT"));
    else
        d.run(nestedSql(d.transDepth - 1).release);
    --d.transDepth;
}

void Database::rollback() {
    DatabaseImpl& d = live(d_);
    if (transactionLost(d)) return;
    if (d.transDepth == 0) raise(ErrNoTransaction);
    if (d.transDepth == 1) {
        d.run(QStringLiteral("ROLLBACK"));
    } else {
        const NestedSql& sql = nestedSql(d.transDepth - 1);
        d.run(sql.rollback);
        d.run(sql.release);
    }
    --d.transDepth;
    d.schemaChanged();
}

bool Database::inTransaction() const { return d_ && d_->db && d_->transDepth > 0; }

void Database::attach(const QString& alias, const QString& path) { live(d_).attach(alias, path, false); }

void Database::detach(const QString& alias) { live(d_).detach(alias); }

// ---- Workspace

Database Workspace::openDatabase(const QString& path, bool readOnly) {
    Database db = Database::open(path, readOnly);
    open_.append(db);
    return db;
}

void Workspace::close() {
    for (Database& db : open_) db.close();
    open_.clear();
    closeParkedConnections();
}

}  // namespace jet
