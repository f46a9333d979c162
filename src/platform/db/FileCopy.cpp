#include "platform/db/FileCopy.h"

#include "platform/db/DatabaseImpl.h"
#include "platform/db/SqliteSupport.h"
#include "platform/shell/Files.h"

#include <QFile>
#include <QFileInfo>

namespace jet {

namespace {

qint64 pragmaValue(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// A read transaction of the connection for as long as the copy takes, where it has none of its
// own: its shared lock keeps every other clerk's commit out of the file, and taking it plays
// back a dead writer's journal first.
class ReadHold {
public:
    explicit ReadHold(sqlite3* db) : db_(db) {
        if (sqlite3_txn_state(db, "main") != SQLITE_TXN_NONE)
            return;
        int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            lite::throwSqlite(db, rc);
        began_ = true;
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            began_ = false;
            lite::throwSqlite(db, code);
        }
    }
    ~ReadHold() {
        if (began_)
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;

private:
    sqlite3* db_;
    bool began_ = false;
};

}  // namespace

qint64 writeDatabaseCopy(const Database& db, const QString& path) {
    const std::shared_ptr<DatabaseImpl> d = implOf(db);
    if (!d || !d->db)
        lite::raise(ErrDatabaseClosed);
    const QString target = QFileInfo(path).absoluteFilePath();
    if (sqlite3_txn_state(d->db, "main") == SQLITE_TXN_WRITE) {
        // The connection's own uncommitted pages go into the file first, under its exclusive
        // lock and after their old contents are in its journal (as the engine spills a large
        // transaction): the file then holds what the connection sees, and nobody else reads it.
        if (sqlite3_db_cacheflush(d->db) != SQLITE_OK)
            lite::raiseLocked(d->path);
    }
    const ReadHold hold(d->db);
    const qint64 pages = pragmaValue(d->db, "PRAGMA main.page_count");
    const qint64 pageSize = pragmaValue(d->db, "PRAGMA main.page_size");
    if (pages < 0 || pageSize <= 0)
        lite::throwSqlite(d->db, sqlite3_errcode(d->db));
    // The file's pages streamed a block at a time, every write and the sync checked.
    const qint64 size = pages * pageSize;
    pelkan::shell::copyFileHeadSynced(d->path, target, size);
    return size;
}

}  // namespace jet
