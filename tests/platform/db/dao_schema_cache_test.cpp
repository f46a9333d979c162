// What the layer keeps of the schema between statements (table names, definitions, the plans of
// INSERT statements) follows every change: its own DDL, a statement run on the handle, a change
// rolled back, and another connection to the same file.
#include "dao_fixture.h"
#include "platform/db/Bulk.h"
#include "platform/db/SqliteSupport.h"

#include <QFile>
#include <functional>
#include <sqlite3.h>

using namespace jet;

namespace {

// The raw stored value and its storage class.
std::pair<QString, int> stored(Database& db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(jet::lite::nativeHandle(db), sql, -1, &st, nullptr);
    std::pair<QString, int> out{QString(), SQLITE_NULL};
    if (sqlite3_step(st) == SQLITE_ROW) {
        out.second = sqlite3_column_type(st, 0);
        if (out.second != SQLITE_NULL)
            out.first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return out;
}

void rawExec(Database& db, const char* sql) { ASSERT_EQ(sqlite3_exec(jet::lite::nativeHandle(db), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

}  // namespace

// The same INSERT run before and after a change of its table converts for the table as it is now.
TEST_F(DaoTest, InsertPlansFollowChangesOfTheirTable) {
    struct Case {
        const char* name;
        std::function<void(Database&)> change;  // on the test's own connection or another
        QString expected;                       // V of the row written after the change
        int storage;
    };
    const QString other = path("test.mdb");
    const QList<Case> cases = {
        {"own ALTER COLUMN", [](Database& d) { d.execute("ALTER TABLE T ALTER COLUMN V LONG"); }, "12345", SQLITE_INTEGER},
        {"own alterField", [](Database& d) { d.alterField("T", fieldOf("V", FieldType::Long)); }, "12345", SQLITE_INTEGER},
        {"own DROP and CREATE", [](Database& d) { d.execute("DROP TABLE T"); d.execute("CREATE TABLE T (ID LONG, V DOUBLE)"); },
         "12345.0", SQLITE_FLOAT},
        {"handle", [](Database& d) { rawExec(d, "DROP TABLE T"); rawExec(d, "CREATE TABLE T (ID LONG INTEGER, V LONG INTEGER)"); },
         "12345", SQLITE_INTEGER},
        {"other connection", [&](Database&) {
             Database second = Database::open(other);
             second.alterField("T", fieldOf("V", FieldType::Long));
             second.close();
         }, "12345", SQLITE_INTEGER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("CREATE TABLE T (ID LONG, V TEXT(10))");
        const QString insert = QStringLiteral("INSERT INTO T (ID, V) VALUES (?, ?)");
        db.execute(insert, {1, QStringLiteral("12,345")});
        EXPECT_EQ(stored(db, "SELECT V FROM T WHERE ID = 1"), std::make_pair(QStringLiteral("12,345"), SQLITE_TEXT));
        c.change(db);
        db.execute(insert, {2, QStringLiteral("12,345")});
        EXPECT_EQ(stored(db, "SELECT V FROM T WHERE ID = 2"), std::make_pair(c.expected, c.storage));
        db.execute("DROP TABLE T");
    }
}

// A recordset opened afresh for each save, as a screen's save opens it, writes its edit and its new
// row to the table as it is now: the statements a set of assigned fields was written with before
// a change of the table are not used after it.
TEST_F(DaoTest, EditsAndNewRowsOfTheSameQueryFollowChangesOfTheirTable) {
    struct Case {
        const char* name;
        std::function<void(Database&)> change;
        QString expected;  // V as stored after the change
        int storage;
        QString w;  // W of row 1, never written by the saves
    };
    const QString other = path("test.mdb");
    const QList<Case> cases = {
        {"own ALTER COLUMN", [](Database& d) { d.execute("ALTER TABLE T ALTER COLUMN V LONG"); }, "12345", SQLITE_INTEGER, "b"},
        {"columns in another order, on the handle",
         [](Database& d) {
             rawExec(d, "DROP TABLE T");
             rawExec(d, "CREATE TABLE T (V TEXT(10), ID LONG INTEGER, W TEXT(10))");
             rawExec(d, "INSERT INTO T (ID, V, W) VALUES (1, 'a', 'b')");
         },
         "12345", SQLITE_TEXT, "b"},
        {"a column renamed by another connection",
         [&](Database&) {
             sqlite3* second = nullptr;
             ASSERT_EQ(sqlite3_open(other.toUtf8().constData(), &second), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(second, "ALTER TABLE T RENAME COLUMN W TO X; ALTER TABLE T RENAME COLUMN V TO W; "
                                            "ALTER TABLE T RENAME COLUMN X TO V", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(second);
         },
         "12345", SQLITE_TEXT, "1"},  // W is the column V was
    };
    const QString sql = QStringLiteral("SELECT * FROM T WHERE ID = ?");
    auto save = [&](int id, const QString& v) {
        Recordset rs = db.openRecordset(sql, RecordsetType::Dynaset, {id});
        if (rs.eof()) {
            rs.addNew();
            rs.setValue(QStringLiteral("ID"), id);
        } else {
            rs.edit();
        }
        rs.setValue(QStringLiteral("V"), v);
        rs.update();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("CREATE TABLE T (ID LONG, V TEXT(10), W TEXT(10))");
        db.execute("INSERT INTO T (ID, V, W) VALUES (1, '0', 'b')");
        save(1, QStringLiteral("1"));
        save(2, QStringLiteral("1"));
        c.change(db);
        save(1, QStringLiteral("12345"));
        save(3, QStringLiteral("12345"));
        EXPECT_EQ(stored(db, "SELECT V FROM T WHERE ID = 1"), std::make_pair(c.expected, c.storage));
        EXPECT_EQ(stored(db, "SELECT V FROM T WHERE ID = 3"), std::make_pair(c.expected, c.storage));
        EXPECT_EQ(stored(db, "SELECT W FROM T WHERE ID = 1").first, c.w);
        db.execute("DROP TABLE T");
    }
}

// A column shown in two fields is written once, and both fields show what was stored.
TEST_F(DaoTest, AnEditOfAColumnShownTwiceWritesItOnce) {
    run({"CREATE TABLE T (ID LONG, V TEXT(10))", "INSERT INTO T (ID, V) VALUES (1, 'a')"});
    for (const char* field : {"Again", "V"}) {
        SCOPED_TRACE(field);
        Recordset rs = db.openRecordset("SELECT *, V AS Again FROM T WHERE ID = 1", RecordsetType::Dynaset);
        rs.edit();
        rs.setValue(QString::fromUtf8(field), QString::fromUtf8(field));
        rs.update();
        EXPECT_EQ(stored(db, "SELECT V FROM T WHERE ID = 1").first, QString::fromUtf8(field));
        EXPECT_EQ(rs.value(QStringLiteral("V")).toString(), QString::fromUtf8(field));
        EXPECT_EQ(rs.value(QStringLiteral("Again")).toString(), QString::fromUtf8(field));
    }
}

// An INSERT without a column list writes the table's columns as they are now.
TEST_F(DaoTest, InsertWithoutColumnsFollowsAddedAndDroppedColumns) {
    run({"CREATE TABLE T (ID LONG, A LONG)", "INSERT INTO T VALUES (1, 10)"});
    db.execute("ALTER TABLE T ADD COLUMN B TEXT(5)");
    EXPECT_JET_ERROR(db.execute("INSERT INTO T VALUES (2, 20)"), ErrValueCountMismatch);
    db.execute("INSERT INTO T VALUES (2, 20, 'x')");
    EXPECT_EQ(db.scalar("SELECT B FROM T WHERE ID = 2").toString(), QStringLiteral("x"));
    {
        Database second = Database::open(path("test.mdb"));
        second.deleteField("T", "B");
    }
    EXPECT_JET_ERROR(db.execute("INSERT INTO T VALUES (3, 30, 'y')"), ErrValueCountMismatch);
    db.execute("INSERT INTO T VALUES (3, 30)");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 3);
}

// Names and definitions asked of the database follow every change, whoever made it.
TEST_F(DaoTest, TableDefinitionsFollowEveryChange) {
    run({"CREATE TABLE T (ID LONG)"});
    EXPECT_TRUE(db.hasTable("T"));
    EXPECT_FALSE(db.hasField("T", "X"));

    db.execute("ALTER TABLE T ADD COLUMN X TEXT(5)");
    EXPECT_TRUE(db.hasField("T", "X"));
    EXPECT_EQ(db.tableDef("T").field("X")->size, 5);

    rawExec(db, "CREATE TABLE \"Raw\" (A LONG INTEGER)");
    EXPECT_TRUE(db.hasTable("Raw"));
    EXPECT_EQ(db.openRecordset("raw", RecordsetType::Table).fieldName(0), QStringLiteral("A"));

    Database second = Database::open(path("test.mdb"));
    second.alterField("T", fieldOf("X", FieldType::Text, 20));
    second.createTable([] {
        TableDef def;
        def.name = QStringLiteral("Other");
        def.fields << fieldOf("B", FieldType::Long);
        return def;
    }());
    second.dropTable("Raw");
    EXPECT_EQ(db.tableDef("T").field("X")->size, 20);
    EXPECT_EQ(db.tableNames(), (QStringList{"T", "Other"}));
    EXPECT_JET_ERROR(db.openRecordset("Raw", RecordsetType::Table), ErrTableMissing);
}

// A snapshot and a reader opened again after another hand changed a column's type (its name
// kept) describe the column as it is now, whether the query gives a row or none.
TEST_F(DaoTest, ReadsAfterAChangeOfTypeSeeTheNewType) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const QList<Case> cases = {
        {"other connection", [&] {
             Database second = Database::open(path("test.mdb"));
             second.alterField("T", fieldOf("V", FieldType::Long));
         }},
        {"handle", [&] {
             rawExec(db, "DROP TABLE T");
             rawExec(db, "CREATE TABLE T (ID LONG INTEGER, V LONG INTEGER)");
             rawExec(db, "INSERT INTO T VALUES (1, 7)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run({"CREATE TABLE T (ID LONG, V TEXT(10))", "INSERT INTO T (ID, V) VALUES (1, '7')"});
        for (const char* sql : {"SELECT ID, V FROM T WHERE ID = 1", "SELECT ID, V FROM T WHERE ID = 2"}) {
            EXPECT_EQ(db.openRecordset(sql, RecordsetType::Snapshot).fieldType(1), FieldType::Text);
            EXPECT_EQ(Reader::open(db, sql).fieldType(1), FieldType::Text);
        }
        c.change();
        for (const char* sql : {"SELECT ID, V FROM T WHERE ID = 1", "SELECT ID, V FROM T WHERE ID = 2"}) {
            SCOPED_TRACE(sql);
            Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot);
            EXPECT_EQ(rs.fieldType(1), FieldType::Long);
            Reader r = Reader::open(db, sql);
            EXPECT_EQ(r.fieldType(1), FieldType::Long);
            EXPECT_EQ(rs.eof(), r.eof());
            if (!rs.eof()) {
                EXPECT_EQ(rs.value(1).typeId(), r.value(1).typeId());
                EXPECT_EQ(r.toLongLong(1), 7);
            }
        }
        db.execute("DROP TABLE T");
    }
}

// A table of an attached file that another connection retypes a field of, or renames it, is
// read and written as it is now: by a snapshot, a dynaset, a reader and an INSERT.
TEST_F(DaoTest, AttachedTablesFollowChangesByAnotherConnection) {
    struct Case {
        const char* name;
        std::function<void(Database&)> change;
        const char* field;   // the second field's name after the change
        FieldType type;      // and its type
        std::pair<QString, int> written;  // '12,345' inserted into it after the change
    };
    const QList<Case> cases = {
        {"retyped", [](Database& o) { o.alterField("T", fieldOf("V", FieldType::Long)); }, "V", FieldType::Long,
         {"12345", SQLITE_INTEGER}},
        {"renamed", [](Database& o) { o.renameField("T", "V", "W"); }, "W", FieldType::Text, {"12,345", SQLITE_TEXT}},
        {"renamed and retyped", [](Database& o) {
             o.renameField("T", "V", "W");
             o.alterField("T", fieldOf("W", FieldType::Double));
         }, "W", FieldType::Double, {"12345.0", SQLITE_FLOAT}},
    };
    const QString otherPath = path("other.mdb");
    run({"CREATE TABLE M (ID LONG)", "INSERT INTO M (ID) VALUES (1)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Database o = Database::create(otherPath);
            o.execute("CREATE TABLE T (ID LONG, V TEXT(10))");
            o.execute("INSERT INTO T (ID, V) VALUES (1, '7')");
        }
        db.attach("O", otherPath);
        const QString insert = QStringLiteral("INSERT INTO O.T VALUES (?, ?)");
        db.execute(insert, {2, QStringLiteral("12,345")});
        auto layouts = [&](const char* field, FieldType type) {
            for (const char* sql : {"SELECT * FROM O.T WHERE ID = 1", "SELECT * FROM O.T WHERE ID = 0"}) {
                SCOPED_TRACE(sql);
                for (RecordsetType t : {RecordsetType::Snapshot, RecordsetType::Dynaset}) {
                    Recordset rs = db.openRecordset(sql, t);
                    EXPECT_EQ(rs.fieldName(1), QString::fromUtf8(field));
                    EXPECT_EQ(rs.fieldType(1), type);
                }
                Reader r = Reader::open(db, sql);
                EXPECT_EQ(r.fieldType(1), type);
            }
        };
        layouts("V", FieldType::Text);
        {
            Database o = Database::open(otherPath);
            c.change(o);
        }
        // A read of the database's own table in between, which does not read the attached file,
        // leaves the attached one to be checked when it is read.
        EXPECT_FALSE(db.openRecordset("SELECT * FROM M", RecordsetType::Snapshot).eof());
        layouts(c.field, c.type);
        {
            // Written while a reader of the database's own table holds its read lock.
            Reader holding = Reader::open(db, "SELECT * FROM M");
            ASSERT_FALSE(holding.eof());
            db.execute(insert, {3, QStringLiteral("12,345")});
        }
        const QByteArray sql = QStringLiteral("SELECT \"%1\" FROM O.T WHERE ID = 3").arg(QLatin1String(c.field)).toUtf8();
        EXPECT_EQ(stored(db, sql.constData()), c.written);
        db.detach("O");
        ASSERT_TRUE(QFile::remove(otherPath));
    }
}

// Another connection that changes the layout of a table between the engine's preparing of a
// statement and its running, again and again: every open of the table reads it as it is at
// that moment. The changes are made as the reader's statements start to run (the engine's
// trace), after the layer prepared them and read their columns.
TEST_F(DaoTest, OpensReadWhileAnotherConnectionChangesTheSchema) {
    run({"CREATE TABLE T (ID LONG, V TEXT(10))", "INSERT INTO T (ID, V) VALUES (1, 'a')"});
    struct Changer {
        sqlite3* other = nullptr;
        int left = 0;        // changes still to make
        bool wide = false;   // T has its third column now
        void start() {
            if (left == 0) return;
            const char* sql = wide ? "ALTER TABLE T DROP COLUMN X" : "ALTER TABLE T ADD COLUMN X INTEGER";
            // While the reader holds the file for a running statement of its own the change waits
            // for a later start.
            const int rc = sqlite3_exec(other, sql, nullptr, nullptr, nullptr);
            if (rc == SQLITE_BUSY) return;
            ASSERT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(other);
            wide = !wide;
            --left;
        }
    } changer;
    ASSERT_EQ(sqlite3_open(path("test.mdb").toUtf8().constData(), &changer.other), SQLITE_OK);
    sqlite3_trace_v2(jet::lite::nativeHandle(db), SQLITE_TRACE_STMT, [](unsigned, void* c, void* st, void*) {
        if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(st))).contains("FROM \"T\"")) static_cast<Changer*>(c)->start();
        return 0;
    }, &changer);
    // The fields of the one row as the open reads it.
    auto fieldsOf = [](const auto& set) { return set.eof() ? 0 : set.fieldCount(); };
    const QList<std::pair<const char*, std::function<int()>>> opens = {
        {"snapshot", [&] { return fieldsOf(db.openRecordset("SELECT * FROM T", RecordsetType::Snapshot)); }},
        {"dynaset", [&] { return fieldsOf(db.openRecordset("SELECT * FROM T", RecordsetType::Dynaset)); }},
        {"reader", [&] { return fieldsOf(Reader::open(db, "SELECT * FROM T")); }},
    };
    for (const auto& [name, open] : opens) {
        for (int changes = 1; changes <= 4; ++changes) {
            SCOPED_TRACE(QStringLiteral("%1, %2 changes").arg(QLatin1String(name)).arg(changes).toStdString());
            changer.left = changes;
            try {
                const int fields = open();
                EXPECT_EQ(fields, changer.wide ? 3 : 2);
            } catch (const JetError& e) {
                ADD_FAILURE() << e.number() << " " << e.text().toStdString();
            }
            changer.left = 0;
        }
    }
    sqlite3_trace_v2(jet::lite::nativeHandle(db), 0, nullptr, nullptr);
    sqlite3_close(changer.other);
}

// A dynaset read after another connection renamed a column of its table (the statement the
// layer keeps is prepared anew by the engine) shows the new name, though the same statement
// matched the old names just before.
TEST_F(DaoTest, ADynasetReadAfterARenameShowsTheNewName) {
    run({"CREATE TABLE T (ID LONG, V TEXT(10))", "INSERT INTO T (ID, V) VALUES (1, 'a')"});
    {
        Recordset first = db.openRecordset("SELECT * FROM T", RecordsetType::Dynaset);
        EXPECT_FALSE(first.eof());
    }
    Recordset rs = db.openRecordset("SELECT * FROM T", RecordsetType::Dynaset);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path("test.mdb").toUtf8().constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "ALTER TABLE T RENAME COLUMN V TO W", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.fieldName(1), QStringLiteral("W"));
    EXPECT_EQ(rs.value(QStringLiteral("W")).toString(), QStringLiteral("a"));
}

// A definition made inside a transaction that is rolled back is gone again, and a later change
// that brings the schema to the same version is still seen.
TEST_F(DaoTest, RolledBackDefinitionsAreForgotten) {
    run({"CREATE TABLE T (ID LONG)"});
    db.beginTrans();
    db.execute("CREATE TABLE Gone (A LONG)");
    EXPECT_TRUE(db.hasTable("Gone"));
    db.rollback();
    EXPECT_FALSE(db.hasTable("Gone"));
    db.execute("CREATE TABLE Kept (B TEXT(3))");
    EXPECT_EQ(db.tableNames(), (QStringList{"T", "Kept"}));
    EXPECT_TRUE(db.hasField("Kept", "B"));

    // A failed definition is undone by its own savepoint.
    TableDef bad;
    bad.name = QStringLiteral("Bad");
    bad.fields << fieldOf("A", FieldType::Long);
    bad.indexes << IndexDef{QStringLiteral("IX"), {QStringLiteral("Missing")}, false, false};
    EXPECT_ANY_THROW(db.createTable(bad));
    EXPECT_FALSE(db.hasTable("Bad"));
    db.execute("CREATE TABLE Later (C LONG)");
    EXPECT_TRUE(db.hasField("Later", "C"));
}

// INSERT ... SELECT converts in the engine: the same values as one row at a time, a source that
// reads the target is read whole first, the source's order is kept, and a value that cannot be
// converted leaves nothing written.
TEST_F(DaoTest, InsertSelectConvertsAsJet) {
    run({"CREATE TABLE S (ID LONG, T TEXT(20), D DOUBLE, W DATETIME)",
         "CREATE TABLE T (N COUNTER, L LONG, B BIT, C CURRENCY, X TEXT(3), DT DATETIME, I SHORT)"});
    struct Row {
        QVariant t, d, w;
    };
    const QList<Row> rows = {
        {QStringLiteral("12,345"), 1.23456, QStringLiteral("2025-03-01 08:30:00")},
        {QStringLiteral(" 7 "), 2.5, QStringLiteral("2025/3/2")},
        {QStringLiteral("abc"), 3, {}},
    };
    for (int i = 0; i < rows.size(); ++i)
        db.execute("INSERT INTO S (ID, T, D, W) VALUES (?, ?, ?, ?)", {i + 1, rows[i].t, rows[i].d, rows[i].w});

    db.execute("INSERT INTO T (L, B, C, X, DT, I) SELECT T, D, D, ID, W, D FROM S WHERE ID <= 2 ORDER BY ID DESC");
    EXPECT_EQ(db.recordsAffected(), 2);
    struct Expect {
        const char* sql;
        QString value;
        int storage;
    };
    const QList<Expect> expected = {
        {"SELECT L FROM T WHERE N = 1", "7", SQLITE_INTEGER},       // ORDER BY DESC: ID 2 first
        {"SELECT L FROM T WHERE N = 2", "12345", SQLITE_INTEGER},
        {"SELECT B FROM T WHERE N = 2", "-1", SQLITE_INTEGER},
        {"SELECT C FROM T WHERE N = 2", "1.2346", SQLITE_FLOAT},
        {"SELECT X FROM T WHERE N = 1", "2", SQLITE_TEXT},
        {"SELECT DT FROM T WHERE N = 1", "2025-03-02 00:00:00", SQLITE_TEXT},
        {"SELECT DT FROM T WHERE N = 2", "2025-03-01 08:30:00", SQLITE_TEXT},
        {"SELECT I FROM T WHERE N = 1", "2", SQLITE_INTEGER},      // 2.5 to even
    };
    for (const Expect& e : expected) EXPECT_EQ(stored(db, e.sql), std::make_pair(e.value, e.storage)) << e.sql;

    // "12,345" is too long for X(3); "abc" is no number.
    EXPECT_JET_ERROR(db.execute("INSERT INTO T (X) SELECT T FROM S"), ErrFieldTooSmall);
    EXPECT_JET_ERROR(db.execute("INSERT INTO T (L) SELECT T FROM S"), ErrTypeMismatch);
    EXPECT_JET_ERROR(db.execute("INSERT INTO T (I) SELECT ID * 20000 FROM S"), ErrOverflow);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 2);

    db.execute("INSERT INTO T (L) SELECT L FROM T");
    EXPECT_EQ(db.recordsAffected(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 4);
}
