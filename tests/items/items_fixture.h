#pragma once
// A delivered payroll database opened as dbs().DbKyuyo, with 40 named items and a named
// 48-line salary layout; helpers to read whole tables and to make the engine fail on cue.
#include "common/Databases.h"
#include "platform/db/Native.h"
#include "common/SharedSettings.h"
#include "platform/db/Database.h"
#include "support/DeliveredDatabases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pelkan::test {

using Rows = QList<QVariantList>;

inline jet::FieldDef field(const QString& name, jet::FieldType type) {
    jet::FieldDef f;
    f.name = name;
    f.type = type;
    return f;
}

inline Rows readAll(const QString& sql) {
    Rows rows;
    jet::Recordset rs = dbs().DbKyuyo.openRecordset(sql, jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int c = 0; c < rs.fieldCount(); ++c)
            row << rs.value(c);
        rows << row;
    }
    return rows;
}

inline Rows table(const QString& name, const QString& key) {
    return readAll(QStringLiteral("SELECT * FROM [%1] ORDER BY [%2]").arg(name, key));
}

class ItemsDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // As delivered, before the upgrade: the item-count switches and the 20-to-24 move under
        // test add the columns and lines themselves.
        openSharedDatabases(dir.path(), 202104, Upgrade::None);
        sharedSettings().Meisai24Flag = false;
        jet::Database& db = dbs().DbKyuyo;
        for (int n = 1; n <= 40; ++n)
            db.execute(QStringLiteral("UPDATE [給与登録テーブル] SET [給与登録項目名] = ?, [入力区分] = ?, [残業計算区分] = ?, "
                                      "[計算式] = ? WHERE [給与登録項目番号] = ?"),
                       {QStringLiteral("項目%1").arg(n), n % 3 == 0 ? 2 : 1, n <= 20 ? 1 : 3,
                        n % 3 == 0 ? QVariant(QStringLiteral("K1*%1").arg(n)) : QVariant(), n});
        for (int n = 1; n <= 48; ++n) {
            // Pay lines refer to pay items, line 23 is computed, line 24 refers to item 15;
            // deduction lines 25-44 refer to items 21-40, 45-48 are totals.
            const int keisan = n <= 20 ? n : n == 23 ? 90 : n == 24 ? 15 : n <= 24 ? 0 : n <= 44 ? n - 4 : 93;
            db.execute(QStringLiteral("UPDATE [給与明細テーブル] SET [印刷明細項目名] = ?, [表示明細項目名] = ?, [計算区分] = ?, "
                                      "[勤怠] = ?, [課税区分] = ?, [給与種別] = ? WHERE [明細項目] = ?"),
                       {QStringLiteral("明細%1").arg(n), n % 5 == 0 ? QVariant() : QVariant(QStringLiteral("表%1").arg(n)),
                        keisan, n % 4, n <= 24 ? 2 : 3, n % 6, n});
        }
        for (int n = 1; n <= 40; ++n)
            db.execute(QStringLiteral("UPDATE [賞与明細テーブル] SET [印刷明細項目名] = ?, [計算区分] = ? WHERE [明細項目] = ?"),
                       {QStringLiteral("賞%1").arg(n), n, n});
    }
    void TearDown() override { closeSharedDatabases(); }

    // Makes the engine refuse a statement from now on (a trigger, as a full disk would).
    void failOn(const char* trigger) {
        ASSERT_NO_THROW(jet::executeNative(dbs().DbKyuyo, QString::fromUtf8(trigger)));
    }

    QTemporaryDir dir;
};

}  // namespace pelkan::test
