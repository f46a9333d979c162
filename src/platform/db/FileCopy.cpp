#include "platform/db/FileCopy.h"

#include "platform/db/DatabaseImpl.h"
#include "platform/db/SqliteSupport.h"
#include "platform/db/UseLock.h"
#include "platform/shell/Files.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <mutex>
#include <stdexcept>

namespace jet {

namespace {

// ---- The copy's file goes through a thin layer over the engine's own file layer: each write is
// first put to the checked writes' test hook, so a refused write of the copy is told as the
// other checked writes tell theirs, with the errno the disk gave.

thread_local int copyWriteErrno = 0;

struct CheckedFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;  // the engine keeps it until the close
};

sqlite3_vfs* rootVfs() { return static_cast<sqlite3_vfs*>(sqlite3_vfs_find(nullptr)); }
sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<CheckedFile*>(f)->real; }

int checkedClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int checkedRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return realOf(f)->pMethods->xRead(realOf(f), p, n, at); }
int checkedWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    const pelkan::shell::FileFaultHook& hook = pelkan::shell::fileFaultHook();
    if (hook) {
        if (const int e = hook(pelkan::shell::FileStep::Write, QString::fromUtf8(reinterpret_cast<CheckedFile*>(f)->name))) {
            copyWriteErrno = e;
            return e == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        }
    }
    const int rc = realOf(f)->pMethods->xWrite(realOf(f), p, n, at);
    if (rc == SQLITE_FULL) copyWriteErrno = ENOSPC;
    return rc;
}
int checkedTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int checkedSync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
int checkedFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int checkedLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int checkedUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int checkedReserved(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int checkedControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int checkedSector(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int checkedDevice(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }

// Version 1: no shared memory and no mapped pages, which a copy written once never needs.
const sqlite3_io_methods kCheckedMethods = {1,           checkedClose,   checkedRead,     checkedWrite,
                                            checkedTruncate, checkedSync, checkedFileSize, checkedLock,
                                            checkedUnlock, checkedReserved, checkedControl, checkedSector,
                                            checkedDevice, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int checkedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<CheckedFile*>(file);
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->name = name ? name : "";
    const int rc = rootVfs()->xOpen(rootVfs(), name, f->real, flags, outFlags);
    if (f->real->pMethods) f->base.pMethods = &kCheckedMethods;
    return rc;
}
int checkedDelete(sqlite3_vfs*, const char* name, int syncDir) { return rootVfs()->xDelete(rootVfs(), name, syncDir); }
int checkedAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return rootVfs()->xAccess(rootVfs(), name, flags, out); }
int checkedFullPath(sqlite3_vfs*, const char* name, int n, char* out) { return rootVfs()->xFullPathname(rootVfs(), name, n, out); }
int checkedRandomness(sqlite3_vfs*, int n, char* out) { return rootVfs()->xRandomness(rootVfs(), n, out); }
int checkedSleep(sqlite3_vfs*, int us) { return rootVfs()->xSleep(rootVfs(), us); }
int checkedTime(sqlite3_vfs*, double* t) { return rootVfs()->xCurrentTime(rootVfs(), t); }
int checkedLastError(sqlite3_vfs*, int n, char* out) { return rootVfs()->xGetLastError(rootVfs(), n, out); }

constexpr const char* kCheckedVfs = "pelkan-copy";

void registerCheckedVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        static sqlite3_vfs vfs{};
        sqlite3_vfs* root = rootVfs();
        vfs.iVersion = 1;
        vfs.szOsFile = int(sizeof(CheckedFile)) + root->szOsFile;
        vfs.mxPathname = root->mxPathname;
        vfs.zName = kCheckedVfs;
        vfs.xOpen = checkedOpen;
        vfs.xDelete = checkedDelete;
        vfs.xAccess = checkedAccess;
        vfs.xFullPathname = checkedFullPath;
        vfs.xRandomness = checkedRandomness;
        vfs.xSleep = checkedSleep;
        vfs.xCurrentTime = checkedTime;
        vfs.xGetLastError = checkedLastError;
        sqlite3_vfs_register(&vfs, 0);
    });
}

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() {
        if (db) sqlite3_close_v2(db);
    }
};

