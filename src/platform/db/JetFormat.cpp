// Format(): number, date and text formats as the Japanese edition of the engine shows them.
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValue.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace jet::fn {

using namespace jet::detail;

namespace {

// Cuts a format at each semicolon outside quotes. Quotes and backslashes stay in the pieces,
// because the later passes read them again. The result holds at least one section, even for an
// empty format, so callers may use sections[0] unchecked; "0;" gives "0" and an empty second
// section.
QStringList splitSections(const QString& fmt) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        QChar c = fmt[i];
        if (c == u'"') quoted = !quoted;
        if (c == u'\\' && !quoted && i + 1 < fmt.size()) {
            // Backslash and following character are copied together and the index moves past both,
            // so an escaped semicolon does not split and an escaped quote does not open a
            // quotation.
            cur += c;
            cur += fmt[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// ---- numbers

// Decimal digits of |x| rounded half away from zero at `decimals` places, from 15 significant digits.
// Plain bytes: a report formats every row, and these few digits need no text of their own.
void decimalDigits(double x, int decimals, std::string& intPart, std::string& fracPart) {
    // An infinity has no digits to show (a stored or summed one, or a tiny value scaled up).
    if (!std::isfinite(x)) raise(ErrOverflow);
    // A whole number below 10^15 is its own digits: nothing to round (the common case of amounts).
    if (x == std::floor(x) && std::fabs(x) < 1e15) {
        // Zero yields an empty integer part; the leading 0 of "0.00" is put back by
        // formatNumberSection from the format's own zeros.
        intPart = x == 0 ? std::string() : std::to_string(qint64(std::fabs(x)));  // no leading zero
        fracPart.assign(size_t(decimals), '0');
        return;
    }
    char buf[64];
    // One digit before the point and 14 after make 15 significant digits, which hides binary noise
    // before the rounding. 1.005 at two places reads 100500000000000 here, keeps three digits,
    // sees the 5 after them and becomes 1.01.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    std::string d;
    for (int i = 0; buf[i] && buf[i] != 'e'; ++i)
        if (buf[i] >= '0' && buf[i] <= '9') d += buf[i];
    int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
    // digits d1..d15 stand for 0.d1d2... * 10^(exp10+1)
    int intLen = exp10 + 1;
    // Number of leading digits that survive. It is negative when even the first digit lies beyond
    // the place after the last one shown: 0.0004 at two places has intLen -3, so keep is -1 and
    // only zeros remain.
    int keep = intLen + decimals;
    if (keep < 0) {
        intPart.clear();
        fracPart.assign(size_t(decimals), '0');
        return;
    }
    if (size_t(keep) < d.size()) {
        // keep may be 0 here: 0.006 at two places keeps no digit, but the 6 rounds up, the carry
        // below inserts a 1 and the result is .01.
        bool up = d[size_t(keep)] >= '5';
        d.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d[size_t(i)] == '9') d[size_t(i--)] = '0';
            if (i >= 0) ++d[size_t(i)];
            else {
                // The carry ran out past the first digit, so the number grows by one place: 9.996
                // at two places goes 999, 000, 1000, and intLen moves from 1 to 2 to give 10.00.
                d.insert(d.begin(), '1');
                ++intLen;
                ++keep;
            }
        }
    } else {
        // More places are asked for than the 15 digits supply; the rest are shown as zeros rather
        // than as digits of the binary value.
        d.append(size_t(keep) - d.size(), '0');
    }
    if (intLen > 0) {
        intPart = d.substr(0, size_t(intLen));
        fracPart = size_t(intLen) < d.size() ? d.substr(size_t(intLen)) : std::string();
    } else {
        intPart.clear();
        fracPart = std::string(size_t(-intLen), '0') + d;
        if (fracPart.size() > size_t(decimals)) fracPart.resize(size_t(decimals));
    }
    // The min covers a part with nothing but zeros or nothing at all, where the search returns
    // npos. Callers rely on an empty integer part meaning that it is zero.
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
    if (fracPart.size() < size_t(decimals)) fracPart.append(size_t(decimals) - fracPart.size(), '0');
}

// One element of a number section. Tokens are built from type and text alone, and utf8 is then
// derived by its initializer, so text must stay declared before it.
struct NumToken {
    enum Type { Zero, Hash, Point, Comma, Percent, Exp, Lit } type;
    QString text;  // Lit text; Exp: "E+", "e-" ...
    std::string utf8 = text.toStdString();
};

// Turns a section into tokens in the order written, resolving quotes and backslashes, so that
// later steps need not know about escaping. Whatever is no placeholder becomes a literal,
// including an E without a sign after it and a backslash at the very end.
std::vector<NumToken> tokenizeNumber(const QString& f) {
    std::vector<NumToken> t;
    for (qsizetype i = 0; i < f.size(); ++i) {
        QChar c = f[i];
        if (c == u'0') t.push_back({NumToken::Zero, {}});
        else if (c == u'#') t.push_back({NumToken::Hash, {}});
        else if (c == u'.') t.push_back({NumToken::Point, {}});
        else if (c == u',') t.push_back({NumToken::Comma, {}});
        else if (c == u'%') t.push_back({NumToken::Percent, {}});
        else if ((c == u'E' || c == u'e') && i + 1 < f.size() && (f[i + 1] == u'+' || f[i + 1] == u'-')) {
            t.push_back({NumToken::Exp, f.mid(i, 2)});
            ++i;
        } else if (c == u'"') {
            qsizetype j = f.indexOf(u'"', i + 1);
            // A quotation left open runs to the end of the section.
            if (j < 0) j = f.size();
            t.push_back({NumToken::Lit, f.mid(i + 1, j - i - 1)});
            i = j;
        } else if (c == u'\\' && i + 1 < f.size()) {
            t.push_back({NumToken::Lit, QString(f[++i])});
        } else {
            t.push_back({NumToken::Lit, QString(c)});
        }
    }
    return t;
}

// Where a number section's placeholders stand: worked out once per section, as a report or a
// query formats every row with the same few sections.
struct NumLayout {
    std::vector<NumToken> toks;
    // Places are counted from the left on each side of the point, and -1 means there is no 0
    // there. "#,##0.00#" gives intPlaces 4, firstZero 3, decPlaces 3 and lastDecZero 1.
    int intPlaces = 0, firstZero = -1, decPlaces = 0, lastDecZero = -1, expZeros = 0;
    bool point = false, grouping = false, percent = false;
    // Index of the exponent token, or the number of tokens when there is none; the formatting loop
    // compares against it directly.
    size_t expAt = 0;
    int scaleCommas = 0;
};

NumLayout numLayoutOf(const QString& section) {
    NumLayout l;
    l.toks = tokenizeNumber(section);
    const std::vector<NumToken>& toks = l.toks;
    // Set to the end before the loop, since the test inside takes a smaller value as the sign that
    // the exponent has been passed.
    l.expAt = toks.size();
    for (size_t i = 0; i < toks.size(); ++i) {
        const NumToken& t = toks[i];
        if (l.expAt < toks.size()) {
            // Past the exponent, 0 and # both only widen the exponent; points, commas and percent
            // signs there have no effect.
            if (t.type == NumToken::Zero || t.type == NumToken::Hash) ++l.expZeros;
            continue;
        }
        switch (t.type) {
        case NumToken::Zero:
        case NumToken::Hash:
            if (l.point) {
                if (t.type == NumToken::Zero) l.lastDecZero = l.decPlaces;
                ++l.decPlaces;
            } else {
                if (t.type == NumToken::Zero && l.firstZero < 0) l.firstZero = l.intPlaces;
                ++l.intPlaces;
            }
            break;
        case NumToken::Point: l.point = true; break;
        case NumToken::Percent: l.percent = true; break;
        case NumToken::Exp: l.expAt = i; break;
        case NumToken::Comma:
            if (!l.point) {
                // a comma with a digit placeholder after it (before the point) groups thousands
                bool digitAfter = false;
                for (size_t j = i + 1; j < toks.size(); ++j) {
                    if (toks[j].type == NumToken::Point || toks[j].type == NumToken::Exp) break;
                    if (toks[j].type == NumToken::Zero || toks[j].type == NumToken::Hash) {
                        digitAfter = true;
                        break;
                    }
                }
                // A comma with no digit place after it scales by a thousand instead. In "#,##0,"
                // the first comma groups and the last one scales, so 1234567 shows as 1,235. A
                // comma ahead of the first digit place does neither.
                if (digitAfter && l.intPlaces > 0) l.grouping = true;
                else if (l.intPlaces > 0) ++l.scaleCommas;
            }
            break;
        case NumToken::Lit: break;
        }
    }
    return l;
}

// Where a number's text goes: characters for the functions, the UTF-8 bytes a statement stores.
struct TextOut {
    // Same set of calls as Utf8Out, so that one template serves both outputs; a change to one of
    // them has to be matched in the other.
    QString s;
    void reserve(size_t n) { s.reserve(qsizetype(n)); }
    void add(char c) { s += QLatin1Char(c); }
    void add(const std::string& ascii) { s += QLatin1StringView(ascii.data(), qsizetype(ascii.size())); }
    void add(const NumToken& t) { s += t.text; }
};
struct Utf8Out {
    // Refers to the caller's string and appends to it, so that string must outlive this object.
    std::string& s;
    void reserve(size_t) {}  // a number's few bytes fit the string's own room
    void add(char c) { s += c; }
    void add(const std::string& ascii) { s += ascii; }
    void add(const NumToken& t) { s += t.utf8; }
};

// Writes one value through one section: scale, find the exponent, round to digits, fit the digits
// to the zeros, then walk the tokens. withSign is false where the section itself is to express the
// sign.
template <typename Out>
void formatNumberSection(double v, const NumLayout& l, bool withSign, Out& out) {
    const std::vector<NumToken>& toks = l.toks;
    const int intPlaces = l.intPlaces, firstZero = l.firstZero, decPlaces = l.decPlaces, lastDecZero = l.lastDecZero,
              expZeros = l.expZeros;
    const bool grouping = l.grouping, percent = l.percent;
    const size_t expAt = l.expAt;
    const int scaleCommas = l.scaleCommas;
    // Scaling comes before the rounding, so the places count on the number as shown: 0.12345 with
    // "0.0%" is rounded as 12.345 and gives 12.3%.
    if (percent) v *= 100;
    for (int i = 0; i < scaleCommas; ++i) v /= 1000;
    // Tested after the scaling, as a finite value times 100 can overflow, and before the
    // logarithm, whose result could not be converted to an int for an infinity.
    if (!std::isfinite(v)) raise(ErrOverflow);
    int exponent = 0;
    if (expAt < toks.size() && v != 0) {
        // The integer places fix how many digits stand before the point, at least one. With
        // "0.00E+00", 1234.5 gets exponent 3 and is shown from 1.2345 as 1.23E+03.
        int lead = std::max(intPlaces, 1);
        exponent = int(std::floor(std::log10(std::fabs(v)))) - (lead - 1);
        v /= std::pow(10.0, exponent);
        std::string ip, fp;
        decimalDigits(v, decPlaces, ip, fp);
        // Trial rounding: 9.999 at two places becomes 10.00, one digit too many, so the exponent
        // goes up by one and the value is divided again, giving 1.00E+01.
        if (ip.size() > size_t(lead)) {
            ++exponent;
            v /= 10;
        }
    }
    std::string ip, fp;
    decimalDigits(v, decPlaces, ip, fp);
    // No minus is shown when the rounded digits are all zero: -0.001 with "0.00" gives 0.00. This
    // must be settled before ip is padded with zeros, since a non-empty ip counts as a value here.
    bool negative = withSign && v < 0 && (!ip.empty() || fp.find_first_not_of('0') != std::string::npos);
    // Every place from the first 0 up to the point must show a digit. "#000" has four places and
    // firstZero 1, hence at least three digits, and 7 becomes 007.
    const size_t minInt = size_t(firstZero < 0 ? 0 : intPlaces - firstZero);
    if (ip.size() < minInt) ip.insert(0, minInt - ip.size(), '0');
    // Trailing zeros are dropped only as far back as the last 0 in the format: 1.5 with "0.0##" is
    // rounded to 500, minDec is 1, and 1.5 is shown.
    const size_t minDec = size_t(lastDecZero + 1);
    while (fp.size() > minDec && fp.back() == '0') fp.pop_back();

    out.reserve(toks.size() + 2 * ip.size() + fp.size() + 8);
    if (negative) out.add('-');
    int intSeen = 0, decSeen = 0;
    bool afterPoint = false;
    // Writes what belongs to one integer placeholder, with the digits aligned to the right. The
    // first placeholder also takes the digits that exceed the places. For 1234567 in "#,##0" the
    // offset is 3, so it writes 1,23 and then 4 with its comma; for 12 the offset is -2 and the
    // first two placeholders write nothing.
    auto emitDigit = [&](int index) {
        // index: position of ip digit; right-aligned to the placeholders
        auto groupAfter = [&](qsizetype k) {
            // Commas are placed by counting digits from the right, not by where the format has
            // them, which is why the comma token itself writes nothing.
            qsizetype fromRight = qsizetype(ip.size()) - 1 - k;
            if (grouping && fromRight > 0 && fromRight % 3 == 0) out.add(',');
        };
        qsizetype offset = qsizetype(ip.size()) - intPlaces;
        if (index == 0 && offset > 0)
            for (qsizetype k = 0; k < offset; ++k) {
                out.add(ip[size_t(k)]);
                groupAfter(k);
            }
        qsizetype k = offset + index;
        if (k >= 0) {
            out.add(ip[size_t(k)]);
            groupAfter(k);
        }
    };
    for (size_t i = 0; i < toks.size(); ++i) {
        const NumToken& t = toks[i];
        if (i == expAt) {
            // The letter keeps the case it has in the format. A minus is shown with either sign
            // form, a plus only with E+ or e+.
            out.add(t.utf8[0]);
            std::string e = std::to_string(std::abs(exponent));
            if (e.size() < size_t(expZeros)) e.insert(0, size_t(expZeros) - e.size(), '0');
            if (exponent < 0) out.add('-');
            else if (t.utf8[1] == '+') out.add('+');
            out.add(e);
            continue;
        }
        if (i > expAt) {
            if (t.type == NumToken::Lit) out.add(t);
            continue;
        }
        switch (t.type) {
        case NumToken::Zero:
        case NumToken::Hash:
            if (afterPoint) {
                // A place whose zero was trimmed writes nothing, but it is still counted so the
                // later places stay in step.
                if (size_t(decSeen) < fp.size()) out.add(fp[size_t(decSeen)]);
                ++decSeen;
            } else {
                emitDigit(intSeen++);
            }
            break;
        case NumToken::Point:
            // With no integer placeholder, nothing else would write the whole digits: 12.5 with
            // ".00" still shows 12.50.
            if (intPlaces == 0 && !ip.empty()) out.add(ip);
            afterPoint = true;
            out.add('.');
            break;
        case NumToken::Percent: out.add('%'); break;
        case NumToken::Comma: break;
        case NumToken::Lit: out.add(t); break;
        case NumToken::Exp: break;
        }
    }
}

template <typename Out>
void formatNumber(double v, const std::vector<NumLayout>& sections, Out& out) {
    // The order of sections is positive, negative, zero. A lone section takes every value and
    // shows the minus itself.
    if (sections.size() == 1) return formatNumberSection(v, sections[0], true, out);
    if (v < 0) {
        // An empty negative section falls back to the first one with a minus sign.
        if (sections[1].toks.empty()) return formatNumberSection(v, sections[0], true, out);
        // The magnitude goes in without a sign, so the section has to carry its own minus or
        // brackets.
        return formatNumberSection(-v, sections[1], false, out);
    }
    // Tested on the value before rounding, so 0.001 still uses the first section even if that
    // shows it as 0.00.
    if (v == 0 && sections.size() >= 3 && !sections[2].toks.empty()) return formatNumberSection(v, sections[2], false, out);
    formatNumberSection(v, sections[0], true, out);
}

// ---- dates

struct Era {
    QDate start;
    const char16_t* name;
    char16_t initial;
};
// Must stay ordered from newest to oldest, since eraOf takes the first entry that has begun by the
// date.
const Era kEras[] = {
    {QDate(2019, 5, 1), u"令和", u'R'},
    {QDate(1989, 1, 8), u"平成", u'H'},
    {QDate(1926, 12, 25), u"昭和", u'S'},
    {QDate(1912, 7, 30), u"大正", u'T'},
    {QDate(1868, 1, 1), u"明治", u'M'},
};

// Returns null for a date before the oldest start; callers have to handle that. 2019-04-30 skips
// the first entry and falls in the second, and the next day is in the first.
const Era* eraOf(const QDate& d) {
    for (const Era& e : kEras)
        if (d >= e.start) return &e;
    return nullptr;
}

QString two(int n) { return QString::asprintf("%02d", n); }

// Begins with Sunday. Qt numbers Monday 1 to Sunday 7, so dayOfWeek() % 7 is the index.
const char16_t* const kWeekdayShort[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

bool isDateFormat(const QString& f) {
    bool quoted = false;
    bool date = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        QChar c = f[i];
        if (c == u'"') { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == u'\\') { ++i; continue; }
        // A digit or text placeholder outside quotes rules out a date at once, whatever letters
        // came earlier; this keeps "0.00E+00" a number although e is a date letter.
        if (c == u'0' || c == u'#' || c == u'@' || c == u'&') return false;
        QChar l = c.toLower();
        if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u'n' || l == u's' || l == u'q' ||
            l == u'w' || l == u'g' || l == u'e' || l == u'a' || l == u'c' || l == u't')
            date = true;
    }
    return date;
}

QString formatDate(const QDateTime& dt, const QString& f) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    // Lets an m after an hour mean minutes. Literal characters leave it unchanged, so the colon in
    // "h:mm" does not break the link.
    bool lastWasHour = false;
    // Length of the run of one letter from i, in either case; c must be given in lower case.
    auto run = [&](qsizetype i, QChar c) {
        qsizetype j = i;
        while (j < f.size() && f[j].toLower() == c) ++j;
        return int(j - i);
    };
    for (qsizetype i = 0; i < f.size();) {
        QChar c = f[i];
        QChar l = c.toLower();
        if (c == u'"') {
            qsizetype j = f.indexOf(u'"', i + 1);
            if (j < 0) j = f.size();
            out += f.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < f.size()) {
            out += f[i + 1];
            i += 2;
            continue;
        }
        // The half-day markers are matched before the single letters, or the M in them would be
        // read as a month. The case of the first letter decides that of the output.
        if (f.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            QString ap = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += f[i].isLower() ? ap.toLower() : ap;
            i += 5;
            continue;
        }
        if (f.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
            QString ap = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += f[i].isLower() ? ap.toLower() : ap;
            i += 3;
            continue;
        }
        if (f.mid(i, 4).compare(u"AMPM", Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("午前") : QStringLiteral("午後");
            i += 4;
            continue;
        }
        int n = 1;
        bool isToken = true;
        // The whole format is searched, because the marker usually stands after the hour it
        // affects. On the 12-hour clock 0 and 12 both show as 12, and 13 as 1.
        bool hour12 = f.contains(QStringLiteral("AM/PM"), Qt::CaseInsensitive) || f.contains(QStringLiteral("A/P"), Qt::CaseInsensitive) ||
                      f.contains(QStringLiteral("AMPM"), Qt::CaseInsensitive);
        int h = t.hour();
        if (hour12) h = h % 12 == 0 ? 12 : h % 12;
        bool hourNow = false;
        if (l == u'y') {
            n = run(i, l);
            // Three letters also give the full year. At most four are consumed, so a longer run
            // starts over with the remaining letters.
            if (n >= 3) { out += QString::asprintf("%04d", d.year()); n = n >= 4 ? 4 : 3; }
            else if (n == 2) out += two(d.year() % 100);
            else out += QString::number(d.dayOfYear());
        } else if (l == u'm') {
            n = run(i, l);
            // m after an hour, or before seconds, stands for minutes
            qsizetype k = i + n;
            while (k < f.size() && !QStringLiteral("sS").contains(f[k]) && !f[k].isLetter()) ++k;
            // Three or more letters are always the month. In "m:ss" the scan above steps over the
            // colon and finds the s, so m is minutes; in "yyyy/mm/dd" it stops at d, so mm is the
            // month.
            bool minutes = n <= 2 && (lastWasHour || (k < f.size() && f[k].toLower() == u's'));
            if (minutes) out += n == 2 ? two(t.minute()) : QString::number(t.minute());
            else if (n >= 3) { out += QString::number(d.month()) + u'月'; n = std::min(n, 4); }
            else out += n == 2 ? two(d.month()) : QString::number(d.month());
        } else if (l == u'd') {
            n = run(i, l);
            // The nested call starts with no hour seen, so its m is the month, and its format has
            // no run of five d, so it goes no deeper.
            if (n >= 6) { out += formatDate(dt, QStringLiteral("yyyy年m月d日")); n = 6; }
            else if (n == 5) out += formatDate(dt, QStringLiteral("yyyy/mm/dd"));
            else if (n == 4) out += QString::fromUtf16(kWeekdayShort[d.dayOfWeek() % 7]) + QStringLiteral("曜日");
            else if (n == 3) out += QString::fromUtf16(kWeekdayShort[d.dayOfWeek() % 7]);
            else out += n == 2 ? two(d.day()) : QString::number(d.day());
        } else if (l == u'a' && run(i, l) >= 3) {
            n = run(i, l);
            out += QString::fromUtf16(kWeekdayShort[d.dayOfWeek() % 7]);
            if (n >= 4) out += QStringLiteral("曜日");
            n = std::min(n, 4);
        } else if (l == u'h') {
            // Runs are cut at two letters; a third begins a new token.
            n = std::min(run(i, l), 2);
            out += n == 2 ? two(h) : QString::number(h);
            hourNow = true;
        } else if (l == u'n') {
            n = std::min(run(i, l), 2);
            out += n == 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (l == u's') {
            n = std::min(run(i, l), 2);
            out += n == 2 ? two(t.second()) : QString::number(t.second());
        } else if (l == u'w') {
            n = std::min(run(i, l), 2);
            if (n == 2) {
                QDate jan1(d.year(), 1, 1);
                // Weeks start on Sunday and 1 January is in week 1. In 2024 that day is a Monday:
                // 6 January gives (5 + 1) / 7 + 1 = 1, and Sunday the 7th gives (6 + 1) / 7 + 1 =
                // 2.
                out += QString::number((d.dayOfYear() - 1 + jan1.dayOfWeek() % 7) / 7 + 1);
            } else {
                out += QString::number(d.dayOfWeek() % 7 + 1);
            }
        } else if (l == u'q') {
            out += QString::number((d.month() - 1) / 3 + 1);
        } else if (l == u'g') {
            n = std::min(run(i, l), 3);
            const Era* e = eraOf(d);
            // A date before the first era writes no era name, while the e token then falls back to
            // the western year.
            if (e) {
                if (n == 3) out += QString::fromUtf16(e->name);
                else if (n == 2) out += QString(QChar(e->name[0]));
                else out += QChar(e->initial);
            }
        } else if (l == u'e') {
            n = std::min(run(i, l), 2);
            const Era* e = eraOf(d);
            // The era's first calendar year counts as 1, however late in it the era began:
            // 2019-04-30 gives 2019 - 1989 + 1 = 31, the next day gives 1.
            int y = e ? d.year() - e->start.year() + 1 : d.year();
            out += n == 2 ? two(y) : QString::number(y);
        } else if (l == u'c') {
            out += dateDisplayText(dt);
        } else if (l == u't' && run(i, l) >= 5) {
            n = run(i, l);
            out += QString::asprintf("%d:%02d:%02d", t.hour(), t.minute(), t.second());
        } else {
            isToken = false;
            out += c;
        }
        // Only date tokens update the flag, so the hour is forgotten at the next token but not at
        // a separator.
        if (isToken) lastWasHour = hourNow;
        i += n;
    }
    return out;
}

// ---- text

QString formatText(const QString& s, const QString& f) {
    // The first pass applies the case signs to the whole value and gathers the placeholders; the
    // characters are then dealt out to them, and a second pass over the format writes the result.
    QString text = s;
    std::vector<QChar> kinds;
    bool leftToRight = false;
    for (QChar c : f) {
        if (c == u'@' || c == u'&') kinds.push_back(c);
        else if (c == u'<') text = text.toLower();
        else if (c == u'>') text = text.toUpper();
        else if (c == u'!') leftToRight = true;
    }
    const qsizetype places = qsizetype(kinds.size());
    // Without placeholders the value is returned alone and the rest of the format is dropped.
    if (places == 0) return text;
    // Placeholders take characters from the right unless '!' asks for left to right; what does
    // not fit goes beside the outermost placeholder.
    std::vector<QString> fill(places);
    for (qsizetype p = 0; p < places; ++p) {
        // From the right, "ab" in "@@@" starts at index -1, so the first place is a space and the
        // result is " ab"; with '!' it is "ab ". An & without a character stays empty.
        qsizetype idx = leftToRight ? p : text.size() - places + p;
        if (idx >= 0 && idx < text.size()) fill[p] = text[idx];
        else if (kinds[p] == u'@') fill[p] = QStringLiteral(" ");
    }
    qsizetype extra = text.size() - places;
    if (extra > 0) {
        if (leftToRight) fill[places - 1] += text.mid(places);
        else fill[0].prepend(text.left(extra));
    }
    QString out;
    // Counts placeholders in the same order as the first pass, so each one finds its own entry in
    // fill.
    qsizetype seen = 0;
    for (qsizetype i = 0; i < f.size(); ++i) {
        QChar c = f[i];
        if (c == u'@' || c == u'&') {
            out += fill[seen++];
        } else if (c == u'<' || c == u'>' || c == u'!') {
        } else if (c == u'"') {
            qsizetype j = f.indexOf(u'"', i + 1);
            if (j < 0) j = f.size();
            out += f.mid(i + 1, j - i - 1);
            i = j;
        } else if (c == u'\\' && i + 1 < f.size()) {
            out += f[++i];
        } else {
            out += c;
        }
    }
    return out;
}

// Returns a format that is not one of these names unchanged, so the caller can pass any text
// through.
QString namedFormat(const QString& f) {
    static const std::pair<const char*, const char16_t*> names[] = {
        {"general number", u""},          {"currency", u"\\¥#,##0;\\-\\¥#,##0"},
        {"fixed", u"0.00"},              {"standard", u"#,##0.00"},
        {"percent", u"0.00%"},           {"scientific", u"0.00E+00"},
        {"short date", u"yyyy/mm/dd"},   {"long date", u"yyyy\"年\"m\"月\"d\"日\""},
        {"medium date", u"yy/mm/dd"},    {"long time", u"h:nn:ss"},
        {"medium time", u"hh:nn AM/PM"}, {"short time", u"hh:nn"},
    };
    for (auto& [n, v] : names)
        if (f.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return QString::fromUtf16(v);
    return f;
}

}  // namespace

// What a format text asks for, worked out once per text: a query or a report formats every row
// with the same few.
struct FormatPlan {
    // The kind tells which members are filled: words for Words, sections for Date, Text and
    // Number, numbers for Number only. General shows the value as plain text.
    enum Kind { Words, GeneralDate, General, Date, Text, Number } kind = General;
    QStringList rawSections;  // of the text as given: a Null takes its fourth
    QStringList sections;     // of the text after a named format is spelled out
    QStringList words;        // yes/no, true/false, on/off
    std::vector<NumLayout> numbers;  // Number: the placeholders of each section
};

namespace {

std::shared_ptr<const FormatPlan> planOf(const QString& rawFmt) {
    auto p = std::make_shared<FormatPlan>();
    // Split before the kind is decided, so that a Null can take its fourth section whatever the
    // kind.
    p->rawSections = splitSections(rawFmt);
    if (rawFmt.compare(u"yes/no", Qt::CaseInsensitive) == 0 || rawFmt.compare(u"true/false", Qt::CaseInsensitive) == 0 ||
        rawFmt.compare(u"on/off", Qt::CaseInsensitive) == 0) {
        p->kind = FormatPlan::Words;
        // Split from the text as given, so the words shown keep its capitals.
        p->words = rawFmt.split(u'/');
        return p;
    }
    if (rawFmt.compare(u"general date", Qt::CaseInsensitive) == 0) {
        p->kind = FormatPlan::GeneralDate;
        return p;
    }
    const QString fmt = namedFormat(rawFmt);
    if (fmt.isEmpty()) return p;
    p->sections = splitSections(fmt);
    // The first section alone decides the kind for all of them. Date and text formats later use
    // only that section.
    if (isDateFormat(p->sections[0])) p->kind = FormatPlan::Date;
    else if (p->sections[0].contains(u'@') || p->sections[0].contains(u'&')) p->kind = FormatPlan::Text;
    else p->kind = FormatPlan::Number;
    if (p->kind == FormatPlan::Number)
        for (const QString& section : p->sections) p->numbers.push_back(numLayoutOf(section));
    return p;
}

}  // namespace

std::shared_ptr<const FormatPlan> prepareFormat(const QString& rawFmt) {
    // Kept per thread; a plan in hand stays whole should the cache be emptied meanwhile.
    thread_local QHash<QString, std::shared_ptr<const FormatPlan>> made;
    std::shared_ptr<const FormatPlan> plan = made.value(rawFmt);
    if (!plan) {
        // The whole cache is dropped at 256 texts, which bounds it when formats are built from
        // data.
        if (made.size() >= 256) made.clear();
        plan = planOf(rawFmt);
        made.insert(rawFmt, plan);
    }
    return plan;
}

QVariant format(const QVariant& value, const FormatPlan& p) {
    const Kind k = kindOf(value);
    if (k == Kind::Null) {
        // A Null has no characters, so each @ in the fourth section gives a space and literals
        // appear as written. With fewer than four sections the Null stays a Null.
        if (p.rawSections.size() >= 4) return formatText(QString(), p.rawSections[3]);
        return {};
    }
    switch (p.kind) {
    // A value with no truth of its own takes the second word.
    case FormatPlan::Words: return truth(value).value_or(false) ? p.words[0] : p.words[1];
    case FormatPlan::GeneralDate:
        if (auto d = asDate(value, true)) return dateDisplayText(*d);
        return toText(value);
    case FormatPlan::General: return toText(value);
    case FormatPlan::Date:
        // A value that cannot be read as a date is shown as its plain text, not as an error.
        if (auto d = asDate(value, true)) return formatDate(*d, p.sections[0]);
        return toText(value);
    case FormatPlan::Number:
        // Text is formatted as a number only if it reads as one. Anything else leaves the switch
        // and goes through formatText, where a section without @ or & returns it as it is.
        if (k == Kind::Int || k == Kind::Double || k == Kind::Date || (k == Kind::Text && parseNumberText(value.toString()))) {
            TextOut out;
            formatNumber(toReal(value), p.numbers, out);
            return out.s;
        }
        break;
    case FormatPlan::Text: break;
    }
    return formatText(toText(value), p.sections[0]);
}

QVariant format(const QVariant& value, const QString& rawFmt) { return format(value, *prepareFormat(rawFmt)); }

bool formatNumberUtf8(double value, const FormatPlan& p, std::string& out) {
    // False means the plan is no number format and out is untouched, so the caller has to take the
    // general route. On success the bytes are appended to what out already holds.
    if (p.kind != FormatPlan::Number) return false;
    Utf8Out to{out};
    formatNumber(value, p.numbers, to);
    return true;
}

}  // namespace jet::fn
