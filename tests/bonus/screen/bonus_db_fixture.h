/*
 * Builds the smallest payroll state from which a bonus can be computed and read back. SetUp runs
 * the monthly fixture first, then fills two databases: kyuyo() gets the settings, tax tables,
 * layout and pay, syokuin() the employee's own records. Tests add further employees with staff()
 * and master() together, and read what a save stored with bonus().
 */
#pragma once
// The monthly fixture's databases in July 2021, the shipped withholding tables of
// the year installed from the program folder, and a bonus layout of July 2021 with an employee
// whose bonus can be reckoned by hand (see bonus_screen_test.cpp).
#include "monthly/monthly_fixture.h"
#include "tax/TaxTables.h"

namespace pelkan::test {

class BonusDb : public MonthlyDb {
protected:
    void SetUp() override {
        MonthlyDb::SetUp();
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [現在月] = 7"));
        // The 2020 set also serves the bonus of July 2021; a test that needs another set, such as
        // 2016, installs it itself.
        const tax::InstallResult r =
            tax::installWithholdingSet(kyuyo(), 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax"));
        ASSERT_TRUE(r.complete()) << tax::installProblems(r).toStdString();
        // 4920 stands for 49.2 ‰ and 9150 for 91.5 ‰, but 労働保険掛率 3 for 3 ‰. A bonus of 750,000
        // bears 36,900 + 68,625 + 2,250 = 107,775, which leaves 642,225 taxable.
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [事業所名] = '本社', [労働保険掛率] = 3, [社保個人料率] = 4920, "
                                       "[賞与年金料率] = 9150, [介護保険料率] = 900, [社保保険料上限額] = 5730000, "
                                       "[年金上限額] = 1500000, [賞与支給日１（月）] = 7, [賞与支給日１（日）] = 10"));
        // The pay master's daily or hourly wage, as the pay master screen adds it when it saves one.
        kyuyo().execute(QStringLiteral("ALTER TABLE [給与マスター] ADD COLUMN [日時割給] LONG"));
        item(1, "本給", 3);
        item(2, "役職手当", 1);
        item(21, "健保", 6);
        item(22, "年金", 7);
        item(23, "組合費", 1);
        // 計算区分 1 ties the line to item 1, so the rate 2.5 gives 300,000 × 2.5 = 750,000; 0 marks a
        // typed line and 93 a total. Deductions start at row 21: row 24 is the screen's
        // TxtKojo[4].
        line(1, "基本賞与", 1, 2, 0);
        line(2, "加算賞与", 90, 2, 0);
        line(3, "特別賞与", 90, 2, 0);
        line(4, "その他", 0, 2, 0);
        line(10, "支給合計", 93, 0, 0);
        line(21, "健康保険", 21, 3, 1);
        line(22, "厚生年金", 22, 3, 1);
        line(23, "雇用保険", 90, 3, 3);
        line(24, "所得税", 92, 3, 0);
        line(25, "組合費", 23, 3, 0);
        line(38, "社会保険計", 93, 5, 1);
        line(39, "課税対象額", 93, 2, 0);
        line(40, "控除合計", 93, 5, 0);
        // 山田: monthly pay, 甲 with two dependants, health and pension, employment insurance,
        // cash below 1,000 yen; June's taxable pay 280,000.
        staff(7, "山田", 0, 3, 2);
        master(7, 300000, 20000, 1000);
        monthlyKazei(7, 6, 280000);
        // The shared settings outlive a test, so they are emptied, then loaded after the updates
        // of 事業所データ above.
        sharedSettings() = SharedSettings{};
        LoadJigyosyoData();
    }
    void item(int n, const char* name, int nyuryoku) {
        // An UPDATE adds no row: the item number must already be in the table.
        kyuyo().execute(QStringLiteral("UPDATE [給与登録テーブル] SET [給与登録項目名] = ?, [入力区分] = ? "
                                       "WHERE [給与登録項目番号] = ?"),
                        {QString::fromUtf8(name), nyuryoku, n});
    }
    void line(int m, const char* name, int keisan, int kazei, int syubetu) {
        const QString n = QString::fromUtf8(name);
        kyuyo().execute(QStringLiteral("UPDATE [賞与明細テーブル] SET [印刷明細項目名] = ?, [表示明細項目名] = ?, [計算区分] = ?, "
                                       "[課税区分] = ?, [給与種別] = ? WHERE [明細項目] = ?"),
                        {n, n, keisan, kazei, syubetu, m});
    }
    // 給与計算 0 月給, 1 日給, 2 時給, 3 年俸; 賞与支給 as stored.
    void staff(int id, const char* sei, int kyuyoKeisan, int syoyoSikyu, int fuyo, int zaisyoku = 0) {
        syokuin().execute(QStringLiteral("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ], [所属名], [配属名], "
                                         "[勤務種別]) VALUES (?, ?, '太郎', 'ﾀﾛｳ', '総務', '本社', 0)"),
                          {id, QString::fromUtf8(sei)});
        // Everyone starts in 甲 with health, pension and employment insurance but no care
        // insurance; tests update these flags afterwards.
        syokuin().execute(QStringLiteral("INSERT INTO [計算区分] ([職員ID], [在職状況], [給与計算], [税金欄], [医療保険], "
                                         "[年金], [介護保険], [雇用保険], [給与支給], [賞与支給]) "
                                         "VALUES (?, ?, ?, 1, 1, 1, 0, 1, 0, ?)"),
                          {id, zaisyoku, kyuyoKeisan, syoyoSikyu});
        syokuin().execute(QStringLiteral("INSERT INTO [家族区分] ([職員ID], [配偶者], [老人扶養], [その他扶養者], "
                                         "[特別障害者], [一般障害者]) VALUES (?, 0, 0, ?, 0, 0)"),
                          {id, fuyo});
        syokuin().execute(QStringLiteral("INSERT INTO [本人区分] ([職員ID], [障害者]) VALUES (?, 0)"), {id});
    }
    void master(int id, int tanka1, int tanka2, int kojo3, const QVariant& nitiji = {}) {
        // Needs the 日時割給 column that SetUp adds; without nitiji it is stored as Null.
        kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価金額2], [控除金額3], [日時割給]) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {id, tanka1, tanka2, kojo3, nitiji});
    }
    void monthlyKazei(int id, int month, int kazei) {
        // The bonus tax rate follows the previous month's taxable pay, so a July bonus needs a row
        // for month 6.
        kyuyo().execute(QStringLiteral("INSERT INTO [給与（月次）] ([職員ID], [計算月], [課税対象額]) VALUES (?, ?, ?)"),
                        {id, month, kazei});
    }
    QVariant bonus(qint32 id, const QString& column, int month = 7) {
        // A column name cannot be bound as a parameter, so it is put into the text.
        return kyuyo().scalar(QStringLiteral("SELECT [%1] FROM [賞与] WHERE [職員ID] = ? AND [計算月] = ?").arg(column),
                              {id, month});
    }
    int bonusRows() { return kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [賞与]")).toInt(); }
};

}  // namespace pelkan::test
