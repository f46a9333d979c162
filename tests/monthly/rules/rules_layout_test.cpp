// The rows that carry totals, insurance and tax, found from small 24- and 30-item layouts.
#include "rules_fixture.h"

using namespace Qt::StringLiterals;

namespace pelkan::test {

namespace {

struct Line {
    int m;  // deduction lines are given as P + m when m < 0: -r is deduction row r
    int keisan, kazei, syubetu;
};

struct SpecialRows {
    int sikyuGokei, kojoGokei, syakaiHoken, kazeiTaisyo, syotokuZei, koyoHoken, genzei;
};

struct LayoutCase {
    const char* name;
    QList<Line> lines;
    SpecialRows want;  // deduction rows count from 1; pay rows are line numbers
};

// Lines keyed by pay row r (r > 0) or deduction row r (given as −r), so one table serves both counts.
const LayoutCase kCases[] = {
    {"usual layout",
     {{1, 1, 2, 0}, {2, 0, 1, 2}, {20, 93, 5, 0},
      {-1, 21, 3, 1}, {-2, 90, 3, 3}, {-3, 93, 5, 1}, {-4, 93, 2, 0}, {-5, 92, 3, 0}, {-20, 93, 5, 0}},
     {20, 20, 3, 4, 5, 2, 0}},
    // The social-insurance line after the deduction total takes the deduction total's row too.
    {"social insurance after the deduction total",
     {{20, 93, 5, 0}, {-5, 92, 3, 0}, {-6, 93, 5, 0}, {-7, 93, 5, 1}},
     {20, 7, 7, 0, 5, 0, 0}},
    // Duplicates: the last matching line wins; a commuting subtotal never shows the pay total.
    {"duplicate lines",
     {{10, 93, 5, 0}, {18, 93, 5, 0}, {19, 93, 1, 2},
      {-2, 90, 3, 3}, {-4, 92, 3, 0}, {-8, 92, 3, 0}, {-9, 90, 3, 3}, {-10, 0, 3, 4}, {-11, 0, 3, 4},
      {-12, 93, 2, 0}, {-13, 93, 2, 0}, {-19, 93, 5, 0}},
     {18, 19, 0, 13, 8, 9, 11}},
    // Tax and taxable lines in the pay section give no deduction row.
    {"special lines in the pay section only",
     {{5, 92, 3, 0}, {6, 93, 2, 0}, {7, 93, 5, 1}, {20, 93, 5, 0}},
     {20, 0, 0, 0, 0, 0, 0}},
};

}  // namespace

TEST_F(MonthlyRulesDb, SpecialRowsOf24And30ItemLayouts) {
    for (int meisaiSu : {24, 30}) {
        const int P = meisaiSu;
        for (const LayoutCase& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << meisaiSu << " items");
            kyuyo.execute(u"DELETE FROM [給与明細テーブル]"_s);
            for (const Line& l : c.lines) {
                const int m = l.m > 0 ? l.m : P - l.m;
                line(m, u"行%1"_s.arg(m), l.keisan, 0, l.kazei, l.syubetu);
            }
            const MonthlyLayout lay = LoadMonthlyLayout(kyuyo, meisaiSu, ProfileH27());
            EXPECT_TRUE(lay.loadErrors.isEmpty()) << lay.loadErrors.join(u' ').toStdString();
            EXPECT_EQ(lay.P, P);
            EXPECT_EQ(lay.sikyuGokeiRow, c.want.sikyuGokei);
            EXPECT_EQ(lay.kojoGokeiRow, c.want.kojoGokei);
            EXPECT_EQ(lay.syakaiHokenRow, c.want.syakaiHoken);
            EXPECT_EQ(lay.kazeiTaisyoRow, c.want.kazeiTaisyo);
            EXPECT_EQ(lay.syotokuZeiRow, c.want.syotokuZei);
            EXPECT_EQ(lay.koyoHokenRow, c.want.koyoHoken);
            EXPECT_EQ(lay.genzeiRow, c.want.genzei);
        }
    }
}

}  // namespace pelkan::test
