// Table definitions: types kept in the schema, exact-name tests, column changes with data kept,
// index names that belong to their table.
#include "dao_fixture.h"

using namespace jet;

// A size of 0 means no size is given. For Text it is read back as 255, as the first test shows.
static FieldDef field(const QString& name, FieldType type, int size = 0) { return fieldOf(name, type, size); }

TEST_F(DaoTest, TableDefKeepsJetTypes) {
    TableDef def;
    def.name = QStringLiteral("全型");
    // The checks below pick fields by position: 0 is the counter, 8 the Text with a size, 9 the
    // Text without one. A field put in before them shifts those numbers.
    def.fields = {field("ID", FieldType::Long), field("YN", FieldType::Boolean), field("BY", FieldType::Byte),
                  field("SH", FieldType::Integer), field("CU", FieldType::Currency), field("SI", FieldType::Single),
                  field("DO", FieldType::Double), field("DT", FieldType::Date), field("T50", FieldType::Text, 50),
                  field("T", FieldType::Text), field("ME", FieldType::Memo), field("BL", FieldType::LongBinary)};
    def.fields[0].autoIncrement = true;
    db.createTable(def);
    TableDef read = db.tableDef(QStringLiteral("全型"));
    // An assertion, because the loop below indexes the fields that were read by the count of those
    // written.
    ASSERT_EQ(read.fields.size(), def.fields.size());
    // Sizes stay out of this loop because they need not come back as given: field T goes in with 0
    // and comes back with 255.
    for (int i = 0; i < def.fields.size(); ++i) {
        EXPECT_EQ(read.fields[i].name, def.fields[i].name);
        EXPECT_EQ(read.fields[i].type, def.fields[i].type) << i;
    }
    EXPECT_TRUE(read.fields[0].autoIncrement);
    EXPECT_EQ(read.fields[8].size, 50);
    EXPECT_EQ(read.fields[9].size, 255);  // Text without a size: the engine's default

    // Statements make the same types.
    run({"CREATE TABLE S (A LONG, B INTEGER, C SHORT, D DOUBLE, E DATE, F VARCHAR(20), G BIT, H COUNTER, I MEMO)"});
    // One pair for each of the columns A to I, in order. INTEGER gives a Long and SHORT gives an
    // Integer, and COUNTER is a Long whose counting is a separate flag. A size of 0 means the size
    // is not compared.
    const QList<std::pair<FieldType, int>> expected = {
        {FieldType::Long, 0},   {FieldType::Long, 0}, {FieldType::Integer, 0}, {FieldType::Double, 0},
        {FieldType::Date, 0},   {FieldType::Text, 20}, {FieldType::Boolean, 0}, {FieldType::Long, 0},
        {FieldType::Memo, 0}};
    TableDef s = db.tableDef("S");
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.fields[i].type, expected[i].first) << i;
        if (expected[i].second) {
            EXPECT_EQ(s.fields[i].size, expected[i].second);
        }
    }
    EXPECT_TRUE(s.fields[7].autoIncrement);
}

TEST_F(DaoTest, NamesTestedExactly) {
    run({"CREATE TABLE [事業所データ] ([賞与支給日４（月）] LONG, abc TEXT(5))"});
    EXPECT_TRUE(db.hasTable(QStringLiteral("事業所データ")));
    EXPECT_FALSE(db.hasTable(QStringLiteral("事業所データ ")));
    EXPECT_TRUE(db.hasField(QStringLiteral("事業所データ"), QStringLiteral("賞与支給日４（月）")));
    // The digit and the parentheses are half-width here and full-width in the table, so an exact
    // test must tell them apart.
    EXPECT_FALSE(db.hasField(QStringLiteral("事業所データ"), QStringLiteral("賞与支給日4(月)")));
    EXPECT_TRUE(db.hasField(QStringLiteral("事業所データ"), QStringLiteral("abc")));
    EXPECT_FALSE(db.hasField(QStringLiteral("事業所データ"), QStringLiteral("ABC")));
    run({"CREATE TABLE Work (ID LONG)"});
    EXPECT_FALSE(db.hasTable("work"));
    // The order counts too: the table made first comes first, although "Work" sorts before it by
    // character code.
    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("事業所データ"), "Work"}));
    EXPECT_JET_ERROR(db.tableDef("Missing"), ErrItemNotFound);
    // A missing column is answered with false, but a missing table is an error, so a mistyped
    // table name does not pass for a missing column.
    EXPECT_JET_ERROR(db.hasField("Missing", "ID"), ErrItemNotFound);
    // The engine itself matches names as Jet does.
    EXPECT_JET_ERROR(run({"CREATE TABLE WORK (X LONG)"}), ErrObjectExists);
}

