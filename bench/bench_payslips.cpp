// The ruled 30-item payslips of 1,000 employees laid out from their report file and written to
// PDF, against writing the same texts at the same places straight through QPdfWriter.
#include "plain_pdf.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportEngine.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace report;

namespace {

constexpr int kEmployees = 1000;

QString reportFile() {
    // The source folder as the build names it: a cached compile may name this file relative to the build.
    return QStringLiteral(PELKAN_SOURCE_DIR "/data/reports/給与明細書（線付き）30.rpt");
}

MemoryDataProvider& provider() {
    static MemoryDataProvider data = [] {
        const QString t = QStringLiteral("給与（月次）.");
        QList<Column> cols{{t + QStringLiteral("計算月"), ValueKind::Number}, {t + QStringLiteral("職員ID"), ValueKind::Number},
                           {t + QStringLiteral("氏名"), ValueKind::Text}, {t + QStringLiteral("所属名"), ValueKind::Text}};
        for (int k = 1; k <= 20; ++k) cols << Column{t + QStringLiteral("勤怠%1").arg(k), ValueKind::Number};
        for (const char* stem : {"支給", "控除"})
            for (int k = 1; k <= 30; ++k) cols << Column{t + QString::fromUtf8(stem) + QString::number(k), ValueKind::Number};
        for (const char* total : {"支給合計", "控除合計", "差引支給額", "振込支給額", "現金支給額"})
            cols << Column{t + QString::fromUtf8(total), ValueKind::Number};
        QList<QVariantList> rows;
        for (int i = 1; i <= kEmployees; ++i) {
            QVariantList r{5.0, double(i), QStringLiteral("職員 %1 太郎").arg(i),
                           i % 3 ? QStringLiteral("営業部") : QStringLiteral("総務部")};
            for (int k = 1; k <= 20; ++k) r << (k <= 4 ? double(k * 5 + i % 3) : 0.0);
            double pay = 0, ded = 0;
            for (int k = 1; k <= 30; ++k) {
                const double v = k <= 12 ? 10000.0 * k + i : 0.0;
                pay += v;
                r << v;
            }
            for (int k = 1; k <= 30; ++k) {
                const double v = k <= 8 ? 1000.0 * k + i % 7 : 0.0;
                ded += v;
                r << v;
            }
            r << pay << ded << pay - ded << pay - ded - 5000 << 5000.0;
            rows << r;
        }
        return MemoryDataProvider(cols, rows);
    }();
    return data;
}

RunOptions options() {
    RunOptions o;
    o.formulas = {{QStringLiteral("Tuki"), QStringLiteral("'5'")},
                  {QStringLiteral("Title"), QStringLiteral("'給与明細書'")},
                  {QStringLiteral("SikyuBun"), QStringLiteral("'令和０２年０５月分'")},
                  {QStringLiteral("Jigyosyo"), QStringLiteral("'北海商店'")},
                  {QStringLiteral("PasswordTitle"), QStringLiteral("'※来月の職員専用ページのパスワードは以下の通りです。'")},
                  {QStringLiteral("Password"), QStringLiteral("'　『 pass 』'")}};
    for (int k = 1; k <= 20; ++k) o.formulas << qMakePair(QStringLiteral("Kintai(%1)").arg(k), QStringLiteral("'勤怠%1'").arg(k));
    for (int k = 1; k <= 30; ++k) {
        o.formulas << qMakePair(QStringLiteral("Sikyu(%1)").arg(k), QStringLiteral("'手当%1'").arg(k));
        o.formulas << qMakePair(QStringLiteral("Kojo(%1)").arg(k), QStringLiteral("'控除%1'").arg(k));
    }
    return o;
}

ReportDocument layOut() {
    static const ReportDefinition def = ReportDefinition::load(reportFile());
    return runReport(def, options(), provider());
}

void reportToPdf(const QString& path) {
    const ReportDocument doc = layOut();
    if (doc.pages.size() != kEmployees / 2) std::fprintf(stderr, "unexpected page count %lld\n", qlonglong(doc.pages.size()));
    writePdf(doc, path);
}

const bench_pdf::PlainPages& plainPages() {
    static const bench_pdf::PlainPages pages = bench_pdf::plainTexts(layOut());
    return pages;
}

void plainPdf(const QString& path) { bench_pdf::writePlainPdf(plainPages(), path, 160); }

QString outPath(const char* name) {
    static QTemporaryDir dir;
    return dir.filePath(QLatin1String(name));
}

void BM_PayslipsToPdf(benchmark::State& state) {
    for (auto _ : state) reportToPdf(outPath("payslips.pdf"));
}
void BM_PlainPayslipTexts(benchmark::State& state) {
    plainPages();
    for (auto _ : state) plainPdf(outPath("plain.pdf"));
}
BENCHMARK(BM_PayslipsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainPayslipTexts)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    return bench_pdf::ratioMain(
        argc, argv, "payslips_pdf", [] { reportToPdf(outPath("payslips.pdf")); }, [] { plainPdf(outPath("plain.pdf")); },
        [] { plainPages(); });
}
