#pragma once
// The data of a slip run and the values of one slip: the year-end rows selected for the print,
// the staff records read once for the whole run, the payer's settings record, and the filling
// of every field of one slip from them.
#include "slips/rules/SlipLayout.h"

#include <QDate>
#include <QHash>
#include <QVariantHash>
#include <optional>

namespace jet {
class Database;
}

namespace pelkan::slips {

// A row as read: column name -> value (Null for a column the row or its table lacks).
using SlipRow = QVariantHash;
// The values of one slip's fields by field name.
using SlipValues = QHash<QString, QVariant>;

// Which rows a print takes: a department (its 所属ID, negative for all) and current (-1) or
// retired (any other value) employees.
struct SlipSelection {
    qint32 syozoku = -1;
    int taisoku = -1;
};

// The payer block and the year captions come from the settings record.
struct SlipPayer {
    bool found = false;
    QVariant jusyo1, jusyo2, name, tel;
    int nendo = 0, getu = 0;
};

// The staff join of every employee with a 家族区分 row, by 職員ID.
struct SlipStaff {
    QHash<qint32, SlipRow> rows;
    const SlipRow* find(qint32 id) const;
};

SlipPayer LoadSlipPayer(jet::Database& kyuyo);
SlipStaff LoadSlipStaff(jet::Database& syokuin);
// The selected 年調 rows in print order: 所属ID, 配属ID, 職員ID.
QList<SlipRow> LoadSlipRows(jet::Database& kyuyo, const SlipSelection& sel);

// 令和2年分 for a processing month in 2020; the empty text without a settings record.
QString SyorinenCaption(const SlipPayer& payer);
// The circled year of the payment report: the era year of the processing month plus one.
QString CircleYear(const SlipPayer& payer);

// "H25. 4. 1": era letter and era year, month and day without leading zeros.
QString EraDotDate(const QDate& date);
// A stored date: a date value or a date text in Gregorian or era form; none for anything else.
std::optional<QDate> ReadDate(const QVariant& value);

// Every field of one slip for a year-end row, its staff record (nullptr when the employee has
// none) and the payer; genzaiNendo decides whether a join date belongs to the year.
// othersBelowZero, when given, tells whether an その他 count below 0 was left empty.
SlipValues FetchData(const SlipRow& nencho, const SlipRow* staff, const SlipPayer& payer, int genzaiNendo,
                     const FillFlags& fill = {}, bool* othersBelowZero = nullptr);

}  // namespace pelkan::slips
