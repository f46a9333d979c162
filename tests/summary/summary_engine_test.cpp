// The department summary engine on the fixture: the rows every department gets, the item,
// payment, head-count and insurance figures, the grand totals, and the work tables it writes.
#include "summary_fixture.h"

#include "summary/rules/SummaryEngine.h"

using namespace Qt::StringLiterals;
using namespace pelkan;
using namespace pelkan::summary;

namespace {

class SummaryEngine : public summary_test::SummaryDb {
protected:
    SummaryResult run(int kind) {
        if (kind != 0) {
            kyuyo().execute(u"UPDATE 事業所データ SET 現在月 = 6"_s);
            loadSettings();
        }
        SummaryResult r = CalcBumonSyukei(kyuyo(), syokuin(), SummaryContext::fromSettings(kind));
        WriteSummaryTables(kyuyo(), r);
        return r;
    }
    struct CellCase {
        const char* dept;
        int bunrui, komoku;
        const char* column;
        const char* expected;
    };
    void expectCells(std::initializer_list<CellCase> cases) {
        for (const CellCase& c : cases)
            EXPECT_EQ(cell(QString::fromUtf8(c.dept), c.bunrui, c.komoku, QString::fromUtf8(c.column)),
                      QString::fromUtf8(c.expected))
                << c.dept << " " << c.bunrui << "/" << c.komoku << " " << c.column;
    }
    struct HokenCase {
        const char* dept;
        const char* column;
        const char* expected;
    };
    void expectHoken(std::initializer_list<HokenCase> cases) {
        for (const HokenCase& h : cases)
            EXPECT_EQ(hoken(QString::fromUtf8(h.dept), QString::fromUtf8(h.column)), QString::fromUtf8(h.expected))
                << h.dept << " " << h.column;
    }
};

TEST_F(SummaryEngine, SalaryRowsOfEveryDepartment) {
    const SummaryResult r = run(0);
    EXPECT_EQ(r.departments, (QStringList{u"営業"_s, u"総務"_s}));
    // 3 attendance items in use, 3 pay lines, 2 deduction lines, 5 payment rows, for 2 + 1 departments.
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計"_s).toInt(), 3 * (3 + 3 + 2 + 5));
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計 WHERE 所属名 = '総部門合計'"_s).toInt(), 13);
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計 WHERE 項目名 = '使わない項目'"_s).toInt(), 0);
    EXPECT_EQ(cell(u"総務"_s, 4, 5, u"項目名"_s), u"人 数 合 計"_s);
    EXPECT_EQ(cell(u"営業"_s, 3, 1, u"項目名"_s), u"現　金　額"_s);
    EXPECT_TRUE(r.skipped.isEmpty()) << r.skippedText().toStdString();
}

TEST_F(SummaryEngine, SalaryCellTexts) {
    run(0);
    // 上田 moved to 営業 after May was saved: May counts in 総務, as its row says.
    expectCells({
        // attendance: quantities by notation, no row totals
        {"総務", 0, 1, "俸給月給集計値", "20.0"}, {"総務", 0, 1, "俸給日給集計値", "10.0"},
        {"総務", 0, 1, "俸給合計", "<null>"}, {"総務", 0, 2, "俸給月給集計値", "1.4"},
        {"総務", 0, 3, "俸給月給集計値", "1.25"}, {"総務", 0, 3, "俸給日給集計値", "0.00"},
        {"営業", 0, 2, "賃金時給集計値", "2.3"}, {"営業", 0, 2, "俸給月給集計値", "<null>"},
        // pay lines with their row totals
        {"総務", 1, 1, "俸給月給集計値", "300,000"}, {"総務", 1, 1, "俸給日給集計値", "100,000"},
        {"総務", 1, 1, "俸給合計", "400,000"}, {"総務", 1, 1, "賃金合計", "0"}, {"総務", 1, 1, "総合計", "400,000"},
        {"総務", 1, 2, "俸給日給集計値", "0"}, {"総務", 1, 3, "総合計", "8,000"},
        {"営業", 1, 1, "賃金時給集計値", "180,000"}, {"営業", 1, 1, "俸給合計", "0"},
        {"営業", 1, 1, "総合計", "180,000"}, {"営業", 1, 3, "賃金時給集計値", "0"},
        {"営業", 1, 1, "賃金年俸集計値", "<null>"},
        // deduction lines: line 21 is 控除1 with 20 items
        {"総務", 2, 21, "俸給日給集計値", "120,000"}, {"総務", 2, 21, "総合計", "135,000"},
        {"総務", 2, 22, "俸給月給集計値", "8,000"}, {"総務", 2, 22, "俸給日給集計値", "0"},
        // payment rows: cash and transfer add only what is above 0, yet a counted pay column
        // prints 0 where nothing was added; collection when deductions exceed pay
        {"総務", 3, 1, "俸給月給集計値", "0"}, {"総務", 3, 1, "総合計", "0"},
        {"総務", 3, 1, "賃金時給集計値", "<null>"},
        {"総務", 3, 2, "俸給月給集計値", "292,000"}, {"総務", 3, 2, "俸給日給集計値", "0"},
        {"総務", 3, 3, "俸給月給集計値", "0"}, {"総務", 3, 3, "俸給日給集計値", "17,000"},
        {"総務", 3, 3, "総合計", "17,000"}, {"総務", 3, 4, "俸給日給集計値", "-17,000"},
        {"総務", 3, 4, "総合計", "275,000"}, {"営業", 3, 1, "賃金時給集計値", "171,000"},
        // head count
        {"総務", 4, 5, "俸給月給集計値", "1"}, {"総務", 4, 5, "俸給日給集計値", "1"}, {"総務", 4, 5, "総合計", "2"},
        {"営業", 4, 5, "賃金時給集計値", "1"}, {"営業", 4, 5, "賃金合計", "1"},
    });
}

TEST_F(SummaryEngine, SalaryGrandTotals) {
    run(0);
    expectCells({
        {"総部門合計", 0, 2, "俸給月給集計値", "1.4"}, {"総部門合計", 0, 2, "俸給日給集計値", "0.5"},
        {"総部門合計", 0, 2, "賃金時給集計値", "2.3"}, {"総部門合計", 0, 2, "総合計", "<null>"},
        {"総部門合計", 0, 3, "賃金時給集計値", "0.75"}, {"総部門合計", 0, 1, "賃金年俸集計値", "<null>"},
        {"総部門合計", 1, 1, "俸給月給集計値", "300,000"}, {"総部門合計", 1, 1, "賃金時給集計値", "180,000"},
        {"総部門合計", 1, 1, "俸給合計", "400,000"}, {"総部門合計", 1, 1, "賃金合計", "180,000"},
        {"総部門合計", 1, 1, "総合計", "580,000"}, {"総部門合計", 1, 1, "俸給年俸集計値", "<null>"},
        {"総部門合計", 2, 21, "総合計", "144,000"}, {"総部門合計", 3, 1, "総合計", "171,000"},
        {"総部門合計", 3, 4, "総合計", "446,000"}, {"総部門合計", 4, 5, "総合計", "3"},
    });
}

TEST_F(SummaryEngine, AttendanceAddsAcrossEmployeesByNotation) {
    // Three more 俸給 月給 employees of one department: carries between employees, empty cells,
    // a whole number, a tenths digit outside its notation, and the grand total over departments.
    kintai(4, u"拘束時間"_s, 5);
    kintai(5, u"休日出勤"_s, 2);
    for (int id = 11; id <= 13; ++id) staff(id, u"俸給"_s, u"開発"_s, 0, 0, 1, 1, 1, 1);
    monthRow(u"給与（月次）"_s, 11, 5, u"佐藤　一"_s, u"開発"_s, {20, 1.4, 1.25, 15.4, QVariant()}, {1000}, {}, 0, 1000);
    monthRow(u"給与（月次）"_s, 12, 5, u"鈴木　二"_s, u"開発"_s, {0.1, 2.3, 0.75, 3.3, QVariant()}, {1000}, {}, 0, 1000);
    monthRow(u"給与（月次）"_s, 13, 5, u"高橋　三"_s, u"開発"_s, {QVariant(), QVariant(), 0.5, 7.5, 0.9}, {1000}, {}, 0, 1000);
    const SummaryResult r = run(0);
    EXPECT_TRUE(r.skipped.isEmpty()) << r.skippedText().toStdString();
    expectCells({
        {"開発", 0, 1, "俸給月給集計値", "20.1"},   // days: plain tenths
        {"開発", 0, 2, "俸給月給集計値", "4.1"},    // 40 + 30 minutes carry, an empty value adds 0
        {"開発", 0, 3, "俸給月給集計値", "2.50"},   // quarter days, two decimals
        {"開発", 0, 4, "俸給月給集計値", "31.0"},   // 1 day 5 h 40 min + 3 h 30 min + 7 h 50 min
        {"開発", 0, 5, "俸給月給集計値", "1.1"},    // nine tenths carry once at eight
        {"開発", 0, 5, "俸給日給集計値", "<null>"},
        {"総部門合計", 0, 2, "俸給月給集計値", "5.5"},  // 総務's 1.4 and 開発's 4.1
        {"総部門合計", 0, 4, "俸給月給集計値", "31.0"},
    });
}

TEST_F(SummaryEngine, SalaryInsurance) {
    run(0);
    expectHoken({
             {"総務", "労災常用人数", "2"}, {"総務", "労災常用金額", "418000"},
             {"総務", "労災常用金額（対象外）", "-8000"}, {"総務", "労災臨時人数", "0"},
             {"総務", "雇用保険人数", "1"}, {"総務", "雇用保険金額", "315000"},
             {"総務", "雇用保険金額（対象外）", "-5000"}, {"総務", "内雇用高齢人数", "0"},
             {"営業", "労災臨時人数", "1"}, {"営業", "労災臨時金額", "180000"}, {"営業", "労災常用人数", "0"},
             {"営業", "内雇用高齢人数", "1"}, {"営業", "内雇用高齢金額", "180000"},
             {"営業", "内雇用高齢金額（対象外）", "0"},
             {"総部門合計", "労災常用人数", "2"}, {"総部門合計", "雇用保険人数", "2"},
             {"総部門合計", "雇用保険金額", "495000"}, {"総部門合計", "雇用保険金額（対象外）", "-5000"},
             // a salary run leaves the social insurance empty
             {"総務", "社保人数", "<null>"}, {"総部門合計", "社保特別保険料", "<null>"},
             {"総部門合計", "児童拠出額", "<null>"}});
}

TEST_F(SummaryEngine, BonusPremiumsAndBases) {
    const SummaryResult r = run(1);
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計 WHERE 分類番号 = 0"_s).toInt(), 0);
    expectCells({{"総務", 1, 1, "俸給月給集計値", "2,345,678"}, {"総務", 2, 21, "俸給月給集計値", "100,000"},
                       {"総部門合計", 1, 1, "総合計", "4,347,676"}});
    expectHoken({
             // 2,345,678 capped at 2,000,000 and 1,500,000; 999 is a base of 0
             {"総務", "社保人数", "1"}, {"総務", "社保支給額", "2000000"}, {"総務", "社保特別保険料", "181800"},
             {"総務", "年金人数", "1"}, {"総務", "年金支給額", "1500000"}, {"総務", "年金特別保険料", "203700"},
             {"総務", "介護保険人数", "0"}, {"総務", "介護保険料", "0"}, {"総務", "児童拠出額", "1350"},
             // 2,000,999 is 2,000,000 whole thousands, not above the cap; no care insurance
             {"営業", "介護保険人数", "1"}, {"営業", "介護保険支給額", "2000000"}, {"営業", "介護保険料", "164000"},
             {"営業", "社保支給額", "0"}, {"営業", "社保特別保険料", "0"}, {"営業", "年金特別保険料", "203700"},
             {"総部門合計", "年金特別保険料", "407400"}, {"総部門合計", "児童拠出額", "2700"},
             {"総部門合計", "児童拠出人数", "2"}, {"総部門合計", "社保特別保険料", "181800"}});
    EXPECT_TRUE(r.skipped.isEmpty());
}

TEST_F(SummaryEngine, PremiumsStayExactAndRateSumsDoNotOverflow) {
    // A cap that is no multiple of 1,000 leaves fractions of a yen; rates whose sum passes 32,767.
    kyuyo().execute(u"UPDATE 事業所データ SET 現在月 = 6, 年金上限額 = 1234567, 社保個人料率 = 30000, "
                    u"社保事業主料率 = 30000, 介護保険料率 = 20000, 賞与年金料率 = 20000"_s);
    loadSettings();
    const SummaryResult r = CalcBumonSyukei(kyuyo(), syokuin(), SummaryContext::fromSettings(1));
    const HokenRow* s = r.hokenRow(u"総務"_s);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->amounts[JidoKyosyutu], Currency::fromRaw(11111103));  // 1,234,567 × 0.0009 = 1,111.1103
    EXPECT_EQ(s->amounts[SyahoTokubetu], Currency::fromYen(2000000).mulDiv(100000, 100000));
    EXPECT_EQ(s->amounts[NenkinTokubetu], Currency::fromYen(1234567).mulDiv(40000, 100000));
}

