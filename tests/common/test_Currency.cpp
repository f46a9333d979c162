// The fixed-point currency type: rounding to four places and whole-yen bounds.
#include "common/Currency.h"

#include <gtest/gtest.h>

#include <limits>

using pelkan::Currency;
using pelkan::Rounding;

TEST(Currency, RoundsToFourPlacesHalfToEven) {
    EXPECT_EQ(Currency::fromDouble(1.00005).raw(), 10000);
    EXPECT_EQ(Currency::fromDouble(1.00015).raw(), 10002);
    EXPECT_EQ(Currency::fromDouble(5.105).raw(), 51050);
    EXPECT_EQ(Currency::fromDouble(-0.5).toYen(Rounding::Floor), -1);
    EXPECT_EQ(Currency::fromDouble(45000.25).toYen(Rounding::Ceiling), 45001);
    EXPECT_EQ(Currency::fromYen(300001).mulDiv(25, 100), Currency::fromDouble(75000.25));
}

// Every rounding on both sides of zero, at a half, beside it and on a whole yen.
TEST(Currency, EachRoundingToYenAndToUnits) {
    using R = Rounding;
    const R all[] = {R::Floor, R::Ceiling, R::HalfUp, R::HalfEven, R::HalfAwayFromZero, R::TowardZero, R::HalfDown};
    const struct { qint64 raw; qint64 yen[7]; } cases[] = {
        // raw ten-thousandths   Floor Ceil HalfUp HalfEven Away Toward HalfDown
        {25000, {2, 3, 3, 2, 3, 2, 2}},
        {35000, {3, 4, 4, 4, 4, 3, 3}},
        {-25000, {-3, -2, -2, -2, -3, -2, -2}},
        {-35000, {-4, -3, -3, -4, -4, -3, -3}},
        {24999, {2, 3, 2, 2, 2, 2, 2}},
        {25001, {2, 3, 3, 3, 3, 2, 3}},
        {-24999, {-3, -2, -2, -2, -2, -2, -2}},
        {-1, {-1, 0, 0, 0, 0, 0, 0}},
        {1, {0, 1, 0, 0, 0, 0, 0}},
        {30000, {3, 3, 3, 3, 3, 3, 3}},
        {-30000, {-3, -3, -3, -3, -3, -3, -3}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Currency::fromRaw(c.raw).toYen(all[i]), c.yen[i]) << c.raw << " rounding " << i;
    // Whole hundreds and thousands, as the year tax and the bonus base are taken.
    EXPECT_EQ(Currency::fromYen(123456).toUnit(100, R::Floor), 123400);
    EXPECT_EQ(Currency::fromYen(-123456).toUnit(100, R::Floor), -123500);
    EXPECT_EQ(Currency::fromRaw(1234999999).toUnit(1000, R::Floor), 123000);
    EXPECT_EQ(Currency::fromYen(123500).toUnit(1000, R::HalfEven), 124000);
    // The extremes divide without overflow.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max(), kMin = std::numeric_limits<qint64>::min();
    EXPECT_EQ(pelkan::divideRounded(kMax, 2, R::HalfUp), kMax / 2 + 1);
    EXPECT_EQ(pelkan::divideRounded(kMin, 2, R::HalfAwayFromZero), kMin / 2);
    EXPECT_EQ(pelkan::divideRounded(kMin + 1, kMax, R::Ceiling), -1);
}

// Halves go to the even neighbour alike whether the product fits in 64 bits or needs 128.
TEST(Currency, MulDivRoundsHalvesToEvenOnEitherSideOf64Bits) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const struct { qint64 raw, num, den, expected; } cases[] = {
        {5, 1, 2, 2},             {15, 1, 10, 2},        {25, 1, 10, 2},         {-5, 1, 2, -2},
        {-15, 1, 10, -2},         {-25, 1, 10, -2},      {7, 1, 2, 4},           {-7, 1, 2, -4},
        {7, 1, -2, -4},           {10001, 1, 10000, 1},  {-10001, 1, 10000, -1}, {3, 1, 3, 1},
        {kMax, 1, kMax, 1},       {kMax - 1, 1, kMax, 1},  // the remainder is nearly the divisor
        {kMax / 2, 1, kMax, 0},   {kMax / 2 + 1, 1, kMax, 1},  // just under and over a half
        {kMax, 10, 20, kMax / 2 + 1},  // kMax is odd: a half of an odd number goes up to even
        {kMax, 4, 4, kMax},       {-kMax, 4, 4, -kMax},  // the product needs 128 bits
        {std::numeric_limits<qint64>::min(), 1, 2, std::numeric_limits<qint64>::min() / 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).mulDiv(c.num, c.den).raw(), c.expected)
            << c.raw << " * " << c.num << " / " << c.den;
}

