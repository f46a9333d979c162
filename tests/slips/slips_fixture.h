#pragma once
// The delivered databases brought up to date as start-up does, processing month December 2020,
// with helpers that add departments, assignments, employees and their year-end rows.
#include "common/Databases.h"
#include "platform/db/Database.h"
#include "support/DeliveredDatabases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace slips_test {

struct Employee {
    int id;
    QString sei, mei = QStringLiteral("太郎");
    QString syozoku = QStringLiteral("総務"), haizoku = QStringLiteral("本社");
    int uchidasi = 0;  // 打出区分
    QVariant birth = QStringLiteral("S55/05/05");
    QVariant taisyoku = QVariant();  // 退職年月日
    qint64 sousiharai = 3600000;
    bool decemberPay = true;  // a December salary row, which the adjustment takes
};

class SlipDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const auto d = pelkan::test::openDeliveredDatabases(dir.path(), 202012);
        kyuyo = d.kyuyo;
        syokuin = d.syokuin;
        kihon = d.kihon;
        kyuyo.execute(QStringLiteral("UPDATE [事業所データ] SET [事業所名] = '北海商店', [住所１] = '札幌市中央区1-1', "
                                     "[住所２] = '北海ビル3F', [電話番号] = '011-222-3333'"));
        for (const auto& [id, name] : {std::pair{1, QStringLiteral("総務")}, std::pair{2, QStringLiteral("営業")}})
            kihon.execute(QStringLiteral("INSERT INTO [所属マスター] ([所属ID], [所属名]) VALUES (?, ?)"), {id, name});
        kihon.execute(QStringLiteral("INSERT INTO [配属マスター] ([配属ID], [配属名]) VALUES (7, '本社')"));
    }
    void TearDown() override {
        kyuyo.close();
        syokuin.close();
        kihon.close();
    }

    // The four staff rows and, unless told otherwise, the year-end row.
    void add(const Employee& e, bool nenchoRow = true) {
        syokuin.execute(QStringLiteral("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ], [性別], [生年月日], [住所１], "
                                       "[所属名], [配属名], [入職年月日], [退職年月日], [勤務形態]) "
                                       "VALUES (?, ?, ?, 'ﾔﾏﾀﾞ', 0, ?, '札幌市北区2-2', ?, ?, '2000/4/1', ?, 0)"),
                        {e.id, e.sei, e.mei, e.birth, e.syozoku, e.haizoku, e.taisyoku});
        syokuin.execute(QStringLiteral("INSERT INTO [計算区分] ([職員ID], [在職状況], [税金欄]) VALUES (?, 0, 1)"), {e.id});
        syokuin.execute(QStringLiteral("INSERT INTO [家族区分] ([職員ID], [配偶者], [老人扶養], [同居老親等], [その他扶養者], "
                                       "[特定扶養者], [特別障害者], [同居特別障害者], [一般障害者]) "
                                       "VALUES (?, 2, 0, 0, 1, 0, 0, 0, 0)"),
                        {e.id});
        syokuin.execute(QStringLiteral("INSERT INTO [本人区分] ([職員ID], [障害者], [勤労学生], [特寡婦], [寡夫婦]) "
                                       "VALUES (?, 0, 0, 0, 0)"),
                        {e.id});
        if (nenchoRow) nencho(e);
        if (e.decemberPay)
            kyuyo.execute(QStringLiteral("INSERT INTO [給与（月次）] ([職員ID], [氏名], [計算月]) VALUES (?, ?, 12)"),
                          {e.id, e.sei + QStringLiteral(" ") + e.mei});
    }
    void nencho(const Employee& e) {
        kyuyo.execute(QStringLiteral("INSERT INTO [年調] ([職員ID], [氏名], [所属名], [打出区分], [総支払額], [給与控除後], "
                                     "[各種控除計], [差引年税額], [源泉所得税計], [年税額], [社保控除計]) "
                                     "VALUES (?, ?, ?, ?, ?, 2400000, 900000, 45600, 51000, 45600, 480000)"),
                      {e.id, e.sei + QStringLiteral(" ") + e.mei, e.syozoku, e.uchidasi, e.sousiharai});
    }
    QVariant nenchoValue(int id, const QString& column) {
        return kyuyo.scalar(QStringLiteral("SELECT [%1] FROM [年調] WHERE [職員ID] = ?").arg(column), {id});
    }

    QTemporaryDir dir;
    jet::Database kyuyo, syokuin, kihon;
};

}  // namespace slips_test
