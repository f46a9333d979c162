// The maker of the delivered databases.
#include "dao_fixture.h"
#include "mkdb/MakeDatabases.h"
#include "support/FileModes.h"

using namespace jet;

static const QString kSchema = QStringLiteral(TEST_DATA_DIR "/schema");

TEST(DaoMkdb, SplitsSchemaStatements) {
    struct Case {
        const char* text;
        QStringList statements;
    };
    const QList<Case> cases = {
        {"CREATE TABLE A (X LONG);\nCREATE TABLE B (Y LONG);\n", {"CREATE TABLE A (X LONG)", "CREATE TABLE B (Y LONG)"}},
        {"-- only a comment\n", {}},
        {"INSERT INTO A VALUES ('a;b -- c');", {"INSERT INTO A VALUES ('a;b -- c')"}},
        {"CREATE TABLE [x;y] ([a--b] LONG); -- done", {"CREATE TABLE [x;y] ([a--b] LONG)"}},
        {"CREATE TABLE A (\n  X LONG, -- the key\n  Y LONG)", {"CREATE TABLE A (\n  X LONG, \n  Y LONG)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(pelkan::schemaStatements(QString::fromUtf8(c.text)), c.statements) << c.text;
}

TEST_F(DaoTest, MakesTheThreeDatabases) {
    const QString folder = path("data");
    QDir().mkpath(folder);
    pelkan::makeDeliveredDatabases(folder, 202503, kSchema);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"kihon.mdb", "pelkan.mdb", "syokuin.mdb"}));
    Database pelkan = Database::open(folder + "/pelkan.mdb");
    Recordset rs = pelkan.openRecordset(QStringLiteral("事業所データ"));
    EXPECT_EQ(rs[QStringLiteral("現在年度")].toInt(), 2025);
    EXPECT_EQ(rs[QStringLiteral("現在月")].toInt(), 3);
    EXPECT_EQ(rs[QStringLiteral("事業所名")].toString(), QStringLiteral("テスト; 株式会社 -- 本社"));
    Database syokuin = Database::open(folder + "/syokuin.mdb");
    EXPECT_EQ(syokuin.tableDef(QStringLiteral("基本情報")).indexes.size(), 1);
    // Existing databases are never overwritten.
    EXPECT_JET_ERROR(pelkan::makeDeliveredDatabases(folder, 202503, kSchema), ErrDatabaseExists);
    EXPECT_JET_ERROR(pelkan::makeDeliveredDatabases(folder, 202513, kSchema), ErrInvalidOperation);
}

// What the engine makes is written by the folder's other clerks too, whatever the maker's umask,
// and read by nobody else: the delivered databases and a database made while the program runs.
TEST_F(DaoTest, TheMadeDatabasesAreTheFolderClerks) {
    const pelkan::test::Umask u(022);
    const QString folder = path("data");
    QDir().mkpath(folder);
    pelkan::makeDeliveredDatabases(folder, 202503, kSchema);
    for (const char* n : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"})
        EXPECT_EQ(pelkan::test::modeOf(folder + "/" + n), 0660u) << n;
    {
        Database made = Database::create(folder + "/made.mdb");
        made.execute(QStringLiteral("CREATE TABLE [t] ([n] LONG)"));
        made.execute(QStringLiteral("INSERT INTO [t] VALUES (1)"));
    }
    EXPECT_EQ(pelkan::test::modeOf(folder + "/made.mdb"), 0660u);
}

TEST_F(DaoTest, AFailedMakeLeavesNothing) {
    const QString schema = path("schema"), folder = path("data");
    QDir().mkpath(schema);
    QDir().mkpath(folder);
    for (const char* n : {"pelkan.sql", "syokuin.sql"}) QFile::copy(kSchema + "/" + n, schema + "/" + n);
    writeFile("schema/kihon.sql", "CREATE TABLE [銀行マスター] ([銀行ID] LONG);\nCREATE TABLE [銀行マスター] ([銀行ID] LONG);\n");
    EXPECT_JET_ERROR(pelkan::makeDeliveredDatabases(folder, 202504, schema), ErrObjectExists);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(DaoTest, DeliveredSchemaRunsThroughTheLayer) {
    if (!QFileInfo::exists(pelkan::defaultSchemaFolder() + "/pelkan.sql")) GTEST_SKIP() << "no delivered schema";
    const QString folder = path("data");
    QDir().mkpath(folder);
    pelkan::makeDeliveredDatabases(folder, 202504);
    Database pelkan = Database::open(folder + "/pelkan.mdb");
    EXPECT_EQ(pelkan.scalar(QStringLiteral("SELECT [現在年度] * 100 + [現在月] FROM [事業所データ]")).toInt(), 202504);
}
