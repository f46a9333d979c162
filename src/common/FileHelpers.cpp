#include "common/FileHelpers.h"

#include "platform/shell/Desktop.h"
#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"
#include "common/SharedSettings.h"
#include "platform/settings/Settings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QDir>
#include <QFileInfo>

namespace pelkan {

bool ExistFile(const QString& path) { return !path.isEmpty() && shell::fileExists(path); }

bool ExistFolder(const QString& path) { return !path.isEmpty() && shell::folderExists(path); }

QString FileNameOf(const QString& path) { return shell::fileNameOf(path); }

QString BaseNameOf(const QString& path) { return shell::baseNameOf(path); }

QString FolderPathOf(const QString& path) {
    if (!ExistFolder(path))
        return {};
    return QDir::cleanPath(QFileInfo(shell::nativeSeparators(path)).absoluteFilePath());
}

QString ParentFolderOf(const QString& path) { return shell::folderOf(path); }

bool CopyFileIfExist(const QString& source, const QString& destination, bool overwrite) {
    return ExistFile(source) && shell::copyFile(source, destination, overwrite);
}

QString MyDocumentsFolder() { return shell::documentsFolder(); }

QString InstallationFolder() {
    const QString app = sharedSettings().AppFolder;
    return QDir::cleanPath(QFileInfo(app.isEmpty() ? shell::programFolder() : app).absoluteFilePath());
}

namespace {

// The installation's folder of its own under a per-user folder: the program folder's own name for
// the clerk who looks, its path's digest to tell two "run" apart. Readable by its owner only.
QString installationFolderUnder(const QString& userFolder) {
    const QString program = InstallationFolder();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(program), QCryptographicHash::Sha1).toHex().left(12));
    const QString folder = shell::joinPath(shell::joinPath(userFolder, QStringLiteral("installations")),
                                           QFileInfo(program).fileName() + u'-' + digest);
    shell::makePrivateFolder(folder);
    return folder;
}

}  // namespace

QString InstallationSettingsFile(const QString& name) {
    // Where its clerk can write, whoever installed the program.
    return shell::joinPath(installationFolderUnder(settings::settingsFolder()), name);
}

QString FormerInstallationSettingsFile(const QString& name) { return shell::joinPath(InstallationFolder(), name); }

QString InstallationDataFolder() { return installationFolderUnder(shell::userDataFolder()); }

QString InstallationSetting(const QString& file, const QString& appName, const QString& section, const QString& key) {
    bool found = false;
    const QString own = GetFileSetting(file, section, key, &found);
    if (found) return own;
    // Kept on from the program folder, where earlier versions wrote it (shared by its clerks, so left there).
    const QString former = GetFileSetting(FormerInstallationSettingsFile(shell::fileNameOf(file)), section, key, &found);
    if (found) {
        try {
            SaveFileSetting(file, section, key, former);
        } catch (const SettingsError&) {
            // Read from there again next time.
        }
        return former;
    }
    bool user = false;
    const QString value = GetFileSetting(settings::settingsFile(appName), section, key, &user);
    if (!user) return {};
    try {
        SaveFileSetting(file, section, key, value);
        DeleteSetting(appName, section, key);
    } catch (const SettingsError&) {
        // Used as it is; the next reading tries again.
    }
    return value;
}

QString FindExecutablePath(const QString& fileName, const QString& folder) {
    return shell::findExecutableFor(fileName, folder);
}

QString FileNameNoCase(const QString& folder, const QString& name) {
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString& f : files)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

QString YearFolderName(int year) { return QStringLiteral(" %1").arg(year, 4, 10, QChar(u'0')); }

namespace {

bool holdsTheThreeDatabases(const QString& d) {
    return !FileNameNoCase(d, QStringLiteral("kihon.mdb")).isEmpty() && !FileNameNoCase(d, QStringLiteral("syokuin.mdb")).isEmpty() &&
           !FileNameNoCase(d, QStringLiteral("pelkan.mdb")).isEmpty();
}

// The name without the blanks around it (blanks only: a tab or another space is part of it).
QStringView withoutBlanks(const QString& name) {
    qsizetype from = 0, to = name.size();
    while (from < to && name[from] == u' ') ++from;
    while (to > from && name[to - 1] == u' ') --to;
    return QStringView(name).mid(from, to - from);
}

}  // namespace

QString FindYearFolder(const QString& folder, int year) {
    const QDir dir(folder);
    const QString wanted = QString::number(year);
    // The folder the yearly close names first: another that only trims to the year (an earlier
    // release's, one copied in by hand) sorts before it and would stand for the true archive.
    const QString own = YearFolderName(year);
    if (QFileInfo(dir.filePath(own)).isDir() && holdsTheThreeDatabases(dir.filePath(own)))
        return QDir::cleanPath(QDir(dir.filePath(own)).absolutePath());
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& sub : subs) {
        if (withoutBlanks(sub) != wanted)
            continue;
        const QString d = dir.filePath(sub);
        if (holdsTheThreeDatabases(d))
            return QDir::cleanPath(QDir(d).absolutePath());
    }
    return {};
}

}  // namespace pelkan
