#include "ReportFixture.h"

#include "platform/report/Format.h"
#include "support/RecordedProgress.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace report::test;

namespace {

ReportDocument runSample(const RunOptions& opt = RunOptions{}) {
    const ReportDefinition def = ReportDefinition::load(sampleReportPath());
    MemoryDataProvider data(sampleColumns(), sampleRows());
    return runReport(def, opt, data);
}

QStringList column(const QList<QPair<int, QString>>& texts) {
    QStringList out;
    for (const auto& t : texts) out << t.second;
    return out;
}

// A report of table t on A4 portrait without margins, in one font; `bands` its formulas, groups
// and bands (JSON members).
ReportDefinition tableReport(const char* bands, const QString& fileName) {
    const QByteArray json = QByteArray(R"({
      "pelkanReport": 1, "title": "t",
      "page": {"paper": "A4", "orientation": "portrait", "margins": {"top": 0, "bottom": 0, "left": 0, "right": 0}},
      "font": {"name": "ＭＳ 明朝", "size": 9},
      "data": {"tables": [{"name": "t"}]},)") + bands + "}";
    return ReportDefinition::fromJson(json, fileName);
}

}  // namespace

TEST(ReportLayout, GroupedReportPagesBreaksAndTotals) {
    RunOptions opt;
    opt.formulas = {{QStringLiteral("Title"), QStringLiteral("'令和２年４月分 支給一覧'")},
                    {QStringLiteral("Kojo(3)"), QStringLiteral("If {給与（月次）.控除3} <> 0 Then '減税' Else ''")}};
    const ReportDocument doc = runSample(opt);

    // 営業部 on page 1 under the report header, 総務部 on its own page (new page before each
    // group), 製造部 48 rows on page 3 and the last 12 with its total on page 4.
    ASSERT_EQ(doc.pages.size(), 4);
    EXPECT_EQ(column(textsNamed(doc, QStringLiteral("頁"))),
              (QStringList{"1 / 4", "2 / 4", "3 / 4", "4 / 4"}));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("タイトル")),
              (QList<QPair<int, QString>>{{0, QStringLiteral("令和２年４月分 支給一覧")}}));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("支給日")).first().second, QStringLiteral("令和02年05月25日"));

    const auto depts = textsNamed(doc, QStringLiteral("所属名"));
    EXPECT_EQ(depts, (QList<QPair<int, QString>>{{0, "営業部"}, {1, "総務部"}, {2, "製造部"}}));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("所属計")),
              (QList<QPair<int, QString>>{{0, "6,000"}, {1, "21,000"}, {3, "7,770,000"}}));
    EXPECT_EQ(column(textsNamed(doc, QStringLiteral("所属人数"))), (QStringList{"3人", "2人", "60人"}));

    // The selection kept April only, and rows are sorted by ID inside each department.
    const auto ids = textsNamed(doc, QStringLiteral("職員ID"));
    ASSERT_EQ(ids.size(), 65);
    EXPECT_EQ(ids[0].second, QStringLiteral("0001"));
    EXPECT_EQ(ids[3].second, QStringLiteral("0010"));
    EXPECT_EQ(ids[5].second, QStringLiteral("0100"));
    EXPECT_EQ(ids[52], qMakePair(2, QStringLiteral("0147")));
    EXPECT_EQ(ids[53], qMakePair(3, QStringLiteral("0148")));
    EXPECT_FALSE(column(ids).contains(QStringLiteral("0500")));

    // Formulas: the text formula's If, Round, a difference printed blank at zero and with △ below.
    EXPECT_EQ(column(textsNamed(doc, QStringLiteral("控除3名"))).mid(0, 5),
              (QStringList{"減税", "減税", "", "", "減税"}));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("単価")).first().second, QStringLiteral("1,235"));
    EXPECT_EQ(column(textsNamed(doc, QStringLiteral("差引"))).mid(0, 5),
              (QStringList{"700", "", "3,000", "10,000", "△1,000"}));
    EXPECT_EQ(column(textsNamed(doc, QStringLiteral("氏名"))).mid(3, 2), (QStringList{"", "高橋 一郎"}));

    // Page totals, running total and grand totals.
    double page3 = 0;
    for (int id = 100; id <= 147; ++id) page3 += id * 1000.0;
    EXPECT_EQ(column(textsNamed(doc, QStringLiteral("頁計"))),
              (QStringList{"6,000", "21,000", formatNumber(page3, "#,##0"), formatNumber(7770000 - page3, "#,##0")}));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("累計")).last().second, QStringLiteral("7,797,000"));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("総合計")), (QList<QPair<int, QString>>{{3, "7,797,000"}}));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("総人数")).first().second, QStringLiteral("65人"));

    // Bands sit where their heights put them: the first detail under report and page header.
    const PageItem* first = doc.pages[0].findByName(QStringLiteral("職員ID"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rect, QRectF(567, 567 + 500 + 600 + 300, 800, 300));
    const PageItem* footer = doc.pages[0].findByName(QStringLiteral("頁計"));
    EXPECT_EQ(footer->rect.top(), 16838 - 567 - 400);
}

