#include "platform/shell/Desktop.h"

#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace pelkan::shell {
namespace {

QStringList envList(const char* name, const QString& fallback) {
    QString v = qEnvironmentVariable(name);
    if (v.isEmpty()) v = fallback;
    return v.split(u':', Qt::SkipEmptyParts);
}

QString configHome() {
    const QString v = qEnvironmentVariable("XDG_CONFIG_HOME");
    return v.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : v;
}

QString dataHome() {
    const QString v = qEnvironmentVariable("XDG_DATA_HOME");
    return v.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : v;
}

QStringList applicationFolders() {
    QStringList dirs{dataHome() + QStringLiteral("/applications")};
    for (const QString& d : envList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        dirs << d + QStringLiteral("/applications");
    return dirs;
}

// The mimeapps.list files in the order of precedence of the freedesktop rules.
QStringList mimeAppsLists() {
    QStringList desktops;
    for (const QString& d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops << d.toLower();
    QStringList configDirs{configHome()};
    configDirs += envList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    QStringList files;
    auto addIn = [&](const QString& dir) {
        for (const QString& d : desktops) files << dir + u'/' + d + QStringLiteral("-mimeapps.list");
        files << dir + QStringLiteral("/mimeapps.list");
    };
    for (const QString& d : configDirs) addIn(d);
    for (const QString& d : applicationFolders()) addIn(d);
    return files;
}

// The values of key in one group of a desktop-style file, split at ';'.
QStringList groupValues(const QString& file, const QString& group, const QString& key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == u'[' + group + u']';
            continue;
        }
        if (!inGroup) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed().split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

QString desktopValue(const QString& file, const QString& key) {
    const QStringList v = groupValues(file, QStringLiteral("Desktop Entry"), key);
    return v.join(u';');
}

QString entryForExactType(const QString& mimeType) {
    const QStringList lists = mimeAppsLists();
    QStringList removed;
    for (const QString& l : lists) {
        for (const QString& id : groupValues(l, QStringLiteral("Default Applications"), mimeType))
            if (!desktopEntryPath(id).isEmpty()) return id;
    }
    for (const QString& l : lists) {
        removed += groupValues(l, QStringLiteral("Removed Associations"), mimeType);
        for (const QString& id : groupValues(l, QStringLiteral("Added Associations"), mimeType))
            if (!removed.contains(id) && !desktopEntryPath(id).isEmpty()) return id;
    }
    for (const QString& dir : applicationFolders()) {
        for (const QString& id : groupValues(dir + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"), mimeType))
            if (!removed.contains(id) && !desktopEntryPath(id).isEmpty()) return id;
    }
    return {};
}

// Splits an Exec value into arguments (quoting and escapes of the desktop entry rules).
QStringList splitExec(const QString& exec) {
    QStringList args;
    QString cur;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) cur += exec[++i];
            else if (c == u'"') quoted = false;
            else cur += c;
        } else if (c == u'"') {
            quoted = any = true;
        } else if (c == u' ' || c == u'\t') {
            if (any || !cur.isEmpty()) args << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    if (any || !cur.isEmpty()) args << cur;
    return args;
}

QString quoteExecArg(const QString& arg) {
    QString q;
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') q += u'\\';
        q += c;
    }
    q.replace(u'%', QStringLiteral("%%"));
    return u'"' + q + u'"';
}

// A value of a desktop entry: escapes of the string type.
QString escapeValue(const QString& v) {
    QString e = v;
    e.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n")).replace(u'\t', QStringLiteral("\\t")).replace(u'\r', QStringLiteral("\\r"));
    return e;
}

QString resolveProgram(const QString& program) {
    if (program.isEmpty()) return {};
    if (program.contains(u'/')) return QFileInfo(program).isExecutable() ? program : QString();
    return QStandardPaths::findExecutable(program);
}

}  // namespace

QString mimeTypeOf(const QString& filePath) {
    return QMimeDatabase().mimeTypeForFile(nativeSeparators(filePath)).name();
}

QString desktopEntryPath(const QString& desktopId) {
    if (desktopId.isEmpty() || desktopId.contains(QStringLiteral(".."))) return {};
    for (const QString& dir : applicationFolders()) {
        QString candidate = dir + u'/' + desktopId;
        if (QFileInfo(candidate).isFile()) return candidate;
        // vendor-app.desktop may lie in the sub-folder vendor/ as app.desktop
        QString sub = desktopId;
        for (qsizetype i = sub.indexOf(u'-'); i > 0; i = sub.indexOf(u'-', i + 1)) {
            QString s = sub;
            s[i] = u'/';
            if (QFileInfo(dir + u'/' + s).isFile()) return dir + u'/' + s;
        }
    }
    return {};
}

QString defaultDesktopEntryFromFiles(const QString& mimeType) {
    QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(mimeType);
    QStringList types{mimeType};
    if (type.isValid()) types += type.allAncestors();
    for (const QString& t : types) {
        const QString id = entryForExactType(t);
        if (!id.isEmpty()) return id;
    }
    return {};
}

QString defaultDesktopEntry(const QString& mimeType) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!xdgMime.isEmpty()) {
        QProcess p;
        p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
            const QString id = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
            if (!id.isEmpty() && !desktopEntryPath(id).isEmpty()) return id;
        } else {
            p.kill();
            p.waitForFinished(1000);
        }
    }
    return defaultDesktopEntryFromFiles(mimeType);
}

