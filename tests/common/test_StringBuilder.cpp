/*
 * Checks StringBuilder from outside: ToString gives the text, Length the characters held, Capacity
 * how far the buffer has grown. The stepwise growth checks call Clear(0) first, since short
 * appends would not fill the starting 65536.
 */
#include "common/StringBuilder.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using pelkan::StringBuilder;

namespace {

TEST(CommonStringBuilder, AppendLineBuildsStatementLines) {
    StringBuilder sb;
    sb.AppendLine(QStringLiteral("SELECT"));
    sb.AppendLine(QString());  // no lone line break
    sb.AppendLine(QStringLiteral("  *"));
    EXPECT_EQ(sb.ToString(), QStringLiteral("SELECT\r\n  *\r\n"));
    EXPECT_EQ(sb.Length(), 13);
    sb.Append(QString());
    EXPECT_EQ(sb.Length(), 13);
}

TEST(CommonStringBuilder, GrowsByHalfPlusOne) {
    StringBuilder sb;
    EXPECT_EQ(sb.Capacity(), 65536);
    const QString big(70000, QChar(u'x'));
    sb.Append(big);
    // One step is enough for 70000 characters: 65536 + 32768 + 1 = 98305.
    EXPECT_EQ(sb.Capacity(), 98305);
    EXPECT_EQ(sb.Length(), 70000);
    EXPECT_EQ(sb.ToString(), big);

    // From an empty buffer, one character at a time: 0, 1, 3, 5, 9, 15, 23, 35, 53.
    sb.Clear(0);
    EXPECT_EQ(sb.Capacity(), 0);
    std::vector<qint32> steps;
    QString expected;
    for (int i = 0; i < 53; ++i) {
        const qint32 before = sb.Capacity();
        const QString part(1, QChar(u'a' + i % 26));
        sb.Append(part);
        expected += part;
        if (sb.Capacity() != before)
            steps.push_back(sb.Capacity());
    }
    // A half rounds to the even number before the one is added: 3 * 1.5 = 4.5 gives 4 + 1 = 5, but
    // 5 * 1.5 = 7.5 gives 8 + 1 = 9.
    EXPECT_EQ(steps, (std::vector<qint32>{1, 3, 5, 9, 15, 23, 35, 53}));
    EXPECT_EQ(sb.ToString(), expected);

    // Several steps in one append: 0 -> 1 -> 3 -> 5 for four characters.
    sb.Clear(0);
    sb.Append(QStringLiteral("abcd"));
    EXPECT_EQ(sb.Capacity(), 5);
    EXPECT_EQ(sb.ToString(), QStringLiteral("abcd"));
}

TEST(CommonStringBuilder, ClearRefusesNegativeLength) {
    StringBuilder sb;
    sb.Append(QStringLiteral("x"));
    EXPECT_THROW(sb.Clear(-1), std::invalid_argument);
    sb.Clear(10);
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.ToString(), QString());
}

}  // namespace
