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

enum class Got { Locked, Busy, NoLocking };

bool setLock(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool sameFile(int fd, const QByteArray& path) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(path.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the lock file (making it when missing) and locks it; fd is set on Locked.
Got openAndLock(const QString& lockPath, short type, int& fd) {
    const QByteArray p = QFile::encodeName(lockPath);
    for (;;) {
        fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
        if (fd < 0 && type == F_RDLCK) fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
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
        case Got::NoLocking: return;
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
            lite::raise(ErrNoLocking, QFileInfo(db).absolutePath() + u'/');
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
