#include "paymaster_fixture.h"
#include "paymaster/PayMasterRecord.h"
#include "support/UnitRules.h"
#include "platform/db/JetError.h"
#include "platform/db/Native.h"

using namespace pelkan;
using pelkan::test::tankaRule;
using namespace pelkan::paymaster;

namespace {

// A setup of the given count with every item unregistered; boxes to match, all empty.
ItemSetup setupOf(int meisaiSu) {
    ItemSetup s;
    s.meisaiSu = meisaiSu;
    for (int i = 0; i < s.boxCount(); ++i)
        s.items << PayItem{};
    return s;
}
void named(ItemSetup& s, int no, int nyuryoku, int zangyo = 0, const QString& siki = {}) {
    s.items[no - 1] = PayItem{QStringLiteral("項目"), nyuryoku, zangyo, siki.isEmpty() ? QVariant() : QVariant(siki)};
}

}  // namespace

TEST(PayCalcFormat, AmountsAndNumbers) {
    EXPECT_EQ(FormatAmount(Currency::fromYen(1234567)), "1,234,567");
    EXPECT_EQ(FormatAmount(Currency::fromYen(-5000)), "-5,000");
    EXPECT_EQ(FormatAmount(Currency::fromDouble(12.5)), "13");
    EXPECT_EQ(FormatAmount(Currency::fromDouble(-12.5)), "-13");
    EXPECT_EQ(FormatAmount(Currency()), "0");
    EXPECT_EQ(ReadNumber(" 1,200 "), 1200);
    EXPECT_EQ(ReadNumber("-12.6"), -12.6);
    EXPECT_FALSE(ReadNumber("abc"));
    EXPECT_FALSE(ReadNumber(""));
}

// The captions show unrounded figures a half away from zero (ordinary price) or to the even
// yen (late-night price), below zero as well.
TEST(PayCalcFormat, WholeYenOfAFigure) {
    struct Case {
        double x;
        qint64 away, even;
    };
    const Case cases[] = {{1994.5, 1995, 1994}, {1995.5, 1996, 1996}, {1661.8497, 1662, 1662}, {-2.5, -3, -2},
                          {-3.5, -4, -4},       {-0.25, 0, 0},        {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Currency::fromDouble(c.x).toYen(Rounding::HalfAwayFromZero), c.away) << c.x;
        EXPECT_EQ(Currency::fromDouble(c.x).toYen(Rounding::HalfEven), c.even) << c.x;
    }
}

TEST(PayCalcKeisan, FormulaItems) {
    struct Case {
        const char* what;
        QString kyuyo;
        QString siki;
        QString expected;
    };
    const Case cases[] = {
        {"K1/3 rounds down", kGekkyu, "K1/3", "83,333"},
        {"-0.5 rounds down to -1", kGekkyu, "-0.5", "-1"},
        {"daily staff", kNikkyu, "K1/3", "0"},
        {"hourly staff", kJikyu, "K1/3", "0"},
        {"yearly staff", kNenpo, "K1/3", "0"},
        {"syntax error keeps the box", kGekkyu, "K1/*3", "7"},
        {"an unknown name keeps the box", kGekkyu, "X9 + 1", "7"},
        {"Jet functions", kGekkyu, "IIf(K1>200000, 1000, 0) + Int(K1/7)", "36,714"},
    };
    for (const Case& c : cases) {
        ItemSetup s = setupOf(20);
        named(s, 1, 1);
        named(s, 2, 2, 0, c.siki);
        QStringList boxes(40);
        boxes[0] = "250,000";
        boxes[1] = "7";
        Keisan(s, c.kyuyo, boxes);
        EXPECT_EQ(boxes[1], c.expected) << c.what;
        EXPECT_EQ(boxes[0], "250,000") << c.what;
    }
}

TEST(PayCalcKeisan, FormulasSeeTypedAmountsOnly) {
    ItemSetup s = setupOf(20);
    named(s, 1, 1);
    named(s, 2, 2, 0, "K1*2");
    named(s, 3, 2, 0, "Nz(K2, 5) + 1");  // K2 is a formula: it has no value here
    s.items[3] = PayItem{QString(), 2, 0, QStringLiteral("99")};  // unregistered: never evaluated
    named(s, 21, 2, 0, "123");                                      // deductions never take part
    QStringList boxes(40);
    boxes[0] = "100";
    boxes[1] = "999";
    boxes[3] = "4";
    boxes[20] = "8";
    Keisan(s, kGekkyu, boxes);
    EXPECT_EQ(boxes[1], "200");
    EXPECT_EQ(boxes[2], "6");
    EXPECT_EQ(boxes[3], "4");
    EXPECT_EQ(boxes[20], "8");
}

