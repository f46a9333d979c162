// The year-end rules on values: the published figures at the band edges of the built-in rows,
// the personal deductions, the annual tax with its rounding, the settlement and the print category.
#include "tax/DeductionSettings.h"
#include "tax/TaxTables.h"
#include "yearend/rules/ModuleKyoju.h"
#include "yearend/rules/NenchoData.h"
#include "yearend/rules/NenchoRules.h"

#include <gtest/gtest.h>

using namespace pelkan;
using namespace pelkan::yearend;
using namespace Qt::StringLiterals;

namespace {

// The built-in rows of a year as the lookups read them.
NenchoTables builtIn(int year) {
    NenchoTables t;
    for (const tax::NenchoKijunBuiltinRow& r : tax::nenchoKijunRows())
        t.kijun.append({r.income, r.kaisa});
    for (const tax::NenchoBuiltinRow& r : tax::nenchoKojogoRows(year))
        t.kojogo.append({r.id, Currency::fromYen(r.bound), r.rate, Currency::fromYen(r.kojo)});
    for (const tax::NenchoBuiltinRow& r : tax::nenchoNenzeiRows(year))
        t.nenzei.append({r.id, Currency::fromYen(r.bound), r.rate, Currency::fromYen(r.kojo)});
    return t;
}

NenchoKojo statutory() {
    NenchoKojo k;
    for (int i = 0; i < 9; ++i)
        k.k[i] = tax::kStatutoryNenchoKojo[i];
    return k;
}

}  // namespace

