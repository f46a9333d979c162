// Opening, statements, transactions, attached databases and compacting.
#include "dao_fixture.h"
#include "platform/db/Expression.h"
#include "platform/db/FileCopy.h"
#include "platform/db/SqliteSupport.h"
#include "platform/db/UseLock.h"
#include "platform/shell/Files.h"

#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>

using namespace jet;

TEST_F(DaoTest, MissingFileIsFileNotFoundAndNothingIsCreated) {
    const QString missing = path("syokuin.mdb");
    try {
        Database::open(missing);
        FAIL() << "opened a missing file";
    } catch (const JetError& e) {
        EXPECT_EQ(e.number(), ErrFileNotFound);
        EXPECT_TRUE(e.text().contains(missing)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("見つかりませんでした"))) << e.text().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// A disk that takes no more pages is told with the database, its folder and what to do, not
// in the engine's words.
TEST_F(DaoTest, AFullDiskNamesTheDatabase) {
    run({"CREATE TABLE T (A TEXT)"});
    sqlite3_exec(jet::lite::nativeHandle(db), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
    try {
        for (int i = 0; i < 200; ++i) db.execute("INSERT INTO T (A) VALUES (?)", {QString(200, u'x')});
        ADD_FAILURE() << "no failure";
    } catch (const JetError& e) {
        EXPECT_EQ(e.number(), ErrDiskFull);
        EXPECT_EQ(e.text(), "ディスクの空き容量が不足しています（データベース 'test.mdb'、フォルダ '" + dir.path() +
                                "/'）。ディスクに空きを作ってから、もう一度実行してください。");
    }
}

TEST_F(DaoTest, FileThatIsNoDatabaseIsRefused) {
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"empty.mdb", QByteArray()},
        {"text.mdb", QByteArray("ID,Name\r\n1,abc\r\n")},
        {"jet.mdb", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4000, '\x11')},
    };
    for (const auto& [name, bytes] : cases) {
        writeFile(name, bytes);
        EXPECT_JET_ERROR(Database::open(path(name)), ErrCannotOpenDatabase);
        QFile f(path(name));
        EXPECT_EQ(f.size(), bytes.size()) << name;  // left as it was
    }
    EXPECT_JET_ERROR(Database::open(dir.path()), ErrCannotOpenDatabase);
}

TEST_F(DaoTest, CreateRefusesAnExistingFile) {
    EXPECT_JET_ERROR(Database::create(path("test.mdb")), ErrDatabaseExists);
}

