#pragma once
// Records that many screens share, opened into the shared recordsets of dbs():
// an employee's joined staff record (RsSyokuin), the monthly or bonus row (RsWork),
// and small counts and tests. Opening a set into RsSyokuin or RsWork closes the one it held.
#include "platform/db/Database.h"

#include <QString>

namespace pelkan {

// The joined staff record (基本情報, 家族区分, 計算区分, 本人区分) of one employee into
// RsSyokuin, positioned on it with its count complete; false when there is none.
bool OpenSyokuinRecord(qint32 syokuinId);
// 老人扶養 + その他扶養者 of RsSyokuin's current row; an empty (Null) column is an error.
qint16 CountFuyo();
// The monthly row of 給与（月次） with 給与マスター.有給残日数 into RsWork; false when the row
// (or the pay master row) is missing, and on any error.
bool OpenKyuyoRecord(qint32 syokuinId, qint16 month);
// The bonus row of 賞与 into RsWork; false when there is none.
bool OpenSyoyoRecord(qint32 syokuinId, qint16 month);
// Marks the employee's year-end row "未調整" so that it is calculated again.
void SetNenchoMityosei(qint32 syokuinId);
// An employee number as a name list writes it into the ID box: the pattern 0######, seven
// digits with leading zeros (7 gives 0000007).
QString StaffIdText(qint32 syokuinId);
// Rows of a table of the payroll database; an overflow error beyond 32,767.
qint16 CountRecords(const QString& table);
// Rows of a table of db, all of them or those whose column equals value (bound as a
// parameter, never spliced into the statement).
qint32 CountRows(jet::Database& db, const QString& table);
qint32 CountRows(jet::Database& db, const QString& table, const QString& column, const QVariant& value);
// Text for a Like pattern (bound as a parameter) that matches itself: each of Like's special
// characters * ? # [ is bracketed, except those named in wildcards, which keep their meaning.
QString LikeLiteral(const QString& text, const QString& wildcards = {});
// A table definition of the payroll database named exactly so (case counts); the engine's
// own tables never count.
bool ExistDaoTable(const QString& table);

}  // namespace pelkan
