// The year-end batch over 1,000 employees with a year of monthly rows and two bonuses each
// (purge, loads, every employee's calculation, the year-end rows and the December settlement
// stored, each run settling the December rows as they were before any run), against reading
// those monthly and bonus rows once with one query.
#include "app/SchemaUpgrade.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/Database.h"
#include "yearend/rules/NenchoKeisan.h"

#include <QCoreApplication>
#include <algorithm>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>

using namespace pelkan;
using namespace pelkan::yearend;

namespace {

constexpr int kEmployees = 1000;

struct Fixture {
    jet::Database kyuyo, syokuin, kihon;
    NenchoContext ctx;
};

void exec(jet::Database& db, const char* sql, const QVariantList& p = {}) { db.execute(QString::fromUtf8(sql), p); }

void makeFixture(const QString& folder, Fixture& f) {
    makeDeliveredDatabases(folder, 202012);
    f.kyuyo = jet::Database::open(folder + QStringLiteral("/pelkan.mdb"));
    f.syokuin = jet::Database::open(folder + QStringLiteral("/syokuin.mdb"));
    f.kihon = jet::Database::open(folder + QStringLiteral("/kihon.mdb"));
    app::upgradeSchema(f.kyuyo, f.syokuin, f.kihon, [](const QString&, const QString&) { return QString(); });
    exec(f.kyuyo, "UPDATE [給与明細テーブル] SET [給与種別] = 4 WHERE [明細項目] = 42");
    exec(f.kyuyo, "UPDATE [給与明細テーブル] SET [計算区分] = 93, [課税区分] = 5 WHERE [明細項目] = 48");
    {
        jet::Transaction tx(f.syokuin);
        for (int id = 1; id <= kEmployees; ++id) {
            exec(f.syokuin, "INSERT INTO [基本情報] ([職員ID], [名字], [名前], [所属名], [生年月日], [入職年月日], "
                            "[勤務形態]) VALUES (?, '山田', ?, '総務', '1975/6/1', ?, 0)",
                 {id, QStringLiteral("太郎%1").arg(id), id % 10 == 0 ? QStringLiteral("2020/4/1") : QStringLiteral("2010/4/1")});
            exec(f.syokuin, "INSERT INTO [計算区分] ([職員ID], [在職状況], [税金欄], [給与支給], [賞与支給]) "
                            "VALUES (?, 0, 1, ?, 1)",
                 {id, id % 5});
            exec(f.syokuin, "INSERT INTO [家族区分] ([職員ID], [配偶者], [老人扶養], [同居老親等], [その他扶養者], "
                            "[特定扶養者], [特別障害者], [同居特別障害者], [一般障害者]) VALUES (?, ?, 0, 0, ?, 0, 0, 0, 0)",
                 {id, id % 3 == 0 ? 2 : 0, id % 4});
            exec(f.syokuin, "INSERT INTO [本人区分] ([職員ID], [障害者], [老年者], [勤労学生], [特寡婦], [寡夫婦]) "
                            "VALUES (?, 0, 0, 0, 0, 0)",
                 {id});
        }
        tx.commit();
    }
    jet::Transaction tx(f.kyuyo);
    for (int id = 1; id <= kEmployees; ++id) {
        const qint64 kazei = 180000 + id * 250;
        for (int m = 1; m <= 12; ++m)
            exec(f.kyuyo, "INSERT INTO [給与（月次）] ([職員ID], [氏名], [計算月], [計算区分], [課税対象額], [社会保険計], "
                          "[所得税], [支給合計], [控除合計], [差引支給額], [振込支給額], [現金支給額]) "
                          "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0, 0)",
                 {id, QStringLiteral("山田 太郎%1").arg(id), m, kazei, kazei * 15 / 100, kazei / 40,
                  kazei * 115 / 100, kazei * 15 / 100 + kazei / 40, kazei - kazei / 40});
        for (int m : {7, 12})
            exec(f.kyuyo, "INSERT INTO [賞与] ([職員ID], [氏名], [計算月], [計算区分], [課税対象額], [社会保険計], [所得税], "
                          "[支給合計], [控除合計], [差引支給額]) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?)",
                 {id, QStringLiteral("山田 太郎%1").arg(id), m, kazei * 2, kazei * 3 / 10, kazei / 10, kazei * 23 / 10,
                  kazei * 4 / 10, kazei * 19 / 10});
    }
    tx.commit();
    f.ctx.year = 2020;
    f.ctx.meisaiSu = 24;
}

double seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Fixture* gFixture = nullptr;

// The December rows' settlement columns as the fixture made them: each timed batch starts from
// them, so that it settles and writes every December row as a first run does.
struct DecemberCopy {
    QStringList columns;
    QList<QVariantList> rows;  // 職員ID last
};
DecemberCopy gDecember;

void copyDecember(Fixture& f) {
    const jet::TableDef def = f.kyuyo.tableDef(QStringLiteral("給与（月次）"));
    for (int k = 1; k <= 30; ++k)
        if (def.field(QStringLiteral("控除%1").arg(k))) gDecember.columns << QStringLiteral("控除%1").arg(k);
    gDecember.columns << QStringLiteral("控除合計") << QStringLiteral("差引支給額") << QStringLiteral("振込支給額")
                      << QStringLiteral("現金支給額");
    jet::Recordset rs = f.kyuyo.openRecordset(QStringLiteral("SELECT [") + gDecember.columns.join(QStringLiteral("], [")) +
                                                  QStringLiteral("], [職員ID] FROM [給与（月次）] WHERE [計算月] = 12"),
                                              jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int i = 0; i <= gDecember.columns.size(); ++i) row << rs.value(i);
        gDecember.rows << row;
    }
}