TEST_F(DaoTest, RollbackJournalWithTheFolderSynced) {
    db.close();
    Database reopened = Database::open(path("test.mdb"));
    EXPECT_EQ(reopened.scalar("SELECT 1").toInt(), 1);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(jet::lite::nativeHandle(reopened), "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "delete");
    sqlite3_finalize(st);
    sqlite3_prepare_v2(jet::lite::nativeHandle(reopened), "PRAGMA synchronous", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 3);  // EXTRA
    sqlite3_finalize(st);
}

// A batch larger than the engine's own page cache still writes the file once, at its commit:
// before it, nothing of it is in the file (for the database and for an attached one).
TEST_F(DaoTest, LargeTransactionReachesTheFileOnlyAtCommit) {
    {
        Database other = Database::create(path("other.mdb"));
        other.execute("CREATE TABLE T (ID LONG, V MEMO)");
    }
    run({"CREATE TABLE T (ID LONG, V MEMO)"});
    db.attach("O", path("other.mdb"));
    const QString filler(2000, u'x');
    for (const auto& [table, file] : {std::pair{"T", "test.mdb"}, std::pair{"O.T", "other.mdb"}}) {
        SCOPED_TRACE(table);
        const qint64 before = QFileInfo(path(file)).size();
        Transaction t(db);
        // About 8 MB of pages, four times the engine's default cache.
        for (int i = 0; i < 4000; ++i)
            db.execute(QStringLiteral("INSERT INTO %1 (ID, V) VALUES (?, ?)").arg(QLatin1String(table)), {i, filler});
        EXPECT_EQ(QFileInfo(path(file)).size(), before);
        t.commit();
        EXPECT_GT(QFileInfo(path(file)).size(), before + 8000000);
    }
}

TEST_F(DaoTest, InsertConvertsValuesAsJet) {
    run({"CREATE TABLE T (L LONG, D DOUBLE, C CURRENCY, B BIT, S TEXT(5), DT DATETIME)"});
    struct Case {
        const char* column;
        QVariant input;
        QVariant stored;  // Null: an error is expected
        int error;
    };
    const QList<Case> cases = {
        {"L", QStringLiteral("12,345"), 12345, 0},
        {"L", QStringLiteral(" 7 "), 7, 0},
        {"L", QStringLiteral("abc"), {}, ErrTypeMismatch},
        {"D", QStringLiteral("1,234.5"), 1234.5, 0},
        {"C", 1.23456, 1.2346, 0},
        {"B", true, -1, 0},
        {"S", QStringLiteral("abcdef"), {}, ErrFieldTooSmall},
        {"DT", QDateTime(QDate(2025, 3, 1), QTime(8, 30)), QStringLiteral("2025-03-01 08:30:00"), 0},
    };
    for (const Case& c : cases) {
        db.execute("DELETE FROM T");
        const QString sql = QStringLiteral("INSERT INTO T (%1) VALUES (?)").arg(QLatin1String(c.column));
        if (c.error) {
            EXPECT_JET_ERROR(db.execute(sql, {c.input}), c.error);
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 0) << c.column;
            continue;
        }
        db.execute(sql, {c.input});
        EXPECT_EQ(db.recordsAffected(), 1);
        // The raw stored value, not the read form.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(jet::lite::nativeHandle(db), QStringLiteral("SELECT %1 FROM T").arg(QLatin1String(c.column)).toUtf8(), -1,
                           &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        if (c.stored.typeId() == QMetaType::QString) {
            EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), c.stored.toString());
        } else {
            EXPECT_DOUBLE_EQ(sqlite3_column_double(st, 0), c.stored.toDouble()) << c.column;
        }
        if (c.stored.typeId() == QMetaType::Int) {
            EXPECT_EQ(sqlite3_column_type(st, 0), SQLITE_INTEGER);
        }
        sqlite3_finalize(st);
    }
}

