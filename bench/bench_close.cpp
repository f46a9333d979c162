// A monthly close over 1,000 employees (carry, lock, advance, and the BackUp copies it makes)
// against copying the three database files once, on delivered databases holding what an
// October close finds: January to September closed, October open.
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
        close_test::openDeliveredDatabases(folder, 202300 + kMonth);
        dbs().DbKyuyo.execute("UPDATE [事業所データ] SET [事業所名] = '山田商店', [電話番号] = '03-1234-5678'");

        fillYearToDate();
        app::installMenuServices();
        auto& m = app::MenuServices::instance();
        m.showMsg = [](const QString& t) { std::fprintf(stderr, "%s\n", qPrintable(t)); };
        m.runInstaller = [](const QString&) {};
        reset();
        menu = std::make_unique<app::frmMenu>();
    }
    // A year of 1,000 employees up to an October close: the staff records, the pay masters,
    // January to September closed and October open with their amounts, a July bonus and the
    // year-end rows.
    void fillYearToDate() {
        using namespace pelkan;
        jet::Database& s = dbs().DbSyokuin;
        {
            jet::Transaction tx(s);
            for (int id = 1; id <= kEmployees; ++id) {
                s.execute("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ], [性別], [生年月日], [郵便番号], "
                          "[住所１], [住所２], [自宅電話], [所属名], [配属名], [入職年月日], [支払科目], [振込銀行名], "
                          "[振込口座番号], [預金種別], [勤務種別], [勤務形態]) VALUES (?, '山田', ?, ?, ?, ?, "
                          "'150-0001', '東京都渋谷区神宮前一丁目', ?, '03-3400-0000', ?, ?, '2010/4/1', '振込', "
                          "'みずほ銀行', ?, 1, 0, 0)",
                          {id, QStringLiteral("太郎%1").arg(id), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ%1").arg(id), id % 2 ? -1 : 0,
                           QStringLiteral("%1/%2/%3").arg(1960 + id % 40).arg(1 + id % 12).arg(1 + id % 28),
                           QStringLiteral("%1番地 第%2ビル").arg(id).arg(id % 9 + 1),
                           QStringLiteral("営業%1課").arg(id % 7), QStringLiteral("第%1係").arg(id % 5),
                           QStringLiteral("%1").arg(1000000 + id * 7)});
                s.execute("INSERT INTO [本人区分] ([職員ID], [未成年], [障害者], [老年者], [勤労学生], [災害者], [外国人], "
                          "[特寡婦], [寡夫婦]) VALUES (?, 0, 0, 0, 0, 0, 0, 0, 0)",
                          {id});
                s.execute("INSERT INTO [家族区分] ([職員ID], [配偶者], [老人扶養], [同居老親等], [その他扶養者], "
                          "[特定扶養者], [特別障害者], [同居特別障害者], [一般障害者]) VALUES (?, ?, 0, 0, ?, 0, 0, 0, 0)",
                          {id, id % 2, id % 3});
                s.execute("INSERT INTO [計算区分] ([職員ID], [在職状況], [残業計算], [給与計算], [税金欄], [雇用保険], "
                          "[医療保険], [年金], [給与支給], [賞与支給]) VALUES (?, 0, 1, 0, 0, 1, 1, 1, 0, 0)",
                          {id});
            }
            tx.commit();
        }
        jet::Database& k = dbs().DbKyuyo;
        jet::Transaction tx(k);
        k.execute("UPDATE [勤怠登録テーブル] SET [勤怠種別] = 5 WHERE [勤怠項目番号] = 5");
        const QString pay = QStringLiteral("[支給1], [支給2], [支給3], [支給4], [支給5], [支給6], [控除1], [控除2], "
                                           "[控除3], [控除4], [控除5], [所得税], [社会保険計], [課税対象額], [支給合計], "
                                           "[控除合計], [差引支給額], [振込支給額]");
        const QString amounts = QStringLiteral("?, 15000, 12000, 8000, ?, 3000, 14000, 25000, 1800, 10000, 5000, "
                                               "?, 40800, ?, ?, ?, ?, ?");
        auto amountValues = [](int id, int base) {
            const int over = (id * 37) % 40000;
            const int total = base + 15000 + 12000 + 8000 + over + 3000;
            const int tax = total / 40;
            const int ded = 40800 + 10000 + 5000 + tax;
            return QVariantList{base, over, tax, total - 40800, total, ded, total - ded, total - ded};
        };
        for (int id = 1; id <= kEmployees; ++id) {
            const QString name = QStringLiteral("山田 太郎%1").arg(id);
            k.execute("INSERT INTO [給与マスター] ([職員ID], [氏名], [有給残日数], [単価金額1], [単価金額2], [単価金額3], [控除金額1], "
                      "[控除金額2]) VALUES (?, ?, 20, ?, 15000, 12000, 14000, 25000)",
                      {id, name, 250000 + id * 10});
            k.execute("INSERT INTO [年調] ([職員ID], [氏名], [所属名]) VALUES (?, ?, ?)",
                      {id, name, QStringLiteral("営業%1課").arg(id % 7)});
            QVariantList b{id, name, QStringLiteral("営業%1課").arg(id % 7), QStringLiteral("第%1係").arg(id % 5)};
            b << amountValues(id, 500000);
            k.execute("INSERT INTO [賞与] ([職員ID], [氏名], [計算月], [所属名], [配属名], [計算区分], [支給1], [支給5], "
                      "[所得税], [課税対象額], [支給合計], [控除合計], [差引支給額], [振込支給額]) "
                      "VALUES (?, ?, 7, ?, ?, -1, ?, ?, ?, ?, ?, ?, ?, ?)",
                      b);
        }
        // Each month's rows are made when that month is worked on.
        for (int month = 1; month <= kMonth; ++month)
            for (int id = 1; id <= kEmployees; ++id) {
                QVariantList v{id, QStringLiteral("山田 太郎%1").arg(id), month, QStringLiteral("営業%1課").arg(id % 7),
                               QStringLiteral("第%1係").arg(id % 5), month < kMonth ? -1 : 0, 21, 168, (id * month) % 20,
                               id % 3, 20 - id % 3};
                v << amountValues(id, 250000 + id * 10);
                k.execute("INSERT INTO [給与（月次）] ([職員ID], [氏名], [計算月], [所属名], [配属名], [計算区分], [勤怠1], "
                          "[勤怠2], [勤怠3], [勤怠5], [有給残日数], " + pay +
                              ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, " + amounts + ")",
                          v);
            }
        tx.commit();
    }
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

