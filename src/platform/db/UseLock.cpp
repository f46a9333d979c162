#include "platform/db/UseLock.h"

#include "platform/db/JetError.h"
#include "platform/db/SqliteSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jet {

namespace {

// One lock file per database file and process: the handles of one process share it.
struct Entry {
    int fd = -1;
    int opens = 0;         // handles of this process that have the file open
    bool claimed = false;  // taken for this process's own use
};

QMutex& registryMutex() {
    static QMutex m;
    return m;
}
QHash<QString, Entry>& registry() {
    static auto* r = new QHash<QString, Entry>;  // never destroyed: handles may close during exit
    // A forked child is another holder: what the parent holds is not the child's.
    static pid_t owner = ::getpid();
    if (owner != ::getpid()) {
        for (const Entry& e : std::as_const(*r)) ::close(e.fd);
        r->clear();
        owner = ::getpid();
    }
    return *r;
}

enum class Got { Locked, Busy, NoLocking, FolderNotWritable, Foreign };

bool setLock(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// True when some open description, of any process, holds a lock that a write lock would meet.
bool lockedByAnyone(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type != F_UNLCK;
}

bool sameFile(int fd, const QByteArray& path) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(path.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Makes the lock file as the folder lets its users write: every clerk who may write the data
// folder may take the lock, whatever the maker's umask.
int createLockFile(const QByteArray& p) {
    const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fd;
    struct stat dir {};
    if (::stat(QFile::encodeName(QFileInfo(QFile::decodeName(p)).absolutePath()).constData(), &dir) == 0) {
        if (dir.st_gid != ::getegid() && ::fchown(fd, static_cast<uid_t>(-1), dir.st_gid) != 0) {
            // not a member of the folder's group: the mode alone serves those who are
        }
        ::fchmod(fd, (dir.st_mode & 0666) | 0600);
    }
    return fd;
}

// Opens the lock file (making it when missing) and locks it; fd is set on Locked.
Got openAndLock(const QString& lockPath, short type, int& fd) {
    const QByteArray p = QFile::encodeName(lockPath);
    for (;;) {
        fd = ::open(p.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = createLockFile(p);
            if (fd < 0 && errno == EEXIST) continue;  // another made it meanwhile
            if (fd < 0) return errno == EACCES || errno == EPERM || errno == EROFS ? Got::FolderNotWritable : Got::NoLocking;
        }
        if (fd < 0 && (errno == EACCES || errno == EPERM)) {
            // Made by another user who could not give it the folder's permissions. A read
            // lock needs no write access; a write lock replaces the file when nobody holds it.
            const int ro = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
            if (ro < 0) return Got::Foreign;
            if (type == F_RDLCK) {
                fd = ro;
            } else {
                const bool held = lockedByAnyone(ro);
                if (held) {
                    ::close(ro);
                    return Got::Busy;
                }
                if (!sameFile(ro, p) || ::unlink(p.constData()) != 0) {
                    const int err = errno;
                    ::close(ro);
                    if (err == EACCES || err == EPERM) return Got::Foreign;
                    continue;
                }
                fd = createLockFile(p);
                if (fd >= 0 && setLock(fd, F_WRLCK) && !lockedByAnyone(ro)) {
                    // One who locked the old file before it went away would still be holding it.
                    ::close(ro);
                    if (sameFile(fd, p)) return Got::Locked;
                } else {
                    ::close(ro);
                }
                if (fd >= 0) ::close(fd);
                fd = -1;
                continue;
            }
        }
        if (fd < 0) return Got::NoLocking;
        if (!setLock(fd, type)) {
            const int err = errno;
            ::close(fd);
            fd = -1;
            return err == EAGAIN || err == EACCES ? Got::Busy : Got::NoLocking;
        }
        // The last one out removes the file while it holds it: a lock on a removed file guards
        // nothing, so take the file the name finds now.
        if (sameFile(fd, p)) return Got::Locked;
        ::close(fd);
    }
}

QString ownerOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("不明");
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[1024];
    if (::getpwuid_r(st.st_uid, &pw, buf, sizeof buf, &found) == 0 && found) return QString::fromLocal8Bit(found->pw_name);
    return QString::number(st.st_uid);
}

[[noreturn]] void raiseNotTaken(Got got, const QString& lockPath) {
    const QFileInfo fi(lockPath);
    const QString folder = fi.absolutePath() + u'/';
    if (got == Got::Foreign)
        throw JetError(ErrLockFileForeign, QStringLiteral("ロックファイル '%1' はほかのユーザー（%2）のファイルで、書き込みできません。"
                                                          "（フォルダ '%3'）")
                                               .arg(fi.fileName(), ownerOf(lockPath), folder));
    if (got == Got::FolderNotWritable)
        throw JetError(ErrFolderNotWritable, QStringLiteral("フォルダ '%1' に書き込みできないため、ロックファイル '%2' を作れません。")
                                                 .arg(folder, fi.fileName()));
    lite::raise(ErrNoLocking, folder);
}

// The entry's handles are all closed and nothing is claimed: remove the file when nobody else
// holds it, then let it go.
void dropEntry(const QString& lockPath, Entry& e) {
    const QByteArray p = QFile::encodeName(lockPath);
    if (setLock(e.fd, F_WRLCK) && sameFile(e.fd, p)) ::unlink(p.constData());
    ::close(e.fd);
}

[[noreturn]] void raiseInUse(const QString& databasePath) {
    const QFileInfo fi(databasePath);
    lite::raise(ErrFileInUse, fi.fileName(), fi.absolutePath() + u'/');
}

}  // namespace

QString journalPath(const QString& databasePath) {
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral("-journal");
}

void settleJournal(const QString& databasePath) {
    const QString journal = journalPath(databasePath);
    if (!QFileInfo::exists(journal)) return;
    // A read through the engine plays a hot journal back into its file and removes it.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(QFileInfo(databasePath).absoluteFilePath()).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    QFile f(journal);
    if (f.exists()) {
        // What the engine left is no transaction when it has no journal header (emptied, or
        // its header zeroed): it carries nothing and goes, so that no other file meets it.
        static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
        const bool read = f.open(QIODevice::ReadOnly);
        const bool header = read && f.read(8) == magic;
        f.close();
        if (!read || header || !QFile::remove(journal)) rc = SQLITE_BUSY;
    }
    if (rc != SQLITE_OK) {
        const QFileInfo fi(databasePath);
        throw JetError(ErrUnfinishedWork,
                       QStringLiteral("データベース '%1' に、ほかの端末が保存の途中で終わった書きかけのデータ（%2）が残っていて、"
                                      "元に戻せません。（フォルダ '%3'）")
                           .arg(fi.fileName(), QFileInfo(journal).fileName(), fi.absolutePath() + u'/'));
    }
}

QString useLockPath(const QString& databasePath) {
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral("-lock");
}

void UseLock::acquire(const QString& databasePath) {
    release();
    const QString lp = useLockPath(databasePath);
    QDeadlineTimer deadline(kBusyTimeoutMs);
    for (;;) {
        {
            QMutexLocker lock(&registryMutex());
            auto it = registry().find(lp);
            if (it != registry().end()) {
                ++it->opens;
                path_ = lp;
                return;
            }
        }
        int fd = -1;
        switch (openAndLock(lp, F_RDLCK, fd)) {
        case Got::NoLocking:
        case Got::FolderNotWritable:
        case Got::Foreign: return;
        case Got::Locked: {
            QMutexLocker lock(&registryMutex());
            auto it = registry().find(lp);
            if (it != registry().end()) {
                ::close(fd);  // another handle of ours took it meanwhile; its lock serves
                ++it->opens;
            } else {
                registry().insert(lp, Entry{fd, 1, false});
            }
            path_ = lp;
            return;
        }
        case Got::Busy:
            if (deadline.hasExpired()) raiseInUse(databasePath);
            QThread::msleep(25);
            break;
        }
    }
}

void UseLock::release() {
    if (path_.isEmpty()) return;
    QMutexLocker lock(&registryMutex());
    auto it = registry().find(path_);
    if (it != registry().end() && --it->opens <= 0 && !it->claimed) {
        dropEntry(path_, *it);
        registry().erase(it);
    }
    path_.clear();
}

ExclusiveUse::ExclusiveUse(const QStringList& databasePaths) {
    for (const QString& db : databasePaths) {
        const QString lp = useLockPath(db);
        if (paths_.contains(lp)) continue;
        {
            QMutexLocker lock(&registryMutex());
            if (registry().contains(lp)) {
                lock.unlock();
                release();
                raiseInUse(db);
            }
        }
        int fd = -1;
        const Got got = openAndLock(lp, F_WRLCK, fd);
        if (got != Got::Locked) {
            release();
            if (got == Got::Busy) raiseInUse(db);
            raiseNotTaken(got, lp);
        }
        QMutexLocker lock(&registryMutex());
        registry().insert(lp, Entry{fd, 0, true});
        paths_ << lp;
    }
}

void ExclusiveUse::release() {
    QMutexLocker lock(&registryMutex());
    for (const QString& lp : std::as_const(paths_)) {
        auto it = registry().find(lp);
        if (it == registry().end()) continue;
        it->claimed = false;
        if (it->opens <= 0) {
            dropEntry(lp, *it);
            registry().erase(it);
        } else {
            setLock(it->fd, F_RDLCK);  // our own reopened handles keep the file, shared again
        }
    }
    paths_.clear();
}

}  // namespace jet