// A Date field joined with & or given to CStr reads as the short date, with the time only where
// there is one: in a statement, in a text field it writes, and in a formula over the field.
TEST_F(DaoTest, DatesJoinedOrMadeTextReadAsShortDates) {
    run({"CREATE TABLE T (ID LONG, D DATETIME, S TEXT(30))"});
    const QList<std::pair<QDateTime, QString>> cases = {
        {QDateTime(QDate(2024, 1, 5), QTime(0, 0)), QStringLiteral("2024/01/05")},
        {QDateTime(QDate(2024, 1, 5), QTime(9, 30)), QStringLiteral("2024/01/05 9:30:00")},
        {QDateTime(QDate(1899, 12, 30), QTime(9, 30)), QStringLiteral("9:30:00")},
    };
    for (const auto& [date, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        db.execute("DELETE FROM T");
        db.execute("INSERT INTO T (ID, D) VALUES (1, ?)", {date});
        EXPECT_EQ(db.scalar("SELECT D & '' FROM T").toString(), text);
        EXPECT_EQ(db.scalar("SELECT '(' & D & ')' FROM T").toString(), u'(' + text + u')');
        EXPECT_EQ(db.scalar("SELECT CStr(D) FROM T").toString(), text);
        db.execute("UPDATE T SET S = D & ''");
        EXPECT_EQ(db.scalar("SELECT S FROM T").toString(), text);
        Recordset rs = db.openRecordset("SELECT D FROM T", RecordsetType::Snapshot);
        const QHash<QString, QVariant> names = {{QStringLiteral("D"), rs.value("D")}};
        EXPECT_EQ(Expression::parse("D & \"\"").evaluate(names).toString(), text);
        EXPECT_EQ(Expression::parse("CStr(D)").evaluate(names).toString(), text);
    }
    // A text that is no stored date stays as it is written.
    for (const char* text : {"2024-01-05", "2024-13-45 00:00:00", "2024/01/05 09:30:00"}) {
        db.execute("UPDATE T SET S = ?", {QString::fromUtf8(text)});
        EXPECT_EQ(db.scalar("SELECT S & '' FROM T").toString(), QString::fromUtf8(text));
        EXPECT_EQ(db.scalar("SELECT CStr(S) FROM T").toString(), QString::fromUtf8(text));
    }
}

TEST_F(DaoTest, StatementErrorsCarryJetNumbers) {
    run({"CREATE TABLE T (ID LONG, Name TEXT(10))", "CREATE UNIQUE INDEX IX ON T (ID)",
         "INSERT INTO T (ID, Name) VALUES (1, 'a')"});
    EXPECT_JET_ERROR(db.execute("INSERT INTO T (ID, Name) VALUES (1, 'b')"), ErrDuplicateKey);
    EXPECT_JET_ERROR(db.execute("UPDATE Missing SET X = 1"), ErrTableMissing);
    EXPECT_JET_ERROR(db.scalar("SELECT Missing FROM T"), ErrTooFewParameters);
    EXPECT_JET_ERROR(db.execute("SELECT * FROM T"), ErrCannotExecuteSelect);
    EXPECT_JET_ERROR(db.execute("UPDATE T SET Name = ? WHERE ID = ?", {QStringLiteral("x")}), ErrTooFewParameters);
    EXPECT_JET_ERROR(db.execute("INSERT INTO T (ID, Name) SELECT ID FROM T"), ErrValueCountMismatch);
}

TEST_F(DaoTest, RecordsAffectedAndScalar) {
    run({"CREATE TABLE T (ID LONG, V LONG)", "INSERT INTO T (ID, V) VALUES (1, 10)",
         "INSERT INTO T (ID, V) VALUES (2, 20)", "INSERT INTO T (ID, V) VALUES (3, 30)"});
    db.execute("UPDATE T SET V = V + 1 WHERE ID >= 2");
    EXPECT_EQ(db.recordsAffected(), 2);
    db.execute("INSERT INTO T (ID, V) SELECT ID + 10, V FROM T");
    EXPECT_EQ(db.recordsAffected(), 3);
    db.execute("DELETE FROM T WHERE ID > 10");
    EXPECT_EQ(db.recordsAffected(), 3);
    EXPECT_EQ(db.scalar("SELECT SUM(V) FROM T").toInt(), 62);
    EXPECT_TRUE(isNull(db.scalar("SELECT V FROM T WHERE ID = 99")));
}

TEST_F(DaoTest, SelectIntoMakesATableOfTheSourceTypes) {
    run({"CREATE TABLE T (ID LONG, Name TEXT(20), Amount CURRENCY)", "INSERT INTO T (ID, Name, Amount) VALUES (1, 'a', 5)"});
    db.execute("SELECT ID, Name, Amount * 2 AS Twice INTO Copy FROM T");
    EXPECT_EQ(db.recordsAffected(), 1);
    TableDef def = db.tableDef("Copy");
    ASSERT_EQ(def.fields.size(), 3);
    EXPECT_EQ(def.fields[0].type, FieldType::Long);
    EXPECT_EQ(def.fields[1].type, FieldType::Text);
    EXPECT_EQ(def.fields[1].size, 20);
    EXPECT_EQ(db.scalar("SELECT Twice FROM Copy").toDouble(), 10);
    EXPECT_JET_ERROR(db.execute("SELECT ID INTO Copy FROM T"), ErrObjectExists);
}

TEST_F(DaoTest, TransactionsNestAsJet) {
    run({"CREATE TABLE T (ID LONG)"});
    db.beginTrans();
    db.execute("INSERT INTO T (ID) VALUES (1)");
    db.beginTrans();
    db.execute("INSERT INTO T (ID) VALUES (2)");
    db.rollback();  // only the inner work goes
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 1);
    db.beginTrans();
    db.execute("INSERT INTO T (ID) VALUES (3)");
    db.commitTrans();
    EXPECT_TRUE(db.inTransaction());
    db.rollback();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 0);
    EXPECT_JET_ERROR(db.commitTrans(), ErrNoTransaction);
    {
        Transaction t(db);
        db.execute("INSERT INTO T (ID) VALUES (4)");
    }  // not committed: rolled back
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 0);
    {
        Transaction t(db);
        db.execute("INSERT INTO T (ID) VALUES (5)");
        t.commit();
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 1);
}

