#pragma once
// A close's copy held against the committed database it was taken of: every row of every table
// as the engine stores it, and the copy's own soundness.
#include "platform/db/Database.h"
#include "platform/db/FileCopy.h"
#include "platform/db/Native.h"
#include "support/DeadWriter.h"

#include <QFile>
#include <QStringList>

namespace close_test {

inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every row of a table as the engine stores it: each value quoted by the engine, so its storage
// class shows (NULL, a text, a number, a blob).
inline QStringList rowsOf(jet::Database& db, const QString& table) {
    QStringList quoted;
    for (const QString& c : jet::fieldNames(db, table)) quoted << "quote(\"" + QString(c).replace("\"", "\"\"") + "\")";
    QStringList rows;
    const QString name = "\"" + QString(table).replace("\"", "\"\"") + "\"";
    for (const QStringList& r : jet::queryNative(db, "SELECT " + quoted.join(" || '|' || ") + " FROM " + name + " ORDER BY rowid"))
        rows << r.value(0);
    return rows;
}

// The tables whose rows differ between the committed database and its copy, or the copy's damage.
inline QStringList differences(const QString& committed, const QString& copy) {
    const QString whole = pelkan::test::integrityOf(copy);
    if (whole != "ok 0") return {whole};
    jet::Database a = jet::Database::open(committed, true), b = jet::Database::open(copy, true);
    QStringList differ;
    if (a.tableNames() != b.tableNames()) differ << "<table names>";
    for (const QString& t : a.tableNames())
        if (rowsOf(a, t) != rowsOf(b, t)) differ << t;
    jet::closeForGood(b);
    return differ;
}

}  // namespace close_test
