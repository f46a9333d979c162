#include "common/BatchRunNote.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <fcntl.h>
#include <unistd.h>

namespace pelkan {

namespace {

QString notePath(const QString& folder, const QString& kind) {
    return QDir(folder).filePath(QStringLiteral("一括登録_%1.run").arg(kind));
}

// A write lock on the whole file, held by the open file description: released by the kernel when
// the program dies, which is what tells a run cut off from one going on.
bool lockWhole(int fd) {
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

void syncFolder(const QString& path) {
    const int d = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

}  // namespace

BatchRunNote::~BatchRunNote() { end(); }

void BatchRunNote::begin(const QString& folder, const QString& kind, const QString& what, int total) {
    end();
    kind_ = kind;
    what_ = what;
    total_ = total;
    done_ = 0;
    if (folder.isEmpty())
        return;  // no data folder known: nowhere a later start would look
    const QString path = notePath(folder, kind);
    // Written and locked under a name of its own first: whoever looks finds it whole and held.
    const QString part = path + QStringLiteral(".part");
    const int fd = ::open(QFile::encodeName(part).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    if (!lockWhole(fd)) {
        ::close(fd);
        ::unlink(QFile::encodeName(part).constData());
        return;
    }
    fd_ = fd;
    write();
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(QFile::encodeName(part).constData());
        return;
    }
    path_ = path;
    syncFolder(path_);
}

void BatchRunNote::write() {
    const QByteArray text = QStringLiteral("%1\n%2\n%3\n%4\n").arg(kind_, what_).arg(total_).arg(done_).toUtf8();
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, text.constData(), size_t(text.size()), 0) != text.size())
        return;
    ::fdatasync(fd_);
}

void BatchRunNote::stored(int done) {
    if (fd_ < 0 || done == done_)
        return;
    done_ = done;
    write();
}

void BatchRunNote::end() {
    if (fd_ < 0)
        return;
    if (!path_.isEmpty()) {
        ::unlink(QFile::encodeName(path_).constData());
        syncFolder(path_);
    }
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

QString TakeCutOffRun(const QString& folder, const QString& kind) {
    if (folder.isEmpty())
        return {};
    const QString path = notePath(folder, kind);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return {};
    if (!lockWhole(fd)) {
        ::close(fd);  // its run is going on
        return {};
    }
    QByteArray text(4096, '\0');
    const ssize_t n = ::pread(fd, text.data(), size_t(text.size()), 0);
    text.truncate(n > 0 ? int(n) : 0);
    ::unlink(QFile::encodeName(path).constData());
    ::close(fd);
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    bool totalOk = false, doneOk = false;
    const int total = lines.value(2).toInt(&totalOk), done = lines.value(3).toInt(&doneOk);
    if (lines.size() < 4 || !totalOk || !doneOk)
        return QStringLiteral("前回の一括登録（%1）は、途中で中断しています（プログラムの異常終了または停電）。\r\n"
                              "もう一度「実行」して、全員を登録し直して下さい。")
            .arg(kind);
    return QStringLiteral("前回の一括登録（%1 %2）は、%3人中%4人まで登録したところで中断しています"
                          "（プログラムの異常終了または停電）。\r\n"
                          "登録済みの%4人のデータは保存されています。もう一度「実行」して、全員を登録し直して下さい。")
        .arg(lines[1], lines[0])
        .arg(total)
        .arg(done);
}

}  // namespace pelkan
