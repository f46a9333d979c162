// The bonus chain on a small layout: the pay lines, the premiums, the totals and the split.
#include "bonus_fixture.h"

namespace pelkan::test {
namespace {

using bonus::BonusEmployee;
using bonus::BonusMode;
using bonus::BonusModel;
using namespace bonus;

using Chain = BonusChain;

// An empty cell becomes −999999999, which no expected amount here equals, so a line that was never
// written fails a comparison and does not pass as 0. The floor also means that a fraction of a yen
// left in a cell goes unseen by checks that read it through this helper.
qint64 y(const std::optional<Currency>& c) { return c ? c->toYen(Rounding::Floor) : -999999999; }

TEST(BonusRates, StoredHundredthsOfPerMilleAndEmptyValues) {
    // The first rate is taken as it stands, while the next three are divided by 100: 4100 gives 41
    // and 9150 gives 91.5. The two caps get a null and a text that is no number, and both must
    // read as 0.
    const BonusRates r = RatesOf(6, 4100, 9150, 900, QVariant(), u"abc"_qs);
    EXPECT_EQ(r.rodoRitu, 6);
    EXPECT_EQ(r.kenpoRitu, dec("41"));
    EXPECT_EQ(r.nenkinRitu, dec("91.5"));
    EXPECT_EQ(r.kaigoRitu, dec("9"));
    EXPECT_EQ(r.kenpoJogen, 0);
    EXPECT_EQ(r.nenkinJogen, 0);
}

// The health insurance's yearly cap of the bonus base by fiscal year (April to March), and the
// notice of a bonus that passes it: the base left under the cap is named, never below 0.
TEST(BonusYearCap, CapOfTheFiscalYearAndTheBaseLeftUnderIt) {
    // January to March still belong to the fiscal year that began the April before, so March 2022
    // is in 2021 and April 2022 opens 2022.
    EXPECT_EQ(FiscalYearOf(2022, 3), 2021);
    EXPECT_EQ(FiscalYearOf(2022, 4), 2022);
    // The notice depends on earlier + base being strictly above the cap, and the amount it names
    // is the cap less the earlier bases. In 2007/4, 5,000,000 + 500,000 passes 5,400,000 and
    // leaves 400,000. A cap of 0 stands for no cap, so 7,000,000 in 2007/3 gives no notice.
    const struct {
        int year, month;
        qint64 earlier, base;
        qint64 cap;       // of the fiscal year
        const char* left;  // the base left named; nullptr: no notice
    } cases[] = {
        {2007, 3, 5'000'000, 2'000'000, 0, nullptr},            // fiscal 2006: no yearly cap
        {2007, 4, 5'000'000, 500'000, 5'400'000, "残り 400,000円"},
        {2016, 3, 5'000'000, 500'000, 5'400'000, "残り 400,000円"},  // fiscal 2015
        {2016, 4, 5'000'000, 500'000, 5'730'000, nullptr},      // 5,500,000 stays under 5,730,000
        {2016, 4, 5'000'000, 730'000, 5'730'000, nullptr},      // reaching the cap is not passing it
        {2021, 12, 5'000'000, 750'000, 5'730'000, "残り 730,000円"},
        {2022, 2, 6'000'000, 1'000'000, 5'730'000, "残り 0円"},  // already past: nothing left
        {2022, 2, 6'000'000, 0, 5'730'000, nullptr},            // no bonus, no premium
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.month);
        EXPECT_EQ(KenpoYearCap(FiscalYearOf(c.year, c.month)), c.cap);
        const QString n = KenpoYearCapNotice(QStringLiteral("山田　太郎"), c.year, c.month, c.earlier, c.base);
        EXPECT_EQ(n.isEmpty(), c.left == nullptr) << n.toStdString();
        // The cases without a notice end here, so the text checks below only meet the two real
        // caps, 5,400,000 and 5,730,000. A case with a third cap and a notice needs the expected
        // text of the cap extended as well.
        if (!c.left)
            continue;
        const int fy = FiscalYearOf(c.year, c.month);
        EXPECT_TRUE(n.startsWith(QStringLiteral("山田　太郎さんの%1年4月から%2年3月までの").arg(fy).arg(fy + 1))) << n.toStdString();
        EXPECT_TRUE(n.contains(QString::fromUtf8(c.left))) << n.toStdString();
        EXPECT_TRUE(n.contains(QStringLiteral("上限 %1円").arg(c.cap == 5'730'000 ? "5,730,000" : "5,400,000"))) << n.toStdString();
        EXPECT_TRUE(n.contains(QStringLiteral("手打で入力してください"))) << n.toStdString();
    }
    // Each bonus's own base: the total capped, in whole thousands.
    EXPECT_EQ(PremiumBase(Currency::fromYen(750'999), 5'730'000), 750'000);
    // The cap applies to the amount and the cut to whole thousands drops the rest: 750,999 counts
    // as 750,000, and 6,000,000 stops at 5,730,000.
    EXPECT_EQ(PremiumBase(Currency::fromYen(6'000'000), 5'730'000), 5'730'000);
}

// Types 0 and 3 add up the master amounts of the items on the base lines, so items 1 and 3 give
// 250,000 + 30,000 = 280,000. Types 1 and 2 ignore those items and take nitijiWarikyu alone, and
// the unknown type −1 gives 0.
TEST(BonusInputs, BaseAmountByWageTypeCountsEachItemOnce) {
    struct Case {
        int kyuyoKeisan;
        std::array<int, 3> items;
        qint64 nitiji;
        qint64 expected;
    } cases[] = {
        {0, {1, 3, 0}, 0, 280000},
        {0, {1, 1, 3}, 0, 280000},  // one 本俸 item on two base lines
        {3, {3, 0, 0}, 0, 30000},
        {1, {1, 3, 0}, 0, 0},       // 日給 without 日時割給
        {2, {1, 3, 0}, 1500, 1500},
        {-1, {1, 3, 0}, 1500, 0},
    };
    for (const Case& c : cases) {
        BonusLayout l;
        for (int i = 0; i < 3; ++i)
            l.kijunKomoku[i + 1] = c.items[i];
        BonusEmployee e;
        e.kyuyoKeisan = c.kyuyoKeisan;
        e.master[1] = 250000;
        e.master[3] = 30000;
        e.nitijiWarikyu = c.nitiji;
        EXPECT_EQ(CalcKijunGaku(l, e), c.expected) << c.kyuyoKeisan << " " << c.items[1];
    }
}

// The first formula multiplies its item by the bonus rate and its own factor, 10,000 × 2.5 × 1.5 =
// 37,500. The second leaves the bonus rate out: 15,001 × 0.5 = 7,500.5, rounded up to 7,501 at a
// rate of 2.5 and of 1.234 alike.
TEST(BonusAmounts, BaseBonusAndFormulasRoundAsTheRulesSay) {
    struct Case {
        const char* rate;
        qint64 kijun;
        const char* kakeritu1;
        const char* kakeritu2;
        qint64 base, f1, f2;
    } cases[] = {
        {"2.5", 300000, "1.5", "0.5", 750000, 37500, 7501},
        {"1.234", 123457, "1.5", "0.5", 152346, 18510, 7501},  // 152,345.938 up; 12,340 × 1.5
        {"2", 300000, "0.333", "1", 600000, 6660, 15001},
    };
    for (const Case& c : cases) {
        Chain ch;
        ch.emp.master[1] = c.kijun;
        ch.emp.master[4] = 10000;
        ch.emp.master[5] = 15001;
        // The first two values are the numbers of the master items the formulas read, here the
        // amounts 10,000 and 15,001 set just above; the other two are their factors.
        ch.ctx.formulas = {4, 5, dec(c.kakeritu1), dec(c.kakeritu2)};
        const BonusState& s = ch.run(c.rate);
        EXPECT_EQ(y(s.sikyu[1]), c.base) << c.rate;
        EXPECT_EQ(y(s.sikyu[2]), c.f1) << c.rate;
        EXPECT_EQ(y(s.sikyu[3]), c.f2) << c.rate;
        EXPECT_EQ(y(s.kekka[KekkaSikyuGokei]), c.base + c.f1 + c.f2);
        EXPECT_TRUE(s.problems.isEmpty());
    }
}

TEST(BonusAmounts, FormulaTwoAloneIsApplied) {
    Chain ch;
    ch.emp.master[5] = 15001;
    ch.ctx.formulas = {std::nullopt, 5, std::nullopt, dec("0.5")};
    const BonusState& s = ch.run("1");
    // A formula without an item must leave its line empty. A 0 written there would fail this
    // check, although the total would stay the same.
    EXPECT_FALSE(s.sikyu[2]);
    EXPECT_EQ(y(s.sikyu[3]), 7501);
    EXPECT_EQ(y(s.kekka[KekkaSikyuGokei]), 300000 + 7501);
}

TEST(BonusAmounts, ManualModesKeepTypedLinesAndTotalThem) {
    for (BonusMode mode : {BonusMode::Manual1, BonusMode::Manual2}) {
        Chain ch;
        // The lines are typed after the employee is shown, because showing an employee clears the
        // pay lines.
        BonusModel& m = ch.show();
        m.state().mode = mode;
        m.state().sikyu[1] = yenOf(100000);
        m.state().sikyu[4] = dec("1234");
        const BonusState& s = ch.run("3");
        EXPECT_EQ(y(s.sikyu[1]), 100000);
        EXPECT_EQ(y(s.kekka[KekkaSikyuGokei]), 101234);
    }
}

TEST(BonusAmounts, NoRateLeavesNoStaleTotalForInsuranceAndTax) {
    Chain ch;
    ch.run("2");
    // The second run only proves something if the first one left a total behind, so the test stops
    // here when there is none.
    ASSERT_TRUE(ch.model->state().kekka[KekkaSikyuGokei]);
    // The same model runs again with its rate removed. What depends on the pay total must become
    // empty, not 0, since a kept total would go on feeding the premiums, the tax and the net pay.
    ch.model->state().santei.reset();
    ch.model->Run();
    const BonusState& s = ch.model->state();
    EXPECT_FALSE(s.kekka[KekkaSikyuGokei]);
    EXPECT_FALSE(s.kekka[KekkaKazeiTaisyo]);
    EXPECT_FALSE(s.syotokuzeiGaku);
    EXPECT_FALSE(s.kekka[KekkaSasihiki]);
    EXPECT_FALSE(s.kekka[KekkaGenkin]);
    EXPECT_FALSE(s.problems.isEmpty());
}

// Pay is cut to whole thousands and held to each insurance's own cap before the rate applies:
// 2,500,000 pays health on 2,000,000 (82,000) and pension on 1,500,000 (137,250). Unlike the
// yearly cap, a cap of 0 here means no premium at all.
TEST(BonusInsurance, PremiumsAtAndAroundTheCaps) {
    struct Case {
        qint64 pay, kenpoCap, nenkinCap;
        int kaigo;
        qint64 kenpo, kaigoGaku, nenkin;
    } cases[] = {
        {1234567, 2000000, 1500000, 0, 50594, 0, 112911},  // 1,234,000 × 41 ‰; × 91.5 ‰
        {2500000, 2000000, 1500000, 0, 82000, 0, 137250},  // both capped
        {1500000, 2000000, 1500000, 0, 61500, 0, 137250},  // pay equal to the pension cap
        {1234567, 2000000, 1500000, 1, 50594, 11106, 112911},
        {999, 2000000, 1500000, 1, 0, 0, 0},               // bases below a thousand
        {500000, 0, 0, 1, 0, 0, 0},                        // an empty cap
    };
    for (const Case& c : cases) {
        Chain ch;
        ch.ctx.rates = RatesOf(5, 4100, 9150, 900, c.kenpoCap, c.nenkinCap);
        ch.emp.master[1] = c.pay;
        ch.emp.kaigoHoken = c.kaigo;
        const BonusState& s = ch.run("1");
        EXPECT_EQ(s.kenpoGaku, c.kenpo) << c.pay;
        EXPECT_EQ(s.kaigoGaku, c.kaigoGaku) << c.pay;
        EXPECT_EQ(s.nenkinGaku, c.nenkin) << c.pay;
        EXPECT_EQ(y(s.kojo[2]), c.kenpo + c.kaigoGaku) << c.pay;
        EXPECT_EQ(y(s.kojo[3]), c.nenkin) << c.pay;
        // The employment premium is read back from the result, so these checks only prove that it
        // enters the insurance total and lowers the taxable amount; its own value is tested
        // separately.
        const qint64 koyo = y(s.kojo[1]);
        EXPECT_EQ(y(s.kekka[KekkaSyakaiHoken]), koyo + c.kenpo + c.kaigoGaku + c.nenkin);
        EXPECT_EQ(y(s.kekka[KekkaKazeiTaisyo]), c.pay - (koyo + c.kenpo + c.kaigoGaku + c.nenkin));
    }
}

// Each premium is rounded alone, then the two residues plus 0.49 are floored and the result goes
// into health only. For 10,000.6 and 1,000.6 that is 10,001 and 1,001 with −0.8 left, so health
// drops to 10,000 and the sum is 11,001. The floor matters: cutting −0.31 towards zero would give
// 0 and leave health a yen too high.
TEST(BonusInsurance, HealthAndCareResiduesRoundOnceIntoHealth) {
    struct Case {
        const char* kenpo;
        const char* kaigo;
        qint64 health, care;
    } cases[] = {
        {"10000.5", "1000.5", 10001, 1000},  // residues 0.5 + 0.5
        {"10000.6", "1000.6", 10000, 1001},  // residues −0.4 − 0.4: Int(−0.31) = −1
        {"100.45", "20.45", 101, 20},        // 100 and 20, residues 0.90: Int(1.39) = 1
        {"100.52", "20.52", 100, 21},        // 101 and 21, residues −0.96: Int(−0.47) = −1
    };
    for (const BonusVersion& v : kBonusVersions)
        for (const Case& c : cases) {
            Chain ch(v);
            ch.emp.master[1] = 1000;  // base 1,000: the premium is the rate itself
            ch.emp.kaigoHoken = 1;
            ch.ctx.rates.kenpoRitu = dec(c.kenpo);
            ch.ctx.rates.kaigoRitu = dec(c.kaigo);
            ch.ctx.rates.kenpoJogen = 2000000;
            const BonusState& s = ch.run("1");
            EXPECT_EQ(s.kenpoGaku, c.health) << v.name << " " << c.kenpo;
            EXPECT_EQ(s.kaigoGaku, c.care) << v.name << " " << c.kenpo;
        }
}

// Every premium of the bonus drops 50 sen and less and takes more than 50 sen as a yen: the
// premium is the rate itself on a base of 1,000 yen, the employment premium pay × 1 ‰.
TEST(BonusInsurance, FiftySenAndLessDroppedMoreIsAYen) {
    const struct {
        const char* rate;
        qint64 premium;
    } cases[] = {{"100.4999", 100}, {"100.5", 100}, {"100.5001", 101}};
    for (const BonusVersion& v : kBonusVersions)
        for (const auto& c : cases) {
            Chain ch(v);
            ch.emp.master[1] = 1000;
            // The caps have to be set, since an empty cap would make both premiums 0 whatever the
            // rate.
            ch.ctx.rates.kenpoJogen = ch.ctx.rates.nenkinJogen = 2000000;
            ch.ctx.rates.kenpoRitu = ch.ctx.rates.nenkinRitu = dec(c.rate);
            const BonusState& s = ch.run("1");
            EXPECT_EQ(s.kenpoGaku, c.premium) << v.name << " health " << c.rate;
            EXPECT_EQ(s.nenkinGaku, c.premium) << v.name << " pension " << c.rate;

            // Care beside a whole health premium: its residue leaves health as it is.
            Chain care(v);
            care.emp.master[1] = 1000;
            care.emp.kaigoHoken = 1;
            care.ctx.rates.kenpoJogen = 2000000;
            care.ctx.rates.kenpoRitu = dec("100");
            care.ctx.rates.kaigoRitu = dec(c.rate);
            const BonusState& k = care.run("1");
            EXPECT_EQ(k.kaigoGaku, c.premium) << v.name << " care " << c.rate;
            // Health stays 100 even at a care rate of 100.5001, where the residue of −0.4999 plus
            // 0.49 would floor to −1 and take a yen from it.
            EXPECT_EQ(k.kenpoGaku, 100) << v.name << " health beside care " << c.rate;
        }
    // A whole-yen pay at a whole per mille comes in thousandths: 1.499, 1.5 and 1.501 yen.
    const std::pair<qint64, qint64> koyo[] = {{1499, 1}, {1500, 1}, {1501, 2}};
    for (const BonusVersion& v : kBonusVersions)
        for (const auto& [pay, premium] : koyo) {
            Chain ch(v);
            ch.ctx.rates.rodoRitu = 1;
            ch.emp.master[1] = pay;
            EXPECT_EQ(y(ch.run("1").kojo[1]), premium) << v.name << " employment " << pay;
        }
}

TEST(BonusInsurance, EmploymentPremiumByCodeAndPayMonth) {
    struct Case {
        int code, year, month;
        qint64 expected;
    } cases[] = {
        {1, 2019, 12, 1000},  // 333,333 × 3 ‰ = 999.999
        {2, 2020, 3, 0},      // older worker, still exempt
        {2, 2020, 4, 1000},   // the exemption ended
        {2, 2021, 1, 1000},
        {3, 2021, 1, 0},
        {0, 2021, 1, 0},
    };
    // Pay and rate are the same in every case, so an expected 0 can only come from the insurance
    // code or the pay month. Code 2 turns from exempt to liable between March and April 2020,
    // while codes 0 and 3 pay nothing.
    for (const Case& c : cases) {
        Chain ch;
        ch.ctx.year = c.year;
        ch.ctx.month = c.month;
        ch.ctx.rates.rodoRitu = 3;
        ch.emp.master[1] = 333333;
        ch.emp.koyoHoken = c.code;
        const BonusState& s = ch.run("1");
        EXPECT_EQ(y(s.kojo[1]), c.expected) << c.code << " " << c.year << "/" << c.month;
    }
}

TEST(BonusInsurance, OneLineCarriesAllPremiumsWithoutAPensionLine) {
    Chain ch;
    ch.layout.nenkinRow = 0;
    ch.ctx.rates.kenpoJogen = 2000000;
    ch.emp.master[1] = 1234567;
    const BonusState& s = ch.run("1");
    EXPECT_EQ(y(s.kojo[2]), 50594 + 112911);
}

// Every premium computed is deducted whatever premium lines the layout has: without a health
// line the pension line carries all three, and without either line 社会保険計 still counts all
// three (not the health premium alone). A bonus of 1,234,567 with care insurance: health
// 50,594 and care 11,106 (41 ‰ and 9 ‰ of 1,234,000), pension 112,911 (91.5 ‰), employment
// 6,173 (5 ‰, rounded up from 6,172.835).
TEST(BonusInsurance, PremiumLinesOfALayoutWithoutAHealthOrPensionLine) {
    const struct {
        const char* what;
        int kenpoRow, nenkinRow;
        std::optional<qint64> health, pension;  // lines 2 and 3; none: nothing written
    } cases[] = {
        {"both lines", 2, 3, 61700, 112911},
        {"no pension line: the health line carries all", 2, 0, 174611, std::nullopt},
        {"no health line: the pension line carries all", 0, 3, std::nullopt, 174611},
        {"neither line", 0, 0, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        Chain ch;
        ch.ctx.rates = RatesOf(5, 4100, 9150, 900, 2000000, 1500000);
        ch.layout.kenpoRow = c.kenpoRow;
        ch.layout.nenkinRow = c.nenkinRow;
        if (c.kenpoRow == 0)
            ch.layout.lines[22] = {};
        if (c.nenkinRow == 0)
            ch.layout.lines[23] = {};
        ch.emp.master[1] = 1234567;
        ch.emp.kaigoHoken = 1;
        const BonusState& s = ch.run("1");
        EXPECT_EQ(y(s.kojo[1]), 6173) << c.what;
        // The comparison is made on optionals so that an empty line only matches an expected empty
        // one; a premium line written as 0 would fail.
        EXPECT_EQ(s.kojo[2] ? std::optional<qint64>(y(s.kojo[2])) : std::nullopt, c.health) << c.what;
        EXPECT_EQ(s.kojo[3] ? std::optional<qint64>(y(s.kojo[3])) : std::nullopt, c.pension) << c.what;
        // The total is the same 180,784 in all four layouts, even when no line shows the premiums,
        // and the taxable amount is therefore 1,053,783 each time.
        EXPECT_EQ(y(s.kekka[KekkaSyakaiHoken]), 6173 + 50594 + 11106 + 112911) << c.what;
        EXPECT_EQ(y(s.kekka[KekkaKazeiTaisyo]), 1234567 - (6173 + 50594 + 11106 + 112911)) << c.what;
    }
}

TEST(BonusInsurance, ManualTwoReadsTypedPremiums) {
    Chain ch;
    BonusModel& m = ch.show();
    m.state().mode = BonusMode::Manual2;
    m.state().sikyu[1] = yenOf(400000);
    m.state().kojo[1] = yenOf(777);
    m.state().kojo[2] = dec("20000.5");
    m.state().kojo[3] = yenOf(36000);
    const BonusState& s = ch.run("1");
    EXPECT_EQ(y(s.kojo[1]), 777);  // not touched
    EXPECT_EQ(s.kenpoGaku, 20000);
    EXPECT_EQ(s.kaigoGaku, 0);
    EXPECT_EQ(s.nenkinGaku, 36000);
    EXPECT_EQ(y(s.kekka[KekkaSyakaiHoken]), 777 + 20000 + 36000);
}

// Codes 2, 3 and 4 pay cash in whole hundreds, thousands and ten thousands and transfer the rest:
// 376,544 splits into 376,500 and 44 under code 2. Code 1 transfers everything, 0 and 5 nothing.
// The cash part is floored, so a net of −150 gives −200 in cash and a transfer of 50.
TEST(BonusTotals, NetPaySplitByPaymentCode) {
    struct Case {
        int code;
        qint64 net, transfer, cash;
    } cases[] = {
        {0, 376544, 0, 376544},
        {1, 376544, 376544, 0},
        {2, 376544, 44, 376500},
        {3, 376544, 544, 376000},
        {4, 376544, 6544, 370000},
        {5, 376544, 0, 376544},
        {2, -150, 50, -200},
    };
    for (const Case& c : cases) {
        Chain ch;
        // With no tax column the typed deduction is the only one, so the net pay is exactly the
        // one the case names.
        ch.emp.zeikin = 0;
        ch.emp.syoyoSikyu = c.code;
        BonusModel& m = ch.show();
        m.state().mode = BonusMode::Manual2;
        m.state().sikyu[1] = yenOf(500000);
        m.state().kojo[1] = yenOf(500000 - c.net);
        const BonusState& s = ch.run("1");
        EXPECT_EQ(y(s.kekka[KekkaKojoGokei]), 500000 - c.net) << c.code;
        EXPECT_EQ(y(s.kojo[7]), 500000 - c.net) << c.code;
        EXPECT_EQ(y(s.kekka[KekkaSasihiki]), c.net) << c.code;
        EXPECT_EQ(y(s.kekka[KekkaFurikomi]), c.transfer) << c.code;
        EXPECT_EQ(y(s.kekka[KekkaGenkin]), c.cash) << c.code;
    }
}

TEST(BonusTotals, TotalLinesAndTextsThatAreNoNumberNeverCount) {
    Chain ch;
    ch.emp.zeikin = 0;
    BonusModel& m = ch.show();
    m.state().mode = BonusMode::Manual2;
    m.state().sikyu[1] = yenOf(100000);
    m.state().kojo[1] = yenOf(1000);
    m.state().kojo[5] = yenOf(99999);  // 社会保険計 line: a total, never a deduction
    const BonusState& s = ch.run("1");
    EXPECT_EQ(y(s.kekka[KekkaKojoGokei]), 1000);
    EXPECT_EQ(y(s.kekka[KekkaSyakaiHoken]), 1000);
}

TEST(BonusShow, NextEmployeeKeepsNothingOfTheOneBefore) {
    Chain ch;
    ch.run("2");
    // The copy differs only in the number, the base amount and the payment code, so anything else
    // left over from the first employee would show up below.
    BonusEmployee other = ch.emp;
    other.id = 2;
    other.master[1] = 200000;
    other.syoyoSikyu = 5;
    // Only Show is called, with no run after it. It works out the new base amount of 200,000 at
    // once, while the lines, totals and tax stay empty until the chain runs for this employee.
    ch.model->Show(other);
    const BonusState& s = ch.model->state();
    EXPECT_EQ(y(s.kijun), 200000);
    EXPECT_FALSE(s.sikyu[1]);
    EXPECT_FALSE(s.kekka[KekkaSikyuGokei]);
    EXPECT_FALSE(s.kekka[KekkaFurikomi]);
    EXPECT_FALSE(s.syotokuzeiGaku);
}

}  // namespace
}  // namespace pelkan::test
