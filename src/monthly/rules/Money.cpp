#include "monthly/rules/Money.h"

#include <cmath>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace pelkan::monthly {

namespace {

constexpr qint64 kScale = Currency::kScale;

}  // namespace

Currency mul(Currency a, Currency b) { return a.mulDiv(b.raw(), kScale); }

Currency div(Currency a, Currency b) { return a.mulDiv(kScale, b.raw()); }

Currency mulInt(Currency a, qint64 n) { return Currency::fromRaw(a.raw() * n); }

QString formatAmount(Currency a) { return formatYen(a.toYen(Rounding::HalfAwayFromZero)); }

bool fitsLongColumn(Currency a) {
    const qint64 y = a.toYen(Rounding::HalfAwayFromZero);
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