TEST(PayCalcKeisan, ItemRangeByPayslipCount) {
    struct Case {
        int meisaiSu;
        QString expected;  // K21 + K26 + K27 seen by a formula in item 1
    };
    // K27..K30 are never written; with 20 or 24 items K21..K26 belong to deductions.
    const Case cases[] = {{20, "0"}, {24, "0"}, {30, "47"}};
    for (const Case& c : cases) {
        ItemSetup s = setupOf(c.meisaiSu);
        named(s, 1, 2, 0, "Nz(K21,0) + Nz(K26,0) + Nz(K27,0)");
        for (int i = 2; i <= s.boxCount(); ++i)
            named(s, i, 1);
        QStringList boxes(s.boxCount());
        for (int i = 2; i <= s.boxCount(); ++i)
            boxes[i - 1] = QString::number(i);
        Keisan(s, kGekkyu, boxes);
        EXPECT_EQ(boxes[0], c.expected) << c.meisaiSu;
    }
}

TEST(PayCalcZangyo, RoundingCodes) {
    SharedSettings st;
    st.FutuZangyoRitu = 1250;
    st.SinyaZangyoRitu = 1500;
    ItemSetup s = setupOf(20);
    named(s, 1, 3, 1);
    named(s, 2, 1, 2);
    named(s, 3, 1, 0);
    named(s, 4, 1, 1);                          // empty box adds nothing
    s.items[4] = PayItem{QString(), 1, 1, {}};  // unregistered adds nothing
    QStringList boxes(40);
    boxes[0] = "200,000";
    boxes[1] = "30,000";
    boxes[2] = "10,000";
    boxes[4] = "9,999";
    {
        st.ZangyoTankaJoken[0] = tankaRule({"1", "173", "0", "1"}, 0);
        const ZangyoFigures f = ZangyoValues(s, AmountsOf(boxes), {PayType::Gekkyu, 1}, st);
        EXPECT_EQ(f.base, Currency::fromYen(230000));
        EXPECT_NEAR(f.futu->raw(), 16618500, 50);
        EXPECT_NEAR(f.sinya->raw(), 19942200, 50);
    }
    struct Case {
        int hasu;
        QString futu, sinya;
    };
    const Case cases[] = {{0, "1,662", "1,994"}, {1, "1,662", "1,995"}, {2, "1,661", "1,994"}, {3, "1,662", "1,994"}};
    for (const Case& c : cases) {
        st.ZangyoTankaJoken[0] = tankaRule({"1", "173", "0", "1"}, c.hasu);
        const ZangyoResult r = Zangyo(s, boxes, {kGekkyu, kZangyoAri, "1"}, st);
        EXPECT_EQ(r.syukei, "230,000") << c.hasu;
        EXPECT_EQ(r.futu, c.futu) << c.hasu;
        EXPECT_EQ(r.sinya, c.sinya) << c.hasu;
        EXPECT_EQ(r.nitiji, "") << c.hasu;
    }
    st.ZangyoTankaJoken[0] = tankaRule({"1", "173", "0", "1"}, 1);
    const ZangyoResult nashi = Zangyo(s, boxes, {kGekkyu, QStringLiteral("残業無"), "1"}, st);
    EXPECT_EQ(nashi.syukei, "230,000");
    EXPECT_EQ(nashi.futu, "");
    EXPECT_EQ(nashi.sinya, "");
}

