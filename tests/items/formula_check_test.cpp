#include "items/ItemTables.h"

#include "platform/db/Expression.h"

#include <gtest/gtest.h>

using namespace pelkan;
using namespace pelkan::items;

namespace {

TEST(ItemFormula, CheckedWhereTyped) {
    struct Case { const char* formula; bool good; };
    const Case cases[] = {
        {"(K1 + K2) * 1.25", true},
        {"Int(k3 / 3) + IIf(K > 100, 1, 0)", true},
        {"", true},
        {"(K1 + K2", false},                          // syntax error
        {"K1 * (SELECT Max(支給1) FROM 給与（月次）)", false},  // a subquery never reaches a database
        {"K1; DELETE FROM 給与マスター", false},
        {"K1 + 基本給", false},                        // unknown name
        {"K31 * 2", false},
        {"K1 + K1 + K1 + K1 + K1 + K1 + K1 + K1 + K1 + K1 + K1", false},  // over 50 characters
    };
    for (const Case& c : cases) {
        const QString why = CheckItemFormula(QString::fromUtf8(c.formula));
        EXPECT_EQ(why.isEmpty(), c.good) << c.formula << " : " << why.toStdString();
    }
}

TEST(ItemFormula, GridColumnRefusesWhatTheCheckRefuses) {
    const CellCheck bad = CheckItemCell(ItemPage::Kyuyo, 4, QStringLiteral("K1 +"));
    EXPECT_FALSE(bad.accepted);
    EXPECT_FALSE(bad.message.isEmpty());
    const CellCheck good = CheckItemCell(ItemPage::Koujo, 4, QStringLiteral("K1*0.1"));
    EXPECT_TRUE(good.accepted);
    EXPECT_EQ(good.stored, QVariant(QStringLiteral("K1*0.1")));
    // What the check accepts, the evaluator computes over the amounts.
    EXPECT_EQ(jet::Expression::parse(QStringLiteral("(K1 + K2) * 1.25")).evaluate(QHash<QString, QVariant>{{"K1", 1000}, {"K2", 200}}).toDouble(), 1500.0);
}

}  // namespace
