// The department summary of 1,000 employees in ten departments (the month and the staff read,
// every department's rows and insurance figures gathered, the grand totals, both work tables
// written in one transaction) against one grouped SUM query over the same month rows in plain
// SQLite.
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "support/DeliveredDatabases.h"
#include "summary/rules/SummaryEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kEmployees = 1000;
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
std::vector<double> ours, plain, gathering;
qint64 oursTotal = 0, plainTotal = 0;

void BM_Summary(benchmark::State& state) {
    Databases& d = dbs();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const SummaryResult r = CalcBumonSyukei(d.DbKyuyo, d.DbSyokuin, SummaryContext::fromSettings(0));
        const double gathered = t.nsecsElapsed() / 1e9;
        WriteSummaryTables(d.DbKyuyo, r);
        gathering.push_back(gathered);
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        ours.push_back(s);
        if (const SummaryRow* g = r.row(kGrandTotal, 1, 1)) oursTotal = g->totals[2].value_or(-1);
    }
}

// The plain side: the same month rows summed by department with one query.
void BM_PlainSqlite(benchmark::State& state) {
    QStringList sums;
    for (int k = 1; k <= kKintai; ++k) sums << QStringLiteral("SUM(勤怠%1)").arg(k);
    for (int m = 1; m <= kSikyu; ++m) sums << QStringLiteral("SUM(支給%1)").arg(m);
    for (int m = 1; m <= kKojo; ++m) sums << QStringLiteral("SUM(控除%1)").arg(m);
    sums << "SUM(支給合計)" << "SUM(控除合計)" << "SUM(差引支給額)" << "SUM(振込支給額)" << "SUM(現金支給額)" << "COUNT(*)";
    const QByteArray sql = ("SELECT 所属名, " + sums.join(", ") +
                            " FROM \"給与（月次）\" WHERE 計算月 = ? GROUP BY 所属名 COLLATE BINARY").toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2((env->folder + "pelkan.mdb").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        sqlite3_bind_int(st, 1, kMonth);
        qint64 total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 1; c <= sums.size(); ++c) benchmark::DoNotOptimize(sqlite3_column_double(st, c));
            total += sqlite3_column_int64(st, 1 + kKintai);
        }
        sqlite3_finalize(st);
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        plain.push_back(s);
        plainTotal = total;
    }
    sqlite3_close(db);
}

// The machine is shared: the two take turns and the fastest of each counts.
BENCHMARK(BM_PlainSqlite)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Summary)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Summary)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

double fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<Env> made;
    try {
        made = std::make_unique<Env>();
        sharedSettings().GenzaiGetu = kMonth;
        sharedSettings().MeisaiSu = 20;
    } catch (const std::exception& ex) {
        std::printf("ratio department_summary: failed (%s)\n", ex.what());
        return 1;
    }
    env = made.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Pay line 1 over every department: the summary's grand total and the plain sum agree.
    if (oursTotal != plainTotal || plainTotal == 0) {
        std::printf("ratio department_summary: failed (totals differ: %lld and %lld)\n", static_cast<long long>(oursTotal),
                    static_cast<long long>(plainTotal));
        return 1;
    }
    std::printf("plain SQLite: %.2f ms, summary: %.2f ms, of which gathering the month %.2f ms (fastest)\n",
                fastest(plain) * 1e3, fastest(ours) * 1e3, fastest(gathering) * 1e3);
    std::printf("ratio department_summary: %.2f (target <= 3)\n", fastest(ours) / fastest(plain));
    dbs().workspace.close();
    return 0;
}
