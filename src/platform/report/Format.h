#pragma once
// Display formats of printed values: number formats such as "#,##0", "0000" or "#,##0;△#,##0",
// date formats such as "yyyy/mm/dd" and the Japanese era forms "ggge年", "gggee年mm月dd日".
#include <QDate>
#include <QString>
#include <QVariant>

namespace report {

struct Era {
    const char16_t* name;  // 明治 ...
    const char16_t* letter;  // M ...
    int firstDay;          // yyyymmdd
};
// The eras with their first days, oldest first.
const QList<Era>& eraTable();
// The era of a date (明治 for any date before its first day) and the year within it (1 = first).
const Era& eraOf(const QDate& date, int* yearInEra);

// A number in a format of digit placeholders: 0 (digit always shown), # (digit when needed),
// "," grouping by thousands, "." decimals, "%" percent; other characters, "quoted text" and \x
// print as they stand. Up to three sections "positive;negative;zero". Rounds half away from zero.
QString formatNumber(double value, const QString& format);
// The same of an exact decimal (ten-thousandths), rounded on its own digits.
QString formatDecimal(qint64 raw, const QString& format);

// A date (and time) in a format of y, m, d, g (era letter), gg/ggg (era name), e/ee (era year),
// h, n (minutes; m right after h is minutes too), s; other characters print as they stand.
QString formatDateTime(const QDateTime& value, const QString& format);

// A value as a printed text: numbers, dates, booleans and texts; an empty format gives the plain
// form (whole numbers without grouping, dates as yyyy/mm/dd). Null prints as the empty text.
QString formatValue(const QVariant& value, const QString& format = QString());

// Rounds half away from zero to the given decimals, on the decimal digits that the value shows.
double roundHalfAway(double value, int decimals);

}  // namespace report
