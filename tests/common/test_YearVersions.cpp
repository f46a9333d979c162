// The table of year versions: each family begins with its oldest form and runs forward, so that
// every processing month finds exactly one form.
#include "common/YearVersions.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace pelkan;

namespace {

// Settings under which a version's condition holds.
VersionSettings settingsFor(VersionCondition c) {
    switch (c) {
    case VersionCondition::SiyouBango200With24Items: return {200, 24};
    default: return {};
    }
}

TEST(YearVersions, EveryFamilyStartsAtItsOldestFormAndRunsForward) {
    QHash<QString, int> last;
    for (const YearVersion& v : yearVersions()) {
        if (!last.contains(v.family)) {
            EXPECT_EQ(v.fromNengetu, 0) << v.family.toStdString();
        } else if (v.fromNengetu == last[v.family]) {
            // A second version of the same month is told apart by its condition.
            EXPECT_NE(v.condition, VersionCondition::Always) << v.formName.toStdString();
        } else {
            EXPECT_GT(v.fromNengetu, last[v.family]) << v.formName.toStdString();
        }
        last[v.family] = v.fromNengetu;
        EXPECT_EQ(versionForm(v.family, v.fromNengetu, settingsFor(v.condition)), v.formName);
    }
}

TEST(YearVersions, TheMonthlyInputByMonthAndLayoutNumber) {
    const struct {
        int nengetu, siyouBango, meisaiSu;
        const char* form;  // "" for none: the menu's 24-item notice
        bool keepsMenu;
    } cases[] = {
        {200612, 199, 20, "FrmKyu0", false},         {200612, 200, 20, "FrmKyu0", false},
        {200701, 199, 20, "FrmKyu0_H19", false},     {200701, 200, 20, "", false},
        {200701, 200, 24, "FrmKyu0_24_ITEM", false}, {201212, 199, 20, "FrmKyu0_H19", false},
        {201212, 200, 24, "FrmKyu0_24_ITEM", false}, {201212, 200, 30, "", false},
        {201301, 200, 30, "FrmKyu0_H25", true},      {201412, 0, 24, "FrmKyu0_H25", true},
        {201501, 0, 24, "FrmKyu0_Parent_H27", true},
    };
    for (const auto& c : cases) {
        const YearVersion* v = versionFor(QStringLiteral("FrmKyu0"), c.nengetu, {c.siyouBango, c.meisaiSu});
        EXPECT_EQ(v ? v->formName : QString(), QString::fromLatin1(c.form)) << c.nengetu << ' ' << c.siyouBango;
        if (v) {
            EXPECT_EQ(v->keepsMenu, c.keepsMenu) << c.nengetu;
        }
    }
}

// A version serves up to the month before the next version of its family; the latest, on and on.
TEST(YearVersions, TheMonthsAVersionServes) {
    const struct {
        const char* form;
        int first, last;
    } cases[] = {
        {"FrmTou0", 0, 201012},         {"FrmTou0_H23", 201101, 202011}, {"FrmTou0_R2", 202012, 999912},
        {"FrmKyu0_H19", 200701, 201212}, {"FrmKyu0_24_ITEM", 200701, 201212},
        {"FrmZeihyo_H27", 201501, 201512}, {"FrmSho0_H27", 201501, 999912},
    };
    for (const auto& c : cases) {
        const std::optional<VersionMonths> m = versionMonths(QString::fromLatin1(c.form));
        ASSERT_TRUE(m) << c.form;
        EXPECT_EQ(m->first, c.first) << c.form;
        EXPECT_EQ(m->last, c.last) << c.form;
    }
    EXPECT_FALSE(versionMonths(QStringLiteral("FrmKyu0_H27")));  // opened by its name only
}

TEST(YearVersions, TheMonthBeforeAVersionStillHasTheEarlierForm) {
    const struct {
        const char* family;
        int nengetu;
        const char* form;
    } cases[] = {
        {"FrmTou0", 202011, "FrmTou0_H23"}, {"FrmTou0", 202012, "FrmTou0_R2"},
        {"FrmTou0", 201012, "FrmTou0"},     {"FrmZeihyo", 201512, "FrmZeihyo_H27"},
        {"FrmZeihyo", 201601, "FrmZeihyo_H28"}, {"FrmNen0", 201212, "FrmNen0_H24"},
        {"FrmKyu0", 200612, "FrmKyu0"},     {"FrmSho0", 203012, "FrmSho0_H27"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(versionForm(QString::fromLatin1(c.family), c.nengetu), QString::fromLatin1(c.form)) << c.nengetu;
    EXPECT_TRUE(versionForm(QStringLiteral("FrmUnknown"), 202501).isEmpty());
}

}  // namespace
