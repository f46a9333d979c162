// The reduction's values: the credit, who qualifies, which round a run owns, what a round may take
// and what it does to a month row.
#include "tokugen/rules/TokuGenRules.h"

#include <gtest/gtest.h>

using namespace pelkan::tokugen;
using namespace Qt::StringLiterals;

TEST(TyoseiKojo, TwentyPercentRoundedUpWithinTheCap) {
    const std::pair<qint64, qint64> cases[] = {{0, 0},         {-5, 0},        {1, 1},         {5, 1},
                                               {6, 2},         {101, 21},      {224995, 44999}, {224996, 45000},
                                               {225001, 45000}, {9999999, 45000}};
    for (auto [tax, kojo] : cases)
        EXPECT_EQ(TyoseiKojo(tax), kojo) << tax;
}

TEST(Qualifies, PrimaryColumnInServiceNotRetired) {
    struct Case {
        QVariant zeikin, zaisyoku, taisyoku;
        bool qualifies;
    } cases[] = {
        {1, 0, QVariant(), true},
        {1, 0, u""_s, true},
        {1, 0, u"1999/3/31"_s, false},
        {1, 1, QVariant(), false},
        {2, 0, QVariant(), false},
        {0, 0, QVariant(), false},
        {QVariant(), 0, QVariant(), false},
        {1, QVariant(), QVariant(), false},
    };
    for (const Case& c : cases) {
        StaffRow s{.id = 1, .simei = {}, .kyuyoSikyu = {}, .syoyoSikyu = {}, .zeikin = c.zeikin, .zaisyoku = c.zaisyoku, .taisyoku = c.taisyoku};
        EXPECT_EQ(Qualifies(s), c.qualifies) << c.zeikin.toString().toStdString() << " "
                                             << c.zaisyoku.toString().toStdString() << " "
                                             << c.taisyoku.toString().toStdString();
    }
}

TEST(RunCode, SalaryAndBonusNeverShareACode) {
    EXPECT_EQ(RunCode(false, 6), 6);
    EXPECT_EQ(RunCode(true, 6), 16);
    EXPECT_EQ(RunCode(true, 7), 17);
    EXPECT_EQ(RunCode(true, 12), 22);
    QSet<int> codes;
    for (int m = 1; m <= 12; ++m)
        codes << RunCode(false, m) << RunCode(true, m);
    EXPECT_EQ(codes.size(), 24);
}

TEST(ChooseRound, OwnedRepeatsFreeIsClaimedNoneLeftIsZero) {
    using K = std::array<std::optional<qint64>, 3>;
    struct Case {
        bool exists;
        K kai;
        int code;
        int round;
        bool claimed;
        K after;
    } cases[] = {
        {false, {}, 6, 1, true, {6, {}, {}}},
        {false, {}, 16, 1, true, {16, {}, {}}},
        {true, {6, {}, {}}, 6, 1, false, {6, {}, {}}},
        {true, {6, {}, {}}, 16, 2, true, {6, 16, {}}},
        {true, {6, {}, {}}, 17, 2, true, {6, 17, {}}},
        {true, {6, 16, {}}, 6, 1, false, {6, 16, {}}},
        {true, {6, 16, {}}, 16, 2, false, {6, 16, {}}},
        {true, {6, 16, {}}, 17, 3, true, {6, 16, 17}},
        {true, {6, 16, 7}, 6, 1, false, {6, 16, 7}},
        {true, {6, 16, 7}, 16, 2, false, {6, 16, 7}},
        {true, {6, 16, 7}, 17, 0, false, {6, 16, 7}},
        // A 0 is a free round; an empty row (no columns filled) frees round 1.
        {true, {0, {}, {}}, 17, 1, true, {17, {}, {}}},
        {true, K{}, 6, 1, true, {6, {}, {}}},
        // November and December salary against the January and February bonus.
        {true, {11, 12, {}}, RunCode(true, 1), 3, true, {11, 12, RunCode(true, 1)}},
        {true, {11, 12, {}}, 11, 1, false, {11, 12, {}}},
        {true, {RunCode(true, 1), RunCode(true, 2), {}}, 12, 3, true, {RunCode(true, 1), RunCode(true, 2), 12}},
        {true, {RunCode(true, 1), RunCode(true, 2), {}}, RunCode(true, 2), 2, false, {RunCode(true, 1), RunCode(true, 2), {}}},
    };
    for (const Case& c : cases) {
        GenzeiTuki row{c.exists, c.kai};
        bool claimed = !c.claimed;
        EXPECT_EQ(ChooseRound(row, c.code, &claimed), c.round) << c.code;
        EXPECT_EQ(claimed, c.claimed) << c.code;
        EXPECT_TRUE(row.exists);
        EXPECT_EQ(row.kai, c.after) << c.code;
    }
}

