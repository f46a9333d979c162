#pragma once
// A Jet database over an SQLite file: statements in Jet SQL, table definitions, transactions.
#include "platform/db/JetError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Types.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace jet {

class DatabaseImpl;

class Database {
public:
    // Opens an existing database file; a missing or unreadable file throws (never creates it).
    static Database open(const QString& path, bool readOnly = false);
    // Makes a new, empty database file (for the maker tool and tests); an existing file throws.
    static Database create(const QString& path);
    // Writes a compacted copy of the closed database at src to dst (VACUUM INTO).
    static void compact(const QString& src, const QString& dst);

    Database();  // not open
    bool isOpen() const;
    void close();
    QString name() const;  // full path of the file

    // Runs a Jet action statement (fail on error). Parameters bind to '?' or [name] in order.
    void execute(const QString& jetSql, const QVariantList& params = {});
    int recordsAffected() const;

    // A table name opens a table recordset (or the given kind); anything else is a query.
    Recordset openRecordset(const QString& nameOrSql, RecordsetType type = RecordsetType::Dynaset,
                            const QVariantList& params = {});
    // First column of the first row of a query; Null when no row.
    QVariant scalar(const QString& jetSql, const QVariantList& params = {});

    // Table definitions. Names compare exactly here (hasTable); the engine itself matches
    // names as Jet does (case-insensitive) inside statements.
    QStringList tableNames() const;
    bool hasTable(const QString& name) const;
    bool hasField(const QString& table, const QString& field) const;
    TableDef tableDef(const QString& name) const;  // 3265 when missing
    void createTable(const TableDef& def);
    void dropTable(const QString& name);
    void renameTable(const QString& oldName, const QString& newName);
    void appendField(const QString& table, const FieldDef& field);
    void deleteField(const QString& table, const QString& field);
    void renameField(const QString& table, const QString& oldName, const QString& newName);
    // Changes a column's type and size; the table is rebuilt in one transaction.
    void alterField(const QString& table, const FieldDef& field);
    void createIndex(const QString& table, const IndexDef& index);
    void dropIndex(const QString& table, const QString& indexName);

    // Transactions (nestable in Jet's way: only the outermost commit writes).
    void beginTrans();
    void commitTrans();
    void rollback();
    bool inTransaction() const;

    // Makes another database reachable in statements as [alias].[table] (ATTACH).
    void attach(const QString& alias, const QString& path);
    void detach(const QString& alias);

private:
    explicit Database(std::shared_ptr<DatabaseImpl> d) : d_(std::move(d)) {}
    // The layer's own files reach the connection through these (platform/db/DatabaseImpl.h).
    friend std::shared_ptr<DatabaseImpl> implOf(const Database& db);
    friend Database databaseOf(std::shared_ptr<DatabaseImpl> d);

    std::shared_ptr<DatabaseImpl> d_;
};

// Rolls back unless committed: for "all or nothing" blocks.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.beginTrans(); }
    ~Transaction() {
        if (!done_) {
            try { db_.rollback(); } catch (...) {}
        }
    }
    void commit() { db_.commitTrans(); done_ = true; }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

// The file a database path names, found as the Windows file system finds it: the path itself
// when it exists, else the first entry of its folder (by name) whose name differs only in
// case ("PELKAN.MDB" for pelkan.mdb); the path unchanged when there is neither. Opening and
// attaching go through it, so an archive written in capitals opens like one in lower case.
QString databaseFilePath(const QString& path);

// Really closes the connections that closed databases left for a quick reopen (the workspace's
// close does it too).
void closeParkedConnections();

// The DAO workspace: the databases the program has open, closed together.
class Workspace {
public:
    Database openDatabase(const QString& path, bool readOnly = false);
    void close();  // closes every database it opened
private:
    QList<Database> open_;
};

}  // namespace jet