TEST_F(SummaryEngine, EmployeesThatCannotBeCountedAreNamedAndTheOthersSummed) {
    monthRow(u"給与（月次）"_s, 4, 5, u"江藤　四"_s, u"総務"_s, {}, {50000}, {}, 50000, 0);  // no staff record
    staff(5, u"俸給"_s, u"総務"_s, 0, QVariant(), 1, 1, 1, 1);                                // no pay type
    monthRow(u"給与（月次）"_s, 5, 5, u"小野　五"_s, u"総務"_s, {}, {60000}, {}, 60000, 0);
    staff(6, u"俸給"_s, u"総務"_s, 0, 7, 1, 1, 1, 1);                                         // unknown pay type
    monthRow(u"給与（月次）"_s, 6, 5, u"加藤　六"_s, u"総務"_s, {}, {70000}, {}, 70000, 0);
    staff(7, u"俸給"_s, u"総務"_s, 0, 0, 1, 1, 1, 1);                                         // no department
    monthRow(u"給与（月次）"_s, 7, 5, u"木村　七"_s, QVariant(), {}, {80000}, {}, 80000, 0);
    const SummaryResult r = run(0);
    ASSERT_EQ(r.skipped.size(), 4);
    QList<qint64> ids;
    for (const SkippedEmployee& s : r.skipped) ids << s.id;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<qint64>{4, 5, 6, 7}));
    EXPECT_TRUE(r.skippedText().contains(u"職員ID 7 木村　七：所属名がありません"_s)) << r.skippedText().toStdString();
    EXPECT_EQ(r.departments, (QStringList{u"営業"_s, u"総務"_s}));
    expectCells({{"総務", 4, 5, "総合計", "2"}, {"総部門合計", 1, 1, "総合計", "580,000"}});
}

