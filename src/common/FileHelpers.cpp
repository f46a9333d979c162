#include "common/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace pelkan {

namespace {

const QChar kSep = QDir::separator();

// "a/b/" names the same thing as "a/b"; the root stays the root.
QString withoutTrailingSeparators(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(kSep))
        p.chop(1);
    return p;
}

// Value of key in [group] of a freedesktop key file (mimeapps.list, .desktop files).
QString keyFileValue(const QString& path, const QString& group, const QString& key) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == u'[' + group + u']';
        } else if (inGroup) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0 && line.left(eq).trimmed() == key)
                return line.mid(eq + 1).trimmed();
        }
    }
    return {};
}

// The program a .desktop file runs: the first word of its Exec line, found on PATH.
QString programOfDesktopFile(const QString& desktopId) {
    const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (file.isEmpty())
        return {};
    const QString exec = keyFileValue(file, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    QString program;
    if (exec.startsWith(u'"'))
        program = exec.mid(1, exec.indexOf(u'"', 1) - 1);
    else
        program = exec.section(u' ', 0, 0);
    if (program.isEmpty())
        return {};
    if (QFileInfo(program).isAbsolute())
        return QFileInfo(program).isExecutable() ? program : QString();
    return QStandardPaths::findExecutable(program);
}

}  // namespace

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    QString n = name;
    while (n.startsWith(kSep))
        n.remove(0, 1);
    return folder.endsWith(kSep) ? folder + n : folder + kSep + n;
}

bool ExistFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool ExistFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString FileNameOf(const QString& path) {
    const QString p = withoutTrailingSeparators(path);
    return p == kSep ? QString() : QFileInfo(p).fileName();
}

QString BaseNameOf(const QString& path) {
    const QString p = withoutTrailingSeparators(path);
    return p == kSep ? QString() : QFileInfo(p).completeBaseName();
}

QString FolderPathOf(const QString& path) {
    if (!ExistFolder(path))
        return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString ParentFolderOf(const QString& path) {
    const QString p = withoutTrailingSeparators(path);
    const qsizetype cut = p.lastIndexOf(kSep);
    if (cut < 0 || p == kSep)
        return {};
    return cut == 0 ? QString(kSep) : withoutTrailingSeparators(p.left(cut));
}

bool CopyFileIfExist(const QString& source, const QString& destination, bool overwrite) {
    if (!ExistFile(source))
        return false;
    const QString target = destination.endsWith(kSep)
                               ? JoinPath(destination, FileNameOf(source))
                               : destination;
    const QFileInfo targetInfo(target);
    if (targetInfo.exists()) {
        if (!overwrite || targetInfo.isDir())
            return false;
        if (targetInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath())
            return false;
    }

    // Written beside the target and renamed over it only when complete.
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    QFile::setPermissions(target, in.permissions());
    return true;
}

QString MyDocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString FindExecutablePath(const QString& fileName, const QString& folder) {
    const QString file = folder.isEmpty() ? fileName : JoinPath(folder, fileName);
    if (!ExistFile(file))
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    QStringList types{type.name()};
    types += type.allAncestors();

    // The freedesktop association lists, user's first: defaults, then added associations.
    QStringList lists;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << JoinPath(dir, QStringLiteral("mimeapps.list"));
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        lists << JoinPath(dir, QStringLiteral("mimeapps.list"));
    for (const QString& mime : types) {
        for (const QString& group : {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")}) {
            for (const QString& list : lists) {
                const QStringList ids = keyFileValue(list, group, mime).split(u';', Qt::SkipEmptyParts);
                for (const QString& id : ids) {
                    const QString program = programOfDesktopFile(id.trimmed());
                    if (!program.isEmpty())
                        return program;
                }
            }
        }
    }
    return {};
}

}  // namespace pelkan
