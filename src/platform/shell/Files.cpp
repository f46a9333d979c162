#include "platform/shell/Files.h"

#include "platform/shell/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelkan::shell {

bool fileExists(const QString& path) {
    const QFileInfo fi(nativeSeparators(path));
    return fi.exists() && !fi.isDir();
}

bool folderExists(const QString& path) {
    const QFileInfo fi(nativeSeparators(path));
    return fi.exists() && fi.isDir();
}

bool makeFolder(const QString& path) {
    const QString p = nativeSeparators(path);
    return !p.isEmpty() && QDir().mkpath(p) && folderExists(p);
}

bool copyFile(const QString& source, const QString& destination, bool overwrite) {
    const QString src = nativeSeparators(source);
    const QString dst = nativeSeparators(destination);
    if (!fileExists(src) || folderExists(dst)) return false;
    if (!overwrite && QFileInfo::exists(dst)) return false;
    // Copy beside the destination first, then rename over it: the rename replaces the old
    // file in one step, so a failed copy leaves the old destination as it was.
    QString tmp;
    {
        QTemporaryFile t(joinPath(folderOf(dst).isEmpty() ? QStringLiteral(".") : folderOf(dst),
                                  QStringLiteral(".pelkan-copy-XXXXXX")));
        if (!t.open()) return false;
        tmp = t.fileName();
    }  // the empty temporary is removed here; QFile::copy needs the name free
    if (!QFile::copy(src, tmp)) {
        QFile::remove(tmp);
        return false;
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(dst).constData()) != 0) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

namespace {
bool syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(nativeSeparators(path)).constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}
}  // namespace

bool syncFile(const QString& path) { return syncPath(path, O_RDONLY); }
bool syncFolder(const QString& path) { return syncPath(path, O_RDONLY | O_DIRECTORY); }

bool makePrivateFolder(const QString& path) {
    const QString p = nativeSeparators(path);
    return makeFolder(p) && ::chmod(QFile::encodeName(p).constData(), 0700) == 0;
}

bool makePrivateFile(const QString& path) {
    return ::chmod(QFile::encodeName(nativeSeparators(path)).constData(), 0600) == 0;
}

bool deleteFile(const QString& path) {
    const QString p = nativeSeparators(path);
    return fileExists(p) && QFile::remove(p);
}

QStringList listFiles(const QString& folder, const QString& pattern, bool includeFolders) {
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (includeFolders) filters |= QDir::Dirs;
    QStringList names;
    for (const QString& name : QDir(nativeSeparators(folder)).entryList(filters, QDir::Name))
        if (re.match(name).hasMatch()) names << name;
    return names;
}

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString userDataFolder() {
    const QString folder =
        joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QStringLiteral("Pelkan"));
    makeFolder(folder);
    return folder;
}

VolumeInfo volumeInfo(const QString& path) {
    VolumeInfo v;
    const QStorageInfo s(nativeSeparators(path));
    if (!s.isValid()) return v;
    static const QStringList networkTypes = {
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"), QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs"), QStringLiteral("afs"), QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("fuse.glusterfs"), QStringLiteral("9p"),
        QStringLiteral("fuse.davfs2"), QStringLiteral("davfs"), QStringLiteral("fuse.rclone")};
    v.valid = true;
    v.ready = s.isReady() && QFileInfo(s.rootPath()).isReadable();
    v.readOnly = s.isReadOnly();
    v.rootPath = s.rootPath();
    v.device = QString::fromLocal8Bit(s.device());
    v.fileSystemType = QString::fromLatin1(s.fileSystemType());
    v.volumeName = s.name();
    v.network = networkTypes.contains(v.fileSystemType);
    if (v.network) v.shareName = v.device;
    v.bytesFree = s.bytesFree();
    v.bytesAvailable = s.bytesAvailable();
    v.bytesTotal = s.bytesTotal();
    return v;
}

}  // namespace pelkan::shell
