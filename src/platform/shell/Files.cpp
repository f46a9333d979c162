#include "platform/shell/Files.h"
#include "platform/shell/ErrorReason.h"

#include "platform/shell/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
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

FileError::FileError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

FileFaultHook& fileFaultHook() {
    static FileFaultHook hook;
    return hook;
}

namespace {

// The test hook's errno for the step, 0 to go on.
int injected(FileStep step, const QString& path) {
    const FileFaultHook& h = fileFaultHook();
    return h ? h(step, nativeSeparators(path)) : 0;
}

}  // namespace

namespace {

bool makeFolderIn(const QString& path, mode_t mode) {
    const QString p = nativeSeparators(path);
    if (p.isEmpty()) return false;
    QStringList missing;
    for (QString at = QDir::cleanPath(QFileInfo(p).absoluteFilePath()); !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString up = QFileInfo(at).absolutePath();
        if (up == at) break;
        at = up;
    }
    for (const QString& f : missing) {
        const QByteArray name = QFile::encodeName(f);
        if (const int e = injected(FileStep::MakeFolder, f)) {
            errno = e;
            return false;
        }
        if (::mkdir(name.constData(), mode) != 0) {
            if (errno == EEXIST) continue;  // another clerk made it meanwhile
            return false;
        }
        // The umask may have taken the group's rights; the kernel gave a shared parent's group and setgid.
        struct stat st {};
        if (::stat(name.constData(), &st) == 0) ::chmod(name.constData(), (st.st_mode & S_ISGID) | mode);
    }
    return folderExists(p);
}

// A folder of the clerk's own in the home: a primary group shared by several users plants
// nothing in it. One an earlier release made for the group is taken back.
bool makeOwnFolder(const QString& path) {
    if (!makeFolderIn(path, 0700)) return false;
    const QByteArray name = QFile::encodeName(nativeSeparators(path));
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077))
        ::chmod(name.constData(), 0700);
    return true;
}

}  // namespace

bool makeFolder(const QString& path) { return makeFolderIn(path, 0770); }

void restrictProcessFiles() {
    ::umask(007);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(nativeSeparators(path)); }

QString folderText(const QString& path) {
    const QString f = QFileInfo(nativeSeparators(path)).absolutePath();
    return f.endsWith(u'/') ? f : f + u'/';
}
QString nameText(const QString& path) { return QFileInfo(nativeSeparators(path)).fileName(); }

// The reason of a failure as the user can act on it.
QString reasonText(int error) {
    switch (error) {
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません。");
    case EDQUOT: return QStringLiteral("ディスクの使用量の上限を超えます。");
    case EROFS: return QStringLiteral("ディスクが読み取り専用です。");
    case EACCES:
    case EPERM: return QStringLiteral("書き込みが許可されていません。");
    case EIO: return QStringLiteral("ディスクの読み書きでエラーが起きました。");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダがありません。");
    case EINVAL:
    case EOPNOTSUPP:
        return QStringLiteral("このディスク（フォルダ）では、この書き込みができません（エラー番号 %1）。"
                              "別のフォルダかディスクを選んで、もう一度実行してください。").arg(error);
    case ELOOP: return QStringLiteral("ファイルの場所にシンボリックリンクがあります。ハルモはリンクの先を読み書きしません。");
    case ENAMETOOLONG: return QStringLiteral("フォルダとファイルの名前が長すぎます。短い名前のフォルダを選んでください。");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ファイルがほかのプログラムで使われています。そのプログラムを終了してから、もう一度実行してください。");
    default:
        // The system's own words are English: the clerk is told what to do, the number kept for support.
        return QStringLiteral("予期しないエラーが起きました（エラー番号 %1：%2）。ディスクやネットワークの接続を確かめてから、"
                              "もう一度実行してください。").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

[[noreturn]] void failWrite(const QString& path, int error) { throw writeFailure(path, error); }
[[noreturn]] void failSync(const QString& path, int error) {
    throw FileError(QStringLiteral("ファイル '%1' をディスクに書き込めませんでした（フォルダ '%2'）。%3")
                        .arg(nameText(path), folderText(path), reasonText(error)));
}
[[noreturn]] void failRead(const QString& path, int error) {
    throw FileError(QStringLiteral("ファイル '%1' を読めませんでした（フォルダ '%2'）。%3")
                        .arg(nameText(path), folderText(path), reasonText(error)));
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

void writeAll(int fd, const char* data, qint64 size, const QString& path) {
    while (size > 0) {
        if (const int e = injected(FileStep::Write, path)) failWrite(path, e);
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, qint64(1) << 30)));
        if (n < 0) {
            if (errno == EINTR) continue;
            failWrite(path, errno);
        }
        if (n == 0) failWrite(path, ENOSPC);
        data += n;
        size -= n;
    }
}

