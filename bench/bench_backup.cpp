// A backup of a year of 1,000 employees (each database closed, compacted, reopened, the copies
// checked and written beside the previous backup, then put in its place) against copying the
// three database files once.
#include "backup/BackupRun.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/ui/MessageBox.h"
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
#include <memory>
#include <vector>

namespace {

struct View : pelkan::backup::RunView {
    QString folder;
    QString help;
    QString folderText() const override { return folder; }
    void setFolderText(const QString& t) override { folder = t; }
    bool isChecked(int) const override { return true; }
    void setHelp(const QString& t) override { help = t; }
    void setButtons(bool, bool) override {}
};

struct Env {
    QTemporaryDir dir;
    QString data;
    Env() {
        using namespace pelkan;
        data = dir.filePath("data") + u'/';
        QDir().mkpath(data);
        qputenv("XDG_DATA_HOME", dir.filePath("xdg").toUtf8());
        pelkan::test::openSharedDatabases(data, 202312);
        dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [事業所名] = '山田商店'");
        bench_data::fillYearToDate(1000, 12);
        LoadJigyosyoData();
        // Every question is answered with its first button (OK, Yes).
        ui::setMsgBoxHook([](const ui::MsgBoxRequest& r) { return ui::buttonAnswers(r.buttons).first(); });
    }
};

Env* env = nullptr;
std::vector<double> backupTimes, copyTimes;

// Each backup is preceded by one copy of the same files, so that both see the machine alike;
// every backup after the first replaces the one before it.
void BM_Backup(benchmark::State& state) {
    View view;
    pelkan::backup::clsDrive drive;
    pelkan::backup::BackupRecord record;
    for (auto _ : state) {
        state.PauseTiming();
        copyTimes.push_back(bench_data::copyThreeFiles(env->dir.filePath("copy")));
        view.folder = env->dir.filePath("backup");
        QDir().mkpath(view.folder);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        pelkan::backup::BackupRun(view, drive, record).run(0);
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        backupTimes.push_back(s);
        if (view.help != QStringLiteral("データの控えは正常に終了しました．")) {
            state.SkipWithError("the backup did not finish");
            return;
        }
    }
}

BENCHMARK(BM_Backup)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<Env> made;
    try {
        made = std::make_unique<Env>();
    } catch (const std::exception& ex) {
        std::printf("ratio backup: failed (%s)\n", ex.what());
        return 1;
    }
    env = made.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double copy = bench_data::median(copyTimes);
    if (copy > 0 && !backupTimes.empty()) {
        std::printf("copy of the three files: %.2f ms, backup: %.2f ms (medians)\n", copy * 1e3, bench_data::median(backupTimes) * 1e3);
        std::printf("ratio backup: %.2f (target <= 3)\n", bench_data::median(backupTimes) / copy);
    }
    pelkan::ui::setMsgBoxHook({});
    pelkan::dbs().workspace.close();
    env = nullptr;
    return 0;
}
