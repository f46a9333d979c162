#pragma once
// Two clerks' pay screens of one month on connections of their own to the same files: the
// monthly data with 山田 (7) and his pay master, the second clerk's connections, and a screen
// opened for a clerk.
#include "monthly/KyuyoScreen.h"
#include "monthly_fixture.h"
#include "platform/db/Database.h"
#include "support/TwoClerks.h"

#include <optional>

namespace pelkan::test {

using MonthlyClerk = Clerk<monthly::KyuyoScreen>;

class TwoClerkScreens : public MonthlyDb {
protected:
    void SetUp() override {
        MonthlyDb::SetUp();
        smallLayout();
        staff(7, QStringLiteral("山田"), 0);
        fullMaster(7, 250000);
        other.emplace(kyuyo(), syokuin());
    }
    // The clerks' screens go first: they hold the other connections.
    void TearDown() override {
        other.reset();
        MonthlyDb::TearDown();
    }
    // The screen of the year and month on the connections given; it asks the clerk her questions.
    static void makeScreen(MonthlyClerk& c, jet::Database& k, jet::Database& s, int year, int month,
                           monthly::ScreenHooks h = {}) {
        h.askYesNo = c.ask();
        monthly::MonthlyContext ctx = monthly::ContextFrom(sharedSettings(), year, month);
        ctx.meisaiSu = 24;
        c.screen = std::make_unique<monthly::KyuyoScreen>(k, s, monthly::ProfileH27(), ctx,
                                                          monthly::PayDays{year, month, 25, 0},
                                                          QStringLiteral("FrmKyu0_Parent_H27"), h);
    }

    std::optional<OtherConnections> other;
};

}  // namespace pelkan::test
