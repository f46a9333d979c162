// Helpers over the SQLite C API: statements, values both ways, quoting, engine errors as Jet errors.
#include "platform/db/SqliteSupport.h"
#include "platform/db/WriteGuard.h"
#include "platform/db/UseLock.h"

#include "platform/db/Convert.h"
#include "platform/db/JetValue.h"
#include "platform/db/NumberKind.h"
#include "platform/db/SqlTranslator.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>

namespace jet::lite {

// Doubling keeps a quote inside the name from ending the identifier early: a"b becomes "a""b". The
// outer quotes are added after the doubling, so they are not doubled themselves.
QString quoteId(const QString& name) {
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// For literals written into SQL text: it's becomes 'it''s', and an empty text becomes ''.
QString quoteText(const QString& text) {
    QString s = text;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// The engine's texts, "|" marking where a name goes.
static QString messageText(int number) {
    // A text without a "|" drops the arguments it is given. The default text has one, so a number
    // with no case here still shows the caller's argument.
    switch (number) {
    case ErrTypeMismatch: return QStringLiteral("型が一致しません。");
    case ErrOverflow: return QStringLiteral("オーバーフローしました。");
    case ErrObjectExists: return QStringLiteral("テーブル '|' は既に存在します。");
    case ErrObjectNotFound:
        return QStringLiteral("オブジェクト '|' が見つかりませんでした。オブジェクトが存在するかどうか、"
                              "および名前やパス名のスペルが正しいかどうかを確認してください。");
    case ErrNoEditInProgress:
        return QStringLiteral("Edit メソッドまたは AddNew メソッドを使わずに Update メソッドまたは "
                              "CancelUpdate メソッドを使いました。");
    case ErrNoCurrentRecord: return QStringLiteral("カレント レコードがありません。");
    case ErrDuplicateKey:
        return QStringLiteral("インデックス、主キー、またはリレーションシップで値が重複しているので、"
                              "テーブルを変更できませんでした。重複する値のあるフィールドの値を変更するか、"
                              "インデックスを削除するか、または重複する値を使用できるように再定義してください。");
    case ErrFileNotFound: return QStringLiteral("ファイル '|' が見つかりませんでした。");
    case ErrDiskFull: return QStringLiteral("ディスクの空き容量が不足しています。");
    case ErrNotUpdatable:
        return QStringLiteral("データベースまたはオブジェクトが読み取り専用なので、更新できません。");
    case ErrNoTransaction:
        return QStringLiteral("BeginTrans を使わずに CommitTrans または Rollback を使おうとしました。");
    case ErrInvalidPath:
        return QStringLiteral("'|' は正しいパスではありません。パス名のスペルが正しいかどうかを確認してください。");
    case ErrCannotOpenDatabase:
        return QStringLiteral("データベース '|' を開けません。アプリケーションで認識できないデータベースであるか、"
                              "またはファイルが破損しています。");
    case ErrTooFewParameters: return QStringLiteral("パラメータが少なすぎます。| を指定してください。");
    case ErrCannotExecuteSelect: return QStringLiteral("選択クエリは実行できません。");
    case ErrUnknownField: return QStringLiteral("フィールド名または式として '|' を認識できません。");
    case ErrTableMissing:
        return QStringLiteral("入力テーブルまたはクエリ '|' が見つかりませんでした。テーブルまたはクエリが"
                              "存在するかどうか、および名前のスペルが正しいかどうかを確認してください。");
    case ErrInvalidName: return QStringLiteral("'|' は正しい名前ではありません。");
    case ErrInvalidBookmark: return QStringLiteral("ブックマークが正しくありません。");
    case ErrFieldTooSmall:
        return QStringLiteral("フィールドが小さすぎて、追加しようとしたデータを全部入れることができません。"
                              "より小さいデータを挿入または貼り付けてください。");
    case ErrFieldNotUpdatable: return QStringLiteral("フィールド '|' を更新できません。");
    case ErrRecordDeleted: return QStringLiteral("レコードは削除されています。");
    case ErrFieldExists: return QStringLiteral("フィールド '|' を 2 回以上定義することはできません。");
    case ErrDatabaseExists: return QStringLiteral("データベース '|' は既に存在します。");
    case ErrLocked: return QStringLiteral("更新できません。他のユーザーがロックしています。");
    // Two places: the first argument goes in as the database, the second as its folder.
    case ErrFileInUse: return QStringLiteral("データベース '|' は他のユーザーが使用中です。（フォルダ '|'）");
    case ErrNoLocking:
        return QStringLiteral("フォルダ '|' ではファイルをロックできません。データのフォルダはロックの使える"
                              "ファイルシステムに置いてください。");
    case ErrInvalidOperation: return QStringLiteral("操作が正しくありません。");
    case ErrNoFields:
        return QStringLiteral("フィールドが定義されていません。TableDef オブジェクトまたは Index オブジェクトを"
                              "追加できません。");
    case ErrItemNotFound: return QStringLiteral("コレクションにアイテムが見つかりません。");
    case ErrFieldInIndex:
        return QStringLiteral("フィールド '|' はインデックスの一部なので削除できません。");
    case ErrPrimaryKeyExists: return QStringLiteral("主キーは既に存在します。");
    case ErrFieldRequired:
        return QStringLiteral("フィールド '|' には Null 値は入力できません。このフィールドの Required "
                              "プロパティが True に設定されています。値を入力してください。");
    case ErrValueCountMismatch:
        return QStringLiteral("クエリの値の数と出力先のフィールドの数が一致しません。");
    case ErrIndexExists: return QStringLiteral("テーブル '|' には既に '|' という名前のインデックスがあります。");
    case ErrDatabaseClosed: return QStringLiteral("オブジェクトが無効か、既に設定されていません。");
    case ErrSqlSyntax: return QStringLiteral("SQL ステートメントの構文エラーです。|");
    default: return QStringLiteral("データベース エンジンのエラーです。|");
    }
}

// An argument left out is empty, so its "|" disappears instead of showing in the message.
JetError makeError(int number, const QString& arg1, const QString& arg2) {
    QString text = messageText(number);
    int at = text.indexOf(u'|');
    if (at >= 0) {
        text.replace(at, 1, arg1);
        // The search resumes behind the inserted text, so a "|" inside arg1 is not taken for the
        // second place. In ErrIndexExists the first mark is at 6; with arg1 "A|B" the search goes
        // on from 9.
        at = text.indexOf(u'|', at + arg1.size());
        if (at >= 0) text.replace(at, 1, arg2);
    }
    return JetError(number, text);
}

void raise(int number, const QString& arg1, const QString& arg2) { throw makeError(number, arg1, arg2); }

namespace {
// An empty path adds nothing, so the callers' sentences read on without a place. Both names go
// into one arg call, which fills them in a single pass: a "%2" within a file name stays as it is.
QString whereText(const QString& path) {
    return path.isEmpty() ? QString()
                          : QStringLiteral("（データベース '%1'、フォルダ '%2'）")
                                .arg(QFileInfo(path).fileName(), QFileInfo(path).absolutePath() + u'/');
}
// SQLite has no file name to give for an in-memory or temporary database; the result is then empty
// and whereText leaves the place out.
QString mainFile(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    return file ? QString::fromUtf8(file) : QString();
}
}  // namespace

void raiseLocked(const QString& path) {
    throw JetError(ErrLocked, QStringLiteral("更新できません。他のユーザーがロックしています%1。"
                                             "ほかの端末の保存や処理が終わるのを待ってから、もう一度実行してください。")
                                  .arg(whereText(path)));
}

// Cuts at the first colon only, so later colons stay part of the name. A message with no colon
// gives an empty text.
static QString afterColon(const QString& msg) {
    int at = msg.indexOf(u':');
    return at < 0 ? QString() : msg.mid(at + 1).trimmed();
}

// Goes from the most specific evidence to the least: a Jet function's own error, the wording of
// the message, the extended code, the primary code, then ErrGeneric with SQLite's text. It reads
// the state of the connection, so it must run before another call on db replaces that error.
void throwSqlite(sqlite3* db, int rc) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    const int ext = sqlite3_extended_errcode(db);
    // Tested first, because SQLite reports a failed function as a plain error; further down its
    // Jet number would be lost.
    if (auto fn = sql::functionError(msg)) throw *fn;
    if (msg.startsWith(u"no such table:")) {
        QString name = afterColon(msg);
        // Takes off the five characters of the schema prefix: "main.Orders" is reported as
        // "Orders".
        if (name.startsWith(u"main.")) name = name.mid(5);
        raise(ErrTableMissing, name);
    }
    // A name that is no column counts as a parameter without a value in Jet, hence this number.
    // The count is a fixed "1", and the name SQLite stopped at follows in parentheses.
    if (msg.startsWith(u"no such column:"))
        throw JetError(ErrTooFewParameters,
                       makeError(ErrTooFewParameters, QStringLiteral("1")).text() + QStringLiteral(" (") + afterColon(msg) + u')');
    if (msg.contains(u"already exists")) {
        // "table Orders already exists" gives Orders. A message of another shape goes into the
        // text whole.
        static const QRegularExpression re(QStringLiteral(R"(^(?:table|index) (.*) already exists$)"));
        auto m = re.match(msg);
        raise(ErrObjectExists, m.hasMatch() ? m.captured(1) : msg);
    }
    if (msg.startsWith(u"duplicate column name:")) raise(ErrFieldExists, afterColon(msg));
    // The primary code is the same for every constraint, so only the extended one tells a
    // duplicate key from a missing value. Cases that end in raise need no break, since it does not
    // return. Other constraints go on to the switch below and end as ErrGeneric.
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: raise(ErrDuplicateKey);
    case SQLITE_CONSTRAINT_NOTNULL: {
        // "NOT NULL constraint failed: Orders.Qty" leaves "Orders.Qty"; the dot is at 6, so the
        // field named is "Qty".
        QString col = afterColon(msg);
        int dot = col.indexOf(u'.');
        raise(ErrFieldRequired, dot >= 0 ? col.mid(dot + 1) : col);
    }
    default: break;
    }
    // An extended code carries its primary code in the low byte: SQLITE_IOERR_WRITE is 778, and
    // 778 & 0xff is 10, SQLITE_IOERR.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: raiseLocked(mainFile(db));
    case SQLITE_READONLY: raise(ErrNotUpdatable);
    case SQLITE_AUTH:
        // When the write guard gives a reason, its text replaces the standard one; the number
        // stays ErrNotUpdatable either way, so callers that test it see no difference.
        if (const QString why = writeGuardRefusal(db); !why.isEmpty()) throw JetError(ErrNotUpdatable, why);
        raise(ErrNotUpdatable);
    // The file (and the journal beside it) that the disk refused, and what the clerk can do.
    case SQLITE_FULL:
        throw JetError(ErrDiskFull, QStringLiteral("ディスクの空き容量が不足しています%1。"
                                                   "ディスクに空きを作ってから、もう一度実行してください。")
                                        .arg(whereText(mainFile(db))));
    case SQLITE_IOERR:
        throw JetError(ErrGeneric, QStringLiteral("ディスクの読み書きでエラーが起きました%1（エラー番号 %2）。"
                                                  "ディスクやネットワークの接続を確かめてから、もう一度実行してください。")
                                       .arg(whereText(mainFile(db)))
                                       .arg(sqlite3_system_errno(db)));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN: raise(ErrCannotOpenDatabase, QString::fromUtf8(sqlite3_db_filename(db, "main")));
    case SQLITE_ERROR:
        if (msg.contains(u"syntax error")) raise(ErrSqlSyntax, msg);
        // Code of another's put in the file asked the engine to load more code: refused by it.
        if (msg.contains(u"not authorized") || msg.startsWith(u"unsafe use of"))
            throw JetError(ErrGeneric, QStringLiteral("データベース %1 の中に、ハルモが行わない処理（拡張機能の読み込みなど）が書かれているため、"
                                                      "実行を止めました。ほかで作られたデータのおそれがあります。管理者に知らせてください。")
                                           .arg(QString::fromUtf8(sqlite3_db_filename(db, "main"))));
        // Other SQLITE_ERROR messages leave the switch and reach the caller unchanged through
        // ErrGeneric below.
        break;
    default: break;
    }
    raise(ErrGeneric, msg);
}