void syncFd(int fd, const QString& path) {
    if (const int e = injected(FileStep::Sync, path)) failSync(path, e);
    if (::fsync(fd) != 0) failSync(path, errno);
}

[[noreturn]] void failForeign(const QString& path) {
    const QString text = foreignFileText(path);
    throw FileError(text.isEmpty() ? writeFailure(path, ELOOP).text() : text);
}

// Opens a plain file without following a link at its name, and without waiting on a pipe put
// in its place; anything but a plain file is refused naming it. -1 with errno when it cannot.
int openPlain(const QString& path, int flags, mode_t mode = 0) {
    const int fd = ::open(encoded(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP || !foreignFileText(path).isEmpty()) failForeign(path);
        errno = e;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failForeign(path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Opens path for a new whole content in the clerks' mode (payroll data), whatever the umask.
// Emptied only once it is seen to be a plain file.
int createFile(const QString& path, int flags = O_TRUNC, const QString& shown = {}) {
    const int fd = openPlain(path, O_WRONLY | O_CREAT | (flags & ~O_TRUNC), kClerkFileMode);
    if (fd < 0) failWrite(shown.isEmpty() ? path : shown, errno);
    if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
        const int e = errno;
        ::close(fd);
        failWrite(shown.isEmpty() ? path : shown, e);
    }
    // Fails only on a file of another clerk that is replaced in place: its mode stays.
    ::fchmod(fd, kClerkFileMode);
    return fd;
}

// A failed write leaves nothing at path; a thing someone else put there stays as it was.
void dropOwn(const QString& path) {
    if (foreignFileText(path).isEmpty()) ::unlink(encoded(path).constData());
}

// A close can report a write that the disk refused late (network shares).
void closeWritten(Fd& f, const QString& path) {
    const int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0 && errno != EINTR) failWrite(path, errno);
}

void syncPathChecked(const QString& path, int flags, bool folder) {
    Fd f{::open(encoded(path).constData(), flags | O_CLOEXEC | (folder ? 0 : O_NOFOLLOW | O_NONBLOCK))};
    auto failed = [&](int e) {
        if (!folder) failSync(path, e);
        throw FileError(QStringLiteral("フォルダ '%1' をディスクに書き込めませんでした。%2").arg(nativeSeparators(path), reasonText(e)));
    };
    if (f.fd < 0) failed(errno);
    if (const int e = injected(FileStep::Sync, path)) failed(e);
    if (::fsync(f.fd) != 0) failed(errno);
}

}  // namespace

void writeFileSynced(const QString& path, QByteArrayView bytes) {
    try {
        Fd f{createFile(path)};
        writeAll(f.fd, bytes.data(), bytes.size(), path);
        syncFd(f.fd, path);
        closeWritten(f, path);
    } catch (const FileError&) {
        dropOwn(path);
        throw;
    }
}

