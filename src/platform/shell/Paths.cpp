#include "platform/shell/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStorageInfo>

namespace pelkan::shell {
namespace {

QString& rootOverride() {
    static QString r;
    return r;
}

QString withFinalSeparator(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// The path without final separators, except for the root itself.
QString trimmed(const QString& path) {
    QString p = nativeSeparators(path);
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    return p;
}

// Position of the point that starts the extension of the last component, or -1.
qsizetype extensionPoint(const QString& p) {
    const qsizetype slash = p.lastIndexOf(u'/');
    const qsizetype dot = p.lastIndexOf(u'.');
    return dot > slash ? dot : -1;
}

}  // namespace

QString nativeSeparators(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString joinPath(const QString& folder, const QString& name) {
    QString f = nativeSeparators(folder);
    QString n = nativeSeparators(name);
    if (f.isEmpty()) return n;
    if (n.isEmpty()) return f;
    while (n.startsWith(u'/')) n.remove(0, 1);
    return withFinalSeparator(f) + n;
}

void setDriveRoot(const QString& folder) { rootOverride() = folder; }

QChar programDriveLetter() { return u'C'; }

QString programFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString driveRoot(QChar driveLetter) {
    if (!rootOverride().isEmpty()) return withFinalSeparator(nativeSeparators(rootOverride()));
    if (driveLetter.toUpper() == programDriveLetter()) {
        const QStorageInfo info(programFolder());
        if (info.isValid()) return withFinalSeparator(info.rootPath());
    }
    return QStringLiteral("/");
}

QString mapDrivePath(const QString& path) {
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128) {
        QString rest = nativeSeparators(path.mid(2));
        while (rest.startsWith(u'/')) rest.remove(0, 1);
        return driveRoot(path[0]) + rest;
    }
    return nativeSeparators(path);
}

QString folderOf(const QString& path) {
    const QString p = trimmed(path);
    const qsizetype slash = p.lastIndexOf(u'/');
    if (slash < 0 || p == u"/") return {};
    return slash == 0 ? QStringLiteral("/") : p.left(slash);
}

QString fileNameOf(const QString& path) {
    const QString p = trimmed(path);
    if (p == u"/") return {};
    return p.mid(p.lastIndexOf(u'/') + 1);
}

QString baseNameOf(const QString& path) {
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString extensionOf(const QString& path) {
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString changeExtension(const QString& path, const QString& ext) {
    const QString p = trimmed(path);
    const qsizetype dot = extensionPoint(p);
    const QString stem = dot < 0 ? p : p.left(dot);
    QString e = ext;
    if (e.startsWith(u'.')) e.remove(0, 1);
    return e.isEmpty() ? stem : stem + u'.' + e;
}

}  // namespace pelkan::shell
