#include "app/Close.h"

#include "platform/db/UseLock.h"
#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace pelkan::app {

namespace {

struct Reopen {
    const std::function<void()>& reopen;
    bool done = false;
    ~Reopen() {
        if (!done) {
            try { reopen(); } catch (...) {}
        }
    }
};

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

bool statOf(const QString& path, struct stat& st) {
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QByteArray firstPage(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
}

// A copy still holds the database's bytes when it has the database's size and modification
// time (each copy is given its database's time) and the same first page, whose change
// counter every commit moves. Such a copy is kept rather than written again.
bool copyIsCurrent(const QString& source, const QString& copy) {
    struct stat a {}, b {};
    if (!statOf(source, a) || !statOf(copy, b)) return false;
    if (a.st_size != b.st_size || a.st_mtim.tv_sec != b.st_mtim.tv_sec || a.st_mtim.tv_nsec != b.st_mtim.tv_nsec)
        return false;
    const QByteArray head = firstPage(source);
    return !head.isEmpty() && head == firstPage(copy);
}

void takeModificationTime(const QString& from, const QString& to) {
    struct stat st {};
    if (!statOf(from, st)) return;
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0);
}

// Writes every copy beside its target first; only when all are complete do they replace the
// old copies (a rename replaces in one step).
void copyAll(const QList<CopyItem>& items, const QString& subFolder) {
    QStringList parts, targets;
    auto cleanParts = [&] {
        for (const QString& p : parts) QFile::remove(p);
    };
    for (const CopyItem& it : items) {
        const QString dir = shell::joinPath(it.dataFolder, subFolder);
        if (!QDir().mkpath(dir)) {
            cleanParts();
            fail(QStringLiteral("フォルダ %1 を作成できません。").arg(dir));
        }
        const QString target = shell::joinPath(dir, it.copyName);
        // A journal left by a save that died belongs in its file before the file is copied.
        try {
            jet::settleJournal(it.sourcePath);
        } catch (const std::exception&) {
            cleanParts();
            throw;
        }
        if (copyIsCurrent(it.sourcePath, target)) continue;
        const QString part = target + QStringLiteral(".part");
        QFile::remove(part);
        parts << part;
        targets << target;
        if (!QFile::copy(it.sourcePath, part)) {
            cleanParts();
            fail(QStringLiteral("%1 を %2 へ複写できません。").arg(it.sourcePath, target));
        }
        takeModificationTime(it.sourcePath, part);
    }
    for (int i = 0; i < parts.size(); ++i) {
        std::error_code ec;
        std::filesystem::rename(parts[i].toStdString(), targets[i].toStdString(), ec);
        if (ec) {
            cleanParts();
            fail(QStringLiteral("%1 を置き換えられません。").arg(targets[i]));
        }
    }
}

}  // namespace

void CopyDatabases(const QList<CopyItem>& items, const QString& subFolder, const std::function<void()>& closeAll,
                   const std::function<void()>& reopenAll) {
    Reopen guard{reopenAll};
    closeAll();
    copyAll(items, subFolder);
    guard.done = true;
    reopenAll();
}

int paidLeaveItem(const QList<int>& kinds) {
    for (int i = 0; i < kinds.size() && i < 20; ++i)
        if (kinds[i] == 5) return i + 1;
    return 0;
}

QString DriveNameOf(const QString& path) {
    const shell::VolumeInfo v = shell::volumeInfo(path);
    return v.valid ? v.rootPath : QString();
}

QString DriveShareName(const QString& drive) {
    const shell::VolumeInfo v = shell::volumeInfo(drive);
    return v.network ? v.shareName : QString();
}

bool isOnNetworkDrive(const QString& databasePath) {
    if (databasePath.startsWith(QStringLiteral("\\\\")) || databasePath.startsWith(QStringLiteral("//")))
        return true;
    return shell::volumeInfo(databasePath).network;
}

QString yearArchiveSubFolder(int year) { return QStringLiteral(" %1/").arg(year, 4, 10, QChar(u'0')); }

void ExportYearCopy(int year, const QList<CopyItem>& items) {
    const QString mirt = shell::mapDrivePath(QStringLiteral("C:\\DataBase\\Mirt"));
    if (!QFileInfo::exists(shell::joinPath(mirt, QStringLiteral("DB_MIRT.MDB")))) return;
    QList<CopyItem> to;
    for (CopyItem it : items) {
        it.dataFolder = mirt;
        to << it;
    }
    copyAll(to, QString::number(year));
}

}  // namespace pelkan::app
