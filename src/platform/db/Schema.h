#pragma once
// How Jet table definitions are kept in SQLite.
//
// Declared column types carry the Jet type (and a Text's length) and give the SQLite affinity
// the stored values need:
//   Yes/No      "YESNO INTEGER" (-1 / 0, DEFAULT 0)   Byte     "BYTE INTEGER"
//   Integer     "SHORT INTEGER"                       Long     "LONG INTEGER"
//   Counter     "INTEGER PRIMARY KEY AUTOINCREMENT"   (the table's rowid)
//   Currency    "CURRENCY" (numeric, 4 decimals)      Single   "SINGLE REAL"
//   Double      "DOUBLE"                              Date     "DATETIME TEXT" ("YYYY-MM-DD HH:MM:SS")
//   Text(n)     "TEXT(n)" COLLATE JETTEXT            Memo     "MEMO TEXT" COLLATE JETTEXT
//   OLE object  "LONGBINARY BLOB"
// Index names belong to their table in Jet but are global in SQLite: an index is stored as
// "<table>!<name>", a primary key as "<table>!<name>!primary" ('!' is no part of a Jet name).
#include "platform/db/SqliteSupport.h"
#include "platform/db/Types.h"

#include <QString>
#include <optional>

namespace jet::schema {

QString declaredType(const FieldDef& f);
// The Jet type of a declared type; pk: the column is the table's INTEGER PRIMARY KEY.
lite::ColumnType parseDeclaredType(const QString& declared, bool pk = false);
// "name" TYPE [COLLATE] [NOT NULL] [DEFAULT ...]: one column of a CREATE TABLE or ADD COLUMN.
QString columnDefinition(const FieldDef& f);
QString createTableSql(const QString& table, const QList<FieldDef>& fields);

QString indexStorageName(const QString& table, const IndexDef& index);
QString createIndexSql(const QString& table, const IndexDef& index);
// The Jet name and kind of a stored index of table; nullopt when it is an internal index.
struct StoredIndexName {
    QString name;
    bool primary = false;
};
std::optional<StoredIndexName> parseIndexStorageName(const QString& table, const QString& stored);

// Jet's naming rule for tables, fields and indexes (no . ! ` [ ], no leading blank, <= 64).
bool isValidName(const QString& name);

// The stored name of a table of the schema (main unless given), matching as Jet does
// (letter case ignored); empty when there is none.
QString findTable(sqlite3* db, const QString& name, const QString& schemaName = QStringLiteral("main"));
QStringList tableNames(sqlite3* db, const QString& schemaName = QStringLiteral("main"));
// The definition of a stored table (its exact name).
TableDef readTableDef(sqlite3* db, const QString& table, const QString& schemaName = QStringLiteral("main"));
// The stored index names of table with their Jet names.
QList<std::pair<QString, IndexDef>> readIndexes(sqlite3* db, const QString& table,
                                                const QString& schemaName = QStringLiteral("main"));

}  // namespace jet::schema
