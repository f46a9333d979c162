#include "common/BatchRunNote.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>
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
    path_ = notePath(folder, kind);
    if (!write())
        path_.clear();
}

bool BatchRunNote::write() {
    // Each state of the note is a file of its own, written, locked and synced under another name,
    // then renamed over the last: whoever looks, whenever the run stops, finds one whole note,
    // held while the run goes on. The lock of the note it replaces goes with its descriptor.
    const QByteArray partName = QFile::encodeName(path_ + QStringLiteral(".part"));
    const int fd = ::open(partName.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const QByteArray text = QStringLiteral("%1\n%2\n%3\n%4\n").arg(kind_, what_).arg(total_).arg(done_).toUtf8();
    if (!lockWhole(fd) || ::pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size() || ::fdatasync(fd) != 0 ||
        ::rename(partName.constData(), QFile::encodeName(path_).constData()) != 0) {
        ::close(fd);
        ::unlink(partName.constData());
        return false;
    }
    syncFolder(path_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    return true;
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
    // Held: its run is going on. Replaced since it was opened: the run has written it again.
    struct stat opened {}, now {};
    if (!lockWhole(fd) || ::fstat(fd, &opened) != 0 || ::stat(QFile::encodeName(path).constData(), &now) != 0 ||
        opened.st_ino != now.st_ino || opened.st_dev != now.st_dev) {
        ::close(fd);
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
    // The note follows each commit: a run cut off between the two stored one more than it says.
    const QString maybeOneMore =
        done < total ? QStringLiteral("（中断の直前に登録していた1人のデータも保存されていることがあります）") : QString();
    return QStringLiteral("前回の一括登録（%1 %2）は、%3人中%4人まで登録したところで中断しています"
                          "（プログラムの異常終了または停電）。\r\n"
                          "登録済みの%4人のデータは保存されています%5。もう一度「実行」して、全員を登録し直して下さい。")
        .arg(lines[1], lines[0])
        .arg(total)
        .arg(done)
        .arg(maybeOneMore);
}

}  // namespace pelkan