TEST_F(DaoTest, AttachedDatabaseJoinsInOneStatement) {
    {
        Database other = Database::create(path("kihon.mdb"));
        other.execute("CREATE TABLE Bank (ID LONG, Name TEXT(20))");
        other.execute("INSERT INTO Bank (ID, Name) VALUES (7, 'B7')");
    }
    run({"CREATE TABLE Staff (ID LONG, BankID LONG)", "INSERT INTO Staff (ID, BankID) VALUES (1, 7)"});
    db.attach("K", path("kihon.mdb"));
    EXPECT_EQ(db.scalar("SELECT b.Name FROM Staff AS s INNER JOIN K.Bank AS b ON s.BankID = b.ID").toString(), "B7");
    db.detach("K");
    EXPECT_JET_ERROR(db.scalar("SELECT Name FROM K.Bank"), ErrTableMissing);
    EXPECT_JET_ERROR(db.attach("X", path("none.mdb")), ErrFileNotFound);
    EXPECT_FALSE(QFileInfo::exists(path("none.mdb")));
}

TEST_F(DaoTest, StatementsReachOtherDatabasesByPath) {
    {
        Database old = Database::create(path("old year.mdb"));
        old.execute("CREATE TABLE Bank (ID LONG, Name TEXT(20))");
        old.execute("INSERT INTO Bank (ID, Name) VALUES (1, 'B1')");
    }
    const QString other = path("old year.mdb");
    run({"CREATE TABLE Bank (ID LONG, Name TEXT(20))"});
    db.execute(QStringLiteral("INSERT INTO Bank SELECT * FROM Bank IN '%1'").arg(other));
    EXPECT_EQ(db.recordsAffected(), 1);
    db.execute(QStringLiteral("INSERT INTO Bank IN '%1' (ID, Name) VALUES (2, 'B2')").arg(other));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Bank IN '%1'").arg(other)).toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Bank").toInt(), 1);
    EXPECT_JET_ERROR(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Bank IN '%1'").arg(path("none.mdb"))),
                     ErrFileNotFound);
    EXPECT_FALSE(QFileInfo::exists(path("none.mdb")));
}

TEST_F(DaoTest, CompactWritesACopy) {
    run({"CREATE TABLE T (ID LONG)", "INSERT INTO T (ID) VALUES (1)"});
    db.close();
    Database::compact(path("test.mdb"), path("copy.mdb"));
    Database copy = Database::open(path("copy.mdb"));
    EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM T").toInt(), 1);
    EXPECT_JET_ERROR(Database::compact(path("test.mdb"), path("copy.mdb")), ErrDatabaseExists);

    // Free pages of deleted rows are left out of the copy; a database without any is copied whole.
    Database big = Database::open(path("test.mdb"));
    big.execute("CREATE TABLE W (ID LONG, T TEXT)");
    for (int i = 0; i < 400; ++i) big.execute("INSERT INTO W (ID, T) VALUES (?, ?)", {i, QString(200, u'x')});
    const qint64 full = QFileInfo(path("test.mdb")).size();
    big.execute("DELETE FROM W WHERE ID >= 40");
    big.close();
    Database::compact(path("test.mdb"), path("small.mdb"));
    EXPECT_LT(QFileInfo(path("small.mdb")).size(), full / 2);
    Database small = Database::open(path("small.mdb"));
    EXPECT_EQ(small.scalar("SELECT COUNT(*) FROM W").toInt(), 40);
    small.close();
    Database::compact(path("small.mdb"), path("again.mdb"));
    EXPECT_EQ(QFileInfo(path("again.mdb")).size(), QFileInfo(path("small.mdb")).size());
    EXPECT_EQ(Database::open(path("again.mdb")).scalar("SELECT Sum(ID) FROM W").toInt(), 780);
}

