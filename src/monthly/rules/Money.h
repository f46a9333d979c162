#pragma once
// The arithmetic of the monthly chain on the fixed-point currency type: every product and
// quotient is taken to four places (a half to the even neighbour), as the engine's currency
// does, so that no step goes through binary fractions.
#include "common/BoxMessages.h"
#include "common/Currency.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace pelkan::monthly {

using Currency = pelkan::Currency;

inline Currency yen(qint64 v) { return Currency::fromYen(v); }

Currency mul(Currency a, Currency b);   // a × b to four places
Currency div(Currency a, Currency b);   // a ÷ b to four places; b must not be 0
Currency mulInt(Currency a, qint64 n);  // exact
using pelkan::Rounding;

// A number stored by the engine (whole or real) as the decimal it stands for; a real goes
// through its shortest decimal text, never through a binary product. Null and text that is
// no number give nullopt.
inline std::optional<Currency> decimalOf(const QVariant& v) { return currencyOf(v); }
using pelkan::parseAmount;

// The screen's formats: "#,##0" for amounts, "##0.0" or "##0.00" for attendance values.
QString formatAmount(Currency a);
QString formatDays(Currency v, int decimals);

// The whole yen a LONG column of the pay rows holds.
inline constexpr qint64 kLongColumnMin = -2147483648LL, kLongColumnMax = 2147483647LL;
// The amount as a box keeps it (rounded as "#,##0" shows it) fits such a column.
bool fitsLongColumn(Currency a);
// The refusal of a box's amount that does not fit, naming the box by its caption.
QString AmountRangeMessage(const QString& caption);
// The refusal of a box's amount that fits but makes a total (named by its caption) that does not.
QString TotalRangeMessage(const QString& caption, const QString& total);
// The refusal of a box's text that is no number, naming the box.
using pelkan::NotNumericMessage;
// The refusal of an amount box's text: empty when it is empty or an amount such a column holds.
QString AmountRefusal(const QString& caption, const QString& text);

}  // namespace pelkan::monthly
