// The law of the years after the newest tables the program holds: what the screens and batches
// say of a month or year, and that they say nothing where the 2020 rules are the law.
#include "tax/LaterLaw.h"

#include <gtest/gtest.h>

using namespace pelkan::tax;

TEST(LaterLaw, EachMonthOrYearNamesWhatDiffers) {
    const struct {
        LawTask task;
        int year, month;
        std::vector<const char*> named;  // what the notice names; none: no notice
    } cases[] = {
        {LawTask::Monthly, 2024, 5, {}},
        {LawTask::Monthly, 2024, 6, {"定額減税"}},
        {LawTask::Bonus, 2024, 12, {"定額減税"}},
        {LawTask::Monthly, 2025, 1, {}},
        {LawTask::Monthly, 2025, 12, {}},
        {LawTask::Monthly, 2026, 1, {"令和8年分", "月額表"}},
        {LawTask::Bonus, 2026, 7, {"令和8年分", "算出率の表"}},
        {LawTask::Yearend, 2023, 12, {}},
        {LawTask::Yearend, 2024, 12, {"年調減税"}},
        {LawTask::Yearend, 2025, 12, {"基礎控除", "給与所得控除の最低額", "特定親族特別控除"}},
        {LawTask::Yearend, 2026, 12, {"基礎控除"}},
    };
    for (const auto& c : cases) {
        const QString notice = LaterLawNotice(c.task, c.year, c.month);
        EXPECT_EQ(notice.isEmpty(), c.named.empty()) << c.year << "/" << c.month << " " << notice.toStdString();
        for (const char* n : c.named)
            EXPECT_TRUE(notice.contains(QString::fromUtf8(n))) << c.year << " " << n;
        if (!notice.isEmpty())
            EXPECT_TRUE(notice.contains(QStringLiteral("このまま計算します")));  // and goes on
    }
}
