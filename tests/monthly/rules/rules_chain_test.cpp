// The chain from attendance to net pay on small layouts: each link's worked examples.
#include "rules_fixture.h"
#include "support/MonthlyProfileNames.h"

using namespace Qt::StringLiterals;

namespace pelkan::test {

TEST_F(MonthlyRulesDb, EmploymentInsuranceRoundsAHalfDownAndAboveItUp) {
    standardLayout();
    makeModel();
    EXPECT_EQ(layout.koyoHokenRow, 2);
    EXPECT_EQ(layout.sikyuGokeiRow, 24);
    EXPECT_EQ(layout.kojoGokeiRow, 24);
    struct Case {
        qint64 base;
        int koyoHoken;
        InputMode mode;
        qint64 typed;
        qint64 shownE;
        qint64 syakai;
    } cases[] = {
        {250000, 1, InputMode::Auto, 0, 750, 10750},
        {123500, 1, InputMode::Auto, 0, 370, 10370},  // 370.5 goes down
        {123501, 1, InputMode::Auto, 0, 371, 10371},
        {123501, 1, InputMode::Manual1, 0, 371, 10371},
        {250000, 1, InputMode::Manual2, 1234, 1234, 11234},  // typed, kept
        {250000, 2, InputMode::Auto, 999, 750, 10750},       // 高齢 in April 2021: charged as every insured worker
        {250000, 3, InputMode::Auto, 999, 999, 10000},       // 労災: untouched, not in the total
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EmployeeData e = employee(c.base, 10000);
        e.staff.zeikin = 0;
        e.staff.koyoHoken = c.koyoHoken;
        ASSERT_TRUE(model->Show(e, std::nullopt));
        model->state().mode = c.mode;
        model->state().kojo[2] = yen(c.typed);
        model->KojoEdited();
        EXPECT_EQ(model->kojo(2), amount(c.shownE));
        EXPECT_EQ(model->state().kekka[KekkaSyakaiHoken], amount(c.syakai));
        EXPECT_EQ(model->kojo(3), amount(c.syakai));
        EXPECT_EQ(model->state().kekka[KekkaKazeiTaisyo], amount(c.base - c.syakai));
        EXPECT_EQ(model->state().kekka[KekkaKojoGokei], amount(10000 + c.shownE));
    }
}

// The older workers' exemption (雇用保険 2, 高齢) ended with the pay of April 2020: before it the
// labour-insurance box keeps what it holds and stays out of 社会保険計, from it the premium is
// computed on the monthly pay as for every insured worker (and as the bonus does).
TEST_F(MonthlyRulesDb, OlderWorkersPayEmploymentInsuranceFromApril2020) {
    standardLayout();
    const struct {
        int year, month;
        qint64 shownE, syakai;
    } cases[] = {
        {2019, 12, 999, 10000}, {2020, 3, 999, 10000},  // exempt: untouched
        {2020, 4, 750, 10750},  {2021, 1, 750, 10750},  // 250,000 × 3 / 1,000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year * 100 + c.month);
        ctx.year = c.year;
        ctx.month = c.month;
        makeModel();
        EmployeeData e = employee(250000, 10000);
        e.staff.zeikin = 0;
        e.staff.koyoHoken = 2;
        ASSERT_TRUE(model->Show(e, std::nullopt));
        model->state().kojo[2] = yen(999);
        model->KojoEdited();
        EXPECT_EQ(model->kojo(2), amount(c.shownE));
        EXPECT_EQ(model->state().kekka[KekkaSyakaiHoken], amount(c.syakai));
        EXPECT_EQ(model->state().kekka[KekkaKazeiTaisyo], amount(250000 - c.syakai));
    }
}

TEST_F(MonthlyRulesDb, NetPaySplitsIntoCashAndTransfer) {
    standardLayout();
    makeModel();
    struct Case {
        qint64 net;
        int code;
        std::optional<qint64> furikomi, genkin;
    } cases[] = {
        {123456, 0, 0, 123456}, {123456, 1, 123456, 0}, {123456, 2, 56, 123400}, {123456, 3, 456, 123000},
        {123456, 4, 3456, 120000}, {-150, 2, 50, -200}, {0, 0, 0, 0}, {0, 4, 0, 0}, {123456, 7, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EmployeeData e = employee(0);
        e.staff.kyuyoSikyu = c.code;
        ASSERT_TRUE(model->Show(e, std::nullopt));
        model->state().kekka[KekkaFurikomi].reset();
        model->state().kekka[KekkaGenkin].reset();
        model->state().kekka[KekkaSikyuGokei] = yen(c.net + 1000);
        model->state().kekka[KekkaKojoGokei] = yen(1000);
        model->CalcSasihiki();
        EXPECT_EQ(model->state().kekka[KekkaSasihiki], amount(c.net));
        auto asYen = [](std::optional<qint64> v) { return v ? std::optional<Currency>(yen(*v)) : std::nullopt; };
        EXPECT_EQ(model->state().kekka[KekkaFurikomi], asYen(c.furikomi));
        EXPECT_EQ(model->state().kekka[KekkaGenkin], asYen(c.genkin));
    }
}

TEST_F(MonthlyRulesDb, DaysAndHoursWorkedGiveTheBasePay) {
    item(1, 3);
    line(1, u"基本給"_s, 1, 0, 2, 0);
    line(24, u"支給合計"_s, 93, 0, 5, 0);
    kintaiItem(1, u"出勤日数"_s, 2, KindSyukin);
    kintaiItem(2, u"有給日数"_s, 6, KindYukyu);
    ctx.nitigaku[0] = rule(1, 1, 0, 1, 2);
    ctx.zangyo[0] = rule(1, 1, 0, 1, 1);
    makeModel();

    EmployeeData daily = employee(10000, 0, 1);
    daily.staff.zeikin = 0;
    daily.master->yukyuZan = yen(10);
    ASSERT_TRUE(model->Show(daily, std::nullopt));
    EXPECT_EQ(model->sikyu(1), amount(0));  // a new daily-paid row starts from attendance
    model->state().kintai[1] = parseAmount(u"20.3"_s);
    model->KintaiEdited(1);
    EXPECT_EQ(model->sikyu(1), amount(203750));  // 20 × 10,000 + 3 hours of 8
    model->state().kintai[2] = parseAmount(u"2.50"_s);
    model->KintaiEdited(2);
    EXPECT_EQ(model->sikyu(1), amount(228750));  // and 2.5 days of paid leave
    EXPECT_EQ(model->state().kekka[KekkaSikyuGokei], amount(228750));
    EXPECT_EQ(model->state().yukyu, parseAmount(u"7.50"_s));

    layout.kintai[1].nyuryoku = 3;
    EmployeeData hourly = employee(1200, 0, 2);
    hourly.staff.zeikin = 0;
    ASSERT_TRUE(model->Show(hourly, std::nullopt));
    model->state().kintai[1] = parseAmount(u"160.3"_s);
    model->KintaiEdited(1);
    EXPECT_EQ(model->sikyu(1), amount(192600));  // 160 hours and 30 minutes at 1,200
}

TEST_F(MonthlyRulesDb, OvertimeAndAbsence) {
    item(1, 3);
    item(2, 2, u"K1 / 0"_s);
    item(3, 2, u"Int(K1 * 0.1)"_s);
    line(1, u"基本給"_s, 1, 0, 2, 0);
    line(3, u"残業手当"_s, 0, 3, 2, 0);
    line(4, u"割れる手当"_s, 2, 0, 2, 0);
    line(5, u"比例手当"_s, 3, 0, 2, 0);
    kintaiItem(3, u"普通残業"_s, 3, KindFutuZangyo);
    kintaiItem(4, u"欠勤日数"_s, 1, KindKekkin);
    kintaiItem(5, u"病欠日数"_s, 1, KindByoketu);
    makeModel();
    EXPECT_EQ(layout.futuZangyoRow, 3);

    EmployeeData e = employee(300000);
    e.staff.zeikin = 0;
    e.master->zangyoSyukei = 300000;
    e.master->tanka[2] = 1;
    e.master->tanka[3] = 1;
    struct Case {
        int nyuryoku;
        const char16_t* value;
        qint64 pay;
    } overtime[] = {{3, u"10.3", 22722}, {2, u"2.3", 41116}, {1, u"0.0", 0}};
    for (const Case& c : overtime) {
        SCOPED_TRACE(c.pay);
        layout.kintai[3].nyuryoku = c.nyuryoku;
        ASSERT_TRUE(model->Show(e, std::nullopt));
        model->state().kintai[3] = parseAmount(QString::fromUtf16(c.value));
        model->KintaiEdited(3);
        EXPECT_EQ(model->sikyu(3), amount(c.pay));
    }
    // Without overtime calculation for the employee every overtime row shows 0.
    EmployeeData noOvertime = e;
    noOvertime.staff.zangyoKeisan = 0;
    ASSERT_TRUE(model->Show(noOvertime, std::nullopt));
    model->state().kintai[3] = parseAmount(u"10.3"_s);
    model->KintaiEdited(3);
    EXPECT_EQ(model->sikyu(3), amount(0));

    struct Absence {
        int row;
        const char16_t* value;
        qint64 base;
    } absences[] = {{4, u"1.0", 285714}, {4, u"2.4", 264505}, {5, u"3.0", 300000}};
    for (const Absence& c : absences) {
        SCOPED_TRACE(c.base);
        ASSERT_TRUE(model->Show(e, std::nullopt));
        messages.clear();
        model->state().kintai[c.row] = parseAmount(QString::fromUtf16(c.value));
        model->KintaiEdited(c.row);
        EXPECT_EQ(model->sikyu(1), amount(c.base));
        // The failing formula is reported with its item and text; the one after it still runs.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(u"割れる手当"_s) && messages[0].contains(u"K1 / 0"_s)) << messages[0].toStdString();
        EXPECT_EQ(model->sikyu(4), amount(1));
        EXPECT_EQ(model->sikyu(5), amount(c.base / 10));
    }
    // In a typed mode the absence leaves the base pay alone.
    ASSERT_TRUE(model->Show(e, std::nullopt));
    model->state().mode = InputMode::Manual1;
    model->state().kintai[4] = parseAmount(u"1.0"_s);
    model->KintaiEdited(4);
    EXPECT_EQ(model->sikyu(1), amount(300000));
}

TEST_F(MonthlyRulesDb, MoreThanTenBasePayLinesAreAllReduced) {
    for (int n = 1; n <= 12; ++n) {
        item(n, 3);
        line(n, u"本俸%1"_s.arg(n), n, 0, 2, 0);
    }
    kintaiItem(1, u"欠勤日数"_s, 1, KindKekkin);
    makeModel();
    ASSERT_EQ(layout.honkyuMeisai.size(), 12);
    EmployeeData e = employee(0);
    e.staff.zeikin = 0;
    for (int n = 1; n <= 12; ++n)
        e.master->tanka[n] = 210000;
    ASSERT_TRUE(model->Show(e, std::nullopt));
    model->state().kintai[1] = parseAmount(u"1.0"_s);
    model->KintaiEdited(1);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(model->sikyu(n), amount(200000)) << n;
}

TEST_F(MonthlyRulesDb, NothingOfThePreviousEmployeeStays) {
    // No pay-total line; late-night overtime is shown on the normal-overtime line.
    item(1, 1);
    line(1, u"基本給"_s, 1, 0, 2, 0);
    line(3, u"残業手当"_s, 0, 3, 2, 0);
    line(26, u"雇用保険"_s, 90, 0, 3, 3);
    kintaiItem(3, u"普通残業"_s, 3, KindFutuZangyo);
    kintaiItem(4, u"深夜残業"_s, 3, KindSinyaZangyo);
    makeModel();
    EXPECT_EQ(layout.sikyuGokeiRow, 0);
    EmployeeData a = employee(300000);
    a.staff.zeikin = 0;
    a.master->zangyoSyukei = 300000;
    ctx.sinyaZangyoRitu = 1500;
    makeModel();
    ASSERT_TRUE(model->Show(a, std::nullopt));
    model->state().kintai[4] = parseAmount(u"2.0"_s);
    model->KintaiEdited(4);
    ASSERT_NE(model->sikyu(3), amount(0));
    EXPECT_EQ(model->state().kekka[KekkaSikyuGokei], model->sikyu(3).value() + yen(300000));

    // The next employee's stored row in a typed mode: then overtime in automatic mode.
    EmployeeData b = employee(200000);
    b.staff.id = 2;
    b.staff.zeikin = 0;
    b.master->zangyoSyukei = 300000;
    MonthlyRow stored;
    stored.keisanKubun = 1;
    stored.sikyu[1] = 200000;
    stored.sikyu[3] = 0;
    ASSERT_TRUE(model->Show(b, stored));
    EXPECT_EQ(model->state().kekka[KekkaSikyuGokei], amount(200000));
    EXPECT_EQ(model->state().koyoTaisyoGaku, yen(200000));
    model->state().mode = InputMode::Auto;
    model->state().kintai[3] = parseAmount(u"10.3"_s);
    model->KintaiEdited(3);
    EXPECT_EQ(model->sikyu(3), amount(22722));  // b's own normal overtime only
    EXPECT_EQ(model->kojo(2), amount(668));     // (200,000 + 22,722) × 3‰
}

TEST_F(MonthlyRulesDb, TheRowToStore) {
    standardLayout();
    line(30, u"減税"_s, 0, 0, 4, 4);
    makeModel();
    EXPECT_EQ(layout.genzeiRow, 6);
    EXPECT_EQ(layout.syotokuZeiRow, 5);
    struct Case {
        int month, nenmatu;
        qint64 syotokuZei;
    } cases[] = {{12, 0, 5000}, {12, 1, 4000}, {11, 0, 4000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month * 10 + c.nenmatu);
        ctx.month = c.month;
        ctx.nenmatuChoseiKubun = c.nenmatu;
        makeModel();
        EmployeeData e = employee(250000, 10000);
        e.staff.zeikin = 0;
        e.staff.haigu = 2;
        e.staff.fuyoCount = 2;
        ASSERT_TRUE(model->Show(e, std::nullopt));
        model->state().kojo[5] = yen(5000);
        model->state().kojo[6] = yen(-1000);
        model->state().bikou = u"  "_s;
        model->KojoEdited();
        const MonthlyRow r = model->BuildRow();
        EXPECT_EQ(r.syotokuZei, c.syotokuZei);
        EXPECT_EQ(r.fuyoSyaSu, 3);
        EXPECT_EQ(r.keisanTuki, c.month);
        EXPECT_FALSE(r.bikou.has_value());
        EXPECT_EQ(r.sikyu[1], 250000);
        EXPECT_FALSE(r.sikyu[3].has_value());  // a line without caption is not written
        EXPECT_EQ(r.rodoHokenRyo, 750);
        EXPECT_EQ(r.sikyuGokei, 250000);
        EXPECT_EQ(r.kojoGokei, 10000 + 750 + 5000 - 1000);  // the refund line is a deduction line too
        EXPECT_EQ(r.sasihiki, 250000 - 14750);
        EXPECT_EQ(r.honpo, 250000);
        EXPECT_FALSE(r.hokyuhyoCode.has_value());
    }
}

TEST_F(MonthlyRulesDb, PaidLeaveBalance) {
    kintaiItem(1, u"有給日数"_s, 2, KindYukyu);
    kintaiItem(2, u"欠勤日数"_s, 2, KindKekkin);
    line(1, u"基本給"_s, 0, 0, 2, 0);
    struct Case {
        int nyuryoku;
        const char16_t *balance, *leave, *left;
    } cases[] = {
        {2, u"10.0", u"3.0", u"7.0"}, {2, u"5.2", u"1.5", u"3.5"}, {2, u"3.0", u"0.3", u"2.5"},
        {4, u"3.0", u"0.2", u"2.4"},  {4, u"3.2", u"0.4", u"2.4"}, {6, u"3.25", u"1.50", u"1.75"},
        {2, u"3.0", u"3.0", u"0.0"},  {2, u"5.1", u"1.3", u"3.6"}, {2, u"5.3", u"0.5", u"4.6"},
    };
    // Every year version borrows a whole day where the sub-units taken exceed the balance's.
    for (const MonthlyProfile* p : {&ProfileKyu0(), &ProfileH19(), &ProfileH25(), &ProfileH27(), &Profile24Item(),
                                    &ProfileKyu0H27()}) {
        makeModel(*p);
        for (const Case& c : cases) {
            SCOPED_TRACE(pelkan::test::profileName(p) + " " + QString::fromUtf16(c.balance).toStdString());
            layout.kintai[1].nyuryoku = c.nyuryoku;
            EmployeeData e = employee(0);
            e.staff.zeikin = 0;
            e.master->yukyuZan = parseAmount(QString::fromUtf16(c.balance));
            ASSERT_TRUE(model->Show(e, std::nullopt));
            model->state().kintai[1] = parseAmount(QString::fromUtf16(c.leave));
            model->KintaiEdited(1);
            ASSERT_TRUE(model->state().yukyu);
            EXPECT_EQ(formatDays(*model->state().yukyu, layout.kintai[1].decimals()), QString::fromUtf16(c.left));
            EXPECT_EQ(model->BuildRow().yukyuZan, *model->state().yukyu);
        }
    }
    makeModel();
    // Overdrawn: Yes moves the excess into absence; No is asked once per employee.
    layout.kintai[1].nyuryoku = 2;
    EmployeeData e = employee(0);
    e.staff.zeikin = 0;
    e.master->yukyuZan = yen(1);
    for (bool yes : {true, false}) {
        answer = yes;
        ASSERT_TRUE(model->Show(e, std::nullopt));
        model->state().kintai[1] = yen(3);
        model->state().kintai[2] = yen(1);
        model->KintaiEdited(1);
        EXPECT_EQ(model->state().yukyu, amount(0));
        EXPECT_EQ(model->state().kintai[2], amount(yes ? 3 : 1));
        EXPECT_EQ(model->state().kintai[1], amount(yes ? 1 : 3));
        EXPECT_EQ(model->state().yukyuAsked, !yes);
    }
    answer = true;  // asked already: no second question
    model->KintaiEdited(1);
    EXPECT_EQ(model->state().kintai[1], amount(3));
}

}  // namespace pelkan::test
