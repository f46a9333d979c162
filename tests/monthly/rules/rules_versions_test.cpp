// The year versions of the monthly chain: the worked examples on the profiles, side by side,
// and the withholding rules of each.
#include "rules_fixture.h"

#include "tax/TaxTables.h"
#include "support/MonthlyProfileNames.h"

using namespace Qt::StringLiterals;

namespace pelkan::test {

namespace {

const MonthlyProfile* const kProfiles[] = {&ProfileH19(), &ProfileH25(), &ProfileH27(), &Profile24Item(),
                                           &ProfileKyu0H27()};
const MonthlyProfile* const kAllProfiles[] = {&ProfileKyu0(),  &ProfileH19(),   &ProfileH25(),
                                              &ProfileH27(),   &Profile24Item(), &ProfileKyu0H27()};

// The expected value of a table row for a profile of kProfiles.
qint64 forProfile(const MonthlyProfile* p, const qint64 (&want)[5]) {
    for (int i = 0; i < 5; ++i)
        if (kProfiles[i] == p)
            return want[i];
    ADD_FAILURE() << "profile not in the table";
    return 0;
}

class Versions : public MonthlyRulesDb {
protected:
    // Pay line 1 base pay (item 1), 2 driven by attendance row 1 (item 2), 3 the overtime line;
    // the deductions from P + 1 on, the totals at P and 2P.
    void layoutFor(int P) {
        item(1, 3);
        item(2, 1);
        item(21, 6);
        line(1, u"基本給"_s, 1, 0, 2, 0);
        line(2, u"手当"_s, 2, 1, 2, 0);
        line(3, u"残業手当"_s, 0, 3, 2, 0);
        line(5, u"加算"_s, 0, 0, 2, 0);
        line(P, u"支給合計"_s, 93, 0, 5, 0);
        line(P + 1, u"健康保険"_s, 21, 0, 3, 1);
        line(P + 2, u"所得税"_s, 92, 0, 3, 0);
        line(P + 3, u"社会保険計"_s, 93, 0, 5, 1);
        line(P + 4, u"課税対象額"_s, 93, 0, 2, 0);
        line(2 * P, u"控除合計"_s, 93, 0, 5, 0);
    }
    void makeModelFor(const MonthlyProfile& p) { makeModel(p); }
    // A 24-item payslip whose line 4 is item 3 of the formula, an employee of that base pay shown.
    void showFormulaItem(const QString& formula, qint64 base) {
        clearLayout();
        layoutFor(24);
        item(3, 2, formula);
        line(4, u"調整"_s, 3, 0, 2, 0);
        makeModelFor(ProfileH27());
        ASSERT_TRUE(model->Show(employee(base), std::nullopt));
    }
    void clearLayout() {
        for (const char* t : {"給与明細テーブル", "勤怠登録テーブル", "給与登録テーブル"})
            kyuyo.execute(u"DELETE FROM [%1]"_s.arg(QString::fromUtf8(t)));
    }
};

}  // namespace

TEST_F(Versions, GridSizeAndLinesByProfile) {
    const struct {
        const MonthlyProfile* p;
        int meisaiSu, boxes, items;
    } cases[] = {
        {&ProfileH19(), 20, 20, 20}, {&ProfileH19(), 24, 20, 20}, {&ProfileH25(), 24, 24, 20},
        {&ProfileH25(), 30, 24, 20}, {&ProfileH27(), 24, 24, 20}, {&ProfileH27(), 30, 30, 26},
        {&Profile24Item(), 24, 24, 20}, {&ProfileKyu0H27(), 24, 24, 20}, {&ProfileKyu0H27(), 30, 24, 20},
        {&ProfileKyu0(), 20, 20, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.p->payBoxes(c.meisaiSu), c.boxes) << pelkan::test::profileName(c.p) << c.meisaiSu;
        EXPECT_EQ(c.p->registerItems(c.meisaiSu), c.items) << pelkan::test::profileName(c.p) << c.meisaiSu;
    }
    // The 2007 layout's line 23 is the third deduction; the 2013 one's is a pay line.
    for (const MonthlyProfile* p : {&ProfileH19(), &ProfileH25()}) {
        clearLayout();
        layoutFor(p->payBoxes(24));
        if (p == &ProfileH25())
            line(23, u"行23"_s, 0, 0, 2, 0);
        const MonthlyLayout l = LoadMonthlyLayout(kyuyo, 24, *p);
        EXPECT_EQ(l.syotokuZeiRow, 2);
        EXPECT_EQ(l.syakaiHokenRow, 3);
        if (p == &ProfileH19()) {
            EXPECT_EQ(l.kojoLine(3).caption, u"社会保険計"_s);
            EXPECT_EQ(l.kojoGokeiRow, 20);
        } else {
            EXPECT_EQ(l.payLine(23).caption, u"行23"_s);
            EXPECT_EQ(l.kojoGokeiRow, 24);
        }
    }
}

// The worked examples of the attendance, days-worked, overtime and absence pricing, with the
// amount each profile shows.
TEST_F(Versions, WorkedExamplesByProfile) {
    struct Case {
        const char* what;
        int kyuyoKeisan;       // 0 月給, 1 日給, 2 時給
        int kind, nyuryoku;    // the attendance row 1
        const char* value;
        int expectLine;
        qint64 want[5];  // H19, H25, Parent_H27, 24_ITEM, H27
    } cases[] = {
        {"kind 0, 1.5 at 10,001", 0, KindIppan, 2, "1.5", 2, {16251, 16252, 16252, 16252, 16252}},
        {"daily 20.5 at 10,000", 1, KindSyukin, 2, "20.5", 1, {206250, 206250, 206250, 206250, 206250}},
        {"hourly 160.3 at 1,000", 2, KindSyukin, 3, "160.3", 1, {160500, 160500, 160500, 160500, 160500}},
        {"overtime 10.3", 0, KindFutuZangyo, 3, "10.3", 3, {22764, 22764, 22764, 22764, 22764}},
    };
    for (const Case& c : cases) {
        for (const MonthlyProfile* p : kProfiles) {
            SCOPED_TRACE(std::string(c.what) + " " + pelkan::test::profileName(p));
            clearLayout();
            const int P = p->payBoxes(24);
            kintaiItem(1, u"勤怠"_s, c.nyuryoku, c.kind);
            layoutFor(P);
            kyuyo.execute(u"UPDATE [給与明細テーブル] SET [勤怠] = 0 WHERE [明細項目] IN (2, 3)"_s);
            if (c.kind == KindIppan)
                kyuyo.execute(u"UPDATE [給与明細テーブル] SET [勤怠] = 1 WHERE [明細項目] = 2"_s);
            if (c.kind == KindFutuZangyo)
                kyuyo.execute(u"UPDATE [給与明細テーブル] SET [勤怠] = 1 WHERE [明細項目] = 3"_s);
            for (int k = 0; k < 3; ++k) {
                ctx.nitigaku[k] = rule(1, 1, 0, 1, 0);                                          // the amount itself
                ctx.zangyo[k] = c.kind == KindFutuZangyo ? rule(1, 173, 0, 1, 3) : rule(1, 1, 0, 1, 0);
            }
            makeModelFor(*p);
            EmployeeData e = employee(c.kyuyoKeisan == 1 ? 10000 : c.kyuyoKeisan == 2 ? 1000 : 300000);
            e.staff.kyuyoKeisan = c.kyuyoKeisan;
            e.master->tanka[2] = 10001;
            e.master->zangyoSyukei = 300000;
            ASSERT_TRUE(model->Show(e, std::nullopt));
            model->state().kintai[1] = parseAmount(QString::fromUtf8(c.value));
            model->KintaiEdited(1);
            EXPECT_EQ(model->sikyu(c.expectLine), amount(forProfile(p, c.want)));
        }
    }
}

TEST_F(Versions, AbsenceAndTheLateNightHolidayRounding) {
    for (const MonthlyProfile* p : kProfiles) {
        SCOPED_TRACE(pelkan::test::profileName(p));
        clearLayout();
        const int P = p->payBoxes(24);
        kintaiItem(1, u"欠勤日数"_s, 1, KindKekkin);
        kintaiItem(2, u"遅早時間"_s, 3, KindChiso);
        kintaiItem(3, u"普通残業"_s, 3, KindFutuZangyo);
        kintaiItem(4, u"休日深夜"_s, 3, KindKyujituSinya);
        layoutFor(P);
        kyuyo.execute(u"UPDATE [給与明細テーブル] SET [勤怠] = 0 WHERE [明細項目] = 2"_s);
        for (int k = 0; k < 3; ++k) {
            ctx.nitigaku[k] = rule(1, 21, 0, 1, 0);
            ctx.zangyo[k] = rule(1, 173, 0, 1, 0);  // no rounding: the unit keeps its fraction
        }
        ctx.kyujituSinyaRitu = 1600;
        makeModelFor(*p);
        EmployeeData e = employee(300000);
        e.master->zangyoSyukei = 300000;
        ASSERT_TRUE(model->Show(e, std::nullopt));
        model->state().kintai[1] = yen(2);
        model->state().kintai[2] = parseAmount(u"1.3"_s);
        model->KintaiEdited(2);
        EXPECT_EQ(model->sikyu(1), amount(268828));
        // u = 1,734.1040 × 1.6 = 2,774.5664; 10.3 hours: G × u = 27,745.664, H = 1,388. The 2007
        // screen takes the product to the yen first.
        model->state().kintai[4] = parseAmount(u"10.3"_s);
        model->KintaiEdited(4);
        EXPECT_EQ(model->sikyu(3), amount(forProfile(p, {29134, 29133, 29133, 29133, 29133})));
    }
}

// Before 2007 超過残業 hours price nothing, and a pay line outside employment insurance still
// counts in that premium's base.
TEST_F(Versions, ExcessOvertimeAndTheInsuranceBaseByProfile) {
    for (const MonthlyProfile* p : kAllProfiles) {
        SCOPED_TRACE(pelkan::test::profileName(p));
        const bool before2007 = p == &ProfileKyu0();
        clearLayout();
        const int P = p->payBoxes(24);
        kintaiItem(3, u"超過残業"_s, 3, KindZangyoChoka);
        layoutFor(P);
        kyuyo.execute(u"UPDATE [給与明細テーブル] SET [給与種別] = 5 WHERE [明細項目] = 5"_s);
        ctx.zangyoChokaRitu = 1500;
        makeModelFor(*p);
        EmployeeData e = employee(300000);
        e.master->zangyoSyukei = 300000;
        ASSERT_TRUE(model->Show(e, std::nullopt));
        model->state().kintai[3] = parseAmount(u"10.3"_s);
        model->KintaiEdited(3);
        EXPECT_EQ(model->sikyu(3).value_or(Currency()) == Currency(), before2007);
        model->state().sikyu[3] = std::nullopt;
        model->state().sikyu[5] = yen(10000);
        model->SikyuEdited();
        EXPECT_EQ(model->state().koyoTaisyoGaku, yen(before2007 ? 310000 : 300000));
    }
}

TEST_F(Versions, WhatTheRowStoresByProfile) {
    const struct {
        const MonthlyProfile* p;
        const char16_t* bikou;
        std::optional<QString> stored;
        bool staffCodes;
    } cases[] = {
        {&ProfileH19(), u"   ", u"   "_s, false}, {&ProfileH25(), u"   ", std::nullopt, true},
        {&ProfileH27(), u"   ", std::nullopt, true}, {&ProfileH19(), u"", std::nullopt, false},
        {&ProfileH25(), u" 済 ", u" 済 "_s, true}, {&Profile24Item(), u"   ", u"   "_s, false},
        {&ProfileKyu0H27(), u"   ", std::nullopt, true}, {&ProfileKyu0H27(), u" 済", u" 済"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(pelkan::test::profileName(c.p));
        clearLayout();
        layoutFor(c.p->payBoxes(24));
        makeModelFor(*c.p);
        ASSERT_TRUE(model->Show(employee(200000), std::nullopt));
        model->state().bikou = QString::fromUtf16(c.bikou);
        const MonthlyRow r = model->BuildRow();
        EXPECT_EQ(r.bikou, c.stored);
        EXPECT_EQ(r.staffCodes, c.staffCodes);
        EXPECT_EQ(r.sikyu[21].has_value(), c.p->payBoxes(24) > 20 && layout.payLine(21).inUse());
    }
}

TEST_F(Versions, FormulasSeeTwentyPayBoxesBefore2015) {
    for (const MonthlyProfile* p : kProfiles) {
        SCOPED_TRACE(pelkan::test::profileName(p));
        clearLayout();
        const int P = p->payBoxes(24);
        layoutFor(P);
        item(3, 2, u"K1*0.1+Nz(K21,7)"_s);
        line(4, u"調整"_s, 3, 0, 2, 0);
        if (P > 20)
            line(21, u"行21"_s, 0, 0, 2, 0);
        makeModelFor(*p);
        ASSERT_TRUE(model->Show(employee(250000), std::nullopt));
        if (P > 20)
            model->state().sikyu[21] = yen(500);
        model->state().sikyu[4] = yen(1);
        ASSERT_TRUE(model->EvalKeisanSiki(0));
        EXPECT_EQ(model->sikyu(4), amount(forProfile(p, {25007, 25007, 25500, 25007, 25007})));
    }
}

// A formula's names are the pay boxes K1 to K30 in either case; K0, K01 and K31 are no box,
// and the formula is refused naming the item, its box left as it was.
TEST_F(Versions, FormulaNamesAreThePayBoxesInEitherCase) {
    struct Case {
        const char16_t* formula;
        std::optional<qint64> value;
    } cases[] = {
        {u"K1*0.1", 25000}, {u"k1*0.1", 25000}, {u"Nz(k30, 7) + K5", 7},
        {u"K31", std::nullopt}, {u"K0", std::nullopt}, {u"K01", std::nullopt}, {u"KK1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.formula).toStdString());
        ASSERT_NO_FATAL_FAILURE(showFormulaItem(QString::fromUtf16(c.formula), 250000));
        model->state().sikyu[4] = yen(1);
        messages.clear();
        EXPECT_EQ(model->EvalKeisanSiki(0), c.value.has_value());
        EXPECT_EQ(model->sikyu(4), amount(c.value.value_or(1)));
        EXPECT_EQ(messages.size(), c.value ? 0 : 1);
        if (!c.value && !messages.isEmpty()) {
            EXPECT_TRUE(messages[0].contains(u"の計算式を計算できません。"_s)) << messages[0].toStdString();
        }
    }
}

// A formula item is the exact value of its formula rounded down to the yen: each product of a
// pay box and a decimal rate, each Int, Fix, Round, CLng, \ and comparison is taken as the
// decimal it is, with the engine's own rules (Int down, Fix toward zero, Round and CLng a half to
// the even neighbour). In binary floating point each of these comes out a yen off (the figure
// it would give in the comment).
TEST_F(Versions, FormulaItemsAreTheExactValueRoundedDown) {
    struct Case {
        const char16_t* formula;
        qint64 base, value;
    } cases[] = {
        {u"Int(K1 * 0.35)", 180000, 63000},          // 62,999.99999999999 → 62,999
        {u"Fix(K1 * 1.15)", 180000, 207000},         // 206,999.99999999997 → 206,999
        {u"K1 * 0.1183 / 2", 213153, 12607},         // 12,607.99995, read to four places → 12,608
        {u"Round(K1 * 0.035)", 150300, 5260},        // 5,260.5; 5,260.500000000001 → 5,261
        {u"Round(K1 * 1.025)", 163900, 167998},      // 167,997.5; 167,997.49999999997 → 167,997
        {u"CLng(K1 * 0.035)", 150300, 5260},         // as Round
        {u"Round(K1 * 0.0035, 1) * 10", 150300, 5260},  // 526.05 to the even tenth, 526.0
        {u"IIf(K1 * 0.35 >= 63000, 5000, 0)", 180000, 5000},  // 62,999.99… is below → 0
        {u"(Int(K1 * 0.35) \\ 1000) * 1000", 180000, 63000},  // 62,999 \ 1000 → 62,000
        {u"Int(K1 * 0.35) Mod 7", 180000, 0},         // 62,999 Mod 7 → 6
        {u"Fix(-K1 * 0.35)", 180000, -63000},         // -62,999.99999999999 → -62,999
        {u"Int(-K1 * 0.35 - 0.5)", 180000, -63001},   // Int down, Fix toward zero:
        {u"Fix(-K1 * 0.35 - 0.5)", 180000, -63000},
        {u"Int(K1 / 3)", 200000, 66666},
        // Beyond the exact arithmetic the engine evaluates, and its value is rounded down.
        {u"Sqr(K1)", 200000, 447},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.formula).toStdString());
        ASSERT_NO_FATAL_FAILURE(showFormulaItem(QString::fromUtf16(c.formula), c.base));
        ASSERT_EQ(model->sikyu(1), amount(c.base));
        messages.clear();
        EXPECT_TRUE(model->EvalKeisanSiki(0));
        EXPECT_EQ(model->sikyu(4), amount(c.value));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    }
}

// 2007-2012 and 2013-2014 withholding on small tables.
TEST(MonthlyTaxVersions, SmallTables) {
    WithholdingTables t;
    t.kojogo.name = u"給与所得控除後の額"_s;
    t.kojogo.rows = {{1, 100000, 0, 50000}, {2, 0, 25, 1000}};
    t.kouran.name = u"給与甲欄税率表"_s;
    // 10.21% at H25; the 2007 screen reads its rates as whole percents (see below).
    const QList<DecRateRow> rates2013{{0, Currency::fromRaw(102100), 0}}, rates2007{{0, yen(10), 0}};
    t.otsuran.name = u"給与甲欄税率表"_s;
    t.otsuran.rows = {{0, yen(10), 0}};
    t.kaisa.name = u"給与乙欄税率表"_s;
    t.kaisa.rows = {{1, 0, 0, u"K*0.0123"_s}, {2, 100000, 1000, {}}};
    t.settings = FuyoSettings{30000, yen(2), yen(1), 0};
    struct Case {
        const char* what;
        const MonthlyProfile* p;
        int zeikin;
        qint64 taxable, otsuFuyo;
        qint64 tax;
    } cases[] = {
        // 甲: D(300,000) = 76,000, one person 30,000: B = 194,000.
        {"甲 10%: 19,400", &ProfileH19(), 1, 300000, 0, 19400},
        {"甲 10.21%: 19,807.4 → 19,810", &ProfileH25(), 1, 300000, 0, 19810},
        // 100,000 is the first row's bound, so D = 50,000 alone: B = 20,000.
        {"甲 bound-equal deduction row", &ProfileH25(), 1, 100000, 0, 2040},
        {"甲 H19 at the bound", &ProfileH19(), 1, 100000, 0, 2000},
        // 乙 step at 200,000: a1 = 400,000, D 101,000, b1 = 299,000 − f; a2 = 200,000, D 51,000.
        // x = 0.1 × (299,000 − 149,000) = 15,000; × 1.021 = 15,315 → 15,300 at H25.
        {"乙 step H19", &ProfileH19(), 2, 200000, 0, 15000},
        {"乙 step H25 × 1.021", &ProfileH25(), 2, 200000, 0, 15300},
        // 乙欄扶養控除 comes off each part once (here into the first rate band of 5%).
        {"乙 step with 乙欄扶養控除", &ProfileH19(), 2, 200000, 100000, 15000},
        {"乙 formula floored", &ProfileH19(), 2, 99999, 0, 1229},
        {"乙 formula floored H25", &ProfileH25(), 2, 99999, 0, 1229},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.settings->otsuranFuyo = c.otsuFuyo;
        t.kouran.rows = c.p->wholePercentRates ? rates2007 : rates2013;
        const TaxResult r = CalcKyuyoZei(*c.p, t, TaxInput{2010, c.zeikin, 0, yen(c.taxable), 0, false, 0});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_TRUE(r.computed);
        EXPECT_EQ(r.tax, c.tax);
    }
}

// The roundings of the posted tax: 甲 to 10 yen, the 2007 step to 100 yen on a fraction, the
// 2013 step to 100 yen, × 1.021, to 100 yen again.
TEST(MonthlyTaxVersions, PostedRoundings) {
    WithholdingTables t;
    t.kojogo.name = u"給与所得控除後の額"_s;
    t.kojogo.rows = {{1, 0, 0, 0}};
    t.kouran.name = u"給与甲欄税率表"_s;
    t.otsuran.name = u"給与甲欄税率表"_s;
    t.kaisa.name = u"給与乙欄税率表"_s;
    t.kaisa.rows = {{1, 0, 1, {}}};
    struct Case {
        const MonthlyProfile* p;
        int zeikin;
        qint64 taxable;
        Currency rate;  // of the rate table, percent
        qint64 kojo;
        qint64 tax;
    } cases[] = {
        // 甲: 123,449 × 10% = 12,344.9 → 12,340; 123,450 → 12,345 → 12,350.
        {&ProfileH25(), 1, 123449, yen(10), 0, 12340},
        {&ProfileH25(), 1, 123450, yen(10), 0, 12350},
        {&ProfileH19(), 1, 123449, yen(10), 0, 12340},
        // 乙, H19: 2 × 31,499 − 31,499 at 10% = 3,149.9 → 3,100; 31,500 → 3,150 → 3,200.
        {&ProfileH19(), 2, 31499, yen(10), 0, 3100},
        {&ProfileH19(), 2, 31500, yen(10), 0, 3200},
        // 乙, H25: t1 − t2 = 3,123 → 3,100 → 3,165.1 → 3,200.
        {&ProfileH25(), 2, 31230, yen(10), 0, 3200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taxable);
        t.kouran.rows = {{0, c.rate, c.kojo}};
        t.otsuran.rows = t.kouran.rows;
        t.settings = FuyoSettings{0, yen(2), yen(1), 0};
        const TaxResult r = CalcKyuyoZei(*c.p, t, TaxInput{2010, c.zeikin, 0, yen(c.taxable), 0, false, 0});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.tax, c.tax);
    }
}

