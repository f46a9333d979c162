#include "platform/shell/HeldFile.h"

#include "platform/shell/Files.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelkan::shell {

namespace {

// A lock of the open file description: neither another descriptor of the same process nor its
// closing lets go of it, so the copy writing through its own descriptor keeps it held. Only the
// first byte: the engine locks its own bytes near 1 GiB when it opens the copy to write or check
// it, and a lock over the whole file would refuse it as a file in use.
struct flock markByte(short type) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    return l;
}

}  // namespace

HeldFile::HeldFile(const QString& path) {
    // The folder's other clerks look at the lock too.
    checkOwnFile(path);
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kClerkFileMode);
    if (fd < 0 && errno == EEXIST) {
        // A piece a killed writer left: the same plain file is taken again.
        fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            fd = -1;
        }
        if (fd < 0)
            checkOwnFile(path);
    }
    if (fd < 0)
        return;
    struct flock l = markByte(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

HeldFile::~HeldFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool heldByWriter(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock l = markByte(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace pelkan::shell
