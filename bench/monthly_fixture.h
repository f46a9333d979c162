#pragma once
// The monthly benchmarks' fixture: delivered databases, an item layout of P lines and 1,000
// employees with their staff records and pay masters, opened as the shared handles.
#include "app/SchemaUpgrade.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "mkdb/MakeDatabases.h"
#include "tax/TaxTables.h"

#include "scale.h"

#include <chrono>
#include <functional>

namespace pelkan::bench {

inline const int kEmployees = bench_ratio::employees(1000);

inline void line(jet::Database& db, int m, const char* name, int keisan, int kintai, int kazei, int syubetu) {
    db.execute(QStringLiteral("UPDATE [給与明細テーブル] SET [印刷明細項目名] = ?, [表示明細項目名] = ?, [計算区分] = ?, "
                              "[勤怠] = ?, [課税区分] = ?, [給与種別] = ? WHERE [明細項目] = ?"),
               {QString::fromUtf8(name), QString::fromUtf8(name), keisan, kintai, kazei, syubetu, m});
}

// Attendance 出勤日数, 有給日数, 欠勤日数, 普通残業 are set by the fixture; these are the P pay and
// P deduction lines: base pay, a formula allowance, overtime, commuting and the totals.
inline void monthlyLayout(jet::Database& k, int P) {
    k.execute(QStringLiteral("UPDATE [給与明細テーブル] SET [印刷明細項目名] = NULL, [表示明細項目名] = NULL"));
    line(k, 1, "本給", 1, 0, 2, 0);
    line(k, 2, "手当", 2, 0, 2, 0);
    line(k, 3, "残業手当", 0, 4, 2, 0);
    line(k, 4, "通勤", 0, 0, 1, 2);
    line(k, P, "支給合計", 93, 0, 0, 0);
    line(k, P + 1, "健康保険", 21, 0, 3, 1);
    line(k, P + 3, "雇用保険", 90, 0, 3, 3);
    line(k, P + 4, "所得税", 92, 0, 3, 0);
    line(k, 2 * P - 2, "社会保険計", 93, 0, 5, 1);
    line(k, 2 * P - 1, "課税対象額", 93, 0, 2, 0);
    line(k, 2 * P, "控除合計", 93, 0, 5, 0);
}

// The delivered databases with 1,000 employees in the folder; mixedPay: every second employee
// paid by the day, every fifth in the secondary column; installYear: a withholding set to install.
inline void makeMonthlyFixture(const QString& folder, int yyyymm, bool mixedPay, int installYear) {
    makeDeliveredDatabases(folder, yyyymm);
    Databases& d = dbs();
    d.DbKyuyo = jet::Database::open(folder + QStringLiteral("/pelkan.mdb"));
    d.DbSyokuin = jet::Database::open(folder + QStringLiteral("/syokuin.mdb"));
    d.DbKihon = jet::Database::open(folder + QStringLiteral("/kihon.mdb"));
    app::upgradeSchema(d.DbKyuyo, d.DbSyokuin, d.DbKihon, [](const QString&, const QString&) { return QString(); });
    jet::Database& k = d.DbKyuyo;
    if (installYear)
        tax::installWithholdingSet(k, installYear, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax"));
    const char* kintai[4] = {"出勤日数", "有給日数", "欠勤日数", "普通残業"};
    const int kinds[4] = {7, 5, 8, 1}, kubun[4] = {1, 2, 1, 3};
    for (int i = 0; i < 4; ++i)
        k.execute(QStringLiteral("UPDATE [勤怠登録テーブル] SET [勤怠項目名] = ?, [表示勤怠項目名] = ?, [入力区分] = ?, "
                                 "[勤怠種別] = ? WHERE [勤怠項目番号] = ?"),
                  {QString::fromUtf8(kintai[i]), QString::fromUtf8(kintai[i]), kubun[i], kinds[i], i + 1});
    k.execute(QStringLiteral("UPDATE [給与登録テーブル] SET [給与登録項目名] = '本給', [入力区分] = 3 WHERE [給与登録項目番号] = 1"));
    k.execute(QStringLiteral("UPDATE [給与登録テーブル] SET [給与登録項目名] = '手当', [入力区分] = 2, [計算式] = 'Int(K1/10)' "
                             "WHERE [給与登録項目番号] = 2"));
    k.execute(QStringLiteral("UPDATE [給与登録テーブル] SET [給与登録項目名] = '健保', [入力区分] = 6 WHERE [給与登録項目番号] = 21"));
    k.execute(QStringLiteral("UPDATE [事業所データ] SET [労働保険掛率] = 3, [給与支給日] = 25"));
    k.execute(QStringLiteral("UPDATE [単価算出条件] SET [数値1] = 1, [数値2] = 21, [数値3] = 0, [数値4] = 1, [端数] = 1 "
                             "WHERE [ID] = 1"));
    k.execute(QStringLiteral("UPDATE [単価算出条件] SET [数値1] = 12, [数値2] = 2080, [数値3] = 0, [数値4] = 1, [端数] = 1 "
                             "WHERE [ID] = 3"));
    jet::Transaction tx(d.DbSyokuin);
    jet::Transaction tk(k);
    for (int id = 1; id <= kEmployees; ++id) {
        d.DbSyokuin.execute(QStringLiteral("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ], [勤務種別]) "
                                           "VALUES (?, '職員', '名前', 'ｼｮｸｲﾝ', 0)"),
                            {id});
        d.DbSyokuin.execute(QStringLiteral("INSERT INTO [計算区分] ([職員ID], [在職状況], [残業計算], [給与計算], [税金欄], "
                                           "[雇用保険], [医療保険], [年金], [給与支給]) VALUES (?, 0, 1, ?, ?, 1, 1, 1, 3)"),
                            {id, mixedPay ? id % 2 : 0, mixedPay && id % 5 == 0 ? 2 : 1});
        d.DbSyokuin.execute(QStringLiteral("INSERT INTO [家族区分] ([職員ID], [配偶者], [老人扶養], [その他扶養者]) "
                                           "VALUES (?, 0, 0, ?)"),
                            {id, id % 3});
        d.DbSyokuin.execute(QStringLiteral("INSERT INTO [本人区分] ([職員ID], [障害者]) VALUES (?, 0)"), {id});
        k.execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [控除金額1], [単価算出条件], [残業集計額], "
                                 "[有給残日数]) VALUES (?, ?, 12000, 1, ?, 10)"),
                  {id, mixedPay && id % 2 ? 10000 + id : 200000 + id, 200000 + id});
    }
    tk.commit();
    tx.commit();
    sharedSettings() = SharedSettings{};
    LoadJigyosyoData();
    LoadWageRates();
    LoadTankaJoken();
}

inline double seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace pelkan::bench