TEST(CalcKyuyoKojogo, PublishedAmountsAtTheBandEdges) {
    const struct {
        int year;
        qint64 pay;
        qint64 after;
    } cases[] = {
        {2017, 1619000, 969000},   {2017, 1619500, 969000},    {2017, 1628000, 976800},
        {2017, 6599999, 4736800},  {2020, 1628000, 1076800},   {2020, 1623999, 1072000},
        {2020, 6596000, 4836800},  {2020, 5000000, 3560000},   {2020, 8500001, 6550001},
        {2020, 550999, 0},         {2020, 551000, 1000},       {2020, 6600005, 4840004},
        // A pay of exactly 20,000,000 yen is in the table; a thousand more is beyond it.
        {2013, 20000000, 17550000}, {2016, 20000000, 17700000}, {2017, 20000000, 17800000},
        {2020, 20000000, 18050000}, {2020, 20001000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcKyuyoKojogo(builtIn(c.year), c.pay), c.after) << c.year << " " << c.pay;
}

TEST(CalcKyuyoKojogo, HalfUpUpTo6599999AndTruncatedAbove) {
    NenchoTables t;
    t.kojogo = {{1, Currency::fromYen(7000), 15, Currency()}};
    EXPECT_EQ(CalcKyuyoKojogo(t, 1000003), 850003);  // 850,002.55
    EXPECT_EQ(CalcKyuyoKojogo(t, 6599999), 5609999);  // 5,609,999.15
    EXPECT_EQ(CalcKyuyoKojogo(t, 6600003), 5610002);  // 5,610,002.55
}

TEST(CalcNenzeigaku, BandsAreInclusiveAndEveryReachableIncomeFindsOne) {
    const struct {
        int year;
        qint64 taxable;
        std::optional<qint64> tax;
    } cases[] = {
        {2020, 1950000, 97500},   {2020, 1951000, 97600},     {2020, 5000000, 572500},
        {2017, 17420000, 4212600}, {2020, 18000000, 4404000}, {2020, 18050000, 4424000},
        {2013, 17170000, 4130100}, {2013, 17171000, 4130430}, {2016, 17321000, 4179930},
        {2013, 18050000, 4424000}, {2016, 18001000, 4404400}, {2020, 40001000, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcNenzeigaku(builtIn(c.year), c.taxable, c.year), c.tax) << c.year << " " << c.taxable;
}

// Pay of 20,000,000 yen, the most the adjustment takes, with no deduction at all: every year's
// set finds the employment income and the tax band (the law's 速算表: 33 % − 1,536,000 up to
// 18,000,000, 40 % − 2,796,000 above).
TEST(CalcNenzeigaku, EveryYearsSetReachesTheTopPay) {
    const struct {
        int year;
        qint64 income;  // 20,000,000 less the law's employment-income deduction
        qint64 tax;
    } cases[] = {
        {2013, 17550000, 4255500}, {2014, 17550000, 4255500}, {2015, 17550000, 4255500},
        {2016, 17700000, 4305000}, {2017, 17800000, 4338000}, {2019, 17800000, 4338000},
        {2020, 18050000, 4424000}, {2024, 18050000, 4424000},
    };
    for (const auto& c : cases) {
        const int set = c.year >= 2020 ? 2020 : c.year >= 2017 ? 2017 : c.year >= 2016 ? 2016 : 2013;
        EXPECT_EQ(CalcKyuyoKojogo(builtIn(set), 20000000), c.income) << c.year;
        EXPECT_EQ(CalcNenzeigaku(builtIn(set), c.income, c.year), c.tax) << c.year;
    }
}

TEST(CalcNenzeigaku, RoundingByYear) {
    NenchoTables t;
    t.nenzei = {{1, Currency::fromYen(9000), 10, Currency::fromYen(97550)}};
    // The 100-yen rounding comes later, after the housing credit, in every year.
    EXPECT_EQ(CalcNenzeigaku(t, 3000000, 2013), 202450);
    EXPECT_EQ(CalcNenzeigaku(t, 3000000, 2012), 202450);
    t.nenzei = {{1, Currency::fromYen(9000), 10, Currency::fromDouble(97.55)}};  // thousands before 2007
    EXPECT_EQ(CalcNenzeigaku(t, 3000000, 2006), 202450);
}

TEST(PersonalDeductions, EachDeductionIsTheLawsAmount) {
    auto fam = [](auto change) {
        FamilyData f;
        f.ronin = f.dokyoRoshin = f.sonota = f.tokutei = f.tokuSyogai = f.dokyoTokuSyogai = f.ippanSyogai = 0;
        change(f);
        return f;
    };
    const struct {
        const char* what;
        FamilyData f;
        qint64 before2018, from2018, from2020;
    } cases[] = {
        {"nobody", fam([](FamilyData&) {}), 380000, 380000, 0},
        {"spouse 控除有", fam([](FamilyData& f) { f.haigu = 2; }), 760000, 380000, 0},
        {"spouse 老控除", fam([](FamilyData& f) { f.haigu = 3; }), 860000, 380000, 0},
        {"spouse 有控無", fam([](FamilyData& f) { f.haigu = 1; }), 380000, 380000, 0},
        {"two elderly, one at home", fam([](FamilyData& f) { f.ronin = 2, f.dokyoRoshin = 1; }), 1440000, 1440000, 1060000},
        {"a specified dependant", fam([](FamilyData& f) { f.sonota = 1, f.tokutei = 1; }), 1010000, 1010000, 630000},
        {"special disability at home", fam([](FamilyData& f) { f.tokuSyogai = 1, f.dokyoTokuSyogai = 1; }), 1130000,
         1130000, 750000},
        {"special disability apart", fam([](FamilyData& f) { f.tokuSyogai = 1; }), 780000, 780000, 400000},
        {"two disabled dependants", fam([](FamilyData& f) { f.ippanSyogai = 2; }), 920000, 920000, 540000},
        {"employee 特障", fam([](FamilyData& f) { f.syogaisya = 1; }), 780000, 780000, 400000},
        {"employee 障害", fam([](FamilyData& f) { f.syogaisya = 2; }), 650000, 650000, 270000},
        {"寡夫婦, a woman", fam([](FamilyData& f) { f.kafufu = true, f.woman = true; }), 650000, 650000, 270000},
        {"勤労学生", fam([](FamilyData& f) { f.kinroGakusei = true; }), 650000, 650000, 270000},
        {"特寡婦", fam([](FamilyData& f) { f.tokukafu = true; }), 730000, 730000, 350000},
        {"老年者 (abolished)", fam([](FamilyData& f) { f.ronensya = true; }), 380000, 380000, 0},
        {"Null 同居老親等", fam([](FamilyData& f) { f.ronin = 2, f.dokyoRoshin.reset(); }), 1140000, 1140000, 760000},
    };
    const NenchoKojo k = statutory();
    for (const auto& c : cases) {
        EXPECT_EQ(CalcKisoFuyoKojo(FuyoRule::Before2018, c.f, k, 3000000), c.before2018) << c.what;
        EXPECT_EQ(CalcKisoFuyoKojo(FuyoRule::From2018, c.f, k, 3000000), c.from2018) << c.what;
        EXPECT_EQ(CalcKisoFuyoKojo(FuyoRule::From2020, c.f, k, 3000000), c.from2020) << c.what;
    }
    EXPECT_EQ(CalcKisoFuyoKojo(FuyoRule::Before2018, std::nullopt, k, 0), 0);
    EXPECT_EQ(FuyoRuleOf(2017), FuyoRule::Before2018);
    EXPECT_EQ(FuyoRuleOf(2019), FuyoRule::From2018);
    EXPECT_EQ(FuyoRuleOf(2020), FuyoRule::From2020);
}

// From 2020 a widow or a widower with a child is a single parent, a widow without one keeps the
// widow's amount, and both end above 5,000,000 of income; before 2020 the flags count as they are.
TEST(PersonalDeductions, WidowOrSingleParentByTheYear) {
    const struct {
        const char* what;
        bool woman, kafufu, tokukafu;
        qint64 nensyo, sonota, income;
        qint64 in2019, in2020;  // the employee's own amount beyond the dependants'
        WidowDeduction status;
    } cases[] = {
        {"widow, no child", true, true, false, 0, 0, 3000000, 270000, 270000, WidowDeduction::Widow},
        {"widow, a child under 16", true, true, false, 1, 0, 3000000, 270000, 350000, WidowDeduction::SingleParent},
        {"widow, a child of 16 or more", true, true, false, 0, 1, 3000000, 270000, 350000, WidowDeduction::SingleParent},
        {"widower, a child", false, true, false, 1, 0, 3000000, 270000, 350000, WidowDeduction::SingleParent},
        {"widower, no child", false, true, false, 0, 0, 3000000, 270000, 0, WidowDeduction::None},
        {"single-parent flag, a man", false, false, true, 1, 0, 3000000, 350000, 350000, WidowDeduction::SingleParent},
        {"single-parent flag, a woman", true, false, true, 0, 1, 3000000, 350000, 350000, WidowDeduction::SingleParent},
        {"both flags count once from 2020", true, true, true, 1, 0, 3000000, 620000, 350000, WidowDeduction::SingleParent},
        {"widow at the income limit", true, true, false, 0, 0, 5000000, 270000, 270000, WidowDeduction::Widow},
        {"widow a yen above it", true, true, false, 0, 0, 5000001, 270000, 0, WidowDeduction::None},
        {"single parent a yen above it", false, true, false, 1, 0, 5000001, 270000, 0, WidowDeduction::None},
        {"neither flag", true, false, false, 1, 0, 3000000, 0, 0, WidowDeduction::None},
    };
    const NenchoKojo k = statutory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FamilyData f;
        f.ronin = f.dokyoRoshin = f.tokutei = f.tokuSyogai = f.dokyoTokuSyogai = f.ippanSyogai = 0;
        f.woman = c.woman, f.kafufu = c.kafufu, f.tokukafu = c.tokukafu, f.nensyo = c.nensyo, f.sonota = c.sonota;
        FamilyData none = f;
        none.kafufu = none.tokukafu = false;
        const qint64 dependants2019 = CalcKisoFuyoKojo(FuyoRule::From2018, none, k, c.income);
        const qint64 dependants2020 = CalcKisoFuyoKojo(FuyoRule::From2020, none, k, c.income);
        EXPECT_EQ(CalcKisoFuyoKojo(FuyoRule::From2018, f, k, c.income) - dependants2019, c.in2019);
        EXPECT_EQ(CalcKisoFuyoKojo(FuyoRule::Before2018, f, k, c.income) - CalcKisoFuyoKojo(FuyoRule::Before2018, none, k, c.income),
                  c.in2019);
        EXPECT_EQ(CalcKisoFuyoKojo(FuyoRule::From2020, f, k, c.income) - dependants2020, c.in2020);
        EXPECT_EQ(WidowDeductionFrom2020(f, c.income), c.status);
    }
}

TEST(PersonalDeductions, SpouseByTheEmployeesIncome) {
    const struct {
        int haigu;
        qint64 income;
        int kubun;
        qint64 yen;
    } cases[] = {
        {2, 9000000, 1, 380000},  {2, 9000001, 2, 260000},  {2, 10000000, 3, 130000}, {2, 10000001, 99, 0},
        {3, 9000000, 1, 480000},  {3, 9500000, 2, 320000},  {3, 9500001, 3, 160000},  {3, 12000000, 99, 0},
        {1, 5000000, 0, 0},       {0, 5000000, 0, 0},
    };
    for (const auto& c : cases) {
        FamilyData f;
        f.haigu = c.haigu;
        int kubun = 0;
        EXPECT_EQ(CalcHaigusyaKojo(f, c.income, kubun), c.yen) << c.haigu << " " << c.income;
        EXPECT_EQ(kubun, c.kubun) << c.haigu << " " << c.income;
    }
    int kubun = 7;
    EXPECT_EQ(CalcHaigusyaKojo(std::nullopt, 1000000, kubun), 0);
    EXPECT_EQ(kubun, 7);
}

TEST(PersonalDeductions, BasicAndAdjustmentDeductionsOf2020) {
    const std::pair<qint64, qint64> kiso[] = {{24000000, 480000}, {24000001, 320000}, {24500000, 320000},
                                              {24500001, 160000}, {25000000, 160000}, {25000001, 0}};
    for (const auto& [income, yen] : kiso)
        EXPECT_EQ(CalcKisoKojo(2020, income), yen) << income;
    const struct {
        qint64 pay;
        bool declared;
        qint64 adj;
    } adj[] = {{9000000, true, 50000}, {8500001, true, 1},      {12000000, true, 150000},
               {8000000, true, 0},     {9000000, false, 0},    {8500000, true, 0}};
    for (const auto& c : adj)
        EXPECT_EQ(CalcSyotokuChoseiKojo(c.pay, c.declared), c.adj) << c.pay;
    EXPECT_EQ(KazeiTaisyo(3456789, 1000000), 2456000);
    EXPECT_EQ(KazeiTaisyo(900000, 1000000), 0);
}

TEST(CalcTax, HousingCreditSurtaxAndSpecialReduction) {
    const struct {
        const char* what;
        int year;
        qint64 nenzei, jutaku, tokki, gensen;
        int ritu;
        qint64 jogen;
        qint64 sasihiki;
        std::optional<qint64> syotoku;
        qint64 genzei, final, kabusoku;
    } cases[] = {
        {"surtax", 2020, 100000, 0, 0, 0, 0, 0, 102100, 100000, 0, 102100, -102100},
        {"102.1 % down to 100 yen", 2020, 123400, 0, 0, 125900, 0, 0, 125900, 123400, 0, 125900, 0},
        {"credit above the tax", 2020, 50000, 80000, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"credit above the tax before 2013", 2012, 50000, 80000, 0, 0, 0, 0, 0, std::nullopt, 0, 0, 0},
        {"no surtax before 2013", 2012, 123400, 3400, 0, 130000, 0, 0, 120000, std::nullopt, 0, 120000, 10000},
        {"typed reduction above the tax", 2020, 100000, 0, 200000, 0, 0, 0, 102100, 100000, 200000, 0, 0},
        {"rate with its cap", 2020, 244858, 0, 0, 0, 20, 30000, 250000, 244858, 30000, 220000, -220000},
        {"rate with a cap of 0", 2020, 244858, 0, 0, 0, 20, 0, 250000, 244858, 0, 250000, -250000},
        {"rate rounded to 100 yen", 2012, 123456, 0, 0, 0, 10, 1000000, 123400, std::nullopt, 12340, 111000, -111000},
        // Before 2013 the tax less the credit is rounded down to 100 yen, not the tax before it.
        {"credit, then 100 yen before 2013", 2012, 13000, 12345, 0, 0, 0, 0, 600, std::nullopt, 0, 600, -600},
        {"an odd tax before 2013", 2012, 202450, 0, 0, 0, 0, 0, 202400, std::nullopt, 0, 202400, -202400},
        {"over-withheld", 2012, 280000, 0, 0, 300000, 0, 0, 280000, std::nullopt, 0, 280000, 20000},
        {"under-withheld", 2012, 280000, 0, 0, 250000, 0, 0, 280000, std::nullopt, 0, 280000, -30000},
    };
    for (const auto& c : cases) {
        const TaxResult r =
            CalcTax(c.nenzei, {0, c.jutaku, c.tokki, c.gensen, c.year, c.ritu, c.jogen});
        EXPECT_EQ(r.nenzei, c.nenzei) << c.what;
        EXPECT_EQ(r.sasihiki, c.sasihiki) << c.what;
        EXPECT_EQ(r.nenchoSyotokuzei, c.syotoku) << c.what;
        EXPECT_EQ(r.tokubetuGenzei, c.genzei) << c.what;
        EXPECT_EQ(r.tokugenSasihiki, c.final) << c.what;
        EXPECT_EQ(r.kabusoku, c.kabusoku) << c.what;
    }
}

TEST(December, AppropriationSplitAndLineNumbers) {
    EXPECT_EQ(JutoKingaku(20000, 15000), 15000);
    EXPECT_EQ(JutoKingaku(10000, 15000), 10000);
    EXPECT_EQ(JutoKingaku(-30000, 15000), 0);
    EXPECT_EQ(JutoKingaku(20000, 0), 0);
    using P = std::pair<qint64, qint64>;
    EXPECT_EQ(SplitPayment(250050, 2), (P{50, 250000}));
    EXPECT_EQ(SplitPayment(250050, 4), (P{50, 250000}));
    EXPECT_EQ(SplitPayment(123456, 3), (P{456, 123000}));
    EXPECT_EQ(SplitPayment(123456, 0), (P{0, 123456}));
    EXPECT_EQ(SplitPayment(123456, 1), (P{123456, 0}));
    EXPECT_EQ(SplitPayment(-150, 2), (P{50, -200}));
    EXPECT_EQ(SplitPayment(123456, 5), std::nullopt);
    EXPECT_EQ(DeductionBase(false, 20), 20);
    EXPECT_EQ(DeductionBase(false, 24), 24);
    EXPECT_EQ(DeductionBase(false, 30), 30);
    EXPECT_EQ(DeductionBase(false, 0), 20);
    EXPECT_EQ(DeductionBase(true, 30), 20);
}

TEST(December, SettlementReplacesTheAdjustmentLine) {
    DecemberRow row;
    for (int k = 1; k <= 24; ++k)
        row.kojo[k] = 0;
    row.kojo[1] = 15000;
    row.sikyuGokei = 300000;
    row.kojoGokei = 15000;
    QList<int> lines;
    const SettleItems items{42, 48};
    ASSERT_TRUE(SettleDecember(row, items, 24, 3, 20000, &lines));
    EXPECT_EQ(lines, (QList<int>{18, 24}));
    EXPECT_EQ(row.kojo[18], -20000);
    EXPECT_EQ(row.kojoGokei, -5000);
    EXPECT_EQ(row.kojo[24], -5000);
    EXPECT_EQ(row.sasihiki, 305000);
    EXPECT_EQ(row.genkin, 305000);
    EXPECT_EQ(row.furikomi, 0);
    // Again with an under-withholding: the first adjustment is taken out, not added to.
    ASSERT_TRUE(SettleDecember(row, items, 24, 3, -30000, &lines));
    EXPECT_EQ(row.kojo[18], 30000);
    EXPECT_EQ(row.kojoGokei, 45000);
    EXPECT_EQ(row.sasihiki, 255000);
    // Code 5 keeps the split; no total item writes no total line.
    row.furikomi = 1, row.genkin = 2;
    ASSERT_TRUE(SettleDecember(row, {42, 0}, 24, 5, 0, &lines));
    EXPECT_EQ(lines, QList<int>{18});
    EXPECT_EQ(row.kojoGokei, 15000);
    EXPECT_EQ(row.furikomi, 1);
    EXPECT_EQ(row.genkin, 2);
}

// The settlement's lines must be among the layout's deduction lines: as many as its pay lines
// (20 on the bonus), whatever columns the December table has.
TEST(December, TheRefundLineIsOneOfTheLayoutsDeductionLines) {
    const struct {
        SettleItems items;
        int base;
        bool settles;
    } cases[] = {
        {{42, 48}, 24, true},   // lines 18 and 24 of 24
        {{21, 0}, 20, true},    // the first deduction line
        {{40, 0}, 20, true},    // the last of 20
        {{20, 0}, 20, false},   // a pay line
        {{41, 0}, 20, false},   // line 21 of a 20-item payslip
        {{45, 0}, 20, false},   // line 25: within 30, but on no 20-item payslip
        {{38, 48}, 20, false},  // the total's line 28 of 20
        {{60, 0}, 30, true},    // line 30 of 30
        {{52, 0}, 24, false},   // line 28 of 24
        {{0, 48}, 24, false},   // no refund line
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettlesInLayout(c.items, c.base), c.settles) << c.items.kanpu << " " << c.items.kojoGokei << " " << c.base;
}

TEST(December, LinesThatCannotBeAddressedLeaveTheRow) {
    DecemberRow row;
    for (int k = 1; k <= 20; ++k)
        row.kojo[k] = 0;
    row.kojoGokei = 100;
    const struct {
        SettleItems items;
        int base;
        bool settled;
        int line;
    } cases[] = {
        {{0, 0}, 20, false, 0},    // no refund item in the layout
        {{38, 0}, 20, true, 18},   // 20 items: item 38 is line 18
        {{58, 0}, 30, false, 0},   // 30 items: line 28, but the row has 20 lines
        {{15, 0}, 20, false, 0},   // a pay item
        {{38, 55}, 20, false, 0},  // the total item beyond the row
    };
    for (const auto& c : cases) {
        DecemberRow r = row;
        QList<int> lines;
        EXPECT_EQ(SettleDecember(r, c.items, c.base, 1, 700, &lines), c.settled) << c.items.kanpu;
        if (c.settled)
            EXPECT_EQ(r.kojo[c.line], -700);
        else
            EXPECT_EQ(r.kojoGokei, 100);
    }
}

TEST(PrintCategory, ByEmploymentTaxColumnAndDates) {
    auto person = [](int keitai, int zeikin, const QString& nyu, const QString& tai) {
        StaffRecord s;
        s.myoji = u"山田"_s;
        s.namae = u"太郎"_s;
        s.kinmuKeitai = keitai;
        s.zeikin = zeikin;
        s.nyusyoku = nyu;
        s.taisyoku = tai;
        return std::optional<StaffRecord>(s);
    };
    const struct {
        const char* what;
        std::optional<StaffRecord> s;
        qint64 kazei;
        int kubun;
        QVariant comment;
        std::optional<int> keitai;
        int tuki;
    } cases[] = {
        {"no staff record", std::nullopt, 100, 3, u"打出者"_s, std::nullopt, 0},
        {"ordinary", person(0, 1, u"2015/4/1"_s, {}), 100, 0, QVariant(), 0, 0},
        {"joined", person(0, 1, u"2020/4/1"_s, {}), 100, 1, u"就職 02年04月01日"_s, 0, 0},
        {"retired wins", person(0, 1, u"2020/4/1"_s, u"2020/10/31"_s), 100, 2, u"退職 02年10月31日"_s, std::nullopt, 10},
        {"last day of 平成, left last year", person(0, 1, {}, u"2019/4/30"_s), 100, 0, QVariant(), 0, 0},
        {"leaving typed ahead", person(0, 1, u"2015/4/1"_s, u"2021/3/31"_s), 100, 0, QVariant(), 0, 0},
        {"back after leaving", person(0, 1, u"2020/7/1"_s, u"2020/3/31"_s), 100, 1, u"就職 02年07月01日"_s, 0, 0},
        {"left after coming back", person(0, 1, u"2020/3/1"_s, u"2020/9/30"_s), 100, 2, u"退職 02年09月30日"_s, std::nullopt, 9},
        {"retired in December", person(0, 1, {}, u"2020/12/25"_s), 100, 2, u"退職 02年12月25日"_s, std::nullopt, 12},
        {"乙 retired, no pay", person(0, 2, {}, u"2020/6/30"_s), 0, 3, u"打出者"_s, 0, 6},
        {"乙 retired with pay", person(0, 2, {}, u"2020/6/30"_s), 5, 2, u"退職 02年06月30日"_s, 0, 6},
        {"従勤", person(1, 1, {}, {}), 100, 3, u"打出者"_s, 1, 0},
        {"invalid join date", person(0, 1, u"2020/2/31"_s, {}), 100, 0, QVariant(), 0, 0},
        {"era date", person(0, 1, u"令和2年7月1日"_s, {}), 100, 1, u"就職 02年07月01日"_s, 0, 0},
    };
    for (const auto& c : cases) {
        const PrintCategory p = GetPrintCategory(c.s, c.kazei, 2020);
        EXPECT_EQ(p.kubun, c.kubun) << c.what;
        EXPECT_EQ(p.comment, c.comment) << c.what;
        EXPECT_EQ(p.kinmuKeitai, c.keitai) << c.what;
        EXPECT_EQ(p.progress, c.kubun == 0 ? u"一般在職者"_s : c.comment.toString()) << c.what;
        EXPECT_EQ(GetTaisyokuTuki(c.s, 2020), c.tuki) << c.what;
    }
}

TEST(ModuleKyoju, CodesMarksAndOptions) {
    const struct {
        QVariant value;
        int kubun;
        QString mark;
    } cases[] = {{QVariant(), -1, {}}, {0, -1, {}},        {-1, -1, {}},       {5, -1, {}},
                 {1, 1, u"住"_s},      {2, 2, u"増"_s},   {3, 3, u"認"_s},   {4, 4, u"震"_s},
                 {u"3"_s, 3, u"認"_s}, {u"x"_s, -1, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetKyojuKubun(c.value), c.kubun) << c.value.toString().toStdString();
        EXPECT_EQ(GetKyojuMark(c.value), c.mark);
    }
    EXPECT_EQ(GetOptionIndex({false, false, true, false}), 3);
    EXPECT_EQ(GetOptionIndex({false, false, false, false}), -1);
    EXPECT_EQ(GetOptionIndex({std::nullopt, true, true}), 2);
    for (int code = 1; code <= 4; ++code) {
        QList<std::optional<bool>> opts(4, false);
        opts[code - 1] = true;
        EXPECT_EQ(GetKyojuKubun(GetOptionIndex(opts)), code);
    }
}

// A year-end amount is the whole yen of the decimal stored, a half away from zero: a real, a long
// past a real's exact range and an amount's text alike, never through a binary product.
TEST(NenchoRowAmount, IsTheWholeYenOfTheStoredDecimal) {
    const struct {
        QVariant stored;
        qint64 yen;
    } cases[] = {
        {QVariant(0.0001), 0},
        {QVariant(123456789012.3456), 123456789012},
        {QVariant(-123456789012.5), -123456789013},
        {QVariant(2.5), 3},
        {QVariant(qlonglong((qint64(1) << 53) + 1)), (qint64(1) << 53) + 1},
        {QVariant(u"140737488355328.49"_s), 140737488355328},
        {QVariant(u"1,234.5"_s), 1235},
        {QVariant(u"１２３"_s), 123},
        {QVariant(u"abc"_s), 0},
        {QVariant(), 0},
    };
    const NenchoColumn column(u"金額"_s);
    for (const auto& c : cases) {
        NenchoRow row;
        row.hold(column, c.stored);
        EXPECT_EQ(row.amount(column), c.yen) << c.stored.toString().toStdString();
    }
}
