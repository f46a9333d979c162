// The start-up upgrade of the delivered databases to the structure the program uses.
#include "app/SchemaUpgrade.h"
#include "platform/db/Native.h"
#include "common/SchemaHelpers.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using jet::FieldType;
using pelkan::app::upgradeSchema;

namespace {

// The values are indexes into db_ and the first field of each expected column or table, so their
// order must stay in step with open() and with the argument order in run().
enum Db { Kyuyo, Syokuin, Kihon };

// googletest builds a new fixture for each test, so each one starts from freshly made databases in
// a folder of its own. A test may first bring the databases into an older or damaged state with
// SQL, then calls run() and reads the result through the same open handles.
class Upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp at once and googletest then skips the test body, so no
        // database is made or opened under an invalid path.
        ASSERT_TRUE(dir_.isValid());
        pelkan::makeDeliveredDatabases(dir_.path(), 202501);
        open();
    }
    void open() {
        db_[Kyuyo] = jet::Database::open(dir_.filePath(u"pelkan.mdb"_s));
        db_[Syokuin] = jet::Database::open(dir_.filePath(u"syokuin.mdb"_s));
        db_[Kihon] = jet::Database::open(dir_.filePath(u"kihon.mdb"_s));
    }
    // Without an argument the upgrade gets a default-constructed reader. The tests that care about
    // the older settings pass a function that takes a section and a key and returns the value as
    // text.
    void run(const pelkan::app::SettingReader& settings = {}) {
        upgradeSchema(db_[Kyuyo], db_[Syokuin], db_[Kihon], settings);
    }
    jet::Database& kyuyo() { return db_[Kyuyo]; }

    // Everything that makes up the structure of the three databases, as text.
    QString schemaText() {
        // Two such texts, taken before and after a run, are equal only if the structure and the
        // row counts are equal. Values inside the rows are not part of it, so a changed figure has
        // to be tested separately.
        QString out;
        for (jet::Database& db : db_) {
            // This reads the SQLite catalogue itself, so a rewritten CREATE statement shows up
            // even where the table definitions below would read the same. The ORDER BY keeps the
            // text independent of the order in which objects were created.
            for (const QStringList& r : jet::queryNative(db, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name"))
                out += r.join(u'|') + u"|\n"_s;
            QStringList tables = db.tableNames();
            // Sorting makes the text independent of the order in which the tables are listed.
            // Fields and indexes are deliberately left in their own order below, so a moved column
            // counts as a change.
            tables.sort();
            for (const QString& t : tables) {
                const jet::TableDef def = db.tableDef(t);
                out += t + u':';
                for (const jet::FieldDef& f : def.fields)
                    out += u"%1 %2 %3 %4,"_s.arg(f.name).arg(int(f.type)).arg(f.size).arg(f.defaultValue.toString());
                for (const jet::IndexDef& ix : def.indexes)
                    out += ix.name + u'(' + ix.fields.join(u',') + u')';
                // The row count catches an upgrade that fills a table a second time: the structure
                // would be the same, but nine bonus settings would have become eighteen.
                out += u" rows "_s + db.scalar(u"SELECT COUNT(*) FROM ["_s + t + u']').toString() + u'\n';
            }
        }
        return out;
    }

    // Members are destroyed in reverse order, so the database handles in db_ go before the
    // temporary folder is removed. Declaring dir_ after db_ would delete the files under open
    // databases.
    QTemporaryDir dir_;
    jet::Database db_[3];
};

// The size is compared for Text columns only; the other types leave it at 0.
struct ColumnCase {
    Db db;
    QString table;
    QString column;
    FieldType type;
    int size = 0;
};

// Both ends are included: stem 支給 with 21 and 24 gives the four Long columns 支給21, 支給22, 支給23 and
// 支給24.
QList<ColumnCase> numberedColumns(Db db, const QString& table, const QString& stem, int from, int to) {
    QList<ColumnCase> cases;
    for (int i = from; i <= to; ++i)
        cases.append({db, table, stem + QString::number(i), FieldType::Long});
    return cases;
}

// The delivered work-table columns that hold sums of a whole business: currency, as 32 bits
// do not hold a month of some 7,000 employees.
QList<std::pair<QString, QStringList>> businessSums() {
    // A signed 32-bit column ends at 2,147,483,647, which for 7,000 employees is about 306,783
    // each; a higher average no longer fits. The list is shared: the tests use it for the expected
    // types, for the columns that exist beforehand, and for turning columns back to Long.
    return {{u"印刷用源泉総括表"_s,
             {u"総支給額"_s, u"社保控除額"_s, u"算出税額"_s, u"差引税額"_s, u"差引年税額"_s, u"不足額"_s, u"超過額"_s}},
            {u"印刷用源泉総括損失"_s, {u"給与支給"_s, u"給与税額"_s, u"賞与支給"_s, u"賞与税額"_s}},
            {u"部門別集計保険"_s,
             {u"労災常用金額"_s, u"労災臨時金額"_s, u"雇用保険金額"_s, u"内雇用高齢金額"_s, u"社保支給額"_s, u"年金支給額"_s}}};
}

// Every column the upgrade adds or renames, with the type it must have afterwards.
QList<ColumnCase> expectedColumns() {
    // The fixed part of the list names each column with its type and, for Text, its length. The
    // regular series are appended after it. A column added to the upgrade needs an entry here, or
    // no test looks at its type.
    QList<ColumnCase> c{
        {Kihon, u"銀行マスター"_s, u"本店コード"_s, FieldType::Text, 10},
        {Kihon, u"銀行マスター"_s, u"支店コード"_s, FieldType::Text, 10},
        {Kihon, u"銀行マスター"_s, u"本店フリガナ"_s, FieldType::Text, 20},
        {Kihon, u"銀行マスター"_s, u"支店フリガナ"_s, FieldType::Text, 20},
        {Kyuyo, u"事業所データ"_s, u"年次更新"_s, FieldType::Boolean},
        {Kyuyo, u"年調"_s, u"所属ID"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"配属ID"_s, FieldType::Long},
        {Kyuyo, u"事業所データ"_s, u"介護保険料率"_s, FieldType::Long},
        {Kyuyo, u"事業所データ"_s, u"社保保険料上限額"_s, FieldType::Long},
        {Kyuyo, u"事業所データ"_s, u"年金上限額"_s, FieldType::Long},
        {Kyuyo, u"事業所データ"_s, u"児童拠出金"_s, FieldType::Long},
        {Kyuyo, u"給与（月次）"_s, u"介護保険料"_s, FieldType::Long},
        {Kyuyo, u"賞与"_s, u"介護保険料"_s, FieldType::Long},
        {Kyuyo, u"部門別集計保険"_s, u"年金特別保険料"_s, FieldType::Currency},
        {Kyuyo, u"部門別集計保険"_s, u"社保特別保険料"_s, FieldType::Currency},
        {Kyuyo, u"部門別集計保険"_s, u"介護保険人数"_s, FieldType::Long},
        {Kyuyo, u"部門別集計保険"_s, u"介護保険支給額"_s, FieldType::Currency},
        {Kyuyo, u"部門別集計保険"_s, u"介護保険料"_s, FieldType::Currency},
        {Kyuyo, u"部門別集計保険"_s, u"児童拠出人数"_s, FieldType::Long},
        {Kyuyo, u"部門別集計保険"_s, u"児童拠出額"_s, FieldType::Currency},
        {Kyuyo, u"給与（月次）"_s, u"備考"_s, FieldType::Text, 100},
        {Kyuyo, u"賞与"_s, u"備考"_s, FieldType::Text, 100},
        {Kyuyo, u"印刷用賃金台帳"_s, u"（出勤回数）"_s, FieldType::Text, 10},
        {Kyuyo, u"年調"_s, u"居住開始年月日"_s, FieldType::Date},
        {Kyuyo, u"年調"_s, u"居住開始年月日（和暦）"_s, FieldType::Text, 20},
        {Kyuyo, u"事業所データ"_s, u"明細24"_s, FieldType::Boolean},
        {Kyuyo, u"印刷用源泉徴収簿"_s, u"入職年月日"_s, FieldType::Text, 255},
        {Kyuyo, u"印刷用源泉徴収簿"_s, u"退職年月日"_s, FieldType::Text, 255},
        {Kyuyo, u"年調"_s, u"住居特定_1"_s, FieldType::Integer},
        {Kyuyo, u"年調"_s, u"住居特定_2"_s, FieldType::Integer},
        {Syokuin, u"計算区分"_s, u"介護保険"_s, FieldType::Integer},
        {Kyuyo, u"印刷用賃金台帳"_s, u"出勤日数"_s, FieldType::Text, 255},
        {Kyuyo, u"印刷用賃金台帳"_s, u"有給日数"_s, FieldType::Text, 255},
        {Kyuyo, u"部門別集計保険"_s, u"労災常用金額（対象外）"_s, FieldType::Currency},
        {Kyuyo, u"部門別集計保険"_s, u"労災臨時金額（対象外）"_s, FieldType::Currency},
        {Kyuyo, u"部門別集計保険"_s, u"雇用保険金額（対象外）"_s, FieldType::Currency},
        {Kyuyo, u"部門別集計保険"_s, u"内雇用高齢金額（対象外）"_s, FieldType::Currency},
        {Kyuyo, u"事業所データ"_s, u"残業超過掛率"_s, FieldType::Long},
        {Kyuyo, u"給与マスター"_s, u"6月住民税"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"旧生命保険料"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"新生命保険料"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"新個人年金保険料"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"介護医療保険料"_s, FieldType::Long},
        {Kyuyo, u"給与マスター"_s, u"俸給表名"_s, FieldType::Text, 50},
        {Kyuyo, u"給与マスター"_s, u"俸給表_級"_s, FieldType::Long},
        {Kyuyo, u"給与マスター"_s, u"俸給表_号"_s, FieldType::Long},
        {Kyuyo, u"事業所データ"_s, u"賞与支給日４（月）"_s, FieldType::Long},
        {Kyuyo, u"事業所データ"_s, u"賞与支給日４（日）"_s, FieldType::Long},
        {Kyuyo, u"事業所データ"_s, u"賞与支給日５（月）"_s, FieldType::Long},
        {Kyuyo, u"事業所データ"_s, u"賞与支給日５（日）"_s, FieldType::Long},
        {Kyuyo, u"事業所データ"_s, u"賞与支給日６（月）"_s, FieldType::Long},
        {Kyuyo, u"事業所データ"_s, u"賞与支給日６（日）"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"年調所得税額"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"居住借入金残高"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"増改築借入金残高"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"増改築居住年月日"_s, FieldType::Date},
        {Kyuyo, u"年調"_s, u"増改築居住年月日（和暦）"_s, FieldType::Text, 20},
        {Kyuyo, u"年調"_s, u"居住区分_1"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"居住区分_2"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"非課税備考"_s, FieldType::Text, 20},
        {Kyuyo, u"印刷用源泉総括表"_s, u"非課税差額"_s, FieldType::Currency},
        {Kyuyo, u"事業所データ"_s, u"明細数"_s, FieldType::Integer},
        {Kyuyo, u"年調"_s, u"摘要欄１"_s, FieldType::Text, 100},
        {Kyuyo, u"年調"_s, u"摘要欄２"_s, FieldType::Text, 100},
        {Kyuyo, u"年調"_s, u"年調区分"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"配偶者控除"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"基礎控除額"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"所得金額調整控除額"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"給与所得調整控除後の金額"_s, FieldType::Long},
        {Kyuyo, u"年調"_s, u"所得金額調整控除申告書"_s, FieldType::Boolean},
    };
    // The monthly pay table and the bonus table get the same ten Long columns, which makes twenty
    // cases.
    for (const QString& t : {u"給与（月次）"_s, u"賞与"_s}) {
        for (const QString& n : {u"本俸"_s, u"俸給表コード"_s, u"俸給表_級"_s, u"俸給表_号"_s, u"雇用保険"_s, u"勤務種別"_s,
                                 u"給与計算"_s, u"医療保険"_s, u"年金"_s, u"介護保険"_s})
            c.append({Kyuyo, t, n, FieldType::Long});
    }
    c += numberedColumns(Kyuyo, u"給与（月次）"_s, u"支給"_s, 21, 24) + numberedColumns(Kyuyo, u"給与（月次）"_s, u"控除"_s, 21, 24);
    c += numberedColumns(Kyuyo, u"印刷用賃金台帳"_s, u"支給"_s, 21, 30) + numberedColumns(Kyuyo, u"印刷用賃金台帳"_s, u"控除"_s, 21, 30);
    c += numberedColumns(Kyuyo, u"給与マスター計算"_s, u"K"_s, 21, 30);
    // These seventeen columns are in the delivered tables already, so what counts for them is the
    // type after the upgrade and not their arrival.
    for (const auto& [table, cols] : businessSums())
        for (const QString& col : cols)
            c.append({Kyuyo, table, col, FieldType::Currency});
    return c;
}

// Every table the upgrade creates, with its columns in order.
const struct {
    // An empty column list means that only the existence of the table is checked. Where columns
    // are given, names and order must both match, but types are not compared.
    Db db;
    const char16_t* table;
    QStringList columns;
} kExpectedTables[] = {
    {Syokuin, u"印刷用銀行名", {u"職員ID"_s, u"銀行名１"_s, u"銀行名２"_s}},
    {Kyuyo, u"源泉総括非課税差額", {u"所属名"_s, u"非課税差額"_s}},
    {Kyuyo, u"T_月次パスワード", {u"処理月"_s, u"パスワード"_s}},
    {Kyuyo, u"T_賞与計算", {u"種類"_s, u"番号"_s, u"内容"_s}},
    {Kyuyo, u"P_LIST", {}},
    {Kyuyo, u"2013年調所得控除後", {u"ID"_s, u"基準額"_s, u"率"_s, u"控除額"_s}},
    {Kyuyo, u"2013年調年税額", {u"ID"_s, u"課税対象額"_s, u"税率"_s, u"控除額"_s}},
    {Kyuyo, u"2016年調所得控除後", {}},
    {Kyuyo, u"2016年調年税額", {}},
    {Kyuyo, u"2017年調所得控除後", {}},
    {Kyuyo, u"2017年調年税額", {}},
    {Kyuyo, u"2020年調所得控除後", {}},
    {Kyuyo, u"2020年調年税額", {}},
};

}  // namespace

