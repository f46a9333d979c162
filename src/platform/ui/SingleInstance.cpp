#include "platform/ui/SingleInstance.h"

#include "platform/shell/ErrorReason.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pelkan::ui {

namespace {

bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(const QString& folder) {
    folder_ = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
    QDir().mkpath(folder_);
    path_ = folder_ + QStringLiteral("/Pelkan.lock");
}

SingleInstanceLock::~SingleInstanceLock() {
    // The file stays: removing it could part a program starting now from the file the next
    // one locks. Closing lets go of the lock.
    if (fd_ >= 0) ::close(fd_);
}

bool SingleInstanceLock::tryLock() {
    if (fd_ >= 0) return true;
    const QString where = QStringLiteral("（フォルダ '%1' のロックファイル %2）").arg(folder_, QFileInfo(path_).fileName());
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        refusal_ = QStringLiteral("Pelkan を起動できません。ロックファイルを作成できません：%1\r\n").arg(shell::errorReason(err)) + where;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        refusal_ = err == EWOULDBLOCK
                       ? QStringLiteral("Pelkan はすでに起動しています。起動中の Pelkan を終了してから起動して下さい。\r\n") + where
                       : QStringLiteral("Pelkan を起動できません。ロックファイルを使用できません：%1\r\n").arg(shell::errorReason(err)) + where;
        return false;
    }
    // Ours now: what a program that died left in the file goes. The owner is written for
    // whoever looks, and synced, so that the file never stays empty for long.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const QByteArray owner =
        QByteArray::number(qint64(::getpid())) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' + host + '\n';
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, owner.constData(), size_t(owner.size()), 0) == owner.size()) {
        ::fsync(fd);
        syncFolder(folder_);
    }
    fd_ = fd;
    refusal_.clear();
    return true;
}

}  // namespace pelkan::ui
