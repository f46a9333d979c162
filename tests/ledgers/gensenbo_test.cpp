// The withholding book's work table, title and report files.
#include "ledgers_fixture.h"

#include "ledgers/rules/GensenBo.h"

using namespace Qt::StringLiterals;
using namespace pelkan::ledgers;

namespace {

class GensenBo : public ledgers_test::LedgerDb {
protected:
    int fill(const QList<qint64>& ids) { return fillGensenBo(kyuyo(), syokuin(), ctx(), ids); }
    // 給与・賞与|計算月|支給日|総支給額|社保控除額|算出税額 of the employee's rows in order.
    QStringList book(int id) {
        return rows(u"SELECT 給与・賞与, 計算月, 支給日, 総支給額, 社保控除額, 算出税額 FROM 印刷用源泉徴収簿 WHERE 職員ID = %1"_s.arg(id));
    }
};

// The January date is the winter bonus of the next January (a year begun in July): no bonus of
// the year was paid in its month and the book has no line for it. A date of a month others were
// paid in keeps the line of the employee who had none, without amounts.
TEST_F(GensenBo, SalaryMonthsAndBonusDates) {
    settings(2020, 12, 25, {{1, 25}, {7, 10}, {12, 10}});
    staff(1, u"青木"_s, u"一"_s, u"ｱｵｷ"_s, u"総務"_s);
    staff(2, u"石井"_s, u"二"_s, u"ｲｼｲ"_s, u"総務"_s);
    for (int m = 1; m <= 5; ++m) salary(1, m);
    bonus(1, 7);
    salary(2, 12);
    bonus(2, 12);
    EXPECT_EQ(fill({1, 2}), 28);
    const QStringList b = book(1);
    ASSERT_EQ(b.size(), 14);
    EXPECT_EQ(b[0], u"0|1|令和02年01月25日|230000|30000|5000"_s);
    EXPECT_EQ(b[2], u"0|3|令和02年03月25日|230000|30000|5000"_s);
    EXPECT_EQ(b[5], u"0|6|令和02年06月25日|-|-|-"_s);
    EXPECT_EQ(b[11], u"0|12|令和02年12月25日|-|-|-"_s);
    EXPECT_EQ(b[12], u"1|7|令和02年07月10日|460000|60000|20000"_s);
    EXPECT_EQ(b[13], u"1|12|令和02年12月10日|-|-|-"_s);  // paid to another, not to him
    EXPECT_EQ(book(2).mid(12), (QStringList{u"1|7|令和02年07月10日|-|-|-"_s, u"1|12|令和02年12月10日|460000|60000|20000"_s}));
    // Staff dates on the salary rows only.
    EXPECT_EQ(rows(u"SELECT DISTINCT 給与・賞与, 生年月日, 入職年月日, 退職年月日 FROM 印刷用源泉徴収簿"_s),
              (QStringList{u"0|昭和50年06月01日|平成22年04月01日|-"_s, u"1|-|-|-"_s}));
}

TEST_F(GensenBo, BonusOnlyNeitherAndTwoDatesInAMonth) {
    settings(2020, 12, 31, {{12, 4}, {12, 18}});
    staff(1, u"青木"_s, u"一"_s, u"ｱｵｷ"_s, u"総務"_s);
    staff(2, u"石井"_s, u"二"_s, u"ｲｼｲ"_s, u"総務"_s);
    bonus(1, 12);
    EXPECT_EQ(fill({1, 2}), 14);  // employee 2 has neither salary nor bonus: no rows
    const QStringList b = book(1);
    ASSERT_EQ(b.size(), 14);
    for (int m = 1; m <= 12; ++m) EXPECT_TRUE(b[m - 1].endsWith(u"|-|-|-"_s)) << b[m - 1].toStdString();
    EXPECT_EQ(b[1], u"0|2|令和02年02月29日|-|-|-"_s);  // the 31st in a short month: its last day
    EXPECT_EQ(b[12], u"1|12|令和02年12月04日|460000|60000|20000"_s);
    EXPECT_EQ(b[13], u"1|12|令和02年12月18日|460000|60000|20000"_s);
}

TEST_F(GensenBo, PayRowsWithoutStaffRecordStopTheRun) {
    salary(9, 1);
    try {
        fill({9});
        FAIL() << "no error";
    } catch (const LedgerError& e) {
        EXPECT_TRUE(e.text().contains(u"9"_s));
    }
}

// The employees whose block the book leaves blank, by the calculation's rule that their slips
// follow too: only the 主勤 甲欄 employee paid within the limit and in December, in office at
// the year's end or a leaver of December, was adjusted.
TEST_F(GensenBo, EmployeesTheAdjustmentDidNotTakeIn) {
    const struct {
        int id;
        QVariant retired;
        qint64 pay, kojogo;
        int category;
        bool december;
        int zeikin, keitai;
        bool blank;
    } cases[] = {
        {1, u"2020/12/31"_s, 3000000, 2020000, 2, true, 1, 0, false},   // adjusted
        {2, u"2020/12/31"_s, 3000000, 2020000, 2, false, 1, 0, true},   // no December pay
        {3, u"2020/11/30"_s, 3000000, 0, 2, true, 1, 0, true},          // left before December
        {4, u"2020/12/31"_s, 20000001, 0, 2, true, 1, 0, true},         // paid beyond the limit
        {5, u"R02/12/25"_s, 20000000, 18050000, 2, true, 1, 0, false},  // an era date, paid at the limit
        {6, QVariant(), 3000000, 2020000, 2, true, 1, 0, true},         // no date of leaving
        {7, QVariant(), 3000000, 2020000, 0, true, 1, 0, false},        // employed: not a leaver
        {8, u"2020/11/30"_s, 3000000, 0, 2, true, 1, 0, false},         // not in the list
        {9, QVariant(), 2100000, 0, 3, true, 2, 0, true},               // the 乙欄: never adjusted
        {10, u"2020/12/31"_s, 3000000, 0, 2, true, 2, 0, true},         // the 乙欄 left in December
        {11, u"2020/12/31"_s, 3000000, 0, 2, true, 1, 1, true},         // 従勤 left in December
        {12, QVariant(), 21000000, 0, 0, true, 1, 0, true},             // employed, paid beyond the limit
        {13, QVariant(), 3000000, 2020000, 0, false, 1, 0, true},       // employed, no December pay
        {14, u"2019/12/31"_s, 3000000, 2020000, 0, true, 1, 0, false},  // a leaving of last year
    };
    QList<qint64> listed, blank;
    for (const auto& c : cases) {
        staff(c.id, u"職員"_s, QString::number(c.id), u"ｼｮｸｲﾝ"_s, u"総務"_s);
        syokuin().execute(u"UPDATE 基本情報 SET 退職年月日 = ?, 勤務形態 = ? WHERE 職員ID = ?"_s, {c.retired, c.keitai, c.id});
        syokuin().execute(u"UPDATE 計算区分 SET 税金欄 = ? WHERE 職員ID = ?"_s, {c.zeikin, c.id});
        kyuyo().execute(u"INSERT INTO 年調 (職員ID, 総支払額, 給与控除後, 打出区分) VALUES (?, ?, ?, ?)"_s,
                        {c.id, c.pay, c.kojogo, c.category});
        if (c.december) salary(c.id, 12);
        if (c.id != 8) listed << c.id;
        if (c.blank) blank << c.id;
    }
    EXPECT_EQ(gensenBoNotAdjusted(kyuyo(), syokuin(), 2020, listed), blank);
}

TEST_F(GensenBo, TitleByEra) {
    EXPECT_EQ(gensenBoTitle(QDate(2020, 12, 1)), u"（令和02年分）　　給与所得に対する所得税源泉徴収簿"_s);
    EXPECT_EQ(gensenBoTitle(QDate(2019, 4, 1)), u"（平成31年分）　　給与所得に対する所得税源泉徴収簿"_s);
    EXPECT_EQ(gensenBoTitle(QDate(2019, 5, 1)), u"（令和01年分）　　給与所得に対する所得税源泉徴収簿"_s);
}

TEST_F(GensenBo, ReportFileByYear) {
    const std::pair<int, const char*> cases[] = {
        {2024, "源泉徴収簿_R2"}, {2020, "源泉徴収簿_R2"}, {2019, "源泉徴収簿_H30"}, {2018, "源泉徴収簿_H30"},
        {2017, "源泉徴収簿_H26"}, {2014, "源泉徴収簿_H26"}, {2013, "源泉徴収簿_H25"}, {2012, "源泉徴収簿_H24"},
        {2011, "源泉徴収簿_H23"}, {2010, "源泉徴収簿_H21"}, {2009, "源泉徴収簿_H21"}, {2008, "源泉徴収簿_H19"},
        {2007, "源泉徴収簿_H19"}, {2006, "源泉徴収簿"}};
    for (const auto& [year, file] : cases)
        EXPECT_EQ(gensenBoReportFile(year), u"\\"_s + QString::fromUtf8(file) + u".rpt"_s) << year;
}

TEST_F(GensenBo, BookAndYearEndListSettings) {
    const ReportRequest b = gensenBoRequest(ctx(), true, u"総務"_s);
    EXPECT_EQ(b.formulas.size(), 2u);
    EXPECT_EQ(b.formulas.at(61), u"Title='（令和02年分）　　給与所得に対する所得税源泉徴収簿'"_s);
    EXPECT_EQ(b.formulas.at(62), u"NenchoNasi=False"_s);
    EXPECT_EQ(gensenBoRequest(ctx(), true, {}, {7, 12}).formulas.at(62), u"NenchoNasi={年調.職員ID} in [7, 12]"_s);
    EXPECT_TRUE(b.selection.isEmpty());
    EXPECT_EQ(b.dataFiles.size(), 8u);
    const ReportRequest l = gensenBoRequest(ctx(), false, u"総'務"_s);
    EXPECT_TRUE(l.formulas.empty());
    EXPECT_EQ(l.selection, u"{年調.所属名}='総''務'"_s);
    EXPECT_TRUE(l.reportFile.endsWith(u"/年調一覧表.rpt"_s));
    EXPECT_EQ(l.dataFiles.size(), 6u);
    EXPECT_TRUE(gensenBoRequest(ctx(), false, {}).selection.isEmpty());
}

}  // namespace
