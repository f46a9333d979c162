#pragma once
// Whole-file reading and writing for the backup tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

namespace backup_test {

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Every file of a folder (hidden ones too) with its bytes.
inline QMap<QString, QByteArray> folderBytes(const QString& folder)
{
    QMap<QString, QByteArray> m;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) m[name] = bytesOf(folder + u'/' + name);
    return m;
}

}  // namespace backup_test
