// A 1,000-page detail report laid out and written to PDF, against writing the same texts at
// the same places straight through QPdfWriter.
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportEngine.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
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
    if (doc.pages.size() != kPages) std::fprintf(stderr, "unexpected page count %lld\n", qlonglong(doc.pages.size()));
    writePdf(doc, path);
}

// The same texts, already formatted and placed, written with one font and plain drawText.
struct PlainText {
    QPointF at;
    QString text;
};
const QList<QList<PlainText>>& plainPages() {
    static const QList<QList<PlainText>> pages = [] {
        const ReportDocument doc =
            runReport(ReportDefinition::fromJson(kDefinition, QStringLiteral("bench.rpt")), RunOptions{}, provider());
        QList<QList<PlainText>> out;
        for (const Page& p : doc.pages) {
            QList<PlainText> texts;
            for (const PageItem& it : p.items) texts << PlainText{it.rect.bottomLeft() - QPointF(0, 60), it.text};
            out << texts;
        }
        return out;
    }();
    return pages;
}

void writePlainPdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(1440);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    QFont font(QStringLiteral("IPAMincho"));
    font.setPixelSize(180);
    p.setFont(font);
    bool first = true;
    for (const auto& page : plainPages()) {
        if (!first) writer.newPage();
        first = false;
        for (const PlainText& t : page) p.drawText(t.at, t.text);
    }
}

QString outPath(const char* name) {
    static QTemporaryDir dir;
    return dir.filePath(QLatin1String(name));
}

void BM_ReportToPdf(benchmark::State& state) {
    for (auto _ : state) runReportToPdf(outPath("report.pdf"));
}
void BM_PlainPdf(benchmark::State& state) {
    plainPages();
    for (auto _ : state) writePlainPdf(outPath("plain.pdf"));
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

template <typename Fn>
double bestSeconds(Fn fn) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    plainPages();
    const double report = bestSeconds([] { runReportToPdf(outPath("report.pdf")); });
    const double plain = bestSeconds([] { writePlainPdf(outPath("plain.pdf")); });
    std::printf("ratio report_pdf: %.2f (target <= 3)\n", report / plain);
    return 0;
}
