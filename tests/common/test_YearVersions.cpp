// The table of year versions: each family begins with its oldest form and runs forward, so that
// every processing month finds exactly one form.
#include "common/YearVersions.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace pelkan;

TEST(YearVersions, EveryFamilyStartsAtItsOldestFormAndRunsForward) {
    QHash<QString, int> last;
    for (const YearVersion& v : yearVersions()) {
        if (!last.contains(v.family)) {
            EXPECT_EQ(v.fromNengetu, 0) << v.family.toStdString();
        } else {
            EXPECT_GT(v.fromNengetu, last[v.family]) << v.formName.toStdString();
        }
        last[v.family] = v.fromNengetu;
        EXPECT_EQ(versionForm(v.family, v.fromNengetu), v.formName);
    }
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
