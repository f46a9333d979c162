/*
 * Checks the helpers that look up tables and columns and that append, rename or delete a column in
 * place. Each test gets a new database file with two small tables and one stored row, so a change
 * can be checked against both the table definition and the data. Within the column test the steps
 * build on each other: a column appended or renamed early is the one that later calls collide with
 * or delete.
 */
#include "common/SchemaEdit.h"
#include "common/SchemaHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;

namespace {

// A 事業所データ of an older shape, without the columns the upgrade appends through these helpers.
class CommonSchemaHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = jet::Database::create(dir.filePath(QStringLiteral("pelkan.mdb")));
        db.execute(QStringLiteral("CREATE TABLE 事業所データ (事業所ID LONG, 事業所名 TEXT(50), "
                                  "[賞与支給日４（月）] LONG)"));
        // The stored row lets the tests see that 本社 survives a rename and that 6 outlasts the
        // whole series of changes.
        db.execute(QStringLiteral("INSERT INTO 事業所データ (事業所ID, 事業所名, [賞与支給日４（月）]) "
                                  "VALUES (1, '本社', 6)"));
        db.execute(QStringLiteral("CREATE TABLE Kyuyo (ID LONG)"));
    }

    // Declared before db, so db is destroyed first and the folder is removed only after that.
    QTemporaryDir dir;
    jet::Database db;
};

// Case and character width both count: KYUYO and the full-width spelling are not Kyuyo, and a
// half-width 4 is not ４. A caller has to pass the name just as it is stored.
TEST_F(CommonSchemaHelpers, NamesCompareExactly) {
    EXPECT_TRUE(ExistTable(db, QStringLiteral("事業所データ")));
    EXPECT_TRUE(ExistTable(db, QStringLiteral("Kyuyo")));
    EXPECT_FALSE(ExistTable(db, QStringLiteral("KYUYO")));
    EXPECT_FALSE(ExistTable(db, QStringLiteral("ｋｙｕｙｏ")));
    EXPECT_FALSE(ExistTable(db, QStringLiteral("賞与")));

    EXPECT_TRUE(ExistColumn(db, QStringLiteral("事業所データ"), QStringLiteral("賞与支給日４（月）")));
    EXPECT_FALSE(ExistColumn(db, QStringLiteral("事業所データ"), QStringLiteral("賞与支給日4(月)")));
    EXPECT_FALSE(ExistColumn(db, QStringLiteral("事業所データ"), QStringLiteral("賞与支給日4（月）")));
    EXPECT_FALSE(ExistColumn(db, QStringLiteral("Kyuyo"), QStringLiteral("id")));
    // ExistTable answers false for a missing table, but ExistColumn throws, so a caller unsure of
    // the table asks for the table first.
    EXPECT_THROW(ExistColumn(db, QStringLiteral("賞与"), QStringLiteral("職員ID")), jet::JetError);
}

TEST_F(CommonSchemaHelpers, ColumnAppendedRenamedAndDeleted) {
    const QString table = QStringLiteral("事業所データ");
    // The action word is accepted in any of the three spellings used here; only column and table
    // names are strict about case.
    EditTableField(db, table, QStringLiteral("append"), QStringLiteral("年次更新"), jet::FieldType::Boolean);
    EditTableField(db, table, QStringLiteral("APPEND"), QStringLiteral("備考"), jet::FieldType::Text);
    EditTableField(db, table, QStringLiteral("Append"), QStringLiteral("略称"), jet::FieldType::Text, 10);
    // A size given for a Long column does no harm: the type stays Long.
    EditTableField(db, table, QStringLiteral("APPEND"), QStringLiteral("人数"), jet::FieldType::Long, 10);

    const jet::TableDef def = db.tableDef(table);
    ASSERT_NE(def.field(QStringLiteral("年次更新")), nullptr);
    ASSERT_NE(def.field(QStringLiteral("備考")), nullptr);
    EXPECT_EQ(def.field(QStringLiteral("備考"))->type, jet::FieldType::Text);
    EXPECT_EQ(def.field(QStringLiteral("備考"))->size, 255);  // the engine's default
    EXPECT_EQ(def.field(QStringLiteral("略称"))->size, 10);
    EXPECT_EQ(def.field(QStringLiteral("人数"))->type, jet::FieldType::Long);
    // A row stored before the append holds NULL in the new columns, so readers must expect NULL
    // there.
    EXPECT_TRUE(jet::isNull(db.scalar(QStringLiteral("SELECT 備考 FROM 事業所データ"))));
    EXPECT_TRUE(jet::isNull(db.scalar(QStringLiteral("SELECT 人数 FROM 事業所データ"))));

    // A field of that name exists already: the engine's error reaches the caller.
    EXPECT_THROW(EditTableField(db, table, QStringLiteral("APPEND"), QStringLiteral("備考"),
                                jet::FieldType::Text),
                 jet::JetError);

    // The rename keeps the column's data and its size of 50. The old name is gone afterwards, so
    // renaming it again throws.
    RenameColumn(db, table, QStringLiteral("事業所名"), QStringLiteral("会社名"));
    EXPECT_TRUE(ExistColumn(db, table, QStringLiteral("会社名")));
    EXPECT_FALSE(ExistColumn(db, table, QStringLiteral("事業所名")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT 会社名 FROM 事業所データ")).toString(), QStringLiteral("本社"));
    EXPECT_EQ(db.tableDef(table).field(QStringLiteral("会社名"))->size, 50);
    EXPECT_THROW(RenameColumn(db, table, QStringLiteral("事業所名"), QStringLiteral("x")), jet::JetError);
    EXPECT_THROW(RenameColumn(db, QStringLiteral("賞与"), QStringLiteral("a"), QStringLiteral("b")), jet::JetError);

    EditTableField(db, table, QStringLiteral("delete"), QStringLiteral("会社名"), jet::FieldType::Text);
    EXPECT_FALSE(ExistColumn(db, table, QStringLiteral("会社名")));
    // Deleting a column that is already gone throws; it is not passed over in silence.
    EXPECT_THROW(EditTableField(db, table, QStringLiteral("DELETE"), QStringLiteral("会社名"),
                                jet::FieldType::Text),
                 jet::JetError);

    // Any other action leaves the table alone.
    const int before = db.tableDef(table).fields.size();
    // ADD is not an action the helper knows. No error is raised, so a misspelt action shows only
    // in the unchanged number of fields.
    EditTableField(db, table, QStringLiteral("ADD"), QStringLiteral("新列"), jet::FieldType::Long);
    EXPECT_EQ(db.tableDef(table).fields.size(), before);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [賞与支給日４（月）] FROM 事業所データ")).toInt(), 6);
}

}  // namespace
