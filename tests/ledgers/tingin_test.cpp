// The wage ledger's work table, attendance items, captions, title and report settings.
#include "ledgers_fixture.h"

#include "ledgers/rules/TinginDaicho.h"

using namespace Qt::StringLiterals;
using namespace pelkan::ledgers;

namespace {

class Tingin : public ledgers_test::LedgerDb {
protected:
    // 職員ID|氏名|計算月|支給日|印刷 of every row, in the order written.
    QStringList lines() {
        return rows(u"SELECT 職員ID, 氏名, 計算月, 支給日, 印刷 FROM 印刷用賃金台帳"_s);
    }
    int fill(bool salary, const QList<qint64>& ids) {
        pelkan::sharedSettings().MeisaiSu = meisai;
        return fillTinginDaicho(kyuyo(), ctx(), salary, ids);
    }
    void kintai(int item, int kind) {
        kyuyo().execute(u"UPDATE 勤怠登録テーブル SET 勤怠種別 = ? WHERE 勤怠項目番号 = ?"_s, {kind, item});
    }
    int meisai = 20;
};

TEST_F(Tingin, SalaryMonthsOneToFour) {
    staff(1, u"青木"_s, u"一"_s, u"ｱｵｷ"_s, u"総務"_s);
    for (int m = 1; m <= 4; ++m) salary(1, m);
    EXPECT_EQ(fill(true, {1}), 12);
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 12);
    EXPECT_EQ(l[0], u"1|職員1|1|1月25日|-1"_s);
    EXPECT_EQ(l[3], u"1|職員1|4|4月25日|-1"_s);
    for (int m = 5; m <= 12; ++m) EXPECT_EQ(l[m - 1], u"1|職員1|%1|-|0"_s.arg(m));
    // Amounts of the data rows only.
    EXPECT_EQ(rows(u"SELECT 支給1, 控除1, 差引支給額 FROM 印刷用賃金台帳 WHERE 計算月 IN (1, 5)"_s),
              (QStringList{u"230000|35000|195000"_s, u"-|-|-"_s}));
}

// A pay day a month lacks is that month's last day on the ledger's line of the month.
// Today's fault: 「2月31日」.
TEST_F(Tingin, APayDayTheMonthLacksIsItsLastDay) {
    settings(2024, 12, 31);
    staff(1, u"青木"_s, u"一"_s, u"ｱｵｷ"_s, u"総務"_s);
    for (int m = 1; m <= 5; ++m) salary(1, m);
    fill(true, {1});
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 12);
    const QStringList expected = {u"1月31日"_s, u"2月29日"_s, u"3月31日"_s, u"4月30日"_s, u"5月31日"_s};
    for (int m = 1; m <= 5; ++m) EXPECT_EQ(l[m - 1], u"1|職員1|%1|%2|-1"_s.arg(m).arg(expected[m - 1]));
    // Every month's amounts still copied once.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM 印刷用賃金台帳 WHERE 支給1 = 230000"_s), QStringList{u"5"_s});
}

TEST_F(Tingin, SalaryMonthsTwoAndFiveTakeNamesFromTheNextRow) {
    staff(1, u"青木"_s, u"一"_s, u"ｱｵｷ"_s, u"総務"_s);
    salary(1, 2);
    salary(1, 5, u"営業"_s);
    kyuyo().execute(u"UPDATE [給与（月次）] SET 氏名 = '旧姓' WHERE 計算月 = 2"_s);
    fill(true, {1});
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 12);
    EXPECT_EQ(l[0], u"1|旧姓|1|-|0"_s);   // before the February row: that row's name
    EXPECT_EQ(l[1], u"1|旧姓|2|2月25日|-1"_s);
    EXPECT_EQ(l[2], u"1|職員1|3|-|0"_s);  // before May: May's name
    EXPECT_EQ(l[3], u"1|職員1|4|-|0"_s);
    EXPECT_EQ(l[4], u"1|職員1|5|5月25日|-1"_s);
    EXPECT_EQ(l[5], u"1|旧姓|6|-|0"_s);   // after the walk: the first row's name
    EXPECT_EQ(l[11], u"1|旧姓|12|-|0"_s);
    // Every line carries the department of the latest salary month.
    EXPECT_EQ(rows(u"SELECT DISTINCT 所属名 FROM 印刷用賃金台帳"_s), QStringList{u"営業"_s});
}

