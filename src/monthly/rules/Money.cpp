#include "monthly/rules/Money.h"

#include "platform/text/HalfWidth.h"

#include <cmath>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace pelkan::monthly {

namespace {

constexpr qint64 kScale = Currency::kScale;

qint64 floorDiv(qint64 n, qint64 d) {
    qint64 q = n / d;
    if (n % d != 0 && ((n < 0) != (d < 0)))
        q -= 1;
    return q;
}

}  // namespace

Currency mul(Currency a, Currency b) { return a.mulDiv(b.raw(), kScale); }

Currency div(Currency a, Currency b) { return a.mulDiv(kScale, b.raw()); }

Currency mulInt(Currency a, qint64 n) { return Currency::fromRaw(a.raw() * n); }

qint64 floorYen(Currency a) { return floorDiv(a.raw(), kScale); }

qint64 ceilYen(Currency a) { return -floorDiv(-a.raw(), kScale); }

qint64 halfUpYen(Currency a) { return floorDiv(a.raw() + kScale / 2, kScale); }

qint64 nearestEvenYen(Currency a) { return a.mulDiv(1, kScale).raw(); }

qint64 awayYen(Currency a) {
    const qint64 r = a.raw();
    return r >= 0 ? (r + kScale / 2) / kScale : -((-r + kScale / 2) / kScale);
}

namespace {

// A plain decimal text ("-12.5", "1.5e3") to four places, a half to even; nullopt when it is
// no number or does not fit.
std::optional<Currency> decimalText(QStringView s) {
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

}  // namespace

std::optional<Currency> decimalOf(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::Bool:
        return Currency::fromYen(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // A whole amount is that amount (what its shortest text would read back as).
        const double d = v.toDouble();
        if (d == std::floor(d) && std::fabs(d) <= 1e14)
            return Currency::fromYen(qint64(d));
        // The shortest text that reads back as the stored real is the decimal that was stored.
        return decimalText(QString::number(d, 'g', QLocale::FloatingPointShortest));
    }
    default:
        return parseAmount(v.toString());
    }
}

std::optional<Currency> parseAmount(const QString& text) {
    QString t = text::narrowAscii(text).trimmed();
    t.remove(u',');
    return decimalText(t);
}

QString formatAmount(Currency a) { return formatYen(awayYen(a)); }

bool fitsLongColumn(Currency a) {
    const qint64 y = awayYen(a);
    return y >= kLongColumnMin && y <= kLongColumnMax;
}

QString AmountRangeMessage(const QString& caption) {
    return u"「"_s + caption + u"」の金額が大きすぎます．"_s + formatYen(kLongColumnMin) + u"～"_s +
           formatYen(kLongColumnMax) + u"の範囲で入力して下さい．"_s;
}

QString TotalRangeMessage(const QString& caption, const QString& total) {
    return u"「"_s + caption + u"」の金額では「"_s + total + u"」が大きすぎます．"_s + formatYen(kLongColumnMin) +
           u"～"_s + formatYen(kLongColumnMax) + u"の範囲で入力して下さい．"_s;
}

QString AmountRefusal(const QString& caption, const QString& text) {
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<Currency> v = parseAmount(text);
    if (!v)
        return NotNumericMessage(caption);
    return fitsLongColumn(*v) ? QString() : AmountRangeMessage(caption);
}

QString formatDays(Currency v, int decimals) {
    // Away from zero at the last shown place, as the display format rounds.
    const qint64 unit = decimals >= 2 ? 100 : 1000;
    qint64 r = v.raw();
    const bool neg = r < 0;
    if (neg)
        r = -r;
    const qint64 q = (r + unit / 2) / unit;
    const qint64 perWhole = kScale / unit;
    QString s = QString::number(q / perWhole) + u'.' +
                QStringLiteral("%1").arg(q % perWhole, decimals, 10, QLatin1Char('0'));
    return neg && q != 0 ? u'-' + s : s;
}

}  // namespace pelkan::monthly
