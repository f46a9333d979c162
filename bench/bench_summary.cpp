// The department summary of 1,000 employees, alone and with its print to PDF in ten departments (the month and the staff read,
// every department's rows and insurance figures gathered, the grand totals, both work tables
// written in one transaction).
// Floor: the same layout, month and staff columns read through SQLite's C interface with
// prepared statements, and the rows the summary stored written back into both work tables in one
// transaction (emptied first), computing nothing.
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "support/DeliveredDatabases.h"
#include "summary/SummaryPrint.h"
#include "summary/rules/SummaryEngine.h"
#include "plain_pdf.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "reports/PrintTourokuModel.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include "ratio.h"
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

const int kEmployees = bench_ratio::employees(1000);
constexpr int kDepartments = 10;
constexpr int kMonth = 5;
constexpr int kKintai = 10, kSikyu = 15, kKojo = 10;

using namespace pelkan;
using namespace pelkan::summary;

struct Env {
    QTemporaryDir dir;
    QString folder;
    Env() {
        folder = dir.path() + u'/';
        pelkan::test::openSharedDatabases(folder, 202600 + kMonth);
        Databases& d = dbs();
        {
            jet::Transaction t(d.DbKyuyo);
            for (int k = 1; k <= kKintai; ++k)
                d.DbKyuyo.execute("UPDATE 勤怠登録テーブル SET 勤怠項目名 = ?, 入力区分 = ? WHERE 勤怠項目番号 = ?",
                                  {QStringLiteral("勤怠%1").arg(k), k % 6 + 1, k});
            for (int m = 1; m <= kSikyu; ++m)
                d.DbKyuyo.execute("UPDATE 給与明細テーブル SET 印刷明細項目名 = ?, 給与種別 = ? WHERE 明細項目 = ?",
                                  {QStringLiteral("支給%1").arg(m), m == 15 ? 5 : 0, m});
            for (int m = 21; m < 21 + kKojo; ++m)
                d.DbKyuyo.execute("UPDATE 給与明細テーブル SET 印刷明細項目名 = ? WHERE 明細項目 = ?",
                                  {QStringLiteral("控除%1").arg(m), m});
            t.commit();
        }
        {
            jet::Transaction t(d.DbSyokuin);
            for (int i = 1; i <= kEmployees; ++i) {
                d.DbSyokuin.execute("INSERT INTO 基本情報 (職員ID, 名字, 支払科目, 所属名, 勤務種別) VALUES (?, '職員', ?, ?, ?)",
                                    {i, i % 3 ? QStringLiteral("俸給") : QStringLiteral("賃金"), department(i), i % 3});
                d.DbSyokuin.execute("INSERT INTO 計算区分 (職員ID, 在職状況, 給与計算, 雇用保険, 医療保険, 年金, 介護保険) "
                                    "VALUES (?, 0, ?, ?, 1, 1, ?)",
                                    {i, i % 4, i % 4, i % 2});
            }
            t.commit();
        }
        QStringList cols{"職員ID", "氏名", "計算月", "所属名", "支給合計", "控除合計", "差引支給額", "振込支給額", "現金支給額"};
        for (int k = 1; k <= kKintai; ++k) cols << QStringLiteral("勤怠%1").arg(k);
        for (int m = 1; m <= kSikyu; ++m) cols << QStringLiteral("支給%1").arg(m);
        for (int m = 1; m <= kKojo; ++m) cols << QStringLiteral("控除%1").arg(m);
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << "?";
        const QString sql = "INSERT INTO [給与（月次）] (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")";
        jet::Transaction t(d.DbKyuyo);
        for (int i = 1; i <= kEmployees; ++i) {
            const qint64 sikyu = kSikyu * (10000 + i), kojo = kKojo * 2000;
            const qint64 net = sikyu - kojo, transfer = i % 5 ? net : 0;
            QVariantList v{i, QStringLiteral("職員%1").arg(i), kMonth, department(i), sikyu, kojo, net, transfer, net - transfer};
            for (int k = 1; k <= kKintai; ++k) v << (k + i % 7) + (i % 6) / 10.0;
            for (int m = 1; m <= kSikyu; ++m) v << 10000 + i;
            for (int m = 1; m <= kKojo; ++m) v << 2000;
            d.DbKyuyo.execute(sql, v);
        }
        t.commit();
    }
    static QString department(int i) { return QStringLiteral("部門%1").arg(i % kDepartments + 1, 2, 10, QChar(u'0')); }
};

Env* env = nullptr;

void runSummary() {
    Databases& d = dbs();
    const SummaryResult r = CalcBumonSyukei(d.DbKyuyo, d.DbSyokuin, SummaryContext::fromSettings(0));
    WriteSummaryTables(d.DbKyuyo, r);
    const SummaryRow* g = r.row(kGrandTotal, 1, 1);
    bench_ratio::require(g && qint64(g->totals[2].value_or(-1)) == qint64(kEmployees) * 10000 + qint64(kEmployees) * (kEmployees + 1) / 2,
                         "the grand total of pay line 1 is not the sum of the month");
}

