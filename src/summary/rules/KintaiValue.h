#pragma once
// Attendance quantities of the department summary. A quantity is held as a whole number of
// ten-thousandths, so days, hours and minutes are added digit by digit and never drift through
// binary fractions; the tenths digit means hours, tens of minutes or sixths of a day by the
// item's input kind (入力区分).
#include <QString>
#include <QtGlobal>
#include <optional>

namespace pelkan::summary {

using Quantity = std::optional<qint64>;  // ten-thousandths; empty: nothing stored

constexpr qint64 kQuantityScale = 10000;

// The stored attendance value (a Double column) read to four decimal places.
qint64 quantityFromDouble(double v);
// A cell text such as "1,234.5" ("," ignored, a leading minus); empty text gives empty.
// False in *ok for a text that is no number.
Quantity parseQuantity(const QString& text, bool* ok = nullptr);

// The unit-aware addition: current and value added by the rules of the input kind, rounded
// to the decimals the cell is written with (two for kind 6, one otherwise). Both empty give empty.
Quantity AddKintaiValue(Quantity current, Quantity value, int nyuryoku);
// The same on cell texts, as the cells of 部門別集計 hold them.
QString AddKintaiValue(const QString& current, const QString& value, int nyuryoku);

// "#,##0.00" for kind 6, "#,##0.0" for every other kind; empty for an empty quantity.
QString kintaiText(Quantity q, int nyuryoku);

}  // namespace pelkan::summary
