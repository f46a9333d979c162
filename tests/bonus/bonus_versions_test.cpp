// The year versions of the bonus chain: each reads the rate tables of its years from the
// delivered database (the ones before 2013 without surtax, the 2013 set, the 2020 set), and the
// rules they share give the same figures on every version.
#include "bonus_fixture.h"

#include "platform/db/Database.h"
#include "support/DeliveredDatabases.h"
#include "tax/TablePeriod.h"
#include "tax/TaxTables.h"
#include "tax/ZeihyoProfile.h"

#include <QTemporaryDir>

namespace pelkan::test {
namespace {

using namespace bonus;

class DeliveredBonusTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        ASSERT_TRUE(dir->isValid());
        db = new jet::Database(openDeliveredDatabases(dir->path(), 201207).kyuyo);
        for (int year : {2013, 2020}) {
            const tax::InstallResult r = tax::installWithholdingSet(*db, year, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax"));
            ASSERT_TRUE(r.complete()) << tax::installProblems(r).toStdString();
        }
    }
    static void TearDownTestSuite() {
        db->close();
        delete db;
        delete dir;
    }
    static BonusTaxTables tablesOf(const BonusVersion& v) { return LoadBonusTaxTables(*db, v.profile().taxPrefix(v.year)); }
    static inline QTemporaryDir* dir = nullptr;
    static inline jet::Database* db = nullptr;
};

TEST_F(DeliveredBonusTables, TheTablesBefore2013AreDeliveredWithABoundAboveAnyPay) {
    const BonusTaxTables t = LoadBonusTaxTables(*db, QString());
    ASSERT_TRUE(t.kouran.ok()) << t.kouran.error.toStdString();
    ASSERT_TRUE(t.otsuran.ok()) << t.otsuran.error.toStdString();
    ASSERT_EQ(t.kouran.rows.size(), 19);
    ASSERT_EQ(t.otsuran.rows.size(), 4);
    EXPECT_EQ(t.kouran.rows.first().rate, Currency::fromYen(0));
    EXPECT_EQ(t.kouran.rows.last().rate, Currency::fromYen(38));  // no surtax
    EXPECT_EQ(t.otsuran.rows.last().rate, Currency::fromYen(38));
    for (int n = 0; n <= 7; ++n) {
        EXPECT_EQ(t.kouran.rows.last().bounds[n], 9999999) << n;
        for (qsizetype i = 1; i < t.kouran.rows.size(); ++i)
            EXPECT_LE(t.kouran.rows[i - 1].bounds[n], t.kouran.rows[i].bounds[n]) << n << " " << i;
    }
    EXPECT_EQ(t.otsuran.rows.last().bound, 9999999);
}

// The tax of a 500,000 yen bonus by the previous month's pay and the dependants, each version
// through the tables of its own years.
TEST_F(DeliveredBonusTables, EachVersionReadsTheTablesOfItsYears) {
    struct Case {
        const char* what;
        int zeikin, fuyo;
        qint64 prev;
        qint64 sho0, h25, h27;
    } cases[] = {
        {"甲 2人 in the 4 % band", 1, 2, 280000, 20000, 20420, 20420},
        {"甲 equal to a bound: the next row", 1, 2, 312000, 30000, 30630, 30630},
        {"甲 just below that bound", 1, 2, 311999, 20000, 20420, 20420},
        {"甲 6人", 1, 6, 440000, 30000, 30630, 30630},
        {"甲 7人", 1, 7, 440000, 20000, 20420, 20420},
        {"甲 9人 read as 7", 1, 9, 440000, 20000, 20420, 20420},
        {"甲 the last band", 1, 0, 5000000, 190000, 204200, 229725},
        {"乙 equal to a bound: that row", 2, 0, 240000, 50000, 51050, 102100},
        {"乙 above it", 2, 0, 241000, 100000, 102100, 102100},
        {"乙 the last band", 2, 0, 9000000, 190000, 204200, 229725},
    };
    monthly::WithholdingCache none;
    for (const BonusVersion& v : kBonusVersions) {
        const BonusTaxTables t = tablesOf(v);
        for (const Case& c : cases) {
            BonusTaxInput in;
            in.year = v.year;
            in.zeikin = c.zeikin;
            in.fuyo = c.fuyo;
            in.taxable = yenOf(500000);
            in.prevKazei = c.prev;
            const BonusTaxResult r = CalcSyoyoZei(v.profile(), t, none, in);
            const qint64 want = v.year < 2013 ? c.sho0 : v.year < 2015 ? c.h25 : c.h27;
            EXPECT_TRUE(r.computed) << v.name << " " << c.what << " " << r.error.toStdString();
            EXPECT_EQ(r.tax, want) << v.name << " " << c.what;
        }
    }
}

// Where the bonus table may not be used, the monthly table of the version's years is: each
// version reads its own set with its own monthly rules, in both columns. A bonus of 600,000
// with no dependants: (M(prev + 100,000) − M(prev)) × 6, M worked out by hand from the published
// computer-method tables (2007-2012: 54,167, 31,667 a person, 5 %; 2013-2014: the same with
// 5.105 %; from 2020: 45,834, 40,000, 5.105 %, the 10 yen rounding) and the printed monthly 乙
// column (99,000-101,000: 3,500 in 2007-2012, 3,600 from 2013).
TEST_F(DeliveredBonusTables, TheMonthlyMethodReadsTheMonthlyTablesOfTheYears) {
    struct Case {
        const char* what;
        int zeikin;
        std::optional<qint64> prev;
        qint64 sho0, h25, h27;
    } cases[] = {
        {"甲 without a previous month: 100,000 a month", 1, std::nullopt, 4260, 4320, 4320},
        {"乙 without a previous month", 2, std::nullopt, 21000, 21600, 21600},
        {"甲 above ten times 50,000: 150,000 against 50,000", 1, 50000, 17520, 17880, 17880},
    };
    monthly::WithholdingCache taxes(db);
    for (const BonusVersion& v : kBonusVersions) {
        const BonusTaxTables t = tablesOf(v);
        for (const Case& c : cases) {
            BonusTaxInput in;
            in.year = v.year;
            in.zeikin = c.zeikin;
            in.taxable = yenOf(600000);
            in.prevKazei = c.prev;
            const BonusTaxResult r = CalcSyoyoZei(v.profile(), t, taxes, in);
            EXPECT_TRUE(r.error.isEmpty()) << v.name << " " << c.what << " " << r.error.toStdString();
            EXPECT_TRUE(r.computed && r.monthlyMethod) << v.name << " " << c.what;
            EXPECT_EQ(r.tax, v.year < 2013 ? c.sho0 : v.year < 2015 ? c.h25 : c.h27) << v.name << " " << c.what;
        }
    }
}

// The delivered employment-income deduction of 2007-2012 is the published 電算機計算の特例 第1表
// of those years, rounded up to the yen, at every band edge.
TEST_F(DeliveredBonusTables, TheDeliveredDeductionRowsAreThePublishedTable) {
    const QList<tax::KyuyoKojogoRow> rows = tax::loadKyuyoKojogo(*db, QStringLiteral("給与所得控除後の額"));
    const struct {
        qint64 pay, deduction;
    } cases[] = {
        {100000, 54167}, {135416, 54167}, {135417, 54167},   {149999, 60000},   {150000, 60000},
        {299999, 105000}, {300000, 105000}, {549999, 155000}, {550000, 155000}, {833333, 183334},
        {833334, 183334}, {1000000, 191667}, {2000000, 241667},
    };
    for (const auto& c : cases)
        EXPECT_EQ(monthly::KyuyoKojo(rows, yenOf(c.pay)), yenOf(c.deduction)) << c.pay;
}

// The rows without prefix are delivered for 2007-2012; a change in the tax-table editor records
// the years of its version. A month up to 2012 is taxed by them only when they were recorded as
// entered for its year, on the monthly screen and on the bonus screen alike: a month before 2007
// refuses the rows as delivered, a month of 2007-2012 refuses rows entered for before 2007.
TEST_F(DeliveredBonusTables, MonthsAreTaxedOnlyByUnprefixedRowsRecordedForTheirPeriod) {
    EXPECT_EQ(tax::zeihyoUnprefixedPeriod(tax::ZeihyoVersion::Zeihyo), (tax::TablePeriod{0, 2006}));
    EXPECT_EQ(tax::zeihyoUnprefixedPeriod(tax::ZeihyoVersion::H19), (tax::TablePeriod{2007, 2012}));
    EXPECT_EQ(tax::zeihyoUnprefixedPeriod(tax::ZeihyoVersion::H25), std::nullopt);
    EXPECT_EQ(tax::UnprefixedPeriod(*db), tax::kDeliveredPeriod);
    const struct {
        const char* what;
        std::optional<tax::TablePeriod> recorded;
        int year;
        bool taxed;
    } cases[] = {
        {"as delivered, 2005", std::nullopt, 2005, false},
        {"as delivered, 2006", std::nullopt, 2006, false},
        {"as delivered, 2007", std::nullopt, 2007, true},
        {"entered for before 2007, 2005", tax::TablePeriod{0, 2006}, 2005, true},
        {"entered for before 2007, 1999", tax::TablePeriod{0, 2006}, 1999, true},
        {"entered for 2007-2012, 2006", tax::TablePeriod{2007, 2012}, 2006, false},
        // The mirror: rows entered for before 2007 tax no month of 2007-2012.
        {"entered for before 2007, 2007", tax::TablePeriod{0, 2006}, 2007, false},
        {"entered for before 2007, 2012", tax::TablePeriod{0, 2006}, 2012, false},
        {"entered for 2007-2012, 2010", tax::TablePeriod{2007, 2012}, 2010, true},
    };
    for (const auto& c : cases) {
        if (db->hasTable(QStringLiteral("T_税表期間")))
            db->dropTable(QStringLiteral("T_税表期間"));
        if (c.recorded)
            tax::RecordUnprefixedPeriod(*db, *c.recorded);
        const QString why = c.taxed ? QString() : tax::UnprefixedPeriodMessage(c.recorded.value_or(tax::kDeliveredPeriod), c.year);
        // The monthly screen of the year.
        const monthly::MonthlyProfile& mp = c.year < 2007 ? monthly::ProfileKyu0() : monthly::ProfileH19();
        const monthly::WithholdingTables mt = monthly::LoadWithholdingTables(*db, QString(), mp);
        monthly::TaxInput mi;
        mi.year = c.year;
        mi.zeikin = 1;
        mi.taxable = yenOf(300000);
        const monthly::TaxResult m = monthly::CalcKyuyoZei(mp, mt, mi);
        EXPECT_EQ(m.computed, c.taxed) << c.what;
        EXPECT_EQ(m.error, why) << c.what;
        // The bonus screen, by the bonus table and by the monthly table.
        monthly::WithholdingCache taxes(db);
        const BonusTaxTables bt = LoadBonusTaxTables(*db, QString());
        for (const std::optional<qint64> prev : {std::optional<qint64>(300000), std::optional<qint64>()}) {
            BonusTaxInput in;
            in.year = c.year;
            in.zeikin = 1;
            in.taxable = yenOf(500000);
            in.prevKazei = prev;
            const BonusTaxResult r = CalcSyoyoZei(bonus::ProfileSho0(), bt, taxes, in);
            EXPECT_EQ(r.computed, c.taxed) << c.what;
            EXPECT_EQ(r.error, why) << c.what;
        }
    }
    // The same message both ways, naming the editor.
    EXPECT_EQ(tax::UnprefixedPeriodMessage(tax::TablePeriod{0, 2006}, 2010),
              QStringLiteral("登録されている税表は2006年以前分のため、2010年の所得税は計算しません。\r\n"
                             "各種登録の「税表の登録」で2010年の税表を登録してください。"));
    db->dropTable(QStringLiteral("T_税表期間"));
}

qint64 y(const std::optional<Currency>& c) { return c ? c->toYen(Rounding::Floor) : -999999999; }

TEST(BonusVersions, BaseLineRoundsUpOnEveryVersion) {
    struct Case {
        const char* rate;
        qint64 base, expected;
    } cases[] = {
        {"1.5", 123457, 185186},  // 185,185.5 up
        {"1.001", 1000, 1001},    // whole: not pushed to the next yen
        {"2.5", 300000, 750000},
    };
    for (const BonusVersion& v : kBonusVersions)
        for (const Case& c : cases) {
            BonusChain ch(v);
            ch.emp.master[1] = c.base;
            EXPECT_EQ(y(ch.run(c.rate).sikyu[1]), c.expected) << v.name << " " << c.rate;
        }
}

TEST(BonusVersions, EmploymentPremiumOnEveryVersion) {
    struct Case {
        qint64 pay;
        int code;
        qint64 expected;
    } cases[] = {
        {444500, 1, 4000},  // 4,000.5: up to a half is dropped
        {444945, 1, 4005},  // 4,004.505
        {500500, 2, 0},     // 高齢: nothing in these years
    };
    for (const BonusVersion& v : kBonusVersions)
        for (const Case& c : cases) {
            BonusChain ch(v);
            ch.ctx.year = std::min(v.year, 2019);  // the older-worker exemption ended in April 2020
            ch.ctx.rates.rodoRitu = 9;
            ch.emp.master[1] = c.pay;
            ch.emp.koyoHoken = c.code;
            EXPECT_EQ(y(ch.run("1").kojo[1]), c.expected) << v.name << " " << c.pay;
        }
}

// Every computed premium is deducted, whichever premium lines the layout has.
TEST(BonusVersions, PremiumsCountWhateverLinesTheLayoutHas) {
    // 1,234,567 yen: health 41 ‰, care 9 ‰ and pension 91.5 ‰ of 1,234 thousand
    const qint64 kenpo = 50594, kaigo = 11106, nenkin = 112911;
    struct Case {
        const char* what;
        int kenpoRow, nenkinRow;
        qint64 line2, line3;  // -1: not written
    } cases[] = {
        {"both lines", 2, 3, kenpo + kaigo, nenkin},
        {"health line only", 2, 0, kenpo + kaigo + nenkin, -1},
        {"pension line only", 0, 3, -1, kenpo + kaigo + nenkin},
        {"neither line", 0, 0, -1, -1},
    };
    for (const BonusVersion& v : kBonusVersions)
        for (const Case& c : cases) {
            BonusChain ch(v);
            ch.layout.kenpoRow = c.kenpoRow;
            ch.layout.nenkinRow = c.nenkinRow;
            ch.ctx.rates.kenpoJogen = 2000000;
            ch.emp.master[1] = 1234567;
            ch.emp.kaigoHoken = 1;
            ch.emp.koyoHoken = 0;
            const BonusState& s = ch.run("1");
            EXPECT_EQ(s.kojo[2] ? y(s.kojo[2]) : -1, c.line2) << v.name << " " << c.what;
            EXPECT_EQ(s.kojo[3] ? y(s.kojo[3]) : -1, c.line3) << v.name << " " << c.what;
            // The insurance total and so the taxable amount carry all three premiums in every layout.
            EXPECT_EQ(y(s.kekka[KekkaSyakaiHoken]), kenpo + kaigo + nenkin) << v.name << " " << c.what;
            EXPECT_EQ(y(s.kekka[KekkaKazeiTaisyo]), 1234567 - (kenpo + kaigo + nenkin)) << v.name << " " << c.what;
        }
}

}  // namespace
}  // namespace pelkan::test
