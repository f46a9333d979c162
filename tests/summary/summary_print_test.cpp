// What the department summary hands the report control, and the five report files rendered
// to PDF from the fixture's work tables and read back.
#include "summary_fixture.h"

#include "app/SchemaUpgrade.h"
#include "common/Currency.h"
#include "platform/report/LayoutCheck.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "reports/PrintTourokuModel.h"
#include "summary/SummaryPrint.h"
#include "summary/rules/SummaryEngine.h"

using namespace Qt::StringLiterals;
using namespace pelkan;
using namespace pelkan::summary;

namespace {

TEST(SummaryReportFile, ByKindLayoutAndItemCount) {
    struct C { int kind, siyou, meisai; const char* file; };
    for (const C& c : std::initializer_list<C>{
             {0, 150, 30, "\\給与部門別集計.rpt"}, {0, 200, 20, "\\給与部門別集計.rpt"},
             {0, 200, 24, "\\給与部門別集計24.rpt"}, {0, 300, 30, "\\給与部門別集計30.rpt"},
             {0, 199, 24, "\\給与部門別集計.rpt"}, {1, 150, 30, "\\賞与部門別集計30.rpt"},
             {1, 200, 24, "\\賞与部門別集計.rpt"}, {1, 200, 20, "\\賞与部門別集計.rpt"}})
        EXPECT_EQ(summaryReportFile(c.kind, c.siyou, c.meisai), QString::fromUtf8(c.file))
            << c.kind << " " << c.siyou << " " << c.meisai;
}

QString formula(const reports::PayDocRequest& r, const QString& name) {
    for (const auto& [k, v] : r.formulas)
        if (k == name) return v;
    return u"<none>"_s;
}

reports::PayDocContext context(int year, int month, int day, int kubun) {
    reports::PayDocContext c;
    c.genzaiNendo = year;
    c.genzaiGetu = month;
    c.kyuyoSikyuNiti = day;
    c.siharaiKubun = kubun;
    c.jigyosyoMei = u"北海'商店"_s;
    c.programFolder = u"/prog/"_s;
    c.meisaiSu = 20;
    c.syoyoSikyuDate.fill(ZeroDate());
    return c;
}

TEST(SummaryRequest, SalaryDatesInTheEraCalendar) {
    struct C { int year, month, day, kubun; const char* payDay; const char* payMonth; };
    for (const C& c : std::initializer_list<C>{
             {2019, 5, 25, 1, "'令和元年5月25日　支給'", "'平成31年4月分給与'"},
             {2019, 5, 25, 0, "'令和元年5月25日　支給'", "'令和元年5月分給与'"},
             {2020, 1, 10, 1, "'令和2年1月10日　支給'", "'令和元年12月分給与'"},
             {2020, 4, 31, 0, "'令和2年4月30日　支給'", "'令和2年4月分給与'"}}) {
        QString error;
        const reports::PayDocRequest r = buildSummaryRequest(0, context(c.year, c.month, c.day, c.kubun), 200,
                                                             u"/d/pelkan.mdb"_s, u"/d/kihon.mdb"_s, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(formula(r, u"SikyuBI"_s), QString::fromUtf8(c.payDay)) << c.year << "/" << c.month;
        EXPECT_EQ(formula(r, u"SikyuBun"_s), QString::fromUtf8(c.payMonth)) << c.year << "/" << c.month;
    }
    QString error;
    const reports::PayDocRequest r = buildSummaryRequest(0, context(2020, 5, 25, 0), 200, u"/d/pelkan.mdb"_s,
                                                         u"/d/kihon.mdb"_s, &error);
    EXPECT_EQ(formula(r, u"Jigyosyo"_s), u"'北海''商店'"_s);
    EXPECT_EQ(formula(r, u"SyukeiTitle"_s), u"'給 与 部 門 別 集 計'"_s);
    EXPECT_EQ(r.dataFiles, (QStringList{u"/d/pelkan.mdb"_s, u"/d/kihon.mdb"_s, u"/d/pelkan.mdb"_s}));
    EXPECT_EQ(r.reportFile, u"/prog/給与部門別集計.rpt"_s);
}

TEST(SummaryRequest, BonusDateIsTheFirstSetDateOfTheMonth) {
    reports::PayDocContext c = context(2019, 12, 25, 1);
    c.syoyoSikyuDate[1] = QDate(2019, 7, 10);
    c.syoyoSikyuDate[2] = QDate(2019, 12, 10);
    c.syoyoSikyuDate[3] = QDate(2019, 12, 20);
    QString error;
    const reports::PayDocRequest r = buildSummaryRequest(1, c, 200, u"p"_s, u"k"_s, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(formula(r, u"SikyuBi"_s), u"'令和元年12月10日　支給'"_s);
    EXPECT_EQ(formula(r, u"SikyuBun"_s), u"'令和元年12月分賞与'"_s);
    EXPECT_EQ(formula(r, u"SyukeiTitle"_s), u"'賞 与 部 門 別 集 計'"_s);
}

TEST(SummaryRequest, DatesThatCannotBeFormedAreTold) {
    QString error;
    buildSummaryRequest(0, context(2020, 5, 0, 0), 200, u"p"_s, u"k"_s, &error);
    EXPECT_FALSE(error.isEmpty());
    buildSummaryRequest(1, context(2020, 5, 25, 0), 200, u"p"_s, u"k"_s, &error);  // no bonus date in May
    EXPECT_FALSE(error.isEmpty());
}

class SummaryReports : public summary_test::SummaryDb {
protected:
    // Runs the summary and prints it to a PDF through the report file of the settings.
    QString render(int kind) {
        SummaryResult r = CalcBumonSyukei(kyuyo(), syokuin(), SummaryContext::fromSettings(kind));
        WriteSummaryTables(kyuyo(), r);
        QString error;
        const reports::PayDocRequest req =
            buildSummaryRequest(kind, reports::PayDocContext::fromSettings(), sharedSettings().SiyouBango,
                                kyuyo().name(), dbs().DbKihon.name(), &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        report::ReportControl rc;
        reports::applyRequest(req, rc);
        rc.Destination = report::ReportControl::ToFile;
        rc.PrintFileName = dir.filePath(u"summary.pdf"_s);
        rc.PrintReport();
        return summary_test::pdfText(rc.PrintFileName);
    }
    void setLayout(int meisaiSu, int month) {
        itemCount(meisaiSu);
        kyuyo().execute(u"UPDATE 事業所データ SET 現在月 = ?"_s, {month});
        loadSettings();
    }
    static void expectInOrder(const QString& text, const QStringList& parts, int meisai) {
        qsizetype at = 0;
        for (const QString& p : parts) {
            const qsizetype next = text.indexOf(p, at);
            EXPECT_GE(next, 0) << meisai << " items, missing or out of order: " << p.toStdString();
            if (next >= 0) at = next + p.size();
        }
    }
};

TEST_F(SummaryReports, SalaryFilesPrintEveryDepartmentThenTheGrandTotal) {
    for (int meisai : {20, 24, 30}) {
        setLayout(meisai, 5);
        const QString t = render(0);
        // departments in name order, the grand total last; figures as the work tables hold them
        expectInOrder(t, {u"給与部門別集計"_s, u"北海'商店"_s, u"令和2年5月分給与"_s, u"令和2年5月25日支給"_s,
                          u"所属：営業"_s, u"【勤怠】"_s, u"残業時間"_s, u"2.3"_s, u"基本給"_s, u"180,000"_s,
                          u"労災保険（臨時）1180,000"_s,
                          u"所属：総務"_s, u"基本給300,000100,000400,0000400,000"_s, u"徴収額017,00017,000017,000"_s,
                          u"人数合計11202"_s, u"労災保険（常用）2418,000-8,000"_s,
                          u"所属：総部門合計"_s, u"基本給300,000100,000400,000180,000180,000580,000"_s}, meisai);
        EXPECT_FALSE(t.contains(u"健康保険（介護保険あり）"_s)) << meisai;
    }
}

// A ten-digit total (and amounts of ten digits in every column) prints inside its column, clear
// of the rules, in every layout of both kinds.
TEST_F(SummaryReports, TenDigitTotalsStayInsideTheirColumns) {
    for (const auto& [kind, meisai, month] : {std::tuple{0, 20, 5}, std::tuple{0, 24, 5}, std::tuple{0, 30, 5},
                                              std::tuple{1, 20, 6}, std::tuple{1, 30, 6}}) {
        SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(meisai));
        setLayout(meisai, month);
        SummaryResult r = CalcBumonSyukei(kyuyo(), syokuin(), SummaryContext::fromSettings(kind));
        WriteSummaryTables(kyuyo(), r);
        QString columns;
        for (const char* c : {"俸給年俸集計値", "俸給月給集計値", "俸給日給集計値", "俸給時給集計値", "俸給合計", "賃金年俸集計値",
                              "賃金月給集計値", "賃金日給集計値", "賃金時給集計値", "賃金合計", "総合計"})
            columns += (columns.isEmpty() ? u""_s : u", "_s) + u"[%1] = '1,234,567,890'"_s.arg(QString::fromUtf8(c));
        kyuyo().execute(u"UPDATE [部門別集計] SET "_s + columns + u" WHERE [分類番号] = 1"_s);
        kyuyo().execute(u"UPDATE [部門別集計保険] SET [労災常用金額] = 1234567890, [雇用保険金額] = 1234567890, "
                        u"[社保支給額] = 1234567890, [年金支給額] = 1234567890"_s);
        QString error;
        const reports::PayDocRequest req = buildSummaryRequest(kind, reports::PayDocContext::fromSettings(),
                                                               sharedSettings().SiyouBango, kyuyo().name(), dbs().DbKihon.name(), &error);
        report::ReportControl rc;
        reports::applyRequest(req, rc);
        const report::ReportDocument doc = rc.run();
        int seen = 0;
        for (const report::Page& p : doc.pages) seen += int(p.texts().count(u"1,234,567,890"_s));
        EXPECT_GT(seen, 11);
        const QStringList faults = report::printedFaults(doc);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// A month of three billion yen: two more employees of 1,500,000,000 each in 総務. The work
// tables hold the department's and the business's sums to the yen and the summary prints them,
// in a new database and in an older one whose amounts were Long until the start-up upgrade.
TEST_F(SummaryReports, AMonthOfThreeBillionYenIsSummedAndPrinted) {
    const QStringList tables{u"部門別集計保険"_s};
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older database" : "new database");
        if (older) {
            kyuyo().execute(u"DELETE FROM [部門別集計保険]"_s);
            test::asOlderLongColumns(kyuyo(), tables);
            kyuyo().execute(u"INSERT INTO [部門別集計保険] ([所属名], [労災常用金額]) VALUES ('前回', 2147483647)"_s);
            app::upgradeSchema(kyuyo(), syokuin(), dbs().DbKihon, {});
            // The rebuilt table keeps its rows and their figures.
            EXPECT_EQ(hoken(u"前回"_s, u"労災常用金額"_s), u"2147483647"_s);
            EXPECT_EQ(kyuyo().tableDef(u"部門別集計保険"_s).field(u"雇用保険金額"_s)->type, jet::FieldType::Currency);
        }
        for (int id : {11, 12}) {
            kyuyo().execute(u"DELETE FROM [給与（月次）] WHERE 職員ID = ?"_s, {id});
            syokuin().execute(u"DELETE FROM 基本情報 WHERE 職員ID = ?"_s, {id});
            syokuin().execute(u"DELETE FROM 計算区分 WHERE 職員ID = ?"_s, {id});
        }
        setLayout(20, 5);
        WriteSummaryTables(kyuyo(), CalcBumonSyukei(kyuyo(), syokuin(), SummaryContext::fromSettings(0)));
        const qint64 rosai = hoken(u"総務"_s, u"労災常用金額"_s).toLongLong(), koyo = hoken(u"総部門合計"_s, u"雇用保険金額"_s).toLongLong();
        for (int id : {11, 12}) {
            staff(id, u"俸給"_s, u"総務"_s, 0, 0, 1, 0, 0, 0);
            monthRow(u"給与（月次）"_s, id, 5, u"大口　"_s + QString::number(id), u"総務"_s, {}, {1500000000}, {}, 0, 1500000000);
        }
        const QString t = render(0);
        EXPECT_EQ(hoken(u"総務"_s, u"労災常用金額"_s), QString::number(rosai + 3000000000LL));
        EXPECT_EQ(hoken(u"総部門合計"_s, u"雇用保険金額"_s), QString::number(koyo + 3000000000LL));
        EXPECT_EQ(cell(u"総部門合計"_s, 1, 1, u"総合計"_s), u"3,000,580,000"_s);
        for (const QString& printed : {u"3,000,580,000"_s, formatYen(rosai + 3000000000LL), formatYen(koyo + 3000000000LL)})
            EXPECT_TRUE(t.contains(printed)) << printed.toStdString();

        report::ReportControl rc;
        QString error;
        reports::applyRequest(buildSummaryRequest(0, reports::PayDocContext::fromSettings(), sharedSettings().SiyouBango,
                                                  kyuyo().name(), dbs().DbKihon.name(), &error),
                              rc);
        const QStringList faults = report::printedFaults(rc.run());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

TEST_F(SummaryReports, BonusFilesPrintThePremiums) {
    for (int meisai : {20, 30}) {
        setLayout(meisai, 6);
        const QString t = render(1);
        expectInOrder(t, {u"賞与部門別集計"_s, u"令和2年6月分賞与"_s, u"令和2年6月30日支給"_s, u"所属：営業"_s,
                          u"健康保険（介護保険なし）12,000,000164,000.00"_s, u"所属：総務"_s,
                          u"健康保険（介護保険あり）12,000,000181,800.00"_s, u"厚生年金保険11,500,000203,700.00"_s,
                          u"子ども・子育て拠出金11,350.00"_s, u"所属：総部門合計"_s, u"厚生年金保険23,000,000407,400.00"_s}, meisai);
        EXPECT_FALSE(t.contains(u"【勤怠】"_s)) << meisai;
    }
}

}  // namespace
