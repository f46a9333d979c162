// The bonus rows of 賞与: a save and load round trip, the update of an existing row, the
// previous month's taxable pay and the setting of a bonus period over six months.
#include "bonus/BonusStore.h"
#include "bonus_db_fixture.h"

namespace pelkan::test {
namespace {

using namespace bonus;

class BonusStore : public BonusDb {};

BonusRow sampleRow() {
    BonusRow r;
    r.syokuinId = 7;
    r.simei = QStringLiteral("山田　太郎");
    r.keisanTuki = 7;
    r.santei = *monthly::parseAmount(QStringLiteral("2.345"));
    r.kyuyoKeisan = 1;
    r.iryoHoken = 1;
    r.nenkin = 1;
    r.kaigoHoken = 1;
    r.kinmuSyubetu = 2;
    r.syozoku = QStringLiteral("総務");
    r.keisanKubun = 2;
    r.fuyoSyaSu = 3;
    r.sikyu[1] = 750000;
    r.sikyu[10] = 750000;
    r.kojo[1] = 36900;
    r.kojo[20] = 135003;
    r.syotokuZei = 26228;
    r.syakaiHokenKei = 107775;
    r.kazeiTaisyo = 642225;
    r.sikyuGokei = 750000;
    r.kojoGokei = 135003;
    r.sasihiki = 614997;
    r.furikomi = 997;
    r.genkin = 614000;
    r.rodoHokenRyo = 2250;
    r.kaigoHokenRyo = 6750;
    r.bikou = QStringLiteral("夏季賞与");
    r.honpo = 300000;
    r.koyoHoken = 2;
    return r;
}

void expectSame(const BonusRow& a, const BonusRow& b) {
    EXPECT_EQ(a.syokuinId, b.syokuinId);
    EXPECT_EQ(a.simei, b.simei);
    EXPECT_EQ(a.keisanTuki, b.keisanTuki);
    EXPECT_EQ(a.santei, b.santei);
    EXPECT_EQ(a.kyuyoKeisan, b.kyuyoKeisan);
    EXPECT_EQ(a.iryoHoken, b.iryoHoken);
    EXPECT_EQ(a.nenkin, b.nenkin);
    EXPECT_EQ(a.kaigoHoken, b.kaigoHoken);
    EXPECT_EQ(a.kinmuSyubetu, b.kinmuSyubetu);
    EXPECT_EQ(a.syozoku, b.syozoku);
    EXPECT_EQ(a.haizoku, b.haizoku);
    EXPECT_EQ(a.keisanKubun, b.keisanKubun);
    EXPECT_EQ(a.fuyoSyaSu, b.fuyoSyaSu);
    for (int n = 1; n <= kLines; ++n) {
        EXPECT_EQ(a.sikyu[n].value_or(0), b.sikyu[n].value_or(0)) << "支給" << n;
        EXPECT_EQ(a.kojo[n].value_or(0), b.kojo[n].value_or(0)) << "控除" << n;
    }
    EXPECT_EQ(a.syotokuZei, b.syotokuZei);
    EXPECT_EQ(a.syakaiHokenKei, b.syakaiHokenKei);
    EXPECT_EQ(a.kazeiTaisyo, b.kazeiTaisyo);
    EXPECT_EQ(a.sikyuGokei, b.sikyuGokei);
    EXPECT_EQ(a.kojoGokei, b.kojoGokei);
    EXPECT_EQ(a.sasihiki, b.sasihiki);
    EXPECT_EQ(a.furikomi, b.furikomi);
    EXPECT_EQ(a.genkin, b.genkin);
    EXPECT_EQ(a.rodoHokenRyo, b.rodoHokenRyo);
    EXPECT_EQ(a.kaigoHokenRyo, b.kaigoHokenRyo);
    EXPECT_EQ(a.bikou, b.bikou);
    EXPECT_EQ(a.honpo, b.honpo);
    EXPECT_EQ(a.koyoHoken, b.koyoHoken);
}

TEST_F(BonusStore, SaveAndLoadRoundTrip) {
    kyuyo().execute(QStringLiteral("INSERT INTO [年調] ([職員ID], [年調]) VALUES (7, '調整')"));
    const BonusRow r = sampleRow();
    const SaveOutcome o = SaveBonusRow(kyuyo(), r);
    ASSERT_TRUE(o.written) << o.error.toStdString();
    const std::optional<BonusRow> back = LoadBonusRow(kyuyo(), 7, 7);
    ASSERT_TRUE(back);
    expectSame(r, *back);
    EXPECT_EQ(bonus(7, QStringLiteral("配属名")), QVariant());  // an empty name is stored as Null
    EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT [年調] FROM [年調] WHERE [職員ID] = 7")).toString(),
              QStringLiteral("未調整"));

    // Saved again: the same row is updated, never a second one added.
    BonusRow changed = r;
    changed.sikyu[1] = 800000;
    changed.bikou.reset();
    ASSERT_TRUE(SaveBonusRow(kyuyo(), changed).written);
    EXPECT_EQ(bonusRows(), 1);
    expectSame(changed, *LoadBonusRow(kyuyo(), 7, 7));
    EXPECT_FALSE(LoadBonusRow(kyuyo(), 7, 12));

    DeleteBonusRow(kyuyo(), 7, 7);
    EXPECT_EQ(bonusRows(), 0);
}

TEST_F(BonusStore, AConfirmedMarkReadsAsConfirmed) {
    kyuyo().execute(QStringLiteral("INSERT INTO [賞与] ([職員ID], [計算月], [計算区分]) VALUES (7, 7, -1)"));
    EXPECT_TRUE(LoadBonusRow(kyuyo(), 7, 7)->confirmed());
}

TEST_F(BonusStore, PreviousMonthsTaxablePay) {
    EXPECT_EQ(LoadPrevKazei(kyuyo(), 7, 7), 280000);
    EXPECT_EQ(LoadPrevKazei(kyuyo(), 7, 8), std::nullopt);  // no July row
    monthlyKazei(7, 12, 300000);
    EXPECT_EQ(LoadPrevKazei(kyuyo(), 7, 1), std::nullopt);  // December belongs to last year's data
}

TEST_F(BonusStore, PeriodOverSixMonthsIsKeptForItsBonusMonth) {
    EXPECT_FALSE(LoadOverSixMonths(kyuyo(), 202107));
    QString why;
    ASSERT_TRUE(SaveOverSixMonths(kyuyo(), 202107, true, &why)) << why.toStdString();
    EXPECT_TRUE(LoadOverSixMonths(kyuyo(), 202107));
    EXPECT_FALSE(LoadOverSixMonths(kyuyo(), 202112));
    ASSERT_TRUE(SaveOverSixMonths(kyuyo(), 202107, false, &why));
    EXPECT_FALSE(LoadOverSixMonths(kyuyo(), 202107));
}

}  // namespace
}  // namespace pelkan::test
