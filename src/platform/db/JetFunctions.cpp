// The Jet functions of statements and formulas: one table for the evaluator and for SQLite.
#include "platform/db/JetFunctions.h"

#include "platform/db/JetValue.h"

#include <QDate>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTime>
#include <cmath>
#include <limits>

namespace jet::fn {

using namespace jet::detail;

namespace {

// Everything that treats a missing value specially asks here, so Null means whatever kindOf()
// classes as Kind::Null.
inline bool null(const QVariant& v) { return kindOf(v) == Kind::Null; }
// Called before a conversion wherever Null is an error rather than a result. Functions that pass
// Null through test null() themselves and return an empty QVariant instead.
inline void needValue(const QVariant& v) {
    if (null(v)) raise(ErrInvalidUseOfNull);
}
qint64 longArg(const QVariant& v) {
    needValue(v);
    return toWhole(v, kLongMin, kLongMax);
}

// Folds one UTF-16 unit into one unit, so the length never changes. fInStr depends on this: a
// position found in the folded text is also the position in the original.
QString foldedText(const QString& s) {
    QString out = s;
    for (QChar& c : out) c = QChar(char16_t(foldChar(c.unicode())));
    return out;
}

// ---- conversion and arithmetic functions

QVariant fIIf(const QVariant* a, int) {
    // An empty result from truth() counts as not true, so it selects the third argument just as
    // false does.
    auto t = truth(a[0]);
    return (t && *t) ? a[1] : a[2];
}

// Arguments come as condition/value pairs and the first true condition wins. An odd count leaves a
// condition without its value and is refused before anything is tested. With no true condition the
// result is an empty QVariant.
QVariant fSwitch(const QVariant* a, int n) {
    if (n % 2) raise(ErrInvalidCall);
    for (int i = 0; i + 1 < n; i += 2) {
        auto t = truth(a[i]);
        if (t && *t) return a[i + 1];
    }
    return {};
}

// The index is 1-based and a[0] holds the index itself, so choice i sits at a[i]. With Choose(2,
// 'x', 'y') n is 3 and a[2] is 'y'; index 3 reaches n and gives an empty QVariant, as does 0 or
// less.
QVariant fChoose(const QVariant* a, int n) {
    needValue(a[0]);
    qint64 i = toWhole(a[0], kLongMin, kLongMax);
    if (i < 1 || i >= n) return {};
    return a[i];
}

// Rounds towards minus infinity, so -2.5 becomes -3, where fFix gives -2. Values that toNum()
// reports as integers come back as integers, without a detour through double.
QVariant fInt(const QVariant* a, int) {
    if (isReal(a[0])) return std::floor(realOf(a[0]));
    if (null(a[0])) return {};
    Num x = toNum(a[0]);
    if (x.isInt) return x.i;
    return std::floor(x.d);
}

// Cuts the fraction off towards zero: -2.5 becomes -2 and 2.5 becomes 2.
QVariant fFix(const QVariant* a, int) {
    if (null(a[0])) return {};
    Num x = toNum(a[0]);
    if (x.isInt) return x.i;
    return std::trunc(x.d);
}

// A Null number returns before the decimals are looked at, but a Null or negative decimals
// argument is an error even when the number is an integer that needs no rounding.
QVariant fRound(const QVariant* a, int n) {
    if (null(a[0])) return {};
    int decimals = 0;
    if (n > 1) {
        needValue(a[1]);
        qint64 d = toWhole(a[1], kLongMin, kLongMax);
        if (d < 0) raise(ErrInvalidCall);
        // The cap keeps the narrowing to int in range, however large a count the caller gives.
        decimals = int(std::min<qint64>(d, 22));
    }
    Num x = toNum(a[0]);
    if (x.isInt) return x.i;
    return roundHalfEven(x.d, decimals);
}

QVariant fCLng(const QVariant* a, int) { return longArg(a[0]); }
QVariant fCInt(const QVariant* a, int) {
    needValue(a[0]);
    return toWhole(a[0], -32768, 32767);
}
QVariant fCByte(const QVariant* a, int) {
    needValue(a[0]);
    return toWhole(a[0], 0, 255);
}
// Rounds to four decimals first and checks the range afterwards, so the limit applies to the value
// that is returned. The comparison is written as a negation so that NaN, which fails every
// comparison, also raises.
QVariant fCCur(const QVariant* a, int) {
    needValue(a[0]);
    double d = roundHalfEven(toReal(a[0]), 4);
    if (!(std::fabs(d) <= 922337203685477.5807)) raise(ErrOverflow);
    return d;
}
QVariant fCDbl(const QVariant* a, int) {
    needValue(a[0]);
    return toReal(a[0]);
}
// The trip through float drops the digits a single cannot hold, while the result stays a double.
// The range check must come before the cast, because converting a double outside the range of
// float is undefined.
QVariant fCSng(const QVariant* a, int) {
    needValue(a[0]);
    double d = toReal(a[0]);
    if (std::fabs(d) > 3.402823466e38) raise(ErrOverflow);
    return double(float(d));
}
QVariant fCStr(const QVariant* a, int) {
    needValue(a[0]);
    return joinText(a[0]);
}
QVariant fCDate(const QVariant* a, int) {
    needValue(a[0]);
    return toDate(a[0]);
}
// The optional from truth() is dereferenced without a test, so the Null check has to come first.
QVariant fCBool(const QVariant* a, int) {
    needValue(a[0]);
    return boolValue(*truth(a[0]));
}
// With one argument Null turns into the integer 0, not into an empty text. A replacement in a[1]
// is returned as it is, even if it is Null itself.
QVariant fNz(const QVariant* a, int n) {
    if (!null(a[0])) return a[0];
    return n > 1 ? a[1] : QVariant(qint64(0));
}

// Reads the longest number at the start of the text and ignores what follows. Blanks, tabs and
// line breaks are removed everywhere first, so "1 2 3abc" becomes "123abc" and gives 123. Text
// with no leading number gives 0; only Null and overflow raise.
QVariant fVal(const QVariant* a, int) {
    needValue(a[0]);
    QString s = toText(a[0]);
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') t.append(c);
    // Prefixed numbers: &H takes hex digits and &O octal ones. i starts behind the two prefix
    // characters, so i still being 2 after the scan means no digit followed. For "&HFFz" the scan
    // stops at 4 and "&HFF" goes to parseNumberText().
    if (t.size() > 1 && t[0] == u'&') {
        qsizetype i = 2;
        bool hex = t[1] == u'H' || t[1] == u'h';
        if (!hex && t[1] != u'O' && t[1] != u'o') return 0.0;
        while (i < t.size() && (hex ? QStringLiteral("0123456789abcdefABCDEF").contains(t[i]) : (t[i] >= u'0' && t[i] <= u'7'))) ++i;
        if (i == 2) return 0.0;
        auto n = parseNumberText(t.left(i));
        return n ? n->real() : 0.0;
    }
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    qsizetype digitsStart = i;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
    }
    // Refuses an empty mantissa and a lone point, while ".5" and "5." both pass because at least
    // one digit was read.
    if (i == digitsStart || (i == digitsStart + 1 && t[digitsStart] == u'.')) return 0.0;
    qsizetype mantEnd = i;
    // The exponent letter belongs to the number only if a digit follows it, with or without a
    // sign. "2d3" gives 2000, whereas "1e+" leaves mantEnd behind the 1 and gives 1.
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+')) ++j;
        qsizetype e0 = j;
        while (j < t.size() && t[j] >= u'0' && t[j] <= u'9') ++j;
        if (j > e0) mantEnd = j;
    }
    // strtod() does not know D as an exponent letter, so it is changed to E. The text is cut at
    // mantEnd by now and holds only ASCII, which makes the Latin-1 conversion lossless.
    QByteArray b = t.left(mantEnd).toLatin1();
    b.replace('D', 'E').replace('d', 'e');
    double d = std::strtod(b.constData(), nullptr);
    if (!std::isfinite(d)) raise(ErrOverflow);
    return d;
}

