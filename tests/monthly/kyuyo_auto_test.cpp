#include "monthly/KyuyoAuto.h"
#include "monthly/KyuyoScreen.h"
#include "monthly_fixture.h"

using namespace pelkan;
using namespace pelkan::monthly;

namespace {

class KyuyoAutoTest : public pelkan::test::MonthlyDb {
protected:
    void SetUp() override {
        MonthlyDb::SetUp();
        smallLayout();
        staff(1, QStringLiteral("月給"), 0);
        fullMaster(1, 250000);
        staff(2, QStringLiteral("時給"), 2);
        fullMaster(2, 1200);
        staff(3, QStringLiteral("年俸"), 3);
        fullMaster(3, 500000);
        staff(4, QStringLiteral("確定"), 0);
        fullMaster(4, 260000);
        MonthlyRow done;
        done.syokuinId = 4;
        done.simei = QStringLiteral("確定　太郎");
        done.keisanTuki = 4;
        done.keisanKubun = -1;
        done.kintai[1] = *parseAmount(QStringLiteral("18"));
        done.sikyu[1] = 260000;
        ASSERT_TRUE(SaveMonthlyRow(kyuyo(), done).written);
    }
    std::unique_ptr<KyuyoScreen> open() {
        ScreenHooks h;
        h.showMsg = [this](const QString& t) { messages << t; };
        h.askYesNo = [](const QString&) { return false; };
        h.setEnabled = [this](bool on) { enabled = on; };
        MonthlyContext ctx = ContextFrom(sharedSettings(), 2021, 4);
        ctx.meisaiSu = 24;
        auto s = std::make_unique<KyuyoScreen>(kyuyo(), syokuin(), ProfileH27(), ctx, PayDays{2021, 4, 25, 0},
                                               QStringLiteral("FrmKyu0_Parent_H27"), h);
        s->Open();
        return s;
    }
    double kintai1(qint32 id) { return monthly(id, 4, QStringLiteral("勤怠1")).toDouble(); }

    QStringList messages;
    bool enabled = true;
};

}  // namespace

TEST_F(KyuyoAutoTest, RunRegistersEveryListedEmployeeByPayType) {
    auto s = open();
    ASSERT_EQ(FindKyuyoAutoTarget(), s.get());
    EXPECT_EQ(CheckAutoRun(s.get(), QStringLiteral("20"), QStringLiteral("160.3")), QString());
    KyuyoAutoRun run(s.get(), QStringLiteral("20"), QStringLiteral("160.3"));
    while (run.step()) {
    }
    EXPECT_EQ(run.visited(), 4);
    EXPECT_DOUBLE_EQ(kintai1(1), 20.0);   // 月給: the days
    EXPECT_DOUBLE_EQ(kintai1(2), 160.3);  // 時給: the hours
    EXPECT_DOUBLE_EQ(kintai1(3), 0.0);    // 年俸: no value, the row as the screen made it
    EXPECT_DOUBLE_EQ(kintai1(4), 18.0);   // confirmed: left as stored
    EXPECT_EQ(run.locked(), 1);
    EXPECT_EQ(run.stored(), 3);
    EXPECT_EQ(s->dispId.toInt(), 4);
    EXPECT_EQ(s->model().state().kintai[1], parseAmount(QStringLiteral("18")));  // shown as stored, nothing typed

    // Each row was saved whole: its totals are those the chain gives when it is shown again.
    for (qint32 id : {1, 2, 3}) {
        s->txtId = QString::number(id);
        ASSERT_TRUE(s->ShowStaff());
        const MonthlyRow row = s->model().BuildRow();
        EXPECT_FALSE(s->hasUnsavedChanges()) << id;
        EXPECT_EQ(monthly(id, 4, QStringLiteral("支給合計")).toLongLong(), row.sikyuGokei) << id;
        EXPECT_EQ(monthly(id, 4, QStringLiteral("課税対象額")).toLongLong(), row.kazeiTaisyo) << id;
        EXPECT_EQ(monthly(id, 4, QStringLiteral("差引支給額")).toLongLong(), row.sasihiki) << id;
    }
}