TEST(ReportLayout, SelectionFromTheControlReplacesTheReportsOwn) {
    RunOptions opt;
    opt.selection = QStringLiteral("{給与（月次）.所属名} = '総務部' and {給与（月次）.計算月} = 4");
    const ReportDocument doc = runSample(opt);
    EXPECT_EQ(column(textsNamed(doc, QStringLiteral("職員ID"))), (QStringList{"0010", "0011"}));
    EXPECT_EQ(doc.pages.size(), 1);

    // A text formula feeds the report's own selection: May instead of April.
    RunOptions may;
    may.formulas = {{QStringLiteral("Tuki"), QStringLiteral("'5'")}};
    EXPECT_EQ(column(textsNamed(runSample(may), QStringLiteral("職員ID"))), (QStringList{"0001", "0500"}));
}

// A run's progress counts the employees of the whole, each once however many rows he has, as the
// rows are read and as they are laid out, never the rows; a report that reads no employee of its
// main table counts the pages it lays out.
TEST(ReportLayout, TheProgressCountsEmployeesOfTheWholeOrPages) {
    // 50 employees of April with three rows each (all pages of 製造部), and May rows the selection drops.
    QList<QVariantList> rows;
    for (int turn = 0; turn < 3; ++turn)
        for (int id = 100; id < 150; ++id)
            rows << QVariantList{double(id), 4.0, QStringLiteral("製造部"), 1000.0, 0.0, 0.0, QStringLiteral("製造 %1").arg(id)};
    for (int id = 1; id <= 5; ++id) rows << QVariantList{double(id), 5.0, QStringLiteral("営業部"), 1000.0, 0.0, 0.0, QString()};
    struct Case {
        const char* label;
        bool fromQuery;  // the data source a query: no main table to tell employees by
    } cases[] = {{"employees of the main table", false}, {"pages", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ReportDefinition def = ReportDefinition::load(sampleReportPath());
        if (c.fromQuery) {
            def.data.tables.clear();
            def.data.sql = QStringLiteral("SELECT * FROM [給与（月次）]");
        }
        MemoryDataProvider data(sampleColumns(), rows);
        pelkan::test::RecordedProgress progress;
        const ReportDocument doc = runReport(def, RunOptions{}, data, &progress);
        ASSERT_GT(doc.pages.size(), 2);
        EXPECT_EQ(progress.stages, (QStringList{QStringLiteral("レポートのデータを読んでいます"), QStringLiteral("レポートを作成しています")}));
        // Every row read is told (the window stays alive), the count of what is kept so far.
        const auto layingOut = progress.steps.begin() + qsizetype(rows.size());
        ASSERT_GE(progress.steps.size(), size_t(rows.size()));
        const qint64 read = c.fromQuery ? 150 : 50;
        EXPECT_EQ(*(layingOut - 1), std::make_pair(read, qint64(0)));
        // Then the laying out: up to the whole, never past it, never back.
        const qint64 whole = c.fromQuery ? 0 : 50, last = c.fromQuery ? doc.pages.size() : 50;
        qint64 before = 0;
        for (auto it = layingOut; it != progress.steps.end(); ++it) {
            EXPECT_EQ(it->second, whole);
            EXPECT_GE(it->first, before);
            before = it->first;
        }
        EXPECT_EQ(progress.steps.back(), std::make_pair(last, whole));
    }
}

TEST(ReportLayout, NoRecordsStillPrintsOnePageWithZeroTotals) {
    RunOptions opt;
    opt.selection = QStringLiteral("{給与（月次）.計算月} = 13");
    const ReportDocument doc = runSample(opt);
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(textsNamed(doc, QStringLiteral("総合計")).first().second, QStringLiteral("0"));
    EXPECT_TRUE(textsNamed(doc, QStringLiteral("所属名")).isEmpty());
}

TEST(ReportLayout, ClearErrors) {
    const ReportError bad = errorOf([] {
        RunOptions opt;
        opt.selection = QStringLiteral("{給与（月次）.計算月} = = 4");
        runSample(opt);
    });
    EXPECT_EQ(bad.number(), ErrFormula);
    EXPECT_TRUE(bad.text().contains(QStringLiteral("レコード選択式"))) << bad.text().toStdString();

    const ReportError unknownField = errorOf([] {
        RunOptions opt;
        opt.selection = QStringLiteral("{給与（月次）.ない項目} = 4");
        runSample(opt);
    });
    EXPECT_EQ(unknownField.number(), ErrDataSource);
    EXPECT_TRUE(unknownField.text().contains(QStringLiteral("{給与（月次）.ない項目}")));

    const ReportError unknownFormula = errorOf([] {
        RunOptions opt;
        opt.formulas = {{QStringLiteral("Title"), QStringLiteral("{@Nothing}")}};
        runSample(opt);
    });
    EXPECT_EQ(unknownFormula.number(), ErrFormula);
    EXPECT_TRUE(unknownFormula.text().contains(QStringLiteral("Nothing")));

    const ReportError cycle = errorOf([] {
        RunOptions opt;
        opt.formulas = {{QStringLiteral("Title"), QStringLiteral("{@Title} & 'x'")}};
        runSample(opt);
    });
    EXPECT_EQ(cycle.number(), ErrFormula);

    const QString missing = QStringLiteral("/nonexistent/給与明細書（線付き）.rpt");
    const ReportError notFound = errorOf([&] { ReportDefinition::load(missing); });
    EXPECT_EQ(notFound.number(), ErrReportFileNotFound);
    EXPECT_TRUE(notFound.text().contains(missing));

    const ReportError invalid = errorOf([] { ReportDefinition::fromJson("{\"pelkanReport\": 1, \"data\": {}}", "x.rpt"); });
    EXPECT_EQ(invalid.number(), ErrReportFileInvalid);
    EXPECT_TRUE(invalid.text().contains(QStringLiteral("x.rpt")));
}

// A report file read again is taken as it is now: one rewritten in place, even at once and at the
// same length, gives its new content, and one that has become unreadable fails as before.
TEST(ReportLayout, AReportFileReadAgainIsTakenAsItIsNow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.rpt"));
    QFile sample(sampleReportPath());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray json = sample.readAll();
    ASSERT_TRUE(json.contains("\"title\""));
    const auto write = [&](const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
    };
    write(json);
    const QString title = ReportDefinition::load(path).title;
    EXPECT_EQ(ReportDefinition::load(path).title, title);
    ASSERT_FALSE(title.isEmpty());
    QString other = title;
    other[0] = other[0] == u'Ｘ' ? u'Ｙ' : u'Ｘ';  // the same length in the file
    QByteArray changed = json;
    changed.replace(title.toUtf8(), other.toUtf8());
    ASSERT_EQ(changed.size(), json.size());
    write(changed);
    EXPECT_EQ(ReportDefinition::load(path).title, other);
    write("{");
    EXPECT_THROW(ReportDefinition::load(path), ReportError);
    QFile::remove(path);
    EXPECT_THROW(ReportDefinition::load(path), ReportError);
}

// The amounts of currency and whole-number columns are totalled and computed as the decimals
// they are: a group's total beside a large one, a sum past 2^53 ten-thousandths and a formula
// over an amount print their own digits, where reals would round them away.
TEST(ReportLayout, AmountsOfCurrencyColumnsTotalAndComputeExactly) {
    const ReportDefinition def = tableReport(R"(
      "formulas": {"Plus": "{t.amount} + 0.0001"},
      "groups": [{"by": "{t.name}", "footer": {"height": 300, "items": [
        {"type": "summary", "name": "group", "function": "sum", "value": "{t.amount}", "x": 0, "y": 0, "w": 3000, "h": 300, "format": "#,##0.0"}]}}],
      "detail": {"height": 300, "items": [
        {"type": "field", "name": "plus", "x": 0, "y": 0, "w": 3000, "h": 300, "value": "{@Plus}", "format": "#,##0.0000"}]},
      "reportFooter": {"height": 300, "items": [
        {"type": "summary", "name": "total", "function": "sum", "value": "{t.amount}", "x": 0, "y": 0, "w": 3000, "h": 300, "format": "#,##0.0000"}]}
    )",
                                             QStringLiteral("exact.rpt"));
    const QList<Column> columns = {{QStringLiteral("t.name"), ValueKind::Text}, {QStringLiteral("t.amount"), ValueKind::Number, true}};
    const struct {
        QList<QVariantList> rows;
        QStringList groups, plus;
        QString total;
    } cases[] = {
        {{{QStringLiteral("a"), 123456789012.3456}, {QStringLiteral("b"), 3.45}},
         {QStringLiteral("123,456,789,012.3"), QStringLiteral("3.5")},
         {QStringLiteral("123,456,789,012.3457"), QStringLiteral("3.4501")},
         QStringLiteral("123,456,789,015.7956")},
        {{{QStringLiteral("a"), 450359962737.0497}, {QStringLiteral("a"), 450359962737.0497}},
         {QStringLiteral("900,719,925,474.1")},
         {QStringLiteral("450,359,962,737.0498"), QStringLiteral("450,359,962,737.0498")},
         QStringLiteral("900,719,925,474.0994")},
    };
    for (const auto& c : cases) {
        MemoryDataProvider data(columns, c.rows);
        const ReportDocument doc = runReport(def, RunOptions{}, data);
        EXPECT_EQ(column(textsNamed(doc, QStringLiteral("group"))), c.groups);
        EXPECT_EQ(column(textsNamed(doc, QStringLiteral("plus"))), c.plus);
        EXPECT_EQ(column(textsNamed(doc, QStringLiteral("total"))), QStringList{c.total});
    }
}

