// A stored pay-item formula evaluated directly versus through an SQLite statement prepared and
// stepped per evaluation, as the work-table road of old did.
#include "platform/db/Expression.h"
#include "platform/db/SqlTranslator.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {

const QString kFormula = QStringLiteral("IIf(K1>0, Int(K1*1.25/173), 0) + K2");
constexpr int kRuns = 100000;

struct Sqlite {
    sqlite3* db = nullptr;
    QByteArray sql;
    Sqlite() {
        sqlite3_open(":memory:", &db);
        jet::sql::registerFunctions(db);
        // The formula over bound amounts instead of the columns of a work-table row.
        QString e = jet::sql::translate(QStringLiteral("SELECT ") + kFormula + QStringLiteral(" AS 式")).sql;
        e.replace(QStringLiteral("\"K1\""), QStringLiteral("?1")).replace(QStringLiteral("\"K2\""), QStringLiteral("?2"));
        sql = e.toUtf8();
    }
    ~Sqlite() { sqlite3_close(db); }
    double once(qint64 k1, qint64 k2) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_bind_int64(st, 1, k1);
        sqlite3_bind_int64(st, 2, k2);
        double v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
        sqlite3_finalize(st);
        return v;
    }
};

struct Direct {
    jet::Expression e = jet::Expression::parse(kFormula);
    double once(qint64 k1, qint64 k2) {
        const QVariant v1(k1), v2(k2);
        return e.evaluate([&](const QString& n) -> std::optional<QVariant> {
                    if (n.compare(QLatin1String("K1"), Qt::CaseInsensitive) == 0) return v1;
                    if (n.compare(QLatin1String("K2"), Qt::CaseInsensitive) == 0) return v2;
                    return std::nullopt;
                })
            .toDouble();
    }
};

void BM_FormulaDirect(benchmark::State& state) {
    Direct d;
    qint64 i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(d.once(250000 + (i++ & 1023), 1000));
}
BENCHMARK(BM_FormulaDirect);

void BM_FormulaSqlite(benchmark::State& state) {
    Sqlite s;
    qint64 i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.once(250000 + (i++ & 1023), 1000));
}
BENCHMARK(BM_FormulaSqlite);

template <typename F>
double secondsFor(F&& f) {
    auto start = std::chrono::steady_clock::now();
    double sink = 0;
    for (int i = 0; i < kRuns; ++i) sink += f(250000 + (i & 1023), 1000);
    benchmark::DoNotOptimize(sink);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Direct d;
    Sqlite s;
    if (d.once(250000, 1000) != s.once(250000, 1000)) {
        std::printf("the two roads disagree\n");
        return 1;
    }
    double direct = secondsFor([&](qint64 a, qint64 b) { return d.once(a, b); });
    double viaSqlite = secondsFor([&](qint64 a, qint64 b) { return s.once(a, b); });
    std::printf("ratio formula_eval_speedup: %.2f (target >= 20)\n", viaSqlite / direct);
    return 0;
}
