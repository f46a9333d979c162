#include "items/ItemTables.h"
#include "items/KyuyoKintaiModel.h"
#include "items_fixture.h"

#include "common/RecordHelpers.h"

using namespace pelkan;
using namespace pelkan::items;
using namespace pelkan::test;

namespace {

class CompleteItemTableTest : public ItemsDb {};

TEST_F(CompleteItemTableTest, AddsOnlyMissingNumbersAndNeverRenumbers) {
    struct Case { QList<int> present; int added; };
    const QString t = QStringLiteral("勤怠登録テーブル"), k = QStringLiteral("勤怠項目番号");
    jet::Database& db = dbs().DbKyuyo;
    for (const Case& c : {Case{{}, 20}, Case{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 8}, Case{{5, 9, 14}, 17},
                          Case{{3, 22}, 19}}) {
        db.execute(QStringLiteral("DELETE FROM [勤怠登録テーブル]"));
        for (int n : c.present)
            db.execute(QStringLiteral("INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [勤怠項目名]) VALUES (?, ?)"),
                       {n, QStringLiteral("勤%1").arg(n)});
        EXPECT_EQ(CompleteItemTable(db, t, k, 20), c.added);
        for (int n = 1; n <= 20; ++n) {
            const QVariant name = db.scalar(QStringLiteral("SELECT [勤怠項目名] FROM [勤怠登録テーブル] WHERE [勤怠項目番号] = ?"), {n});
            // A row keeps its number with its name; an added row has only its number.
            EXPECT_EQ(name.toString(), c.present.contains(n) ? QStringLiteral("勤%1").arg(n) : QString()) << n;
        }
        EXPECT_EQ(CountRows(db, t), 20 + (c.present.contains(22) ? 1 : 0));
    }
    // A full pay item table of 30 items gains rows 41-52 only.
    EXPECT_EQ(CompleteItemTable(db, QStringLiteral("給与登録テーブル"), QStringLiteral("給与登録項目番号"), 2 * HalfSize(30)), 12);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [給与登録項目名] FROM [給与登録テーブル] WHERE [給与登録項目番号] = 40")).toString(),
              QStringLiteral("項目40"));
}

TEST(ItemCodes, LabelsOfCodes) {
    EXPECT_EQ(GetNyuryokuKubunName(11), QStringLiteral("単価の金額入力"));
    EXPECT_EQ(GetNyuryokuKubunName(5), QString());
    EXPECT_EQ(GetZangyoKubunName(2), QStringLiteral("含む（変動）"));
    EXPECT_EQ(GetKeisanKubunName(90), QStringLiteral("自動計算"));
    EXPECT_EQ(GetKeisanKubunName(5), QString());
    EXPECT_EQ(GetKazeiKubunName(6), QString());
    EXPECT_EQ(GetKyuyoSyubetuName(5), QStringLiteral("一般（雇用保険対象外）"));
    EXPECT_EQ(GetKintaiName(0), QStringLiteral("単価を転記"));
    EXPECT_EQ(KintaiSyubetuCodes()[3].code, 11);  // excess overtime in fourth place
}

TEST(ItemCellChecks, RefusedAndAcceptedCodes) {
    const auto K = ItemPage::Kyuyo, D = ItemPage::Koujo, A = ItemPage::Kintai;
    struct Case { ItemPage page; int column; const char* text; bool accepted; QVariant stored; const char* message; };
    const QString tooLong = kNameTooLong, refused = kCodeRefused;
    const Case cases[] = {
        {K, 0, "3", false, {}, ""},                       // the number is never edited
        {K, 1, "基本給手当六", true, QStringLiteral("基本給手当六"), ""},
        {A, 1, "abcdefg", false, {}, "name"},
        {K, 1, "", true, {}, ""},
        {A, 2, "表示名がとても長い", true, QStringLiteral("表示名がとても長い"), ""},
        {K, 2, "15", true, 15.0, ""},                     // unit-price entry, stored as typed
        {D, 2, "abc", true, 0, ""},
        {K, 2, "3", true, 3, ""},
        {K, 2, "5", false, {}, "code"},                   // no code of the pay list
        {K, 2, "10", false, {}, "code"},
        {K, 2, "-1", false, {}, "code"},
        {K, 3, "4", false, {}, "code"},
        {K, 3, "2", true, 2, ""},
        {D, 3, "x", true, 0, ""},
        {A, 3, "7", false, {}, "code"},
        {A, 3, "6", true, 6, ""},
        {A, 4, "2", false, {}, "code"},
        {A, 4, "1", true, 1, ""},
        {A, 5, "12", false, {}, "code"},
        {A, 5, "11", true, 11, ""},
        {A, 5, "2.5", false, {}, "code"},
    };
    for (const Case& c : cases) {
        const CellCheck r = CheckItemCell(c.page, c.column, QString::fromUtf8(c.text));
        const std::string at = std::to_string(int(c.page)) + "/" + std::to_string(c.column) + "/" + c.text;
        EXPECT_EQ(r.accepted, c.accepted) << at;
        if (c.accepted) {
            EXPECT_EQ(r.stored, c.stored) << at;
        }
        const QString msg = std::string(c.message) == "name" ? tooLong : std::string(c.message) == "code" ? refused : QString();
        EXPECT_EQ(r.message, msg) << at;
    }
    const CellCheck unit = CheckItemCell(K, 2, QStringLiteral("15"));
    EXPECT_TRUE(unit.toFormula);
    EXPECT_EQ(unit.select, 11);
    EXPECT_EQ(CheckItemCell(K, 3, QStringLiteral("2")).select, 2);
}

}  // namespace

namespace {

// The rules' numbers are decimals of four places end to end: what the box shows is what the
// save stores, and no binary fraction decides a digit.
TEST(ItemAmounts, RuleNumbersReadAndShowAsDecimals) {
    const struct {
        const char* typed;
        const char* shown;  // empty: no number
    } cases[] = {
        {"173", "173.00"},        {"１７３．５", "173.50"}, {"2,000.5", "2000.50"}, {"173.333", "173.333"},
        {"0.1", "0.10"},          {"1.0005", "1.0005"},     {"1.00005", "1.00"},    // to four places, a half to even
        {"-2.5", "-2.50"},        {"0", "0.00"},            {"abc", ""},            {"", ""},
    };
    for (const auto& c : cases) {
        const std::optional<Currency> v = readAmount(QString::fromUtf8(c.typed));
        EXPECT_EQ(v ? FormatTankaValue(*v) : QString(), QString::fromUtf8(c.shown)) << c.typed;
    }
    EXPECT_EQ(DecimalText(Currency::fromRaw(15000)), QStringLiteral("1.5"));
    EXPECT_EQ(DecimalText(Currency::fromYen(7)), QStringLiteral("7"));
    // The column gets the double nearest the decimal, the one its text reads as.
    EXPECT_EQ(DoubleColumnValue(*readAmount(QStringLiteral("173.333"))), QVariant(173.333));
    EXPECT_EQ(DoubleColumnValue(*readAmount(QStringLiteral("0.1"))), QVariant(0.1));
}

}  // namespace