// A field that fails on the last row of a long report fails the run before any page is handed
// out, beside fields that only show a column or a constant; with no failing row the same report
// lays its pages out.
TEST(ReportLayout, AFieldFailingOnTheLastPageFailsTheRun) {
    const ReportDefinition def = tableReport(R"(
      "detail": {"height": 3000, "items": [
        {"type": "field", "name": "plain", "x": 0, "y": 0, "w": 3000, "h": 300, "value": "{t.amount}"},
        {"type": "field", "name": "fixed", "x": 0, "y": 300, "w": 3000, "h": 300, "value": "'円'"},
        {"type": "field", "name": "share", "x": 0, "y": 600, "w": 3000, "h": 300, "value": "{t.amount} / {t.parts}"}]}
    )",
                                             QStringLiteral("share.rpt"));
    const QList<Column> columns = {{QStringLiteral("t.amount"), ValueKind::Number}, {QStringLiteral("t.parts"), ValueKind::Number}};
    QList<QVariantList> rows;
    for (int i = 1; i <= 30; ++i) rows << QVariantList{i * 100.0, 2.0};
    {
        MemoryDataProvider data(columns, rows);
        const ReportDocument doc = runReport(def, RunOptions{}, data);
        EXPECT_EQ(doc.pages.size(), 6);
        EXPECT_EQ(textsNamed(doc, QStringLiteral("share")).last(), qMakePair(5, QStringLiteral("1500")));
        EXPECT_EQ(textsNamed(doc, QStringLiteral("fixed")).size(), 30);
    }
    rows.last()[1] = 0.0;
    MemoryDataProvider data(columns, rows);
    const ReportError e = errorOf([&] { runReport(def, RunOptions{}, data); });
    EXPECT_EQ(e.number(), ErrFormula);
    EXPECT_TRUE(e.text().contains(QStringLiteral("0 で割ることはできません"))) << e.text().toStdString();
}

