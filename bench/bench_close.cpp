// A monthly close over 1,000 employees (carry, lock, advance, and the BackUp copies it makes)
// against copying the three database files once, on delivered databases holding what an
// October close finds: January to September closed, October open.
#include "app/CloseRun.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "support/DeliveredDatabases.h"
#include "year_data.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <memory>
#include <vector>

namespace {

constexpr int kEmployees = 1000;
constexpr int kMonth = 10;

struct Env {
    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<pelkan::app::frmMenu> menu;

    Env() {
        using namespace pelkan;
        folder = dir.path() + u'/';
        pelkan::test::openSharedDatabases(folder, 202300 + kMonth);
        dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [事業所名] = '山田商店', [電話番号] = '03-1234-5678'");

        fillYearToDate();
        app::installMenuServices();
        auto& m = app::MenuServices::instance();
        m.showMsg = [](const QString& t) { std::fprintf(stderr, "%s\n", qPrintable(t)); };
        m.runInstaller = [](const QString&) {};
        reset();
        menu = std::make_unique<app::frmMenu>();
    }
    void fillYearToDate() { bench_data::fillYearToDate(kEmployees, kMonth); }
    // Back to the month before the close: its rows open again, nothing carried yet.
    void reset() {
        jet::Database& k = pelkan::dbs().DbKyuyo;
        k.execute("UPDATE [給与（月次）] SET [計算区分] = 0 WHERE [計算月] = ?", {kMonth});
        k.execute(QStringLiteral("UPDATE [給与マスター] SET [%1月有給使用数] = 0, [有給残日数] = 20").arg(kMonth));
        k.execute("UPDATE [事業所データ] SET [現在年度] = 2023, [現在月] = ?, [年次更新] = False", {kMonth});
        pelkan::LoadJigyosyoData();
        // Last month's copies have long been on the disk when the next close comes.
        for (const QString& f : QDir(folder + "BackUp").entryList(QDir::Files)) {
            const int fd = ::open(QFile::encodeName(folder + "BackUp/" + f).constData(), O_RDONLY);
            if (fd >= 0) {
                ::fdatasync(fd);
                ::close(fd);
            }
        }
    }
    bool closed() {
        return pelkan::dbs().DbKyuyo.scalar("SELECT Count(*) FROM [給与（月次）] WHERE [計算区分] = True").toInt() ==
               kEmployees * kMonth;
    }
};

Env* env = nullptr;
std::vector<double> closeTimes, copyTimes;

// Each close is preceded by one copy of the same files, so that both see the machine alike.
void BM_MonthlyClose(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        env->reset();
        copyTimes.push_back(bench_data::copyThreeFiles(env->dir.filePath("copy")));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        pelkan::app::GetujiKousin(*env->menu);
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        closeTimes.push_back(s);
        if (!env->closed()) {
            state.SkipWithError("the close did not lock every row");
            return;
        }
    }
}

BENCHMARK(BM_MonthlyClose)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<Env> made;
    try {
        made = std::make_unique<Env>();
    } catch (const std::exception& ex) {
        std::printf("ratio monthly_close: failed (%s)\n", ex.what());
        return 1;
    }
    Env& e = *made;
    env = &e;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double copy = bench_data::median(copyTimes);
    if (copy > 0 && !closeTimes.empty()) {
        std::printf("copy of the three files: %.2f ms, monthly close: %.2f ms (medians)\n", copy * 1e3,
                    bench_data::median(closeTimes) * 1e3);
        std::printf("ratio monthly_close: %.2f (target <= 5)\n", bench_data::median(closeTimes) / copy);
    }
    e.menu.reset();
    pelkan::dbs().workspace.close();
    env = nullptr;
    return 0;
}
