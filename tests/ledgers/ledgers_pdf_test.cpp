// Each ledger kind run through its report file to PDF and read back.
#include "ledgers_fixture.h"

#include "ledgers/LedgerReport.h"
#include "platform/report/ReportControl.h"
#include "ledgers/rules/GensenBo.h"
#include "ledgers/rules/GensenSokatu.h"
#include "ledgers/rules/NenchoTouroku.h"
#include "ledgers/rules/TinginDaicho.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace pelkan::ledgers;

namespace {

class LedgerPdf : public ledgers_test::LedgerDb {
protected:
    void SetUp() override {
        LedgerDb::SetUp();
        staff(1, u"青木"_s, u"一"_s, u"ｱｵｷ"_s, u"総務"_s);
        staff(2, u"石井"_s, u"二"_s, u"ｲｼｲ"_s, u"営業"_s);
        for (int m = 1; m <= 12; ++m) {
            salary(1, m, u"総務"_s, 210000);
            salary(2, m, u"営業"_s, 180000);
        }
        bonus(1, 7);
        nencho(1, u"総務"_s, 48000, 12000);
        nencho(2, u"営業"_s, 0, -3000);
        kyuyo().execute(u"UPDATE 年調 SET 前職総支給額 = 1234567 WHERE 職員ID = 1"_s);
        kyuyo().execute(u"UPDATE 給与明細テーブル SET 印刷明細項目名 = '基本給' WHERE 明細項目 = 1"_s);
    }
    // Runs the request to a PDF and gives the file.
    QString printPdf(const ReportRequest& req) {
        report::ReportControl rc;
        rc.Destination = report::ReportControl::ToFile;
        rc.PrintFileName = dir.filePath(u"out.pdf"_s);
        QFile::remove(rc.PrintFileName);
        EXPECT_TRUE(QFileInfo::exists(req.reportFile)) << req.reportFile.toStdString();
        runRequest(req, rc);
        return rc.PrintFileName;
    }
    QString print(const ReportRequest& req) { return ledgers_test::pdfText(printPdf(req)); }
    // The first line of the PDF that holds every one of the texts, or the empty text.
    static QString lineWith(const QStringList& lines, const QStringList& texts) {
        for (const QString& l : lines)
            if (std::all_of(texts.begin(), texts.end(), [&](const QString& t) { return l.contains(t); })) return l;
        return {};
    }
};

TEST_F(LedgerPdf, WageLedgers) {
    for (int meisai : {20, 24, 30}) {
        SCOPED_TRACE(meisai);
        settings(2020, 12, 25, {{7, 10}}, meisai);
        fillTinginDaicho(kyuyo(), ctx(), true, {1, 2});
        const QString t = print(tinginRequest(kyuyo(), ctx(), true));
        EXPECT_TRUE(t.contains(u"（令和０２年）給与賃金台帳"_s));
        EXPECT_TRUE(t.contains(u"北海'商店"_s));
        EXPECT_TRUE(t.contains(u"基本給"_s));
        EXPECT_TRUE(t.contains(u"12月25日"_s));
        EXPECT_TRUE(t.contains(u"2,880,000"_s));  // employee 1's year of 支給1
    }
    fillTinginDaicho(kyuyo(), ctx(), false, {1, 2});
    const QString t = print(tinginRequest(kyuyo(), ctx(), false));
    EXPECT_TRUE(t.contains(u"賞与賃金台帳"_s));
    EXPECT_TRUE(t.contains(u"7月10日"_s));
    EXPECT_TRUE(t.contains(u"460,000"_s));
}

TEST_F(LedgerPdf, WithholdingBookAndYearEndList) {
    settings(2020, 12, 25, {{7, 10}});
    fillGensenBo(kyuyo(), syokuin(), ctx(), {1, 2});
    QString t = print(gensenBoRequest(ctx(), true, {}));
    EXPECT_TRUE(t.contains(u"（令和02年分）給与所得に対する所得税源泉徴収簿"_s));
    EXPECT_TRUE(t.contains(u"青木一"_s));
    EXPECT_TRUE(t.contains(u"令和02年07月10日"_s));
    EXPECT_TRUE(t.contains(u"2,880,000"_s));  // employee 1's salary pay of the year

    // The tax column and both tax totals print on the page, every year's book alike: a month's
    // row ends with its withheld tax, the totals with the year's salary and bonus tax.
    for (int year : {2020, 2018, 2014, 2013, 2012, 2011, 2009, 2007, 2006}) {
        SCOPED_TRACE(year);
        settings(year, 12, 25, {{7, 10}});
        fillGensenBo(kyuyo(), syokuin(), ctx(), {1});
        const QStringList lines = ledgers_test::pdfLines(printPdf(gensenBoRequest(ctx(), true, {})));
        EXPECT_FALSE(lineWith(lines, {u"算出税額"_s}).isEmpty()) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lineWith(lines, {u"給与"_s, u"3月"_s}).endsWith(u"240,000 30,000 210,000 1 5,000"_s))
            << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lineWith(lines, {u"給与・手当等"_s, u"計"_s}).endsWith(u"2,880,000 360,000 2,520,000 60,000"_s));
        EXPECT_TRUE(lineWith(lines, {u"賞与等"_s, u"計"_s}).endsWith(u"460,000 60,000 400,000 20,000"_s));
    }
    t = print(gensenBoRequest(ctx(), false, u"営業"_s));
    EXPECT_TRUE(t.contains(u"職員2"_s));
    EXPECT_FALSE(t.contains(u"職員1"_s));
    EXPECT_TRUE(t.contains(u"△3,000"_s));
}

