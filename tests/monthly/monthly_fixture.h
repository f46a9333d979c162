#pragma once
// Delivered databases brought up to date as start-up does and opened as the shared handles,
// with helpers for the staff, pay master, item and layout rows the monthly screen reads.
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "support/DeliveredDatabases.h"
#include "tax/TaxTables.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace pelkan::test {

// Types the text into a box as the user does, whole text replaced, and presses Enter.
inline void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

class MonthlyDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        openSharedDatabases(dir.path(), 202104);
        // Every year's tax tables, as the menu installs them for each year version's own: without
        // them no month is saved.
        for (int year : tax::withholdingSetYears())
            ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), year, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
        sharedSettings() = SharedSettings{};
        LoadJigyosyoData();
        LoadWageRates();
        LoadTankaJoken();
    }
    void TearDown() override {
        closeSharedDatabases();
    }

    jet::Database& kyuyo() { return dbs().DbKyuyo; }
    jet::Database& syokuin() { return dbs().DbSyokuin; }

    // The business settings and the shared settings in the processing month.
    void processingMonth(int year, int month) {
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [現在年度] = ?, [現在月] = ?"), {year, month});
        LoadJigyosyoData();
        sharedSettings().SyoriDate = QDate(year, month, 1);
        sharedSettings().GenzaiNendo = qint16(year);
        sharedSettings().GenzaiGetu = qint16(month);
    }

    // An employee in all four staff tables (給与計算 0 月給, 1 日給, 2 時給, 3 年俸).
    void staff(int id, const QString& sei, int kyuyoKeisan, int zaisyoku = 0, int haigu = 0, int fuyo = 0) {
        syokuin().execute(QStringLiteral("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ], [所属名], [配属名], "
                                         "[勤務種別]) VALUES (?, ?, '太郎', 'ﾀﾛｳ', '総務', '本社', 0)"),
                          {id, sei});
        syokuin().execute(QStringLiteral("INSERT INTO [計算区分] ([職員ID], [在職状況], [給与計算], [税金欄], [医療保険], "
                                         "[年金], [介護保険], [雇用保険], [残業計算], [給与支給]) "
                                         "VALUES (?, ?, ?, 1, 1, 1, 0, 1, 1, 0)"),
                          {id, zaisyoku, kyuyoKeisan});
        syokuin().execute(QStringLiteral("INSERT INTO [家族区分] ([職員ID], [配偶者], [老人扶養], [その他扶養者], "
                                         "[特別障害者], [一般障害者]) VALUES (?, ?, 0, ?, 0, 0)"),
                          {id, haigu, fuyo});
        syokuin().execute(QStringLiteral("INSERT INTO [本人区分] ([職員ID], [障害者]) VALUES (?, 0)"), {id});
    }
    void master(int id, int tanka1, const QVariant& yukyuZan = 0) {
        kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価算出条件], [有給残日数]) "
                                       "VALUES (?, ?, 1, ?)"),
                        {id, tanka1, yukyuZan});
    }
    void kintaiItem(int k, const QString& name, int nyuryoku, int syubetu) {
        kyuyo().execute(QStringLiteral("UPDATE [勤怠登録テーブル] SET [勤怠項目名] = ?, [表示勤怠項目名] = ?, [入力区分] = ?, "
                                       "[勤怠種別] = ? WHERE [勤怠項目番号] = ?"),
                        {name, name, nyuryoku, syubetu, k});
    }
    void registerItem(int n, const QString& name, int nyuryoku, const QVariant& siki = {}) {
        kyuyo().execute(QStringLiteral("UPDATE [給与登録テーブル] SET [給与登録項目名] = ?, [入力区分] = ?, [計算式] = ? "
                                       "WHERE [給与登録項目番号] = ?"),
                        {name, nyuryoku, siki, n});
    }
    void line(int m, const QString& name, int keisan, int kintai, int kazei, int syubetu) {
        kyuyo().execute(QStringLiteral("UPDATE [給与明細テーブル] SET [印刷明細項目名] = ?, [表示明細項目名] = ?, [計算区分] = ?, "
                                       "[勤怠] = ?, [課税区分] = ?, [給与種別] = ? WHERE [明細項目] = ?"),
                        {name, name, keisan, kintai, kazei, syubetu, m});
    }
    // A small 24-item layout: days worked, paid leave, absence and overtime; base pay, an
    // allowance, overtime pay, commuting and the pay total; health, pension, employment
    // insurance, income tax, resident tax and the three total lines.
    void smallLayout() {
        kintaiItem(1, QStringLiteral("出勤日数"), 1, 7);
        kintaiItem(2, QStringLiteral("有給日数"), 2, 5);
        kintaiItem(3, QStringLiteral("欠勤日数"), 1, 8);
        kintaiItem(4, QStringLiteral("普通残業"), 3, 1);
        registerItem(1, QStringLiteral("本給"), 3);
        registerItem(2, QStringLiteral("手当"), 1);
        registerItem(21, QStringLiteral("健保"), 6);
        registerItem(22, QStringLiteral("年金"), 7);
        registerItem(23, QStringLiteral("住民税"), 8);
        line(1, QStringLiteral("本給"), 1, 0, 2, 0);
        line(2, QStringLiteral("手当"), 2, 0, 2, 0);
        line(3, QStringLiteral("残業手当"), 0, 4, 2, 0);
        line(4, QStringLiteral("通勤"), 0, 0, 1, 2);
        line(24, QStringLiteral("支給合計"), 93, 0, 0, 0);
        line(25, QStringLiteral("健康保険"), 21, 0, 3, 1);
        line(26, QStringLiteral("厚生年金"), 22, 0, 3, 1);
        line(27, QStringLiteral("雇用保険"), 90, 0, 3, 3);
        line(28, QStringLiteral("所得税"), 92, 0, 3, 0);
        line(29, QStringLiteral("住民税"), 23, 0, 3, 0);
        line(46, QStringLiteral("社会保険計"), 93, 0, 5, 1);
        line(47, QStringLiteral("課税対象額"), 93, 0, 2, 0);
        line(48, QStringLiteral("控除合計"), 93, 0, 5, 0);
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [事業所名] = '本社', [労働保険掛率] = 3, [給与支給日] = 25"));
        LoadJigyosyoData();
        LoadWageRates();
    }
    void rule(int id, double n1, double n2, double n3, double n4, int hasu) {
        kyuyo().execute(QStringLiteral("UPDATE [単価算出条件] SET [数値1] = ?, [数値2] = ?, [数値3] = ?, [数値4] = ?, "
                                       "[端数] = ? WHERE [ID] = ?"),
                        {n1, n2, n3, n4, hasu, id});
        LoadTankaJoken();
    }
    // The pay master of an employee with the base pay, allowance and fixed deductions.
    void fullMaster(int id, int honkyu, const QVariant& yukyuZan = 10) {
        kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価金額2], [控除金額1], "
                                       "[控除金額2], [控除金額3], [単価算出条件], [有給残日数], [残業集計額]) "
                                       "VALUES (?, ?, 10000, 12000, 21000, 8000, 1, ?, ?)"),
                        {id, honkyu, yukyuZan, honkyu});
    }
    QVariant monthly(qint32 id, int month, const QString& column) {
        return kyuyo().scalar(
            QStringLiteral("SELECT [%1] FROM [給与（月次）] WHERE [職員ID] = ? AND [計算月] = ?").arg(column), {id, month});
    }
    int monthlyRows(qint32 id) {
        return kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [給与（月次）] WHERE [職員ID] = ?"), {id}).toInt();
    }

    QTemporaryDir dir;
};

}  // namespace pelkan::test
