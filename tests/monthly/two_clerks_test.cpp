// Two clerks with one employee's month on their screens, each on a connection of her own to the
// same data: whoever saves second is told that the other saved meanwhile, and chooses.
#include "two_clerks_fixture.h"

using namespace pelkan;
using namespace pelkan::monthly;

namespace {

using Clerk = pelkan::test::MonthlyClerk;

class TwoClerksMonthly : public pelkan::test::TwoClerkScreens {
protected:
    void TearDown() override {
        a.screen.reset();
        b.screen.reset();
        TwoClerkScreens::TearDown();
    }
    void open(Clerk& c, jet::Database& k, jet::Database& s) {
        makeScreen(c, k, s, 2021, 4);
        c.screen->Open();
        c.screen->txtId = QStringLiteral("7");
        ASSERT_TRUE(c.screen->ShowStaff());
    }
    // Clerk A types the commuting line, clerk B a note: different columns of one row.
    static void typeA(Clerk& c, qint64 tuukin) {
        c.screen->model().state().sikyu[4] = yen(tuukin);
        c.screen->model().SikyuEdited();
    }
    static void typeB(Clerk& c, const QString& note) { c.screen->model().state().bikou = note; }
    // The month's row as a screen stores it, whole.
    void storeThroughAScreen(qint64 tuukin) {
        Clerk setup;
        open(setup, kyuyo(), syokuin());
        typeA(setup, tuukin);
        ASSERT_TRUE(setup.screen->SaveKyuyo());
    }
    qint64 storedTuukin() { return monthly(7, 4, QStringLiteral("支給4")).toLongLong(); }
    QString storedNote() { return monthly(7, 4, QStringLiteral("備考")).toString(); }

    Clerk a, b;
};

}  // namespace

// Today's fault: the second save wrote the row it had loaded over the first clerk's entry, and
// both reported success.
TEST_F(TwoClerksMonthly, TheSecondSaveIsToldAndTheClerkChooses) {
    const pelkan::test::SaveOrder cases[] = {
        {"row, A then B, B sees A's", true, true, true},   {"row, A then B, B keeps hers", true, true, false},
        {"row, B then A, A sees B's", true, false, true},  {"row, B then A, A keeps hers", true, false, false},
        {"new, A then B, B sees A's", false, true, true},  {"new, B then A, A keeps hers", false, false, false},
    };
    for (const pelkan::test::SaveOrder& c : cases) {
        SCOPED_TRACE(c.what);
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        if (c.storedBefore)
            storeThroughAScreen(5000);
        a = {};
        b = {};
        open(a, kyuyo(), syokuin());
        open(b, other->kyuyo, other->syokuin);
        const qint64 before = c.storedBefore ? 5000 : 0;
        typeA(a, 25000);
        typeB(b, QStringLiteral("Bの備考"));
        Clerk& first = c.aFirst ? a : b;
        Clerk& second = c.aFirst ? b : a;
        second.answer = c.seeTheirs;

        ASSERT_TRUE(first.screen->SaveKyuyo());
        EXPECT_TRUE(first.questions.isEmpty());
        EXPECT_EQ(second.screen->SaveKyuyo(), !c.seeTheirs);
        ASSERT_EQ(second.questions.size(), 1);
        EXPECT_TRUE(second.questions[0].startsWith(QStringLiteral("山田　太郎さんの給与データは"))) << second.questions[0].toStdString();

        // What is stored is one clerk's row whole: the first's when the second looked, else hers.
        const bool aStands = c.seeTheirs == c.aFirst;
        EXPECT_EQ(storedTuukin(), aStands ? 25000 : before);
        EXPECT_EQ(storedNote(), aStands ? QString() : QStringLiteral("Bの備考"));
        if (c.seeTheirs) {
            // The second clerk now sees the row as stored, and leaves it so.
            EXPECT_EQ(second.screen->model().sikyu(4), yen(storedTuukin()));
            EXPECT_EQ(second.screen->model().state().bikou, storedNote());
            EXPECT_FALSE(second.screen->hasUnsavedChanges());
            EXPECT_EQ(second.screen->dispId, QStringLiteral("7"));
        } else {
            // The first clerk, still showing her own row, is told in her turn at her next save.
            typeA(first, 30000);
            first.answer = true;
            EXPECT_FALSE(first.screen->SaveKyuyo());
            EXPECT_EQ(first.questions.size(), 1);
            EXPECT_EQ(storedTuukin(), aStands ? 25000 : before);
        }
    }
}

// A clerk's own saves, one after another, and a save that writes nothing ask nothing; a new
// month's row, which the screen stores when it moves on, is asked about.
TEST_F(TwoClerksMonthly, OwnSavesAskNothing) {
    open(a, kyuyo(), syokuin());
    open(b, other->kyuyo, other->syokuin);
    typeA(a, 500);
    ASSERT_TRUE(a.screen->SaveKyuyo());
    b.answer = true;
    EXPECT_FALSE(b.screen->SaveKyuyo());  // her row of computed values would replace A's
    EXPECT_EQ(b.questions.size(), 1);
    EXPECT_EQ(storedTuukin(), 500);
    b.questions.clear();
    a.questions.clear();

    kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
    storeThroughAScreen(5000);
    open(a, kyuyo(), syokuin());
    open(b, other->kyuyo, other->syokuin);
    for (qint64 tuukin : {1000, 2000, 3000}) {
        typeA(a, tuukin);
        ASSERT_TRUE(a.screen->SaveKyuyo());
    }
    EXPECT_EQ(storedTuukin(), 3000);
    EXPECT_TRUE(a.questions.isEmpty());
    // B typed nothing: moving on writes nothing, so nothing of A's is at stake.
    EXPECT_TRUE(b.screen->SaveKyuyo());
    EXPECT_TRUE(b.questions.isEmpty());
    EXPECT_EQ(storedTuukin(), 3000);
}

// Showing another employee saves the one shown before: the move stops where the clerk looks at
// the other clerk's row.
TEST_F(TwoClerksMonthly, AMoveThatMeetsTheOtherClerksRowStaysOnIt) {
    staff(8, QStringLiteral("鈴木"), 0);
    fullMaster(8, 300000);
    storeThroughAScreen(5000);
    open(a, kyuyo(), syokuin());
    open(b, other->kyuyo, other->syokuin);
    typeA(a, 25000);
    ASSERT_TRUE(a.screen->SaveKyuyo());
    typeB(b, QStringLiteral("Bの備考"));
    b.answer = true;
    b.screen->txtId = QStringLiteral("8");
    EXPECT_FALSE(b.screen->ShowStaff());
    EXPECT_TRUE(b.screen->lastSaveFailed());
    EXPECT_EQ(b.screen->dispId, QStringLiteral("7"));
    EXPECT_EQ(b.screen->model().sikyu(4), yen(25000));
    EXPECT_EQ(monthlyRows(8), 0);
    // Asked again, she moves on: nothing of hers was left unsaved.
    b.screen->txtId = QStringLiteral("8");
    EXPECT_TRUE(b.screen->ShowStaff());
    EXPECT_EQ(b.questions.size(), 1);
}
