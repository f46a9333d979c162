// Each ledger kind run through its report file to PDF and read back.
#include "ledgers_fixture.h"

#include "app/SchemaUpgrade.h"
#include "ledgers/LedgerReport.h"
#include "platform/report/LayoutCheck.h"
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
    // The book's pages that carry an employee's year-end block, by employee number.
    static QList<report::Page> yearEndBlocks(const report::ReportDocument& doc) {
        QList<report::Page> blocks;
        for (const report::Page& p : doc.pages)
            if (p.findByName(u"年調総支払額"_s)) blocks << p;
        return blocks;
    }
    // What the named item of a page shows; "-" where the page has no such item.
    static QString shown(const report::Page& p, const char* name) {
        const report::PageItem* item = p.findByName(QString::fromUtf8(name));
        return item ? item->text : u"-"_s;
    }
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

    // The year-end list: each row's taxable income, and their sum in the total.
    kyuyo().execute(u"UPDATE 年調 SET 課税対象額 = 1592000 WHERE 職員ID = 1"_s);
    kyuyo().execute(u"UPDATE 年調 SET 課税対象額 = 617000 WHERE 職員ID = 2"_s);
    report::ReportControl rc;
    applyRequest(gensenBoRequest(ctx(), false, {}), rc);
    QStringList taxable;
    for (const report::Page& p : rc.run().pages)
        for (const report::PageItem& item : p.items)
            if (item.name == u"課税所得"_s || item.name == u"総課税所得"_s) taxable << item.name + u' ' + item.text;
    // 営業 before 総務.
    EXPECT_EQ(taxable, (QStringList{u"課税所得 617,000"_s, u"課税所得 1,592,000"_s, u"総課税所得 2,209,000"_s}));
}