QVariant fAbs(const QVariant* a, int) {
    if (null(a[0])) return {};
    Num x = toNum(a[0]);
    // The smallest qint64 has no positive counterpart and negating it would overflow, so that one
    // value takes the double path below.
    if (x.isInt && x.i != std::numeric_limits<qint64>::min()) return x.i < 0 ? -x.i : x.i;
    return std::fabs(x.real());
}

QVariant fSgn(const QVariant* a, int) {
    if (null(a[0])) return {};
    double x = toReal(a[0]);
    return qint64(x > 0 ? 1 : (x < 0 ? -1 : 0));
}

QVariant fSqr(const QVariant* a, int) {
    if (null(a[0])) return {};
    double x = toReal(a[0]);
    if (x < 0) raise(ErrInvalidCall);
    return std::sqrt(x);
}
QVariant fExp(const QVariant* a, int) {
    if (null(a[0])) return {};
    double r = std::exp(toReal(a[0]));
    if (!std::isfinite(r)) raise(ErrOverflow);
    return r;
}
// Zero is refused along with negative numbers, since its logarithm is minus infinity; fSqr, by
// contrast, accepts zero.
QVariant fLog(const QVariant* a, int) {
    if (null(a[0])) return {};
    double x = toReal(a[0]);
    if (x <= 0) raise(ErrInvalidCall);
    return std::log(x);
}

// ---- text functions

qint64 lengthArg(const QVariant& v) {
    // Common check for the count arguments of Left, Right, Mid, Space and String: Null and
    // negative counts raise, zero is allowed.
    needValue(v);
    qint64 n = toWhole(v, kLongMin, kLongMax);
    if (n < 0) raise(ErrInvalidCall);
    return n;
}

