// The record book of the 1999 special reduction for 1,000 employees laid out from its report file
// and written to PDF, against writing the same texts at the same places straight through QPdfWriter.
#include "plain_pdf.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportEngine.h"

#include <QTemporaryDir>

using namespace report;

namespace {

constexpr int kEmployees = 1000;

QString reportFile() {
    // The source folder as the build names it: a cached compile may name this file relative to the build.
    return QStringLiteral(PELKAN_SOURCE_DIR "/data/reports/平成11年事績簿.rpt");
}

MemoryDataProvider& provider() {
    static MemoryDataProvider data = [] {
        const QString t = QStringLiteral("特別減税.");
        QList<Column> cols{{t + QStringLiteral("職員ID"), ValueKind::Number}, {t + QStringLiteral("氏名"), ValueKind::Text}};
        for (const char* c : {"適用税額", "調整控除額", "控除1", "控除2", "控除3", "控除残額"})
            cols << Column{t + QString::fromUtf8(c), ValueKind::Number};
        QList<QVariantList> rows;
        for (qint64 i = 1; i <= kEmployees; ++i) {
            const qint64 tax = 60000 + 97 * i;
            const qint64 credit = std::min<qint64>(45000, (tax + 4) / 5);
            const qint64 first = std::min<qint64>(credit, 8000 + i % 50);
            // A third of the employees have no second round yet: that amount is empty.
            const bool second = i % 3 != 0;
            rows << QVariantList{i, QStringLiteral("職員%1　太郎").arg(i), tax, credit, first,
                                 second ? QVariant(credit - first) : QVariant(), QVariant(), second ? 0 : credit - first};
        }
        return MemoryDataProvider(cols, rows);
    }();
    return data;
}

ReportDocument layOut() {
    static const ReportDefinition def = ReportDefinition::load(reportFile());
    RunOptions o;
    o.formulas = {{QStringLiteral("Jigyosyo"), QStringLiteral("'北海商店'")}};
    return runReport(def, o, provider());
}

void reportToPdf(const QString& path) { writePdf(layOut(), path); }

const bench_pdf::PlainPages& plainPages() {
    static const bench_pdf::PlainPages pages = bench_pdf::plainTexts(layOut());
    return pages;
}

void plainPdf(const QString& path) { bench_pdf::writePlainPdf(plainPages(), path, 180); }

QString outPath(const char* name) {
    static QTemporaryDir dir;
    return dir.filePath(QLatin1String(name));
}


}  // namespace

int main(int argc, char** argv) {
    return bench_pdf::ratioMain(
        argc, argv, "tokugen_record_book_pdf", [] { reportToPdf(outPath("book.pdf")); },
        [] { plainPdf(outPath("plain.pdf")); }, [] { return plainPages(); }, outPath("book.pdf"), outPath("plain.pdf"));
}