// Awkward rules on the unit prices of hour-paid staff (pay item 1 is also the overtime base),
// each rounding kind. The figures were worked out apart with exact fractions, the value of the
// rule (times the premium) taken to four places once, then rounded by 端数.
TEST(PayCalcZangyo, AwkwardRulesAgainstFiguresComputedApart) {
    struct Case {
        const char* what;
        qint64 amount;
        TankaJoken rule;  // 数値1..数値4, 端数
        qint64 unit, futu, sinya;  // in ten-thousandths
    };
    const Case cases[] = {
        {"a division that does not end, none", 200000, tankaRule({"1", "173", "0", "1"}, 0), 11560694, 14450867, 17341040},
        {"a division that does not end, up", 200000, tankaRule({"1", "173", "0", "1"}, 1), 11570000, 14460000, 17350000},
        {"a division that does not end, down", 200000, tankaRule({"1", "173", "0", "1"}, 2), 11560000, 14450000, 17340000},
        {"a division that does not end, half up", 200000, tankaRule({"1", "173", "0", "1"}, 3), 11560000, 14450000, 17340000},
        {"an exact whole result, up", 173000, tankaRule({"1", "173", "0", "1"}, 1), 10000000, 12500000, 15000000},
        {"a third times three is whole, down", 1000, tankaRule({"1", "3", "0", "3"}, 2), 10000000, 12500000, 15000000},
        {"a third times three is whole, up", 1000, tankaRule({"1", "3", "0", "3"}, 1), 10000000, 12500000, 15000000},
        {"an exact half, half up", 2001, tankaRule({"1", "2", "0", "1"}, 3), 10010000, 12510000, 15010000},
        {"a half binary fractions miss, half up", 10, tankaRule({"1", "1", "0", "1.15"}, 3), 120000, 140000, 170000},
        {"weeks and hours, up", 250000, tankaRule({"12", "52", "0", "0.025"}, 1), 14430000, 18030000, 21640000},
        {"a negative addend, down", 9001, tankaRule({"1", "8", "-0.5", "1"}, 2), 11240000, 14050000, 16860000},
        {"thirds unrounded", 100000, tankaRule({"1", "3", "0", "1"}, 0), 333333333, 416666667, 500000000},
    };
    SharedSettings st;
    st.FutuZangyoRitu = 1250;
    st.SinyaZangyoRitu = 1500;
    ItemSetup s = setupOf(20);
    named(s, 1, 3, 1);
    for (const Case& c : cases) {
        st.ZangyoTankaJoken[0] = c.rule;
        QList<std::optional<Currency>> amounts(40);
        amounts[0] = Currency::fromYen(c.amount);
        const ZangyoFigures f = ZangyoValues(s, amounts, {PayType::Jikyu, 1}, st);
        EXPECT_EQ(f.unit, Currency::fromRaw(c.unit)) << c.what;
        EXPECT_EQ(f.futu, Currency::fromRaw(c.futu)) << c.what;
        EXPECT_EQ(f.sinya, Currency::fromRaw(c.sinya)) << c.what;
    }
}

TEST(PayCalcZangyo, DailyHourlyAndRefusedConditions) {
    SharedSettings st;
    st.FutuZangyoRitu = 1250;
    st.SinyaZangyoRitu = 1500;
    st.NitigakuTankaJoken[0] = tankaRule({"1", "8", "0", "1"}, 1);
    st.ZangyoTankaJoken[0] = tankaRule({"1", "173", "0", "1"}, 2);
    ItemSetup s = setupOf(20);
    named(s, 1, 3, 1);
    QStringList boxes(40);
    boxes[0] = "9,001";
    // Daily staff: the daily rule's rounding (up) rounds the overtime prices too.
    ZangyoResult r = Zangyo(s, boxes, {kNikkyu, kZangyoAri, "1"}, st);
    EXPECT_EQ(r.nitiji, "1,126");
    EXPECT_EQ(r.futu, "66");   // 9001/173*1.25 = 65.04 up
    EXPECT_EQ(r.sinya, "79");  // 78.04 up
    st.NitigakuTankaJoken[0].hasu = 2;
    EXPECT_EQ(Zangyo(s, boxes, {kNikkyu, kZangyoAri, "1"}, st).nitiji, "1,125");
    // Hourly staff: the overtime rule over pay item 1, rounded by the overtime rule.
    EXPECT_EQ(Zangyo(s, boxes, {kJikyu, kZangyoAri, "1"}, st).nitiji, "52");
    EXPECT_EQ(Zangyo(s, boxes, {kGekkyu, kZangyoAri, "1"}, st).nitiji, "");
    // No condition: nothing is computed.
    r = Zangyo(s, boxes, {kNikkyu, kZangyoAri, "x"}, st);
    EXPECT_EQ(r.nitiji, "0");
    EXPECT_EQ(r.futu, "");
    EXPECT_EQ(r.sinya, "0");
    // A rule dividing by zero computes nothing instead of an undefined value.
    st.ZangyoTankaJoken[0] = tankaRule({"1", "0", "0", "1"}, 2);
    r = Zangyo(s, boxes, {kJikyu, kZangyoAri, "1"}, st);
    EXPECT_EQ(r.nitiji, "0");
    EXPECT_EQ(r.futu, "");
    EXPECT_FALSE(CheckTankaRule(st.ZangyoTankaJoken[0]).isEmpty());
    EXPECT_TRUE(CheckTankaRule(st.NitigakuTankaJoken[0]).isEmpty());
}