TEST_F(SummaryEngine, AnEmployeeCountsOnlyWithBothStaffRecords) {
    // One record without the other is no registration; the ones with both are summed as before.
    syokuin().execute(u"INSERT INTO 基本情報 (職員ID, 名字, 支払科目, 所属名, 勤務種別) VALUES (9, '職員', '俸給', '総務', 0)"_s);
    syokuin().execute(u"INSERT INTO 計算区分 (職員ID, 在職状況, 給与計算, 雇用保険, 医療保険, 年金, 介護保険) "
                      u"VALUES (10, 0, 0, 1, 1, 1, 1)"_s);
    for (int id : {9, 10})
        monthRow(u"給与（月次）"_s, id, 5, u"職員"_s + QString::number(id), u"総務"_s, {}, {1000}, {}, 0, 1000);
    const SummaryResult r = run(0);
    ASSERT_EQ(r.skipped.size(), 2) << r.skippedText().toStdString();
    for (const SkippedEmployee& s : r.skipped) EXPECT_EQ(s.reason, u"職員の登録（基本情報・計算区分）がありません"_s) << s.id;
    expectCells({{"総務", 4, 5, "総合計", "2"}, {"総部門合計", 1, 1, "総合計", "580,000"}});
}

TEST_F(SummaryEngine, ADepartmentNameWithAQuoteIsOneLikeAnyOther) {
    staff(8, u"賃金"_s, u"企画'室"_s, 0, 3, 1, 1, 1, 1);
    monthRow(u"給与（月次）"_s, 8, 5, u"久保　八"_s, u"企画'室"_s, {}, {400000}, {}, 0, 400000);
    const SummaryResult r = run(0);
    EXPECT_TRUE(r.skipped.isEmpty());
    expectCells({{"企画'室", 1, 1, "賃金年俸集計値", "400,000"}, {"企画'室", 4, 5, "賃金合計", "1"},
                 {"総部門合計", 1, 1, "総合計", "980,000"}});
    expectHoken({{"企画'室", "雇用保険金額", "400000"}});
}

