// The rules by which the calculations find the row of a tax table, on their boundary cases.
#include "tax/KisoKojo.h"
#include "tax/TaxReaders.h"
#include "tax/TaxTables.h"

#include <gtest/gtest.h>

using namespace pelkan::tax;
using pelkan::Currency;

namespace {

Currency yen(qint64 v) { return Currency::fromYen(v); }
// A rate as the table stores it, the decimal it is.
Currency pct(const char* text) { return *pelkan::currencyOfText(QString::fromLatin1(text)); }

// Year-end rows as the readers take them, from the rows the system carries.
QList<NenchoKojogoRow> kojogoOf(int year) {
    QList<NenchoKojogoRow> rows;
    for (const NenchoBuiltinRow& r : nenchoKojogoRows(year))
        rows.append({r.id, yen(r.bound), r.rate, yen(r.kojo)});
    return rows;
}

QList<NenchoNenzeiRow> nenzeiOf(int year) {
    QList<NenchoNenzeiRow> rows;
    for (const NenchoBuiltinRow& r : nenchoNenzeiRows(year))
        rows.append({r.id, yen(r.bound), r.rate, yen(r.kojo)});
    return rows;
}

}  // namespace

TEST(KyuyoKojogo, BoundBelongsToItsRowAndTheOpenRowTakesTheRest) {
    const QList<KyuyoKojogoRow> rows{{1, 100000, 0, 50000}, {2, 200000, 30, 20000}, {3, 0, 100, 90000}};
    const struct {
        qint64 pay;
        qint64 id;
        Currency deduction;
    } cases[] = {
        {100000, 1, yen(50000)},
        {100001, 2, Currency::fromDouble(30000.3 + 20000)},
        {200000, 2, yen(80000)},
        {200001, 3, yen(90000)},     // 掛率 100: the amount alone
        {99999999, 3, yen(90000)},   // above every bound: the open last row
    };
    for (const auto& c : cases) {
        const auto row = findKyuyoKojogo(rows, yen(c.pay));
        ASSERT_TRUE(row) << c.pay;
        EXPECT_EQ(row->id, c.id) << c.pay;
        EXPECT_EQ(kyuyoKojogoAmount(*row, yen(c.pay)), c.deduction) << c.pay;
    }
    EXPECT_FALSE(findKyuyoKojogo({{1, 100000, 0, 0}}, yen(100001)));  // no open row
}

TEST(RateTable, BoundBelongsToItsRowOneYenMoreToTheNext) {
    const QList<RateRow> rows{{1, 162500, pct("5.105"), 0}, {2, 275000, pct("10.21"), 8296}, {3, 0, pct("20.42"), 36374}};
    EXPECT_EQ(findRateRow(rows, yen(162500))->id, 1);
    EXPECT_EQ(findRateRow(rows, yen(162501))->id, 2);
    EXPECT_EQ(findRateRow(rows, yen(10000000))->id, 3);
    // 94,000 × 7.5 % − 5,000
    EXPECT_EQ(rateTax({9, 0, pct("7.5"), 5000}, yen(94000)), yen(2050));
    EXPECT_EQ(rateTax(rows[0], yen(100000)), Currency::fromDouble(5105));
}

TEST(KaisaTable, BandsBeginAtTheirKubun) {
    const QList<KaisaRow> rows{{1, 88000, 1000, {}}, {2, 100000, 1000, {}}, {3, 740000, 0, QStringLiteral("K*0.4084-107875")}};
    const struct {
        qint64 pay;
        qint64 id;
        qint64 grid;
    } cases[] = {
        {100000, 2, 100000},
        {102999, 2, 102000},
        {99999, 1, 99000},
        {85500, 1, 86000},  // below the first 区分: the first row, the grid moves towards 区分
        {740000, 3, 740000},
    };
    for (const auto& c : cases) {
        const auto band = findKaisaBand(rows, yen(c.pay));
        ASSERT_TRUE(band) << c.pay;
        EXPECT_EQ(band->id, c.id) << c.pay;
        EXPECT_EQ(kaisaGridAmount(*band, c.pay), c.grid) << c.pay;
    }
    EXPECT_FALSE(findKaisaBand({}, yen(1)));
    EXPECT_EQ(evaluateKaisaFormula(rows[2].formula, yen(800000)), Currency::fromDouble(800000 * 0.4084 - 107875));
}

TEST(SyoyoTables, MainBoundIsExclusiveSecondaryBoundInclusive) {
    SyoyoKouranRow a{1, {}, {68, 94, 133, 171, 210, 243, 275, 308}};
    SyoyoKouranRow b{2, pct("2.042"), {79, 243, 269, 295, 300, 300, 300, 300}};
    const QList<SyoyoKouranRow> kou{a, b};
    EXPECT_EQ(findSyoyoKouran(kou, 67, 0)->id, 1);
    EXPECT_EQ(findSyoyoKouran(kou, 68, 0)->id, 2);  // equal to the bound: next row
    EXPECT_EQ(findSyoyoKouran(kou, 100, 1)->id, 2);
    EXPECT_FALSE(findSyoyoKouran(kou, 10, 8));      // more than seven dependants: no column
    EXPECT_FALSE(findSyoyoKouran(kou, 10, -1));

    const QList<SyoyoOtsuranRow> otsu{{1, pct("10.21"), 222}, {2, pct("20.42"), 293}};
    EXPECT_EQ(findSyoyoOtsuran(otsu, 222)->id, 1);  // equal to the bound: that row
    EXPECT_EQ(findSyoyoOtsuran(otsu, 223)->id, 2);
    EXPECT_EQ(syoyoTax(pct("2.042"), yen(500000)), 10210);
    EXPECT_EQ(syoyoTax(pct("4.084"), yen(333333)), 13613);  // whole part of 13,613.319...
}