QVariant fLen(const QVariant* a, int) {
    if (null(a[0])) return {};
    return qint64(toText(a[0]).size());
}
// The count is checked before the text, so Left(Null, -1) raises while Left(Null, 1) returns an
// empty QVariant. fRight and fMid keep the same order.
QVariant fLeft(const QVariant* a, int) {
    qint64 n = lengthArg(a[1]);
    if (null(a[0])) return {};
    return toText(a[0]).left(qsizetype(n));
}
QVariant fRight(const QVariant* a, int) {
    qint64 n = lengthArg(a[1]);
    if (null(a[0])) return {};
    QString s = toText(a[0]);
    return s.right(qsizetype(std::min<qint64>(n, s.size())));
}
// The start is 1-based: Mid("abcdef", 3, 2) becomes s.mid(2, 2) and gives "cd". A len of -1 marks
// an omitted length and takes the rest of the text. A start behind the end gives an empty text,
// not Null.
QVariant fMid(const QVariant* a, int n) {
    needValue(a[1]);
    qint64 start = toWhole(a[1], kLongMin, kLongMax);
    if (start < 1) raise(ErrInvalidCall);
    qint64 len = -1;
    if (n > 2) len = lengthArg(a[2]);
    if (null(a[0])) return {};
    QString s = toText(a[0]);
    if (start > s.size()) return QString();
    return s.mid(qsizetype(start - 1), len < 0 ? -1 : qsizetype(std::min<qint64>(len, s.size())));
}

// The meaning of a[0] depends on the count: with two arguments it is the text to search, with
// three or four it is the start and the texts move up by one. The compare mode can therefore be
// given only together with a start.
QVariant fInStr(const QVariant* a, int n) {
    qint64 start = 1;
    int i = 0;
    if (n >= 3) {
        needValue(a[0]);
        start = toWhole(a[0], kLongMin, kLongMax);
        if (start < 1) raise(ErrInvalidCall);
        i = 1;
    }
    bool binary = false;
    if (n == 4) {
        needValue(a[3]);
        // Only mode 0 compares exactly; -1, 1 and 2 ignore case through foldedText().
        binary = toWhole(a[3], -1, 2) == 0;
    }
    if (null(a[i]) || null(a[i + 1])) return {};
    QString s = toText(a[i]), f = toText(a[i + 1]);
    // This test must stay ahead of the one for an empty search text. InStr("", "") gives 0 because
    // start 1 is already past the end, while InStr(2, "abc", "") gives 2.
    if (start > s.size()) return qint64(0);
    if (f.isEmpty()) return start;
    if (!binary) {
        s = foldedText(s);
        f = foldedText(f);
    }
    // indexOf() counts from 0 and returns -1 for no match, so adding 1 gives both the 1-based
    // position and 0 for not found.
    return qint64(s.indexOf(f, qsizetype(start - 1)) + 1);
}

// StrComp(a, b[, compare]): -1, 0 or 1; compare 0 is binary (by character code), 1 and 2 (and
// the default) compare text as Jet does, without regard to case.
QVariant fStrComp(const QVariant* a, int n) {
    bool binary = false;
    if (n > 2) {
        needValue(a[2]);
        const qint64 mode = toWhole(a[2], kLongMin, kLongMax);
        // Mode -1 is accepted too and compares as text.
        if (mode < -1 || mode > 2) raise(ErrInvalidCall);
        binary = mode == 0;
    }
    if (null(a[0]) || null(a[1])) return {};
    const QString x = toText(a[0]), y = toText(a[1]);
    const int c = binary ? QStringView(x).compare(QStringView(y), Qt::CaseSensitive) : compareText(x, y);
    // The comparisons promise only a sign, so the result is brought down to exactly -1, 0 or 1.
    return qint64(c < 0 ? -1 : (c > 0 ? 1 : 0));
}

// Only the plain space and the ideographic space U+3000 are trimmed; tabs and line breaks stay.
bool isTrimSpace(QChar c) { return c == u' ' || c == u'\u3000'; }

QVariant fLTrim(const QVariant* a, int) {
    if (null(a[0])) return {};
    QString s = toText(a[0]);
    qsizetype i = 0;
    while (i < s.size() && isTrimSpace(s[i])) ++i;
    return s.mid(i);
}
QVariant fRTrim(const QVariant* a, int) {
    if (null(a[0])) return {};
    QString s = toText(a[0]);
    qsizetype e = s.size();
    while (e > 0 && isTrimSpace(s[e - 1])) --e;
    return s.left(e);
}
QVariant fTrim(const QVariant* a, int n) {
    // The left-trimmed value is passed on as an argument array of one element, so fRTrim sees the
    // same shape as in a direct call.
    QVariant l = fLTrim(a, n);
    return fRTrim(&l, 1);
}
QVariant fUCase(const QVariant* a, int) {
    if (null(a[0])) return {};
    return toText(a[0]).toUpper();
}
QVariant fLCase(const QVariant* a, int) {
    if (null(a[0])) return {};
    return toText(a[0]).toLower();
}
// Null must be caught before lengthArg(), which would raise on it. The size limit is checked
// before the text is allocated.
QVariant fSpace(const QVariant* a, int) {
    if (null(a[0])) return {};
    qint64 n = lengthArg(a[0]);
    if (n > kMaxTextLength) raise(ErrOutOfStringSpace);
    return QString(qsizetype(n), u' ');
}

// A decoder carries state between calls, so each thread has its own and threads cannot disturb
// each other. Whoever uses it must reset it afterwards, as chrOf() does.
QStringDecoder& sjisDecoder() {
    static thread_local QStringDecoder d("windows-31j");
    return d;
}