// The engine's failure while writing the copy at target, told as the checked writes tell theirs
// when the disk refused; a lock held elsewhere names the database.
[[noreturn]] void failCopy(sqlite3* to, int rc, const QString& source, const QString& target) {
    const int primary = rc & 0xff;
    if (copyWriteErrno) throw pelkan::shell::writeFailure(target, copyWriteErrno);
    if (primary == SQLITE_FULL) throw pelkan::shell::writeFailure(target, ENOSPC);
    if (primary == SQLITE_IOERR) {
        const int e = to ? sqlite3_system_errno(to) : 0;
        throw pelkan::shell::writeFailure(target, e ? e : EIO);
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) lite::raiseLocked(source);
    lite::raise(ErrCannotOpenDatabase, target);
}

// The pages written to target (replaced) from the file's committed state, a run of pages at a
// time through a connection of its own, in one read transaction: no other clerk's commit comes
// between the runs, and a dead writer's journal is played back into the file first.
void backUpPages(const QString& source, const QString& target) {
    registerCheckedVfs();
    copyWriteErrno = 0;
    Connection from;
    int rc = sqlite3_open_v2(QFile::encodeName(source).constData(), &from.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) lite::raise(ErrCannotOpenDatabase, source);
    sqlite3_busy_timeout(from.db, kBusyTimeoutMs);
    sqlite3_exec(from.db, "PRAGMA cache_size=-4096", nullptr, nullptr, nullptr);
    rc = sqlite3_exec(from.db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(from.db);
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) lite::raiseLocked(source);
        lite::throwSqlite(from.db, code);
    }
    // Emptied in place rather than replaced: the close holds this very file against the start's
    // sweep of leftovers while it is written and checked.
    if (!QFile::resize(target, 0)) QFile::remove(target);
    Connection to;
    rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &to.db,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, kCheckedVfs);
    if (rc != SQLITE_OK) failCopy(to.db, sqlite3_extended_errcode(to.db), source, target);
    // A copy made afresh needs no journal and no sync of the engine's: it is kept only once it is
    // whole, and the caller's checked sync puts it on the disk.
    sqlite3_exec(to.db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-4096", nullptr, nullptr, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!b) failCopy(to.db, sqlite3_extended_errcode(to.db), source, target);
    do rc = sqlite3_backup_step(b, 256);
    while (rc == SQLITE_OK);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) failCopy(to.db, rc, source, target);
    if (sqlite3_close(to.db) != SQLITE_OK) failCopy(to.db, sqlite3_extended_errcode(to.db), source, target);
    to.db = nullptr;
}

}  // namespace

qint64 writeDatabaseCopy(const Database& db, const QString& path, const std::function<void(Database&)>& change) {
    const std::shared_ptr<DatabaseImpl> d = implOf(db);
    if (!d || !d->db)
        lite::raise(ErrDatabaseClosed);
    // Under the connection's own write lock the file is its committed state only while the
    // connection has written nothing (the engine opens the journal with the first page it changes).
    if (sqlite3_txn_state(d->db, "main") == SQLITE_TXN_WRITE && QFileInfo::exists(d->path + QStringLiteral("-journal")))
        throw std::logic_error("a database copy was asked for after its transaction had written");
    const QString target = QFileInfo(path).absoluteFilePath();
    try {
        backUpPages(d->path, target);
        if (change) {
            Database copy = Database::open(target);
            sqlite3* c = lite::nativeHandle(copy);
            lite::exec(c, QStringLiteral("PRAGMA journal_mode=OFF"));
            lite::exec(c, QStringLiteral("PRAGMA synchronous=OFF"));
            try {
                Transaction tx(copy);
                change(copy);
                tx.commit();
            } catch (...) {
                closeForGood(copy);
                throw;
            }
            closeForGood(copy);
        }
        pelkan::shell::syncFileChecked(target);
    } catch (...) {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        throw;
    }
    return QFileInfo(target).size();
}

}  // namespace jet
