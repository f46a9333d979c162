// The ruled 30-item payslips of 1,000 employees: the month's rows read from the database, laid out
// from their report file and written to PDF, as the print dialog runs them.
// Floor: the same rows and columns read through SQLite's C interface with a prepared statement,
// and the same texts written at the same places straight through QPdfWriter.
#include "plain_pdf.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportEngine.h"
#include "app/SchemaUpgrade.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/Database.h"
#include "ratio.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace report;

namespace {

const int kEmployees = bench_ratio::employees(1000);

QString reportFile() {
    // The source folder as the build names it: a cached compile may name this file relative to the build.
    return QStringLiteral(PELKAN_SOURCE_DIR "/data/reports/給与明細書（線付き）30.rpt");
}

struct Month {
    QList<Column> cols;
    QList<QVariantList> rows;
};

const Month& month() {
    static const Month data = [] {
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
        return Month{cols, rows};
    }();
    return data;
}

MemoryDataProvider& provider() {
    static MemoryDataProvider data(month().cols, month().rows);
    return data;
}

QStringList columnNames() {
    QStringList names;
    for (const Column& c : month().cols) names << c.name.section(u'.', 1);
    return names;
}

RunOptions options() {
    RunOptions o;
    o.formulas = {{QStringLiteral("Tuki"), QStringLiteral("'5'")},
                  {QStringLiteral("ID"), QStringLiteral("''")},
                  {QStringLiteral("Syozoku"), QStringLiteral("''")},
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

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}
QString database() { return folder().filePath(QStringLiteral("pelkan.mdb")); }
QString outPath(const char* name) { return folder().filePath(QLatin1String(name)); }

// The month's rows stored as the monthly input leaves them.
void makeDatabase() {
    pelkan::makeDeliveredDatabases(folder().path(), 202005);
    jet::Database db = jet::Database::open(database());
    jet::Database syokuin = jet::Database::open(folder().filePath(QStringLiteral("syokuin.mdb")));
    jet::Database kihon = jet::Database::open(folder().filePath(QStringLiteral("kihon.mdb")));
    pelkan::app::upgradeSchema(db, syokuin, kihon, [](const QString&, const QString&) { return QString(); });
    // The thirty pay and deduction lines of a 30-item set-up.
    const jet::TableDef def = db.tableDef(QStringLiteral("給与（月次）"));
    for (const QString& c : columnNames())
        if (!def.field(c)) db.execute(QStringLiteral("ALTER TABLE [給与（月次）] ADD COLUMN [%1] CURRENCY").arg(c));
    QStringList names, marks;
    for (const QString& c : columnNames()) {
        names << u'[' + c + u']';
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO [給与（月次）] (%1) VALUES (%2)").arg(names.join(u", "), marks.join(u", "));
    jet::Transaction tx(db);
    for (const QVariantList& v : month().rows) db.execute(sql, v);
    tx.commit();
    db.close();
}

// The payslips as the print dialog runs them: the report control over the database, to a file.
void reportToPdf() {
    static const RunOptions o = options();
    ReportControl rc;
    rc.ReportFileName = reportFile();
    rc.DataFiles(0) = database();
    for (int i = 0; i < o.formulas.size(); ++i) rc.Formulas(i) = o.formulas[i].first + u'=' + o.formulas[i].second;
    rc.Destination = ReportControl::ToFile;
    rc.PrintFileName = outPath("payslips.pdf");
    rc.PrintReport();
}

void checkPayslips() { bench_ratio::requirePdf(outPath("payslips.pdf"), kEmployees / 2); }

const bench_pdf::PlainPages& plainPages() {
    static const bench_pdf::PlainPages pages = [] {
        static const ReportDefinition def = ReportDefinition::load(reportFile());
        const ReportDocument doc = runReport(def, options(), provider());
        bench_ratio::require(doc.pages.size() == kEmployees / 2, "unexpected page count");
        return bench_pdf::plainTexts(doc);
    }();
    return pages;
}

// The floor: the report's rows read, then the laid-out texts written.
void plainPdf() {
    static bench_ratio::Db db(database(), true);
    static const QString sql = QStringLiteral("SELECT %1 FROM \"給与（月次）\" WHERE 計算月 = 5 ORDER BY 所属名, 職員ID")
                                   .arg(bench_ratio::columnList(columnNames()));
    bench_ratio::readAll(db, sql);
    bench_pdf::writePlainPdf(plainPages(), outPath("plain.pdf"), 160);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        makeDatabase();
        plainPages();
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("payslips_pdf", ex.what());
        return 1;
    }
    return bench_ratio::measure("payslips_pdf", "<=", 2, bench_pdf::kFloorName, {reportToPdf, plainPdf, {}, checkPayslips, [] { bench_ratio::requirePdf(outPath("plain.pdf"), kEmployees / 2); }});
}