TEST_F(SummaryEngine, DepartmentNamesAlikeInTheDatabaseAreOneDepartment) {
    // Spellings the database compares alike name one department by the first met; spellings that
    // only fold alike are one department named by the first in the database's order.
    struct Row {
        int id;
        const char* dept;
    };
    const Row rows[] = {{21, "dev"}, {22, "DEV"}, {23, "σ課"}, {24, "Dev"}, {25, "Σ課"}, {26, "ｑａ"}, {27, "ＱＡ"}};
    for (const Row& row : rows) {
        const QString dept = QString::fromUtf8(row.dept);
        staff(row.id, u"俸給"_s, dept, 0, 0, 1, 1, 1, 1);
        monthRow(u"給与（月次）"_s, row.id, 5, u"職員"_s, dept, {}, {1000}, {}, 0, 1000);
    }
    const SummaryResult r = run(0);
    EXPECT_TRUE(r.skipped.isEmpty()) << r.skippedText().toStdString();
    EXPECT_EQ(r.departments, (QStringList{u"dev"_s, u"Σ課"_s, u"営業"_s, u"総務"_s, u"ｑａ"_s}));
    const struct {
        const char* dept;
        qint64 heads;
    } heads[] = {{"dev", 3}, {"Σ課", 2}, {"ｑａ", 2}, {"総務", 2}};
    for (const auto& h : heads) {
        const SummaryRow* count = r.row(QString::fromUtf8(h.dept), 4, 5);
        ASSERT_TRUE(count) << h.dept;
        EXPECT_EQ(count->totals[2], h.heads) << h.dept;
    }
    EXPECT_EQ(r.row(kGrandTotal, 4, 5)->totals[2], 10);
}