// The index counts from 1, as in SQLite. Null is settled first, then numbers by their kind, and
// only what is left is chosen by its variant type.
void bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    if (isNull(v)) {
        sqlite3_bind_null(st, index);
        return;
    }
    // Numbers as their kind says; the two forms the layer makes are read where the variant holds them.
    switch (numberKindOf(v)) {
    case NumberKind::Whole: sqlite3_bind_int64(st, index, wholeOf(v)); return;
    case NumberKind::Real: sqlite3_bind_double(st, index, realValueOf(v)); return;
    case NumberKind::Logical: sqlite3_bind_int64(st, index, v.toBool() ? -1 : 0); return;
    case NumberKind::None: break;
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        QByteArray s = dateTimeStorageText(v).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; s is gone at the end of this block,
        // long before the statement is stepped. The other text and blob bindings here need it for
        // the same reason.
        sqlite3_bind_text(st, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QString: {
        // As the file stores it (UTF-8): bound as UTF-16, the engine converts it again on each step.
        const QByteArray s = static_cast<const QString*>(v.constData())->toUtf8();
        // constData is never a null pointer, so an empty string that gets this far is stored as an
        // empty text and not as Null.
        sqlite3_bind_text(st, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        QByteArray s = v.toString().toUtf8();
        sqlite3_bind_text(st, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
    }
}

void bindAll(sqlite3_stmt* st, const QVariantList& values, int first) {
    const int n = sqlite3_bind_parameter_count(st);
    // Values beyond the statement's last parameter are ignored: with first 3 and n 4, three values
    // fill 3 and 4 and the last is dropped. Parameters without a value keep what they had, which
    // is Null after a reset.
    for (int i = 0; i < values.size() && first + i <= n; ++i) bindValue(st, first + i, values[i]);
}

// Read as stored (UTF-8): the engine's own UTF-16 form would be a second conversion and copy.
static QString textOf(sqlite3_value* v) {
    // The text must be fetched before its length: this call may convert a number to UTF-8, and
    // sqlite3_value_bytes then counts the converted form.
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}
static QString textOf(sqlite3_stmt* st, int col) { return textOf(sqlite3_column_value(st, col)); }

static QByteArray blobOf(sqlite3_value* v) {
    return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
}

// Dates are read from their storage text; anything else (a number, a foreign text) as it is.
static QVariant dateOf(const QVariant& stored) {
    // One unreadable date must not stop the whole row from being read, so the refusal is caught
    // here and the caller gets the stored value.
    try {
        return toDateTime(stored);
    } catch (const JetError&) {
        return stored;
    }
}

// The field's value is taken from the statement once; its type and contents are read from it.
QVariant readValue(sqlite3_stmt* st, int col, const ColumnType& t) {
    sqlite3_value* v = sqlite3_column_value(st, col);
    // Read before anything else, because fetching a number as text may convert the value, and its
    // type is undefined afterwards.
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL) return {};
    // With no declared type the storage class decides. Whole numbers then stay 64-bit, while the
    // declared whole types below give an int where it fits.
    if (!t.known) {
        switch (storage) {
        case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
        case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
        case SQLITE_BLOB: return QVariant(blobOf(v));
        default: return QVariant(textOf(v));
        }
    }
    switch (t.type) {
    case FieldType::Boolean:
        // Any number but 0 is True, so -1 and 1 read alike. A text found in such a column is
        // handed on as text.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return QVariant(sqlite3_value_double(v) != 0);
        return QVariant(textOf(v));
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        if (storage == SQLITE_INTEGER) {
            const qint64 n = sqlite3_value_int64(v);
            // 2147483647 comes back as an int, 2147483648 as a qlonglong, so a value too large for
            // int is not cut off. readForm has the same limits.
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return QVariant(int(n));
            return QVariant(qlonglong(n));
        }
        // A fraction stored in a whole-number column is kept: 2.5 reads as 2.5 and is not rounded.
        if (storage == SQLITE_FLOAT) return QVariant(sqlite3_value_double(v));
        return QVariant(textOf(v));
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return QVariant(sqlite3_value_double(v));
        return QVariant(textOf(v));
    case FieldType::Date:
        if (storage == SQLITE_TEXT) return dateOf(QVariant(textOf(v)));
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return dateOf(QVariant(sqlite3_value_double(v)));
        break;
    case FieldType::Text:
    case FieldType::Memo:
        return QVariant(textOf(v));
    case FieldType::LongBinary: break;
    }
    // Reached by LongBinary columns and by a blob in a Date column: a blob gives its bytes,
    // anything else its text.
    if (storage == SQLITE_BLOB) return QVariant(blobOf(v));
    return QVariant(textOf(v));
}

QVariant readResult(sqlite3_stmt* st, int col, const ColumnType& t) {
    // The type is tested before the length, since asking a number for its bytes would convert it
    // to text. The length then spares most texts the date test; one of 19 bytes that fails it is
    // returned as already decoded.
    if (!t.known && sqlite3_column_type(st, col) == SQLITE_TEXT && sqlite3_column_bytes(st, col) == 19) {
        QString text = textOf(st, col);
        if (detail::isStorageDateText(text)) return dateOf(QVariant(std::move(text)));
        return QVariant(std::move(text));
    }
    return readValue(st, col, t);
}

// Does for a value in memory what readValue does for a column, without a statement. The two must
// change together, or a field would read differently before and after it is fetched again.
QVariant readForm(const QVariant& stored, const ColumnType& t) {
    if (isNull(stored) || !t.known) return stored;
    switch (t.type) {
    case FieldType::Boolean:
        return stored.typeId() == QMetaType::QString ? stored : QVariant(stored.toDouble() != 0);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        // Texts and fractions pass unchanged, as readValue leaves them; toLongLong would lose the
        // fraction of 2.5.
        if (stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::Double) return stored;
        qint64 v = stored.toLongLong();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return QVariant(int(v));
        return QVariant(qlonglong(v));
    }
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
        return stored.typeId() == QMetaType::QString ? stored : QVariant(stored.toDouble());
    case FieldType::Date: return dateOf(stored);
    default: return stored;
    }
}

// Only the first statement of the text is prepared, as the tail is not asked for. Text holding no
// statement is no error to SQLite and leaves st_ null, which operator bool shows.
Stmt::Stmt(sqlite3* db, const QString& sql, bool persistent) : db_(db) {
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0,
                                &st_, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor does not run for a constructor that throws, so the cleanup is done here.
        // After a failed prepare st_ is null and finalizing it does nothing, so the error is still
        // there for throwSqlite.
        sqlite3_finalize(st_);
        st_ = nullptr;
        throwSqlite(db, rc);
    }
}