TEST(NenchoKijun, PayIsReducedToTheStepOfItsBand) {
    const QList<NenchoKijunRow> rows{{1619, 1}, {1620, 1000}, {1624, 2000}, {6600, 4000}};
    const struct {
        qint64 pay;
        qint64 reduced;
    } cases[] = {
        {1618999, 1618999},
        {1619999, 1619000},  // thousands 1619 is not below 1619: the next band, steps of 1,000 from 1,619,000
        {1621500, 1620000},
        {1625999, 1624000},
        {6599999, 6596000},
        {6600000, 6600000},  // no band: unreduced
    };
    for (const auto& c : cases)
        EXPECT_EQ(nenchoReducedPay(rows, c.pay), c.reduced) << c.pay;
}

TEST(NenchoKojogo, BuiltInRowsOnTheirBounds) {
    const struct {
        int year;
        qint64 pay;
        std::optional<qint64> id;
        qint64 after;
    } cases[] = {
        {2013, 650000, 1, 0},
        {2013, 651000, 2, 1000},
        {2013, 1619000, 3, 969000},
        {2013, 1800000, 8, 1080000},
        {2013, 20000000, 12, 17550000},
        {2013, 20001000, std::nullopt, 0},
        {2017, 1619000, 3, 969000},
        {2017, 650999, 1, 0},
        {2020, 1700000, 7, 1120000},
        {2020, 550999, 1, 0},
        {2016, 12000000, 12, 9700000},
    };
    for (const auto& c : cases) {
        const auto row = findNenchoKojogo(kojogoOf(c.year), c.pay);
        ASSERT_EQ(row.has_value(), c.id.has_value()) << c.year << " " << c.pay;
        if (!row)
            continue;
        EXPECT_EQ(row->id, *c.id) << c.year << " " << c.pay;
        EXPECT_EQ(nenchoPayAfterDeduction(*row, c.pay), yen(c.after)) << c.year << " " << c.pay;
    }
}

TEST(NenchoNenzei, TaxableIncomeEqualToTheBoundFallsInThatBand) {
    const struct {
        int year;
        qint64 income;
        std::optional<qint64> id;
        qint64 tax;
    } cases[] = {
        {2013, 3300000, 2, 232500},
        {2013, 3301000, 3, 232700},
        {2013, 17171000, 5, 4130430},
        {2013, 40001000, std::nullopt, 0},
        {2017, 17320000, 5, 4179600},
        {2020, 1950000, 1, 97500},
    };
    for (const auto& c : cases) {
        const auto row = findNenchoNenzei(nenzeiOf(c.year), c.income);
        ASSERT_EQ(row.has_value(), c.id.has_value()) << c.income;
        if (!row)
            continue;
        EXPECT_EQ(row->id, *c.id) << c.income;
        EXPECT_EQ(nenchoTax(*row, c.income), yen(c.tax)) << c.income;
    }
    // Before 2007 the unprefixed table's 控除額 is in thousands of yen.
    EXPECT_EQ(nenchoTax({2, yen(3300), 10, Currency::fromDouble(97.5)}, 3300000, true), yen(232500));
}

TEST(KisoKojo, AmountsAtTheBoundsOfEachRow) {
    // A year before the rows: the basic deduction is a dependant's, not an amount of these.
    EXPECT_EQ(KisoKojoGakuOf(2019, yen(0)), yen(0));
    EXPECT_EQ(KisoKojoGakuOf(2019, yen(100000)), yen(0));
    const struct {
        Currency amount;
        qint64 kojo;
    } cases[] = {
        {yen(0), 40000},        {yen(2162499), 40000}, {yen(2162500), 26667}, {yen(2204166), 26667},
        {yen(2204167), 13334},  {yen(2245833), 13334}, {yen(2245834), 0},     {yen(9999999), 0},
        {yen(10000000), 0},     {yen(-1), 0},          {Currency::fromDouble(2162499.5), 0},
    };
    for (int year : {2020, 2026})
        for (const auto& c : cases)
            EXPECT_EQ(KisoKojoGakuOf(year, c.amount), yen(c.kojo)) << year << " " << c.amount.raw();
}

TEST(Prefixes, ChosenByTheYearOfTheProcessingMonth) {
    const struct {
        int year;
        const char* withholding;
        const char* nencho;
    } cases[] = {
        {2012, "", ""},         {2013, "2013", "2013"}, {2014, "2013", "2013"}, {2015, "2015", "2013"},
        {2016, "2016", "2016"}, {2017, "2017", "2017"}, {2019, "2017", "2017"}, {2020, "2020", "2020"},
        {2031, "2020", "2020"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(taxYearOf(c.year).withholding, QString::fromLatin1(c.withholding)) << c.year;
        EXPECT_EQ(nenchoPrefix(c.year), QString::fromLatin1(c.nencho)) << c.year;
    }
}
