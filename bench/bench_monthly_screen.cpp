// Moving through 1,000 employees' month rows on the 2015-and-later monthly screen's model (show
// with the chain, the days worked typed and recalculated, the row saved).
// Floor (bench/row_floor.h): each employee's staff record, pay master and row read through
// SQLite's C interface with prepared statements, the row as the screen stored it written back in
// a transaction of its own and the year-end row marked.
#include "monthly/KyuyoScreen.h"
#include "monthly_fixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include "monthly/EntryRules.h"
#include "monthly/KyuyoAuto.h"
#include "row_floor.h"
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

// Every employee shown in list order, the days worked typed and recalculated, the row saved.
void moveThrough(KyuyoScreen& s, const QString& days) {
    for (int i = 0; i < s.nameListCount(); ++i) {
        s.selectEntry(i);
        s.ShowStaff();
        s.setKintaiText(1, FormatKintai(s.kintaiNyuryokuKubun(1), days));
        s.model().KintaiEdited(1);
        s.SaveKyuyo();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    try {
        // 2021 is taxed by the 2020 set: without it every save is refused for its tax.
        makeMonthlyFixture(dir.path(), 202104, false, 2020);
        monthlyLayout(dbs().DbKyuyo, 24);
        auto s = openScreen();
        bench_ratio::require(s->nameListCount() == kEmployees,
                             "the fixture lists " + std::to_string(s->nameListCount()) + " employees");
        // Every employee's row is stored once, as a first pass through the month does.
        moveThrough(*s, QStringLiteral("20"));
        bench_ratio::RowSaveFloor floor(
            dir.path(), QStringLiteral("給与（月次）"), 4,
            bench_ratio::monthlyRowReads());
        moveThrough(*s, QStringLiteral("22"));
        floor.capture();
        const auto typed = [] {
            const qint64 written = bench_ratio::countOf(dbs().DbKyuyo.name(),
                                                        QStringLiteral("SELECT count(*) FROM \"給与（月次）\" WHERE 勤怠1 = 22"));
            bench_ratio::require(written == kEmployees, std::to_string(written) + " rows saved");
        };
        typed();
        // Each turn finds the days worked as before, so that every row is changed and saved.
        const auto reset = [] {
                bench_ratio::resetThrough(dbs().DbKyuyo.name(), QStringLiteral("UPDATE \"給与（月次）\" SET 勤怠1 = 20 WHERE 計算月 = 4"));
            };
        return bench_ratio::measure("monthly_screen_save", "<=", 3,
                                    "each employee's staff, master and row read with prepared statements, the stored row "
                                    "written back in a transaction of its own, the year-end row marked",
                                    {[&] { moveThrough(*s, QStringLiteral("22")); }, [&] { floor.run(); }, reset, typed, typed});
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("monthly_screen_save", ex.what());
        return 1;
    }
}
