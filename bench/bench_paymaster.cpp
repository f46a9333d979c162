// The batch pay master calculation over 1,000 employees (load, formula items, unit prices,
// save) against loading and saving the same 1,000 masters without calculating.
#include "app/SchemaUpgrade.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "mkdb/MakeDatabases.h"
#include "paymaster/PayMasterSession.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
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

double seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void loadAndSave(PayMasterSession& s) {
    for (int i = 0; i < s.listCount(); ++i) {
        s.setListIndex(i);
        s.KyuyoMasterLoad();
        s.KyuyoMasterSave();
    }
}

void batch(PayMasterSession& s) {
    BatchChoice c{1, true, true, true, true};
    RunBatch(&s, c);
}

void BM_PaymasterBatch(benchmark::State& state) {
    PayMasterSession s;
    s.Open();
    s.FillNameList(0);
    for (auto _ : state) batch(s);
}
BENCHMARK(BM_PaymasterBatch)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PaymasterLoadSave(benchmark::State& state) {
    PayMasterSession s;
    s.Open();
    s.FillNameList(0);
    for (auto _ : state) loadAndSave(s);
}
BENCHMARK(BM_PaymasterLoadSave)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    makeFixture(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PayMasterSession s;
    s.Open();
    s.FillNameList(0);
    if (s.listCount() != kEmployees) {
        std::printf("the fixture lists %d employees\n", s.listCount());
        return 1;
    }
    const double plain = seconds([&] { loadAndSave(s); });
    const double calculated = seconds([&] { batch(s); });
    std::printf("ratio paymaster_batch: %.2f (target <= 2)\n", calculated / plain);
    return 0;
}
