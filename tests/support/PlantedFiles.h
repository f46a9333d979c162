#pragma once
// The test's stand-in for a second clerk of the group (or a folder received from elsewhere):
// links to files outside the program's folders, pipes, and databases changed by another
// program, planted beforehand; and the files outside as they stood, to compare byte for byte.
#include "platform/db/Database.h"
#include "platform/db/FileCopy.h"
#include "platform/db/Native.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelkan::test {

// Every entry under folder, a link as its target (never followed), a file with its bytes and
// mode, a pipe as such.
inline QMap<QString, QByteArray> treeOf(const QString& folder) {
    QMap<QString, QByteArray> m;
    for (const QFileInfo& fi :
         QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray name = QFile::encodeName(fi.filePath());
        struct stat st {};
        ::lstat(name.constData(), &st);
        const QByteArray mode = " mode " + QByteArray::number(st.st_mode & 07777, 8);
        if (S_ISLNK(st.st_mode)) {
            m[fi.fileName()] = "-> " + QFile::encodeName(fi.symLinkTarget());
        } else if (S_ISDIR(st.st_mode)) {
            m[fi.fileName() + u'/'] = mode;
            const auto sub = treeOf(fi.filePath());
            for (auto it = sub.begin(); it != sub.end(); ++it) m[fi.fileName() + u'/' + it.key()] = it.value();
        } else if (S_ISREG(st.st_mode)) {
            QFile f(fi.filePath());
            m[fi.fileName()] = (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>")) + mode;
        } else {
            m[fi.fileName()] = "<special>" + mode;
        }
    }
    return m;
}

inline void plantFile(const QString& path, const QByteArray& bytes, int mode = 0660) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
}

inline void plantLink(const QString& target, const QString& at) {
    QDir().mkpath(QFileInfo(at).path());
    QFile::remove(at);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0) << at.toStdString();
}

inline void plantPipe(const QString& at) {
    QDir().mkpath(QFileInfo(at).path());
    ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0660), 0) << at.toStdString();
}

// SQL run on a database file by another clerk's tool, through a connection of its own.
inline void plantSql(const QString& path, const QString& sql) {
    jet::Database db = jet::Database::open(path);
    try {
        jet::executeNative(db, sql);
    } catch (const std::exception& e) {
        ADD_FAILURE() << path.toStdString() << ": " << e.what();
    }
    jet::closeForGood(db);
}

}  // namespace pelkan::test
