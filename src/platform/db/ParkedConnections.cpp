// Connections of closed databases, kept for a reopen of the same file. A connection is taken up
// again only while its file is exactly as it was left: same file (device and inode), size,
// modification time and database header (whose change counter every commit moves), and no
// journal beside it. Anything else gets a new connection.
#include "platform/db/Database.h"
#include "platform/db/DatabaseImpl.h"
#include "platform/db/ParkedConnections.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <memory>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <thread>
#include <vector>

namespace jet {

namespace {

struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    QByteArray header;
    bool operator==(const FileStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && header == o.header;
    }
};

// A file on a network or user-space file system is never kept open past its close.
bool onLocalFileSystem(const QByteArray& path) {
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x65735546UL:  // FUSE
    case 0x01021997UL:  // 9P
    case 0x00C36400UL:  // Ceph
    case 0x5346414FUL:  // AFS
        return false;
    default:
        return true;
    }
}

// The header is read through the connection's own file handle: opening and closing the file
// beside the engine would drop the engine's POSIX locks on it for the whole process.
QByteArray headerOf(sqlite3* db) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        return {};
    QByteArray h(100, '\0');
    if (f->pMethods->xRead(f, h.data(), int(h.size()), 0) != SQLITE_OK) return {};
    return h;
}

// The file as the path finds it now, with the header the connection reads.
bool stampOf(const QString& path, sqlite3* db, FileStamp& out) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (QFile::exists(path + QStringLiteral("-journal")) || QFile::exists(path + QStringLiteral("-wal"))) return false;
    out.dev = st.st_dev;
    out.ino = st.st_ino;
    out.size = st.st_size;
    out.mtime = st.st_mtim;
    out.header = headerOf(db);
    return !out.header.isEmpty();
}

struct Parked {
    std::unique_ptr<DatabaseImpl> conn;
    FileStamp stamp;
};

class Pool {
public:
    static Pool& instance() {
        // Never destroyed: databases closed during exit may still park here. A parked
        // connection has nothing uncommitted, so leaving it to the exit loses nothing.
        static Pool* p = new Pool;
        return *p;
    }

    bool park(DatabaseImpl& d) {
        FileStamp stamp;
        if (!onLocalFileSystem(QFile::encodeName(d.path)) || !stampOf(d.path, d.db, stamp)) return false;
        auto conn = std::make_unique<DatabaseImpl>();
        conn->path = d.path;
        conn->readOnly = d.readOnly;
        conn->swapConnection(d);
        std::vector<std::unique_ptr<DatabaseImpl>> dropped;
        {
            QMutexLocker lock(&mutex_);
            for (auto it = parked_.begin(); it != parked_.end();) {
                if (it->conn->path == conn->path && it->conn->readOnly == conn->readOnly) {
                    dropped.push_back(std::move(it->conn));
                    it = parked_.erase(it);
                } else {
                    ++it;
                }
            }
            if (parked_.size() >= kMax) {
                dropped.push_back(std::move(parked_.front().conn));
                parked_.erase(parked_.begin());
            }
            parked_.push_back({std::move(conn), stamp});
        }
        for (auto& c : dropped) c->closeNow();
        return true;
    }

    std::unique_ptr<DatabaseImpl> take(const QString& path, bool readOnly) {
        std::unique_ptr<DatabaseImpl> found;
        FileStamp was;
        {
            QMutexLocker lock(&mutex_);
            for (auto it = parked_.begin(); it != parked_.end(); ++it) {
                if (it->conn->path == path && it->conn->readOnly == readOnly) {
                    found = std::move(it->conn);
                    was = it->stamp;
                    parked_.erase(it);
                    break;
                }
            }
        }
        if (!found) return nullptr;
        FileStamp now;
        if (!stampOf(path, found->db, now) || !(now == was)) {
            found->closeNow();
            return nullptr;
        }
        return found;
    }

    void closeAll() {
        std::vector<Parked> all;
        {
            QMutexLocker lock(&mutex_);
            all.swap(parked_);
        }
        for (auto& p : all) p.conn->closeNow();
    }

private:
    static constexpr size_t kMax = 6;  // the three databases and a previous year's three
    QMutex mutex_;
    std::vector<Parked> parked_;
};

bool temporaryTablesLeft(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM temp.sqlite_master LIMIT 1", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return true;
    }
    const bool any = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return any;
}

}  // namespace

bool parkConnection(DatabaseImpl& d) {
    if (!d.db || d.path.isEmpty() || d.transDepth > 0 || !sqlite3_get_autocommit(d.db)) return false;
    if (!d.attached.isEmpty() || !d.scopedAttach.isEmpty() || !d.cache.holdsAllIdle()) return false;
    if (temporaryTablesLeft(d.db)) return false;
    return Pool::instance().park(d);
}

bool DatabaseImpl::takeParked(const QString& filePath, bool ro) {
    std::unique_ptr<DatabaseImpl> p = Pool::instance().take(filePath, ro);
    if (!p) return false;
    path = filePath;
    readOnly = ro;
    swapConnection(*p);
    return true;
}

void closeParkedConnections() { Pool::instance().closeAll(); }

namespace {

struct OpenHandles {
    QMutex mutex;
    std::vector<std::pair<sqlite3*, std::thread::id>> handles;
    static OpenHandles& instance() {
        static OpenHandles* h = new OpenHandles;  // as the pool: closes during exit still note here
        return *h;
    }
};

}  // namespace

void noteOpened(sqlite3* db) {
    OpenHandles& h = OpenHandles::instance();
    QMutexLocker lock(&h.mutex);
    h.handles.emplace_back(db, std::this_thread::get_id());
}

void noteClosed(sqlite3* db) {
    OpenHandles& h = OpenHandles::instance();
    QMutexLocker lock(&h.mutex);
    std::erase_if(h.handles, [db](const auto& e) { return e.first == db; });
}

void releaseCacheMemory() {
    OpenHandles& h = OpenHandles::instance();
    QMutexLocker lock(&h.mutex);
    const std::thread::id me = std::this_thread::get_id();
    for (const auto& [db, owner] : h.handles)
        if (owner == me) sqlite3_db_release_memory(db);
}

long long engineMemoryInUse() { return sqlite3_memory_used(); }

}  // namespace jet