// The year-end block of every year's book, line by line, against the year-end rows it prints:
// each line holds its column, the housing credit as far as the tax goes, the special reduction
// only where one was given; the leavers the adjustment did not take in, and the 乙欄 employee it
// never takes in, have a blank block beside what they were paid and what was withheld, in every
// year's book alike.
TEST_F(LedgerPdf, TheYearEndBlockReconcilesWithTheYearEndRow) {
    staff(3, u"上田"_s, u"三"_s, u"ｳｴﾀﾞ"_s, u"総務"_s);
    staff(4, u"江藤"_s, u"四"_s, u"ｴﾄｳ"_s, u"総務"_s);
    staff(5, u"小野"_s, u"五"_s, u"ｵﾉ"_s, u"総務"_s);
    for (int m = 1; m <= 12; ++m) {
        salary(3, m);
        if (m < 12) salary(4, m);
        salary(5, m);
    }
    // The 主勤 甲欄 but 5, of the 乙欄.
    syokuin().execute(u"UPDATE 基本情報 SET 勤務形態 = 0"_s);
    syokuin().execute(u"UPDATE 計算区分 SET 税金欄 = 1"_s);
    syokuin().execute(u"UPDATE 計算区分 SET 税金欄 = 2 WHERE 職員ID = 5"_s);
    nencho(3, u"総務"_s, 0, 0);
    nencho(4, u"総務"_s, 0, 0);
    nencho(5, u"総務"_s, 0, 0);
    // 1: the 2019 case, 79,600 less a credit of 60,000 is 19,600, 20,000 with the surtax. 3: a
    // credit beyond the tax and a special reduction. 2: a November leaver, 4: a December leaver
    // without December pay, neither adjusted. 5: the 乙欄 (category 3), whose row the calculation
    // leaves without year-end figures.
    const QString columns = u"総支払額, 給与控除後, 所得金額調整控除額, 給与所得調整控除後の金額, 社保控除計, 社保申告分, 小規模共済, 生命保険控除, "
                            u"損害保険控除, 配偶者控除, 特別配偶控除, 基礎・扶養等控除合計, 基礎控除額, 各種控除計, 課税対象額, 年税額, 住宅控除, "
                            u"年調所得税額, 差引年税額, 特別減税額, 特減差引年税額, 源泉所得税計, 差引超過不足額, 打出区分"_s;
    const QList<std::pair<int, QList<qint64>>> rowsOf = {
        {1, {4000000, 2760000, 0, 2760000, 580000, 20000, 12000, 40000, 5000, 380000, 0, 380000, 0, 1797000, 1592000, 79600, 60000,
             19600, 20000, 0, 20000, 62000, 42000, 0}},
        {3, {3000000, 2020000, 15000, 2005000, 440000, 0, 0, 0, 0, 0, 110000, 380000, 480000, 1410000, 595000, 29750, 200000, 0, 0,
             3000, 0, 60000, 60000, 0}},
        {2, {1800000, 1000000, 0, 0, 270000, 0, 0, 30000, 0, 0, 0, 0, 0, 0, 0, 0, 90000, 0, 41000, 0, 0, 41000, 0, 2}},
        {4, {3300000, 2200000, 0, 0, 480000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 55000, 0, 55000, 55000, 0, 2}},
        {5, {2100000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 72950, 0, 3}},
    };
    for (const auto& [id, values] : rowsOf) {
        QStringList sets;
        const QStringList names = columns.split(u", "_s);
        for (qsizetype i = 0; i < names.size(); ++i) sets << u"[%1] = %2"_s.arg(names[i]).arg(values[i]);
        kyuyo().execute(u"UPDATE 年調 SET "_s + sets.join(u", "_s) + u" WHERE 職員ID = %1"_s.arg(id));
    }
    syokuin().execute(u"UPDATE 基本情報 SET 退職年月日 = '2020/11/30' WHERE 職員ID = 2"_s);
    syokuin().execute(u"UPDATE 基本情報 SET 退職年月日 = '2020/12/20' WHERE 職員ID = 4"_s);

    // Each line: its field, the year its book first has it, and what it shows for 1 and 3.
    const struct {
        const char* field;
        int from;
        QString first, third;
    } lines[] = {
        {"年調給与控除後", 0, u"2,760,000"_s, u"2,020,000"_s},
        {"年調所得金額調整控除額", 2020, u"0"_s, u"15,000"_s},
        {"年調給与所得調整控除後の金額", 2020, u"2,760,000"_s, u"2,005,000"_s},
        {"年調社保控除計", 0, u"580,000"_s, u"440,000"_s},
        {"年調社保申告分", 0, u"20,000"_s, u"0"_s},
        {"年調小規模共済", 0, u"12,000"_s, u"0"_s},
        {"年調生命保険控除", 0, u"40,000"_s, u"0"_s},
        {"年調損害保険控除", 0, u"5,000"_s, u"0"_s},
        {"年調配偶者控除", 2018, u"380,000"_s, u"0"_s},
        {"年調特別配偶控除", 0, u"0"_s, u"110,000"_s},
        {"年調基礎・扶養等控除合計", 0, u"380,000"_s, u"380,000"_s},
        {"年調基礎控除額", 2020, u"0"_s, u"480,000"_s},
        {"年調各種控除計", 0, u"1,797,000"_s, u"1,410,000"_s},
        {"年調課税対象額", 0, u"1,592,000"_s, u"595,000"_s},
        {"年調年税額", 0, u"79,600"_s, u"29,750"_s},
        {"年調住宅控除", 0, u"60,000"_s, u"29,750"_s},
        {"年調年調所得税額", 2013, u"19,600"_s, u"0"_s},
        {"年調差引年税額", 0, u"20,000"_s, u"0"_s},
        {"年調特別減税額", 0, u""_s, u"3,000"_s},
        {"年調特減差引年税額", 0, u""_s, u"0"_s},
        {"年調差引超過不足額", 0, u"超過額 42,000"_s, u"超過額 60,000"_s},
    };
    for (int year : {2020, 2018, 2014, 2013, 2012, 2011, 2009, 2007, 2006}) {
        SCOPED_TRACE(year);
        settings(year, 12, 25, {{7, 10}});
        const QList<qint64> ids{1, 3, 2, 4, 5};
        fillGensenBo(kyuyo(), syokuin(), ctx(), ids);
        const QList<qint64> notAdjusted = gensenBoNotAdjusted(kyuyo(), syokuin(), year, ids);
        EXPECT_EQ(notAdjusted, (QList<qint64>{2, 4, 5}));
        report::ReportControl rc;
        applyRequest(gensenBoRequest(ctx(), true, {}, notAdjusted), rc);
        // One employee's block per group, the groups by employee number: 1, 2, 3, 4, 5.
        const QList<report::Page> blocks = yearEndBlocks(rc.run());
        ASSERT_EQ(blocks.size(), 5);
        for (const auto& l : lines) {
            SCOPED_TRACE(l.field);
            const bool has = year >= l.from;
            EXPECT_EQ(shown(blocks[0], l.field), has ? l.first : u"-"_s);
            EXPECT_EQ(shown(blocks[2], l.field), has ? l.third : u"-"_s);
            for (int blank : {1, 3, 4}) EXPECT_EQ(shown(blocks[blank], l.field), has ? u""_s : u"-"_s);
        }
        // What was paid and what was withheld print for everyone.
        EXPECT_EQ(shown(blocks[0], "年調総支払額"), u"4,000,000"_s);
        EXPECT_EQ(shown(blocks[0], "年調源泉所得税計"), u"62,000"_s);
        EXPECT_EQ(shown(blocks[1], "年調総支払額"), u"1,800,000"_s);
        EXPECT_EQ(shown(blocks[3], "年調源泉所得税計"), u"55,000"_s);
        EXPECT_EQ(shown(blocks[4], "年調総支払額"), u"2,100,000"_s);
        EXPECT_EQ(shown(blocks[4], "年調源泉所得税計"), u"72,950"_s);
        // The reduction's lines are named only where it was given.
        EXPECT_EQ(shown(blocks[0], "年調特別減税額見出し"), u""_s);
        EXPECT_EQ(shown(blocks[2], "年調特別減税額見出し"), year < 2007 ? u"定率減税額"_s : u"特別減税額"_s);
        QStringList captions;
        for (const report::PageItem& item : blocks[0].items) captions << item.text;
        const QString all = captions.join(u'|');
        EXPECT_TRUE(all.contains(u"住宅借入金等特別控除額"_s)) << all.toStdString();
        EXPECT_EQ(all.contains(u"|年調所得税額|"_s), year >= 2013) << all.toStdString();
        EXPECT_EQ(all.contains(u"地震保険料の控除額"_s), year >= 2007);
    }
}