TEST_F(SummaryEngine, GrandTotalsKeepNamesakesApart) {
    // A pay line and a deduction line printed under one name each keep their own grand total.
    line(u"給与明細テーブル"_s, 2, u"調整"_s);
    line(u"給与明細テーブル"_s, 22, u"調整"_s);
    run(0);
    expectCells({{"総部門合計", 1, 2, "総合計", "10,000"}, {"総部門合計", 2, 22, "総合計", "8,000"}});
}

TEST_F(SummaryEngine, ThirtyItemsMapDeductionLinesAfterThePayLines) {
    itemCount(30);
    line(u"給与明細テーブル"_s, 21, u"職務手当"_s);  // now a pay line
    line(u"給与明細テーブル"_s, 31, u"住民税"_s);
    line(u"給与明細テーブル"_s, 60, u"互助会"_s);
    kyuyo().execute(u"UPDATE [給与（月次）] SET 支給21 = 7000, 控除1 = 4000, 控除30 = 300 WHERE 職員ID = 1"_s);
    run(0);
    expectCells({{"総務", 1, 21, "俸給月給集計値", "7,000"}, {"総務", 2, 31, "俸給月給集計値", "4,000"},
                       {"総務", 2, 60, "俸給月給集計値", "300"}, {"総務", 2, 21, "項目名", "<no row>"}});
}

TEST_F(SummaryEngine, WorkTablesAreCreatedWhenMissingAndRefilledWhole) {
    kyuyo().execute(u"DROP TABLE 部門別集計"_s);
    kyuyo().execute(u"DROP TABLE 部門別集計保険"_s);
    run(0);
    EXPECT_TRUE(kyuyo().hasTable(u"部門別集計"_s));
    ASSERT_TRUE(kyuyo().hasTable(u"部門別集計保険"_s));
    for (const QString& c : {u"社保特別保険料"_s, u"雇用保険金額"_s})
        EXPECT_EQ(kyuyo().tableDef(u"部門別集計保険"_s).field(c)->type, jet::FieldType::Currency) << c.toStdString();
    EXPECT_EQ(hoken(u"総務"_s, u"雇用保険金額"_s), u"315000"_s);
    // A bonus run after the salary one leaves only the bonus rows.
    run(1);
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計 WHERE 分類番号 = 0"_s).toInt(), 0);
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計保険"_s).toInt(), 3);
}

TEST_F(SummaryEngine, AFailedWriteKeepsTheLastRunWhole) {
    run(0);
    const int before = kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計"_s).toInt();
    kyuyo().deleteField(u"部門別集計保険"_s, u"児童拠出額"_s);
    const SummaryResult r = CalcBumonSyukei(kyuyo(), syokuin(), SummaryContext::fromSettings(0));
    EXPECT_THROW(WriteSummaryTables(kyuyo(), r), jet::JetError);
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計"_s).toInt(), before);
    EXPECT_EQ(cell(u"総部門合計"_s, 1, 1, u"総合計"_s), u"580,000"_s);
}

TEST_F(SummaryEngine, AMonthWithoutRowsEmptiesTheTables) {
    run(0);
    kyuyo().execute(u"DELETE FROM [給与（月次）]"_s);
    const SummaryResult r = run(0);
    EXPECT_EQ(r.monthRows, 0);
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計"_s).toInt(), 0);
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 部門別集計保険"_s).toInt(), 0);
}

}  // namespace
