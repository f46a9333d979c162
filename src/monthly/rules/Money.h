#pragma once
// The arithmetic of the monthly chain on the fixed-point currency type: every product and
// quotient is taken to four places (a half to the even neighbour), as the engine's currency
// does, so that no step goes through binary fractions.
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
qint64 floorYen(Currency a);            // Int(): towards minus infinity
qint64 ceilYen(Currency a);             // Int(x + 0.999999) of a four-place amount
qint64 halfUpYen(Currency a);           // Int(x + 0.5)
qint64 nearestEvenYen(Currency a);      // a half to the even neighbour
qint64 awayYen(Currency a);             // "#,##0": a half away from zero

// A number stored by the engine (whole or real) as the decimal it stands for; a real goes
// through its shortest decimal text, never through a binary product. Null and text that is
// no number give nullopt.
std::optional<Currency> decimalOf(const QVariant& v);
// A box text as the screen shows it ("1,234", "20.3", "-150"); nullopt when it is no number.
std::optional<Currency> parseAmount(const QString& text);

// The screen's formats: "#,##0" for amounts, "##0.0" or "##0.00" for attendance values.
QString formatAmount(Currency a);
QString formatDays(Currency v, int decimals);

}  // namespace pelkan::monthly