TEST(Remaining, TheOtherRoundsComeOffAndEveryRoundOffTheRest) {
    struct Case {
        Rounds r;
        int round;
        qint64 remaining, zangaku;
    } cases[] = {
        {{30000, {}}, 1, 30000, 30000},
        {{30000, {8000, {}, {}}}, 2, 22000, 22000},
        {{30000, {8000, 22000, {}}}, 3, 0, 0},
        // Round 1 repeated after round 2 ran: round 2's amount is not given again.
        {{30000, {8000, 22000, 0}}, 1, 8000, 0},
        {{30000, {12000, {}, {}}}, 1, 30000, 18000},
        {{32000, {12000, {}, {}}}, 2, 20000, 20000},
        // A credit corrected below what the rounds took leaves nothing to take.
        {{10000, {8000, 5000, {}}}, 3, -3000, -3000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Remaining(c.r, c.round), c.remaining) << c.round;
        EXPECT_EQ(Zangaku(c.r), c.zangaku) << c.round;
    }
}

TEST(FindLines, LastMatchCountsAndMissingLinesAreNamed) {
    const QList<LayoutRow> layout = {
        {1, 92, 3, 0},   // a pay line is never the tax line
        {32, 92, 3, 0}, {33, 92, 3, 0}, {42, 0, 0, 4}, {48, 93, 5, 0}, {{}, 92, 3, 4},
    };
    const Lines l = FindLines(layout);
    EXPECT_EQ(l.syotokuzei, 33);
    EXPECT_EQ(l.genzei, 42);
    EXPECT_EQ(l.kojoGokei, 48);
    EXPECT_TRUE(MissingLines(l).isEmpty());
    EXPECT_EQ(MissingLines({}), u"所得税，減税・還付，控除合計"_s);
    EXPECT_EQ(MissingLines({32, 0, 48}), u"減税・還付"_s);
}

namespace {
// A month row with the tax on deduction line 8, the reduction on 18, the total on 20.
pelkan::yearend::DecemberRow monthRow(qint64 sikyu, qint64 tax, qint64 other, qint64 genzei = 0) {
    pelkan::yearend::DecemberRow r;
    for (int k = 1; k <= 20; ++k)
        r.kojo[k] = 0;
    r.kojo[1] = other;
    r.kojo[8] = tax;
    r.kojo[18] = genzei;
    r.syotokuzei = tax + genzei;
    r.kojoGokei = other + tax + genzei;
    r.kojo[20] = r.kojoGokei;
    r.sikyuGokei = sikyu;
    r.sasihiki = sikyu - r.kojoGokei;
    return r;
}
}  // namespace