// The test goes through three stages on the same databases: the targets are missing, one run
// brings them all, and a second run leaves the structure as it is.
TEST_F(Upgrade, DeliveredDatabasesReachTheCurrentStructure) {
    const QList<ColumnCase> columns = expectedColumns();
    // The delivered databases really are the older version: none of the targets is there yet.
    // Delivered columns that the upgrade widens or retypes.
    QStringList delivered{u"年調.摘要欄１"_s, u"年調.摘要欄２"_s, u"部門別集計保険.年金特別保険料"_s,
                          u"部門別集計保険.社保特別保険料"_s, u"部門別集計保険.介護保険人数"_s,
                          u"部門別集計保険.介護保険支給額"_s};
    // The sum columns must be excepted as well, since they exist before the upgrade. The keys have
    // the form table.column, the same form the check below builds.
    for (const auto& [table, cols] : businessSums())
        for (const QString& col : cols)
            delivered << table + u'.' + col;
    // Without this check the test could pass although the upgrade did nothing, namely if the
    // delivered databases already had a column under test.
    for (const ColumnCase& c : columns) {
        if (!delivered.contains(c.table + u'.' + c.column)) {
            EXPECT_FALSE(db_[c.db].hasField(c.table, c.column)) << c.table.toStdString() << "." << c.column.toStdString();
        }
    }
    for (const auto& t : kExpectedTables)
        EXPECT_FALSE(pelkan::ExistTable(db_[t.db], QString::fromUtf16(t.table)));

    run();

    for (const ColumnCase& c : columns) {
        const std::string where = (c.table + u'.' + c.column).toStdString();
        const jet::TableDef def = db_[c.db].tableDef(c.table);
        const jet::FieldDef* f = def.field(c.column);
        // The fatal form is needed here: with a column missing, f is null and the next lines would
        // dereference it.
        ASSERT_TRUE(f) << where;
        EXPECT_EQ(f->type, c.type) << where;
        if (c.type == FieldType::Text) {
            EXPECT_EQ(f->size, c.size) << where;
        }
    }
    // Renamed columns keep no old name.
    for (const auto& [table, old] : {std::pair{u"給与マスター"_s, u"俸給級名"_s}, {u"給与マスター"_s, u"号級名"_s},
                                     {u"給与マスター"_s, u"俸給コード"_s}})
        EXPECT_FALSE(kyuyo().hasField(table, old)) << old.toStdString();
    for (const auto& t : kExpectedTables) {
        const QString name = QString::fromUtf16(t.table);
        ASSERT_TRUE(pelkan::ExistTable(db_[t.db], name)) << name.toStdString();
        // Tables listed without columns are done once they are known to exist. P_LIST is one of
        // them and is looked at more closely below.
        if (t.columns.isEmpty())
            continue;
        QStringList names;
        for (const jet::FieldDef& f : db_[t.db].tableDef(name).fields)
            names.append(f.name);
        EXPECT_EQ(names, t.columns) << name.toStdString();
    }
    // The loop above compares names alone, so the type of this amount needs its own check.
    EXPECT_EQ(kyuyo().tableDef(u"源泉総括非課税差額"_s).field(u"非課税差額"_s)->type, FieldType::Currency);
    QStringList pList;
    for (const jet::FieldDef& f : kyuyo().tableDef(u"P_LIST"_s).fields)
        pList.append(f.name);
    // The number of columns together with the first and the last name stands in for the full list
    // of this table.
    EXPECT_EQ(pList.size(), 22);
    EXPECT_EQ(pList.first(), u"グループ番号"_s);
    EXPECT_EQ(pList.last(), u"数値_10"_s);

    // The bank columns come in their order after the delivered ones.
    QStringList bank;
    for (const jet::FieldDef& f : db_[Kihon].tableDef(u"銀行マスター"_s).fields)
        bank.append(f.name);
    EXPECT_EQ(bank.mid(bank.size() - 4),
              (QStringList{u"本店コード"_s, u"支店コード"_s, u"本店フリガナ"_s, u"支店フリガナ"_s}));

    // A second start changes nothing at all.
    const QString once = schemaText();
    run();
    EXPECT_EQ(schemaText(), once);
}