TEST_F(Tingin, BonusDatesAndRows) {
    struct Case {
        const char* name;
        QList<std::pair<int, int>> dates;
        QList<int> months;  // bonus rows
        QStringList lines;  // 計算月|支給日|印刷
    } cases[] = {
        {"June and December, June paid", {{6, 30}, {12, 10}}, {6}, {u"6|6月30日|-1"_s, u"12|-|0"_s}},
        {"July and December, December paid", {{7, 10}, {12, 10}}, {12}, {u"7|7月10日|0"_s, u"12|12月10日|-1"_s}},
        {"a bonus outside the dates", {{7, 10}}, {8}, {u"7|7月10日|0"_s, u"8|-|-1"_s}},
        {"two dates in one month after the rows", {{6, 30}, {12, 10}, {12, 25}}, {6},
         {u"6|6月30日|-1"_s, u"12|-|0"_s, u"12|-|0"_s}},
        {"no dates set", {}, {3}, {u"3|-|-1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyuyo().execute(u"DELETE FROM 賞与"_s);
        settings(2020, 12, 25, c.dates);
        for (int m : c.months) bonus(7, m);
        fill(false, {7});
        EXPECT_EQ(rows(u"SELECT 計算月, 支給日, 印刷 FROM 印刷用賃金台帳"_s), c.lines);
    }
}

TEST_F(Tingin, BonusLinesCarryTheDepartmentOfTheLatestSalaryMonth) {
    settings(2020, 12, 25, {{7, 10}, {12, 10}});
    bonus(7, 7, u"賞与時"_s);
    salary(7, 3, u"総務"_s);
    salary(7, 9, u"営業"_s);
    bonus(8, 12, u"製造"_s);  // no salary rows: the bonus row's own
    bonus(9, 7, u"経理"_s);
    salary(9, 1, u"人事"_s);
    fill(false, {8, 7, 9});
    EXPECT_EQ(rows(u"SELECT DISTINCT 職員ID, 所属名 FROM 印刷用賃金台帳"_s),
              (QStringList{u"8|製造"_s, u"7|営業"_s, u"9|人事"_s}));
}

TEST_F(Tingin, AttendanceItemsAndTheirTexts) {
    kintai(1, 7);
    kintai(2, 7);
    kintai(3, 5);
    int days = -1, leave = -1, count = -1;
    GetSyukkinYukyuNo(kyuyo(), days, leave);
    GetSyukkinKaisuNo(kyuyo(), count);
    EXPECT_EQ(days, 2);
    EXPECT_EQ(leave, 3);
    EXPECT_EQ(count, 2);

    salary(1, 1);
    salary(1, 2);
    salary(1, 3);
    kyuyo().execute(u"UPDATE [給与（月次）] SET 勤怠2 = 20, 勤怠3 = 0 WHERE 計算月 = 1"_s);
    kyuyo().execute(u"UPDATE [給与（月次）] SET 勤怠2 = 18.5, 勤怠3 = 1.5 WHERE 計算月 = 2"_s);
    kyuyo().execute(u"UPDATE [給与（月次）] SET 勤怠2 = 21, 勤怠3 = Null WHERE 計算月 = 3"_s);
    fill(true, {1});
    EXPECT_EQ(rows(u"SELECT 出勤日数, 有給日数, [（出勤回数）] FROM 印刷用賃金台帳 WHERE 印刷 = True"_s),
              (QStringList{u"20.0|-|20.0"_s, u"18.5|1.50 日|18.5"_s, u"21.0|-|21.0"_s}));
}

TEST_F(Tingin, NoDaysWorkedItemLeavesTheColumnsUnset) {
    kintai(4, 5);
    salary(1, 1);
    kyuyo().execute(u"UPDATE [給与（月次）] SET 勤怠4 = 2"_s);
    fill(true, {1});
    EXPECT_EQ(rows(u"SELECT 出勤日数, 有給日数, [（出勤回数）] FROM 印刷用賃金台帳 WHERE 印刷 = True"_s),
              QStringList{u"-|2.00 日|-"_s});
}

TEST_F(Tingin, EmployeesInListOrderAndOnlyThoseWithRows) {
    salary(3, 1);
    salary(1, 1);
    EXPECT_EQ(fill(true, {3, 2, 1}), 24);  // 2 has no row: no line at all
    EXPECT_EQ(rows(u"SELECT DISTINCT 職員ID FROM 印刷用賃金台帳"_s), (QStringList{u"3"_s, u"1"_s}));
    EXPECT_EQ(fill(true, {}), 0);
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(Tingin, CaptionSlotsByItemCount) {
    for (int m = 1; m <= 60; ++m)
        if (kyuyo().scalar(u"SELECT COUNT(*) FROM 給与明細テーブル WHERE 明細項目 = ?"_s, {m}).toInt() == 0)
            kyuyo().execute(u"INSERT INTO 給与明細テーブル (明細項目, 計算区分, 勤怠, 課税区分, 給与種別) VALUES (?, 0, 0, 0, 0)"_s, {m});
    kyuyo().execute(u"UPDATE 給与明細テーブル SET 印刷明細項目名 = 'P' & 明細項目"_s);
    kyuyo().execute(u"UPDATE 給与明細テーブル SET 印刷明細項目名 = Null WHERE 明細項目 = 3"_s);
    kyuyo().execute(u"UPDATE 給与明細テーブル SET 印刷明細項目名 = 'O''Neil' WHERE 明細項目 = 4"_s);
    const auto c24 = tinginCaptions(kyuyo(), true, 24);
    EXPECT_EQ(c24.size(), 48u);
    EXPECT_EQ(c24.at(1), u"T1='P1'"_s);
    EXPECT_EQ(c24.at(3), u"T3=''"_s);
    EXPECT_EQ(c24.at(4), u"T4='O''Neil'"_s);
    EXPECT_EQ(c24.at(21), u"T41='P21'"_s);
    EXPECT_EQ(c24.at(24), u"T44='P24'"_s);
    EXPECT_EQ(c24.at(25), u"T21='P25'"_s);
    EXPECT_EQ(c24.at(44), u"T40='P44'"_s);
    EXPECT_EQ(c24.at(45), u"T45='P45'"_s);
    const auto c30 = tinginCaptions(kyuyo(), true, 30);
    EXPECT_EQ(c30.size(), 60u);
    EXPECT_EQ(c30.at(31), u"T31='P31'"_s);
    EXPECT_EQ(c30.at(60), u"T60='P60'"_s);
    EXPECT_EQ(tinginCaptions(kyuyo(), false, 30).size(), 40u);
    // A layout shorter than the positions read leaves the rest empty.
    kyuyo().execute(u"DELETE FROM 給与明細テーブル WHERE 明細項目 > 10"_s);
    EXPECT_EQ(tinginCaptions(kyuyo(), true, 20).at(11), u"T11=''"_s);
}

TEST_F(Tingin, ReportFileTitleAndDataFiles) {
    struct Case {
        bool salary;
        int meisai;
        const char* file;
    } cases[] = {{true, 20, "\\KDaicho.rpt"}, {true, 24, "\\KDaicho_24.rpt"}, {true, 30, "\\給与賃金台帳_30.rpt"},
                 {false, 24, "\\SDaicho.rpt"}, {false, 30, "\\SDaicho.rpt"}};
    for (const Case& c : cases) EXPECT_EQ(tinginReportFile(c.salary, c.meisai), QString::fromUtf8(c.file));

    EXPECT_EQ(tinginTitle(QDate(2020, 12, 1), true), u"（令和０２年）給　　与　　賃　　金　　台　　帳"_s);
    // The first year of an era is its year one, in digits.
    EXPECT_EQ(tinginTitle(QDate(2019, 5, 1), false), u"（令和０１年）賞　　与　　賃　　金　　台　　帳"_s);
    EXPECT_EQ(tinginTitle(QDate(2019, 4, 1), false), u"（平成３１年）賞　　与　　賃　　金　　台　　帳"_s);

    settings(2020, 12, 25, {}, 30);
    const ReportRequest bonusReq = tinginRequest(kyuyo(), ctx(), false);
    EXPECT_EQ(bonusReq.formulas.rbegin()->first, 91);
    EXPECT_EQ(bonusReq.formulas.count(41), 0u);  // captions 1 to 40 only
    EXPECT_EQ(bonusReq.formulas.at(90), u"Jigyosyo='北海''商店'"_s);
    EXPECT_TRUE(bonusReq.dataFiles.at(4).isEmpty());
    EXPECT_TRUE(bonusReq.reportFile.endsWith(u"/SDaicho.rpt"_s));
    const ReportRequest salaryReq = tinginRequest(kyuyo(), ctx(), true);
    EXPECT_EQ(salaryReq.dataFiles.at(4), syokuin().name());
    EXPECT_EQ(salaryReq.dataFiles.at(1), salaryReq.dataFiles.at(2));
}

}  // namespace
