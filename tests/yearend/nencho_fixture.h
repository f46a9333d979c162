#pragma once
// A small year on the delivered databases, brought up to date as start-up does: December 2020 (or
// the December a test names), a 24-item salary layout whose deduction item 42 takes the year-end
// difference and 48 shows the deduction total, the bonus layout's items 38 and 40 the same; the
// staff tables, the monthly and bonus rows and the December rows are added by each test.
#include "app/SchemaUpgrade.h"
#include "common/Databases.h"
#include "support/DeliveredDatabases.h"
#include "yearend/rules/NenchoKeisan.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pelkan::test {

namespace nencho_rows {

struct Person {
    int id;
    QString sei;
    int zeikin = 1;       // 税金欄
    int keitai = 0;       // 勤務形態
    QString nyusyoku = QStringLiteral("2015/4/1");
    QVariant taisyoku = QVariant();  // 退職年月日
    int zaisyoku = 0;     // 在職状況
    int haigu = 0;        // 配偶者
    int sonota = 0;       // その他扶養者
    int kyuyoSikyu = 3;   // 千円未満 in cash
    int syoyoSikyu = 1;
    QString birth = QStringLiteral("1980/5/5");
};
inline void staff(jet::Database& syokuin, const Person& p) {
    syokuin.execute(QStringLiteral("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [所属名], [生年月日], [入職年月日], "
                                   "[退職年月日], [勤務形態]) VALUES (?, ?, '太郎', '総務', ?, ?, ?, ?)"),
                    {p.id, p.sei, p.birth, p.nyusyoku, p.taisyoku, p.keitai});
    syokuin.execute(QStringLiteral("INSERT INTO [計算区分] ([職員ID], [在職状況], [税金欄], [給与支給], [賞与支給]) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {p.id, p.zaisyoku, p.zeikin, p.kyuyoSikyu, p.syoyoSikyu});
    syokuin.execute(QStringLiteral("INSERT INTO [家族区分] ([職員ID], [配偶者], [老人扶養], [同居老親等], [その他扶養者], "
                                   "[特定扶養者], [特別障害者], [同居特別障害者], [一般障害者]) "
                                   "VALUES (?, ?, 0, 0, ?, 0, 0, 0, 0)"),
                    {p.id, p.haigu, p.sonota});
    syokuin.execute(QStringLiteral("INSERT INTO [本人区分] ([職員ID], [障害者], [老年者], [勤労学生], [特寡婦], [寡夫婦]) "
                                   "VALUES (?, 0, 0, 0, 0, 0)"),
                    {p.id});
}
// Monthly rows of months from..to with the same amounts; the December row gets its totals.
inline void months(jet::Database& kyuyo, int id, int from, int to, qint64 kazei, qint64 syaho, qint64 zei,
                   const QString& name = {}) {
    for (int m = from; m <= to; ++m)
        kyuyo.execute(QStringLiteral("INSERT INTO [給与（月次）] ([職員ID], [氏名], [計算月], [計算区分], [課税対象額], "
                                     "[社会保険計], [所得税], [支給合計], [控除合計], [差引支給額], [振込支給額], "
                                     "[現金支給額]) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0, ?)"),
                      {id, name.isEmpty() ? QStringLiteral("山田 太郎") : name, m, kazei, syaho, zei, kazei + syaho,
                       syaho + zei, kazei - zei, kazei - zei});
}
inline void bonus(jet::Database& kyuyo, int id, int month, qint64 kazei, qint64 syaho, qint64 zei) {
    kyuyo.execute(QStringLiteral("INSERT INTO [賞与] ([職員ID], [氏名], [計算月], [計算区分], [課税対象額], [社会保険計], "
                                 "[所得税], [支給合計], [控除合計], [差引支給額], [振込支給額], [現金支給額]) "
                                 "VALUES (?, '山田 太郎', ?, 0, ?, ?, ?, ?, ?, ?, ?, 0)"),
                  {id, month, kazei, syaho, zei, kazei + syaho, syaho + zei, kazei - zei, kazei - zei});
}
// Item 42 of the salary layout takes the difference and 48 shows the deduction total; items
// 38 and 40 of the bonus layout the same.
inline void settlementItems(jet::Database& kyuyo) {
    kyuyo.execute(QStringLiteral("UPDATE [給与明細テーブル] SET [給与種別] = 4 WHERE [明細項目] = 42"));
    kyuyo.execute(QStringLiteral("UPDATE [給与明細テーブル] SET [計算区分] = 93, [課税区分] = 5 WHERE [明細項目] = 48"));
    kyuyo.execute(QStringLiteral("UPDATE [賞与明細テーブル] SET [給与種別] = 4 WHERE [明細項目] = 38"));
    kyuyo.execute(QStringLiteral("UPDATE [賞与明細テーブル] SET [計算区分] = 93, [課税区分] = 5 WHERE [明細項目] = 40"));
}

}  // namespace nencho_rows

class NenchoDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const DeliveredDatabases d = openDeliveredDatabases(dir.path(), processingMonth);
        kyuyo = d.kyuyo;
        syokuin = d.syokuin;
        kihon = d.kihon;
        nencho_rows::settlementItems(kyuyo);
        ctx.year = processingMonth / 100;
        ctx.meisaiSu = 24;
    }
    void TearDown() override {
        kyuyo.close();
        syokuin.close();
        kihon.close();
    }

    using Person = nencho_rows::Person;
    void staff(const Person& p) { nencho_rows::staff(syokuin, p); }
    void months(int id, int from, int to, qint64 kazei, qint64 syaho, qint64 zei, const QString& name = {}) {
        nencho_rows::months(kyuyo, id, from, to, kazei, syaho, zei, name);
    }
    void bonus(int id, int month, qint64 kazei, qint64 syaho, qint64 zei) {
        nencho_rows::bonus(kyuyo, id, month, kazei, syaho, zei);
    }
    QVariant nencho(int id, const QString& column) {
        return kyuyo.scalar(QStringLiteral("SELECT [%1] FROM [年調] WHERE [職員ID] = ?").arg(column), {id});
    }
    qint64 amount(int id, const QString& column) { return nencho(id, column).toLongLong(); }
    QVariant december(const QString& table, int id, const QString& column) {
        return kyuyo.scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [職員ID] = ? AND [計算月] = 12").arg(column, table),
                            {id});
    }
    yearend::StaffResult calcOne(int id) {
        QString name = QStringLiteral("山田 太郎");
        return yearend::NenchoKeisanStaff(kyuyo, syokuin, ctx, yearend::LoadNenchoShared(kyuyo, ctx), id, name);
    }

    int processingMonth = 202012;  // a subclass's constructor may choose another December
    QTemporaryDir dir;
    jet::Database kyuyo, syokuin, kihon;
    yearend::NenchoContext ctx;
};

}  // namespace pelkan::test