// The first run must write the default rates into the existing settings row. The second run must
// not write them again over rates that were changed in between.
TEST_F(Upgrade, NewSettingsColumnsGetTheirDefaultRatesOnce) {
    run();
    jet::Recordset rs = kyuyo().openRecordset(u"事業所データ"_s);
    // Reading the fields below needs a current record, so the test ends here if the settings table
    // has no row.
    ASSERT_FALSE(rs.eof());
    const struct {
        const char16_t* column;
        int value;
    } rates[] = {{u"社保個人料率", 4100}, {u"社保事業主料率", 4100}, {u"賞与年金料率", 6790}, {u"介護保険料率", 445},
                 {u"児童拠出金", 90},     {u"社保保険料上限額", 2000000}, {u"年金上限額", 1500000}};
    for (const auto& r : rates)
        EXPECT_EQ(rs[QString::fromUtf16(r.column)].toInt(), r.value) << QString::fromUtf16(r.column).toStdString();
    // New columns without a default rate stay Null, as here and for 明細数. The new Boolean 明細24 in
    // contrast must hold a value in the row that was already there.
    EXPECT_TRUE(rs[u"残業超過掛率"_s].isNull());
    EXPECT_FALSE(rs[u"年次更新"_s].value().toBool());
    EXPECT_FALSE(rs[u"明細24"_s].isNull());
    EXPECT_TRUE(rs[u"明細数"_s].isNull());
    // The recordset is closed before the same table is updated and upgraded again.
    rs.close();

    // A database that has the care rate keeps its own rates.
    kyuyo().execute(u"UPDATE [事業所データ] SET [社保個人料率] = 5000, [介護保険料率] = 900"_s);
    run();
    EXPECT_EQ(kyuyo().scalar(u"SELECT [社保個人料率] FROM [事業所データ]"_s).toInt(), 5000);
    EXPECT_EQ(kyuyo().scalar(u"SELECT [介護保険料率] FROM [事業所データ]"_s).toInt(), 900);
}

