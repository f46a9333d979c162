// A report over a database reads the rows its record selection can accept, not the table: what
// the selection says of single fields goes to the engine, everything else is tested row by row
// as the rows are read, and the pages are those of a run that reads every row.
#include "ReportFixture.h"

#include "platform/db/Database.h"
#include "platform/db/ParkedConnections.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Selection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <malloc.h>

using namespace report;
using namespace report::test;

namespace {

constexpr int kEmployees = 800;
constexpr int kMonths = 12;
const QString kPad(400, QChar(u'様'));  // a long text on every row, so that a held table shows

// The rows of a year: employee, month, department (case varies in the Latin names), an amount,
// an hours count that is missing on some rows, the long remark.
QList<QVariantList> yearRows() {
    static const QStringList depts{QStringLiteral("営業部"), QStringLiteral("総務部"), QStringLiteral("Sales"),
                                   QStringLiteral("SALES"), QStringLiteral("製造部")};
    QList<QVariantList> rows;
    for (int m = 1; m <= kMonths; ++m)
        for (int id = 1; id <= kEmployees; ++id)
            rows << QVariantList{double(id), double(m), depts[id % depts.size()], 200000.0 + id * 10 + m,
                                 id % 4 == 0 ? QVariant() : QVariant(double(id % 3)), kPad};
    return rows;
}

QList<Column> yearColumns() {
    return {{QStringLiteral("月次.職員ID"), ValueKind::Number}, {QStringLiteral("月次.計算月"), ValueKind::Number},
            {QStringLiteral("月次.所属名"), ValueKind::Text},   {QStringLiteral("月次.支給合計"), ValueKind::Number},
            {QStringLiteral("月次.残業"), ValueKind::Number},   {QStringLiteral("月次.備考"), ValueKind::Text}};
}

struct YearFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("pelkan.mdb"));
    QString report = dir.filePath(QStringLiteral("list.rpt"));
    YearFile() {
        jet::Database db = jet::Database::create(path);
        db.execute(QStringLiteral("CREATE TABLE 月次 (職員ID LONG, 計算月 INTEGER, 所属名 TEXT(50), 支給合計 LONG, "
                                  "残業 DOUBLE, 備考 MEMO)"));
        jet::Transaction tx(db);
        for (const QVariantList& r : yearRows())
            db.execute(QStringLiteral("INSERT INTO 月次 (職員ID, 計算月, 所属名, 支給合計, 残業, 備考) VALUES (?, ?, ?, ?, ?, ?)"), r);
        tx.commit();
        db.close();
        QFile f(report);
        f.open(QIODevice::WriteOnly);
        f.write(R"json({"pelkanReport": 1,
          "data": {"tables": [{"name": "月次"}]},
          "formulas": {"Tuki": "''", "ID": "''", "Syozoku": "''"},
          "sort": [{"by": "{月次.職員ID}"}],
          "groups": [{"by": "{月次.所属名}",
            "footer": {"height": 300, "items": [
              {"type": "summary", "name": "部門計", "value": "{月次.支給合計}", "x": 0, "y": 0, "w": 2000, "h": 300, "format": "#,##0"}]}}],
          "detail": {"height": 300, "items": [
            {"type": "field", "name": "職員ID", "x": 0, "y": 0, "w": 800, "h": 300, "value": "{月次.職員ID}", "format": "0"},
            {"type": "field", "name": "計算月", "x": 900, "y": 0, "w": 400, "h": 300, "value": "{月次.計算月}", "format": "0"},
            {"type": "field", "name": "所属名", "x": 1400, "y": 0, "w": 1500, "h": 300, "value": "{月次.所属名}"},
            {"type": "field", "name": "残業", "x": 3000, "y": 0, "w": 600, "h": 300, "value": "{月次.残業}", "format": "0"},
            {"type": "field", "name": "備考", "x": 3700, "y": 0, "w": 600, "h": 300, "value": "Left({月次.備考}, 1)"}]},
          "reportFooter": {"height": 300, "items": [
            {"type": "summary", "name": "総計", "value": "{月次.支給合計}", "x": 0, "y": 0, "w": 2000, "h": 300, "format": "#,##0"}]}})json");
    }
};

// The heap in use outside the engine's page cache (which its cache size bounds, whatever the table).
size_t heapInUse() { return mallinfo2().uordblks - size_t(jet::engineMemoryInUse()); }

// The database provider, watched: the rows it hands over, and the heap in use at its peak while
// they are read.
class Watched : public DataProvider, public SelectiveProvider {
public:
    qint64 rows = 0;
    size_t startHeap = 0, peakHeap = 0;  // as the rows are asked for, and at most while they are read
    std::unique_ptr<RowSource> open(const DataSourceDef& s, const QList<FieldKey>& f, const QStringList& files) override {
        return openWhere(s, f, files, {});
    }
    std::unique_ptr<RowSource> openWhere(const DataSourceDef& s, const QList<FieldKey>& f, const QStringList& files,
                                         const QList<FieldCondition>& where) override {
        startHeap = peakHeap = heapInUse();
        auto inner = database_.openWhere(s, f, files, where);
        sample();
        return std::make_unique<Source>(this, std::move(inner));
    }
    void sample() { peakHeap = std::max(peakHeap, heapInUse()); }

private:
    struct Source : RowSource {
        Source(Watched* w, std::unique_ptr<RowSource> in) : w_(w), in_(std::move(in)) {}
        QList<Column> columns() const override { return in_->columns(); }
        bool fetch(QVariantList* row) override {
            const bool got = in_->fetch(row);
            w_->rows += got;
            if (w_->rows % 256 == 0) w_->sample();
            return got;
        }
        Watched* w_;
        std::unique_ptr<RowSource> in_;
    };
    SelectiveDatabaseProvider database_;
};

