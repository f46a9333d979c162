#pragma once
// The characters a bank takes in the text fields of a transfer file (the zengin set): digits,
// capital letters, half-width katakana with their voiced and semi-voiced marks as bytes of their
// own, space and the signs ( ) , - . / ¥ ｢ ｣. What a user types in full-width, in hiragana, in
// small kana or in lower case is brought into that set, the long-vowel mark written - as the
// banks write it; anything else is refused, never dropped or replaced.
#include <QString>

namespace pelkan {

struct BankText {
    QString text;          // the converted text; complete only when ok()
    char32_t refused = 0;  // the first character typed that has no form in the set
    bool ok() const { return refused == 0; }
};

// ﾔﾏﾀﾞ ﾀﾛｳ from やまだ たろう, ヤマダ　タロウ or ﾔﾏﾀﾞ ﾀﾛｳ; ｷﾖｳｺ from きょうこ; ABC from ａｂｃ.
BankText ToBankText(const QString& text);

// "<what>に使えない文字「漢」があります": how a refusal names the field and the character
// (one that cannot be shown or written in code page 932 by its code: "(U+00E9)"). No closing mark.
QString BankTextRefusal(const QString& what, char32_t refused);

// The digits of an account number's field in a transfer file.
inline constexpr int kKouzaNoDigits = 7;
// An account number as the transfer file takes it, blanks around it aside: one to seven
// half-width digits, zero-filled there. Where it is typed and where the file is made ask this.
bool IsKouzaNo(const QString& text);

}  // namespace pelkan
