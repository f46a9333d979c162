#include "paymaster/PayMasterRecord.h"
#include "items/ItemTables.h"
#include "paymaster_fixture.h"
#include "support/UnitRules.h"

using namespace pelkan;
using pelkan::test::tankaRule;
using namespace pelkan::paymaster;

namespace {

class PayMasterRecord : public pelkan::test::PaymasterDb {
protected:
    void SetUp() override {
        PaymasterDb::SetUp();
        item(1, QStringLiteral("本給与額"), 3, 1);
        item(2, QStringLiteral("手当"), 1, 2);
        item(3, QStringLiteral("計算手当"), 2, 0, QStringLiteral("K1/3"));
        item(21, QStringLiteral("健保"), 6, 3);
        staff(7, "山田", 0, QStringLiteral("2020/04/30"));
        staff(8, "時給", 2, QStringLiteral("2019/10/01"), QStringLiteral("賃金"));
        ctx.serviceTo = QDate(2021, 5, 1);
        sharedSettings().ZangyoTankaJoken[0] = tankaRule({"1", "173", "0", "1"}, 1);
        sharedSettings().ZangyoTankaJoken[1] = tankaRule({"1", "160", "0", "1"}, 2);
        reset(20);
    }
    void reset(int meisaiSu) {
        ctx.setup = LoadKyuyoItems(kyuyo(), meisaiSu);
        v = PayMasterView{};
        v.boxes.resize(ctx.setup.boxCount());
    }
    PayMasterView load(qint32 id) {
        PayMasterView w = v;
        w.txtId = QString::number(id);
        const Outcome o = KyuyoMasterLoad(w, ctx);
        EXPECT_TRUE(o.ok) << o.message.toStdString();
        return w;
    }
    QVariant column(qint32 id, const QString& col) { return master(id, col); }

    RecordContext ctx;
    PayMasterView v;
};

}  // namespace

TEST_F(PayMasterRecord, NoRowShowsNewEmployeeDefaultsAndSaveCreatesIt) {
    PayMasterView w = load(7);
    EXPECT_EQ(w.genzaiSyokuinId, 7);
    EXPECT_EQ(w.name, QStringLiteral("山田　太郎"));
    EXPECT_EQ(w.lblKyuyo, kGekkyu);
    EXPECT_EQ(w.lblZei, QStringLiteral("甲欄"));
    EXPECT_EQ(w.keiken, QStringLiteral("1年1ヶ月"));
    for (const QString* t : {&w.syokyu, &w.syokyuSu, &w.yukyu, &w.yukyuZan, &w.syukei})
        EXPECT_EQ(*t, "0");
    EXPECT_EQ(w.tankaSansyutu, "1");
    EXPECT_EQ(w.boxes[0], "0");
    EXPECT_EQ(w.boxes[3], "");  // unnamed item
    EXPECT_EQ(w.boxes[20], "0");
    EXPECT_EQ(w.juminZei6, "");
    EXPECT_EQ(w.hokyuIndex, -1);
    EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [給与マスター]")).toInt(), 0);
    ASSERT_TRUE(KyuyoMasterSave(w, ctx).ok);
    EXPECT_EQ(column(7, QStringLiteral("氏名")), QStringLiteral("山田　太郎"));
    EXPECT_EQ(column(7, QStringLiteral("単価金額1")), 0);
    EXPECT_EQ(column(7, QStringLiteral("6月住民税")), 0);
}