// Each statement before run() prepares one case that is checked after it: a group with one column
// present, older column names, a column of the older type, and tables that exist in another form.
TEST_F(Upgrade, OlderDatabaseWithSomeGroupsDoneIsCompleted) {
    // An installation upgraded by an earlier version, part of the way, some groups only half.
    db_[Kihon].execute(u"ALTER TABLE [銀行マスター] ADD COLUMN [本店コード] TEXT(10)"_s);
    db_[Kihon].execute(u"INSERT INTO [銀行マスター] ([銀行ID], [銀行名], [本店コード]) VALUES (1, 'A銀行 B支店', '0001')"_s);
    // The care rate column is what tells the upgrade that the rates were set before. With it
    // present, the missing columns of the group are added but no default is written.
    kyuyo().execute(u"ALTER TABLE [事業所データ] ADD COLUMN [介護保険料率] LONG"_s);
    kyuyo().execute(u"UPDATE [事業所データ] SET [介護保険料率] = 500, [社保個人料率] = 4800"_s);
    kyuyo().execute(u"ALTER TABLE [給与（月次）] ADD COLUMN [本俸] LONG"_s);
    kyuyo().execute(u"ALTER TABLE [給与（月次）] ADD COLUMN [号級名] LONG"_s);
    kyuyo().execute(u"INSERT INTO [給与（月次）] ([職員ID], [計算月], [本俸], [号級名]) VALUES (7, 4, 250000, 3)"_s);
    // The three values are all different, so a mix-up in the renaming shows: 俸給級名 becomes 俸給表名,
    // 号級名 becomes 俸給表_級 with 2, and 俸給コード becomes 俸給表_号 with 15.
    kyuyo().execute(u"INSERT INTO [給与マスター] ([職員ID], [俸給級名], [号級名], [俸給コード]) VALUES (7, '俸給表Ⅰ', 2, 15)"_s);
    kyuyo().alterField(u"部門別集計保険"_s, jet::fieldOf(u"社保特別保険料"_s, FieldType::Long));
    kyuyo().execute(u"INSERT INTO [部門別集計保険] ([所属名], [社保特別保険料]) VALUES ('総務', 123)"_s);
    kyuyo().execute(u"CREATE TABLE [T_賞与計算] ([種類] LONG, [番号] LONG, [内容] DOUBLE)"_s);
    kyuyo().execute(u"INSERT INTO [T_賞与計算] ([種類], [番号], [内容]) VALUES (1, 1, 3)"_s);
    kyuyo().execute(u"INSERT INTO [年調] ([職員ID], [摘要欄１]) VALUES (7, '前職あり')"_s);
    // This table has the right name but other columns, to show that the upgrade goes by the name
    // alone and does not complete an existing table.
    db_[Syokuin].execute(u"CREATE TABLE [印刷用銀行名] ([職員ID] LONG, [備考] TEXT(10))"_s);

    // The reader answers 9 to every question, so there would be settings to take over. T_賞与計算
    // exists already, and its single row must remain the only one.
    run([](const QString&, const QString&) { return u"9"_s; });

    // The half-done group is completed, the other columns of the groups arrive.
    EXPECT_TRUE(db_[Kihon].hasField(u"銀行マスター"_s, u"支店コード"_s));
    EXPECT_EQ(db_[Kihon].scalar(u"SELECT [本店コード] FROM [銀行マスター] WHERE [銀行ID] = 1"_s).toString(), u"0001"_s);
    EXPECT_TRUE(kyuyo().hasField(u"事業所データ"_s, u"年金上限額"_s));
    EXPECT_EQ(kyuyo().scalar(u"SELECT [社保個人料率] FROM [事業所データ]"_s).toInt(), 4800);
    // Null and not 1500000: the column is new, but the default rates were held back because the
    // care rate was there.
    EXPECT_TRUE(kyuyo().scalar(u"SELECT [年金上限額] FROM [事業所データ]"_s).isNull());
    EXPECT_TRUE(kyuyo().hasField(u"給与（月次）"_s, u"雇用保険"_s));
    // The older column names come across with their values.
    EXPECT_EQ(kyuyo().scalar(u"SELECT [俸給表_級] FROM [給与（月次）] WHERE [職員ID] = 7"_s).toInt(), 3);
    EXPECT_EQ(kyuyo().scalar(u"SELECT [俸給表名] FROM [給与マスター] WHERE [職員ID] = 7"_s).toString(), u"俸給表Ⅰ"_s);
    EXPECT_EQ(kyuyo().scalar(u"SELECT [俸給表_級] FROM [給与マスター] WHERE [職員ID] = 7"_s).toInt(), 2);
    EXPECT_EQ(kyuyo().scalar(u"SELECT [俸給表_号] FROM [給与マスター] WHERE [職員ID] = 7"_s).toInt(), 15);
    // A retyped work-table column is currency and keeps its rows and values.
    EXPECT_EQ(kyuyo().tableDef(u"部門別集計保険"_s).field(u"社保特別保険料"_s)->type, FieldType::Currency);
    EXPECT_EQ(kyuyo().scalar(u"SELECT [社保特別保険料] FROM [部門別集計保険] WHERE [所属名] = '総務'"_s).toDouble(), 123.0);
    // Existing tables are left as they are.
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM [T_賞与計算]"_s).toInt(), 1);
    EXPECT_FALSE(db_[Syokuin].hasField(u"印刷用銀行名"_s, u"銀行名１"_s));
    // The remark keeps its text in the wider column.
    EXPECT_EQ(kyuyo().scalar(u"SELECT [摘要欄１] FROM [年調] WHERE [職員ID] = 7"_s).toString(), u"前職あり"_s);
    EXPECT_FALSE(kyuyo().scalar(u"SELECT [所得金額調整控除申告書] FROM [年調] WHERE [職員ID] = 7"_s).toBool());
}