void replaceFileSynced(const QString& path, QByteArrayView bytes) {
    const QString dst = nativeSeparators(path);
    // Beside the file, under the name the start-up sweeps when a kill left one.
    const QString part = joinPath(folderOf(dst).isEmpty() ? QStringLiteral(".") : folderOf(dst),
                                  QStringLiteral(".pelkan-copy-%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    try {
        Fd f{createFile(part, O_EXCL, dst)};
        // Failures name the file the clerk asked for, not the part.
        writeAll(f.fd, bytes.data(), bytes.size(), dst);
        syncFd(f.fd, dst);
        closeWritten(f, dst);
        renameFile(part, dst);
        syncFolderChecked(QFileInfo(dst).absolutePath());
    } catch (const FileError&) {
        ::unlink(encoded(part).constData());
        throw;
    }
}

namespace {

// Copies source to destination (replaced) a block at a time: the whole source, or with head >= 0
// exactly its first head bytes (a shorter source is a failure). -1 with nothing left when the
// whole source is longer than limit (no limit when negative).
qint64 copyBlocks(const QString& source, const QString& destination, qint64 head, qint64 limit, bool sync) {
    Fd in{openPlain(source, O_RDONLY)};
    if (in.fd < 0) failRead(source, errno);
    qint64 total = 0;
    try {
        Fd out{createFile(destination)};
        QByteArray block(1 << 20, Qt::Uninitialized);
        while (head < 0 || total < head) {
            const qint64 want = head < 0 ? block.size() : std::min<qint64>(block.size(), head - total);
            const ssize_t got = ::read(in.fd, block.data(), size_t(want));
            if (got < 0) {
                if (errno == EINTR) continue;
                failRead(source, errno);
            }
            if (got == 0) {
                if (head >= 0)
                    throw FileError(QStringLiteral("ファイル '%1' が途中で終わっています（フォルダ '%2'）。%3 バイトのはずが %4 バイトです。")
                                        .arg(nameText(source), folderText(source)).arg(head).arg(total));
                break;
            }
            total += got;
            if (limit >= 0 && total > limit) {
                ::close(out.fd);
                out.fd = -1;
                ::unlink(encoded(destination).constData());
                return -1;
            }
            writeAll(out.fd, block.constData(), got, destination);
        }
        if (sync) syncFd(out.fd, destination);
        closeWritten(out, destination);
    } catch (const FileError&) {
        dropOwn(destination);
        throw;
    }
    return total;
}

}  // namespace

qint64 copyFileChecked(const QString& source, const QString& destination, qint64 limit, bool sync) {
    return copyBlocks(source, destination, -1, limit, sync);
}

void copyFileHeadSynced(const QString& source, const QString& destination, qint64 length) {
    copyBlocks(source, destination, length, -1, true);
}

void renameFile(const QString& from, const QString& to) {
    int e = injected(FileStep::Rename, to);
    if (!e && std::rename(encoded(from).constData(), encoded(to).constData()) != 0) e = errno;
    if (e)
        throw FileError(QStringLiteral("ファイル '%1' を '%2' に置き換えられませんでした（フォルダ '%3'）。%4")
                            .arg(nameText(from), nameText(to), folderText(to), reasonText(e)));
    // A file moved into a folder set up for a group of clerks (setgid) takes the folder's group,
    // as one made there does: moved from the clerk's own work folder, it kept the clerk's group,
    // which the folder's other clerks are not in.
    struct stat folder {}, file {};
    const QByteArray target = encoded(to);
    if (::stat(QFile::encodeName(folderText(to)).constData(), &folder) == 0 && (folder.st_mode & S_ISGID) &&
        ::lstat(target.constData(), &file) == 0 && file.st_gid != folder.st_gid)
        (void)::lchown(target.constData(), uid_t(-1), folder.st_gid);
}

QString errorReason(int error) { return reasonText(error); }

FileError writeFailure(const QString& path, int error) {
    return FileError(QStringLiteral("ファイル '%1' を書き込めませんでした（フォルダ '%2'）。%3")
                         .arg(nameText(path), folderText(path), reasonText(error)));
}

bool sameContents(const QString& a, const QString& b) {
    if (!foreignFileText(a).isEmpty() || !foreignFileText(b).isEmpty()) return false;
    QFile fa(nativeSeparators(a)), fb(nativeSeparators(b));
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size()) return false;
    QByteArray ba(1 << 20, Qt::Uninitialized), bb(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 na = fa.read(ba.data(), ba.size());
        const qint64 nb = fb.read(bb.data(), bb.size());
        if (na != nb || na < 0) return false;
        if (na == 0) return true;
        if (std::memcmp(ba.constData(), bb.constData(), size_t(na)) != 0) return false;
    }
}

void syncFileChecked(const QString& path) { syncPathChecked(path, O_RDONLY, false); }
void syncFolderChecked(const QString& path) { syncPathChecked(path, O_RDONLY | O_DIRECTORY, true); }

namespace {
bool succeeds(void (*checked)(const QString&), const QString& path) {
    try {
        checked(path);
        return true;
    } catch (const FileError&) {
        return false;
    }
}
}  // namespace

bool syncFile(const QString& path) { return succeeds(syncFileChecked, path); }
bool syncFolder(const QString& path) { return succeeds(syncFolderChecked, path); }

