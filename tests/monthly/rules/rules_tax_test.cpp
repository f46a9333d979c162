// The monthly withholding tax: the worked examples on small tables, and the shipped tables
// against the printed secondary column.
#include "rules_fixture.h"

#include "app/SchemaUpgrade.h"
#include "tax/DeductionSettings.h"
#include "tax/KisoKojo.h"
#include "tax/TablePeriod.h"
#include "tax/TaxTables.h"

using namespace Qt::StringLiterals;

namespace pelkan::test {

namespace {

WithholdingTables smallTables() {
    WithholdingTables t;
    t.prefix = u"2020"_s;
    t.kojogo.name = u"2020給与所得控除後の額"_s;
    t.kojogo.rows = {{1, 100000, 0, 50000}, {2, 0, 25, 1000}};
    t.kouran.name = u"2020給与甲欄税率表"_s;
    t.kouran.rows = {{90000, yen(0), 0}, {0, Currency::fromRaw(75000), 5000}};  // 7.5%
    t.kaisa.name = u"2020給与乙欄階差表"_s;
    t.kaisa.rows = {{1, 0, 0, u"2345.67 + K * 0"_s}, {2, 500000, 0, u"K *"_s}};
    t.settings = FuyoSettings{30000, yen(2), yen(1)};
    return t;
}

}  // namespace

TEST(MonthlyTax, PrefixByProcessingYear) {
    const std::pair<int, const char*> cases[] = {{2015, "2015"}, {2016, "2016"}, {2017, "2017"}, {2018, "2017"},
                                                 {2019, "2017"}, {2020, "2020"}, {2021, "2020"}, {2014, "2015"}};
    for (const auto& [year, prefix] : cases)
        EXPECT_EQ(ProfileH27().taxPrefix(year), QString::fromLatin1(prefix)) << year;
}

TEST(MonthlyTax, WorkedExamplesOnSmallTables) {
    const WithholdingTables t = smallTables();
    struct Case {
        int year, zeikin, mode;
        qint64 taxable;
        int fuyo;
        bool spouse;
        bool computed;
        qint64 tax;
    } cases[] = {
        // D = 75,000.25 + 1,000 → 76,001; S = 3 × 30,000 + 76,001 + 40,000; B = 94,000: 7,050 − 5,000.
        {2021, 1, 0, 300001, 2, true, true, 2050},
        {2021, 1, -1, 300001, 2, true, true, 2050},
        {2021, 1, 1, 300001, 2, true, true, 2050},
        // 2019: one more person, no basic-deduction amount: S = 4 × 30,000 + 76,001, B = 104,000.
        {2019, 1, 0, 300001, 2, true, true, 2800},
        // The bound belongs to its band: B = 90,000 is taxed at 0%, 90,001 at 7.5%.
        {2021, 1, 0, 174667, 0, false, true, 0},
        {2021, 1, 0, 174668, 0, false, true, 1750},
        {2021, 1, 0, 100, 0, false, true, 0},  // a negative result shows 0
        {2021, 1, 2, 300001, 2, true, false, 0},  // 手打２ keeps the box
        {2021, 0, 0, 300001, 2, true, false, 0},  // column なし
        {2021, 2, 0, 300000, 0, false, true, 2345},  // formula band: rounded down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taxable);
        TaxInput in{c.year, c.zeikin, c.mode, yen(c.taxable), c.fuyo, c.spouse, 0};
        const TaxResult r = CalcKyuyoZei(ProfileH27(), t, in);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.computed, c.computed);
        EXPECT_EQ(r.tax, c.tax);
    }
    // A bad formula is a message, not a crash.
    const TaxResult bad = CalcKyuyoZei(ProfileH27(), t, TaxInput{2021, 2, 0, yen(600000), 0, false, 0});
    EXPECT_FALSE(bad.computed);
    EXPECT_TRUE(bad.error.contains(u"K *"_s)) << bad.error.toStdString();
}