// An older installation keeps a business's sums in Long: each such column becomes currency with
// its table rebuilt, the rows and their figures kept, and then holds twelve-digit sums exactly.
TEST_F(Upgrade, OlderSumColumnsBecomeCurrencyKeepingTheirRows) {
    for (const auto& [table, cols] : businessSums()) {
        // All sum columns of the table are turned back to Long before the row goes in, so the
        // upgrade has to convert several columns of one table without losing what it holds.
        for (const QString& col : cols)
            kyuyo().alterField(table, jet::fieldOf(col, FieldType::Long));
        // 2147483647 is the largest value a Long can hold. It has to come through the change of
        // type unaltered.
        kyuyo().execute(u"INSERT INTO [%1] ([所属名], [%2]) VALUES ('総務', 2147483647)"_s.arg(table, cols.first()));
    }
    run();
    for (const auto& [table, cols] : businessSums()) {
        SCOPED_TRACE(table.toStdString());
        for (const QString& col : cols)
            EXPECT_EQ(kyuyo().tableDef(table).field(col)->type, FieldType::Currency) << col.toStdString();
        // Exactly one row shows that the rebuilding neither lost the row nor copied it twice.
        EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM [%1]"_s.arg(table)).toInt(), 1);
        EXPECT_EQ(kyuyo().scalar(u"SELECT [%2] FROM [%1]"_s.arg(table, cols.first())).toLongLong(), 2147483647LL);
        // The first column proves that the old value was kept; the last one proves the new range.
        // Twelve nines are more than 465 times the Long limit.
        kyuyo().execute(u"UPDATE [%1] SET [%2] = 999999999999"_s.arg(table, cols.last()));
        EXPECT_EQ(kyuyo().scalar(u"SELECT [%2] FROM [%1]"_s.arg(table, cols.last())).toLongLong(), 999999999999LL);
    }
}

