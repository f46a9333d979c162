// The batch bonus registration over 1,000 employees on the bonus screen's model (each shown,
// its rate written, the bonus, insurance and tax computed, the row saved).
// Floor (bench/row_floor.h): each employee's staff record, pay master, bonus row and last month's
// taxable pay read through SQLite's C interface with prepared statements, the row as the batch
// stored it written back in a transaction of its own and the year-end row marked.
#include "app/SchemaUpgrade.h"
#include "bonus/SyoyoScreen.h"
#include "common/Databases.h"
#include "mkdb/MakeDatabases.h"
#include "tax/TaxTables.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include "row_floor.h"
#include <chrono>
#include <cstdio>
#include <functional>

using namespace pelkan;
using namespace pelkan::bonus;

namespace {

const int kEmployees = bench_ratio::employees(1000);

void exec(jet::Database& db, const char* sql, const QVariantList& p = {}) { db.execute(QString::fromUtf8(sql), p); }

void makeFixture(const QString& folder) {
    makeDeliveredDatabases(folder, 202107);
    Databases& d = dbs();
    d.DbKyuyo = jet::Database::open(folder + QStringLiteral("/pelkan.mdb"));
    d.DbSyokuin = jet::Database::open(folder + QStringLiteral("/syokuin.mdb"));
    d.DbKihon = jet::Database::open(folder + QStringLiteral("/kihon.mdb"));
    app::upgradeSchema(d.DbKyuyo, d.DbSyokuin, d.DbKihon, [](const QString&, const QString&) { return QString(); });
    jet::Database& k = d.DbKyuyo;
    tax::installWithholdingSet(k, 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax"));
    exec(k, "UPDATE [事業所データ] SET [労働保険掛率] = 3");
    const char* item = "UPDATE [給与登録テーブル] SET [給与登録項目名] = ?, [入力区分] = ? WHERE [給与登録項目番号] = ?";
    exec(k, item, {QStringLiteral("本給"), 3, 1});
    exec(k, item, {QStringLiteral("健保"), 6, 21});
    exec(k, item, {QStringLiteral("年金"), 7, 22});
    exec(k, item, {QStringLiteral("組合費"), 1, 23});
    const char* line = "UPDATE [賞与明細テーブル] SET [印刷明細項目名] = ?, [表示明細項目名] = ?, [計算区分] = ?, [課税区分] = ?, "
                       "[給与種別] = ? WHERE [明細項目] = ?";
    const QVariantList lines[] = {
        {"基本賞与", "基本賞与", 1, 2, 0, 1},    {"その他", "その他", 0, 2, 0, 2},       {"支給合計", "支給合計", 93, 0, 0, 10},
        {"健康保険", "健康保険", 21, 3, 1, 21},  {"厚生年金", "厚生年金", 22, 3, 1, 22}, {"雇用保険", "雇用保険", 90, 3, 3, 23},
        {"所得税", "所得税", 92, 3, 0, 24},      {"組合費", "組合費", 23, 3, 0, 25},     {"社会保険計", "社会保険計", 93, 5, 1, 38},
        {"課税対象額", "課税対象額", 93, 2, 0, 39}, {"控除合計", "控除合計", 93, 5, 0, 40},
    };
    for (const QVariantList& l : lines)
        exec(k, line, l);
    jet::Transaction ts(d.DbSyokuin);
    jet::Transaction tk(k);
    for (int id = 1; id <= kEmployees; ++id) {
        exec(d.DbSyokuin, "INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ], [勤務種別]) VALUES (?, '職員', '名前', 'ｼｮｸｲﾝ', 0)",
             {id});
        exec(d.DbSyokuin, "INSERT INTO [計算区分] ([職員ID], [在職状況], [給与計算], [税金欄], [雇用保険], [医療保険], [年金], "
                          "[給与支給], [賞与支給]) VALUES (?, 0, 0, ?, 1, 1, 1, 0, 3)",
             {id, id % 5 == 0 ? 2 : 1});
        exec(d.DbSyokuin, "INSERT INTO [家族区分] ([職員ID], [配偶者], [老人扶養], [その他扶養者]) VALUES (?, ?, 0, ?)",
             {id, id % 2 ? 2 : 0, id % 4});
        exec(d.DbSyokuin, "INSERT INTO [本人区分] ([職員ID], [障害者]) VALUES (?, 0)", {id});
        exec(k, "INSERT INTO [給与マスター] ([職員ID], [単価金額1], [控除金額3]) VALUES (?, ?, 1000)", {id, 200000 + id * 100});
        // A previous month for most; some without one take the monthly-table method.
        if (id % 10 != 0)
            exec(k, "INSERT INTO [給与（月次）] ([職員ID], [計算月], [課税対象額]) VALUES (?, 6, ?)", {id, 180000 + id * 90});
    }
    tk.commit();
    ts.commit();
}

std::unique_ptr<SyoyoScreen> openScreen() {
    SyoyoContext c;
    c.year = 2021;
    c.month = 7;
    c.meisaiSu = 24;
    auto s = std::make_unique<SyoyoScreen>(dbs().DbKyuyo, dbs().DbSyokuin, ProfileH27(), c, BonusSettings{});
    s->Open();
    return s;
}

// The batch: every listed employee shown, the months written, the bonus computed and saved.
QString batch(SyoyoScreen& s) {
    SyoyoAutoRun run(&s, QStringLiteral("2.5"), QString(), QString());
    while (run.step()) {
    }
    const QString end = run.finish();
    // Nobody shown between turns, as the dialog's next start leaves the screen: the reset's
    // writes are then no other clerk's change to a row the screen still holds.
    s.StartBatch();
    return end;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    makeFixture(dir.path());
    {
        // A first run stores every employee's row, as the first batch of the bonus month does.
        auto s = openScreen();
        if (s->nameListCount() != kEmployees) {
            bench_ratio::printFailed("bonus_batch", "the fixture lists " + std::to_string(s->nameListCount()) + " employees");
            return 1;
        }
        const QString end = batch(*s);
        const int rows = dbs().DbKyuyo.scalar(QStringLiteral("SELECT Count(*) FROM [賞与]")).toInt();
        const qint64 tax = dbs().DbKyuyo.scalar(QStringLiteral("SELECT Sum([所得税]) FROM [賞与]")).toLongLong();
        if (end != kAutoHelpDone || rows != kEmployees || tax <= 0) {
            bench_ratio::printFailed("bonus_batch", std::to_string(rows) + " rows stored, tax " + std::to_string(tax));
            return 1;
        }
    }
    bench_ratio::RowSaveFloor floor(dir.path(), QStringLiteral("賞与"), 7,
                                    {QStringLiteral("SELECT * FROM 給与マスター WHERE 職員ID = ?1"),
                                     QStringLiteral("SELECT * FROM 賞与 WHERE 職員ID = ?1 AND 計算月 = ?2"),
                                     QStringLiteral("SELECT 課税対象額 FROM \"給与（月次）\" WHERE 職員ID = ?1 AND 計算月 = ?2 - 1")});
    floor.capture();
    if (floor.rows() != kEmployees) {
        bench_ratio::printFailed("bonus_batch", "the floor found " + std::to_string(floor.rows()) + " rows");
        return 1;
    }
    auto s = openScreen();
    // Every employee's row stored again, counted by the engine.
    const auto stored = [] {
        const qint64 n = bench_ratio::countOf(dbs().DbKyuyo.name(), QStringLiteral("SELECT count(*) FROM 賞与 WHERE 計算月 = 7 AND 算定率 <> 0"));
        bench_ratio::require(n == kEmployees, std::to_string(n) + " bonus rows stored");
    };
    const auto done = [](const QString& end) {
        bench_ratio::require(end == kAutoHelpDone, "the batch ended with " + end.toStdString());
    };
    return bench_ratio::measure("bonus_batch", "<=", 1.5,
                                "each employee's staff, master, bonus row and last month's taxable pay read with prepared "
                                "statements, the stored row written back in a transaction of its own, the year-end row marked",
                                {[&] { done(batch(*s)); }, [&] { floor.run(); },
                                 // A row written with the very bytes it holds is never rewritten by SQLite:
                                 // each turn finds the rate as before the batch, so that every row changes.
                                 [] {
                                     bench_ratio::resetThrough(dbs().DbKyuyo.name(),
                                                               QStringLiteral("UPDATE 賞与 SET 算定率 = 0 WHERE 計算月 = 7"));
                                 },
                                 stored, stored});
}