// The year-end block of a leaver whom the calculation did not adjust (no deduction, nothing
// computed) is blank, as on his slip, in every year's book; an adjusted employee's block shows
// the calculation's figures, a 0 among them, and the real totals print for both.
TEST_F(LedgerPdf, TheYearEndBlockOfALeaverNotAdjustedIsBlank) {
    kyuyo().execute(u"UPDATE 年調 SET 総支払額 = 3000000, 給与控除後 = 2000000, 各種控除計 = 900000, 課税対象額 = 1100000, "
                    u"年税額 = 56100 WHERE 職員ID = 1"_s);
    kyuyo().execute(u"UPDATE 年調 SET 打出区分 = 2, 総支払額 = 1800000, 給与控除後 = 0, 各種控除計 = 0, 課税対象額 = 0, 年税額 = 0, "
                    u"差引年税額 = 0, 差引超過不足額 = 0, 源泉所得税計 = 41000 WHERE 職員ID = 2"_s);
    const QStringList blocks = {u"年調給与控除後"_s, u"年調各種控除計"_s, u"年調課税対象額"_s,
                                u"年調年税額"_s,     u"年調差引年税額"_s, u"年調差引超過不足額"_s};
    for (int year : {2020, 2018, 2014, 2013, 2012, 2011, 2009, 2007, 2006}) {
        SCOPED_TRACE(year);
        settings(year, 12, 25, {{7, 10}});
        fillGensenBo(kyuyo(), syokuin(), ctx(), {1, 2});
        report::ReportControl rc;
        applyRequest(gensenBoRequest(ctx(), true, {}), rc);
        const report::ReportDocument doc = rc.run();
        // One employee's block per group; the pages in employee order.
        QList<QStringList> shown;
        for (const report::Page& p : doc.pages)
            if (const report::PageItem* first = p.findByName(blocks[0])) {
                QStringList values{first->text};
                for (qsizetype i = 1; i < blocks.size(); ++i) values << p.findByName(blocks[i])->text;
                values << p.findByName(u"年調総支払額"_s)->text << p.findByName(u"年調源泉所得税計"_s)->text;
                shown << values;
            }
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0], (QStringList{u"2,000,000"_s, u"900,000"_s, u"1,100,000"_s, u"56,100"_s, u"48,000"_s, u"12,000"_s,
                                         u"3,000,000"_s, u"60,000"_s}));
        EXPECT_EQ(shown[1], (QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"1,800,000"_s, u"41,000"_s}));
    }
}

// Under 損金処分 the breakdown prints the December figures of the settlement kind beside the
// captions: people, pay and tax of the month, the whole business once, by department per page.
TEST_F(LedgerPdf, BreakdownLossDisposalFigures) {
    const auto linesWith = [](const QStringList& lines, const QString& text) {
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(text)) out << l;
        return out;
    };
    settings(2020, 12, 25, {{7, 10}});
    BreakdownFill f = fillSokatuUtiwake(kyuyo(), ctx(), Scope::Whole);
    QStringList lines = ledgers_test::pdfLines(printPdf(breakdownRequest(ctx(), Scope::Whole, f.formulas)));
    EXPECT_EQ(linesWith(lines, u"給与・手当等"_s), QStringList{u"給与・手当等 12月25日 2 450,000 10,000"_s})
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(linesWith(lines, u"賞与損金処分"_s).isEmpty());

    // Settled with the December bonus: two bonus dates in December write the department's loss
    // row twice, and it still prints once with its own figures.
    bonus(2, 12, u"営業"_s);
    settings(2020, 12, 25, {{7, 10}, {12, 10}, {12, 20}}, 20, 1);
    f = fillSokatuUtiwake(kyuyo(), ctx(), Scope::Department);
    lines = ledgers_test::pdfLines(printPdf(breakdownRequest(ctx(), Scope::Department, f.formulas)));
    EXPECT_EQ(linesWith(lines, u"給与・手当等"_s),
              (QStringList{u"給与・手当等 12月25日 1 210,000 5,000"_s, u"給与・手当等 12月25日 1 240,000 5,000"_s}))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(linesWith(lines, u"賞与損金処分"_s),
              (QStringList{u"賞与損金処分 12月10日 1 460,000 20,000"_s, u"賞与損金処分 12月10日"_s}));
}

TEST_F(LedgerPdf, RegistrationList) {
    TourokuChoice c;
    QString t = print(nenchoTourokuRequest(ctx(), c));
    EXPECT_TRUE(t.contains(u"青木一"_s));
    EXPECT_TRUE(t.contains(u"石井二"_s));
    EXPECT_TRUE(t.contains(u"1,234,567"_s));
    c.department = u"営業"_s;
    t = print(nenchoTourokuRequest(ctx(), c));
    EXPECT_FALSE(t.contains(u"青木一"_s));
    EXPECT_TRUE(t.contains(u"石井二"_s));
    c.department.clear();
    c.employed = false;
    t = print(nenchoTourokuRequest(ctx(), c));
    EXPECT_FALSE(t.contains(u"石井二"_s));
}

}  // namespace
