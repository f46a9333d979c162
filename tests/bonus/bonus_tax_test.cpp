// The bonus withholding: the rate table's bands, the dependants' columns, the monthly-table
// method where the rate table must not be used, and the messages of missing tables.
#include "bonus_fixture.h"

#include "platform/db/Database.h"
#include "support/DeliveredDatabases.h"

#include <QTemporaryDir>

namespace pelkan::test {
namespace {

using namespace bonus;

BonusTaxInput input(int zeikin, qint64 taxable, std::optional<qint64> prev, int fuyo = 0) {
    BonusTaxInput in;
    in.year = 2021;
    in.zeikin = zeikin;
    in.taxable = yenOf(taxable);
    in.prevKazei = prev;
    in.fuyo = fuyo;
    return in;
}

TEST(BonusTax, RateTableBandsAndColumns) {
    struct Case {
        int zeikin, fuyo, kasan;
        bool spouse;
        qint64 prev, taxable, tax;
    } cases[] = {
        {1, 0, 0, false, 70000, 500000, 10210},    // 2.042 % exactly, in decimal
        {1, 0, 0, false, 67999, 500000, 0},        // P 67 below the first bound 68
        {1, 0, 0, false, 68000, 500000, 10210},    // P equal to a bound takes the next row
        {1, 4, 0, false, 300000, 567890, 23192},   // bound 300 passed over: 4.084 %
        {1, 2, 1, true, 300000, 567890, 23192},    // 2 + own status or disabled dependant + spouse = 4
        {1, 7, 0, false, 310000, 500000, 10210},   // 7人以上 column
        {1, 8, 0, false, 310000, 500000, 10210},   // eight dependants read the same column
        {1, 6, 1, true, 310000, 500000, 10210},
        {1, 7, 0, false, 308000, 500000, 10210},
        {1, 7, 0, false, 307999, 500000, 0},
        {2, 0, 0, false, 221000, 100000, 10210},   // 乙: a bound equal to P takes its row
        {2, 0, 0, false, 222000, 100000, 20420},
        {2, 3, 0, false, 222999, 100000, 20420},   // dependants do not matter in 乙
        {1, 0, 0, false, 70000, -50000, -1021},    // a negative taxable amount floors
        // The product exact, then its whole part: 333,619 × 4.084 % = 13,624.99996 (not 13,625),
        // 308,619 × 2.042 % = 6,301.99998, 314,291 × 45.945 % = 144,400.99995.
        {1, 4, 0, false, 300000, 333619, 13624},
        {1, 0, 0, false, 70000, 308619, 6301},
        {2, 0, 0, false, 1118000, 314291, 144400},
    };
    const BonusTaxTables t = tables2020();
    monthly::WithholdingCache none;
    for (const Case& c : cases) {
        BonusTaxInput in = input(c.zeikin, c.taxable, c.prev, c.fuyo);
        in.kasanNinzu = c.kasan;
        in.spouse = c.spouse;
        const BonusTaxResult r = CalcSyoyoZei(ProfileH27(), t, none, in);
        EXPECT_TRUE(r.computed) << c.prev << " " << c.fuyo << " " << r.error.toStdString();
        EXPECT_FALSE(r.monthlyMethod);
        EXPECT_EQ(r.tax, c.tax) << c.zeikin << " " << c.prev << " " << c.fuyo;
    }
}

// The bonus table is read with 扶養親族等の数 as the month counts it: a disabled dependant, or the
// employee's own disability, is one more; 老年者 only in the years the month counted him (to
// 2004). Previous month 300,000, bonus 500,000, one dependant: the 1人 column gives 6.126 %
// (30,630), the 2人 column 4.084 % (20,420), in the tables of 2016 and of 2020 alike.
TEST(BonusTax, TheBonusTableCountsTheDependantsAsTheMonthDoes) {
    const struct {
        const char* what;
        const BonusProfile& (*profile)();
        int year;
        int kasan;  // own statuses and disabled dependants
        bool rounensya;
        qint64 tax;
    } cases[] = {
        {"2020, one dependant", &ProfileH27, 2020, 0, false, 30630},
        {"2020, the dependant disabled", &ProfileH27, 2020, 1, false, 20420},
        {"2016, one dependant", &ProfileH27, 2016, 0, false, 30630},
        {"2016, the dependant disabled", &ProfileH27, 2016, 1, false, 20420},
        {"2020, 老年者 counts no more", &ProfileH27, 2020, 0, true, 30630},
        {"2004, 老年者 counted", &ProfileSho0, 2004, 0, true, 20420},
        {"2005, 老年者 counted no more", &ProfileSho0, 2005, 0, true, 30630},
    };
    // The rows read are the same in both years' tables.
    const BonusTaxTables t = tables2020();
    monthly::WithholdingCache none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BonusTaxInput in = input(1, 500000, 300000, 1);
        in.year = c.year;
        in.kasanNinzu = c.kasan;
        in.rounensya = c.rounensya;
        const BonusTaxResult r = CalcSyoyoZei(c.profile(), t, none, in);
        EXPECT_TRUE(r.computed) << r.error.toStdString();
        EXPECT_EQ(r.tax, c.tax);
        // The month's own count of the same employee.
        monthly::TaxInput m;
        m.year = c.year;
        m.fuyo = 1;
        m.kasanNinzu = c.kasan;
        m.rounensya = c.rounensya;
        const monthly::MonthlyProfile& month = c.year < 2007 ? monthly::ProfileKyu0() : monthly::ProfileH27();
        EXPECT_EQ(BonusDependants(c.profile(), in), monthly::FuyoSinzokuSu(month, m));
    }
}

TEST(BonusTax, NothingComputedWithoutAColumnOrInManualTwo) {
    const BonusTaxTables t = tables2020();
    monthly::WithholdingCache none;
    for (auto [zeikin, mode] : {std::pair{0, 0}, {3, 0}, {1, 2}, {2, 2}, {1, -1}}) {
        BonusTaxInput in = input(zeikin, 500000, 70000);
        in.mode = mode;
        const BonusTaxResult r = CalcSyoyoZei(ProfileH27(), t, none, in);
        EXPECT_FALSE(r.computed);
        EXPECT_TRUE(r.error.isEmpty());
    }
}

TEST(BonusTax, WhenTheRateTableMustNotBeUsed) {
    struct Case {
        std::optional<qint64> prev;
        qint64 taxable;
        bool monthly;
    } cases[] = {
        {std::nullopt, 100000, true},  // no previous month
        {0, 100000, true},
        {-5000, 100000, true},         // previous pay not above its insurance
        {60000, 600000, false},        // exactly ten times
        {60000, 600001, true},         // above ten times
        {300000, 500000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsesMonthlyMethod(input(1, c.taxable, c.prev)), c.monthly) << c.taxable;
}

TEST(BonusTax, MonthlyTableMethodSixOrTwelveMonths) {
    // M(x) = 5 % up to 60,000, 10 % − 3,000 above (the flat set of the fixture).
    struct Case {
        std::optional<qint64> prev;
        qint64 taxable;
        bool overSix;
        qint64 tax;
    } cases[] = {
        {std::nullopt, 600000, false, 42000},  // (M(100,000) − 0) × 6
        {std::nullopt, 600000, true, 30000},   // (M(50,000) − 0) × 12
        {-5000, 600000, false, 42000},
        {50000, 600000, false, 57000},         // (M(150,000) − M(50,000)) × 6 = (12,000 − 2,500) × 6
    };
    const BonusTaxTables t = tables2020();
    for (const Case& c : cases) {
        monthly::WithholdingCache cache;
        cache.put(flatMonthlySet(QStringLiteral("2017")));
        BonusTaxInput in = input(1, c.taxable, c.prev);
        in.year = 2019;
        in.overSixMonths = c.overSix;
        const BonusTaxResult r = CalcSyoyoZei(ProfileH27(), t, cache, in);
        EXPECT_TRUE(r.computed) << r.error.toStdString();
        EXPECT_TRUE(r.monthlyMethod);
        EXPECT_EQ(r.tax, c.tax) << c.taxable << " " << c.overSix;
    }
}

TEST(BonusTax, MissingTablesGiveAMessage) {
    monthly::WithholdingCache none;
    BonusTaxTables empty;
    empty.kouran.name = QStringLiteral("2020賞与甲欄税率表");
    empty.kouran.error = QStringLiteral("税表「2020賞与甲欄税率表」を読めません。");
    empty.otsuran.error = QStringLiteral("税表「2020賞与乙欄税率表」を読めません。");
    for (int zeikin : {1, 2}) {
        const BonusTaxResult r = CalcSyoyoZei(ProfileH27(), empty, none, input(zeikin, 500000, 300000));
        EXPECT_FALSE(r.computed);
        EXPECT_TRUE(r.error.contains(QStringLiteral("賞与"))) << r.error.toStdString();
    }
    // The monthly method without the monthly set.
    const BonusTaxResult r = CalcSyoyoZei(ProfileH27(), tables2020(), none, input(1, 500000, std::nullopt));
    EXPECT_FALSE(r.computed);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(BonusTax, LoadedFromTheDatabaseWithFullWidthColumns) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    jet::Database db = openDeliveredDatabases(dir.path(), 202106).kyuyo;
    // The year's tables come from the installer, not with the delivered databases: two rows of
    // 甲 made here, and no 乙.
    db.execute(QStringLiteral("CREATE TABLE [2020賞与甲欄税率表] ([ID] LONG, [税率] DOUBLE, [扶養０課税所得金額] LONG, "
                              "[扶養１課税所得金額] LONG, [扶養２課税所得金額] LONG, [扶養３課税所得金額] LONG, "
                              "[扶養４課税所得金額] LONG, [扶養５課税所得金額] LONG, [扶養６課税所得金額] LONG, "
                              "[扶養７課税所得金額] LONG)"));
    db.execute(QStringLiteral("INSERT INTO [2020賞与甲欄税率表] VALUES (1, 0, 68, 94, 133, 171, 210, 243, 275, 308)"));
    db.execute(QStringLiteral("INSERT INTO [2020賞与甲欄税率表] VALUES (2, 2.042, 79, 243, 269, 295, 300, 300, 333, 372)"));
    const BonusTaxTables t = LoadBonusTaxTables(db, QStringLiteral("2020"));
    ASSERT_TRUE(t.kouran.ok()) << t.kouran.error.toStdString();
    EXPECT_EQ(t.kouran.rows.size(), 2);
    EXPECT_EQ(t.kouran.rows[1].bounds[7], 372);
    EXPECT_FALSE(t.otsuran.ok());  // no 乙 table in this database
    monthly::WithholdingCache none;
    BonusTaxInput in = input(1, 500000, 310000, 8);
    EXPECT_EQ(CalcSyoyoZei(ProfileH27(), t, none, in).tax, 10210);
    EXPECT_FALSE(CalcSyoyoZei(ProfileH27(), t, none, input(2, 500000, 310000)).error.isEmpty());
    db.close();
}

}  // namespace
}  // namespace pelkan::test