// Turns a Windows-31J code into text. Codes of two bytes may come as signed 16-bit numbers, the
// form fAsc returns: -32096 masked with 0xFFFF is 0x82A0, whose bytes 82 A0 decode to the hiragana
// A.
QString chrOf(qint64 code) {
    if (code < -32768 || code > 65535) raise(ErrInvalidCall);
    unsigned c = unsigned(code) & 0xFFFF;
    if (c < 0x80) return QString(QChar(char16_t(c)));
    // Single-byte katakana lie in the same order as their Unicode half-width forms, so an offset
    // is enough: 0xB1 becomes U+FF71.
    if (c >= 0xA1 && c <= 0xDF) return QString(QChar(char16_t(0xFF61 + c - 0xA1)));
    QByteArray bytes;
    if (c > 0xFF) bytes.append(char(c >> 8));
    bytes.append(char(c & 0xFF));
    QStringDecoder& d = sjisDecoder();
    // Without a codec for this encoding, the code is taken as a UTF-16 unit.
    if (!d.isValid()) return QString(QChar(char16_t(c)));
    QString s = d.decode(bytes);
    // A lead byte without its trail byte would stay in the shared decoder and join the first byte
    // of the next call. The reset has to come before either return below.
    d.resetState();
    if (s.isEmpty() || s.contains(QChar::ReplacementCharacter)) return QString(QChar(u'\0'));
    return s;
}

// Either argument being Null gives an empty QVariant, and this is tested before lengthArg() could
// raise. A text supplies its first UTF-16 unit; an empty text has none and raises.
QVariant fString(const QVariant* a, int) {
    if (null(a[0]) || null(a[1])) return {};
    qint64 n = lengthArg(a[0]);
    if (n > kMaxTextLength) raise(ErrOutOfStringSpace);
    QString ch;
    Kind k = kindOf(a[1]);
    if (k == Kind::Text) {
        ch = a[1].toString().left(1);
        if (ch.isEmpty()) raise(ErrInvalidCall);
    } else {
        // The remainder brings larger codes down to a single byte: 321 becomes 65 and repeats "A".
        ch = chrOf(toWhole(a[1], kLongMin, kLongMax) % 256);
    }
    return ch.repeated(qsizetype(n));
}

// The reverse of chrOf(), with the same shortcuts for ASCII and half-width katakana. Only the
// first character counts, and an empty text is an error.
QVariant fAsc(const QVariant* a, int) {
    needValue(a[0]);
    QString s = toText(a[0]);
    if (s.isEmpty()) raise(ErrInvalidCall);
    char16_t u = s[0].unicode();
    if (u < 0x80) return qint64(u);
    if (u >= 0xFF61 && u <= 0xFF9F) return qint64(0xA1 + (u - 0xFF61));
    QStringEncoder e("windows-31j");
    if (!e.isValid()) return qint64(u);
    // A character outside the basic plane takes two UTF-16 units, and half of a pair could not be
    // encoded.
    QByteArray b = e.encode(s.left(s[0].isHighSurrogate() ? 2 : 1));
    if (e.hasError() || b.isEmpty()) return qint64(u'?');
    if (b.size() == 1) return qint64(uchar(b[0]));
    // The lead byte forms the high half and the result is read as signed 16-bit, so codes from
    // 0x8000 up come out negative: 0x82A0 gives -32096.
    return qint64(qint16(quint16((uchar(b[0]) << 8) | uchar(b[1]))));
}
QVariant fAscW(const QVariant* a, int) {
    needValue(a[0]);
    QString s = toText(a[0]);
    if (s.isEmpty()) raise(ErrInvalidCall);
    // Units from 0x8000 up come out negative: U+FF21 gives -223. fChrW accepts that number and
    // masks it back to 0xFF21.
    return qint64(qint16(s[0].unicode()));
}
QVariant fChr(const QVariant* a, int) { return chrOf(longArg(a[0])); }
QVariant fChrW(const QVariant* a, int) {
    qint64 c = longArg(a[0]);
    if (c < -32768 || c > 65535) raise(ErrInvalidCall);
    return QString(QChar(char16_t(unsigned(c) & 0xFFFF)));
}
QVariant fStr(const QVariant* a, int) {
    if (null(a[0])) return {};
    Num x = toNum(a[0]);
    QString s = x.isInt ? QString::number(x.i) : numberText(x.d);
    // Numbers that are not negative get a blank where the minus sign would stand: 5 becomes " 5",
    // -5 becomes "-5".
    if (x.real() >= 0) s.prepend(u' ');
    return s;
}

// Half-width katakana FF61..FF9F and their full-width forms.
const char16_t kHalfToFull[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};

// Tells whether a full-width katakana has a voiced form. The ranges are loose and also let through
// kana that are already voiced, so the answer holds only for entries of kHalfToFull. U+30C3, the
// small TU, lies inside the range and is excluded by hand.
bool takesDakuten(char16_t f) {
    return (f >= 0x30AB && f <= 0x30C8 && (f % 2 == 1 || f >= 0x30C4) && f != 0x30C3) || (f >= 0x30CF && f <= 0x30DB) || f == 0x30A6;
}