// The book names a refund 超過額 and a shortfall 不足額, each without a sign, in every year's
// book; a joiner's previous payer has his line above the year-end block, so that the block's
// total pay is the sum of the lines above it. The breakdown prints the shortfall without a sign
// beside the refund, for the whole business and by department.
TEST_F(LedgerPdf, TheRefundAndTheShortfallAreNamedAndThePreviousPayerHasHisLine) {
    staff(3, u"上田"_s, u"三"_s, u"ｳｴﾀﾞ"_s, u"総務"_s);
    for (int m = 1; m <= 12; ++m) salary(3, m);
    nencho(3, u"総務"_s, 0, 0);
    // 1 (refund 12,000, see SetUp) joined from another payer; 2 a shortfall of 3,000; 3 settled even.
    kyuyo().execute(u"UPDATE 年調 SET 前職総支給額 = 2400000, 前職社保控除 = 360000, 前職所得税 = 52000, "
                    u"総支払額 = 5740000 WHERE 職員ID = 1"_s);
    const struct {
        const char* field;
        QString first, second, third;
    } lines[] = {
        {"年調差引超過不足額", u"超過額 12,000"_s, u"不足額 3,000"_s, u"0"_s},
        {"前職分見出し", u"前職分"_s, u""_s, u""_s},
        {"前職分総支給額", u"2,400,000"_s, u""_s, u""_s},
        {"前職分社保控除額", u"360,000"_s, u""_s, u""_s},
        {"前職分控除後", u"2,040,000"_s, u""_s, u""_s},
        {"前職分税額", u"52,000"_s, u""_s, u""_s},
        // 2,880,000 of salary, 460,000 of bonus and 2,400,000 before he joined.
        {"年調総支払額", u"5,740,000"_s, u""_s, u""_s},
    };
    for (int year : {2020, 2018, 2014, 2013, 2012, 2011, 2009, 2007, 2006}) {
        SCOPED_TRACE(year);
        settings(year, 12, 25, {{7, 10}});
        fillGensenBo(kyuyo(), syokuin(), ctx(), {1, 2, 3});
        report::ReportControl rc;
        applyRequest(gensenBoRequest(ctx(), true, {}), rc);
        const report::ReportDocument doc = rc.run();
        const QList<report::Page> blocks = yearEndBlocks(doc);
        ASSERT_EQ(blocks.size(), 3);
        for (const auto& l : lines) {
            SCOPED_TRACE(l.field);
            EXPECT_EQ(shown(blocks[0], l.field), l.first);
            if (QByteArray(l.field) == "年調総支払額") continue;
            EXPECT_EQ(shown(blocks[1], l.field), l.second);
            EXPECT_EQ(shown(blocks[2], l.field), l.third);
        }
        EXPECT_EQ(shown(blocks[0], "給与・手当等 計総支給額"), u"2,880,000"_s);
        EXPECT_EQ(shown(blocks[0], "賞与等 計総支給額"), u"460,000"_s);
        const QStringList faults = report::printedFaults(doc);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }

    settings(2020, 12, 25, {{7, 10}});
    for (const Scope scope : {Scope::Whole, Scope::Department}) {
        SCOPED_TRACE(scope == Scope::Whole ? "whole" : "department");
        const BreakdownFill f = fillSokatuUtiwake(kyuyo(), ctx(), scope);
        report::ReportControl rc;
        applyRequest(breakdownRequest(ctx(), scope, f.formulas), rc);
        const report::ReportDocument doc = rc.run();
        const QString prefix = scope == Scope::Whole ? u"総"_s : u"部"_s;
        QStringList shortfalls, refunds;
        for (const report::Page& p : doc.pages) {
            if (const report::PageItem* i = p.findByName(prefix + u"不足額"_s)) shortfalls << i->text;
            if (const report::PageItem* i = p.findByName(prefix + u"超過額"_s)) refunds << i->text;
        }
        // 営業 (2) fell short, 総務 (1 and 3) was refunded.
        EXPECT_EQ(shortfalls, scope == Scope::Whole ? QStringList{u"3,000"_s} : (QStringList{u"3,000"_s, u"0"_s}));
        EXPECT_EQ(refunds, scope == Scope::Whole ? QStringList{u"12,000"_s} : (QStringList{u"0"_s, u"12,000"_s}));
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

// A December of three billion yen: two more employees of 1,500,000,000 each in 総務. The
// breakdown's work tables hold the month's, the loss row's and the year's sums to the yen and
// print them, in a new database and in an older one whose sums were Long until the upgrade.
TEST_F(LedgerPdf, BreakdownOfAThreeBillionYenMonth) {
    for (int id : {3, 4}) {
        staff(id, u"大口"_s, QString::number(id), u"ｵｵｸﾞﾁ"_s, u"総務"_s);
        salary(id, 12, u"総務"_s, 1500000000);
    }
    settings(2020, 12, 25, {{7, 10}});
    const QStringList tables{u"印刷用源泉総括表"_s, u"印刷用源泉総括損失"_s, u"源泉総括非課税差額"_s};
    struct Case {
        Scope scope;
        const char* december;  // 人員 and 総支給額 of December's salary line
        const char* loss;      // the loss-disposal line
        const char* year;      // the year's 総支給額
    } cases[] = {{Scope::Whole, "4|3000510000", "給与・手当等 12月25日 4 3,000,510,000 20,000", "3,005,920,000"},
                 {Scope::Department, "3|3000300000", "給与・手当等 12月25日 3 3,000,300,000 15,000", "3,003,400,000"}};
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older database" : "new database");
        if (older) {
            for (const QString& t : tables) kyuyo().execute(u"DELETE FROM ["_s + t + u"]"_s);
            pelkan::test::asOlderLongColumns(kyuyo(), tables);
            pelkan::app::upgradeSchema(kyuyo(), syokuin(), kihon(), {});
        }
        for (const Case& c : cases) {
            const BreakdownFill f = fillSokatuUtiwake(kyuyo(), ctx(), c.scope);
            const QString dept = c.scope == Scope::Department ? u"AND 所属名 = '総務'"_s : QString();
            EXPECT_EQ(rows(u"SELECT 月毎人員, 総支給額 FROM 印刷用源泉総括表 WHERE 計算月 = 12 AND 給与・賞与 = 0 "_s + dept),
                      QStringList{QString::fromUtf8(c.december)});
            const QString pdf = printPdf(breakdownRequest(ctx(), c.scope, f.formulas));
            const QStringList lines = ledgers_test::pdfLines(pdf);
            EXPECT_FALSE(lineWith(lines, {QString::fromUtf8(c.loss)}).isEmpty()) << lines.join(u'\n').toStdString();
            EXPECT_TRUE(ledgers_test::pdfText(pdf).contains(QString::fromUtf8(c.year))) << lines.join(u'\n').toStdString();

            report::ReportControl rc;
            applyRequest(breakdownRequest(ctx(), c.scope, f.formulas), rc);
            const QStringList faults = report::printedFaults(rc.run());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    }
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