QStringList openCommandFor(const QString& filePath) {
    const QString file = nativeSeparators(filePath);
    if (!fileExists(file)) return {};
    const QString entry = desktopEntryPath(defaultDesktopEntry(mimeTypeOf(file)));
    if (entry.isEmpty()) return {};
    QStringList args = splitExec(desktopValue(entry, QStringLiteral("Exec")));
    if (args.isEmpty()) return {};
    const QString program = resolveProgram(args.takeFirst());
    if (program.isEmpty()) return {};
    const QString abs = QFileInfo(file).absoluteFilePath();
    QStringList out{program};
    bool placed = false;
    for (const QString& a : args) {
        if (a == u"%f" || a == u"%F") { out << abs; placed = true; continue; }
        if (a == u"%u" || a == u"%U") { out << QUrl::fromLocalFile(abs).toString(); placed = true; continue; }
        if (a == u"%i" || a == u"%c" || a == u"%k") continue;  // icon, name, entry: not needed to open
        QString v = a;
        v.replace(QStringLiteral("%%"), QStringLiteral("%"));
        out << v;
    }
    if (!placed) out << abs;
    return out;
}

QString findExecutableFor(const QString& fileName, const QString& folder) {
    const QStringList cmd = openCommandFor(joinPath(folder, fileName));
    return cmd.isEmpty() ? QString() : cmd.first();
}

bool writeDesktopShortcut(const QString& path, const QString& name, const QString& target,
                          const QString& comment, const QString& workingFolder) {
    const QString tgt = QFileInfo(nativeSeparators(target)).absoluteFilePath();
    const bool program = QFileInfo(tgt).isFile() && QFileInfo(tgt).isExecutable();
    QString text = QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Version=1.0\n");
    text += program ? QStringLiteral("Type=Application\n") : QStringLiteral("Type=Link\n");
    text += QStringLiteral("Name=") + escapeValue(name) + u'\n';
    if (!comment.isEmpty()) text += QStringLiteral("Comment=") + escapeValue(comment) + u'\n';
    if (program) {
        text += QStringLiteral("Exec=") + escapeValue(quoteExecArg(tgt)) + u'\n';
        if (!workingFolder.isEmpty()) text += QStringLiteral("Path=") + escapeValue(nativeSeparators(workingFolder)) + u'\n';
        text += QStringLiteral("Terminal=false\n");
    } else {
        text += QStringLiteral("URL=") + escapeValue(QUrl::fromLocalFile(tgt).toString()) + u'\n';
    }
    QSaveFile f(nativeSeparators(path));
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = text.toUtf8();
    if (f.write(bytes) != bytes.size() || !f.commit()) return false;
    // Desktops start only launchers that their owner marked executable.
    QFile::setPermissions(f.fileName(), QFile::permissions(f.fileName()) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

}  // namespace pelkan::shell
