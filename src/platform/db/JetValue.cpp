// Jet's value semantics (coercion, Null, comparison, arithmetic) shared by both roads of a formula.
#include "platform/db/JetValue.h"

#include "platform/db/NumberKind.h"

#include "platform/text/HalfWidth.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace jet::detail {

QString errorText(int number) {
    switch (number) {
    case ErrInvalidCall: return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case ErrOverflow: return QStringLiteral("オーバーフローしました。");
    case ErrDivisionByZero: return QStringLiteral("0 で除算しました。");
    case ErrTypeMismatch: return QStringLiteral("型が一致しません。");
    case ErrOutOfStringSpace: return QStringLiteral("文字列領域が不足しています。");
    case 93: return QStringLiteral("パターン文字列が不正です。");
    case ErrInvalidUseOfNull: return QStringLiteral("Null の使い方が不正です。");
    case ErrUndefinedFunction: return QStringLiteral("式に未定義関数があります。");
    default: return QStringLiteral("式を評価できません。");
    }
}

void raise(int number) { throw JetError(number, errorText(number)); }

Kind kindOf(const QVariant& v) {
    switch (numberKindOf(v)) {
    case NumberKind::Whole:
    case NumberKind::Logical: return Kind::Int;
    case NumberKind::Real: return Kind::Double;
    case NumberKind::None: break;
    }
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return Kind::Null;
    case QMetaType::QString:
    case QMetaType::QChar:
        return Kind::Text;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return Kind::Date;
    case QMetaType::QByteArray:
        return Kind::Blob;
    default:
        if (v.isNull()) return Kind::Null;
        return v.canConvert<QString>() ? Kind::Text : Kind::Blob;
    }
}

static inline qint64 intOf(const QVariant& v) {
    if (isInt64(v)) return int64Of(v);
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    return v.toLongLong();
}

using pelkan::text::narrowAscii;

static bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000'; }

std::optional<Num> parseNumberText(QStringView in) {
    QString s = narrowAscii(in);
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    if (b == e) return std::nullopt;
    QStringView t = QStringView(s).mid(b, e - b);

    if (t.size() > 2 && t[0] == u'&' && (t[1] == u'H' || t[1] == u'h' || t[1] == u'O' || t[1] == u'o')) {
        int base = (t[1] == u'H' || t[1] == u'h') ? 16 : 8;
        quint64 v = 0;
        for (qsizetype i = 2; i < t.size(); ++i) {
            int d = QChar(t[i]).isDigit() ? t[i].unicode() - u'0' : -1;
            if (base == 16 && d < 0) {
                char16_t u = QChar(t[i]).toUpper().unicode();
                if (u >= u'A' && u <= u'F') d = u - u'A' + 10;
            }
            if (d < 0 || d >= base) return std::nullopt;
            v = v * base + d;
            if (v > 0xFFFFFFFFull) return std::nullopt;
        }
        // Four hex digits are an Integer and eight a Long, as the language reads them.
        if (v <= 0xFFFF && t.size() - 2 <= (base == 16 ? 4 : 6)) return Num::ofInt(qint16(quint16(v)));
        return Num::ofInt(qint32(quint32(v)));
    }

    QByteArray buf;
    buf.reserve(t.size() + 2);
    qsizetype i = 0;
    bool negative = false, paren = false;
    if (t[i] == u'(' && t.back() == u')') {
        paren = negative = true;
        t = t.mid(1, t.size() - 2);
    }
    auto skipBlanks = [&] { while (i < t.size() && isBlank(t[i])) ++i; };
    auto skipCurrency = [&] {
        if (i < t.size() && (t[i] == u'\u00A5' || t[i] == u'\\')) { ++i; skipBlanks(); }
    };
    skipCurrency();
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        if (paren) return std::nullopt;
        negative = t[i] == u'-';
        ++i;
        skipBlanks();
    }
    skipCurrency();
    if (negative) buf.append('-');
    int digits = 0;
    bool real = false;
    while (i < t.size()) {
        char16_t u = t[i].unicode();
        if (u >= u'0' && u <= u'9') { buf.append(char(u)); ++digits; ++i; }
        else if (u == u',' && digits > 0) ++i;  // thousands separators carry no value
        else break;
    }
    if (i < t.size() && t[i] == u'.') {
        real = true;
        buf.append('.');
        ++i;
        while (i < t.size() && t[i].unicode() >= u'0' && t[i].unicode() <= u'9') {
            buf.append(char(t[i].unicode()));
            ++digits;
            ++i;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        qsizetype j = i + 1;
        QByteArray ex("e");
        if (j < t.size() && (t[j] == u'+' || t[j] == u'-')) ex.append(char(t[j++].unicode()));
        int ed = 0;
        while (j < t.size() && t[j].unicode() >= u'0' && t[j].unicode() <= u'9') {
            ex.append(char(t[j++].unicode()));
            ++ed;
        }
        if (ed == 0) return std::nullopt;
        buf.append(ex);
        real = true;
        i = j;
    }
    if (i != t.size()) return std::nullopt;
    if (!real && digits <= 18) return Num::ofInt(std::strtoll(buf.constData(), nullptr, 10));
    double d = std::strtod(buf.constData(), nullptr);
    if (!std::isfinite(d)) return std::nullopt;
    return Num::ofReal(d);
}

