#include "monthly/FrmKyu0_Meisai.h"
#include "platform/ui/TypedLength.h"

#include <gtest/gtest.h>
#include <memory>

using namespace pelkan;
using namespace pelkan::monthly;

TEST(MeisaiGrid, BoxesAndLimitsOfBothWindows) {
    struct Case {
        std::unique_ptr<MeisaiGrid> grid;
        const char* name;
        int p;
    };
    Case cases[] = {
        {std::make_unique<FrmKyu0_Meisai24>(), "FrmKyu0_Meisai24", 24},
        {std::make_unique<FrmKyu0_Meisai30>(), "FrmKyu0_Meisai30", 30},
    };
    for (const Case& c : cases) {
        MeisaiGrid& g = *c.grid;
        EXPECT_EQ(g.objectName(), QString::fromUtf8(c.name));
        EXPECT_EQ(g.lineCount(), c.p);
        EXPECT_EQ(g.TxtKintai.count(), 20);
        EXPECT_EQ(g.TxtSikyu.count(), c.p);
        EXPECT_EQ(g.TxtKojo.count(), c.p);
        EXPECT_EQ(g.LblKojo.count(), c.p);
        EXPECT_EQ(ui::TypedMaxLength(g.TxtKintai[1]), 5);   // a sixth character is refused
        EXPECT_EQ(ui::TypedMaxLength(g.TxtSikyu[1]), 10);  // an eleventh likewise
        EXPECT_EQ(ui::TypedMaxLength(g.TxtKojo[c.p]), 10);
        // Rows run left to right: 10 attendance boxes a row, 12 or 10 amount boxes a row.
        EXPECT_EQ(g.TxtKintai[11]->x(), g.TxtKintai[1]->x());
        EXPECT_GT(g.TxtKintai[11]->y(), g.TxtKintai[10]->y());
        const int perRow = c.p == 30 ? 10 : 12;
        EXPECT_EQ(g.TxtSikyu[perRow + 1]->x(), g.TxtSikyu[1]->x());
        EXPECT_EQ(g.TxtSikyu[perRow]->y(), g.TxtSikyu[1]->y());
        EXPECT_TRUE(g.LblSikyu[1]->text().isEmpty());
    }
}
