// A monthly close over 1,000 employees (carry, lock, advance, and the BackUp copies it makes), on
// delivered databases holding what an October close finds: January to September closed, October
// open.
// Floor: the three database files copied once, the least the close's own copies cost.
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
#include "ratio.h"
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
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<Env> made;
    try {
        made = std::make_unique<Env>();
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("monthly_close", ex.what());
        return 1;
    }
    Env& e = *made;
    env = &e;
    const int status = bench_ratio::measure(
        "monthly_close", "<=", 5, "the three database files copied once",
        {[] { pelkan::app::GetujiKousin(*env->menu); }, [] { bench_data::copyThreeFiles(env->dir.filePath("copy")); },
         [] { env->reset(); }, [] { bench_ratio::require(env->closed(), "the close did not lock every row"); }},
        9);
    e.menu.reset();
    pelkan::dbs().workspace.close();
    env = nullptr;
    return status;
}
