// The withholding summary: breakdown rows, year-end figures, the settlement row's net tax and
// its loss-disposal row, the check list's report file.
#include "ledgers_fixture.h"

#include "ledgers/rules/GensenSokatu.h"

using namespace Qt::StringLiterals;
using namespace pelkan::ledgers;

namespace {

class Sokatu : public ledgers_test::LedgerDb {
protected:
    BreakdownFill fill(Scope scope) { return fillSokatuUtiwake(kyuyo(), ctx(), scope); }
    // 計算月|所属名|給与・賞与|月毎人員|総支給額|算出税額|差引税額 in the order written.
    QStringList table() {
        return rows(u"SELECT 計算月, 所属名, 給与・賞与, 月毎人員, 総支給額, 算出税額, 差引税額 FROM 印刷用源泉総括表"_s);
    }
    QStringList yearEnd() {
        return rows(u"SELECT 所属名, 総員, 差引年税額, 税無人員, 不足人員, 不足額, 超過人員, 超過額 FROM 印刷用源泉総括表 "
                    u"WHERE 総員 Is Not Null OR 差引年税額 Is Not Null"_s);
    }
};

TEST_F(Sokatu, NoMonthlyRowsPrintsNothing) {
    bonus(1, 7);
    const BreakdownFill f = fill(Scope::Whole);
    EXPECT_FALSE(f.hasData);
    EXPECT_TRUE(table().isEmpty());
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM 印刷用源泉総括損失"_s), QStringList{u"0"_s});
}

TEST_F(Sokatu, WholeBusinessMonthsAndBonusDates) {
    settings(2020, 12, 25, {{7, 10}, {12, 10}, {3, 15}});
    for (int m = 1; m <= 3; ++m) {
        salary(1, m, u"総務"_s, 200000);
        salary(2, m, u"営業"_s, 100000);
    }
    bonus(1, 7);
    const BreakdownFill f = fill(Scope::Whole);
    EXPECT_TRUE(f.hasData);
    const QStringList t = table();
    ASSERT_EQ(t.size(), 14);  // twelve months, July and December; date 3 without a bonus: no row
    EXPECT_EQ(t[0], u"1||0|2|360000|10000|10000"_s);
    EXPECT_EQ(t[3], u"4||0|-|-|-|-"_s);
    EXPECT_EQ(t[12], u"7||1|1|460000|20000|20000"_s);
    EXPECT_EQ(t[13], u"12||1|-|-|-|-"_s);
    EXPECT_EQ(rows(u"SELECT 支給日 FROM 印刷用源泉総括表 WHERE 計算月 IN (5, 12) AND 給与・賞与 = 0"_s),
              (QStringList{u"　５月２５日"_s, u"１２月２５日"_s}));
    EXPECT_EQ(rows(u"SELECT 支給日 FROM 印刷用源泉総括表 WHERE 給与・賞与 = 1"_s),
              (QStringList{u"　７月１０日"_s, u"１２月１０日"_s}));
    // The year-end figures of an empty 年調: counts 0, sums empty, on the month-1 row only.
    EXPECT_EQ(rows(u"SELECT 計算月, 総員, 差引年税額, 税無人員, 不足人員, 不足額, 超過人員, 超過額 FROM 印刷用源泉総括表 "
                   u"WHERE 総員 Is Not Null"_s),
              QStringList{u"1|0|-|0|0|-|0|-"_s});
}

// A pay day a month lacks is that month's last day, as the book and the pay list date it.
// Today's fault: 「２月３１日」.
TEST_F(Sokatu, APayDayTheMonthLacksIsItsLastDay) {
    settings(2027, 12, 31);
    salary(1, 2, u"総務"_s, 200000);
    fill(Scope::Whole);
    EXPECT_EQ(rows(u"SELECT 支給日 FROM 印刷用源泉総括表 WHERE 計算月 IN (1, 2, 4, 12) AND 給与・賞与 = 0 ORDER BY 計算月"_s),
              (QStringList{u"　１月３１日"_s, u"　２月２８日"_s, u"　４月３０日"_s, u"１２月３１日"_s}));
}

TEST_F(Sokatu, DepartmentsPairWithAMissingMonth) {
    for (int m : {4, 5, 6}) {
        salary(1, m, u"総務"_s);
        salary(3, m, u"経理"_s);
        if (m != 5) salary(2, m, u"営業"_s);
    }
    bonus(4, 7, u"倉庫"_s);  // a department without salary rows gets no bonus row
    settings(2020, 12, 25, {{7, 10}});
    nencho(1, u"総務"_s, 50000, 8000);
    nencho(3, u"経理"_s, 0, -2000);
    nencho(5, u"経理"_s, 30000, 0, 2, 0);
    fill(Scope::Department);
    const QStringList may = rows(u"SELECT 所属名, 月毎人員 FROM 印刷用源泉総括表 WHERE 計算月 = 5 AND 給与・賞与 = 0"_s);
    EXPECT_EQ(may, (QStringList{u"営業|-"_s, u"経理|1"_s, u"総務|1"_s}));
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM 印刷用源泉総括表"_s), QStringList{u"39"_s});  // 13 row kinds x 3
    EXPECT_EQ(rows(u"SELECT 所属名, 月毎人員 FROM 印刷用源泉総括表 WHERE 給与・賞与 = 1"_s),
              (QStringList{u"営業|-"_s, u"経理|-"_s, u"総務|-"_s}));
    EXPECT_EQ(yearEnd(), (QStringList{u"営業|0|0|0|0|0|0|0"_s, u"経理|2|30000|2|1|-2000|0|0"_s,
                                      u"総務|1|50000|0|0|0|1|8000"_s}));
}

TEST_F(Sokatu, SettlementRowByKindAndMonth) {
    // Salary 12: 2 people, tax 5,000 each; bonus 12: 1 person, tax 20,000. Year-end: +30,000 and -5,000.
    for (int m : {11, 12}) {
        salary(1, m);
        salary(2, m);
    }
    bonus(1, 12);
    nencho(1, u"総務"_s, 40000, 30000);
    nencho(2, u"総務"_s, 70000, -5000);
    struct Case {
        int kubun, kind, month;
        std::optional<qint64> net;
        bool lossRow;
    } cases[] = {
        {0, 0, 12, 10000 - 25000, true}, {0, 1, 12, 20000, false}, {0, 0, 11, 10000, false},
        {1, 0, 12, 10000, false},        {1, 1, 12, 20000 - 25000, true}, {1, 1, 11, 20000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kubun << "/" << c.kind << "/" << c.month);
        kyuyo().execute(u"DELETE FROM 印刷用源泉総括損失"_s);
        settings(2020, 12, 5, {{12, 10}, {12, 20}}, 20, c.kubun);
        std::map<int, QString> f;
        const qint64 tax = c.kind == 0 ? 10000 : 20000;
        EXPECT_EQ(CalcSasihikiZeigaku(kyuyo(), ctx(), c.kind, c.month, tax, {}, Scope::Whole, f), c.net);
        const QStringList loss = rows(u"SELECT 所属名, 給与支給, 給与税額, 給与人員, 賞与支給, 賞与税額, 賞与人員 FROM 印刷用源泉総括損失"_s);
        if (!c.lossRow) {
            EXPECT_TRUE(loss.isEmpty());
            EXPECT_TRUE(f.empty());
            continue;
        }
        EXPECT_EQ(loss, QStringList{u"|460000|10000|2|460000|20000|1"_s});
        EXPECT_EQ(f.at(1), u"KyuyoSiharai='給与・手当等'"_s);
        EXPECT_EQ(f.at(2), u"KyuyoSiharaiBI='12月5日'"_s);
        if (c.kubun == 0) {
            EXPECT_EQ(f.count(3), 0u);
        } else {
            EXPECT_EQ(f.at(3), u"SyoyoSiharai='賞与損金処分'"_s);
            EXPECT_EQ(f.at(4), u"SyoyoSiharaiBi='12月10日'"_s);  // the first of the December dates
        }
    }
}

TEST_F(Sokatu, SettlementByDepartmentAndTheFullBreakdown) {
    salary(1, 12, u"総務"_s);
    salary(2, 12, u"営業"_s);
    nencho(1, u"総務"_s, 40000, 3000);
    std::map<int, QString> f;
    // A department without year-end rows keeps its computed tax and writes no loss row.
    EXPECT_EQ(CalcSasihikiZeigaku(kyuyo(), ctx(), 0, 12, 5000, u"営業"_s, Scope::Department, f), 5000);
    EXPECT_EQ(CalcSasihikiZeigaku(kyuyo(), ctx(), 0, 12, 5000, u"総務"_s, Scope::Department, f), 2000);
    EXPECT_EQ(rows(u"SELECT 所属名, 給与人員, 賞与人員 FROM 印刷用源泉総括損失"_s), QStringList{u"総務|1|-"_s});

    // The whole December row of the breakdown: 2 x 5,000 withheld less the 3,000 refunded.
    const BreakdownFill b = fill(Scope::Whole);
    EXPECT_EQ(rows(u"SELECT 算出税額, 差引税額 FROM 印刷用源泉総括表 WHERE 計算月 = 12 AND 給与・賞与 = 0"_s),
              QStringList{u"10000|7000"_s});
    EXPECT_EQ(b.formulas.at(2), u"KyuyoSiharaiBI='12月25日'"_s);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM 印刷用源泉総括損失"_s), QStringList{u"1"_s});  // the earlier rows went
}

TEST_F(Sokatu, NonTaxableDifferenceIn2014Only) {
    salary(1, 1, u"総務"_s);
    nencho(1, u"総務"_s, 0, 0);
    nencho(2, u"倉庫"_s, 0, 0);
    kyuyo().execute(u"UPDATE 年調 SET 非課税差額 = 職員ID * 1000"_s);
    for (int year : {2013, 2014, 2015}) {
        SCOPED_TRACE(year);
        settings(year, 12, 25);
        fill(Scope::Whole);
        EXPECT_EQ(rows(u"SELECT 所属名, 非課税差額 FROM 源泉総括非課税差額"_s),
                  (year == 2014 ? QStringList{u"-|3000"_s} : QStringList{}));
        fill(Scope::Department);
        EXPECT_EQ(rows(u"SELECT 所属名, 非課税差額 FROM 源泉総括非課税差額 ORDER BY 所属名"_s),
                  (year == 2014 ? QStringList{u"倉庫|2000"_s, u"総務|1000"_s} : QStringList{}));
    }
}

TEST_F(Sokatu, CheckListFileByYear) {
    struct Case {
        int year;
        bool byDept;
        const char* file;
    } cases[] = {{2018, false, "源泉総括一覧（全）_H30"}, {2017, true, "源泉総括一覧（部門）_H23"},
                 {2011, false, "源泉総括一覧（全）_H23"}, {2010, false, "源泉総括一覧（全）"},
                 {2010, true, "源泉総括一覧（部門）"},    {2024, true, "源泉総括一覧（部門）_H30"}};
    for (const Case& c : cases)
        EXPECT_EQ(checkListReportFile(c.year, c.byDept), u"\\"_s + QString::fromUtf8(c.file) + u".rpt"_s) << c.year;
    const ReportRequest r = checkListRequest(ctx(), false);
    EXPECT_EQ(r.dataFiles.at(0), kyuyo().name());
    EXPECT_EQ(r.dataFiles.at(3), syokuin().name());
    EXPECT_EQ(r.dataFiles.at(5), kihon().name());
}

}  // namespace