static inline double doubleOf(const QVariant& v) { return isReal(v) ? realOf(v) : v.toDouble(); }
static inline bool isNumber(const QVariant& v) { return isInt64(v) || isReal(v); }

Num toNum(const QVariant& v) {
    if (isInt64(v)) return Num::ofInt(int64Of(v));
    if (isReal(v)) return Num::ofReal(realOf(v));
    switch (kindOf(v)) {
    case Kind::Int: return Num::ofInt(intOf(v));
    case Kind::Double: return Num::ofReal(doubleOf(v));
    case Kind::Text: {
        QString s = v.toString();
        if (isStorageDateText(s)) return Num::ofReal(toSerial(toDate(v)));
        if (auto n = parseNumberText(s)) return *n;
        raise(ErrTypeMismatch);
    }
    case Kind::Date: return Num::ofReal(toSerial(toDate(v)));
    case Kind::Null: raise(ErrInvalidUseOfNull);
    case Kind::Blob: break;
    }
    raise(ErrTypeMismatch);
}

double toReal(const QVariant& v) { return toNum(v).real(); }

QVariant fromNum(const Num& n) { return n.isInt ? QVariant(n.i) : QVariant(n.d); }

double roundHalfEven(double x, int decimals) {
    if (!std::isfinite(x)) return x;
    double scale = 1;
    if (decimals > 0) {
        scale = std::pow(10.0, decimals);
        if (std::fabs(x * scale) >= 4503599627370496.0) return x;  // no fraction left to round
    }
    double y = x * scale;
    double f = std::floor(y);
    double diff = y - f;
    double r;
    if (diff > 0.5) r = f + 1;
    else if (diff < 0.5) r = f;
    else r = (std::fmod(f, 2.0) == 0) ? f : f + 1;
    return decimals > 0 ? r / scale : r;
}

qint64 toWhole(const QVariant& v, qint64 lo, qint64 hi) {
    Num n = toNum(v);
    if (n.isInt) {
        if (n.i < lo || n.i > hi) raise(ErrOverflow);
        return n.i;
    }
    const double r = roundHalfEven(n.d);
    // Compared as whole numbers: near the ends of qint64 a double cannot tell lo from lo - 1.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) raise(ErrOverflow);
    const qint64 w = qint64(r);
    if (w < lo || w > hi) raise(ErrOverflow);
    return w;
}

QString numberText(double x) {
    if (x == 0 || std::isnan(x)) return QStringLiteral("0");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", x);
    return QString::fromLatin1(buf);
}

QString toText(const QVariant& v) {
    switch (kindOf(v)) {
    case Kind::Int: return QString::number(intOf(v));
    case Kind::Double: return numberText(doubleOf(v));
    case Kind::Text: return v.toString();
    case Kind::Date: return dateDisplayText(toDate(v));
    case Kind::Null: raise(ErrInvalidUseOfNull);
    case Kind::Blob: break;
    }
    raise(ErrTypeMismatch);
}

QString joinText(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (!isValidStorageDateText(s)) return s;
        const std::optional<QDateTime> d = parseDateText(s);
        return d ? dateDisplayText(*d) : s;
    }
    return toText(v);
}