// The bonus table is filled when it is created, one row for each setting asked of the reader. Kind
// 1 has five numbers, kinds 2 and 3 have two each, nine rows in all.
TEST_F(Upgrade, BonusSettingsAreSeededFromTheOlderSettings) {
    run([](const QString& section, const QString& key) {
        // One setting alone is known, key 1 in section Kijun. For the others the reader returns a
        // null string, as for an entry that does not exist.
        return section == u"Kijun"_s && key == u"1"_s ? u"0.5"_s : QString();
    });
    jet::Recordset rs = kyuyo().openRecordset(u"SELECT [種類], [番号], [内容] FROM [T_賞与計算]"_s, jet::RecordsetType::Snapshot);
    QList<std::tuple<int, int, double>> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.append({rs[0].toInt(), rs[1].toInt(), rs[2].toDouble()});
    // The known setting arrives as 0.5 in row (1, 1). A setting without a value is stored as -1,
    // not as 0 or Null.
    const QList<std::tuple<int, int, double>> expected{{1, 1, 0.5}, {1, 2, -1}, {1, 3, -1}, {1, 4, -1}, {1, 5, -1},
                                                       {2, 1, -1}, {2, 2, -1},  {3, 1, -1}, {3, 2, -1}};
    EXPECT_EQ(rows, expected);
}