// A statement must go before its connection is closed: sqlite3_close refuses while one is left.
Stmt::~Stmt() {
    if (st_) sqlite3_finalize(st_);
}

Stmt& Stmt::operator=(Stmt&& o) noexcept {
    // Without this test, assigning a statement to itself would finalize the very one it keeps.
    if (this != &o) {
        if (st_) sqlite3_finalize(st_);
        db_ = o.db_;
        st_ = o.st_;
        o.st_ = nullptr;
    }
    return *this;
}

bool stepRow(sqlite3* db, sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Resetting makes the statement usable again and ends its hold on the database. The error of
    // the failed step stays on the connection, so throwSqlite can still read it.
    sqlite3_reset(st);
    throwSqlite(db, rc);
}

bool Stmt::step() { return stepRow(db_, st_); }

void Stmt::reset() {
    sqlite3_reset(st_);
    // sqlite3_reset leaves the bound values in place; clearing them makes each parameter Null, so
    // no old value slips into the next run.
    sqlite3_clear_bindings(st_);
}

void exec(sqlite3* db, const QString& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // The copy of the message can go at once, as throwSqlite reads the text from the connection.
    // Statements ahead of the failing one have already run, and are undone only if the caller
    // holds a transaction.
    sqlite3_free(err);
    if (rc != SQLITE_OK) throwSqlite(db, rc);
}

