#include "common/FileHelpers.h"

#include "platform/shell/Desktop.h"
#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"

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

QString FindYearFolder(const QString& folder, int year) {
    const QDir dir(folder);
    const QString wanted = QString::number(year);
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& sub : subs) {
        if (sub.trimmed() != wanted)
            continue;
        const QString d = dir.filePath(sub);
        if (!FileNameNoCase(d, QStringLiteral("kihon.mdb")).isEmpty() &&
            !FileNameNoCase(d, QStringLiteral("syokuin.mdb")).isEmpty() &&
            !FileNameNoCase(d, QStringLiteral("pelkan.mdb")).isEmpty())
            return QDir::cleanPath(QDir(d).absolutePath());
    }
    return {};
}

}  // namespace pelkan