// The copy the close is measured against: the three database files into an empty folder.
double copyThreeFiles() {
    const QString to = env->dir.filePath("copy");
    QDir().mkpath(to);
    pelkan::Databases& d = pelkan::dbs();
    const QStringList files = {d.DbKyuyo.name(), d.DbSyokuin.name(), d.DbKihon.name()};
    for (const QString& f : files) QFile::remove(to + u'/' + QFileInfo(f).fileName());
    QElapsedTimer t;
    t.start();
    for (const QString& f : files) QFile::copy(f, to + u'/' + QFileInfo(f).fileName());
    return t.nsecsElapsed() / 1e9;
}

// Each close is preceded by one copy of the same files, so that both see the machine alike.
void BM_MonthlyClose(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        env->reset();
        copyTimes.push_back(copyThreeFiles());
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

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
    const double copy = median(copyTimes);
    if (copy > 0 && !closeTimes.empty()) {
        std::printf("copy of the three files: %.2f ms, monthly close: %.2f ms (medians)\n", copy * 1e3,
                    median(closeTimes) * 1e3);
        std::printf("ratio monthly_close: %.2f (target <= 5)\n", median(closeTimes) / copy);
    }
    e.menu.reset();
    pelkan::dbs().workspace.close();
    env = nullptr;
    return 0;
}
