#pragma once
// The connection behind a Database handle, shared with its recordsets.
#include "platform/db/Database.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/SqliteSupport.h"
#include "platform/db/UseLock.h"

#include <array>
#include <vector>
#include <QHash>
#include <QSet>
#include <QString>

namespace jet {

struct RecordsetLayout;

class DatabaseImpl {
public:
    ~DatabaseImpl();
    void openConnection(const QString& path, int flags);
    // Closing parks an idle connection (no transaction, attachment or running statement) on a
    // local file, so that opening the same, unchanged file again takes it up with its prepared
    // statements instead of connecting anew. The handle is closed either way.
    void close();
    void closeNow();
    bool takeParked(const QString& path, bool readOnly);
    void swapConnection(DatabaseImpl& other) noexcept;
    void ensureOpen() const;  // 3420 once closed
    // A statement without result through the statement cache (transaction control, run often).
    void run(const QString& sql);

    sqlite3* db = nullptr;
    QString path;
    UseLock useLock;  // held from the open to the close; never moves with a parked connection
    bool readOnly = false;
    lite::StatementCache cache;
    int transDepth = 0;
    int recordsAffected = 0;
    QHash<QString, QString> attached;  // alias (lower case) -> path, for this connection's lifetime
    QHash<QString, int> scopedAttach;  // alias (lower case) -> uses by running statements

    // What the layer knows of the schema (table names, definitions, column types, insert plans,
    // result layouts) is dropped on every change of a definition by this connection, and when
    // the file's schema moved under it: another connection, a rolled-back change, or a statement
    // run on the handle itself (checkSchema compares the engine's schema versions).
    void schemaChanged() {
        columnTypeCache_.clear();
        for (auto& l : layouts) l.clear();
        tablesRead_ = false;
        tablesByFold_.clear();
        tableOrder_.clear();
        tableDefs_.clear();
        insertPlans_.clear();
        schemaKnown_ = false;
        ++schemaGeneration;
    }
    quint64 schemaGeneration = 0;  // moves with every drop of what the layer knew
    // True when the schema had moved (and what the layer knew was dropped). Cheapest while a
    // statement of the connection holds its read transaction: the pragmas then take no lock.
    // afterStep: called for the statement just stepped, whose layout can depend only on the
    // files it holds locked; a file it does not read keeps its mark until a check that needs it.
    bool checkSchema(bool afterStep = false);
    bool schemaKnown() const { return schemaKnown_; }
    // The stored name of a table of main, matched as schema::findTable matches; empty if none.
    QString findTable(const QString& name);
    QStringList tableNames();                    // main's tables in creation order
    TableDef tableDef(const QString& stored);    // of main, by its stored name

    // Column types of a table for conversions on insert.
    const QHash<QString, lite::ColumnType>& columnTypes(const QString& schemaName, const QString& table,
                                                         QStringList* order = nullptr);
    // Result layouts of recordset statements (fields, base tables), by statement.
    // Read-only ones first, then those of sets that may be written.
    std::array<QHash<QString, std::shared_ptr<const RecordsetLayout>>, 2> layouts;

    sql::Translated translate(const QString& jetSql) const;
    void checkParameters(const sql::Translated& tr, const QVariantList& params) const;

    // Statement work.
    void runInsert(const sql::Translated& tr, const QVariantList& params, class SourceScope& scope);
    void runSelectInto(const sql::Translated& tr, const QVariantList& params);
    void runDdl(const sql::Translated& tr);

    // Schema work (api: DAO collection errors 3265; otherwise the statement errors 3078).
    QString requireTable(const QString& name, bool api);
    void createTable(const TableDef& def);
    void appendField(const QString& table, const FieldDef& field, bool api);
    void deleteField(const QString& table, const QString& field, bool api);
    void renameField(const QString& table, const QString& oldName, const QString& newName);
    void alterField(const QString& table, const FieldDef& field, bool api);
    void createIndex(const QString& table, const IndexDef& index, bool api);
    void dropIndex(const QString& table, const QString& name, bool api);
    void dropTable(const QString& table, bool api);
    void renameTable(const QString& oldName, const QString& newName);
    // Rebuilds a table with new fields; fieldSources[i] names the old column for fields[i]
    // (empty: none). Values are converted to the new types; indexes are made again.
    void rebuildTable(const QString& table, const QList<FieldDef>& fields, const QStringList& fieldSources,
                      const QList<IndexDef>& indexes);

    void attach(const QString& alias, const QString& path, bool scoped);
    void detach(const QString& alias);

    // How an INSERT statement is run: the target's columns and types, and the statement that
    // converts and writes the rows inside the engine.
    struct InsertPlan {
        bool passThrough = false;  // not a shape we know: run as translated
        QString schemaName;
        QString target;            // "schema"."table"
        QStringList columns;
        QList<lite::ColumnType> types;
        QString sql;
    };
    InsertPlan insertPlan(const sql::Translated& tr);

private:
    void readTables();

    QHash<QString, std::pair<QStringList, QHash<QString, lite::ColumnType>>> columnTypeCache_;
    // The schema version of each database of the connection (main, temp, then the attached ones
    // in the engine's order) as last read, and the engine's data version of its file when it was
    // read under this connection's read lock. While a file's data version stands still under a
    // read lock nothing was committed to it, so its schema version stands too.
    struct SchemaMark {
        QByteArray name;
        const char* at = nullptr;  // where the engine keeps the name: the same while it is attached
        QString pragma;  // the statement that reads its schema version
        qint64 version = -1;
        unsigned dataVersion = 0;
        bool locked = false;  // dataVersion was read under a read lock
    };
    std::vector<SchemaMark> marks_;
    bool schemaKnown_ = false;
    bool tablesRead_ = false;
    QHash<QString, QStringList> tablesByFold_;  // name with ASCII letters folded -> stored names
    QStringList tableOrder_;
    QHash<QString, TableDef> tableDefs_;
    QHash<QString, InsertPlan> insertPlans_;
    mutable QHash<QString, sql::Translated> translations_;  // statements run again are not parsed again
};

// Moves an idle connection of d into the parked ones; false when it cannot be parked.
bool parkConnection(DatabaseImpl& d);
// Every open handle is noted with the thread that opened it, for releaseCacheMemory.
void noteOpened(sqlite3* db);
void noteClosed(sqlite3* db);

// A savepoint around one operation of several statements: all or nothing.
class Savepoint {
public:
    explicit Savepoint(DatabaseImpl& d);
    ~Savepoint();
    void release();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

private:
    DatabaseImpl& d_;
    QString name_;
    bool done_ = false;
};

// What one statement needs beside the connection: the external databases of its IN clauses
// attached, its text files loaded into temporary tables. Undone when the statement is done.
class SourceScope {
public:
    SourceScope(DatabaseImpl& d, const sql::Translated& tr);
    ~SourceScope();
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

    struct LoadedText {
        QString alias;
        QString file;   // the file's name as the statement gives it
    };
    const QList<LoadedText>& texts() const { return texts_; }
    const LoadedText* text(const QString& alias) const;

    // The hidden column of a loaded text that holds the line of each row.
    static constexpr const char* kLineColumn = "__pelkan_line";

private:
    void cleanup();
    DatabaseImpl& d_;
    QList<LoadedText> texts_;
    QStringList attachedAliases_;
};

// The path of a file named in a statement's IN clause: Windows separators allowed.
QString statementPath(const QString& folder, const QString& file = {});

// A database's connection and the database of a connection, for the layer's own files.
std::shared_ptr<DatabaseImpl> implOf(const Database& db);
Database databaseOf(std::shared_ptr<DatabaseImpl> d);

}  // namespace jet
