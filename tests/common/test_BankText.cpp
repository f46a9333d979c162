// The banks' characters: what each kind of typed text becomes, byte for byte in code page 932,
// and which character a refusal names.
#include "common/BankText.h"
#include "platform/db/JetFunctions.h"
#include "platform/text/Cp932.h"

#include <gtest/gtest.h>

using namespace pelkan;
using namespace Qt::StringLiterals;

TEST(BankText, TypedTextBecomesTheBanksBytes) {
    struct Case {
        const char* what;
        QString typed;
        QByteArray bytes;  // hex of the code page 932 bytes
    };
    const Case cases[] = {
        {"half-width stays", u"ﾔﾏﾀﾞ ﾀﾛｳ"_s, "d4cfc0de20c0dbb3"},
        {"full-width katakana, voiced as two bytes", u"ヤマダ　タロウ"_s, "d4cfc0de20c0dbb3"},
        {"hiragana", u"やまだ たろう"_s, "d4cfc0de20c0dbb3"},
        {"semi-voiced and ヴ", u"ぱヴ"_s, "cadfb3de"},
        {"small kana as large", u"きょうこ ァィゥェォッャュョヮヵヶ"_s, "b7d6b3ba20b1b2b3b4b5c2d4d5d6dcb6b9"},
        {"small half-width kana as large", u"ｷｮｳｺ"_s, "b7d6b3ba"},
        // The banks' set has no ｰ: their own names write that sound with the hyphen.
        {"long-vowel mark as the hyphen", u"ケーキ ｹｰｷ すぺーど"_s, "b92db720b92db720bdcddf2dc4de"},
        {"lower case and full-width letters", u"abc ａｂｃ ＸＹＺ"_s, "414243204142432058595a"},
        {"full-width digits", u"０１２３"_s, "30313233"},
        {"signs the banks take", u"（カ）．－／，-¥「」"_s, "28b6292e2d2f2c2d5ca2a3"},
        {"combining marks", u"か\u3099は\u309a"_s, "b6decadf"},
        {"ヲ", u"ヲ"_s, "a6"},
        {"empty", QString(), ""},
    };
    for (const Case& c : cases) {
        const BankText t = ToBankText(c.typed);
        EXPECT_TRUE(t.ok()) << c.what;
        EXPECT_EQ(text::encodeCp932(t.text).toHex(), QByteArray(c.bytes).replace(' ', "")) << c.what;
    }
}

TEST(BankText, WhatHasNoFormIsRefusedNamingTheCharacter) {
    struct Case {
        QString typed;
        char32_t refused;
    };
    const Case cases[] = {
        {u"山田"_s, U'山'},  {u"ﾔﾏﾀﾞ・ﾀﾛｳ"_s, U'・'}, {u"ｱ&ｲ"_s, U'&'},      {u"ゐ"_s, U'ゐ'},
        {u"ヱ"_s, U'ヱ'},    {u"ｱ｡"_s, U'｡'},       {u"A\tB"_s, U'\t'},    {u"ﾀﾛｳ😀"_s, U'😀'},
        {u"ｶﾌｪé"_s, U'é'},  {u"ア'"_s, U'\''},      {u"ゝ"_s, U'ゝ'},
        // Signs of code page 932 outside the banks' set.
        {u"ｱ+"_s, U'+'},     {u"ｱ:"_s, U':'},       {u"ｱ?"_s, U'?'},       {u"ｱ~"_s, U'~'},
        {u"ｱ･"_s, U'･'},     {u"ｱ_"_s, U'_'},       {u"ｱ\""_s, U'"'},
    };
    for (const Case& c : cases) {
        const BankText t = ToBankText(c.typed);
        EXPECT_FALSE(t.ok()) << c.typed.toStdString();
        EXPECT_EQ(t.refused, c.refused) << c.typed.toStdString();
    }
    EXPECT_EQ(BankTextRefusal(u"フリガナ"_s, U'山'), u"フリガナに使えない文字「山」があります"_s);
    // A character that cannot be shown or stored is named by its code.
    EXPECT_EQ(BankTextRefusal(u"フリガナ"_s, U'\t'), u"フリガナに使えない文字(U+0009)があります"_s);
    EXPECT_EQ(BankTextRefusal(u"フリガナ"_s, U'é'), u"フリガナに使えない文字(U+00E9)があります"_s);
}

// ASCII and half-width kana skip the engine's katakana and narrow conversions: each must come
// out as it would through them.
TEST(BankText, NarrowCharactersAsTheEngineConversionGivesThem) {
    const int strConv = jet::fn::indexOf(u"STRCONV");
    const auto conv = [&](const QString& s, int how) {
        const QVariant args[2]{QVariant(s), QVariant(how)};
        return jet::fn::at(strConv).impl(args, 2).toString();
    };
    for (char16_t c = 0x20; c <= 0xFF9F; c = c == 0x7E ? 0xFF61 : char16_t(c + 1)) {
        const QString one(QChar{c});
        const BankText direct = ToBankText(one);
        const BankText engine = ToBankText(conv(conv(one, 16), 8));
        EXPECT_EQ(direct.text, engine.text) << int(c);
        EXPECT_EQ(direct.refused == 0, engine.refused == 0) << int(c);
    }
}
