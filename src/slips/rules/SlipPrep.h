#pragma once
// What the slip print dialog does to the data before a designer runs: the department list,
// the check that there is something to print, and the refresh of the year-end rows (birth era
// of the retired, department and assignment identifiers from the names on the staff records).
#include "slips/rules/SlipFetch.h"

namespace pelkan::slips {

inline const QString kAllDepartments = QStringLiteral("すべてを一括で印刷");
inline const QString MsgNoSlipData = QStringLiteral("印刷するデータはありません。");

struct DepartmentEntry {
    QString text;
    qint32 id = -1;
};
// The rows of 所属マスター in 所属ID order; a failure throws.
QList<DepartmentEntry> ReadDepartmentMaster(jet::Database& kihon);
// Entry 0 for every department, then 所属マスター in 所属ID order; only entry 0 when the master
// cannot be read.
QList<DepartmentEntry> LoadDepartments(jet::Database& kihon);

// Whether the print finds a row: for current employees any row of the department (whatever its
// 打出区分), for the retired their rows. 所属ID is read as the last refresh left it.
bool SlipRowsExist(jet::Database& kyuyo, const SlipSelection& sel);

// The era letter and era year a birth date gives the retired rows of the department: rows
// whose stored pair differs are rewritten; a birth date that is no date clears both; no birth
// date, or no staff row, leaves the row alone. Returns the rows changed.
int RefreshBirthEras(jet::Database& kyuyo, jet::Database& syokuin, qint32 syozoku);

// 所属ID and 配属ID of every year-end row from the names on its staff record (-1 for no staff
// row or a name no master carries). Only rows whose identifiers change are written.
int SetSyozokuHaizokuID(jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon);

// The whole preparation of a print: the check, then the refresh, in one transaction on the
// payroll database. False when there is nothing to print (nothing changed). A database
// failure throws and leaves the rows as they were.
bool PrepareSlipPrint(jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon, const SlipSelection& sel);

}  // namespace pelkan::slips
