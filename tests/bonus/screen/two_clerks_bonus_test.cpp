// Two clerks with one employee's bonus on their screens, each on a connection of her own:
// whoever saves second is told that the other saved meanwhile, and chooses.
#include "bonus/SyoyoScreen.h"
#include "bonus_db_fixture.h"
#include "platform/db/Database.h"
#include "support/TwoClerks.h"

#include <optional>

using namespace pelkan;
using namespace pelkan::bonus;

namespace {

using Clerk = pelkan::test::Clerk<SyoyoScreen>;

class TwoClerksBonus : public pelkan::test::BonusDb {
protected:
    void SetUp() override {
        BonusDb::SetUp();
        other.emplace(kyuyo(), syokuin());
    }
    void TearDown() override {
        a.screen.reset();
        b.screen.reset();
        other.reset();
        BonusDb::TearDown();
    }
    void open(Clerk& c, jet::Database& k, jet::Database& s) {
        SyoyoContext ctx;
        ctx.year = 2021;
        ctx.month = 7;
        ctx.meisaiSu = 24;
        ctx.syoyoDates = sharedSettings().SyoyoSikyuDate;
        SyoyoHooks h;
        h.askYesNo = c.ask();
        c.screen = std::make_unique<SyoyoScreen>(k, s, ProfileH27(), ctx, BonusSettings{}, h);
        c.screen->Open();
        c.screen->txtId = QStringLiteral("7");
        ASSERT_TRUE(c.screen->ShowStaff());
    }
    qint64 storedSonota() { return bonus(7, QStringLiteral("支給4")).toLongLong(); }
    QString storedNote() { return bonus(7, QStringLiteral("備考")).toString(); }

    std::optional<pelkan::test::OtherConnections> other;
    Clerk a, b;
};

}  // namespace

TEST_F(TwoClerksBonus, TheSecondSaveIsToldAndTheClerkChooses) {
    const pelkan::test::SaveOrder cases[] = {
        {"row, A then B, B sees A's", true, true, true},   {"row, A then B, B keeps hers", true, true, false},
        {"row, B then A, A sees B's", true, false, true},  {"row, B then A, A keeps hers", true, false, false},
        {"new, A then B, B keeps hers", false, true, false},
    };
    for (const pelkan::test::SaveOrder& c : cases) {
        SCOPED_TRACE(c.what);
        kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
        if (c.storedBefore) {
            Clerk setup;
            open(setup, kyuyo(), syokuin());
            setup.screen->SikyuLeft(4, QStringLiteral("500"));
            ASSERT_TRUE(setup.screen->SaveSyoyo());
        }
        a = {};
        b = {};
        open(a, kyuyo(), syokuin());
        open(b, other->kyuyo, other->syokuin);
        const qint64 before = c.storedBefore ? 500 : 0;
        a.screen->SikyuLeft(4, QStringLiteral("1,000"));
        b.screen->SetBikou(QStringLiteral("Bの備考"));
        Clerk& first = c.aFirst ? a : b;
        Clerk& second = c.aFirst ? b : a;
        second.answer = c.seeTheirs;

        ASSERT_TRUE(first.screen->SaveSyoyo());
        EXPECT_TRUE(first.questions.isEmpty());
        EXPECT_EQ(second.screen->SaveSyoyo(), !c.seeTheirs);
        ASSERT_EQ(second.questions.size(), 1);
        EXPECT_TRUE(second.questions[0].startsWith(QStringLiteral("山田　太郎さんの賞与データは"))) << second.questions[0].toStdString();

        const bool aStands = c.seeTheirs == c.aFirst;
        EXPECT_EQ(storedSonota(), aStands ? 1000 : before);
        EXPECT_EQ(storedNote(), aStands ? QString() : QStringLiteral("Bの備考"));
        if (c.seeTheirs) {
            EXPECT_EQ(second.screen->model().state().sikyu[4], monthly::yen(storedSonota()));
            EXPECT_EQ(second.screen->bikou(), storedNote());
            EXPECT_EQ(second.screen->dispId, QStringLiteral("7"));
        } else {
            // The first clerk is told in her turn at her next save.
            first.answer = true;
            EXPECT_FALSE(first.screen->SaveSyoyo());
            EXPECT_EQ(first.questions.size(), 1);
            EXPECT_EQ(storedSonota(), aStands ? 1000 : before);
        }
    }
}