QStringList allTexts(const ReportDocument& doc) {
    QStringList out;
    for (const Page& p : doc.pages) out << p.texts().join(u'|');
    return out;
}

struct Case {
    const char* what;
    QString selection;
    QStringList formulas;
    qint64 rowsRead;  // at most; -1: every row of the table
};

}  // namespace

TEST(ReportSelection, ReadsOnlyTheRowsTheSelectionCanAcceptAndPrintsWhatAFullReadPrints) {
    const YearFile file;
    const qint64 all = qint64(kEmployees) * kMonths;
    const Case cases[] = {
        {"the month", QStringLiteral("{月次.計算月} = 12"), {}, kEmployees},
        {"the month from a text formula, everybody (the pay list's selection)",
         QStringLiteral("{月次.計算月} = ToNumber({@Tuki}) and (If {@ID} = '' Then True Else {月次.職員ID} = ToNumber({@ID})) "
                        "and (If {@Syozoku} = '' Then True Else {月次.所属名} = {@Syozoku})"),
         {QStringLiteral("Tuki='12'")}, kEmployees},
        {"one department, its name in another case",
         QStringLiteral("{月次.計算月} = ToNumber({@Tuki}) and (If {@ID} = '' Then True Else {月次.職員ID} = ToNumber({@ID})) "
                        "and (If {@Syozoku} = '' Then True Else {月次.所属名} = {@Syozoku})"),
         {QStringLiteral("Tuki='12'"), QStringLiteral("Syozoku='sales'")}, 2 * kEmployees / 5},
        {"one employee",
         QStringLiteral("{月次.計算月} = ToNumber({@Tuki}) and (If {@ID} = '' Then True Else {月次.職員ID} = ToNumber({@ID})) "
                        "and (If {@Syozoku} = '' Then True Else {月次.所属名} = {@Syozoku})"),
         {QStringLiteral("Tuki='12'"), QStringLiteral("ID='37'")}, 1},
        {"a chain of If on fixed formulas, as the staff lists choose",
         QStringLiteral("if {@Syozoku} = '' and {@ID} = '' then {月次.計算月} >= 11\r\n"
                        "else if {@Syozoku} <> '' then {月次.所属名} = {@Syozoku} and 12 = {月次.計算月}\r\nelse False"),
         {QStringLiteral("Syozoku='総務部'")}, kEmployees / 5},
        {"a list and a range", QStringLiteral("{月次.計算月} in [3, 12] and {月次.職員ID} > 790"), {}, 20},
        {"a missing value reads as 0 and is printed", QStringLiteral("{月次.計算月} = 1 and {月次.残業} <= 0"), {}, kEmployees / 2},
        {"an or is tested row by row", QStringLiteral("{月次.計算月} = 1 or {月次.職員ID} = 5"), {}, -1},
        {"a field compared with a field", QStringLiteral("{月次.計算月} = {月次.職員ID}"), {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportControl rc;
        rc.ReportFileName = file.report;
        rc.DataFiles(0) = file.path;
        rc.SelectionFormula = c.selection;
        for (int i = 0; i < c.formulas.size(); ++i) rc.Formulas(i) = c.formulas[i];
        auto watched = std::make_shared<Watched>();
        rc.setDataProvider(watched);
        const QStringList read = allTexts(rc.run());
        if (c.rowsRead >= 0) EXPECT_LE(watched->rows, c.rowsRead);
        else EXPECT_EQ(watched->rows, all);

        // The same report given every row of the table: the selection alone decides.
        rc.setDataProvider(std::make_shared<MemoryDataProvider>(yearColumns(), yearRows()));
        const QStringList full = allTexts(rc.run());
        ASSERT_FALSE(full.isEmpty());
        EXPECT_EQ(read, full);
    }
}

TEST(ReportSelection, ACheckTheEngineCannotMakeAsTheReportDoesStillFailsAsTheReportDoes) {
    const YearFile file;
    ReportControl rc;
    rc.ReportFileName = file.report;
    rc.DataFiles(0) = file.path;
    // A number field compared with a text is the report's error, not an empty report.
    rc.SelectionFormula = QStringLiteral("{月次.計算月} = {@Tuki}");
    rc.Formulas(0) = QStringLiteral("Tuki='12'");
    EXPECT_EQ(errorOf([&] { rc.run(); }).number(), ErrFormula);
}

TEST(ReportSelection, RowsThatFailASelectionTestedRowByRowAreNeverAllHeld) {
    const YearFile file;
    ReportControl rc;
    rc.ReportFileName = file.report;
    rc.DataFiles(0) = file.path;
    // Nothing of it can go to the engine: every row is read, a handful printed.
    rc.SelectionFormula = QStringLiteral("{月次.計算月} + 0 = 12 and {月次.職員ID} - 1 < 5 or {月次.計算月} = {月次.職員ID} + 1000");
    auto watched = std::make_shared<Watched>();
    rc.setDataProvider(watched);
    const ReportDocument doc = rc.run();
    EXPECT_EQ(textsNamed(doc, QStringLiteral("職員ID")).size(), 5);
    EXPECT_EQ(watched->rows, qint64(kEmployees) * kMonths);
    // The table's remarks alone take several megabytes; a row at a time takes a few kilobytes.
    const size_t tableText = size_t(kEmployees) * kMonths * size_t(kPad.size()) * sizeof(QChar);
    ASSERT_GT(tableText, size_t(6) << 20);
    EXPECT_LT(watched->peakHeap - watched->startHeap, tableText / 4) << "heap in use while the rows were read";
}
