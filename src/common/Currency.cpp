#include "common/Currency.h"

#include "platform/db/Convert.h"
#include "platform/text/HalfWidth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <QLocale>

namespace pelkan {

namespace {

// q = n / d rounded to the nearest integer, a half to the even neighbour (d > 0).
qint64 divRoundHalfEven(__int128 n, __int128 d) {
    // Most amounts and divisors fit in 64 bits, where the division is the processor's own
    // instead of a call for 128 bits.
    if (n >= std::numeric_limits<qint64>::min() && n <= std::numeric_limits<qint64>::max() &&
        d <= std::numeric_limits<qint64>::max()) {
        const qint64 dd = qint64(d);
        qint64 q = qint64(n) / dd;
        qint64 r = qint64(n) % dd;
        if (r < 0) {
            q -= 1;
            r += dd;
        }
        // r against d − r: twice r could overflow.
        const qint64 rest = dd - r;
        if (r > rest || (r == rest && (q % 2 != 0)))
            q += 1;
        return q;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {  // floor division
        q -= 1;
        r += d;
    }
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += 1;
    return qint64(q);
}

// n / d rounded as asked (d > 0). Floor division first; the remainder 0 <= rest < d then
// decides, compared with d - rest so that no sum can overflow.
template <class T>
qint64 roundedQuotient(T n, T d, Rounding r) {
    T q = n / d, rest = n % d;
    if (rest < 0) {
        q -= 1;
        rest += d;
    }
    if (rest == 0)
        return qint64(q);
    const T other = d - rest;
    switch (r) {
    case Rounding::Floor: break;
    case Rounding::Ceiling: q += 1; break;
    case Rounding::HalfUp: q += rest >= other ? 1 : 0; break;
    case Rounding::HalfDown: q += (n < 0 ? rest >= other : rest > other) ? 1 : 0; break;
    case Rounding::HalfEven: q += rest > other || (rest == other && q % 2 != 0) ? 1 : 0; break;
    case Rounding::HalfAwayFromZero: q += rest > other || (rest == other && q >= 0) ? 1 : 0; break;
    case Rounding::TowardZero: q += q < 0 ? 1 : 0; break;
    }
    return qint64(q);
}

}  // namespace

Currency Currency::fromDouble(double v) {
    double scaled = v * kScale;
    // A double that stands for a decimal (a whole or a half ten-thousandth) sits a few units
    // in the last place off it; snap to it before rounding so that halves go to even.
    const double half = std::nearbyint(scaled * 2) / 2;
    if (std::fabs(scaled - half) <= 1e-12 * std::max(1.0, std::fabs(scaled)))
        scaled = half;
    const double fl = std::floor(scaled);
    const double diff = scaled - fl;
    qint64 r = qint64(fl);
    if (diff > 0.5 || (diff == 0.5 && (r % 2 != 0)))
        r += 1;
    return Currency(r);
}

qint64 Currency::percentFloorYen(Currency rate) const {
    // raw × rate.raw is the product in units of 10^-8 yen·percent; a yen of the result is 10^10.
    return roundedQuotient(__int128(raw_) * rate.raw_, __int128(100) * kScale * kScale, Rounding::Floor);
}

qint64 Currency::mulDivYen(qint64 num, qint64 den, Rounding r) const {
    return roundedQuotient(__int128(raw_) * num, __int128(den) * kScale, r);
}

qint64 divideRounded(qint64 n, qint64 d, Rounding r) { return roundedQuotient(n, d, r); }

Currency Currency::mulDiv(qint64 num, qint64 den) const {
    __int128 n = __int128(raw_) * num;
    __int128 d = den;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Currency(divRoundHalfEven(n, d));
}

QString formatYen(qint64 yen) {
    // Written backwards into a buffer and made into one string: the summaries format tens of
    // thousands of cells, and inserting each comma moved the digits after it.
    char16_t buf[32];
    char16_t* p = buf + 32;
    // Unsigned, so that the most negative amount has a magnitude too.
    quint64 n = yen < 0 ? 0 - quint64(yen) : quint64(yen);
    int written = 0;
    do {
        if (written > 0 && written % 3 == 0) *--p = u',';
        *--p = char16_t(u'0' + n % 10);
        n /= 10;
        ++written;
    } while (n != 0);
    if (yen < 0) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), buf + 32 - p);
}