// Printable ASCII moves up by 0xFEE0, so "A" (0x41) becomes U+FF21. A half-width kana followed by
// a sound mark merges into one character, which can make the result shorter than the input.
// Characters with no rule are copied.
QString toWide(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t u = s[i].unicode();
        if (u == u' ') out.append(QChar(char16_t(0x3000)));
        else if (u > 0x20 && u < 0x7F) out.append(QChar(char16_t(u + 0xFEE0)));
        else if (u >= 0xFF61 && u <= 0xFF9F) {
            char16_t f = kHalfToFull[u - 0xFF61];
            char16_t mark = i + 1 < s.size() ? s[i + 1].unicode() : 0;
            if (mark == 0xFF9E && takesDakuten(f)) {
                // The voiced form is normally the next code, but U+30A7 behind U is the small E,
                // so voiced U is set to U+30F4. The extra step of i consumes the mark.
                f = f == 0x30A6 ? 0x30F4 : char16_t(f + 1);
                ++i;
            } else if (mark == 0xFF9F && f >= 0x30CF && f <= 0x30DB && (f - 0x30CF) % 3 == 0) {
                // The kana of the HA row lie three codes apart as plain, voiced and semi-voiced,
                // so the semi-voiced form is two further on: U+30CF becomes U+30D1.
                f = char16_t(f + 2);
                ++i;
            }
            out.append(QChar(f));
        } else out.append(QChar(u));
    }
    return out;
}

// Works against toWide() by searching kHalfToFull for the plain kana. Voiced and semi-voiced kana
// become two characters: U+30AC matches the entry U+30AB and gives U+FF76 and the mark U+FF9E.
// Characters without a half-width form, such as hiragana, are kept.
QString toNarrow(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (u == 0x3000) { out.append(u' '); continue; }
        if (u >= 0xFF01 && u <= 0xFF5E) { out.append(QChar(char16_t(u - 0xFEE0))); continue; }
        bool done = false;
        for (int k = 0; k < int(std::size(kHalfToFull)) && !done; ++k) {
            char16_t f = kHalfToFull[k];
            if (u == f) {
                out.append(QChar(char16_t(0xFF61 + k)));
                done = true;
            } else if (takesDakuten(f) && u == (f == 0x30A6 ? 0x30F4 : f + 1)) {
                out.append(QChar(char16_t(0xFF61 + k)));
                out.append(QChar(char16_t(0xFF9E)));
                done = true;
            } else if (f >= 0x30CF && f <= 0x30DB && (f - 0x30CF) % 3 == 0 && u == f + 2) {
                out.append(QChar(char16_t(0xFF61 + k)));
                out.append(QChar(char16_t(0xFF9F)));
                done = true;
            }
        }
        if (!done) out.append(c);
    }
    return out;
}

QVariant fStrConv(const QVariant* a, int) {
    needValue(a[1]);
    qint64 conv = toWhole(a[1], 0, 0xFFFF);
    if (null(a[0])) return {};
    QString s = toText(a[0]);
    // The low two bits are one choice, not two flags: 1 is upper case, 2 lower case and 3
    // capitalises words. The higher bits are separate flags applied afterwards.
    switch (conv & 3) {
    case 1: s = s.toUpper(); break;
    case 2: s = s.toLower(); break;
    case 3: {
        // Lower-casing first leaves only the word starts to raise. A word begins at the start of
        // the text or after white space or a NUL; a hyphen or apostrophe does not begin one.
        s = s.toLower();
        bool start = true;
        for (QChar& c : s) {
            if (start && c.isLetter()) c = c.toUpper();
            start = c.isSpace() || c == u'\0';
        }
        break;
    }
    }
    // Wide with narrow, and katakana with hiragana, contradict each other and are refused.
    if ((conv & 12) == 12 || (conv & 48) == 48) raise(ErrInvalidCall);
    // Widening must precede the kana steps, which know only full-width codes. With 4 and 32
    // together, half-width U+FF71 first becomes U+30A2 and then hiragana U+3042.
    if (conv & 4) s = toWide(s);
    if (conv & 8) s = toNarrow(s);
    // Hiragana and katakana run in parallel 0x60 apart, so both directions are a plain shift
    // within the range they share.
    if (conv & 16)
        for (QChar& c : s)
            if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096) c = QChar(char16_t(c.unicode() + 0x60));
    if (conv & 32)
        for (QChar& c : s)
            if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6) c = QChar(char16_t(c.unicode() - 0x60));
    return s;
}

// ---- dates

QDateTime dateArg(const QVariant& v) { return toDate(v); }

// Shared body of Year to Second, with which selecting the part in that order; Null gives an empty
// QVariant before any conversion to a date.
QVariant datePartValue(const QVariant& v, int which) {
    if (null(v)) return {};
    QDateTime d = dateArg(v);
    switch (which) {
    case 0: return qint64(d.date().year());
    case 1: return qint64(d.date().month());
    case 2: return qint64(d.date().day());
    case 3: return qint64(d.time().hour());
    case 4: return qint64(d.time().minute());
    default: return qint64(d.time().second());
    }
}
QVariant fYear(const QVariant* a, int) { return datePartValue(a[0], 0); }
QVariant fMonth(const QVariant* a, int) { return datePartValue(a[0], 1); }
QVariant fDay(const QVariant* a, int) { return datePartValue(a[0], 2); }
QVariant fHour(const QVariant* a, int) { return datePartValue(a[0], 3); }
QVariant fMinute(const QVariant* a, int) { return datePartValue(a[0], 4); }
QVariant fSecond(const QVariant* a, int) { return datePartValue(a[0], 5); }