// The form before 2007: the 2007-2012 arithmetic on the same tables, and 老年者 as one more
// person only while that deduction existed (to 2004).
TEST(MonthlyTaxVersions, Before2007) {
    WithholdingTables t;
    t.kojogo.name = u"給与所得控除後の額"_s;
    t.kojogo.rows = {{1, 100000, 0, 50000}, {2, 0, 25, 1000}};
    t.kouran.name = u"給与甲欄税率表"_s;
    t.kouran.rows = {{0, yen(10), 0}};
    t.otsuran = t.kouran;
    t.kaisa.name = u"給与乙欄税率表"_s;
    t.kaisa.rows = {{1, 0, 0, u"K*0.0123"_s}, {2, 100000, 1000, {}}};
    t.settings = FuyoSettings{30000, yen(2), yen(1), 0};
    WithholdingTables flat = t;  // no deduction, one rate: the roundings alone
    flat.kojogo.rows = {{1, 0, 0, 0}};
    flat.kaisa.rows = {{1, 0, 1, {}}};
    flat.settings = FuyoSettings{0, yen(2), yen(1), 0};
    struct Case {
        const char* what;
        const MonthlyProfile* p;
        const WithholdingTables* t;
        int year, zeikin;
        qint64 taxable;
        bool rounensya;
        qint64 tax;
    } cases[] = {
        // D(300,000) = 76,000; one person 30,000, two with 老年者: 194,000 or 164,000 at 10%.
        {"甲", &ProfileKyu0(), &t, 2006, 1, 300000, false, 19400},
        {"甲 老年者 to 2004", &ProfileKyu0(), &t, 2004, 1, 300000, true, 16400},
        {"甲 老年者 from 2005", &ProfileKyu0(), &t, 2005, 1, 300000, true, 19400},
        {"甲 老年者 on the 2007 form", &ProfileH19(), &t, 2004, 1, 300000, true, 19400},
        {"乙 step", &ProfileKyu0(), &t, 2006, 2, 200000, true, 15000},
        {"乙 formula floored", &ProfileKyu0(), &t, 2006, 2, 99999, false, 1229},
        {"甲 1,234.4 → 1,230", &ProfileKyu0(), &flat, 2006, 1, 12344, false, 1230},
        {"甲 1,235 → 1,240", &ProfileKyu0(), &flat, 2006, 1, 12350, false, 1240},
        {"乙 step 12,350 → 12,400", &ProfileKyu0(), &flat, 2006, 2, 123500, false, 12400},
        {"乙 step 3,149.9 → 3,100", &ProfileKyu0(), &flat, 2006, 2, 31499, false, 3100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TaxResult r =
            CalcKyuyoZei(*c.p, *c.t, TaxInput{c.year, c.zeikin, 0, yen(c.taxable), 0, false, 0, c.rounensya});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_TRUE(r.computed);
        EXPECT_EQ(r.tax, c.tax);
    }
}

// The 24-item form of 2007-2012 and the standalone 2015 form on small tables: the 24-item form
// cuts each part of the secondary step to the yen and knows no 老年者; the 2015 form keeps
// decimal rates, adds the surtax to a step and not to a formula, and counts the basic deduction
// as a person in every year.
TEST(MonthlyTaxVersions, TwentyFourItemsAndThe2015Form) {
    auto tables = [](Currency kouranRate, Currency otsuRate, bool flat) {
        WithholdingTables t;
        t.kojogo.name = u"給与所得控除後の額"_s;
        t.kojogo.rows = flat ? QList<tax::KyuyoKojogoRow>{{1, 0, 0, 0}}
                             : QList<tax::KyuyoKojogoRow>{{1, 100000, 0, 50000}, {2, 0, 25, 1000}};
        t.kouran.name = u"給与甲欄税率表"_s;
        t.kouran.rows = {{0, kouranRate, 0}};
        t.otsuran.name = u"給与乙欄税率表"_s;
        t.otsuran.rows = {{0, otsuRate, 0}};
        t.kaisa.name = u"給与乙欄階差表"_s;
        t.kaisa.rows = flat ? QList<tax::KaisaRow>{{1, 0, 1, {}}}
                            : QList<tax::KaisaRow>{{1, 0, 0, u"K*0.0123"_s}, {2, 100000, 1000, {}}};
        t.settings = flat ? FuyoSettings{0, yen(2), yen(1), 0} : FuyoSettings{30000, yen(2), yen(1), 0};
        return t;
    };
    const Currency r5105 = Currency::fromRaw(51050), r1021 = Currency::fromRaw(102100);
    struct Case {
        const char* what;
        const MonthlyProfile* p;
        Currency kouranRate;
        bool flat;
        int year, zeikin;
        qint64 taxable;
        bool rounensya;
        qint64 tax;
    } cases[] = {
        // D(300,000) = 76,000, one person 30,000: 194,000 at 10%; 老年者 adds no one.
        {"24 甲", &Profile24Item(), yen(10), false, 2010, 1, 300000, false, 19400},
        {"24 甲 老年者", &Profile24Item(), yen(10), false, 2004, 1, 300000, true, 19400},
        {"24 乙 step", &Profile24Item(), yen(10), false, 2010, 2, 200000, false, 15000},
        {"24 乙 formula floored", &Profile24Item(), yen(10), false, 2010, 2, 99999, false, 1229},
        {"24 甲 1,234.4 → 1,230", &Profile24Item(), yen(10), true, 2010, 1, 12344, false, 1230},
        {"24 甲 1,235 → 1,240", &Profile24Item(), yen(10), true, 2010, 1, 12350, false, 1240},
        {"24 乙 step 12,350 → 12,400", &Profile24Item(), yen(10), true, 2010, 2, 123500, false, 12400},
        // 6,299.8 and 3,149.9: Int(P1) − Int(P2) = 3,150 → 3,200; the 20-item form's P1 − P2
        // = 3,149.9 → 3,100.
        {"24 乙 parts cut to the yen", &Profile24Item(), yen(10), true, 2010, 2, 31499, false, 3200},
        {"20 乙 parts kept", &ProfileH19(), yen(10), true, 2010, 2, 31499, false, 3100},
        // The 2015 form: 194,000 at 10.21% = 19,807.4, also in 2021 and with 老年者.
        {"2015 甲", &ProfileKyu0H27(), r1021, false, 2021, 1, 300000, false, 19810},
        {"2015 甲 老年者", &ProfileKyu0H27(), r1021, false, 2004, 1, 300000, true, 19810},
        {"2015 甲 150,000 at 5.105%", &ProfileKyu0H27(), r5105, true, 2015, 1, 150000, false, 7660},
        {"2015 乙 step × 1.021", &ProfileKyu0H27(), r1021, false, 2015, 2, 200000, false, 15300},
        {"2015 乙 formula without factor", &ProfileKyu0H27(), r1021, false, 2015, 2, 99999, false, 1229},
        // P1 − P2 = 12,340 → 12,300 → 12,558.3 → 12,600; 9,950 → 10,000 → 10,210 → 10,200.
        {"2015 乙 12,340", &ProfileKyu0H27(), r1021, true, 2015, 2, 123400, false, 12600},
        {"2015 乙 9,950", &ProfileKyu0H27(), r1021, true, 2015, 2, 99500, false, 10200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WithholdingTables t = tables(c.kouranRate, yen(10), c.flat);
        const TaxResult r =
            CalcKyuyoZei(*c.p, t, TaxInput{c.year, c.zeikin, 0, yen(c.taxable), 0, false, 0, c.rounensya});
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_TRUE(r.computed);
        EXPECT_EQ(r.tax, c.tax);
    }
}

class ShippedEarlyTables : public MonthlyRulesDb {
protected:
    qint64 tax(const MonthlyProfile& p, int year, int zeikin, qint64 taxable, int fuyo = 0) {
        const WithholdingTables& t = cache.tables(p.taxPrefix(year), p);
        const TaxResult r = CalcKyuyoZei(p, t, TaxInput{year, zeikin, 0, yen(taxable), fuyo, false, 0});
        EXPECT_TRUE(r.computed && r.error.isEmpty()) << r.error.toStdString();
        return r.tax;
    }
};

// The 2013 secondary column through the shipped 2013 bands, the 2013 deduction table and the
// unprefixed rates: the derived 2013 printed rows.
TEST_F(ShippedEarlyTables, SecondaryColumn2013MatchesTheDerivedRows) {
    const tax::InstallResult r =
        tax::installWithholdingSet(kyuyo, 2013, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax"));
    ASSERT_TRUE(r.complete()) << tax::installProblems(r).toStdString();
    const std::pair<qint64, qint64> rows[] = {
        {88000, 3200},    {121000, 4500},   {221000, 27400},  {296000, 52300},  {380000, 75700},
        {440000, 105000}, {500000, 136400}, {638000, 208600}, {737000, 253500}, {857000, 317800},
        {50000, 1531},    {860000, 319400},
    };
    for (const auto& [a, want] : rows)
        EXPECT_EQ(tax(ProfileH25(), 2013, 2, a), want) << a;
}

TEST_F(ShippedEarlyTables, The2007ScreenReadsWholePercents) {
    kyuyo.execute(u"UPDATE [給与甲欄税率表] SET [税率] = 10.5 WHERE [ID] = 2"_s);
    kyuyo.execute(u"UPDATE [給与甲欄税率表] SET [税率] = 21.5 WHERE [ID] = 3"_s);
    for (const MonthlyProfile* p : {&ProfileH19(), &ProfileH25()}) {
        const WithholdingTables t = LoadWithholdingTables(kyuyo, QString(), *p);
        ASSERT_EQ(t.kouran.rows.size(), 6);
        const bool whole = p == &ProfileH19();
        EXPECT_EQ(t.kouran.rows[1].rate, whole ? yen(10) : Currency::fromRaw(105000));  // a half to even
        EXPECT_EQ(t.kouran.rows[2].rate, whole ? yen(22) : Currency::fromRaw(215000));
    }
}

// The delivered unprefixed tables serve 2007-2012: the primary column at a band edge and the
// secondary column's step, formula and top band.
TEST_F(ShippedEarlyTables, UnprefixedTablesServe2007To2012) {
    // 甲, no dependants: D(300,000) = 105,000, one person 31,667: B = 163,333 at 10% − 8,125.
    EXPECT_EQ(tax(ProfileH19(), 2010, 1, 300000), 8210);
    // B = 162,500 exactly: the 5% band, 8,125.
    EXPECT_EQ(tax(ProfileH19(), 2010, 1, 298810), 8130);
    EXPECT_EQ(tax(ProfileH19(), 2012, 2, 88000), 3100);
    EXPECT_EQ(tax(ProfileH19(), 2012, 2, 87999), 2639);
    EXPECT_EQ(tax(ProfileH19(), 2007, 2, 960000), 335500);
}

// The 24-item form scans the bands in 区分 order, the 20-item form in ID order.
TEST_F(ShippedEarlyTables, The24ItemFormTakesTheBandsInTheirOrder) {
    const qint64 before24 = tax(Profile24Item(), 2010, 2, 100000);
    // IDs 2 and 4 swapped: by ID the scan stops after the first band, so 3% of the amount.
    for (const char* sql : {"UPDATE [給与乙欄税率表] SET [ID] = 22 WHERE [ID] = 2",
                            "UPDATE [給与乙欄税率表] SET [ID] = 2 WHERE [ID] = 4",
                            "UPDATE [給与乙欄税率表] SET [ID] = 4 WHERE [ID] = 22"})
        kyuyo.execute(QString::fromUtf8(sql));
    cache.clear();
    EXPECT_EQ(tax(ProfileH19(), 2010, 2, 100000), 3000);
    EXPECT_EQ(tax(Profile24Item(), 2010, 2, 100000), before24);
}

// The standalone 2015 form on the shipped 2015 set: the derived 2015 secondary rows, the
// 45.945% band from 1,720,000 that the 2013 bands lack, and the same tables in any year.
TEST_F(ShippedEarlyTables, The2015FormOnItsShippedTables) {
    const tax::InstallResult r =
        tax::installWithholdingSet(kyuyo, 2015, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax"));
    ASSERT_TRUE(r.complete()) << tax::installProblems(r).toStdString();
    const WithholdingTables& t = cache.tables(ProfileKyu0H27().taxPrefix(2021), ProfileKyu0H27());
    EXPECT_EQ(t.kaisa.name, u"2015給与乙欄階差表"_s);
    EXPECT_EQ(t.otsuran.name, u"2015給与乙欄税率表"_s);
    EXPECT_EQ(t.kouran.name, u"2015給与甲欄税率表"_s);
    const std::pair<qint64, qint64> rows[] = {
        {88000, 3200},     {221000, 27400},   {380000, 75700},     {440000, 105000},
        {857000, 317800},  {1000000, 376576}, {1720000, 670700},   {2000000, 799346},
    };
    for (const auto& [a, want] : rows)
        EXPECT_EQ(tax(ProfileKyu0H27(), 2015, 2, a), want) << a;
    // 甲, no dependants: D(300,000) = 105,000, one person 31,667: 163,333 at 10.21% − 8,296.
    for (int year : {2015, 2021})
        EXPECT_EQ(tax(ProfileKyu0H27(), year, 1, 300000), 8380) << year;
}

}  // namespace pelkan::test