std::optional<Currency> currencyOfText(QStringView s) {
    s = s.trimmed();
    qsizetype i = 0;
    bool neg = false;
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        neg = s[0] == u'-';
        i = 1;
    }
    qint64 digits = 0;  // the number without its point
    int fracDigits = 0, count = 0, exponent = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            if (++count > 17)
                return std::nullopt;
            digits = digits * 10 + (c.unicode() - u'0');
            if (point)
                ++fracDigits;
        } else if (c == u'.' && !point) {
            point = true;
        } else if ((c == u'e' || c == u'E') && count > 0) {
            bool ok = false;
            exponent = s.mid(i + 1).toInt(&ok);
            if (!ok || exponent < -17 || exponent > 14)
                return std::nullopt;
            break;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;
    int shift = exponent - fracDigits + 4;  // to ten-thousandths
    Currency raw = Currency::fromRaw(neg ? -digits : digits);
    for (; shift > 0; --shift) {
        if (raw.raw() > (qint64(1) << 58) || raw.raw() < -(qint64(1) << 58))
            return std::nullopt;
        raw = Currency::fromRaw(raw.raw() * 10);
    }
    if (shift < 0) {
        if (shift < -18)
            return Currency();
        qint64 d = 1;
        for (; shift < 0; ++shift)
            d *= 10;
        raw = raw.mulDiv(1, d);
    }
    return raw;
}

std::optional<Currency> parseAmount(const QString& text) {
    QString t = text::narrowAscii(text).trimmed();
    t.remove(u',');
    return currencyOfText(t);
}

std::optional<Currency> amountOfNumberText(const QString& text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        const QVariant n = jet::toNumber(text);
        if (jet::isNull(n))
            return std::nullopt;
        if (const std::optional<Currency> c = parseAmount(text))
            return c;
        return currencyOf(n);
    } catch (const jet::JetError&) {
        return std::nullopt;
    }
}

std::optional<Currency> currencyOf(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::Bool: {
        // A whole number past what four places in 64 bits hold is none, not a wrapped amount.
        const qint64 yen = v.toLongLong();
        constexpr qint64 kMaxYen = std::numeric_limits<qint64>::max() / Currency::kScale;
        if (yen > kMaxYen || yen < -kMaxYen)
            return std::nullopt;
        return Currency::fromYen(yen);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // A whole amount is that amount (what its shortest text would read back as).
        const double d = v.toDouble();
        if (d == std::floor(d) && std::fabs(d) <= 1e14)
            return Currency::fromYen(qint64(d));
        // The shortest text that reads back as the stored real is the decimal that was stored.
        return currencyOfText(QString::number(d, 'g', QLocale::FloatingPointShortest));
    }
    default:
        return currencyOfText(v.toString());
    }
}

QVariant columnValueOf(Currency c) {
    const qint64 raw = c.raw();
    const quint64 mag = raw < 0 ? 0 - quint64(raw) : quint64(raw);
    // Below 2^53 the ten-thousandths and the scale are exact reals and their quotient is rounded
    // once, to the real nearest the decimal; above, the decimal's text is read, rounded once too.
    constexpr quint64 kExact = quint64(1) << 53;
    if (raw % Currency::kScale == 0)
        return qlonglong(raw / Currency::kScale);
    if (mag < kExact)
        return double(raw) / double(Currency::kScale);
    const QString text = QStringLiteral("%1%2.%3")
                             .arg(raw < 0 ? QStringLiteral("-") : QString())
                             .arg(mag / Currency::kScale)
                             .arg(mag % Currency::kScale, 4, 10, QLatin1Char('0'));
    return text.toDouble();
}

std::optional<qint64> wholeYenOf(const QVariant& v) {
    bool ok = false;
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().remove(u',').trimmed();
        const qint64 n = text.toLongLong(&ok);
        if (ok) return n;
        const std::optional<Currency> c = currencyOfText(text);
        if (!c) return std::nullopt;
        return c->toYen(Rounding::TowardZero);
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const std::optional<Currency> c = currencyOf(v);
        if (!c) return std::nullopt;
        return c->toYen(Rounding::TowardZero);
    }
    const qint64 n = v.toLongLong(&ok);
    if (ok) return n;
    return std::nullopt;
}

}  // namespace pelkan