// Reads the optional first day of the week at position index. A missing argument, Null and 0 all
// mean 1, Sunday.
int firstDayArg(const QVariant* a, int n, int index) {
    if (n <= index || null(a[index])) return 1;
    qint64 f = toWhole(a[index], 0, 7);
    return f == 0 ? 1 : int(f);
}

// Weekday 1..7 counted from the first day of the week (1 = Sunday).
int weekdayOf(const QDate& d, int first) {
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0.
    int sundayBased = d.dayOfWeek() % 7;  // Sunday 0 .. Saturday 6
    // Adding 7 keeps the left side from going negative, where % would give a negative remainder.
    // For a Sunday with Monday first (2): 0 - 1 + 7 is 6, so the result is 7.
    return (sundayBased - (first - 1) + 7) % 7 + 1;
}

QVariant fWeekday(const QVariant* a, int n) {
    if (null(a[0])) return {};
    return qint64(weekdayOf(dateArg(a[0]).date(), firstDayArg(a, n, 1)));
}

// Drops the milliseconds so that Now and Time yield whole seconds.
QDateTime nowSeconds() {
    QDateTime now = QDateTime::currentDateTime();
    QTime t = now.time();
    return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()));
}
QVariant fDate(const QVariant*, int) { return QDateTime(QDate::currentDate(), QTime(0, 0)); }
QVariant fNow(const QVariant*, int) { return nowSeconds(); }
// A time alone is placed on 30 December 1899, the same day fDateDiff counts its days from.
QVariant fTime(const QVariant*, int) { return QDateTime(QDate(1899, 12, 30), nowSeconds().time()); }

QVariant fDateSerial(const QVariant* a, int) {
    qint64 y = longArg(a[0]), m = longArg(a[1]), d = longArg(a[2]);
    // Two-digit years split at 30: 0 to 29 become 2000 to 2029, 30 to 99 become 1930 to 1999.
    if (y >= 0 && y < 30) y += 2000;
    else if (y >= 30 && y < 100) y += 1900;
    if (y < 100 || y > 9999 || std::llabs(m) > 120000 || std::llabs(d) > 3700000) raise(ErrInvalidCall);
    // Months and days outside the usual range carry over. For (2024, 14, 0), 1 January plus 13
    // months is 1 February 2025, and minus one day is 31 January 2025. Starting on the first keeps
    // addMonths() from shortening the day. The limits above bound the numbers before the narrowing
    // to int.
    QDate date = QDate(int(y), 1, 1).addMonths(int(m - 1)).addDays(d - 1);
    if (!date.isValid() || date.year() < 100 || date.year() > 9999) raise(ErrInvalidCall);
    return QDateTime(date, QTime(0, 0));
}

QVariant fTimeSerial(const QVariant* a, int) {
    qint64 h = longArg(a[0]), m = longArg(a[1]), s = longArg(a[2]);
    // Everything is summed as seconds, so the parts need not stay within 59: one hour and 90
    // minutes make 9000 seconds, which is 2:30.
    double secs = double(h) * 3600 + double(m) * 60 + double(s);
    return fromSerial(secs / 86400.0);
}

