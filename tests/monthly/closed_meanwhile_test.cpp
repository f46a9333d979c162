// A monthly screen opened before another program copy closed its month: whatever the clerk does
// then (a save, a move on, the batch going on to the next employee) writes nothing, says that the
// month was closed meanwhile and asks nothing, and the closed rows stay as the close left them.
#include "app/Close.h"
#include "common/ClosedPeriod.h"
#include "monthly/KyuyoAuto.h"
#include "two_clerks_fixture.h"

using namespace pelkan;
using namespace pelkan::monthly;

namespace {

using Clerk = pelkan::test::MonthlyClerk;

class ClosedMeanwhileMonthly : public pelkan::test::TwoClerkScreens {
protected:
    void SetUp() override {
        TwoClerkScreens::SetUp();
        staff(8, QStringLiteral("鈴木"), 0);
        fullMaster(8, 300000);
        // The absence priced at a day's pay, as the first-use steps set the rules.
        rule(1, 1, 21, 0, 1, 2);
        rule(3, 1, 160, 0, 1, 2);
    }
    void TearDown() override {
        b.screen.reset();
        TwoClerkScreens::TearDown();
    }
    // The month open for input, nothing of it stored yet.
    void month(int m, bool yearReady = false) {
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [年次更新] = ?"), {yearReady ? -1 : 0});
        processingMonth(2021, m);
    }
    // A screen of the processing month as the program holds it, on the connections given.
    void open(Clerk& c, jet::Database& k, jet::Database& s, int id) {
        const SharedSettings& set = sharedSettings();
        ScreenHooks h;
        h.showMsg = [this](const QString& t) { told << t; };
        h.askTitled = [](const QString&, const QString&) { return true; };
        makeScreen(c, k, s, set.GenzaiNendo, set.GenzaiGetu, h);
        c.screen->holdPeriod(PeriodOf(set));
        c.screen->Open();
        if (id) {
            c.screen->txtId = QString::number(id);
            ASSERT_TRUE(c.screen->ShowStaff());
        }
    }
    static void type(Clerk& c) {
        c.screen->model().state().kintai[3] = *parseAmount(QStringLiteral("3"));  // 欠勤 3
        c.screen->model().state().sikyu[4] = yen(25000);
        c.screen->model().SikyuEdited();
    }
    void store(int id) {
        Clerk setup;
        open(setup, kyuyo(), syokuin(), id);
        type(setup);
        ASSERT_TRUE(setup.screen->SaveKyuyo());
    }
    // What the close left: the month's rows, the pay masters' carry and the processing month.
    QString closed() {
        return pelkan::test::rowsAsText(kyuyo(), QStringLiteral("SELECT * FROM [給与（月次）] ORDER BY [職員ID], [計算月]"))
               + pelkan::test::rowsAsText(kyuyo(), QStringLiteral("SELECT * FROM [給与マスター] ORDER BY [職員ID]"))
               + pelkan::test::rowsAsText(kyuyo(), QStringLiteral("SELECT [現在年度], [現在月], [年次更新] FROM [事業所データ]"));
    }
    void expectToldClosed(const char* what, bool deletion = false) {
        ASSERT_EQ(told.size(), 1) << what;
        EXPECT_TRUE(told[0].contains(deletion ? QStringLiteral("山田　太郎さんの給与データは削除しませんでした")
                                              : QStringLiteral("山田　太郎さんの給与データは保存しませんでした")))
            << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("2021年%1月は、この画面を開いた後に").arg(sharedSettings().GenzaiGetu)))
            << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("月次更新されました"))) << told[0].toStdString();
    }

    Clerk b;
    QStringList told;
};

}  // namespace

