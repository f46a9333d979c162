#pragma once
// Delivered databases, upgraded as start-up does, with a small month of transfer rows; the
// per-user data folder and the list viewer redirected into the test.
#include "common/Databases.h"
#include "support/DeliveredDatabases.h"
#include "transfer/rules/TransferFile.h"

#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

namespace transfer_test {

class TransferDb : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir().isValid());
        qputenv("XDG_DATA_HOME", dir().filePath(QStringLiteral("data")).toUtf8());
        pelkan::test::openSharedDatabases(dir().path(), 202605);
        pelkan::transfer::setLogOpener([this](const QString& path) { opened << path; });
        bank(1, u"みずほ銀行 本店"_qs, u"0001"_qs, u"100"_qs, u"ﾐｽﾞﾎ"_qs, u"ﾎﾝﾃﾝ"_qs);
        bank(2, u"ABC銀行 駅前支店"_qs, u"0123"_qs, u"045"_qs, u"ｴｰﾋﾞｰｼｰ"_qs, u"ｴｷﾏｴ"_qs);
        staff(12345, u"ﾔﾏﾀﾞ ﾀﾛｳ"_qs, u"みずほ銀行 本店"_qs, u"123"_qs, 0, u"山田"_qs, u"太郎"_qs);
        staff(7, u"ｽｽﾞｷ ﾊﾅｺ"_qs, u"　ａｂｃ銀行 駅前支店 "_qs, u"7654321"_qs, 1, u"鈴木"_qs, u"花子"_qs);
        staff(300, u"ｻﾄｳ ｲﾁﾛｳ"_qs, u"ABC銀行 駅前支店"_qs, u"0000001"_qs, 0, u"佐藤"_qs, u"一郎"_qs);
        pay(u"給与（月次）"_qs, 12345, 5, 250000);
        pay(u"給与（月次）"_qs, 7, 5, 1);
        pay(u"給与（月次）"_qs, 300, 5, 9999999);
        pay(u"給与（月次）"_qs, 12345, 6, 111);  // another month
        pay(u"賞与"_qs, 7, 6, 500000);
    }
    void TearDown() override {
        pelkan::transfer::setLogOpener([](const QString&) {});
        pelkan::test::closeSharedDatabases();
    }
    void bank(int id, const QString& name, const QString& code, const QString& branch, const QString& kana,
              const QString& branchKana) {
        kihon().execute(u"INSERT INTO [銀行マスター] ([銀行ID], [銀行名], [本店コード], [支店コード], [本店フリガナ], "
                        u"[支店フリガナ]) VALUES (?, ?, ?, ?, ?, ?)"_qs,
                        {id, name, code, branch, kana, branchKana});
    }
    void staff(int id, const QString& kana, const QString& bankName, const QVariant& kouza, const QVariant& yokin,
               const QVariant& myoji = {}, const QVariant& namae = {}) {
        syokuin().execute(u"INSERT INTO [基本情報] ([職員ID], [ﾌﾘｶﾞﾅ], [振込銀行名], [振込口座番号], [預金種別], [名字], [名前]) "
                          u"VALUES (?, ?, ?, ?, ?, ?, ?)"_qs,
                          {id, kana, bankName, kouza, yokin, myoji, namae});
    }
    void pay(const QString& table, int id, int month, const QVariant& amount) {
        kyuyo().execute(u"INSERT INTO [%1] ([職員ID], [計算月], [振込支給額]) VALUES (?, ?, ?)"_qs.arg(table),
                        {id, month, amount});
    }
    jet::Database& syokuin() { return pelkan::dbs().DbSyokuin; }
    jet::Database& kyuyo() { return pelkan::dbs().DbKyuyo; }
    jet::Database& kihon() { return pelkan::dbs().DbKihon; }

    static pelkan::transfer::DepositSettings consignor() {
        return {u"123"_qs, u"ﾍﾟﾙｶﾝｼﾖｳｼﾞ"_qs, u"0001"_qs, u"100"_qs, 1, u"1234567"_qs};
    }
    pelkan::transfer::TransferFile build(int kind, const QDate& date,
                                         const pelkan::transfer::DepositSettings& d = consignor()) {
        const auto month = pelkan::transfer::ReadTransferMonth(kyuyo(), kind, date.month());
        return pelkan::transfer::MakeFurikomiData(kind, d, date, month, syokuin(), kihon());
    }

    // Fresh databases and folder, for a table of cases that each change the fixture.
    void reset() {
        TearDown();
        dir_.emplace();
        SetUp();
        opened.clear();
    }
    QTemporaryDir& dir() { return *dir_; }

    std::optional<QTemporaryDir> dir_{std::in_place};
    QStringList opened;  // error lists shown
};

}  // namespace transfer_test