TEST(MonthlyTax, EmploymentIncomeDeductionRoundsUp) {
    const QList<tax::KyuyoKojogoRow> rows{{1, 100, 0, 7}, {2, 200, 100, 9}, {3, 0, 25, -10}};
    EXPECT_EQ(KyuyoKojo(rows, yen(100)), yen(7));
    EXPECT_EQ(KyuyoKojo(rows, yen(150)), yen(9));            // 100%: the amount alone
    EXPECT_EQ(KyuyoKojo(rows, yen(201)), yen(41));           // 50.25 − 10 = 40.25 → 41
    EXPECT_EQ(KyuyoKojo({{1, 100, 0, 7}}, yen(101)), std::nullopt);
}

class ShippedTables : public MonthlyRulesDb {
protected:
    void install(int year) {
        const tax::InstallResult r =
            tax::installWithholdingSet(kyuyo, year, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax"));
        ASSERT_TRUE(r.complete()) << tax::installProblems(r).toStdString();
    }
    qint64 tax(int year, int zeikin, qint64 taxable, int fuyo = 0) {
        const WithholdingTables& t = cache.tables(ProfileH27().taxPrefix(year), ProfileH27());
        const TaxResult r = CalcKyuyoZei(ProfileH27(), t, TaxInput{year, zeikin, 0, yen(taxable), fuyo, false, 0});
        EXPECT_TRUE(r.computed && r.error.isEmpty()) << r.error.toStdString();
        return r.tax;
    }
};

TEST_F(ShippedTables, EveryYearSetInstallsFromTheProgramFolder) {
    for (int year : tax::withholdingSetYears())
        install(year);
    // The delivered settings row holds the statutory values.
    const WithholdingTables& t = cache.tables(u"2020"_s, ProfileH27());
    ASSERT_TRUE(t.settings);
    EXPECT_EQ(t.settings->kouranFuyo, 31667);
    EXPECT_EQ(t.settings->otsuSyu, Currency::fromRaw(25000));
    EXPECT_EQ(t.settings->otsuJu, Currency::fromRaw(15000));
    EXPECT_EQ(t.kouran.rows.at(0).rate, Currency::fromRaw(51050));  // 5.105 as the decimal it is
}

TEST_F(ShippedTables, SecondaryColumnMatchesThePrintedRows) {
    install(2020);
    install(2017);
    struct Case {
        int year;
        qint64 taxable, tax;
    } cases[] = {
        {2020, 50000, 1531},    {2020, 88000, 3200},    {2020, 99000, 3600},    {2020, 121000, 4500},
        {2020, 221000, 27400},  {2020, 299000, 53700},  {2020, 440000, 113600}, {2020, 638000, 214900},
        {2020, 731000, 255300}, {2020, 733999, 255300}, {2020, 737000, 258300}, {2020, 740000, 259800},
        {2020, 1700000, 651900}, {2020, 2000000, 789735},
        {2019, 88000, 3200},    {2019, 121000, 4500},   {2019, 221000, 27400},  {2019, 296000, 52300},
        {2019, 299000, 52900},  {2019, 380000, 77000},  {2019, 440000, 109500}, {2019, 500000, 143500},
        {2019, 638000, 214100}, {2019, 737000, 257400}, {2019, 857000, 319300}, {2019, 860000, 320900},
        {2019, 1720000, 672200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tax(c.year, 2, c.taxable), c.tax) << c.year << " " << c.taxable;
}

TEST_F(ShippedTables, PrimaryColumnAtBandEdges) {
    for (int year : {2015, 2016, 2017, 2020})
        install(year);
    struct Case {
        int year;
        qint64 taxable;
        int fuyo;
        qint64 tax;
    } cases[] = {
#include "primary_cases.inc"
    };
    for (const Case& c : cases)
        EXPECT_EQ(tax(c.year, 1, c.taxable, c.fuyo), c.tax) << c.year << " " << c.taxable << " " << c.fuyo;
}

// The electronic method rounds the exact product once. These amounts lie on the table grid where
// the tax's fraction sits just under a rounding point (10 yen in the primary column, 1 yen in the
// secondary column's formula bands): taken to four places first it would round up. Worked by hand
// from the published rates of each set (no dependants, no spouse), e.g. 2020, A = 221,838:
// D = 221,838 × 30% + 6,667 = 73,218.4 → 73,219, plus the basic 40,000: B = 108,619;
// 108,619 × 5.105% = 5,544.99995 → 5,540 (not 5,550).
TEST_F(ShippedTables, TenYenTiesRoundTheExactProductOnce) {
    for (int year : tax::withholdingSetYears())
        install(year);
    struct Case {
        const MonthlyProfile* profile;
        int year, zeikin;
        qint64 taxable, tax;
        const char* product;  // the exact figure the tax is rounded from
    } cases[] = {
        // 2013 set (2013 form): D of 平成25年, the basic deduction as one person of 31,667.
        {&ProfileH25(), 2013, 1, 221838, 5540, "108,619 x 5.105% = 5,544.99995"},
        {&ProfileH25(), 2013, 1, 369108, 14020, "218,619 x 10.21% - 8,296 = 14,024.9999"},
        {&ProfileH25(), 2013, 1, 475358, 25620, "303,619 x 20.42% - 36,374 = 25,624.9998"},
        {&ProfileH25(), 2013, 1, 795220, 83030, "584,031 x 23.483% - 54,113 = 83,034.99973"},
        {&ProfileH25(), 2013, 1, 977540, 123800, "755,329 x 33.693% - 130,688 = 123,804.99997"},
        {&ProfileH25(), 2013, 1, 1739453, 376180, "1,503,619 x 40.84% - 237,893 = 376,184.9996"},
        {&ProfileH25(), 2013, 2, 2873, 87, "2,873 x 3.063% = 87.99999"},
        {&ProfileH25(), 2013, 2, 14365, 439, "14,365 x 3.063% = 439.99995"},
        // 2015 and 2016 sets: the same B where D is the same (the caps differ above 1,200万/12).
        {&ProfileH27(), 2015, 1, 221838, 5540, "108,619 x 5.105% = 5,544.99995"},
        {&ProfileH27(), 2015, 1, 795220, 83030, "584,031 x 23.483% - 54,113 = 83,034.99973"},
        {&ProfileH27(), 2015, 1, 977540, 123800, "755,329 x 33.693% - 130,688 = 123,804.99997"},
        {&ProfileH27(), 2015, 1, 1739453, 376180, "1,503,619 x 40.84% - 237,893 = 376,184.9996"},
        {&ProfileH27(), 2015, 1, 3584416, 1130440, "3,348,582 x 45.945% - 408,061 = 1,130,444.9999"},
        {&ProfileH27(), 2015, 2, 14365, 439, "14,365 x 3.063% = 439.99995"},
        {&ProfileH27(), 2015, 2, 1734291, 677265, "670,700 + 14,291 x 45.945% = 677,265.99995"},
        {&ProfileH27(), 2016, 1, 369108, 14020, "218,619 x 10.21% - 8,296 = 14,024.9999"},
        {&ProfileH27(), 2016, 1, 1726953, 376180, "1,503,619 x 40.84% - 237,893 = 376,184.9996"},
        {&ProfileH27(), 2016, 1, 3571916, 1130440, "3,348,582 x 45.945% - 408,061 = 1,130,444.9999"},
        {&ProfileH27(), 2016, 2, 2873, 87, "2,873 x 3.063% = 87.99999"},
        {&ProfileH27(), 2016, 2, 1734291, 678165, "671,600 + 14,291 x 45.945% = 678,165.99995"},
        // 2017 set (2018): D of 平成29年, capped at 183,334 above 833,333.
        {&ProfileH27(), 2018, 1, 475358, 25620, "303,619 x 20.42% - 36,374 = 25,624.9998"},
        {&ProfileH27(), 2018, 1, 970330, 123800, "755,329 x 33.693% - 130,688 = 123,804.99997"},
        {&ProfileH27(), 2018, 1, 1718620, 376180, "1,503,619 x 40.84% - 237,893 = 376,184.9996"},
        {&ProfileH27(), 2018, 1, 3563583, 1130440, "3,348,582 x 45.945% - 408,061 = 1,130,444.9999"},
        {&ProfileH27(), 2018, 2, 14365, 439, "14,365 x 3.063% = 439.99995"},
        {&ProfileH27(), 2018, 2, 1734291, 678765, "672,200 + 14,291 x 45.945% = 678,765.99995"},
        // 2020 set (2021): D of 令和2年 plus the monthly basic deduction.
        {&ProfileH27(), 2021, 1, 221838, 5540, "108,619 x 5.105% = 5,544.99995"},
        {&ProfileH27(), 2021, 1, 369108, 14020, "218,619 x 10.21% - 8,296 = 14,024.9999"},
        {&ProfileH27(), 2021, 1, 475358, 25620, "303,619 x 20.42% - 36,374 = 25,624.9998"},
        {&ProfileH27(), 2021, 1, 786531, 83030, "584,031 x 23.483% - 54,113 = 83,034.99973"},
        {&ProfileH27(), 2021, 1, 957829, 123800, "755,329 x 33.693% - 130,688 = 123,804.99997"},
        {&ProfileH27(), 2021, 1, 1706119, 376180, "1,503,619 x 40.84% - 237,893 = 376,184.9996"},
        {&ProfileH27(), 2021, 1, 3511082, 1130440, "3,348,582 x 45.945% - 408,061 = 1,130,444.9999"},
        {&ProfileH27(), 2021, 2, 2873, 87, "2,873 x 3.063% = 87.99999"},
        {&ProfileH27(), 2021, 2, 14365, 439, "14,365 x 3.063% = 439.99995"},
        {&ProfileH27(), 2021, 2, 1714291, 658465, "651,900 + 14,291 x 45.945% = 658,465.99995"},
        // Rows without prefix (2007-2012 form): whole-percent rates, so the ties are exact halves
        // of 10 yen (up) and 5 sen below them (down).
        {&ProfileH19(), 2010, 1, 88133, 110, "2,299 x 5% = 114.95"},
        {&ProfileH19(), 2010, 1, 88134, 120, "2,300 x 5% = 115"},
        {&ProfileH19(), 2010, 1, 298953, 8140, "162,600 x 10% - 8,125 = 8,135"},
        {&ProfileH19(), 2010, 1, 790814, 80410, "580,065 x 23% - 53,000 = 80,414.95"},
        {&ProfileH19(), 2010, 1, 790186, 80290, "579,500 x 23% - 53,000 = 80,285"},
        {&ProfileH19(), 2010, 1, 971947, 119500, "750,015 x 33% - 128,000 = 119,504.95"},
        {&ProfileH19(), 2010, 2, 87999, 2639, "87,999 x 3% = 2,639.97"},
        {&ProfileH19(), 2010, 2, 860001, 295500, "295,500 + 1 x 40% = 295,500.4"},
    };
    for (const Case& c : cases) {
        const WithholdingTables& t = cache.tables(c.profile->taxPrefix(c.year), *c.profile);
        const TaxResult r = CalcKyuyoZei(*c.profile, t, TaxInput{c.year, c.zeikin, 0, yen(c.taxable), 0, false, 0});
        EXPECT_TRUE(r.computed && r.error.isEmpty()) << c.product << " " << r.error.toStdString();
        EXPECT_EQ(r.tax, c.tax) << c.year << " " << c.taxable << ": " << c.product;
    }
}

// The 2013-2014 secondary column steps over the unprefixed 甲 rates (those of 2007-2012, which
// held until 2014): over rows recorded for before 2007 its step bands are refused, naming the
// table, its period and the editor; its formula band and the primary column read the 2013 set
// alone and stay taxed.
TEST_F(ShippedTables, The2013StepTakesOnlyTheUnprefixedRatesOf2007To2012) {
    install(2013);
    const struct {
        const char* what;
        std::optional<tax::TablePeriod> recorded;
        int year, zeikin;
        qint64 taxable, tax;
        bool refused;
    } cases[] = {
        {"as delivered: the printed 乙 of 299,000-302,000", std::nullopt, 2013, 2, 300000, 52900, false},
        {"entered for 2007-2012", tax::TablePeriod{2007, 2012}, 2014, 2, 300000, 52900, false},
        {"entered for before 2007, a step band", tax::TablePeriod{0, 2006}, 2013, 2, 300000, 0, true},
        {"entered for before 2007, 2014", tax::TablePeriod{0, 2006}, 2014, 2, 88000, 0, true},
        {"entered for before 2007, the formula band", tax::TablePeriod{0, 2006}, 2013, 2, 14365, 439, false},
        {"entered for before 2007, the primary column", tax::TablePeriod{0, 2006}, 2013, 1, 221838, 5540, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (kyuyo.hasTable(tax::kPeriodTable))
            kyuyo.dropTable(tax::kPeriodTable);
        if (c.recorded)
            tax::RecordUnprefixedPeriod(kyuyo, *c.recorded);
        const WithholdingTables t = LoadWithholdingTables(kyuyo, ProfileH25().taxPrefix(c.year), ProfileH25());
        const TaxResult r = CalcKyuyoZei(ProfileH25(), t, TaxInput{c.year, c.zeikin, 0, yen(c.taxable), 0, false, 0});
        EXPECT_EQ(r.computed, !c.refused);
        EXPECT_EQ(r.tax, c.tax);
        EXPECT_EQ(r.error, c.refused ? tax::StepRatesMessage(*c.recorded, c.year) : QString()) << r.error.toStdString();
    }
    EXPECT_EQ(tax::StepRatesMessage(tax::TablePeriod{0, 2006}, 2013),
              u"登録されている税表「給与甲欄税率表」は2006年以前分のため、2013年の乙欄の所得税は計算しません。\r\n"
              u"処理年を2007年～2012年のいずれかにして、各種登録の「税表の登録」で2007年～2012年分の「給与甲欄税率表」を登録してください。"_s);
}

TEST_F(MonthlyRulesDb, TaxProblemsAreReportedAndLeaveTheBox) {
    standardLayout();
    makeModel();
    EmployeeData e = employee(300000);
    ASSERT_TRUE(model->Show(e, std::nullopt));  // no 2021 tables installed
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(u"2020給与所得控除後の額"_s)) << messages.last().toStdString();
    EXPECT_EQ(model->kojo(5), amount(0));
    model->state().kojo[5] = yen(1234);
    model->KojoEdited();
    EXPECT_EQ(model->kojo(5), amount(1234));
    EXPECT_EQ(model->state().kekka[KekkaKojoGokei], amount(1234 + 900));

    // A missing settings row names the table too.
    tax::installWithholdingSet(kyuyo, 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax"));
    kyuyo.execute(u"DELETE FROM [給与扶養・他控除]"_s);
    cache.clear();
    messages.clear();
    model->KojoEdited();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u"給与扶養・他控除"_s));
    EXPECT_EQ(model->kojo(5), amount(1234));
}

TEST_F(MonthlyRulesDb, UpgradeFillsOnlyAnAllZeroSettingsRow) {
    auto row = [&] {
        return kyuyo.scalar(u"SELECT [甲欄扶養控除] & '/' & [乙欄扶養控除] & '/' & [乙主賃掛率] & '/' & [乙従賃掛率] "
                            u"FROM [給与扶養・他控除] WHERE [ID] = 1"_s).toString();
    };
    EXPECT_EQ(row(), u"31667/31667/2.5/1.5"_s);
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"0, 0, 0, 0", u"31667/31667/2.5/1.5"},
        {u"Null, 0, Null, 0", u"31667/31667/2.5/1.5"},
        {u"30000, 0, 0, 0", u"30000/0/0/0"},
        {u"0, 0, 2, 0", u"0/0/2/0"},
    };
    for (const auto& [values, after] : cases) {
        const QStringList v = QString::fromUtf16(values).split(u", "_s);
        kyuyo.execute(u"UPDATE [給与扶養・他控除] SET [甲欄扶養控除] = %1, [乙欄扶養控除] = %2, [乙主賃掛率] = %3, "
                      u"[乙従賃掛率] = %4 WHERE [ID] = 1"_s.arg(v[0], v[1], v[2], v[3]));
        app::upgradeSchema(kyuyo, syokuin, kihon, [](const QString&, const QString&) { return QString(); });
        EXPECT_EQ(row(), QString::fromUtf16(after)) << QString::fromUtf16(values).toStdString();
    }
}

}  // namespace pelkan::test