QVariant fDateValue(const QVariant* a, int) {
    if (null(a[0])) return {};
    return QDateTime(dateArg(a[0]).date(), QTime(0, 0));
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// Blanks around the code and its case do not matter. Note that "m" is the month and "n" the
// minute, and that "y" is the day of the year while "yyyy" is the year. An unknown code raises.
Interval intervalArg(const QVariant& v) {
    needValue(v);
    QString s = toText(v).trimmed().toLower();
    if (s == u"yyyy") return Interval::Year;
    if (s == u"q") return Interval::Quarter;
    if (s == u"m") return Interval::Month;
    if (s == u"y") return Interval::DayOfYear;
    if (s == u"d") return Interval::Day;
    if (s == u"w") return Interval::Weekday;
    if (s == u"ww") return Interval::Week;
    if (s == u"h") return Interval::Hour;
    if (s == u"n") return Interval::Minute;
    if (s == u"s") return Interval::Second;
    raise(ErrInvalidCall);
}

// The interval and the count are checked before the date, so a bad interval raises even for a Null
// date. Years, quarters and months step through the calendar; the other intervals add a fraction
// or multiple of a day to the serial number.
QVariant fDateAdd(const QVariant* a, int) {
    Interval iv = intervalArg(a[0]);
    needValue(a[1]);
    if (null(a[2])) return {};
    qint64 n = toWhole(a[1], -100000000LL, 100000000LL);
    QDateTime d = dateArg(a[2]);
    auto months = [&](qint64 k) {
        if (std::llabs(k) > 120000) raise(ErrInvalidCall);
        // addMonths() shortens the day where the target month lacks it: 31 January plus one month
        // is the last day of February. The time of day is put back unchanged.
        QDate r = d.date().addMonths(int(k));
        if (!r.isValid() || r.year() < 100 || r.year() > 9999) raise(ErrInvalidCall);
        return QVariant(QDateTime(r, d.time()));
    };
    switch (iv) {
    case Interval::Year: return months(n * 12);
    case Interval::Quarter: return months(n * 3);
    case Interval::Month: return months(n);
    case Interval::DayOfYear:
    case Interval::Day:
    // Day of year, day and weekday all add plain days; weekends are not skipped.
    case Interval::Weekday: return fromSerial(toSerial(d) + double(n));
    case Interval::Week: return fromSerial(toSerial(d) + double(n) * 7);
    case Interval::Hour: return fromSerial(toSerial(d) + double(n) / 24.0);
    case Interval::Minute: return fromSerial(toSerial(d) + double(n) / 1440.0);
    case Interval::Second: return fromSerial(toSerial(d) + double(n) / 86400.0);
    }
    return {};
}

// For the calendar and clock units this counts boundaries crossed, not time elapsed: 31 December
// to 1 January is one year, and 23:59 to 00:01 is one hour. Swapping the dates reverses the sign.
QVariant fDateDiff(const QVariant* a, int n) {
    Interval iv = intervalArg(a[0]);
    if (null(a[1]) || null(a[2])) return {};
    QDateTime d1 = dateArg(a[1]), d2 = dateArg(a[2]);
    static const QDate base(1899, 12, 30);
    qint64 days1 = base.daysTo(d1.date()), days2 = base.daysTo(d2.date());
    qint64 s1 = d1.time().msecsSinceStartOfDay() / 1000, s2 = d2.time().msecsSinceStartOfDay() / 1000;
    switch (iv) {
    case Interval::Year: return qint64(d2.date().year() - d1.date().year());
    case Interval::Quarter:
        // Quarters are numbered continuously across years: November 2023 is 8092 + 3 and February
        // 2024 is 8096 + 0, a difference of 1.
        return qint64((d2.date().year() * 4 + (d2.date().month() - 1) / 3) - (d1.date().year() * 4 + (d1.date().month() - 1) / 3));
    case Interval::Month:
        return qint64((d2.date().year() * 12 + d2.date().month()) - (d1.date().year() * 12 + d1.date().month()));
    case Interval::DayOfYear:
    case Interval::Day: return days2 - days1;
    // Counts full spans of seven days, cut towards zero, so 13 days give 1. The week case below
    // counts week starts instead.
    case Interval::Weekday: return (days2 - days1) / 7;
    case Interval::Week: {
        int first = firstDayArg(a, n, 3);
        // Both dates move back to the first day of their week, which makes the difference an exact
        // multiple of 7. Saturday 6 January 2024 to the next day moves to 31 December and 7
        // January and gives 1, where the weekday interval gives 0.
        qint64 w1 = days1 - (weekdayOf(d1.date(), first) - 1);
        qint64 w2 = days2 - (weekdayOf(d2.date(), first) - 1);
        return (w2 - w1) / 7;
    }
    case Interval::Hour: return (days2 * 24 + s2 / 3600) - (days1 * 24 + s1 / 3600);
    case Interval::Minute: return (days2 * 1440 + s2 / 60) - (days1 * 1440 + s1 / 60);
    case Interval::Second: return (days2 * 86400 + s2) - (days1 * 86400 + s1);
    }
    return {};
}

QVariant fDatePart(const QVariant* a, int n) {
    Interval iv = intervalArg(a[0]);
    if (null(a[1])) return {};
    QDateTime d = dateArg(a[1]);
    int first = firstDayArg(a, n, 2);
    switch (iv) {
    case Interval::Year: return qint64(d.date().year());
    case Interval::Quarter: return qint64((d.date().month() - 1) / 3 + 1);
    case Interval::Month: return qint64(d.date().month());
    case Interval::DayOfYear: return qint64(d.date().dayOfYear());
    case Interval::Day: return qint64(d.date().day());
    case Interval::Weekday: return qint64(weekdayOf(d.date(), first));
    case Interval::Week: {
        // Week 1 is the week containing 1 January, however short. In 2024 that is a Monday,
        // weekday 2 with Sunday first, so 6 January gives (5 + 1) / 7 + 1 = 1 and 7 January gives
        // (6 + 1) / 7 + 1 = 2.
        QDate jan1(d.date().year(), 1, 1);
        return qint64((d.date().dayOfYear() - 1 + weekdayOf(jan1, first) - 1) / 7 + 1);
    }
    case Interval::Hour: return qint64(d.time().hour());
    case Interval::Minute: return qint64(d.time().minute());
    case Interval::Second: return qint64(d.time().second());
    }
    return {};
}

QVariant fIsNull(const QVariant* a, int) { return boolValue(null(a[0])); }
// Text counts if parseNumberText() can read it; dates and Null do not count.
QVariant fIsNumeric(const QVariant* a, int) {
    switch (kindOf(a[0])) {
    case Kind::Int:
    case Kind::Double: return boolValue(true);
    case Kind::Text: return boolValue(parseNumberText(a[0].toString()).has_value());
    default: return boolValue(false);
    }
}
// Text counts if parseDateText() can read it; plain numbers and Null do not count.
QVariant fIsDate(const QVariant* a, int) {
    switch (kindOf(a[0])) {
    case Kind::Date: return boolValue(true);
    case Kind::Text: return boolValue(parseDateText(a[0].toString()).has_value());
    default: return boolValue(false);
    }
}

QVariant fFormat(const QVariant* a, int n) {
    QString fmt;
    // A missing pattern and a Null one are treated alike: fmt stays empty.
    if (n > 1 && !null(a[1])) fmt = toText(a[1]);
    return format(a[0], fmt);
}

// Each row gives the name, the least and greatest number of arguments, and the function; -1 sets
// no upper limit. The functions index a[] on the strength of these counts, so a minimum set too
// low would let them read past the arguments. Names must be upper case for indexOf() to match. Of
// the two flags, the first is false only for the clock functions and the second true only for IIF
// and SWITCH.
const Function kFunctions[] = {
    {"IIF", 3, 3, fIIf, true, true},
    {"SWITCH", 2, -1, fSwitch, true, true},
    {"CHOOSE", 2, -1, fChoose, true, false},
    {"INT", 1, 1, fInt, true, false},
    {"FIX", 1, 1, fFix, true, false},
    {"ROUND", 1, 2, fRound, true, false},
    {"CLNG", 1, 1, fCLng, true, false},
    {"CINT", 1, 1, fCInt, true, false},
    {"CBYTE", 1, 1, fCByte, true, false},
    {"CCUR", 1, 1, fCCur, true, false},
    {"CDBL", 1, 1, fCDbl, true, false},
    {"CSNG", 1, 1, fCSng, true, false},
    {"CSTR", 1, 1, fCStr, true, false},
    {"CDATE", 1, 1, fCDate, true, false},
    {"CVDATE", 1, 1, fCDate, true, false},
    {"CBOOL", 1, 1, fCBool, true, false},
    {"NZ", 1, 2, fNz, true, false},
    {"VAL", 1, 1, fVal, true, false},
    {"ABS", 1, 1, fAbs, true, false},
    {"SGN", 1, 1, fSgn, true, false},
    {"SQR", 1, 1, fSqr, true, false},
    {"EXP", 1, 1, fExp, true, false},
    {"LOG", 1, 1, fLog, true, false},
    {"LEN", 1, 1, fLen, true, false},
    {"LEFT", 2, 2, fLeft, true, false},
    {"RIGHT", 2, 2, fRight, true, false},
    {"MID", 2, 3, fMid, true, false},
    {"INSTR", 2, 4, fInStr, true, false},
    {"STRCOMP", 2, 3, fStrComp, true, false},
    {"LTRIM", 1, 1, fLTrim, true, false},
    {"RTRIM", 1, 1, fRTrim, true, false},
    {"TRIM", 1, 1, fTrim, true, false},
    {"UCASE", 1, 1, fUCase, true, false},
    {"LCASE", 1, 1, fLCase, true, false},
    {"SPACE", 1, 1, fSpace, true, false},
    {"STRING", 2, 2, fString, true, false},
    {"STRCONV", 2, 3, fStrConv, true, false},
    {"ASC", 1, 1, fAsc, true, false},
    {"ASCW", 1, 1, fAscW, true, false},
    {"CHR", 1, 1, fChr, true, false},
    {"CHRW", 1, 1, fChrW, true, false},
    {"STR", 1, 1, fStr, true, false},
    {"FORMAT", 1, 4, fFormat, true, false},
    {"YEAR", 1, 1, fYear, true, false},
    {"MONTH", 1, 1, fMonth, true, false},
    {"DAY", 1, 1, fDay, true, false},
    {"HOUR", 1, 1, fHour, true, false},
    {"MINUTE", 1, 1, fMinute, true, false},
    {"SECOND", 1, 1, fSecond, true, false},
    {"WEEKDAY", 1, 2, fWeekday, true, false},
    {"DATE", 0, 0, fDate, false, false},
    {"NOW", 0, 0, fNow, false, false},
    {"TIME", 0, 0, fTime, false, false},
    {"DATESERIAL", 3, 3, fDateSerial, true, false},
    {"TIMESERIAL", 3, 3, fTimeSerial, true, false},
    {"DATEVALUE", 1, 1, fDateValue, true, false},
    {"DATEADD", 3, 3, fDateAdd, true, false},
    {"DATEDIFF", 3, 5, fDateDiff, true, false},
    {"DATEPART", 2, 4, fDatePart, true, false},
    {"ISNULL", 1, 1, fIsNull, true, false},
    {"ISNUMERIC", 1, 1, fIsNumeric, true, false},
    {"ISDATE", 1, 1, fIsDate, true, false},
};

}  // namespace

// The comparison is exact, so the caller has to upper-case the name first. The result is an index
// for at(), or -1 for an unknown name, which must not be passed on to it.
int indexOf(QStringView upperName) {
    for (int i = 0; i < int(std::size(kFunctions)); ++i)
        if (upperName == QLatin1String(kFunctions[i].name)) return i;
    return -1;
}

// The index is not checked; it must lie between 0 and count() - 1.
const Function& at(int index) { return kFunctions[index]; }
int count() { return int(std::size(kFunctions)); }

// Aggregates have no row in kFunctions, so indexOf() gives -1 for them and they must be recognised
// here. The name has to be in upper case, as there.
bool isAggregate(QStringView n) {
    for (const char* a : {"COUNT", "SUM", "AVG", "MIN", "MAX", "FIRST", "LAST", "STDEV", "STDEVP", "VAR", "VARP"})
        if (n == QLatin1String(a)) return true;
    return false;
}

}  // namespace jet::fn
