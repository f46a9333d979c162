// The fixed-point currency type: rounding to four places and whole-yen bounds.
#include "common/Currency.h"

#include <gtest/gtest.h>

using pelkan::Currency;

TEST(Currency, RoundsToFourPlacesHalfToEven) {
    EXPECT_EQ(Currency::fromDouble(1.00005).raw(), 10000);
    EXPECT_EQ(Currency::fromDouble(1.00015).raw(), 10002);
    EXPECT_EQ(Currency::fromDouble(5.105).raw(), 51050);
    EXPECT_EQ(Currency::fromDouble(-0.5).floorYen(), -1);
    EXPECT_EQ(Currency::fromDouble(45000.25).ceilYen(), 45001);
    EXPECT_EQ(Currency::fromYen(300001).mulDiv(25, 100), Currency::fromDouble(75000.25));
}
