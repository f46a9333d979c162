// A monthly close over 1,000 employees (carry, lock, advance, and the BackUp copies it makes)
// against copying the three database files once, on delivered databases.
#include "app/CloseRun.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "../tests/app/close_databases.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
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
        close_test::openDeliveredDatabases(folder, 202300 + kMonth);
        dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [事業所名] = '山田商店', [電話番号] = '03-1234-5678'");

        jet::Database& k = dbs().DbKyuyo;
        {
            jet::Transaction tx(k);
            k.execute("UPDATE [勤怠登録テーブル] SET [勤怠種別] = 5 WHERE [勤怠項目番号] = 5");
            for (int id = 1; id <= kEmployees; ++id) {
                k.execute("INSERT INTO [給与マスター] ([職員ID], [氏名], [有給残日数]) VALUES (?, ?, 20)",
                          {id, QStringLiteral("職員%1").arg(id)});
                k.execute("INSERT INTO [給与（月次）] ([職員ID], [氏名], [計算月], [計算区分], [勤怠5], [有給残日数], "
                          "[課税対象額]) VALUES (?, ?, ?, 0, ?, ?, 300000)",
                          {id, QStringLiteral("職員%1").arg(id), kMonth, id % 3, 20 - id % 3});
            }
            tx.commit();
        }
        app::installMenuServices();
        auto& m = app::MenuServices::instance();
        m.showMsg = [](const QString& t) { std::fprintf(stderr, "%s\n", qPrintable(t)); };
        m.runInstaller = [](const QString&) {};
        reset();
        menu = std::make_unique<app::frmMenu>();
    }
    // Back to the month before the close, its rows open again.
    void reset() {
        jet::Database& k = pelkan::dbs().DbKyuyo;
        k.execute("UPDATE [給与（月次）] SET [計算区分] = 0");
        k.execute("UPDATE [事業所データ] SET [現在年度] = 2023, [現在月] = ?, [年次更新] = False", {kMonth});
        pelkan::LoadJigyosyoData();
    }
    bool closed() {
        return pelkan::dbs().DbKyuyo.scalar("SELECT Count(*) FROM [給与（月次）] WHERE [計算区分] = True").toInt() ==
               kEmployees;
    }
};

Env* env = nullptr;
std::vector<double> closeTimes, copyTimes;

void BM_MonthlyClose(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        env->reset();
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

void BM_CopyThreeFiles(benchmark::State& state) {
    const QString to = env->dir.filePath("copy");
    QDir().mkpath(to);
    pelkan::Databases& d = pelkan::dbs();
    const QStringList files = {d.DbKyuyo.name(), d.DbSyokuin.name(), d.DbKihon.name()};
    for (auto _ : state) {
        for (const QString& f : files) QFile::remove(to + u'/' + QFileInfo(f).fileName());
        QElapsedTimer t;
        t.start();
        for (const QString& f : files) QFile::copy(f, to + u'/' + QFileInfo(f).fileName());
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        copyTimes.push_back(s);
    }
}

BENCHMARK(BM_CopyThreeFiles)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthlyClose)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Env e;
    env = &e;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double copy = median(copyTimes);
    if (copy > 0 && !closeTimes.empty())
        std::printf("ratio monthly_close: %.2f (target <= 5)\n", median(closeTimes) / copy);
    e.menu.reset();
    pelkan::dbs().workspace.close();
    env = nullptr;
    return 0;
}
