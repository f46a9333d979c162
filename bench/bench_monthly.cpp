// The monthly chain over 1,000 employees: their data loaded, every box and the tax computed over
// typed attendance, the rows built.
// Floor: each employee's staff join and pay master read through SQLite's C interface with
// prepared statements.
#include "app/SchemaUpgrade.h"
#include "mkdb/MakeDatabases.h"
#include "monthly/rules/MonthlyModel.h"
#include "platform/db/Database.h"
#include "tax/TaxTables.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include "ratio.h"

#include <cstdio>

using namespace pelkan;
using namespace pelkan::monthly;

namespace {

constexpr int kEmployees = 1000;

struct Fixture {
    jet::Database kyuyo, syokuin, kihon;
};

void exec(jet::Database& db, const char* sql, const QVariantList& p = {}) { db.execute(QString::fromUtf8(sql), p); }

void makeFixture(const QString& folder, Fixture& f) {
    makeDeliveredDatabases(folder, 202104);
    f.kyuyo = jet::Database::open(folder + QStringLiteral("/pelkan.mdb"));
    f.syokuin = jet::Database::open(folder + QStringLiteral("/syokuin.mdb"));
    f.kihon = jet::Database::open(folder + QStringLiteral("/kihon.mdb"));
    app::upgradeSchema(f.kyuyo, f.syokuin, f.kihon, [](const QString&, const QString&) { return QString(); });
    tax::installWithholdingSet(f.kyuyo, 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax"));
    exec(f.kyuyo, "DELETE FROM [給与明細テーブル]");
    exec(f.kyuyo, "DELETE FROM [勤怠登録テーブル]");
    exec(f.kyuyo, "DELETE FROM [給与登録テーブル]");
    const char* items = "INSERT INTO [給与登録テーブル] ([給与登録項目番号], [給与登録項目名], [入力区分], [計算式]) VALUES (?, ?, ?, ?)";
    exec(f.kyuyo, items, {1, QStringLiteral("基本給"), 3, QVariant()});
    exec(f.kyuyo, items, {2, QStringLiteral("手当"), 2, QStringLiteral("Int(K1 * 0.05)")});
    exec(f.kyuyo, items, {21, QStringLiteral("健康保険"), 6, QVariant()});
    const char* line = "INSERT INTO [給与明細テーブル] ([明細項目], [印刷明細項目名], [表示明細項目名], [計算区分], [勤怠], "
                       "[課税区分], [給与種別]) VALUES (?, ?, ?, ?, ?, ?, ?)";
    const QVariantList lines[] = {
        {1, "基本給", "基本給", 1, 0, 2, 0},      {2, "手当", "手当", 2, 0, 2, 0},
        {3, "残業", "残業", 0, 3, 2, 0},          {4, "通勤", "通勤", 0, 0, 1, 2},
        {24, "支給合計", "支給合計", 93, 0, 5, 0}, {25, "健康保険", "健康保険", 21, 0, 3, 1},
        {26, "雇用保険", "雇用保険", 90, 0, 3, 3}, {27, "社保計", "社保計", 93, 0, 5, 1},
        {28, "課税", "課税", 93, 0, 2, 0},         {29, "所得税", "所得税", 92, 0, 3, 0},
        {48, "控除合計", "控除合計", 93, 0, 5, 0},
    };
    for (const QVariantList& l : lines)
        exec(f.kyuyo, line, l);
    const char* kintai = "INSERT INTO [勤怠登録テーブル] ([勤怠項目番号], [勤怠項目名], [表示勤怠項目名], [入力区分], [勤怠種別]) "
                         "VALUES (?, ?, ?, ?, ?)";
    exec(f.kyuyo, kintai, {1, QStringLiteral("出勤"), QStringLiteral("出勤"), 1, 7});
    exec(f.kyuyo, kintai, {2, QStringLiteral("有給"), QStringLiteral("有給"), 2, 5});
    exec(f.kyuyo, kintai, {3, QStringLiteral("残業"), QStringLiteral("残業"), 3, 1});
    exec(f.kyuyo, kintai, {4, QStringLiteral("欠勤"), QStringLiteral("欠勤"), 1, 8});
    jet::Transaction ts(f.syokuin);
    jet::Transaction tk(f.kyuyo);
    for (int id = 1; id <= kEmployees; ++id) {
        exec(f.syokuin, "INSERT INTO [基本情報] ([職員ID], [名字], [名前]) VALUES (?, '職員', '名前')", {id});
        exec(f.syokuin, "INSERT INTO [本人区分] ([職員ID]) VALUES (?)", {id});
        exec(f.syokuin, "INSERT INTO [家族区分] ([職員ID], [配偶者], [その他扶養者]) VALUES (?, ?, ?)", {id, id % 3, id % 4});
        exec(f.syokuin, "INSERT INTO [計算区分] ([職員ID], [残業計算], [給与計算], [税金欄], [雇用保険], [給与支給]) "
                        "VALUES (?, 1, ?, ?, 1, ?)",
             {id, id % 3, id % 5 == 0 ? 2 : 1, id % 5});
        exec(f.kyuyo, "INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価金額2], [控除金額1], [残業集計額], "
                      "[単価算出条件], [有給残日数]) VALUES (?, ?, 10000, 12000, ?, 1, 10)",
             {id, 180000 + 97 * id, 200000 + 11 * id});
    }
    tk.commit();
    ts.commit();
}

MonthlyContext context() {
    MonthlyContext c;
    c.year = 2021;
    c.month = 4;
    c.meisaiSu = 24;
    c.rodoHokenRitu = 3;
    c.futuZangyoRitu = 1250;
    for (int i = 0; i < 3; ++i) {
        c.nitigaku[i] = UnitRule{{yen(1), yen(21), yen(0), yen(1)}, 2};
        c.zangyo[i] = UnitRule{{yen(12), yen(2080), yen(0), yen(1)}, 1};
    }
    return c;
}

// Loads every employee, runs the chain over typed attendance and builds the rows.
qint64 run(Fixture& f) {
    const MonthlyContext ctx = context();
    const MonthlyLayout layout = LoadMonthlyLayout(f.kyuyo, 24, ProfileH27());
    WithholdingCache cache(&f.kyuyo);
    MonthlyModel model(ProfileH27(), layout, ctx, cache);
    qint64 check = 0;
    for (int id = 1; id <= kEmployees; ++id) {
        const std::optional<EmployeeData> e = LoadEmployee(f.kyuyo, f.syokuin, id, layout, ctx);
        if (!e)
            continue;
        model.Show(*e, std::nullopt);
        model.state().kintai[1] = yen(20);
        model.state().kintai[3] = Currency::fromRaw(103000);
        model.state().kintai[4] = yen(id % 2);
        for (int row : {1, 3, 4})
            model.KintaiEdited(row);
        const MonthlyRow r = model.BuildRow();
        check += r.sasihiki + r.syokuinId;
    }
    return check;
}

// The floor: every employee's staff join and pay master read with prepared statements.
qint64 plainReads(const QString& folder) {
    static bench_ratio::Db kyuyo(folder + QStringLiteral("/pelkan.mdb"), true), syokuin(folder + QStringLiteral("/syokuin.mdb"), true);
    bench_ratio::Stmt staff(syokuin, QStringLiteral("SELECT * FROM 基本情報 INNER JOIN 本人区分 ON 基本情報.職員ID = 本人区分.職員ID "
                                                    "INNER JOIN 家族区分 ON 基本情報.職員ID = 家族区分.職員ID INNER JOIN 計算区分 ON "
                                                    "基本情報.職員ID = 計算区分.職員ID WHERE 基本情報.職員ID = ?1"));
    bench_ratio::Stmt master(kyuyo, QStringLiteral("SELECT * FROM 給与マスター WHERE 職員ID = ?1"));
    qint64 n = 0;
    for (int id = 1; id <= kEmployees; ++id)
        for (bench_ratio::Stmt* st : {&staff, &master}) {
            st->bind(1, id);
            while (st->step())
                for (int c = 0; c < st->columns(); ++c) n += sqlite3_column_type(st->get(), c) == SQLITE_TEXT ? st->text(c).size() : 1;
            st->reset();
        }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    Fixture f;
    try {
        makeFixture(dir.path(), f);
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("monthly_chain", ex.what());
        return 1;
    }
    // Every turn builds the same rows and reads the same values as the first.
    qint64 computed = 0, read = 0, firstComputed = 0, firstRead = 0;
    return bench_ratio::measure("monthly_chain", "<=", 1.5, "each employee's staff join and pay master read with prepared statements",
                                {[&] { computed = run(f); }, [&] { read = plainReads(dir.path()); }, {},
                                 [&] {
                                     if (!firstComputed) firstComputed = computed;
                                     bench_ratio::require(computed != 0 && computed == firstComputed, "the rows built differ");
                                 },
                                 [&] {
                                     if (!firstRead) firstRead = read;
                                     bench_ratio::require(read != 0 && read == firstRead, "the floor read other values");
                                 }});
}