bool copyFile(const QString& source, const QString& destination, bool overwrite) {
    const QString src = nativeSeparators(source);
    const QString dst = nativeSeparators(destination);
    if (!fileExists(src) || folderExists(dst)) return false;
    if (!overwrite && QFileInfo::exists(dst)) return false;
    // Copied beside the destination first, then renamed over it: the rename replaces the old
    // file in one step, so a failed copy leaves the old destination as it was.
    QString tmp;
    {
        QTemporaryFile t(joinPath(folderOf(dst).isEmpty() ? QStringLiteral(".") : folderOf(dst),
                                  QStringLiteral(".pelkan-copy-XXXXXX")));
        if (!t.open()) return false;
        tmp = t.fileName();
        t.setAutoRemove(false);
    }
    try {
        copyFileChecked(src, tmp, -1, true);
        renameFile(tmp, dst);
    } catch (const FileError&) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

bool makePrivateFolder(const QString& path) {
    const QString p = nativeSeparators(path);
    return makeFolder(p) && ::chmod(QFile::encodeName(p).constData(), 0700) == 0;
}

bool makePrivateFile(const QString& path) {
    return ::chmod(QFile::encodeName(nativeSeparators(path)).constData(), 0600) == 0;
}

bool makeClerksFile(const QString& path) {
    return ::chmod(QFile::encodeName(nativeSeparators(path)).constData(), kClerkFileMode) == 0;
}

QString foreignFileText(const QString& path) {
    struct stat st {};
    if (::lstat(encoded(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    const QString kind = S_ISLNK(st.st_mode)  ? QStringLiteral("シンボリックリンク")
                         : S_ISDIR(st.st_mode) ? QStringLiteral("フォルダ")
                                               : QStringLiteral("通常のファイルでないもの");
    return QStringLiteral("ファイル '%1' の場所に%2があります（フォルダ '%3'、所有者 %4）。ハルモのファイルではないため、"
                          "読み書きしていません。取り除いてから、もう一度実行してください。")
        .arg(nameText(path), kind, folderText(path), userName(st.st_uid));
}

void checkOwnFile(const QString& path) {
    const QString text = foreignFileText(path);
    if (!text.isEmpty()) throw FileError(text);
}

QByteArray readOwnFile(const QString& path, qint64 limit) {
    Fd f{openPlain(path, O_RDONLY)};
    if (f.fd < 0) failRead(path, errno);
    QByteArray bytes;
    char block[4096];
    while (bytes.size() < limit) {
        const ssize_t n = ::read(f.fd, block, size_t(std::min<qint64>(sizeof block, limit - bytes.size())));
        if (n < 0) {
            if (errno == EINTR) continue;
            failRead(path, errno);
        }
        if (n == 0) break;
        bytes.append(block, n);
    }
    return bytes;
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

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folderExists(documents) ? documents : QDir::homePath();
}

QString userDataFolder() {
    const QString folder =
        joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QStringLiteral("Pelkan"));
    makeOwnFolder(folder);
    return folder;
}

namespace {

// Asked with the rights this process works with (its effective user and groups).
bool mayUse(const QByteArray& name, int mode) { return ::faccessat(AT_FDCWD, name.constData(), mode, AT_EACCESS) == 0; }

// The temporary place is shared by every user: only a folder this user made, not a link, will do.
bool ownPrivateFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (injected(FileStep::MakeFolder, path)) return false;
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           ::chmod(name.constData(), 0700) == 0 && mayUse(name, W_OK | X_OK);
}

}  // namespace

QString userName(unsigned uid) {
    passwd pw{};
    passwd* found = nullptr;
    char buf[1024];
    if (::getpwuid_r(uid_t(uid), &pw, buf, sizeof buf, &found) == 0 && found) return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString groupName(unsigned gid) {
    group gr{};
    group* found = nullptr;
    char buf[4096];
    if (::getgrgid_r(gid_t(gid), &gr, buf, sizeof buf, &found) == 0 && found) return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

QString accessRefusal(const QString& path) {
    // From the root down: the first folder this user may not pass through.
    const QString abs = QDir::cleanPath(QFileInfo(nativeSeparators(path)).absoluteFilePath());
    QString at;
    const QStringList parts = abs.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        at += u'/' + parts[i];
        const QByteArray name = QFile::encodeName(at);
        struct stat st {};
        if (::stat(name.constData(), &st) != 0) return {};  // missing: told as missing
        if (!S_ISDIR(st.st_mode)) return {};
        int e = injected(FileStep::Enter, at);
        // The folders above are only passed through; the last one is read too.
        if (!e && !mayUse(name, i + 1 < parts.size() ? X_OK : R_OK | X_OK)) e = errno;
        if (e == EACCES)
            return QStringLiteral("フォルダ '%1' を開く権限がありません（所有者 %2、グループ %3）。このフォルダを使うには、"
                                  "管理者にグループ %3 へ加えてもらってから、ログインし直してください。")
                .arg(at + u'/', userName(st.st_uid), groupName(st.st_gid));
    }
    return {};
}

QStringList userWorkFolderPlaces() {
    return {joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QStringLiteral("Pelkan")),
            joinPath(QDir::tempPath(), QStringLiteral("pelkan-%1").arg(::geteuid()))};
}

QString userWorkFolder() {
    const QStringList places = userWorkFolderPlaces();
    if (makeOwnFolder(places[0]) && !injected(FileStep::MakeFolder, places[0]) &&
        mayUse(QFile::encodeName(places[0]), W_OK | X_OK))
        return places[0];
    return ownPrivateFolder(places[1]) ? places[1] : QString();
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
