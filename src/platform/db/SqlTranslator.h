#pragma once
// Jet SQL to SQLite: a tokenizer and parser, not text substitution.
#include "platform/db/JetError.h"
#include "platform/db/Types.h"

#include <QList>
#include <QString>
#include <optional>

struct sqlite3;

namespace jet::sql {

// A source read through the text driver: ... FROM [file#txt] IN '<folder>' 'Text;HDR=YES'.
struct TextSource {
    QString folder;  // as written in the statement
    QString file;    // file name inside the folder (the "#" of Jet's name already made ".")
    QString alias;   // the name the translated statement uses for it (a temporary table)
};

// Another database named by IN '<path>' (an .mdb path): attached under alias.
struct ExternalDatabase {
    QString path;
    QString alias;
};

enum class StatementKind {
    Select, Insert, Update, Delete, SelectInto,
    CreateTable, CreateIndex, AlterAddColumn, AlterDropColumn, AlterColumn, DropTable, DropIndex,
};

struct Translated {
    StatementKind kind = StatementKind::Select;
    QString sql;                 // SQLite text (DML); empty for DDL, which the layer builds itself
    int parameterCount = 0;      // '?' and [parameter] markers: ?1..?N in the SQL
    QList<TextSource> textSources;
    QList<ExternalDatabase> externalDatabases;
    // DDL and SELECT INTO carry what they define.
    QString targetTable;                 // table of INSERT/UPDATE/DELETE/DDL/INTO
    std::optional<TableDef> table;       // CREATE TABLE
    std::optional<IndexDef> index;       // CREATE INDEX (table in targetTable)
    std::optional<FieldDef> field;       // ALTER TABLE ADD/ALTER COLUMN
    QString fieldName;                   // ALTER TABLE DROP COLUMN, DROP INDEX name
    QStringList insertColumns;           // INSERT INTO t (cols): for type coercion of values
    QStringList parameterNames;          // name of each marker in binding order ("" for '?')
    bool distinctRow = false;            // SELECT DISTINCTROW (dropped from the SQL)
    QStringList sourceTables;            // tables of the FROM clause, in order (Jet names)
    QString targetSchema;                // alias of the attached database holding targetTable, or ""
};

// Translates one Jet statement; a syntax error throws JetError (3000 / 3075).
// SELECT ... INTO gives kind SelectInto with sql the SELECT alone; DDL gives no sql, only the
// definitions. An UPDATE or DELETE over joins becomes a statement on the target table's rowids.
// A [name] that is no column is a parameter to Jet; as the layer cannot know the columns, the
// caller names such parameters in parameterNames (a PARAMETERS clause declares them as well).
Translated translate(const QString& jetSql, const QStringList& parameterNames = {});

// Translates a Jet condition (FindFirst criteria, WHERE text) to an SQLite expression.
QString translateExpression(const QString& jetExpr);

// Registers the Jet functions (IIf, Int, Fix, Round, CLng, Nz, Val, Format, DateSerial ...), the
// operators that SQLite lacks (Jet's \, Mod, ^, &, Like) and the text collation "JETTEXT"
// (case-insensitive as Jet compares text) on a connection.
void registerFunctions(sqlite3* db);

// The collation name used for every text column.
inline constexpr const char* kTextCollation = "JETTEXT";

// A Jet function that failed inside SQLite leaves its Jet number in the statement's error text;
// this gives that error back, or nullopt when the text is SQLite's own.
std::optional<JetError> functionError(const QString& sqliteMessage);

}  // namespace jet::sql