void StatementCache::clear() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A busy statement is in the hands of a Use, which would be left with a freed pointer. It
        // stays in the table and becomes idle when that Use ends.
        if (it->busy) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->st);
        it = entries_.erase(it);
    }
}

bool StatementCache::holdsAllIdle() const {
    if (!db_) return false;
    qsizetype n = 0;
    // Walks SQLite's own list of the connection's statements, which also holds those made outside
    // the cache. With three cached and one separate Stmt, n is 4 against 3 entries and the answer
    // is false.
    for (sqlite3_stmt* st = sqlite3_next_stmt(db_, nullptr); st; st = sqlite3_next_stmt(db_, st)) {
        if (sqlite3_stmt_busy(st)) return false;
        ++n;
    }
    if (n != entries_.size()) return false;
    // Finds a statement that a Use has taken but not yet stepped, which SQLite does not call busy.
    for (const Entry& e : entries_)
        if (e.busy) return false;
    return true;
}

// Shared by all caches, hence atomic. Relaxed order is enough, because the count guards no other
// data.
static std::atomic<quint64> preparedCount{0};

quint64 StatementCache::preparedSoFar() { return preparedCount.load(std::memory_order_relaxed); }

// There are three ways: an idle statement with the same text is lent out, an unknown text is
// prepared and kept, and a text whose statement is busy gets a private one. The key is the exact
// text, so a different spacing is a different entry.
StatementCache::Use::Use(StatementCache& cache, const QString& sql) : cache_(cache), sql_(sql) {
    auto it = cache.entries_.find(sql);
    if (it != cache.entries_.end() && !it->busy) {
        it->busy = true;
        st_ = it->st;
        return;
    }
    // At 256 entries the idle ones are all dropped together. Busy ones survive, so the table can
    // grow past that. A busy text adds no entry and is left out of this, which also keeps its
    // iterator valid for the test below.
    if (it == cache.entries_.end() && cache.entries_.size() >= 256) cache.clear();
    const QByteArray utf8 = sql.toUtf8();
    // Counted before the outcome is known, so a text that fails to prepare raises the count too.
    preparedCount.fetch_add(1, std::memory_order_relaxed);
    int rc = sqlite3_prepare_v3(cache.db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st_,
                                nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st_);
        st_ = nullptr;
        throwSqlite(cache.db_, rc);
    }
    if (it == cache.entries_.end()) {
        cache.entries_.insert(sql, Entry{st_, true});
    } else {
        // The table has room for one statement per text, and that one is in use; the destructor
        // finalizes this extra one instead of giving it back.
        owned_ = true;
    }
}

StatementCache::Use::~Use() {
    if (!st_) return;
    if (owned_) {
        sqlite3_finalize(st_);
        return;
    }
    // Done before the entry is marked idle, so the next Use finds neither a half-read result nor
    // old values.
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    // Looked up again by text, as other statements may have been added or dropped meanwhile and an
    // iterator kept from the constructor could be stale.
    auto it = cache_.entries_.find(sql_);
    if (it != cache_.entries_.end()) it->busy = false;
}

}  // namespace jet::lite
