#include "app/Close.h"
#include "common/FileHelpers.h"

#include "platform/db/Database.h"
#include "platform/db/UseLock.h"
#include "platform/db/FileCopy.h"
#include "platform/shell/ErrorReason.h"
#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace pelkan::app {

namespace {

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

QString folderOfFile(const QString& path) { return QFileInfo(path).absolutePath() + u'/'; }

// A written copy counts once the disk gives back its whole size and the engine finds it whole.
void checkCopy(const QString& part, const QString& target, qint64 size) {
    const QString where = QStringLiteral("控え '%1' を確かめられませんでした（フォルダ '%2'）。")
                              .arg(QFileInfo(target).fileName(), folderOfFile(target));
    if (QFileInfo(part).size() != size)
        fail(where + QStringLiteral("大きさが %1 バイトのはずが %2 バイトです。").arg(size).arg(QFileInfo(part).size()));
    jet::FileInspection seen;
    try {
        seen = jet::inspectDatabase(part);
    } catch (const std::exception& e) {
        fail(where + QString::fromUtf8(e.what()));
    }
    if (!seen.damage.isEmpty()) fail(where + seen.damage.join(QStringLiteral("\r\n")));
}

// The copies go into a folder of the data folder and replace plain files only: a link put there
// by someone else is refused, named, and nothing is written through it.
void checkCopyPlaces(const QString& dir, const QString& target) {
    if (QFileInfo(QDir::cleanPath(dir)).isSymLink())
        fail(QStringLiteral("控えのフォルダ '%1' はシンボリックリンクです。ハルモはリンクの先に控えを書き込みません。"
                            "リンクを取り除いてから、もう一度実行してください。").arg(dir));
    shell::checkOwnFile(target);
}

}  // namespace

CloseCopies::~CloseCopies() {
    for (const Part& p : parts_) QFile::remove(p.part);
}

void CloseCopies::write(const QList<CopyItem>& items, const QString& subFolder, Progress* progress) {
    QStringList made;
    try {
        QStringList folders;
        int written = 0;
        for (const CopyItem& it : items) {
            const QString dir = shell::joinPath(it.dataFolder, subFolder);
            if (!shell::folderExists(dir)) {
                if (!shell::makeFolder(dir)) fail(QStringLiteral("フォルダ '%1' を作成できません。").arg(dir));
                made << dir;
                shell::syncFolderChecked(it.dataFolder);  // the new folder's entry
            }
            const QString target = shell::joinPath(dir, it.copyName);
            const QString part = target + QStringLiteral(".part");
            checkCopyPlaces(dir, target);
            parts_.append({part, target, std::make_shared<shell::HeldFile>(part)});
            qint64 size = 0;
            try {
                size = jet::writeDatabaseCopy(*it.db, part, it.change);
            } catch (const shell::FileError&) {
                throw;  // names the copy and its folder already
            } catch (const std::exception& e) {
                fail(QStringLiteral("データベース '%1' の控え '%2' を作れません（フォルダ '%3'）。\r\n%4")
                         .arg(QFileInfo(it.db->name()).fileName(), it.copyName, folderOfFile(target),
                              QString::fromUtf8(e.what())));
            }
            if (shell::sameContents(part, target)) {
                // The old copy still holds the database: it stays as it is.
                QFile::remove(part);
                parts_.removeLast();
            } else {
                // The copy is read by the clerks who may read the database.
                QFile::setPermissions(part, QFile::permissions(it.db->name()));
                checkCopy(part, target, size);
                if (!folders.contains(dir)) folders << dir;
            }
            if (!stepOn(progress, ++written, items.size())) throw CloseStopped();
        }
        for (const QString& f : folders) shell::syncFolderChecked(f);
    } catch (...) {
        for (const Part& p : parts_) QFile::remove(p.part);
        parts_.clear();
        // A folder made for these copies goes with them (the close changed nothing).
        for (const QString& dir : made) QDir().rmdir(dir);
        throw;
    }
}

void CloseCopies::place() {
    QStringList folders;
    while (!parts_.isEmpty()) {
        const Part p = parts_.first();
        shell::renameFile(p.part, p.target);
        parts_.removeFirst();
        if (!folders.contains(folderOfFile(p.target))) folders << folderOfFile(p.target);
    }
    for (const QString& f : folders) {
        try {
            shell::syncFolderChecked(f);
        } catch (const shell::FileError& e) {
            throw CopiesFolderUnsynced(f, e.text());
        }
    }
}

void CopyDatabases(const QList<CopyItem>& items, const QString& subFolder, Progress* progress) {
    CloseCopies copies;
    copies.write(items, subFolder, progress);
    copies.place();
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

QString yearArchiveSubFolder(int year) { return YearFolderName(year) + u'/'; }

QString SetYearFolderAside(const QString& yearFolder, int year) {
    const QFileInfo from(yearFolder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString to;
    for (int n = 1;; ++n) {
        to = from.dir().filePath(QStringLiteral(" %1 退避 %2%3").arg(year).arg(stamp, n == 1 ? QString() : u'-' + QString::number(n)));
        if (!QFileInfo::exists(to))
            break;
    }
    int e = shell::fileFaultHook() ? shell::fileFaultHook()(shell::FileStep::Rename, to) : 0;
    if (!e && std::rename(QFile::encodeName(from.absoluteFilePath()).constData(), QFile::encodeName(to).constData()) != 0)
        e = errno;
    if (e)
        throw shell::FileError(QStringLiteral("フォルダ '%1' の名前を '%2' に変えられませんでした。%3")
                                   .arg(QDir::toNativeSeparators(from.absoluteFilePath()), QFileInfo(to).fileName(),
                                        shell::errorReason(e)));
    shell::syncFolderChecked(from.absolutePath());
    return QDir::cleanPath(to);
}

void ExportYearCopy(int year, const QList<CopyItem>& items) {
    const QString mirt = shell::mapDrivePath(QStringLiteral("C:\\DataBase\\Mirt"));
    if (!QFileInfo::exists(shell::joinPath(mirt, QStringLiteral("DB_MIRT.MDB")))) return;
    QList<CopyItem> to;
    for (CopyItem it : items) {
        it.dataFolder = mirt;
        to << it;
    }
    CopyDatabases(to, QString::number(year));
}

}  // namespace pelkan::app
