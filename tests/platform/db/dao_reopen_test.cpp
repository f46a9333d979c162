// Closing and opening the same file again: a reopened database always sees the file as it is
// now, however it was changed while closed, and a close never keeps uncommitted work.
#include "dao_fixture.h"

#include <QFileInfo>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sqlite3.h>

using namespace jet;

namespace {

// Changes a file the way another program would, without this layer.
void rawExec(const QString& file, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(raw);
}

struct ReopenTest : DaoTest {
    void SetUp() override {
        DaoTest::SetUp();
        run({"CREATE TABLE T (ID LONG, N TEXT(10))", "INSERT INTO T (ID, N) VALUES (1, 'a')"});
        // Statements and layouts the connection keeps.
        EXPECT_EQ(db.scalar("SELECT Count(*) FROM T").toInt(), 1);
        EXPECT_EQ(db.tableDef("T").fields.size(), 2);
    }
    int count(Database& d) { return d.scalar("SELECT Count(*) FROM T").toInt(); }
};

TEST_F(ReopenTest, AClosedHandleStaysClosedAndNamesItsFile) {
    const QString name = db.name();
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.name(), name);
    EXPECT_JET_ERROR(db.scalar("SELECT 1"), ErrDatabaseClosed);
    Database again = Database::open(path("test.mdb"));
    EXPECT_EQ(count(again), 1);
    EXPECT_FALSE(db.isOpen());  // the new handle does not revive the old one
}

TEST_F(ReopenTest, SeesWhatAnotherProgramChangedWhileClosed) {
    const QList<std::pair<const char*, const char*>> changes = {
        {"rows", "INSERT INTO T (ID, N) VALUES (2, 'b'); INSERT INTO T (ID, N) VALUES (3, 'c');"},
        {"a column", "ALTER TABLE T ADD COLUMN X INTEGER;"},
    };
    for (const auto& [what, sql] : changes) {
        db.close();
        rawExec(path("test.mdb"), sql);
        db = Database::open(path("test.mdb"));
        SCOPED_TRACE(what);
        EXPECT_EQ(count(db), 3);
    }
    EXPECT_EQ(db.tableDef("T").fields.size(), 3);
    Recordset rs = db.openRecordset("SELECT * FROM T", RecordsetType::Snapshot);
    EXPECT_EQ(rs.fieldCount(), 3);
}

// A change that leaves the file's size and time as they were (the time put back) is still seen,
// also by the conversions on insert, which know the table's columns.
TEST_F(ReopenTest, SeesAChangeBehindTheFilesTime) {
    EXPECT_NO_THROW(db.execute("INSERT INTO T (ID, N) VALUES (2, 'b')"));
    db.close();
    const QByteArray native = QFile::encodeName(path("test.mdb"));
    struct stat before {};
    ASSERT_EQ(::stat(native.constData(), &before), 0);
    rawExec(path("test.mdb"), "ALTER TABLE T ADD COLUMN X INTEGER;");
    const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(native.constData(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    db = Database::open(path("test.mdb"));
    EXPECT_NO_THROW(db.execute("INSERT INTO T (ID, N, X) VALUES (3, 'c', 7)"));
    EXPECT_EQ(db.scalar("SELECT X FROM T WHERE ID = 3").toInt(), 7);
}

TEST_F(ReopenTest, SeesAFileThatReplacedItWhileClosed) {
    {
        Database other = Database::create(path("other.mdb"));
        other.execute("CREATE TABLE T (ID LONG, N TEXT(10), Y TEXT(5))");
        for (int i = 0; i < 5; ++i) other.execute("INSERT INTO T (ID) VALUES (?)", {i});
    }
    db.close();
    std::filesystem::rename(QFile::encodeName(path("other.mdb")).toStdString(),
                            QFile::encodeName(path("test.mdb")).toStdString());
    db = Database::open(path("test.mdb"));
    EXPECT_EQ(count(db), 5);
    EXPECT_EQ(db.tableDef("T").fields.size(), 3);

    // Deleted and made anew under the same name.
    db.close();
    ASSERT_TRUE(QFile::remove(path("test.mdb")));
    Database::create(path("test.mdb")).execute("CREATE TABLE U (ID LONG)");
    db = Database::open(path("test.mdb"));
    EXPECT_TRUE(db.hasTable("U"));
    EXPECT_FALSE(db.hasTable("T"));
}

TEST_F(ReopenTest, CloseDropsUncommittedWork) {
    db.beginTrans();
    db.execute("INSERT INTO T (ID, N) VALUES (9, 'z')");
    db.close();
    db = Database::open(path("test.mdb"));
    EXPECT_EQ(count(db), 1);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(ReopenTest, ReadOnlyAndWritableOpensAreKeptApart) {
    db.close();
    Database ro = Database::open(path("test.mdb"), true);
    EXPECT_EQ(count(ro), 1);
    ro.close();
    db = Database::open(path("test.mdb"));
    db.execute("INSERT INTO T (ID, N) VALUES (2, 'b')");  // writable, not the read-only connection
    db.close();
    ro = Database::open(path("test.mdb"), true);
    EXPECT_EQ(count(ro), 2);
    EXPECT_ANY_THROW(ro.execute("INSERT INTO T (ID, N) VALUES (3, 'c')"));
}

TEST_F(ReopenTest, AttachedDatabasesAreGoneAfterReopen) {
    Database::create(path("b.mdb")).execute("CREATE TABLE B (ID LONG)");
    db.attach("other", path("b.mdb"));
    EXPECT_EQ(db.scalar("SELECT Count(*) FROM other.B").toInt(), 0);
    db.close();
    db = Database::open(path("test.mdb"));
    EXPECT_ANY_THROW(db.scalar("SELECT Count(*) FROM other.B"));
}

TEST_F(ReopenTest, WorkspaceCloseLetsEverythingGo) {
    Workspace ws;
    Database a = ws.openDatabase(path("test.mdb"));
    EXPECT_EQ(count(a), 1);
    db.close();
    ws.close();
    EXPECT_FALSE(a.isOpen());
    rawExec(path("test.mdb"), "INSERT INTO T (ID, N) VALUES (5, 'e');");
    EXPECT_EQ(count(db = Database::open(path("test.mdb"))), 2);
}

}  // namespace
