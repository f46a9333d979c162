#include "common/BankText.h"

#include "platform/db/JetFunctions.h"
#include "platform/text/Cp932.h"

#include <QVariant>
#include <array>

using namespace Qt::StringLiterals;

namespace pelkan {

namespace {

// Katakana, then half-width: the engine's StrConv(StrConv(c, vbKatakana), vbNarrow), which gives
// a voiced kana as its base and the mark.
QString narrowKana(const QString& c) {
    static const int strConv = jet::fn::indexOf(u"STRCONV");
    const auto conv = [](const QString& s, int how) {
        const std::array<QVariant, 2> args{QVariant(s), QVariant(how)};
        return jet::fn::at(strConv).impl(args.data(), 2).toString();
    };
    return conv(conv(c, 16), 8);
}

// What the narrowing leaves out: the small kana without a half-width form, the combining marks
// and the yen and minus signs.
char16_t before(char16_t c) {
    switch (c) {
    case u'ヵ': case u'ゕ': return u'カ';
    case u'ヶ': case u'ゖ': return u'ケ';
    case u'ヮ': case u'ゎ': return u'ワ';
    case 0x3099: return 0x309B;  // combining voiced mark
    case 0x309A: return 0x309C;  // combining semi-voiced mark
    case 0x00A5: case 0xFFE5: return u'\\';  // ¥ is byte 0x5C of the code page
    case 0x2212: return u'-';
    default: return c;
    }
}

// Small half-width kana as the large ones, lower-case letters as capitals, and the long-vowel
// mark as the hyphen: the banks' set has no ｰ, and their own names write that sound with -.
char16_t after(char16_t c) {
    static constexpr char16_t large[] = {u'ｱ', u'ｲ', u'ｳ', u'ｴ', u'ｵ', u'ﾔ', u'ﾕ', u'ﾖ', u'ﾂ'};  // ｧ .. ｯ
    if (c >= u'ｧ' && c <= u'ｯ') return large[c - u'ｧ'];
    if (c == u'ｰ') return u'-';
    if (c >= u'a' && c <= u'z') return char16_t(c - u'a' + u'A');
    return c;
}

bool inSet(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'ｱ' && c <= u'ﾟ') || c == u'ｦ'
           || c == u'｢' || c == u'｣' || QStringView(u" (),-./\\").contains(QChar(c));
}

}  // namespace

BankText ToBankText(const QString& text) {
    BankText out;
    out.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSurrogate()) {
            out.refused = c.isHighSurrogate() && i + 1 < text.size() ? QChar::surrogateToUcs4(c, text.at(i + 1))
                                                                     : char32_t(c.unicode());
            return out;
        }
        // ASCII and half-width kana are already narrow katakana: only the rest goes through the
        // engine's conversion, which a 10,000-line transfer file would otherwise run per letter.
        const char16_t b = before(c.unicode());
        if (b < 0x80 || (b >= 0xFF61 && b <= 0xFF9F)) {
            const char16_t p = after(b);
            if (!inSet(p)) {
                out.refused = c.unicode();
                return out;
            }
            out.text += QChar(p);
            continue;
        }
        QString piece = narrowKana(QString(QChar(b)));
        for (QChar& p : piece) {
            p = QChar(after(p.unicode()));
            if (!inSet(p.unicode())) {
                out.refused = c.unicode();
                return out;
            }
        }
        out.text += piece;
    }
    return out;
}

QString BankTextRefusal(const QString& what, char32_t refused) {
    // The error list is code page 932 as well: what it cannot hold is named by its code alone.
    const QString shown = QChar::isPrint(refused) && text::charByteWidth(refused)
                              ? u"「"_s + QString::fromUcs4(&refused, 1) + u"」"_s
                              : u"(U+%1)"_s.arg(quint32(refused), 4, 16, QChar(u'0')).toUpper();
    return what + u"に使えない文字"_s + shown + u"があります"_s;
}

bool IsKouzaNo(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > kKouzaNoDigits) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace pelkan