TEST_F(KyuyoAutoTest, CancelStopsAfterTheEmployeeInHand) {
    auto s = open();
    KyuyoAutoRun run(s.get(), QStringLiteral("20"), QStringLiteral("8"));
    ASSERT_TRUE(run.step());
    ASSERT_TRUE(run.step());
    run.cancel();
    EXPECT_FALSE(run.step());
    EXPECT_EQ(run.visited(), 2);
    EXPECT_DOUBLE_EQ(kintai1(1), 20.0);   // saved when the second was shown
    EXPECT_EQ(monthlyRows(2), 0);         // still displayed, saved at the next save point
    EXPECT_EQ(s->dispId.toInt(), 2);
}

TEST_F(KyuyoAutoTest, RefusalsBeforeARun) {
    EXPECT_EQ(FindKyuyoAutoTarget(), nullptr);
    EXPECT_EQ(CheckAutoRun(nullptr, QStringLiteral("20"), QStringLiteral("8")), kMsgNoScreen);
    auto s = open();
    EXPECT_EQ(CheckAutoRun(s.get(), QStringLiteral(""), QStringLiteral("8")), kMsgSetBoth);
    EXPECT_EQ(CheckAutoRun(s.get(), QStringLiteral("20"), QStringLiteral("x")), kMsgSetBoth);
    EXPECT_EQ(CheckAutoRun(s.get(), QStringLiteral("20.8"), QStringLiteral("8")),
              QStringLiteral("「出勤日数」は８時間未満で設定して下さい．"));
    kintaiItem(1, QStringLiteral("出勤時間"), 3, 7);
    auto minutes = open();
    EXPECT_EQ(CheckAutoRun(minutes.get(), QStringLiteral("20"), QStringLiteral("160.7")),
              QStringLiteral("「出勤時間」は６０分未満で設定して下さい．"));
    kintaiItem(1, QStringLiteral("出勤日数"), 1, 0);
    auto none = open();
    EXPECT_EQ(CheckAutoRun(none.get(), QStringLiteral("20"), QStringLiteral("8")), kMsgNoSyukinRow);
    EnableKyu0Forms(false);
    EXPECT_FALSE(enabled);
    EnableKyu0Forms(true);
    EXPECT_TRUE(enabled);
}

// The end of a run, complete or stopped, stores the employee it showed last before the run says
// it has ended; a confirmed one stays as it was.
TEST_F(KyuyoAutoTest, TheEndOfARunStoresTheEmployeeShownLast) {
    auto s = open();
    KyuyoAutoRun stopped(s.get(), QStringLiteral("20"), QStringLiteral("160.3"));
    ASSERT_TRUE(stopped.step());
    ASSERT_TRUE(stopped.step());
    stopped.cancel();
    EXPECT_EQ(monthlyRows(2), 0);
    EXPECT_TRUE(stopped.finish());
    EXPECT_DOUBLE_EQ(kintai1(2), 160.3);
    EXPECT_FALSE(s->hasUnsavedChanges());

    KyuyoAutoRun complete(s.get(), QStringLiteral("21"), QStringLiteral("150"));
    while (complete.step()) {
    }
    EXPECT_TRUE(complete.finish());
    EXPECT_DOUBLE_EQ(kintai1(3), 0.0);   // 年俸: no value
    EXPECT_DOUBLE_EQ(kintai1(4), 18.0);  // confirmed, shown last: never stored
    EXPECT_DOUBLE_EQ(kintai1(1), 21.0);
}

// What a run says at its end, with rows a close had locked among those it went through.
TEST(KyuyoAutoEnd, SaysWhatItStoredAndWhatItLeftLocked) {
    const struct {
        int total, visited, stored, locked;
        bool whole, stopped;
        const char* text;
    } cases[] = {
        {4, 4, 4, 0, true, false, "一括登録を終了しました．．．"},
        {4, 4, 0, 4, true, false, "4人とも確定済のため，何も登録していません．"},
        {4, 4, 3, 1, true, false, "4人中3人を登録しました．確定済の1人は登録していません．"},
        {4, 2, 1, 1, true, true, "4人中1人まで登録し，中止しました．確定済の1人は登録していません．"},
        {4, 3, 1, 1, false, false, "4人中1人まで登録し，中止しました．確定済の1人は登録していません．"},
        {4, 2, 2, 0, true, true, "4人中2人まで登録し，中止しました．"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KyuyoAutoEndText(c.total, c.visited, c.stored, c.locked, c.whole, c.stopped), QString::fromUtf8(c.text))
            << c.text;
}
