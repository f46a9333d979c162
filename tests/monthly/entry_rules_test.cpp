#include "monthly/EntryRules.h"

#include <gtest/gtest.h>

using namespace pelkan::monthly;

TEST(KintaiEnter, FormatsThenChecksTheSubUnitDigits) {
    struct Case {
        int kubun;
        const char* typed;
        const char* shown;    // the box after the format of Enter
        QString message;      // empty: accepted
    };
    const Case cases[] = {
        {1, "1.8", "1.8", kMsgUnder8Hours},
        {1, "20", "20.0", {}},
        {2, "20.7", "20.7", {}},
        {3, "7.6", "7.6", kMsgUnder60Minutes},
        {3, "7.5", "7.5", {}},
        {3, "-1.6", "-1.6", kMsgNotNegative},  // no count below zero, whatever its parts
        {3, "-1.5", "-1.5", kMsgNotNegative},
        {4, "2.6", "2.6", kMsgUnder6},
        {5, "12.3", "12.3", {}},
        {5, "12.7", "12.7", kMsgUnder60Minutes},  // the minutes are tested first
        {5, "18.5", "18.5", kMsgUnder8Hours},
        {6, "2.5", "2.50", {}},
        {6, "2.3", "2.30", kMsgQuarterDays},
        {6, "2", "2.00", {}},
        {6, "0.75", "0.75", {}},
        {0, "3.9", "3.9", {}},
        {3, "", "", kMsgNotNumeric},
        {3, "abc", "abc", kMsgNotNumeric},
        {3, "1,234.5", "1234.5", {}},
        {1, "7.55", "7.6", {}},  // halves away from zero
    };
    for (const Case& c : cases) {
        const QString shown = FormatKintai(c.kubun, QString::fromUtf8(c.typed));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.kubun << " " << c.typed;
        EXPECT_EQ(CheckKintaiEnter(c.kubun, shown), c.message) << c.kubun << " " << c.typed;
    }
}

TEST(AmountText, LeavingABoxFormatsItsNumberOrZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"12345", "12,345"}, {"1,234,567", "1,234,567"}, {"-2500", "-2,500"}, {"12.5", "13"},
        {"abc", "0"},        {"", "0"},                  {" 7 ", "7"},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(FormatAmountText(QString::fromUtf8(typed)), QString::fromUtf8(shown)) << typed;
}

namespace {

// Four rows per family: attendance 2 unlabelled; pay 1 input, 2 formula item (5), 3 unlabelled,
// 4 total (93); deduction 1 input, 2 集１ (91), 3 income tax (92), 4 total (93).
FocusRows rows() {
    FocusRows r;
    r.kintaiLabelled = {true, false, true, true};
    r.sikyuLabelled = {true, true, false, true};
    r.sikyuKeisan = {0, 5, 0, 93};
    r.kojoLabelled = {true, true, true, true};
    r.kojoKeisan = {0, 91, 92, 93};
    return r;
}

}  // namespace

TEST(FocusRules, WhereTheFocusComesToRestByMode) {
    struct Case {
        int mode;
        Family family;
        int index;
        FocusResult expected;
    };
    using F = Family;
    const Case cases[] = {
        {0, F::Kintai, 1, {F::Kintai, 1, true}},
        {0, F::Kintai, 2, {F::Kintai, 3, true}},   // unlabelled: on to the next labelled row
        {0, F::Sikyu, 1, {F::Sikyu, 1, true}},
        {0, F::Sikyu, 2, {F::Kintai, 1, true}},    // no input line in 自動計算
        {0, F::Kojo, 3, {F::Kintai, 1, true}},
        {1, F::Sikyu, 2, {F::Sikyu, 2, true}},
        {1, F::Sikyu, 3, {F::Sikyu, 4, false}},    // unlabelled, on to the total line, kept
        {1, F::Kojo, 2, {F::Kojo, 2, true}},
        {1, F::Kojo, 3, {F::Kojo, 1, true}},       // 手打１ passes the income tax and the total
        {2, F::Kojo, 3, {F::Kojo, 3, true}},       // 手打２ takes the income tax
        {2, F::Kojo, 4, {F::Kojo, 1, true}},
        {-1, F::Kojo, 2, {F::Kojo, 2, false}},     // confirmed row: kept, not selected
        {-1, F::Sikyu, 2, {F::Sikyu, 2, true}},
    };
    for (const Case& c : cases) {
        const FocusResult r = ResolveFocus(rows(), c.mode, c.family, c.index);
        EXPECT_EQ(r.family, c.expected.family) << c.mode << " " << int(c.family) << " " << c.index;
        EXPECT_EQ(r.index, c.expected.index) << c.mode << " " << int(c.family) << " " << c.index;
        EXPECT_EQ(r.select, c.expected.select) << c.mode << " " << int(c.family) << " " << c.index;
    }
}

TEST(FocusRules, ARoundWithoutAnEnterableBoxEnds) {
    FocusRows r = rows();
    r.kojoKeisan = {93, 93, 93, 93};
    const FocusResult res = ResolveFocus(r, 1, Family::Kojo, 2);
    EXPECT_EQ(res.family, Family::Kojo);
    EXPECT_FALSE(res.select);
    r.kintaiLabelled = {false, false, false, false};
    EXPECT_EQ(ResolveFocus(r, 0, Family::Kintai, 3).index, 1);
}