// Today's fault: the save asked only the other-clerk question, and its No wrote 計算区分 0 and
// the new pay into the closed row, opening the month again.
TEST_F(ClosedMeanwhileMonthly, ASaveAfterTheCloseWritesNothingAndAsksNothing) {
    enum class Act { Save, NextEmployee, Delete };
    const struct {
        const char* what;
        int month;
        bool stored;  // the clerk's employee had a row before she opened him
        Act act;
        bool answer;  // what she would answer to any question
        bool closedBefore = false;  // December closed once already: only the row's lock tells
    } cases[] = {
        {"April closed, his row, F3, No", 4, true, Act::NextEmployee, false},
        {"April closed, his row, save, Yes", 4, true, Act::Save, true},
        {"April closed, his row, save, No", 4, true, Act::Save, false},
        {"April closed, a new row, save, No", 4, false, Act::Save, false},
        {"December closed (the month stays), his row, F3, Yes", 12, true, Act::NextEmployee, true},
        {"December closed, his row, save, No", 12, true, Act::Save, false},
        {"December closed, a new row, save, Yes", 12, false, Act::Save, true},
        {"December closed again, a row made since the first, save, No", 12, true, Act::Save, false, true},
        {"April closed, his row, F8 and Yes to its question", 4, true, Act::Delete, true},
        {"December closed, his row, F8 and Yes to its question", 12, true, Act::Delete, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        month(c.month, c.closedBefore);
        store(8);
        if (c.stored)
            store(7);
        told.clear();
        b = {};
        open(b, other->kyuyo, other->syokuin, 7);
        type(b);
        b.screen->model().state().bikou = QStringLiteral("Bの備考");
        b.answer = c.answer;

        ASSERT_EQ(app::monthlyCloseDatabase(kyuyo(), c.month), app::MonthlyCloseResult::Done);
        const QString asClosed = closed();
        if (c.act == Act::Delete) {
            b.screen->Delete();
            EXPECT_EQ(b.questions.size(), 1);  // its own question, answered Yes
        } else {
            EXPECT_FALSE(c.act == Act::Save ? b.screen->SaveKyuyo() : b.screen->Move(2));
            EXPECT_TRUE(b.questions.isEmpty());
        }
        expectToldClosed(c.what, c.act == Act::Delete);
        EXPECT_EQ(closed(), asClosed);
        // The entries went with the refusal: leaving the screen now meets nothing more.
        EXPECT_FALSE(b.screen->displayed());
        EXPECT_TRUE(b.screen->SaveKyuyo());
        EXPECT_EQ(told.size(), 1);
        EXPECT_EQ(closed(), asClosed);
    }
}

// The batch going on over a month closed under it stops at the first employee it would store,
// with nothing of it written.
TEST_F(ClosedMeanwhileMonthly, TheBatchStopsWithNothingWritten) {
    month(4);
    store(7);
    store(8);
    open(b, other->kyuyo, other->syokuin, 0);
    KyuyoAutoRun run(b.screen.get(), QStringLiteral("20"), QStringLiteral("160"));
    ASSERT_TRUE(run.step());  // 山田 registered on the screen, not stored yet
    ASSERT_EQ(app::monthlyCloseDatabase(kyuyo(), 4), app::MonthlyCloseResult::Done);
    const QString asClosed = closed();
    EXPECT_FALSE(run.step());
    EXPECT_EQ(run.stored(), 0);
    EXPECT_FALSE(run.finish());  // the run ended on a refused save
    expectToldClosed("batch");
    EXPECT_EQ(closed(), asClosed);
}

// What the refusal must not take away: a forced edit of a row locked before the screen opened
// (December, closed and open again for corrections), and saves while nothing closed.
TEST_F(ClosedMeanwhileMonthly, SavesOfAnOpenPeriodStillWrite) {
    month(12);
    store(7);
    ASSERT_EQ(app::monthlyCloseDatabase(kyuyo(), 12), app::MonthlyCloseResult::Done);
    LoadJigyosyoData();
    ASSERT_TRUE(sharedSettings().NenjiKousinFlag);
    open(b, other->kyuyo, other->syokuin, 7);
    ASSERT_TRUE(b.screen->kakutei());
    b.screen->ForcedEdit();
    b.screen->model().state().sikyu[4] = yen(31000);
    b.screen->model().SikyuEdited();
    EXPECT_TRUE(b.screen->SaveKyuyo());
    EXPECT_EQ(monthly(7, 12, QStringLiteral("支給4")).toLongLong(), 31000);
    EXPECT_TRUE(told.isEmpty());
}
