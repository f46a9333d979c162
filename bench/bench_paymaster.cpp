// The batch pay master calculation over 1,000 employees (load, formula items, unit prices,
// save, each master in a transaction of its own).
// Floor: each employee's staff join, hire date and master read through SQLite's C interface with
// prepared statements, the master as the batch stored it written back in a transaction of its own.
#include "app/SchemaUpgrade.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "mkdb/MakeDatabases.h"
#include "paymaster/PayMasterSession.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include "ratio.h"

#include <cstdio>

using namespace pelkan;
using namespace pelkan::paymaster;

namespace {

constexpr int kEmployees = 1000;

void makeFixture(const QString& folder) {
    makeDeliveredDatabases(folder, 202104);
    Databases& d = dbs();
    d.DbKyuyo = jet::Database::open(folder + QStringLiteral("/pelkan.mdb"));
    d.DbSyokuin = jet::Database::open(folder + QStringLiteral("/syokuin.mdb"));
    d.DbKihon = jet::Database::open(folder + QStringLiteral("/kihon.mdb"));
    app::upgradeSchema(d.DbKyuyo, d.DbSyokuin, d.DbKihon, [](const QString&, const QString&) { return QString(); });
    for (int n = 1; n <= 40; ++n) {
        const bool formula = n >= 5 && n <= 7;
        d.DbKyuyo.execute(QStringLiteral("UPDATE [給与登録テーブル] SET [給与登録項目名] = ?, [入力区分] = ?, [残業計算区分] = ?, "
                                         "[計算式] = ? WHERE [給与登録項目番号] = ?"),
                          {QStringLiteral("項目%1").arg(n), formula ? 2 : 1, n <= 20 ? 1 : 3,
                           formula ? QVariant(QStringLiteral("Int(K1*%1/100) + K2").arg(n)) : QVariant(), n});
    }
    jet::Transaction tx(d.DbSyokuin);
    jet::Transaction tk(d.DbKyuyo);
    for (int id = 1; id <= kEmployees; ++id) {
        d.DbSyokuin.execute(QStringLiteral("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [入職年月日], [支払科目]) "
                                           "VALUES (?, '職員', '名前', '2015/04/01', '俸給')"),
                            {id});
        d.DbSyokuin.execute(QStringLiteral("INSERT INTO [計算区分] ([職員ID], [残業計算], [給与計算], [税金欄]) VALUES (?, 1, ?, 1)"),
                            {id, id % 4});
        d.DbKyuyo.execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価金額2], [単価算出条件]) "
                                         "VALUES (?, ?, 10000, 1)"),
                          {id, 200000 + id});
    }
    tk.commit();
    tx.commit();
}

void batch(PayMasterSession& s) {
    BatchChoice c{1, true, true, true, true};
    RunBatch(&s, c);
}

// The floor: for every employee the staff join, the hire date and the pay master read, then
// the master as the batch stored it written back in a transaction of its own.
class MasterFloor {
public:
    explicit MasterFloor(const QString& folder)
        : kyuyo_(folder + QStringLiteral("/pelkan.mdb")), syokuin_(folder + QStringLiteral("/syokuin.mdb")) {}

    void capture() {
        using namespace bench_ratio;
        Stmt info(kyuyo_, QStringLiteral("SELECT name FROM pragma_table_info('給与マスター')"));
        columns_.clear();
        while (info.step())
            if (info.text(0) != QStringLiteral("職員ID")) columns_ << info.text(0);
        rows_ = Rows::read(kyuyo_, QStringLiteral("SELECT %1, 職員ID FROM 給与マスター ORDER BY 職員ID").arg(columnList(columns_)));
    }
    int rows() const { return rows_.size(); }

    void run() {
        using namespace bench_ratio;
        Stmt staff(syokuin_, QStringLiteral("SELECT 基本情報.職員ID, 名字, 名前, 所属名, 配属名, 入職年月日, 支払科目, 残業計算, "
                                            "給与計算, 税金欄 FROM 基本情報 INNER JOIN 計算区分 ON 基本情報.職員ID = 計算区分.職員ID "
                                            "WHERE 基本情報.職員ID = ?1"));
        Stmt hired(syokuin_, QStringLiteral("SELECT 入職年月日 FROM 基本情報 WHERE 職員ID = ?1"));
        Stmt master(kyuyo_, QStringLiteral("SELECT * FROM 給与マスター WHERE 職員ID = ?1"));
        QStringList sets;
        int i = 0;
        for (const QString& c : columns_) sets << QStringLiteral("\"%1\" = ?%2").arg(c).arg(++i);
        Stmt save(kyuyo_, QStringLiteral("UPDATE 給与マスター SET %1 WHERE 職員ID = ?%2").arg(sets.join(u", ")).arg(i + 1));
        Stmt begin(kyuyo_, QStringLiteral("BEGIN IMMEDIATE")), commit(kyuyo_, QStringLiteral("COMMIT"));
        const int idColumn = int(columns_.size());
        for (int r = 0; r < rows_.size(); ++r) {
            const qint64 id = sqlite3_value_int64(rows_.value(r, idColumn));
            for (Stmt* st : {&staff, &master, &hired}) {
                st->bind(1, id);
                while (st->step()) readAll(*st);
                st->reset();
            }
            begin.run();
            rows_.bind(save, r);
            save.run();
            if (sqlite3_changes(kyuyo_) != 1) throw FloorError("floor: the master of " + std::to_string(id) + " was not written");
            commit.run();
        }
    }

private:
    static void readAll(const bench_ratio::Stmt& st) {
        for (int c = 0; c < st.columns(); ++c)
            if (sqlite3_column_type(st.get(), c) == SQLITE_TEXT) sqlite3_column_bytes(st.get(), c);
    }
    bench_ratio::Db kyuyo_, syokuin_;
    QStringList columns_;
    bench_ratio::Rows rows_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    try {
        makeFixture(dir.path());
        PayMasterSession s;
        s.Open();
        s.FillNameList(NameListMode::All);
        bench_ratio::require(s.listCount() == kEmployees, "the fixture lists " + std::to_string(s.listCount()) + " employees");
        batch(s);
        MasterFloor floor(dir.path());
        floor.capture();
        bench_ratio::require(floor.rows() == kEmployees, "the floor found " + std::to_string(floor.rows()) + " masters");
        jet::Database& k = dbs().DbKyuyo;
        // Each turn finds the worked-out unit prices gone, so that every master is changed and saved.
        const auto reset = [&k] { bench_ratio::resetThrough(k.name(), QStringLiteral("UPDATE 給与マスター SET 普通残業単価 = 0")); };
        const auto worked = [&k] {
            const qint64 left = bench_ratio::countOf(k.name(), QStringLiteral("SELECT count(*) FROM 給与マスター WHERE ifnull(普通残業単価, 0) = 0"));
            bench_ratio::require(left == 0, std::to_string(left) + " masters not worked out");
        };
        return bench_ratio::measure("paymaster_batch", "<=", 2,
                                    "each employee's staff, hire date and master read with prepared statements, the stored "
                                    "master written back in a transaction of its own",
                                    {[&] { batch(s); }, [&] { floor.run(); }, reset, worked, worked});
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("paymaster_batch", ex.what());
        return 1;
    }
}