TEST(Currency, StoredAmountsReadAsWholeYen) {
    const struct { QVariant stored; std::optional<qint64> yen; } cases[] = {
        {QVariant(qint64(1234)), 1234},
        {QVariant(1234.99999999999), 1235},  // a binary residue of 1235 is 1235
        {QVariant(1234.5), 1234},
        {QVariant(-1234.5), -1234},           // the fraction goes toward zero
        {QVariant(QStringLiteral("12,000,000")), 12000000},
        {QVariant(QStringLiteral("1.5")), 1},
        {QVariant(QStringLiteral("abc")), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pelkan::wholeYenOf(c.stored), c.yen) << c.stored.toString().toStdString();
}

TEST(Currency, WholeYenFormatsWithThousandsCommas) {
    const struct { qint64 yen; const char* text; } cases[] = {
        {0, "0"},           {7, "7"},
        {999, "999"},       {1000, "1,000"},
        {-1000, "-1,000"},  {-999, "-999"},
        {123456, "123,456"}, {1234567, "1,234,567"},
        {20000000, "20,000,000"},
        {std::numeric_limits<qint64>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(pelkan::formatYen(c.yen), QString::fromLatin1(c.text)) << c.text;
}

// What a currency column stores for an amount reads back as the same four places, also just past
// 2^53 ten-thousandths, where the ten-thousandths are no longer an exact real.
TEST(Currency, ColumnValueReadsBackAsTheSameAmount) {
    const qint64 raws[] = {1, -1, 1234567890123456, -1234567890123456, (qint64(1) << 53) - 1,
                           9007199254740995, -9007199254740995};
    for (qint64 raw : raws) {
        const QVariant stored = pelkan::columnValueOf(Currency::fromRaw(raw));
        EXPECT_EQ(stored.typeId(), QMetaType::Double) << raw;
        EXPECT_EQ(pelkan::currencyOf(stored), Currency::fromRaw(raw)) << raw;
    }
    EXPECT_EQ(pelkan::columnValueOf(Currency::fromYen(-922337203685477)), QVariant(qlonglong(-922337203685477)));
}

// A product in whole yen is rounded once from its exact value, also where it needs 128 bits.
TEST(Currency, MulDivYenRoundsTheExactProductOnce) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const struct { qint64 raw, num, den; Rounding r; qint64 yen; } cases[] = {
        {15000000, 1, 1000, Rounding::HalfDown, 1},   // 1,500 yen × 1 ‰ = 1.5
        {15010000, 1, 1000, Rounding::HalfDown, 2},   // 1.501
        {15000001, 1, 1000, Rounding::HalfDown, 2},   // 1.5000001: four places first would read 1.5
        {-15000000, 1, 1000, Rounding::HalfDown, -1},  // a refund mirrors the charge
        {-15010000, 1, 1000, Rounding::HalfDown, -2},
        {kMax, 4, 4, Rounding::Floor, kMax / 10000},
        {kMax, 3, 2, Rounding::Floor, qint64(__int128(kMax) * 3 / 20000)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).mulDivYen(c.num, c.den, c.r), c.yen) << c.raw << " * " << c.num << " / " << c.den;
}
