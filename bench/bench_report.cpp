// A 1,000-page detail report laid out and written to PDF, against writing the same texts at
// the same places straight through QPdfWriter.
#include "plain_pdf.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportEngine.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace report;

namespace {

constexpr int kPages = 1000;
constexpr int kRowHeight = 300;

const char* kDefinition = R"json({
  "pelkanReport": 1, "title": "支給一覧",
  "page": {"paper": "A4", "margins": {"top": 567, "bottom": 567, "left": 567, "right": 567}},
  "font": {"name": "ＭＳ 明朝", "size": 9},
  "data": {"tables": [{"name": "給与（月次）"}]},
  "pageHeader": {"height": 600, "items": [
    {"type": "text", "x": 0, "y": 0, "w": 3000, "h": 300, "text": "支給控除一覧表"},
    {"type": "field", "x": 7000, "y": 0, "w": 3000, "h": 300, "value": "ToText(PageNumber, 0)", "align": "right"}]},
  "detail": {"height": 300, "items": [
    {"type": "field", "x": 0, "y": 0, "w": 800, "h": 300, "value": "{給与（月次）.職員ID}", "format": "0000"},
    {"type": "field", "x": 900, "y": 0, "w": 2400, "h": 300, "value": "{給与（月次）.氏名}"},
    {"type": "field", "x": 3400, "y": 0, "w": 1500, "h": 300, "value": "{給与（月次）.支給合計}", "format": "#,##0", "align": "right"},
    {"type": "field", "x": 5000, "y": 0, "w": 1500, "h": 300, "value": "{給与（月次）.控除合計}", "format": "#,##0", "align": "right"},
    {"type": "field", "x": 6600, "y": 0, "w": 1500, "h": 300, "value": "{給与（月次）.支給合計} - {給与（月次）.控除合計}", "format": "#,##0", "align": "right"},
    {"type": "field", "x": 8200, "y": 0, "w": 2000, "h": 300, "value": "{給与（月次）.所属名}"}]}
})json";

int rowsPerPage() { return (16838 - 567 - 567 - 600) / kRowHeight; }

MemoryDataProvider& provider() {
    static MemoryDataProvider data = [] {
        QList<QVariantList> rows;
        const int n = kPages * rowsPerPage();
        for (int i = 1; i <= n; ++i)
            rows << QVariantList{double(i), QStringLiteral("職員 %1 太郎").arg(i), 250000.0 + i, 41234.0 + i % 97,
                                 i % 3 ? QStringLiteral("営業部") : QStringLiteral("総務部")};
        return MemoryDataProvider({{QStringLiteral("給与（月次）.職員ID"), ValueKind::Number},
                                   {QStringLiteral("給与（月次）.氏名"), ValueKind::Text},
                                   {QStringLiteral("給与（月次）.支給合計"), ValueKind::Number},
                                   {QStringLiteral("給与（月次）.控除合計"), ValueKind::Number},
                                   {QStringLiteral("給与（月次）.所属名"), ValueKind::Text}},
                                  rows);
    }();
    return data;
}

void runReportToPdf(const QString& path) {
    const ReportDefinition def = ReportDefinition::fromJson(kDefinition, QStringLiteral("bench.rpt"));
    const ReportDocument doc = runReport(def, RunOptions{}, provider());
    writePdf(doc, path);
}

const bench_pdf::PlainPages& plainPages() {
    static const bench_pdf::PlainPages pages = bench_pdf::plainTexts(
        runReport(ReportDefinition::fromJson(kDefinition, QStringLiteral("bench.rpt")), RunOptions{}, provider()));
    return pages;
}

void writePlainPdf(const QString& path) { bench_pdf::writePlainPdf(plainPages(), path, 180); }

QString outPath(const char* name) {
    static QTemporaryDir dir;
    return dir.filePath(QLatin1String(name));
}


}  // namespace

int main(int argc, char** argv) {
    return bench_pdf::ratioMain(
        argc, argv, "report_pdf", [] { runReportToPdf(outPath("report.pdf")); },
        [] { writePlainPdf(outPath("plain.pdf")); }, [] { return plainPages(); }, outPath("report.pdf"), outPath("plain.pdf"));
}
