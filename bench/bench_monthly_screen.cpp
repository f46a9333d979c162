// Moving through 1,000 employees' month rows on the monthly screen's model (show with the
// chain, an edit's recalculation, the save point with nothing changed) against loading the
// same employees and rows.
#include "monthly/KyuyoScreen.h"
#include "monthly_fixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace pelkan;
using namespace pelkan::bench;
using namespace pelkan::monthly;

namespace {

std::unique_ptr<KyuyoScreen> openScreen() {
    MonthlyContext ctx = ContextFrom(sharedSettings(), 2021, 4);
    ctx.meisaiSu = 24;
    auto s = std::make_unique<KyuyoScreen>(dbs().DbKyuyo, dbs().DbSyokuin, ProfileH27(), ctx, PayDays{2021, 4, 25, 0},
                                           QStringLiteral("FrmKyu0_Parent_H27"), ScreenHooks{});
    s->Open();
    return s;
}

// Every employee shown in list order, an attendance edit recalculated, the save point reached
// with the row unchanged.
void moveThrough(KyuyoScreen& s) {
    for (int i = 0; i < s.nameListCount(); ++i) {
        s.selectEntry(i);
        s.ShowStaff();
        s.model().KintaiEdited(1);
        s.SaveKyuyo();
    }
}

// The same employees and rows, read.
void loadOnly(KyuyoScreen& s) {
    for (const NameEntry& e : s.names()) {
        benchmark::DoNotOptimize(LoadEmployee(dbs().DbKyuyo, dbs().DbSyokuin, e.id, s.layout(), s.model().context()));
        benchmark::DoNotOptimize(LoadMonthlyRow(dbs().DbKyuyo, e.id, 4, s.layout().P));
    }
}

void BM_MonthlyMove(benchmark::State& state) {
    auto s = openScreen();
    for (auto _ : state) moveThrough(*s);
}
BENCHMARK(BM_MonthlyMove)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MonthlyLoad(benchmark::State& state) {
    auto s = openScreen();
    for (auto _ : state) loadOnly(*s);
}
BENCHMARK(BM_MonthlyLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    makeMonthlyFixture(dir.path(), 202104, false, 0);
    monthlyLayout(dbs().DbKyuyo, 24);
    {
        // Every employee's row is stored once, as a first pass through the month does.
        auto s = openScreen();
        moveThrough(*s);
        s->SaveKyuyo();
    }
    const int rows = dbs().DbKyuyo.scalar(QStringLiteral("SELECT Count(*) FROM [給与（月次）]")).toInt();
    if (rows != kEmployees) {
        std::printf("ratio monthly_screen_move: failed (%d rows stored)\n", rows);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto s = openScreen();
    if (s->nameListCount() != kEmployees) {
        std::printf("the fixture lists %d employees\n", s->nameListCount());
        return 1;
    }
    const double loaded = seconds([&] { loadOnly(*s); });
    const double moved = seconds([&] { moveThrough(*s); });
    std::printf("ratio monthly_screen_move: %.2f (target <= 3)\n", moved / loaded);
    return 0;
}