struct Floor {
    bench_ratio::Db kyuyo{env->folder + "pelkan.mdb"}, syokuin{env->folder + "syokuin.mdb"};
    bench_ratio::Rows syukei, hoken;  // as the program stored them
    QString monthSql;
    Floor() {
        syukei = bench_ratio::Rows::read(kyuyo, "SELECT * FROM 部門別集計");
        hoken = bench_ratio::Rows::read(kyuyo, "SELECT * FROM 部門別集計保険");
        QStringList cols{"職員ID", "氏名", "所属名", "支給合計", "控除合計", "差引支給額", "振込支給額", "現金支給額"};
        for (int k = 1; k <= kKintai; ++k) cols << QStringLiteral("勤怠%1").arg(k);
        for (int m = 1; m <= kSikyu; ++m) cols << QStringLiteral("支給%1").arg(m);
        for (int m = 1; m <= kKojo; ++m) cols << QStringLiteral("控除%1").arg(m);
        monthSql = QStringLiteral("SELECT %1 FROM \"給与（月次）\" WHERE 計算月 = %2").arg(bench_ratio::columnList(cols)).arg(kMonth);
    }
    void run() {
        bench_ratio::readAll(kyuyo, "SELECT 勤怠項目番号, 勤怠項目名, 入力区分 FROM 勤怠登録テーブル WHERE 勤怠項目名 IS NOT NULL AND 勤怠項目名 <> '' "
                                   "AND 入力区分 <> 0 ORDER BY 勤怠項目番号");
        bench_ratio::readAll(kyuyo, "SELECT 明細項目, 印刷明細項目名, 給与種別 FROM 給与明細テーブル WHERE 明細項目 IS NOT NULL ORDER BY 明細項目");
        bench_ratio::readAll(kyuyo, monthSql);
        bench_ratio::readAll(syokuin, "SELECT 職員ID, 給与計算, 雇用保険, 医療保険, 年金, 介護保険 FROM 計算区分");
        bench_ratio::readAll(syokuin, "SELECT 職員ID, 支払科目, 勤務種別 FROM 基本情報");
        kyuyo.exec("BEGIN IMMEDIATE");
        kyuyo.exec("DELETE FROM 部門別集計");
        kyuyo.exec("DELETE FROM 部門別集計保険");
        bench_ratio::insertAll(kyuyo, "部門別集計", syukei);
        bench_ratio::insertAll(kyuyo, "部門別集計保険", hoken);
        kyuyo.commit();
    }
};

// The summary as its menu prints it: gathered, stored, then its report run over the work tables
// and written to PDF.
QString summaryPdf() { return env->folder + "summary.pdf"; }
report::ReportControl& summaryReport() {
    static report::ReportControl rc;
    return rc;
}
void prepareReport() {
    reports::PayDocContext ctx = reports::PayDocContext::fromSettings();
    ctx.programFolder = QStringLiteral(PELKAN_SOURCE_DIR "/data/reports");
    ctx.genzaiNendo = 2026;
    ctx.genzaiGetu = kMonth;
    ctx.kyuyoSikyuNiti = 25;
    QString error;
    const reports::PayDocRequest r = buildSummaryRequest(0, ctx, 0, dbs().DbKyuyo.name(), dbs().DbKihon.name(), &error);
    bench_ratio::require(error.isEmpty(), error.toStdString());
    reports::applyRequest(r, summaryReport());
    summaryReport().Destination = report::ReportControl::ToFile;
    summaryReport().PrintFileName = summaryPdf();
}
void summaryWithPrint() {
    runSummary();
    summaryReport().PrintReport();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::unique_ptr<Env> made;
    try {
        made = std::make_unique<Env>();
        sharedSettings().GenzaiGetu = kMonth;
        sharedSettings().MeisaiSu = 20;
        env = made.get();
        runSummary();  // makes the work tables the floor fills
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("department_summary", ex.what());
        return 1;
    }
    Floor floor;
    // Both work tables hold every row the summary stores, counted by the engine.
    const auto stored = [&floor] {
        const QString k = env->folder + "pelkan.mdb";
        bench_ratio::require(bench_ratio::countOf(k, QStringLiteral("SELECT count(*) FROM 部門別集計")) == floor.syukei.size() &&
                                 bench_ratio::countOf(k, QStringLiteral("SELECT count(*) FROM 部門別集計保険")) == floor.hoken.size(),
                             "the work tables do not hold every row");
    };
    const int status = bench_ratio::measure(
        "department_summary", "<=", 2,
        "the layout, month and staff columns read with prepared statements, the stored rows of both work tables "
        "rewritten in one transaction",
        // Both sides rewrite the work tables: each turn finds the file changed, whichever went before.
        {runSummary, [&] { floor.run(); }, [] { bench_ratio::touch(env->folder + "pelkan.mdb"); }, stored, stored});

    // With its print: the floor draws the laid-out pages' rules and texts through QPdfWriter.
    int pages = 0;
    bench_pdf::PlainPages plain;
    try {
        prepareReport();
        const report::ReportDocument doc = summaryReport().run();
        pages = int(doc.pages.size());
        bench_ratio::require(pages > 0, "the summary has no page");
        plain = bench_pdf::plainTexts(doc);
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("department_summary_print", ex.what());
        return 1;
    }
    const QString plainPdf = env->folder + "plain.pdf";
    const int printed = bench_ratio::measure(
        "department_summary_print", "<=", 2,
        "the summary's floor, then the laid-out rules and texts drawn (one font) through QPdfWriter",
        {summaryWithPrint, [&] { floor.run(); bench_pdf::writePlainPdf(plain, plainPdf, 160); },
         [] { bench_ratio::touch(env->folder + "pelkan.mdb"); },
         [&] { stored(); bench_ratio::requirePdf(summaryPdf(), pages); },
         [&] { stored(); bench_ratio::requirePdf(plainPdf, pages); }});
    dbs().workspace.close();
    return status | printed;
}
