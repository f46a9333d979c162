#include "common/ByteText.h"

#include <gtest/gtest.h>

using pelkan::CharByteWidth;
using pelkan::LeftByByte;

namespace {

TEST(CommonByteText, CharByteWidth) {
    const struct {
        const char* ch;
        int width;
    } cases[] = {
        {"", 0}, {"A", 1}, {"ｱ", 1}, {"ﾟ", 1}, {"あ", 2}, {"漢", 2}, {"Ａ", 2}, {"①", 2},
        {"😀", 1},  // not in the code page: it would become "?"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ch);
        EXPECT_EQ(CharByteWidth(QString::fromUtf8(c.ch)), c.width);
    }
}

TEST(CommonByteText, LeftByByteNeverSplitsADoubleByteCharacter) {
    const struct {
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"ABCあい", 4, "ABC"},  {"ABCあい", 5, "ABCあ"}, {"ABCあい", 7, "ABCあい"},
        {"ABCあい", 99, "ABCあい"}, {"あいう", 5, "あい"}, {"ｷﾞﾝｺｳﾒｲ", 4, "ｷﾞﾝｺ"},
        {"ｱあｲ", 2, "ｱ"},      {"ｱあｲ", 3, "ｱあ"},     {"", 5, ""},
        {"ABC", 0, ""},        {"ABC", -3, ""},        {"A😀B", 2, "A😀"},
        {"A😀B", 1, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
        EXPECT_EQ(LeftByByte(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.expected));
    }
}

}  // namespace