void restoreDecember(Fixture& f) {
    const QString sql = QStringLiteral("UPDATE [給与（月次）] SET [") + gDecember.columns.join(QStringLiteral("] = ?, [")) +
                        QStringLiteral("] = ? WHERE [職員ID] = ? AND [計算月] = 12");
    jet::Transaction tx(f.kyuyo);
    for (const QVariantList& row : gDecember.rows) f.kyuyo.execute(sql, row);
    tx.commit();
}

// Every row's amounts, read once.
qint64 readRows(Fixture& f) {
    qint64 sum = 0;
    jet::Recordset rs = f.kyuyo.openRecordset(
        QStringLiteral("SELECT [職員ID], [計算月], [課税対象額], [社会保険計], [所得税] FROM [給与（月次）] UNION ALL "
                       "SELECT [職員ID], [計算月], [課税対象額], [社会保険計], [所得税] FROM [賞与]"),
        jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        for (int i = 0; i < 5; ++i)
            sum += rs.value(i).toLongLong();
    return sum;
}

int batch(Fixture& f) {
    ResetNenchoRows(f.kyuyo);
    NenchoProgress quiet;
    const BatchResult r = NenchoKeisan(f.kyuyo, f.syokuin, f.ctx, quiet);
    if (r.calculated != kEmployees || !r.message().isEmpty()) {
        std::fprintf(stderr, "batch: %d calculated\n%s\n", r.calculated, r.message().toStdString().c_str());
        std::exit(1);
    }
    return r.calculated;
}

void BM_NenchoBatch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        restoreDecember(*gFixture);
        state.ResumeTiming();
        benchmark::DoNotOptimize(batch(*gFixture));
    }
}
BENCHMARK(BM_NenchoBatch)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadYearRows(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readRows(*gFixture));
}
BENCHMARK(BM_ReadYearRows)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    Fixture f;
    makeFixture(dir.path(), f);
    copyDecember(f);
    gFixture = &f;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    batch(f);  // warm; every row exists from here on
    readRows(f);
    // The best of a few runs of each: other work on the machine only ever adds time.
    double plain = 1e9, run = 1e9;
    for (int i = 0; i < 5; ++i) plain = std::min(plain, seconds([&] { readRows(f); }));
    for (int i = 0; i < 3; ++i) {
        restoreDecember(f);
        run = std::min(run, seconds([&] { batch(f); }));
    }
    // Every employee was adjusted and stored.
    const qint64 adjusted =
        f.kyuyo.scalar(QStringLiteral("SELECT COUNT(*) FROM [年調] WHERE [年調] = '調整'")).toLongLong();
    if (adjusted != kEmployees) {
        std::fprintf(stderr, "only %lld rows adjusted\n", static_cast<long long>(adjusted));
        return 1;
    }
    std::printf("ratio nencho_batch: %.2f (target <= 3)\n", run / plain);
    return 0;
}
