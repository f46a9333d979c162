#include "summary/rules/KintaiValue.h"

#include "common/Currency.h"

namespace pelkan::summary {

namespace {

constexpr qint64 kTenth = kQuantityScale / 10;

int decimalsOf(int nyuryoku) { return nyuryoku == 6 ? 2 : 1; }

qint64 stepOf(int nyuryoku) { return decimalsOf(nyuryoku) == 2 ? kQuantityScale / 100 : kTenth; }

// Half away from zero, as the cell's number format rounds.
qint64 roundToStep(qint64 q, qint64 step) {
    const qint64 a = q < 0 ? -q : q;
    const qint64 r = (a + step / 2) / step * step;
    return q < 0 ? -r : r;
}

qint64 wholeOf(qint64 q) { return q / kQuantityScale * kQuantityScale; }  // toward zero, as the digits read

// Whole parts added, fractions added, and a fraction that reaches `full` carried as one more.
qint64 carryAdd(qint64 a, qint64 b, qint64 full) {
    qint64 whole = wholeOf(a) + wholeOf(b);
    qint64 f = (a - wholeOf(a)) + (b - wholeOf(b));
    if (f >= full) {
        whole += kQuantityScale;
        f -= full;
    }
    return whole + f;
}

// Tens and above are days, the units digit hours 0-7, the tenths digit tens of minutes 0-5.
qint64 dayHourMinuteAdd(qint64 a, qint64 b) {
    const qint64 wa = a / kQuantityScale, wb = b / kQuantityScale;
    qint64 days = wa / 10 + wb / 10;
    qint64 hours = wa % 10 + wb % 10;
    qint64 f = (a - wholeOf(a)) + (b - wholeOf(b));
    if (f >= 6 * kTenth) {
        hours += 1;
        f -= 6 * kTenth;
    }
    if (hours >= 8) {
        days += 1;
        hours -= 8;
    }
    return (10 * days + hours) * kQuantityScale + f;
}

}  // namespace

qint64 quantityFromDouble(double v) { return Currency::fromDouble(v).raw(); }

Quantity parseQuantity(const QString& text, bool* ok) {
    if (ok) *ok = true;
    QString t = text.trimmed();
    t.remove(u',');
    if (t.isEmpty()) return std::nullopt;
    bool negative = false;
    if (t.startsWith(u'-')) {
        negative = true;
        t.remove(0, 1);
    }
    const qsizetype point = t.indexOf(u'.');
    const QString whole = point < 0 ? t : t.left(point);
    QString frac = point < 0 ? QString() : t.mid(point + 1);
    bool good = !(whole.isEmpty() && frac.isEmpty());
    for (QChar c : whole + frac) good = good && c >= u'0' && c <= u'9';
    if (!good) {
        if (ok) *ok = false;
        return std::nullopt;
    }
    frac = frac.left(4).leftJustified(4, u'0');
    const qint64 q = (whole.isEmpty() ? 0 : whole.toLongLong()) * kQuantityScale + frac.toLongLong();
    return negative ? -q : q;
}

Quantity AddKintaiValue(Quantity current, Quantity value, int nyuryoku) {
    if (!current && !value) return std::nullopt;
    const qint64 a = current.value_or(0), b = value.value_or(0);
    qint64 r = 0;
    switch (nyuryoku) {
    case 1:
    case 6: r = a + b; break;
    case 2: r = carryAdd(a, b, 8 * kTenth); break;
    case 3:
    case 4: r = carryAdd(a, b, 6 * kTenth); break;
    case 5: r = dayHourMinuteAdd(a, b); break;
    default: r = 0; break;
    }
    return roundToStep(r, stepOf(nyuryoku));
}

QString AddKintaiValue(const QString& current, const QString& value, int nyuryoku) {
    return kintaiText(AddKintaiValue(parseQuantity(current), parseQuantity(value), nyuryoku), nyuryoku);
}

QString kintaiText(Quantity q, int nyuryoku) {
    if (!q) return {};
    const int decimals = decimalsOf(nyuryoku);
    const qint64 step = stepOf(nyuryoku);
    const qint64 units = roundToStep(*q, step) / step;
    const qint64 a = units < 0 ? -units : units;
    const qint64 scale = decimals == 2 ? 100 : 10;
    const QString text = formatYen(a / scale) + u'.' + QString::number(a % scale).rightJustified(decimals, u'0');
    return units < 0 ? u'-' + text : text;
}

}  // namespace pelkan::summary
