#pragma once
// Jet's conversions of values, shared by the expression evaluator and the recordsets.
#include "platform/db/JetError.h"
#include "platform/db/Types.h"

#include <QVariant>

namespace jet {

// A value as stored in a field of the given type, converted as Jet converts it
// ("12,345" into a number field is 12345; a text that is no number is JetError 13).
// Null stays Null. A Text longer than size is JetError 3163. Integer kinds give qint64, Yes/No
// -1 or 0, Currency a double of 4 decimals, Date its storage text "YYYY-MM-DD HH:MM:SS".
QVariant coerceToField(const QVariant& v, FieldType type, int size = 0);

// Numeric value of a Jet value as arithmetic sees it; Null gives Null, text that is no number
// is JetError 13.
QVariant toNumber(const QVariant& v);

// Jet's rounding to whole numbers: half to even (CLng, CInt, \ and Mod operands, Round).
double roundHalfEven(double x, int decimals = 0);

// A Jet date/time value from a stored text "YYYY-MM-DD HH:MM:SS" or a QDate/QDateTime.
QVariant toDateTime(const QVariant& v);
// The storage text of a date/time value.
QString dateTimeStorageText(const QVariant& v);

}  // namespace jet