// ---- dates

static const QDate kSerialBase(1899, 12, 30);

double toSerial(const QDateTime& dt) {
    qint64 days = kSerialBase.daysTo(dt.date());
    double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

QDateTime fromSerial(double serial) {
    // 100-01-01 and 9999-12-31 as serials
    if (!(serial >= -657434.0 && serial < 2958466.0)) raise(ErrOverflow);
    double days = std::trunc(serial);
    double frac = std::fabs(serial - days);
    qint64 secs = std::llround(frac * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    QDate d = kSerialBase.addDays(qint64(days));
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(secs * 1000)));
}

bool isStorageDateText(QStringView s) {
    if (s.size() != 19) return false;
    for (int i = 0; i < 19; ++i) {
        char16_t c = s[i].unicode();
        switch (i) {
        case 4: case 7: if (c != u'-') return false; break;
        case 10: if (c != u' ') return false; break;
        case 13: case 16: if (c != u':') return false; break;
        default: if (c < u'0' || c > u'9') return false;
        }
    }
    return true;
}

bool isValidStorageDateText(QStringView s) {
    if (!isStorageDateText(s)) return false;
    auto num = [&](int at, int len) {
        int n = 0;
        for (int i = at; i < at + len; ++i) n = n * 10 + (s[i].unicode() - u'0');
        return n;
    };
    return QDate::isValid(num(0, 4), num(5, 2), num(8, 2)) && num(11, 2) < 24 && num(14, 2) < 60 && num(17, 2) < 60;
}

QString storageText(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                             t.minute(), t.second());
}

QString dateDisplayText(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    bool hasTime = t.msecsSinceStartOfDay() != 0;
    QString time = QString::asprintf("%d:%02d:%02d", t.hour(), t.minute(), t.second());
    if (d == kSerialBase && hasTime) return time;
    QString date = QString::asprintf("%04d/%02d/%02d", d.year(), d.month(), d.day());
    return hasTime ? date + u' ' + time : date;
}

