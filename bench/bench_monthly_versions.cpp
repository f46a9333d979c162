// The batch attendance registration over 1,000 employees on the monthly screens of before 2007,
// 2007-2012 (20 and 24 items), 2013-2014 and the standalone 2015 one (each employee shown with
// its chain, the days worked typed, the pay recomputed, the row saved).
// Floor (bench/row_floor.h): each employee's staff record, pay master and row read through
// SQLite's C interface with prepared statements, the row as the batch stored it written back in
// a transaction of its own and the year-end row marked, computing nothing.
#include "monthly/KyuyoScreen.h"
#include "monthly_fixture.h"
#include "row_floor.h"
#include "tax/TablePeriod.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace pelkan;
using namespace pelkan::bench;
using namespace pelkan::monthly;

namespace {

struct Version {
    const MonthlyProfile* profile;
    int year;
    const char* name;
    int installYear;  // the year's withholding set copied in
};

std::unique_ptr<KyuyoScreen> openScreen(const Version& v) {
    MonthlyContext ctx = ContextFrom(sharedSettings(), v.year, 4);
    ctx.meisaiSu = 24;
    auto s = std::make_unique<KyuyoScreen>(dbs().DbKyuyo, dbs().DbSyokuin, *v.profile, ctx, PayDays{v.year, 4, 25, 0},
                                           QStringLiteral("FrmKyu0_") + QString::fromLatin1(v.name), ScreenHooks{});
    s->Open();
    return s;
}

// The batch run with the days worked given; the last employee saved as the screen's close does.
int batch(KyuyoScreen& s, const QString& days) {
    KyuyoAutoRun run(&s, days, QStringLiteral("160"));
    while (run.step()) {
    }
    s.SaveKyuyo();
    return run.visited();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    const Version versions[] = {{&ProfileKyu0(), 2006, "kyu0", 2013},          {&ProfileH19(), 2010, "h19", 2013},
                                {&Profile24Item(), 2010, "24_item", 2013},     {&ProfileH25(), 2013, "h25", 2013},
                                {&ProfileKyu0H27(), 2015, "kyu0_h27", 2015}};
    int status = 0;
    for (const Version& v : versions) {
        const std::string name = std::string("monthly_batch_") + v.name;
        if (bench_ratio::scaleRun() && !bench_ratio::wanted(name.c_str()))
            continue;
        QTemporaryDir dir;
        try {
            makeMonthlyFixture(dir.path(), v.year * 100 + 4, true, v.installYear);
            // A clerk of before 2007 has that period's rows entered; the program taxes no month
            // by rows of another period.
            if (v.year < 2007)
                tax::RecordUnprefixedPeriod(dbs().DbKyuyo, {0, 2006});
            monthlyLayout(dbs().DbKyuyo, v.profile->payBoxes(24));
            auto s = openScreen(v);
            // Every employee's row is stored once, as a first pass through the month does.
            bench_ratio::require(batch(*s, QStringLiteral("20")) == kEmployees &&
                                     dbs().DbKyuyo.scalar(QStringLiteral("SELECT Count(*) FROM [給与（月次）]")).toInt() == kEmployees,
                                 "not every row stored");
            bench_ratio::RowSaveFloor floor(
                dir.path(), QStringLiteral("給与（月次）"), 4,
                bench_ratio::monthlyRowReads());
            batch(*s, QStringLiteral("22"));
            floor.capture();
            bench_ratio::require(floor.rows() == kEmployees, "the floor found " + std::to_string(floor.rows()) + " rows");
            const auto typed = [] {
            const qint64 written = bench_ratio::countOf(dbs().DbKyuyo.name(),
                                                        QStringLiteral("SELECT count(*) FROM \"給与（月次）\" WHERE 勤怠1 = 22"));
            bench_ratio::require(written == kEmployees, std::to_string(written) + " rows saved");
        };
            // Each turn finds the days worked as before, so that every row is changed and saved.
            const auto reset = [] {
                bench_ratio::resetThrough(dbs().DbKyuyo.name(), QStringLiteral("UPDATE \"給与（月次）\" SET 勤怠1 = 20 WHERE 計算月 = 4"));
            };
            status |= bench_ratio::measure(name.c_str(), "<=", 1.5,
                                           "each employee's staff, master and row read with prepared statements, the stored "
                                           "row written back in a transaction of its own, the year-end row marked",
                                           {[&] { batch(*s, QStringLiteral("22")); }, [&] { floor.run(); }, reset, typed, typed});
            s.reset();
        } catch (const std::exception& ex) {
            bench_ratio::printFailed(name.c_str(), ex.what());
            status = 1;
        }
        dbs().DbKyuyo.close();
        dbs().DbSyokuin.close();
        dbs().DbKihon.close();
    }
    return status;
}