TEST(ApplyToRow, TakesTheTaxUpToTheRemainingCredit) {
    struct Case {
        qint64 tax, remaining, previous;
        qint64 amount, syotokuzei, kojoGokei;
    } cases[] = {
        {8000, 30000, 0, 8000, 0, 40000},
        {30000, 22000, 0, 22000, 8000, 48000},
        {8000, 0, 0, 0, 8000, 48000},
        // A repeated round: the old reduction comes back out of the total before the new one.
        {9000, 30000, -8000, 9000, 0, 40000},
    };
    const Lines l{28, 38, 40};
    for (const Case& c : cases) {
        auto row = monthRow(300000, c.tax, 40000, c.previous);
        QList<int> lines;
        EXPECT_EQ(ApplyToRow(row, l, 20, 0, c.remaining, &lines), c.amount) << c.tax;
        EXPECT_EQ(row.syotokuzei, c.syotokuzei);
        EXPECT_EQ(row.kojo[8], c.tax);  // the tax line keeps the tax as calculated
        EXPECT_EQ(row.kojo[18], -c.amount);
        EXPECT_EQ(row.kojoGokei, c.kojoGokei);
        EXPECT_EQ(row.kojo[20], c.kojoGokei);
        EXPECT_EQ(row.sasihiki, 300000 - c.kojoGokei);
        EXPECT_EQ(lines, (QList<int>{18, 20}));
    }
}

TEST(ApplyToRow, SplitsNetPayByThePaymentCode) {
    struct Case {
        int code;
        qint64 sikyu;
        qint64 furikomi, genkin;
    } cases[] = {
        // A 1,000 yen tax taken off a 40,000 yen total: net pay is sikyu − 39,000.
        {0, 162456, 0, 123456},
        {1, 162456, 123456, 0},
        {2, 162456, 56, 123400},
        {3, 162456, 456, 123000},
        {4, 162456, 3456, 120000},
        {2, 39099, 99, 0},
    };
    for (const Case& c : cases) {
        auto row = monthRow(c.sikyu, 1000, 39000);
        row.furikomi = row.genkin = -1;
        ASSERT_EQ(ApplyToRow(row, {28, 38, 40}, 20, c.code, 45000, nullptr), 1000);
        EXPECT_EQ(row.furikomi, c.furikomi) << c.code;
        EXPECT_EQ(row.genkin, c.genkin) << c.code;
    }
    // Any other code keeps both parts as they were.
    auto row = monthRow(163456, 1000, 39000);
    row.furikomi = 7;
    row.genkin = 8;
    ApplyToRow(row, {28, 38, 40}, 20, 5, 45000, nullptr);
    EXPECT_EQ(row.furikomi, 7);
    EXPECT_EQ(row.genkin, 8);
}

TEST(ApplyToRow, DeductionColumnsFollowTheItemCount) {
    // The same three deduction lines 8, 18, 20 under each layout's numbering.
    struct Case {
        bool bonus;
        int meisaiSu;
        Lines lines;
    } cases[] = {
        {false, 20, {28, 38, 40}},
        {false, 24, {32, 42, 44}},
        {false, 30, {38, 48, 50}},
        {true, 30, {28, 38, 40}},
        {true, 24, {28, 38, 40}},
    };
    for (const Case& c : cases) {
        auto row = monthRow(300000, 5000, 40000);
        const int base = pelkan::yearend::DeductionBase(c.bonus, c.meisaiSu);
        ASSERT_EQ(ApplyToRow(row, c.lines, base, 0, 45000, nullptr), 5000) << c.meisaiSu;
        EXPECT_EQ(row.kojo[18], -5000);
        EXPECT_EQ(row.kojo[20], 40000);
    }
    // Line 31 of a 30-item salary layout is 控除1.
    auto row = monthRow(300000, 5000, 40000);
    row.kojo[1] = 5000;
    row.kojo[8] = 40000;
    ASSERT_EQ(ApplyToRow(row, {31, 48, 50}, 30, 0, 45000, nullptr), 5000);
    // A line that is no deduction column of the row leaves it unchanged.
    auto before = monthRow(300000, 5000, 40000);
    auto same = before;
    EXPECT_FALSE(ApplyToRow(same, {28, 38, 45}, 20, 0, 45000, nullptr));
    EXPECT_FALSE(ApplyToRow(same, {18, 38, 40}, 20, 0, 45000, nullptr));
    EXPECT_EQ(same.kojoGokei, before.kojoGokei);
    EXPECT_EQ(same.kojo, before.kojo);
}