TEST(PayCalcYukyu, RenewalMonth) {
    struct Case {
        int setting;
        std::optional<int> hire;
        QVariant month;
    };
    const Case cases[] = {{26, 9, 3},  {26, 6, 12}, {26, 7, 1},  {20, 5, 5},  {4, 11, 4},  {0, 3, 0},
                          {26, 10, 4}, {26, 3, 9},  {26, 12, 6}, {43, 12, 11}, {50, 1, 7}, {13, 1, 6},
                          {26, std::nullopt, QVariant()}, {4, std::nullopt, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(YukyuFuyoMonth(c.setting, c.hire), c.month) << c.setting << " " << c.hire.value_or(-1);
    for (int setting = 13; setting <= 60; ++setting)
        for (int hire = 1; hire <= 12; ++hire) {
            const int m = YukyuFuyoMonth(setting, hire).toInt();
            EXPECT_TRUE(m >= 1 && m <= 12) << setting << " " << hire;
        }
}

TEST(PayCalcTanka, EntriesBySiharaiKamoku) {
    using E = TankaEntries;
    EXPECT_EQ(TankaEntriesFor(QStringLiteral("賃金"), true), (E{{"賃金", 2}}));
    EXPECT_EQ(TankaEntriesFor(QStringLiteral("俸給"), true), (E{{"俸給(8H)", 1}, {"俸給(10H)", 3}}));
    EXPECT_EQ(TankaEntriesFor(QStringLiteral("俸給"), false), (E{{"俸給(8H)", 1}}));
    EXPECT_EQ(TankaEntriesFor(QVariant(), false), (E{{"俸給(8H)", 1}, {"賃金", 2}}));
}

using PayCalcDb = pelkan::test::PaymasterDb;

TEST_F(PayCalcDb, CheckHokyu10H) {
    EXPECT_FALSE(CheckHokyu10H(kyuyo()));  // delivered row ID 5 holds zeros
    rule(5, 8, 10, 0, 1, 0);
    EXPECT_TRUE(CheckHokyu10H(kyuyo()));
    rule(5, 8, 0, 0, 1, 0);
    EXPECT_FALSE(CheckHokyu10H(kyuyo()));
    kyuyo().execute(QStringLiteral("DELETE FROM [単価算出条件] WHERE [ID] = 5"));
    EXPECT_FALSE(CheckHokyu10H(kyuyo()));
}

TEST_F(PayCalcDb, UpdateYukyuFuyoTukiWritesEveryMaster) {
    staff(1, "九月", 0, QStringLiteral("2019/09/15"));
    staff(2, "六月", 0, QStringLiteral("2018/06/01"));
    staff(3, "無し", 0, QVariant());
    staff(4, "未登録", 0, QStringLiteral("2018/01/01"));  // no pay master: none is created
    for (int id : {1, 2, 3, 9})
        kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [有給付与更新月]) VALUES (?, 7)"), {id});
    EXPECT_EQ(UpdateYukyuFuyoTuki(kyuyo(), syokuin(), 26), 3);
    auto month = [this](int id) {
        return kyuyo().scalar(QStringLiteral("SELECT [有給付与更新月] FROM [給与マスター] WHERE [職員ID] = ?"), {id});
    };
    EXPECT_EQ(month(1), 3);
    EXPECT_EQ(month(2), 12);
    EXPECT_TRUE(month(3).isNull());
    EXPECT_EQ(month(9), 7);  // no staff row: not touched
    EXPECT_TRUE(month(4).isNull());
    EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [給与マスター]")).toInt(), 4);
    UpdateYukyuFuyoTuki(kyuyo(), syokuin(), 4);
    EXPECT_EQ(month(3), 4);
}

// A write refused part-way leaves every master's month as it was, not some of them renewed.
TEST_F(PayCalcDb, UpdateYukyuFuyoTukiIsAllOrNothing) {
    staff(1, "九月", 0, QStringLiteral("2019/09/15"));
    staff(2, "六月", 0, QStringLiteral("2018/06/01"));
    for (int id : {1, 2})
        kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [有給付与更新月]) VALUES (?, 7)"), {id});
    jet::executeNative(kyuyo(), QStringLiteral("CREATE TRIGGER refuse2 BEFORE UPDATE ON \"給与マスター\" WHEN NEW.\"職員ID\" = 2 "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(UpdateYukyuFuyoTuki(kyuyo(), syokuin(), 26), jet::JetError);
    for (int id : {1, 2})
        EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT [有給付与更新月] FROM [給与マスター] WHERE [職員ID] = ?"), {id}).toInt(), 7) << id;
    EXPECT_FALSE(kyuyo().inTransaction());
}
