// The batch attendance registration over 1,000 employees through its real windows: the monthly
// input screen opened from the menu inside the main frame (offscreen), 一括登録's dialog run by
// its 実行 button to the end, every employee shown, recomputed and saved by the screen.
// Floor (bench/row_floor.h): each employee's staff record, pay master and row read through
// SQLite's C interface with prepared statements, the row as the batch stored it written back in
// a transaction of its own and the year-end row marked, computing nothing.
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/FormWindows.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/FrmKyuyoAuto.h"
#include "monthly/MonthlyForms.h"
#include "monthly_fixture.h"
#include "row_floor.h"
#include "support/EntryCheckDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace pelkan;
using namespace pelkan::bench;
using namespace pelkan::monthly;
namespace entry = pelkan::test::entry;

namespace {

// The clerk's answers: a question is answered Yes, a notice closed, on the box as it is shown.
void answerBoxes(QApplication& app) {
    auto* t = new QTimer(&app);
    QObject::connect(t, &QTimer::timeout, [] {
        QWidget* box = QApplication::activeModalWidget();
        // The run's progress window is no question: its 中止 is not the clerk's answer.
        if (!box || box->objectName() == QStringLiteral("RunProgress")) return;
        QList<QAbstractButton*> buttons = box->findChildren<QAbstractButton*>();
        for (QAbstractButton* b : buttons)
            if (b->text().startsWith(QStringLiteral("はい"))) return b->click();
        if (!buttons.isEmpty()) buttons.first()->click();
    });
    t->start(5);
}

struct Windows {
    FrmKyu0_Parent* screen = nullptr;
    FrmKyuyoAuto* dialog = nullptr;
};

Windows openFromTheMenu() {
    auto* menu = entry::menuOfMonth(entry::menuMonth(2021, 4, 24), monthly::registerForms);
    bench_ratio::require(menu != nullptr, "the menu did not open");
    Windows w;
    std::tie(w.screen, w.dialog) = entry::batchFromMenu<FrmKyu0_Parent, FrmKyuyoAuto>(menu->cmdkyu[0], 5);  // 一括登録
    bench_ratio::require(w.screen != nullptr, "the monthly input did not open");
    bench_ratio::require(w.dialog != nullptr, "the batch dialog did not open");
    return w;
}

// 実行 with the days worked given, waited for to its end; then 先頭移動 on the screen, which
// stores the employee shown last where the run has not.
void runBatch(const Windows& w, const QString& days) {
    w.dialog->TxtNisu->setText(days);
    w.dialog->TxtJikan->setText(QStringLiteral("160"));
    bench_ratio::require(entry::runBatch(w.dialog, {}, 3600000), "the batch did not end");
    w.screen->KeyFunc_Click(0);
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const char* name = "monthly_batch_window";
    try {
        makeMonthlyFixture(dir.path(), 202104, true, 2020);
        monthlyLayout(dbs().DbKyuyo, 24);
        dbs().DbKyuyo.execute(QStringLiteral("UPDATE [事業所データ] SET [現在年度] = 2021, [現在月] = 4"));
        LoadJigyosyoData();
        sharedSettings().SyoriDate = QDate(2021, 4, 1);
        sharedSettings().GenzaiNendo = 2021;
        sharedSettings().GenzaiGetu = 4;
        answerBoxes(app);
        const Windows w = openFromTheMenu();
        const auto typed = [] {
            const qint64 written = bench_ratio::countOf(dbs().DbKyuyo.name(),
                                                        QStringLiteral("SELECT count(*) FROM \"給与（月次）\" WHERE 勤怠1 = 22"));
            bench_ratio::require(written == kEmployees, std::to_string(written) + " rows saved");
        };
        // Every employee's row is stored once, as a first pass through the month does.
        runBatch(w, QStringLiteral("20"));
        bench_ratio::RowSaveFloor floor(dir.path(), QStringLiteral("給与（月次）"), 4, bench_ratio::monthlyRowReads());
        runBatch(w, QStringLiteral("22"));
        typed();
        floor.capture();
        bench_ratio::require(floor.rows() == kEmployees, "the floor found " + std::to_string(floor.rows()) + " rows");
        // Each turn finds the days worked as before, so that every row is changed and saved.
        const auto reset = [] {
            bench_ratio::resetThrough(dbs().DbKyuyo.name(), QStringLiteral("UPDATE \"給与（月次）\" SET 勤怠1 = 20 WHERE 計算月 = 4"));
        };
        return bench_ratio::measure(name, "<=", 2,
                                    "each employee's staff, master and row read with prepared statements, the stored row "
                                    "written back in a transaction of its own, the year-end row marked",
                                    {[&] { runBatch(w, QStringLiteral("22")); }, [&] { floor.run(); }, reset, typed, typed});
    } catch (const std::exception& ex) {
        bench_ratio::printFailed(name, ex.what());
        return 1;
    }
}