TEST_F(Upgrade, NewWorkTablesTakeTheirRows) {
    run();
    db_[Syokuin].execute(u"INSERT INTO [印刷用銀行名] ([職員ID], [銀行名１], [銀行名２]) VALUES (1, 'A銀行', '')"_s);
    EXPECT_EQ(db_[Syokuin].scalar(u"SELECT [銀行名２] FROM [印刷用銀行名]"_s).toString(), QString());
    bool indexed = false;
    // One index must meet all the conditions together: the name, neither unique nor primary, and
    // 職員ID as its only field. Other indexes on the table do not matter.
    for (const jet::IndexDef& ix : db_[Syokuin].tableDef(u"印刷用銀行名"_s).indexes)
        indexed |= ix.name == u"NewIndex"_s && !ix.unique && !ix.primary && ix.fields == QStringList{u"職員ID"_s};
    EXPECT_TRUE(indexed);
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM [2013年調所得控除後]"_s).toInt(), 12);
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM [2020年調年税額]"_s).toInt(), 6);
}

// The upgrade adds 介護保険 to 計算区分, so dropping that table makes the group fail in the middle of the
// sequence. The error must reach the caller, and no later group may run.
TEST_F(Upgrade, FailingGroupStopsTheUpgradeAndLeavesNothingHalfDone) {
    db_[Syokuin].dropTable(u"計算区分"_s);
    EXPECT_THROW(run(), jet::JetError);
    // The groups before the failure are done; the later ones are not.
    EXPECT_TRUE(db_[Kihon].hasField(u"銀行マスター"_s, u"支店フリガナ"_s));
    // These columns stand directly before and after the failing one in expectedColumns(). The test
    // therefore also holds the order of the groups fixed.
    EXPECT_TRUE(kyuyo().hasField(u"年調"_s, u"住居特定_2"_s));
    EXPECT_FALSE(kyuyo().hasField(u"印刷用賃金台帳"_s, u"出勤日数"_s));
    EXPECT_FALSE(pelkan::ExistTable(kyuyo(), u"2013年調所得控除後"_s));
}

TEST_F(Upgrade, GroupIsDoneWholeOrNotAtAll) {
    // The default rates cannot be written: the rate columns added in the same group go again.
    kyuyo().deleteField(u"事業所データ"_s, u"社保個人料率"_s);
    EXPECT_THROW(run(), jet::JetError);
    // This column belongs to an earlier group and stays, so what is undone is the failing group
    // and not the whole upgrade.
    EXPECT_TRUE(kyuyo().hasField(u"事業所データ"_s, u"年次更新"_s));
    EXPECT_FALSE(kyuyo().hasField(u"事業所データ"_s, u"介護保険料率"_s));
    EXPECT_FALSE(kyuyo().hasField(u"事業所データ"_s, u"児童拠出金"_s));
}