TEST_F(PayMasterRecord, RoundTrip) {
    sharedSettings().YukyuFuyoTuki = 26;
    PayMasterView w = load(7);
    w.boxes[0] = "230,000";
    w.boxes[1] = "1,200";
    w.boxes[20] = " 9,800 ";
    w.syokyu = "4";
    w.syokyuSu = "2";
    w.yukyu = "10";
    w.yukyuZan = "";
    w.juminZei6 = "12,300";
    w.hokyu = "3";
    w.hokyuIndex = 2;
    w.kyu = "2";
    w.go = "15";
    w.keiyaku = "99";  // not 時給: stored as Null
    ApplyZangyo(w, ctx);
    ASSERT_TRUE(KyuyoMasterSave(w, ctx).ok);
    EXPECT_EQ(column(7, QStringLiteral("単価金額2")), 1200);
    EXPECT_EQ(column(7, QStringLiteral("控除金額1")), 9800);
    EXPECT_EQ(column(7, QStringLiteral("6月住民税")), 12300);
    EXPECT_EQ(column(7, QStringLiteral("残業集計額")), 231200);
    EXPECT_EQ(column(7, QStringLiteral("有給残日数")), 0);
    EXPECT_EQ(column(7, QStringLiteral("有給付与更新月")), 10);  // April + 6
    EXPECT_EQ(column(7, QStringLiteral("俸給表名")), QStringLiteral("俸給表Ⅲ"));
    EXPECT_TRUE(column(7, QStringLiteral("契約時間")).isNull());
    EXPECT_TRUE(column(7, QStringLiteral("日時割給")).isNull());
    EXPECT_EQ(column(7, QStringLiteral("普通残業単価")), 1671);  // 231200/173*1.25 = 1670.5 up

    v = PayMasterView{};
    v.boxes.resize(40);
    const PayMasterView r = load(7);
    EXPECT_EQ(r.boxes[0], "230,000");
    EXPECT_EQ(r.boxes[1], "1,200");
    EXPECT_EQ(r.boxes[20], "9,800");
    EXPECT_EQ(r.yukyu, "10.0");
    EXPECT_EQ(r.yukyuZan, "0.0");
    EXPECT_EQ(r.juminZei6, "12,300");
    EXPECT_EQ(r.hokyuIndex, 2);
    EXPECT_EQ(r.hokyu, "3");
    EXPECT_EQ(r.kyu, "2");
    EXPECT_EQ(r.go, "15");
    EXPECT_EQ(r.syukei, "231,200");
    EXPECT_EQ(r.futu, "1,671");
    EXPECT_FALSE(r.keiyakuVisible);
    ctx.quarterDays = true;
    EXPECT_EQ(load(7).yukyu, "10.00");
}

TEST_F(PayMasterRecord, HourlyContractHoursAndConditionRange) {
    PayMasterView w = load(8);
    EXPECT_EQ(w.comboTanka, (TankaEntries{{QStringLiteral("賃金"), 2}}));
    w.keiyaku = "1,60";  // read as the engine reads numbers: 160
    w.tankaSansyutu = "1";
    ASSERT_TRUE(KyuyoMasterSave(w, ctx).ok);
    EXPECT_EQ(column(8, QStringLiteral("契約時間")), 160);
    const PayMasterView r = load(8);
    EXPECT_TRUE(r.keiyakuVisible);
    EXPECT_EQ(r.keiyaku, "160");
    EXPECT_EQ(r.tankaSansyutu, "2");  // stored 1 lies outside the list 2..2
    PayMasterView e = r;
    e.keiyaku = "  ";
    ASSERT_TRUE(KyuyoMasterSave(e, ctx).ok);
    EXPECT_TRUE(column(8, QStringLiteral("契約時間")).isNull());
}

// An hour-paid employee with overtime shown first, then one whose pay or overtime code is Null
// or unknown: the labels go empty, and no unit price, contract hours or overtime price is
// worked out or stored from the labels of the one before.
TEST_F(PayMasterRecord, UnknownCodesShowEmptyLabelsNotThoseOfTheEmployeeBefore) {
    const struct {
        const char* what;
        QVariant kyuyoKeisan, zangyoKeisan;
        QString lblKyuyo, lblZangyo;
    } cases[] = {
        {"both Null", QVariant(), QVariant(), "", ""},
        {"both unknown", 7, 5, "", ""},
        {"pay known, overtime Null", 0, QVariant(), kGekkyu, ""},
        {"pay Null, overtime known", QVariant(), 1, "", kZangyoAri},
    };
    staff(9, "次", 0);
    for (const auto& c : cases) {
        syokuin().execute(QStringLiteral("UPDATE [計算区分] SET [給与計算] = ?, [残業計算] = ? WHERE [職員ID] = 9"),
                          {c.kyuyoKeisan, c.zangyoKeisan});
        kyuyo().execute(QStringLiteral("DELETE FROM [給与マスター]"));
        PayMasterView w = load(8);
        w.boxes[0] = "1,200";
        w.keiyaku = "160";
        ApplyZangyo(w, ctx);
        ASSERT_EQ(w.lblKyuyo, kJikyu) << c.what;
        ASSERT_FALSE(w.nitiji.isEmpty()) << c.what;
        ASSERT_FALSE(w.futu.isEmpty()) << c.what;
        v = w;
        PayMasterView n = load(9);
        EXPECT_EQ(n.lblKyuyo, c.lblKyuyo) << c.what;
        EXPECT_EQ(n.lblZangyo, c.lblZangyo) << c.what;
        EXPECT_EQ(n.nitiji, "") << c.what;
        EXPECT_EQ(n.futu, "") << c.what;
        EXPECT_EQ(n.keiyaku, "") << c.what;
        n.boxes[0] = "1,200";
        ApplyZangyo(n, ctx);
        ASSERT_TRUE(KyuyoMasterSave(n, ctx).ok) << c.what;
        EXPECT_TRUE(column(9, QStringLiteral("日時割給")).isNull()) << c.what;
        EXPECT_TRUE(column(9, QStringLiteral("契約時間")).isNull()) << c.what;
        EXPECT_EQ(column(9, QStringLiteral("普通残業単価")).isNull(), c.lblZangyo.isEmpty()) << c.what;
    }
}

