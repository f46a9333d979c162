#pragma once
// The engine's currency type: a decimal fixed-point amount with four places after the point.
// Tax arithmetic runs on it so that a yen never drifts through binary fractions.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace pelkan {

// How an amount becomes whole yen (or whole tens, hundreds ... of yen): every rounding the rules
// use is one of these, so a rule names its rounding instead of writing it again.
enum class Rounding {
    Floor,             // towards minus infinity (Int)
    Ceiling,           // towards plus infinity
    HalfUp,            // a half upwards: Int(x + 0.5)
    HalfDown,          // the premiums' 50-sen rule on the amount's size: a half or less dropped,
                       // more rounded away from zero (a refund mirrors a charge: -750.5 is -750)
    HalfEven,          // a half to the even neighbour, as the engine converts
    HalfAwayFromZero,  // a half away from zero, as "#,##0" shows an amount
    TowardZero,        // the fraction dropped (Fix)
};

// n / d rounded as asked; d must be above 0.
qint64 divideRounded(qint64 n, qint64 d, Rounding r);

class Currency {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromYen(qint64 yen) { return Currency(yen * kScale); }
    static constexpr Currency fromRaw(qint64 tenThousandths) { return Currency(tenThousandths); }
    // Rounded to four places, a half to the even neighbour, as the engine converts to currency.
    static Currency fromDouble(double v);

    constexpr qint64 raw() const { return raw_; }
    // The amount in whole yen, rounded as asked.
    qint64 toYen(Rounding r) const { return divideRounded(raw_, kScale, r); }
    // The amount in whole yen, rounded as asked to a multiple of unitYen (10, 100, 1000 ...).
    qint64 toUnit(qint64 unitYen, Rounding r) const { return divideRounded(raw_, kScale * unitYen, r) * unitYen; }

    // amount * num / den, rounded to four places (half to even); den must not be 0.
    Currency mulDiv(qint64 num, qint64 den) const;
    // The whole yen of amount * percent / 100, the product exact and rounded down once.
    qint64 percentFloorYen(Currency ratePercent) const;
    // The whole yen of amount * num / den (den above 0), the product exact and rounded once as asked.
    qint64 mulDivYen(qint64 num, qint64 den, Rounding r) const;

    constexpr Currency operator+(Currency o) const { return Currency(raw_ + o.raw_); }
    constexpr Currency operator-(Currency o) const { return Currency(raw_ - o.raw_); }
    constexpr Currency operator-() const { return Currency(-raw_); }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(qint64 raw) : raw_(raw) {}
    qint64 raw_ = 0;
};

// A stored amount (a whole or real number, or its text with thousands commas) as whole yen, the
// fraction dropped toward zero; a real is taken to four places first, so no binary residue decides
// a yen. None for a value that is no number.
std::optional<qint64> wholeYenOf(const QVariant& v);

// A stored number (whole or real) or a plain decimal text as the decimal it stands for, to four
// places (a half to even): a real goes through its shortest decimal text, never through a binary
// product. None for Null and for text that is no number.
std::optional<Currency> currencyOf(const QVariant& v);
std::optional<Currency> currencyOfText(QStringView text);
// The value a numeric column stores for an amount: whole yen as the whole number, else the real
// nearest its decimal (what reading its text gives), so that currencyOf reads back the same four
// places and a long-integer column rounds the decimal itself.
QVariant columnValueOf(Currency c);
// A box's text as the screen shows it ("1,234", "20.3", "-150"), full-width digits and signs read
// as the digits and signs they are; None when it is no number.
std::optional<Currency> parseAmount(const QString& text);
// A text the engine reads as a number (what a number box accepts: besides parseAmount's forms an
// exponent, a hexadecimal, a currency sign ...) as the decimal it shows; None for empty text and
// for text that is no number.
std::optional<Currency> amountOfNumberText(const QString& text);

// Whole yen as the screens and lists show them ("#,##0": thousands commas, a leading minus).
QString formatYen(qint64 yen);

}  // namespace pelkan
