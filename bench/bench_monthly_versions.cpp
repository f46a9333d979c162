// The batch attendance registration over 1,000 employees on the monthly screens of before 2007,
// 2007-2012 (20 and 24 items), 2013-2014 and the standalone 2015 one (each employee shown with its chain, the days worked typed, the pay recomputed, the
// row saved) against loading the same employees and rows and saving the rows with the new
// figure, computing nothing.
#include "monthly/KyuyoScreen.h"
#include "monthly_fixture.h"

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
                                           QStringLiteral("FrmKyu0_") + v.profile->name, ScreenHooks{});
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

// The same employees and rows read, and each row written back with the new figure.
void loadAndSave(KyuyoScreen& s, const QString& days) {
    for (const NameEntry& e : s.names()) {
        const std::optional<EmployeeData> emp = LoadEmployee(dbs().DbKyuyo, dbs().DbSyokuin, e.id, s.layout(), s.model().context());
        std::optional<MonthlyRow> row = LoadMonthlyRow(dbs().DbKyuyo, e.id, 4, s.layout().P);
        if (!emp || !row)
            continue;
        row->kintai[1] = parseAmount(days);
        SaveMonthlyRow(dbs().DbKyuyo, *row);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    const Version versions[] = {{&ProfileKyu0(), 2006, "kyu0", 2013},          {&ProfileH19(), 2010, "h19", 2013},
                                {&Profile24Item(), 2010, "24_item", 2013},     {&ProfileH25(), 2013, "h25", 2013},
                                {&ProfileKyu0H27(), 2015, "kyu0_h27", 2015}};
    int status = 0;
    for (const Version& v : versions) {
        QTemporaryDir dir;
        makeMonthlyFixture(dir.path(), v.year * 100 + 4, true, v.installYear);
        monthlyLayout(dbs().DbKyuyo, v.profile->payBoxes(24));
        auto s = openScreen(v);
        // Every employee's row is stored once, as a first pass through the month does.
        if (batch(*s, QStringLiteral("20")) != kEmployees ||
            dbs().DbKyuyo.scalar(QStringLiteral("SELECT Count(*) FROM [給与（月次）]")).toInt() != kEmployees) {
            std::printf("ratio monthly_batch_%s: failed (not every row stored)\n", v.name);
            status = 1;
        } else {
            const double loaded = seconds([&] { loadAndSave(*s, QStringLiteral("21.0")); });
            const double run = seconds([&] { batch(*s, QStringLiteral("22")); });
            const int written = dbs().DbKyuyo.scalar(QStringLiteral("SELECT Count(*) FROM [給与（月次）] WHERE [勤怠1] = 22")).toInt();
            if (written != kEmployees) {
                std::printf("ratio monthly_batch_%s: failed (%d rows registered)\n", v.name, written);
                status = 1;
            } else {
                std::printf("ratio monthly_batch_%s: %.2f (target <= 3)\n", v.name, run / loaded);
            }
        }
        s.reset();
        dbs().DbKyuyo.close();
        dbs().DbSyokuin.close();
        dbs().DbKihon.close();
    }
    return status;
}