namespace {

// Every item of every page as text: kind, name, place, line, font and what prints.
QString pagesText(const ReportDocument& doc) {
    const auto n = [](double v) { return QString::number(v, 'g', 17); };
    QString out;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const Page page = doc.pages[p];
        out += QStringLiteral("page %1 paper %2 orientation %3 size %4x%5\n")
                   .arg(p + 1).arg(int(page.paper)).arg(int(page.orientation)).arg(n(page.size.width()), n(page.size.height()));
        for (const PageItem& it : page.items)
            out += QStringLiteral("  %1 [%2] %3,%4 %5x%6 line %7,%8-%9,%10 font %11 %12%13 align %14/%15 width %16 \"%17\"\n")
                       .arg(int(it.kind)).arg(it.name, n(it.rect.x()), n(it.rect.y()), n(it.rect.width()), n(it.rect.height()),
                            n(it.line.x1()), n(it.line.y1()), n(it.line.x2()))
                       .arg(n(it.line.y2()), it.font.name, n(it.font.size), it.font.bold ? QStringLiteral(" bold") : QString())
                       .arg(int(it.align)).arg(int(it.valign)).arg(n(it.lineWidth)).arg(it.text);
    }
    return out;
}

}  // namespace

// The sample's pages item by item as the engine laid them out when they were recorded: named and
// text formulas (one showing the page count through another, one testing a Null), Null texts and
// amounts, exact and real numbers, groups with their new pages, page, group, running and grand
// totals. A change to how a run reads its rows or evaluates its formulas must leave them so.
TEST(ReportLayout, EveryItemOfTheSamplesPagesIsAsRecorded) {
    RunOptions opt;
    opt.formulas = {{QStringLiteral("Title"), QStringLiteral("'見本 全' & {@Pages} & '頁'")},
                    {QStringLiteral("Pages"), QStringLiteral("ToText(TotalPageCount, 0)")},
                    {QStringLiteral("Kojo(3)"),
                     QStringLiteral("If IsNull({給与（月次）.控除3}) Then '未' Else If {給与（月次）.控除3} <> 0 Then '減税' Else ''")}};
    QList<Column> columns = sampleColumns();
    columns[3].exact = true;  // 支給合計 a currency column
    QList<QVariantList> rows = sampleRows();
    rows[0][4] = QVariant();   // a Null deduction
    rows[1][3] = QVariant();   // a Null amount
    rows[2][5] = 1234.4;
    rows[3][5] = QVariant();   // a Null price
    rows[4][3] = 158000.5;     // an amount with a fraction
    const ReportDefinition def = ReportDefinition::load(sampleReportPath());
    MemoryDataProvider data(columns, rows);
    const QString laidOut = pagesText(runReport(def, opt, data));

    QFile recorded(QStringLiteral(PELKAN_SOURCE_DIR "/tests/platform/report/sample_grouped.pages"));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_EQ(laidOut.toStdString(), QString::fromUtf8(recorded.readAll()).toStdString());
}