static int windowYear(int y, int digits) {
    if (digits <= 2) return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

static std::optional<QTime> parseTimeText(const QString& s) {
    static const QRegularExpression re(QStringLiteral(
        R"(^(午前|午後|AM|PM)?\s*(\d{1,2})\s*[:時]\s*(\d{1,2})\s*(?:[:分]\s*(\d{1,2})\s*秒?)?\s*(午前|午後|AM|PM)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    auto m = re.match(s);
    if (!m.hasMatch()) return std::nullopt;
    int h = m.captured(2).toInt(), mi = m.captured(3).toInt(), se = m.captured(4).toInt();
    QString ampm = (m.captured(1) + m.captured(5)).toUpper();
    if (!ampm.isEmpty()) {
        if (h > 12) return std::nullopt;
        bool pm = ampm == u"PM" || ampm == u"午後";
        if (h == 12) h = 0;
        if (pm) h += 12;
    }
    QTime t(h, mi, se);
    if (!t.isValid()) return std::nullopt;
    return t;
}

std::optional<QDateTime> parseDateText(QStringView in, bool usOrder) {
    QString s = narrowAscii(in).trimmed();
    if (s.isEmpty() || s.size() > 64) return std::nullopt;
    if (isStorageDateText(s)) {
        QDate d(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
        QTime t(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), s.mid(17, 2).toInt());
        if (d.isValid() && t.isValid()) return QDateTime(d, t);
        return std::nullopt;
    }
    static const QRegularExpression eraRe(QStringLiteral(
        R"(^(明治|大正|昭和|平成|令和|[MTSHR])\s*(元|\d{1,2})\s*[年./\-]\s*(\d{1,2})\s*[月./\-]\s*(\d{1,2})\s*日?(?:[\sT]+(.+))?$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ymdRe(QStringLiteral(
        R"(^(\d{1,4})\s*([/\-.年])\s*(\d{1,2})\s*[/\-.月]\s*(\d{1,4})\s*日?(?:[\sT]+(.+))?$)"));
    QDate date;
    QString rest;
    bool timeOnly = false;
    if (auto m = eraRe.match(s); m.hasMatch()) {
        static const QString names = QStringLiteral("明大昭平令");
        static const QString initials = QStringLiteral("MTSHR");
        static const int starts[] = {1868, 1912, 1926, 1989, 2019};
        QString era = m.captured(1).toUpper();
        int idx = era.size() == 1 ? int(initials.indexOf(era[0])) : int(names.indexOf(era[0]));
        if (idx < 0) return std::nullopt;
        int n = m.captured(2) == u"元" ? 1 : m.captured(2).toInt();
        if (n < 1) return std::nullopt;
        date = QDate(starts[idx] + n - 1, m.captured(3).toInt(), m.captured(4).toInt());
        rest = m.captured(5);
    } else if (auto m = ymdRe.match(s); m.hasMatch()) {
        QString a = m.captured(1), b = m.captured(3), c = m.captured(4);
        int ai = a.toInt(), bi = b.toInt(), ci = c.toInt();
        int y, mo, d;
        if (a.size() >= 3 || ai > 31 || m.captured(2) == u"年") {
            y = windowYear(ai, int(a.size())); mo = bi; d = ci;
            if (c.size() > 2) return std::nullopt;
        } else if (c.size() >= 3 || ci > 31 || usOrder) {
            y = windowYear(ci, int(c.size())); mo = ai; d = bi;
        } else {
            y = windowYear(ai, int(a.size())); mo = bi; d = ci;
        }
        date = QDate(y, mo, d);
        rest = m.captured(5);
    } else {
        timeOnly = true;
        date = kSerialBase;
        rest = s;
    }
    if (!date.isValid() || date.year() < 100 || date.year() > 9999) return std::nullopt;
    QTime time(0, 0, 0);
    if (!rest.isEmpty()) {
        auto t = parseTimeText(rest.trimmed());
        if (!t) return std::nullopt;
        time = *t;
    } else if (timeOnly) {
        return std::nullopt;
    }
    return QDateTime(date, time);
}

std::optional<QDateTime> asDate(const QVariant& v, bool textToo) {
    switch (kindOf(v)) {
    case Kind::Date:
        switch (v.typeId()) {
        case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
        case QMetaType::QTime: return QDateTime(kSerialBase, v.toTime());
        default: {
            QDateTime dt = v.toDateTime();
            if (!dt.isValid()) return std::nullopt;
            return QDateTime(dt.date(), dt.time());
        }
        }
    case Kind::Text: {
        QString s = v.toString();
        if (isStorageDateText(s) || textToo) return parseDateText(s);
        return std::nullopt;
    }
    case Kind::Int:
    case Kind::Double:
        return fromSerial(toReal(v));
    default:
        return std::nullopt;
    }
}

QDateTime toDate(const QVariant& v) {
    if (kindOf(v) == Kind::Null) raise(ErrInvalidUseOfNull);
    if (auto d = asDate(v, true)) return *d;
    raise(ErrTypeMismatch);
}

// ---- truth and operators

std::optional<bool> truth(const QVariant& v) {
    switch (kindOf(v)) {
    case Kind::Null: return std::nullopt;
    case Kind::Int: return intOf(v) != 0;
    case Kind::Double: return doubleOf(v) != 0;
    case Kind::Text: {
        QString s = v.toString().trimmed();
        if (s.compare(u"True", Qt::CaseInsensitive) == 0) return true;
        if (s.compare(u"False", Qt::CaseInsensitive) == 0) return false;
        return toReal(v) != 0;
    }
    default: return toReal(v) != 0;
    }
}

static inline bool isDateLike(const QVariant& v, Kind k) {
    return k == Kind::Date || (k == Kind::Text && isStorageDateText(v.toString()));
}

static QVariant dateResult(double serial) { return QVariant(fromSerial(serial)); }

// A sum or difference beyond the range of a Double is an overflow, never an infinity.
static QVariant finiteReal(double d) {
    if (!std::isfinite(d)) raise(ErrOverflow);
    return d;
}

QVariant add(const QVariant& a, const QVariant& b) {
    if (isNumber(a) && isNumber(b) && !(isInt64(a) && isInt64(b))) return finiteReal(toReal(a) + toReal(b));
    Kind ka = kindOf(a), kb = kindOf(b);
    if (ka == Kind::Null || kb == Kind::Null) return {};
    if (ka == Kind::Int && kb == Kind::Int) {
        qint64 r;
        if (!__builtin_add_overflow(intOf(a), intOf(b), &r)) return r;
        return double(intOf(a)) + double(intOf(b));
    }
    if (ka == Kind::Text && kb == Kind::Text) return a.toString() + b.toString();
    if (isDateLike(a, ka) || isDateLike(b, kb)) return dateResult(toReal(a) + toReal(b));
    Num x = toNum(a), y = toNum(b);
    qint64 r;
    if (x.isInt && y.isInt && !__builtin_add_overflow(x.i, y.i, &r)) return r;
    return finiteReal(x.real() + y.real());
}

QVariant sub(const QVariant& a, const QVariant& b) {
    Kind ka = kindOf(a), kb = kindOf(b);
    if (ka == Kind::Null || kb == Kind::Null) return {};
    bool da = isDateLike(a, ka), db = isDateLike(b, kb);
    if (da && !db) return dateResult(toReal(a) - toReal(b));
    Num x = toNum(a), y = toNum(b);
    qint64 r;
    if (x.isInt && y.isInt && !__builtin_sub_overflow(x.i, y.i, &r)) return r;
    return finiteReal(x.real() - y.real());
}

QVariant mul(const QVariant& a, const QVariant& b) {
    if (isInt64(a) && isInt64(b)) {
        qint64 r;
        if (!__builtin_mul_overflow(int64Of(a), int64Of(b), &r)) return r;
    }
    if (!(isNumber(a) && isNumber(b)) && (kindOf(a) == Kind::Null || kindOf(b) == Kind::Null)) return {};
    Num x = toNum(a), y = toNum(b);
    qint64 r;
    if (x.isInt && y.isInt && !__builtin_mul_overflow(x.i, y.i, &r)) return r;
    double d = x.real() * y.real();
    if (!std::isfinite(d)) raise(ErrOverflow);
    return d;
}

QVariant div(const QVariant& a, const QVariant& b) {
    if (!(isNumber(a) && isNumber(b)) && (kindOf(a) == Kind::Null || kindOf(b) == Kind::Null)) return {};
    double x = toReal(a), y = toReal(b);
    if (y == 0) raise(x == 0 ? int(ErrOverflow) : int(ErrDivisionByZero));
    double d = x / y;
    if (!std::isfinite(d)) raise(ErrOverflow);
    return d;
}

static qint64 wholeOperand(const QVariant& v) {
    return toWhole(v, std::numeric_limits<qint64>::min() + 1, std::numeric_limits<qint64>::max());
}

// \ and Mod work on Longs: each operand is rounded to one (error 6 beyond its range), and so is
// the quotient, which leaves the range only for the smallest Long divided by -1.
QVariant intDiv(const QVariant& a, const QVariant& b) {
    if (kindOf(a) == Kind::Null || kindOf(b) == Kind::Null) return {};
    qint64 x = toWhole(a, kLongMin, kLongMax), y = toWhole(b, kLongMin, kLongMax);
    if (y == 0) raise(ErrDivisionByZero);
    const qint64 q = x / y;
    if (q > kLongMax) raise(ErrOverflow);
    return q;
}

QVariant mod(const QVariant& a, const QVariant& b) {
    if (kindOf(a) == Kind::Null || kindOf(b) == Kind::Null) return {};
    qint64 x = toWhole(a, kLongMin, kLongMax), y = toWhole(b, kLongMin, kLongMax);
    if (y == 0) raise(ErrDivisionByZero);
    return qint64(x % y);
}

QVariant power(const QVariant& a, const QVariant& b) {
    if (kindOf(a) == Kind::Null || kindOf(b) == Kind::Null) return {};
    double x = toReal(a), y = toReal(b);
    if (x == 0 && y < 0) raise(ErrInvalidCall);
    if (x < 0 && y != std::floor(y)) raise(ErrInvalidCall);
    double r = std::pow(x, y);
    if (std::isnan(r)) raise(ErrInvalidCall);
    if (!std::isfinite(r)) raise(ErrOverflow);
    return r;
}

QVariant negate(const QVariant& a) {
    Kind k = kindOf(a);
    if (k == Kind::Null) return {};
    Num n = toNum(a);
    if (n.isInt && n.i != std::numeric_limits<qint64>::min()) return -n.i;
    return -n.real();
}

QVariant concat(const QVariant& a, const QVariant& b) {
    bool na = kindOf(a) == Kind::Null, nb = kindOf(b) == Kind::Null;
    if (na && nb) return {};
    QString r = na ? QString() : joinText(a);
    if (!nb) r += joinText(b);
    if (r.size() > kMaxTextLength) raise(ErrOutOfStringSpace);
    return r;
}

static qint64 bits(const QVariant& v) { return wholeOperand(v); }

QVariant logicalNot(const QVariant& a) {
    if (kindOf(a) == Kind::Null) return {};
    return qint64(~bits(a));
}

QVariant logicalAnd(const QVariant& a, const QVariant& b) {
    bool na = kindOf(a) == Kind::Null, nb = kindOf(b) == Kind::Null;
    if (na && nb) return {};
    if (na || nb) {
        qint64 x = bits(na ? b : a);
        if (x == 0) return qint64(0);
        return {};
    }
    return qint64(bits(a) & bits(b));
}

QVariant logicalOr(const QVariant& a, const QVariant& b) {
    bool na = kindOf(a) == Kind::Null, nb = kindOf(b) == Kind::Null;
    if (na && nb) return {};
    if (na || nb) {
        qint64 x = bits(na ? b : a);
        if (x == -1) return qint64(-1);
        return {};
    }
    return qint64(bits(a) | bits(b));
}

QVariant logicalXor(const QVariant& a, const QVariant& b) {
    if (kindOf(a) == Kind::Null || kindOf(b) == Kind::Null) return {};
    return qint64(bits(a) ^ bits(b));
}

QVariant logicalEqv(const QVariant& a, const QVariant& b) {
    if (kindOf(a) == Kind::Null || kindOf(b) == Kind::Null) return {};
    return qint64(~(bits(a) ^ bits(b)));
}

QVariant logicalImp(const QVariant& a, const QVariant& b) {
    bool na = kindOf(a) == Kind::Null, nb = kindOf(b) == Kind::Null;
    if (na && nb) return {};
    if (na) return bits(b) == -1 ? QVariant(qint64(-1)) : QVariant();
    if (nb) return bits(a) == 0 ? QVariant(qint64(-1)) : QVariant();
    return qint64(~bits(a) | bits(b));
}

// ---- comparison

char32_t foldChar(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
    return c;
}

// UTF-16 units in code point order: surrogates above the rest of the BMP.
static inline char32_t unitKey(char16_t u) {
    if (u >= 0xD800 && u <= 0xDFFF) return char32_t(u) + 0x2000;
    return foldChar(u);
}

int compareText(QStringView a, QStringView b) {
    qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char32_t x = unitKey(a[i].unicode()), y = unitKey(b[i].unicode());
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

static inline char32_t nextUtf8(const unsigned char*& p, const unsigned char* end) {
    unsigned c = *p++;
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra && p < end && (*p & 0xC0) == 0x80; ++i) cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

int compareTextUtf8(const char* a, int na, const char* b, int nb) {
    auto pa = reinterpret_cast<const unsigned char*>(a), ea = pa + na;
    auto pb = reinterpret_cast<const unsigned char*>(b), eb = pb + nb;
    while (pa < ea && pb < eb) {
        if (*pa < 0x80 && *pb < 0x80) {
            char32_t x = foldChar(*pa++), y = foldChar(*pb++);
            if (x != y) return x < y ? -1 : 1;
            continue;
        }
        char32_t x = foldChar(nextUtf8(pa, ea)), y = foldChar(nextUtf8(pb, eb));
        if (x != y) return x < y ? -1 : 1;
    }
    if (pa < ea) return 1;
    if (pb < eb) return -1;
    return 0;
}

static int cmpReal(double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); }

std::optional<int> compare(const QVariant& a, const QVariant& b) {
    if (isInt64(a) && isInt64(b)) {
        qint64 x = int64Of(a), y = int64Of(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    Kind ka = kindOf(a), kb = kindOf(b);
    if (ka == Kind::Null || kb == Kind::Null) return std::nullopt;
    bool numA = ka == Kind::Int || ka == Kind::Double, numB = kb == Kind::Int || kb == Kind::Double;
    if (numA && numB) {
        if (ka == Kind::Int && kb == Kind::Int) {
            qint64 x = intOf(a), y = intOf(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return cmpReal(toReal(a), toReal(b));
    }
    if (ka == Kind::Text && kb == Kind::Text) return compareText(a.toString(), b.toString());
    if (ka == Kind::Date || kb == Kind::Date) {
        auto da = asDate(a, true), db = asDate(b, true);
        if (da && db) return cmpReal(toSerial(*da), toSerial(*db));
        return compareText(toText(a), toText(b));
    }
    if ((numA && kb == Kind::Text) || (ka == Kind::Text && numB)) {
        const QVariant& text = numA ? b : a;
        if (auto n = parseNumberText(text.toString())) {
            double x = numA ? toReal(a) : n->real();
            double y = numA ? n->real() : toReal(b);
            return cmpReal(x, y);
        }
        return numA ? -1 : 1;  // a number sorts before a text
    }
    QByteArray x = a.toByteArray(), y = b.toByteArray();
    return x < y ? -1 : (x == y ? 0 : 1);
}

// ---- Like

namespace {
struct PatElem {
    enum Type { Lit, Any, Digit, Star, Set } type;
    char32_t c = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

std::vector<PatElem> compilePattern(QStringView p) {
    std::vector<PatElem> out;
    for (qsizetype i = 0; i < p.size(); ++i) {
        char16_t u = p[i].unicode();
        if (u == u'*') {
            if (out.empty() || out.back().type != PatElem::Star) out.push_back({PatElem::Star, 0, false, {}});
        } else if (u == u'?') {
            out.push_back({PatElem::Any, 0, false, {}});
        } else if (u == u'#') {
            out.push_back({PatElem::Digit, 0, false, {}});
        } else if (u == u'[') {
            qsizetype j = i + 1;
            PatElem e{PatElem::Set, 0, false, {}};
            if (j < p.size() && p[j] == u'!') {
                e.negate = true;
                ++j;
            }
            bool closed = false;
            while (j < p.size()) {
                char16_t c = p[j].unicode();
                if (c == u']') {
                    closed = true;
                    break;
                }
                char32_t lo = foldChar(c), hi = lo;
                if (j + 2 < p.size() && p[j + 1] == u'-' && p[j + 2] != u']') {
                    hi = foldChar(p[j + 2].unicode());
                    j += 2;
                    if (hi < lo) detail::raise(93);
                }
                e.ranges.emplace_back(lo, hi);
                ++j;
            }
            if (!closed) detail::raise(93);
            i = j;
            out.push_back(std::move(e));
        } else {
            PatElem e{PatElem::Lit, 0, false, {}};
            e.c = foldChar(u);
            out.push_back(e);
        }
    }
    return out;
}

bool elemMatches(const PatElem& e, char32_t c) {
    switch (e.type) {
    case PatElem::Lit: return e.c == c;
    case PatElem::Any: return true;
    case PatElem::Digit: return c >= U'0' && c <= U'9';
    case PatElem::Set: {
        bool in = false;
        for (auto& r : e.ranges)
            if (c >= r.first && c <= r.second) {
                in = true;
                break;
            }
        return in != e.negate;
    }
    case PatElem::Star: return false;
    }
    return false;
}
}  // namespace

bool likeMatch(QStringView text, QStringView pattern) {
    std::vector<PatElem> pat = compilePattern(pattern);
    // Greedy matching with one backtrack point per star: linear in practice.
    size_t p = 0, starP = SIZE_MAX;
    qsizetype t = 0, starT = 0;
    while (t < text.size()) {
        char32_t c = foldChar(text[t].unicode());
        if (p < pat.size() && pat[p].type == PatElem::Star) {
            starP = p++;
            starT = t;
        } else if (p < pat.size() && elemMatches(pat[p], c)) {
            ++p;
            ++t;
        } else if (starP != SIZE_MAX) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p].type == PatElem::Star) ++p;
    return p == pat.size();
}

QVariant like(const QVariant& text, const QVariant& pattern) {
    if (kindOf(text) == Kind::Null || kindOf(pattern) == Kind::Null) return {};
    return boolValue(likeMatch(toText(text), toText(pattern)));
}

}  // namespace jet::detail
