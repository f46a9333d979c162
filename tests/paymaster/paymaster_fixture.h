#pragma once
// Delivered databases brought up to date as start-up does, opened as the shared handles, with
// helpers to register items and staff.
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "items/ItemTables.h"
#include "paymaster/PayCalc.h"
#include "support/DeliveredDatabases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pelkan::test {

class PaymasterDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        openSharedDatabases(dir.path(), 202104);
        sharedSettings() = SharedSettings{};
        LoadWageRates();
        LoadTankaJoken();
    }
    void TearDown() override {
        closeSharedDatabases();
    }

    jet::Database& kyuyo() { return dbs().DbKyuyo; }
    jet::Database& syokuin() { return dbs().DbSyokuin; }

    void item(int no, const QVariant& name, int nyuryoku, int zangyo = 0, const QVariant& siki = {}) {
        kyuyo().execute(QStringLiteral("UPDATE [給与登録テーブル] SET [給与登録項目名] = ?, [入力区分] = ?, "
                                       "[残業計算区分] = ?, [計算式] = ? WHERE [給与登録項目番号] = ?"),
                        {name, nyuryoku, zangyo, siki, no});
    }
    // The items the screen tests work with: typed pay (本給, 手当, 住宅), a formula (計算), a
    // unit price that takes no input (単価) and a typed deduction (健保).
    void screenItems() {
        item(1, QStringLiteral("本給"), 3, 1);
        item(2, QStringLiteral("手当"), 1, 2);
        item(3, QStringLiteral("計算"), 2, 0, QStringLiteral("K1/3"));
        item(6, QStringLiteral("住宅"), 1, 0);
        item(7, QStringLiteral("単価"), 11, 0);
        item(21, QStringLiteral("健保"), 6, 3);
    }
    // A staff row with its 計算区分 (給与計算 0 月給, 1 日給, 2 時給, 3 年俸).
    void staff(int id, const QString& sei, int kyuyoKeisan, const QVariant& nyusyoku = QStringLiteral("2020/04/01"),
               const QVariant& siharai = QStringLiteral("俸給"), int zangyo = 1) {
        syokuin().execute(QStringLiteral("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ], [所属名], [配属名], "
                                         "[入職年月日], [支払科目]) VALUES (?, ?, '太郎', 'ﾀﾛｳ', '総務', '本社', ?, ?)"),
                          {id, sei, nyusyoku, siharai});
        syokuin().execute(QStringLiteral("INSERT INTO [計算区分] ([職員ID], [残業計算], [給与計算], [税金欄]) "
                                         "VALUES (?, ?, ?, 1)"),
                          {id, zangyo, kyuyoKeisan});
    }
    void rule(int id, double n1, double n2, double n3, double n4, int hasu) {
        kyuyo().execute(QStringLiteral("UPDATE [単価算出条件] SET [数値1] = ?, [数値2] = ?, [数値3] = ?, [数値4] = ?, "
                                       "[端数] = ? WHERE [ID] = ?"),
                        {n1, n2, n3, n4, hasu, id});
    }

    // The amount columns 21..26 that the switch to 30 items adds (older rows then hold Null).
    void addAmountColumns21to26() {
        for (const char* family : {"単価金額", "控除金額"})
            for (int k = 21; k <= 26; ++k) {
                jet::FieldDef f;
                f.name = QString::fromUtf8(family) + QString::number(k);
                f.type = jet::FieldType::Long;
                kyuyo().appendField(QStringLiteral("給与マスター"), f);
            }
    }
    // The payslip of 30 items: the count recorded, the amount columns 21..26 added and the
    // item table completed to its 52 rows.
    void useThirtyItems() {
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [明細数] = 30"));
        addAmountColumns21to26();
        items::CompleteItemTable(kyuyo(), QStringLiteral("給与登録テーブル"), QStringLiteral("給与登録項目番号"), 52);
    }
    // One column of an employee's pay master row; Null when there is no row.
    QVariant master(qint32 id, const QString& col) {
        return kyuyo().scalar(QStringLiteral("SELECT [%1] FROM [給与マスター] WHERE [職員ID] = ?").arg(col), {id});
    }

    QTemporaryDir dir;
};

}  // namespace pelkan::test
