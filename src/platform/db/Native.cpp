#include "platform/db/Native.h"

#include "platform/db/Database.h"
#include "platform/db/SqliteSupport.h"

namespace jet {

namespace {

sqlite3* handleOf(const Database& db) {
    sqlite3* h = lite::nativeHandle(db);
    if (!h) lite::raise(ErrDatabaseClosed);
    return h;
}

QStringList firstColumn(const Database& db, const QString& sql, const QVariantList& params = {}) {
    lite::Stmt st(handleOf(db), sql);
    lite::bindAll(st.get(), params);
    QStringList out;
    while (st.step()) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    return out;
}

}  // namespace

QStringList fieldNames(const Database& db, const QString& table) {
    return firstColumn(db, QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"), {table});
}

QStringList queryNames(const Database& db) {
    return firstColumn(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
}

void executeNative(Database& db, const QString& sql) {
    sqlite3* h = handleOf(db);
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) lite::throwSqlite(h, rc);
}

QList<QStringList> queryNative(const Database& db, const QString& sql) {
    lite::Stmt st(handleOf(db), sql);
    QList<QStringList> rows;
    while (st.step()) {
        QStringList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), i)));
        rows << row;
    }
    return rows;
}

namespace {

struct JournalWatch {
    sqlite3_vfs* base = nullptr;
    sqlite3_vfs shim{};
    std::function<void(const QString&)> removed;
};

JournalWatch& journalWatch() {
    static JournalWatch w;
    return w;
}

int removeWatched(sqlite3_vfs*, const char* name, int syncDir) {
    JournalWatch& w = journalWatch();
    const int rc = w.base->xDelete(w.base, name, syncDir);
    const QString path = QString::fromUtf8(name);
    if (rc == SQLITE_OK && w.removed && path.endsWith(QStringLiteral("-journal")))
        w.removed(path);
    return rc;
}

}  // namespace

void watchJournalRemovals(std::function<void(const QString& journal)> removed) {
    JournalWatch& w = journalWatch();
    if (w.base) {
        sqlite3_vfs_unregister(&w.shim);
        w.base = nullptr;
    }
    w.removed = std::move(removed);
    if (!w.removed)
        return;
    w.base = sqlite3_vfs_find(nullptr);
    w.shim = *w.base;
    w.shim.zName = "pelkan-journal-watch";
    w.shim.xDelete = &removeWatched;
    sqlite3_vfs_register(&w.shim, 1);
}

}  // namespace jet