TEST_F(PayMasterRecord, NullAmountsAndUnnamedItems) {
    // After the switch to 30 items the new columns of older rows hold Null.
    addAmountColumns21to26();
    kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価金額4]) VALUES (7, 5000, 4444)"));
    items::CompleteItemTable(kyuyo(), QStringLiteral("給与登録テーブル"), QStringLiteral("給与登録項目番号"), 52);
    item(21, QVariant(), 0);
    item(24, QStringLiteral("新手当"), 1);
    item(52, QStringLiteral("控除末"), 1);
    reset(30);
    PayMasterView w = load(7);
    EXPECT_EQ(w.boxes.size(), 52);
    EXPECT_EQ(w.boxes[0], "5,000");
    EXPECT_EQ(w.boxes[3], "");   // unnamed: a stored amount is not shown
    EXPECT_EQ(w.boxes[23], "0");  // Null of a named item
    EXPECT_EQ(w.boxes[51], "0");
    ASSERT_TRUE(KyuyoMasterSave(w, ctx).ok);
    EXPECT_EQ(column(7, QStringLiteral("単価金額4")), 0);
    for (int k = 21; k <= 26; ++k) {
        EXPECT_EQ(column(7, QStringLiteral("単価金額%1").arg(k)), 0) << k;
        EXPECT_EQ(column(7, QStringLiteral("控除金額%1").arg(k)), 0) << k;
    }
}

TEST_F(PayMasterRecord, SaveWritesOnlyTheEmployeeShown) {
    PayMasterView w = load(7);
    w.boxes[0] = "100";
    w.txtId = "12345";  // nobody has this number
    ASSERT_TRUE(KyuyoMasterLoad(w, ctx).ok);
    EXPECT_FALSE(w.genzaiSyokuinId);
    EXPECT_EQ(w.name, "");
    ASSERT_TRUE(KyuyoMasterSave(w, ctx).ok);
    EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [給与マスター]")).toInt(), 0);
}

TEST_F(PayMasterRecord, FailuresSaySoAndChangeNothing) {
    PayMasterView w = load(7);
    w.boxes[1] = "12a";
    Outcome o = KyuyoMasterSave(w, ctx);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, QStringLiteral("「手当」の金額が数値ではありません．"));
    w.boxes[1] = "";
    w.juminZei6 = "abc";
    EXPECT_FALSE(KyuyoMasterSave(w, ctx).ok);
    EXPECT_EQ(kyuyo().scalar(QStringLiteral("SELECT Count(*) FROM [給与マスター]")).toInt(), 0);

    w.juminZei6 = "";
    kyuyo().renameTable(QStringLiteral("給与マスター"), QStringLiteral("退避"));
    o = KyuyoMasterSave(w, ctx);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("基本データを登録できませんでした。")));
    PayMasterView before = w;
    before.txtId = "7";
    PayMasterView after = before;
    o = KyuyoMasterLoad(after, ctx);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("基本データを読み込めませんでした。")));
    EXPECT_EQ(after.boxes, before.boxes);
}
