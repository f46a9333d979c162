// A bonus screen opened before another program copy closed the month or the year: a save then
// writes nothing, says which close came meanwhile and asks nothing, and the rows stay as the
// close left them.
#include "app/Close.h"
#include "bonus/SyoyoScreen.h"
#include "bonus_db_fixture.h"
#include "common/ClosedPeriod.h"
#include "platform/db/Database.h"
#include "support/TwoClerks.h"

#include <optional>

using namespace pelkan;
using namespace pelkan::bonus;

namespace {

using Clerk = pelkan::test::Clerk<SyoyoScreen>;

class ClosedMeanwhileBonus : public pelkan::test::BonusDb {
protected:
    void SetUp() override {
        BonusDb::SetUp();
        monthlyKazei(7, 7, 300000);  // July's pay row, which the monthly close locks
        other.emplace(kyuyo(), syokuin());
    }
    void TearDown() override {
        b.screen.reset();
        other.reset();
        BonusDb::TearDown();
    }
    void open(Clerk& c, jet::Database& k, jet::Database& s) {
        SyoyoContext ctx;
        ctx.year = sharedSettings().GenzaiNendo;
        ctx.month = sharedSettings().GenzaiGetu;
        ctx.meisaiSu = 24;
        ctx.syoyoDates = sharedSettings().SyoyoSikyuDate;
        SyoyoHooks h;
        h.askYesNo = c.ask();
        h.showMsg = [this](const QString& t) { told << t; };
        c.screen = std::make_unique<SyoyoScreen>(k, s, ProfileH27(), ctx, BonusSettings{}, h);
        c.screen->holdPeriod(PeriodOf(sharedSettings()));
        c.screen->Open();
        c.screen->txtId = QStringLiteral("7");
        ASSERT_TRUE(c.screen->ShowStaff());
    }
    QString rows() {
        return pelkan::test::rowsAsText(kyuyo(), QStringLiteral("SELECT * FROM [賞与] ORDER BY [職員ID], [計算月]"))
               + pelkan::test::rowsAsText(kyuyo(), QStringLiteral("SELECT * FROM [給与（月次）] ORDER BY [職員ID], [計算月]"))
               + pelkan::test::rowsAsText(kyuyo(), QStringLiteral("SELECT [現在年度], [現在月], [年次更新] FROM [事業所データ]"));
    }

    std::optional<pelkan::test::OtherConnections> other;
    Clerk b;
    QStringList told;
};

}  // namespace

TEST_F(ClosedMeanwhileBonus, ASaveAfterTheCloseWritesNothingAndAsksNothing) {
    const struct {
        const char* what;
        bool yearly;
        bool stored;
        bool answer;
        const char* says;
    } cases[] = {
        {"July closed, his bonus, No", false, true, false, "2021年7月は、この画面を開いた後に他の画面または他のパソコンで月次更新されました"},
        {"July closed, a new bonus, Yes", false, false, true, "2021年7月は、この画面を開いた後に他の画面または他のパソコンで月次更新されました"},
        {"the year closed, his bonus, Yes", true, true, true, "2021年は、この画面を開いた後に他の画面または他のパソコンで年次更新されました"},
        {"the year closed, a new bonus, No", true, false, false, "2021年は、この画面を開いた後に他の画面または他のパソコンで年次更新されました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
        kyuyo().execute(QStringLiteral("UPDATE [給与（月次）] SET [計算区分] = 0"));
        processingMonth(2021, 7);
        if (c.stored) {
            Clerk setup;
            open(setup, kyuyo(), syokuin());
            setup.screen->SikyuLeft(4, QStringLiteral("500"));
            ASSERT_TRUE(setup.screen->SaveSyoyo());
        }
        told.clear();
        b = {};
        open(b, other->kyuyo, other->syokuin);
        b.screen->SikyuLeft(4, QStringLiteral("1,000"));
        b.screen->SetBikou(QStringLiteral("Bの備考"));
        b.answer = c.answer;
        if (c.yearly)
            app::yearlyCloseDatabase(kyuyo());
        else
            ASSERT_EQ(app::monthlyCloseDatabase(kyuyo(), 7), app::MonthlyCloseResult::Done);
        const QString asClosed = rows();

        EXPECT_FALSE(b.screen->SaveSyoyo());
        EXPECT_TRUE(b.questions.isEmpty());
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("山田　太郎さんの賞与データは保存しませんでした"))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QString::fromUtf8(c.says))) << told[0].toStdString();
        EXPECT_EQ(rows(), asClosed);
        EXPECT_FALSE(b.screen->displayed());
        // The entries went with the refusal: leaving the screen now meets nothing more.
        EXPECT_TRUE(b.screen->SaveSyoyo());
        EXPECT_EQ(told.size(), 1);
        EXPECT_EQ(rows(), asClosed);
    }
}