TEST_F(DaoTest, ColumnChangesKeepTheData) {
    run({"CREATE TABLE T (ID LONG, Amount LONG, Note TEXT(255))", "CREATE INDEX IDX_T ON T (ID)",
         "INSERT INTO T (ID, Amount, Note) VALUES (1, 100, 'first')",
         "INSERT INTO T (ID, Amount, Note) VALUES (2, 200, 'second')"});

    // Both columns are added while the table holds two rows. Those rows then read False in the
    // yes/no column and Null in the text column.
    db.appendField("T", field("Flag", FieldType::Boolean));
    db.appendField("T", field("Extra", FieldType::Text));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T WHERE Flag = 0").toInt(), 2);  // yes/no reads False
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T WHERE Extra IS NULL").toInt(), 2);
    EXPECT_EQ(db.tableDef("T").field("Extra")->size, 255);
    // The new name differs from Amount in letter case alone. Adding a column matches names without
    // regard to case, while hasField compares them exactly.
    EXPECT_JET_ERROR(db.appendField("T", field("amount", FieldType::Long)), ErrFieldExists);

    db.renameField("T", "Amount", QStringLiteral("金額"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [金額] FROM T WHERE ID = 2")).toInt(), 200);
    // The old and the new name are the same to a comparison that ignores case, so the column must
    // not be taken for a duplicate of itself.
    db.renameField("T", "Note", "NOTE");  // letter case only
    EXPECT_TRUE(db.hasField("T", "NOTE"));
    EXPECT_JET_ERROR(db.renameField("T", "Missing", "X"), ErrItemNotFound);

    // The definition carries the present name of the column and the wanted type; alterField finds
    // the column by that name.
    FieldDef asDouble = field(QStringLiteral("金額"), FieldType::Double);
    db.alterField("T", asDouble);
    EXPECT_EQ(db.tableDef("T").field(QStringLiteral("金額"))->type, FieldType::Double);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [金額] FROM T WHERE ID = 1")).toDouble(), 100.0);
    db.execute("ALTER TABLE T ALTER COLUMN NOTE VARCHAR(100)");
    EXPECT_EQ(db.tableDef("T").field("NOTE")->size, 100);
    EXPECT_EQ(db.scalar("SELECT NOTE FROM T WHERE ID = 2").toString(), "second");
    EXPECT_EQ(db.tableDef("T").indexes.size(), 1);  // the rebuild keeps the index

    // A value that does not fit stops the change; nothing is lost.
    EXPECT_JET_ERROR(db.alterField("T", field("NOTE", FieldType::Text, 3)), ErrFieldTooSmall);
    // The stored notes have five and six characters, so a size of 3 cannot hold them. The size
    // stays at the 100 set before, and both rows are still there.
    EXPECT_EQ(db.tableDef("T").field("NOTE")->size, 100);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 2);

    db.deleteField("T", "Extra");
    EXPECT_FALSE(db.hasField("T", "Extra"));
    EXPECT_EQ(db.scalar("SELECT NOTE FROM T WHERE ID = 1").toString(), "first");
    // ID is the column of IDX_T and is refused for that reason. Extra and Flag are in no index and
    // can go.
    EXPECT_JET_ERROR(db.deleteField("T", "ID"), ErrFieldInIndex);
    db.execute("ALTER TABLE T DROP COLUMN Flag");
    EXPECT_FALSE(db.hasField("T", "Flag"));
}

TEST_F(DaoTest, IndexNamesBelongToTheirTable) {
    // SQLite wants index names to be unique in the whole database, so NewIndex on two tables needs
    // stored names that differ from the ones reported here.
    run({"CREATE TABLE A (ID LONG, Name TEXT(10))", "CREATE TABLE B (ID LONG)", "CREATE INDEX NewIndex ON A (ID)",
         "CREATE INDEX NewIndex ON B (ID)", "CREATE UNIQUE INDEX ByName ON A (Name DESC)"});
    TableDef a = db.tableDef("A");
    ASSERT_EQ(a.indexes.size(), 2);
    EXPECT_EQ(a.indexes[0].name, "NewIndex");
    EXPECT_EQ(a.indexes[0].fields, QStringList{"ID"});
    EXPECT_EQ(a.indexes[1].name, "ByName");
    EXPECT_TRUE(a.indexes[1].unique);
    // A leading minus marks a descending column, in the definitions read as in those passed in.
    EXPECT_EQ(a.indexes[1].fields, QStringList{"-Name"});
    EXPECT_EQ(db.tableDef("B").indexes.size(), 1);
    EXPECT_JET_ERROR(run({"CREATE INDEX NewIndex ON A (Name)"}), ErrIndexExists);

    // Unique text keys compare as Jet compares text.
    run({"INSERT INTO A (ID, Name) VALUES (1, 'abc')"});
    // The IDs 1 and 2 differ and their index is not unique, so the refusal comes from ByName,
    // where 'ABC' equals 'abc'.
    EXPECT_JET_ERROR(run({"INSERT INTO A (ID, Name) VALUES (2, 'ABC')"}), ErrDuplicateKey);

    IndexDef pk;
    pk.name = "PrimaryKey";
    pk.fields = {"ID"};
    pk.primary = true;
    db.createIndex("B", pk);
    // B already has NewIndex at position 0, so the key added later is at position 1.
    EXPECT_TRUE(db.tableDef("B").indexes[1].primary);
    EXPECT_JET_ERROR(db.createIndex("B", pk), ErrIndexExists);

    // Both indexes must follow the table to its new name and still be reported under their own
    // names.
    db.renameTable("A", "A2");
    TableDef a2 = db.tableDef("A2");
    ASSERT_EQ(a2.indexes.size(), 2);
    EXPECT_EQ(a2.indexes[0].name, "NewIndex");
    db.dropIndex("A2", "NewIndex");
    EXPECT_EQ(db.tableDef("A2").indexes.size(), 1);
    // B keeps its own NewIndex and its PrimaryKey, although an index of the same name was just
    // dropped from A2.
    EXPECT_EQ(db.tableDef("B").indexes.size(), 2);
    EXPECT_JET_ERROR(db.dropIndex("A2", "NewIndex"), ErrItemNotFound);
    run({"DROP INDEX ByName ON A2"});
    EXPECT_TRUE(db.tableDef("A2").indexes.isEmpty());
}

TEST_F(DaoTest, CreateTableWithIndexesAndCounter) {
    TableDef def;
    def.name = QStringLiteral("印刷用銀行名");
    def.fields = {field(QStringLiteral("職員ID"), FieldType::Long), field(QStringLiteral("銀行名１"), FieldType::Text, 50),
                  field(QStringLiteral("銀行名２"), FieldType::Text, 50)};
    IndexDef index;
    index.name = "NewIndex";
    index.fields = {QStringLiteral("職員ID")};
    def.indexes << index;
    db.createTable(def);
    EXPECT_EQ(db.tableDef(QStringLiteral("印刷用銀行名")).indexes.size(), 1);
    db.execute(QStringLiteral("INSERT INTO [印刷用銀行名] ([職員ID], [銀行名２]) VALUES (1, '')"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [銀行名２] FROM [印刷用銀行名]")).toString(), QString(""));
    EXPECT_JET_ERROR(db.createTable(def), ErrObjectExists);

    run({"CREATE TABLE C (ID COUNTER, Name TEXT(10))", "INSERT INTO C (Name) VALUES ('a')",
         "INSERT INTO C (Name) VALUES ('b')"});
    // Neither insert names ID, so the counter gives 1 and then 2.
    EXPECT_EQ(db.scalar("SELECT MAX(ID) FROM C").toInt(), 2);

    TableDef bad;
    bad.name = "Bad!Name";
    bad.fields = {field("X", FieldType::Long)};
    EXPECT_JET_ERROR(db.createTable(bad), ErrInvalidName);
    TableDef twice;
    twice.name = "Twice";
    // X and x are one name to the engine, so a definition holding both is refused before there is
    // a table.
    twice.fields = {field("X", FieldType::Long), field("x", FieldType::Long)};
    EXPECT_JET_ERROR(db.createTable(twice), ErrFieldExists);
}