// A copy through the engine: the committed database with the change a transaction of this
// connection is about to make made on the copy, whole on the disk; a write the disk refuses, or a
// file another clerk holds, is told by name and leaves no copy behind.
TEST_F(DaoTest, ACopyThroughTheEngineIsWholeOrNothing) {
    run({"CREATE TABLE W (ID LONG, T MEMO)"});
    // More than one run of pages, so that the copy is written in several writes.
    db.beginTrans();
    for (int i = 0; i < 3000; ++i) db.execute("INSERT INTO W (ID, T) VALUES (?, ?)", {i, QString(500, u'x')});
    db.commitTrans();
    db.beginTrans();
    const auto open = [](Database& to) { to.execute("INSERT INTO W (ID, T) VALUES (-1, 'open')"); };
    const QString copy = path("copy.mdb");
    const qint64 size = jet::writeDatabaseCopy(db, copy, open);
    EXPECT_EQ(size, QFileInfo(copy).size());
    {
        Database c = Database::open(copy, true);
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM W").toInt(), 3001);
        jet::closeForGood(c);
    }
    EXPECT_EQ(jet::inspectDatabase(copy).damage, QStringList());
    // What the transaction wrote itself is not in the file yet: such a copy is refused.
    open(db);
    EXPECT_THROW(jet::writeDatabaseCopy(db, copy), std::logic_error);
    db.rollback();

    int writes = 0;
    pelkan::shell::fileFaultHook() = [&](pelkan::shell::FileStep s, const QString&) {
        return s == pelkan::shell::FileStep::Write && ++writes == 2 ? ENOSPC : 0;
    };
    try {
        jet::writeDatabaseCopy(db, copy);
        ADD_FAILURE() << "no failure";
    } catch (const pelkan::shell::FileError& e) {
        EXPECT_EQ(e.text(), "ファイル 'copy.mdb' を書き込めませんでした（フォルダ '" + dir.path() + "/'）。ディスクの空き容量が足りません。");
    }
    pelkan::shell::fileFaultHook() = {};
    EXPECT_GE(writes, 2);
    EXPECT_FALSE(QFileInfo::exists(copy));

    // Another clerk writing the file past the busy timeout.
    Database other = Database::open(path("test.mdb"));
    sqlite3_exec(jet::lite::nativeHandle(other), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    try {
        jet::writeDatabaseCopy(db, copy);
        ADD_FAILURE() << "no failure";
    } catch (const JetError& e) {
        EXPECT_EQ(e.number(), ErrLocked);
        EXPECT_EQ(e.text(), "更新できません。他のユーザーがロックしています（データベース 'test.mdb'、フォルダ '" + dir.path() +
                                "/'）。ほかの端末の保存や処理が終わるのを待ってから、もう一度実行してください。");
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
    sqlite3_exec(jet::lite::nativeHandle(other), "ROLLBACK", nullptr, nullptr, nullptr);
}

TEST_F(DaoTest, WorkspaceClosesItsDatabases) {
    db.close();
    Database::create(path("b.mdb")).close();
    Workspace ws;
    Database a = ws.openDatabase(path("test.mdb"));
    Database b = ws.openDatabase(path("b.mdb"));
    EXPECT_EQ(a.name(), QFileInfo(path("test.mdb")).absoluteFilePath());
    ws.close();
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(b.isOpen());
    EXPECT_JET_ERROR(a.execute("DELETE FROM T"), ErrDatabaseClosed);
}
