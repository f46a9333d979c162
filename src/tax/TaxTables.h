#pragma once
// The tax table families of the payroll database: names, layouts, which year instance a
// calculation reads, and the installers that create a year's tables when they are missing.
#include "tax/TaxYears.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace jet {
class Database;
}

namespace pelkan::tax {

// Role names; a table's name is its year prefix ("", "2013", ...) followed by the role.
enum class Role {
    KyuyoKouran,      // 給与甲欄税率表
    KyuyoKojogo,      // 給与所得控除後の額
    KyuyoOtsuran,     // 給与乙欄税率表
    KyuyoOtsuKaisa,   // 給与乙欄階差表 (from 2015)
    SyoyoKouran,      // 賞与甲欄税率表
    SyoyoOtsuran,     // 賞与乙欄税率表
    NenchoKojogo,     // 年調所得控除後
    NenchoNenzei,     // 年調年税額
    NenchoKijun,      // 年調計算基準額 (unprefixed only)
};

QString roleName(Role role);
QString tableName(const QString& prefix, Role role);

// A column as written in a CREATE TABLE statement of the engine's SQL.
struct ColumnDef {
    QString name;
    QString type;  // LONG, DOUBLE, INTEGER, MONEY, TEXT, CHAR(50)
};

struct TableSpec {
    QString name;
    QList<ColumnDef> columns;
};

// The withholding tables of a year's set in the order they are tested and installed
// (five for 2013, six from 2015); empty for a year without a set of its own (withholdingSetYears).
QList<TableSpec> withholdingSet(int year);

// Outcome of installing one year's withholding set.
struct InstallResult {
    QStringList present;      // existed already, left unchanged
    QStringList installed;    // created, indexed and filled in this run
    QStringList missingFile;  // missing, and no import file: still missing
    QString failedTable;      // its import failed: rolled back, still missing; later tables untested
    QString error;            // the engine's text for failedTable
    int errorNumber = 0;

    bool hadMissing() const { return !installed.isEmpty() || !missingFile.isEmpty() || failed(); }
    bool failed() const { return !failedTable.isEmpty(); }
    // Every table of the set exists now.
    bool complete() const { return missingFile.isEmpty() && !failed(); }
};

// What went wrong in a run, for the user: the failed import with the engine's text, and the
// tables whose import file is missing; empty when every table exists.
QString installProblems(const InstallResult& result);

// The folder of the import files: <program folder>/.tempZei.
QString importFolder(const QString& programFolder);
// The running program's folder, as the platform reports it.
QString defaultProgramFolder();

// Makes sure the set of the year exists: each missing table whose import file
// <program folder>/.tempZei/<table>.txt exists is created, indexed and filled from the file in
// one transaction, so a table exists only together with its rows. An engine error stops the run
// at that table (reported in the result, nothing of it left behind).
InstallResult installWithholdingSet(jet::Database& db, int year, const QString& programFolder);

// The installers by year, on the given payroll database or on the shared one.
InstallResult CreateZeihyo2013(jet::Database& db, const QString& programFolder);
InstallResult CreateZeihyo2015(jet::Database& db, const QString& programFolder);
InstallResult CreateZeihyo2016(jet::Database& db, const QString& programFolder);
InstallResult CreateZeihyo2017(jet::Database& db, const QString& programFolder);
InstallResult CreateZeihyo2020(jet::Database& db, const QString& programFolder);
InstallResult CreateZeihyo2013();
InstallResult CreateZeihyo2015();
InstallResult CreateZeihyo2016();
InstallResult CreateZeihyo2017();
InstallResult CreateZeihyo2020();

// The year-end tables 年調所得控除後 and 年調年税額 of a year with built-in rows: each one that
// is missing is created, filled and indexed in one transaction; existing ones are left alone.
// Returns the tables created.
QStringList installNenchoTables(jet::Database& db, int year);
QStringList CreateNenchoZeihyo2013(jet::Database& db);
QStringList CreateNenchoZeihyo2016(jet::Database& db);
QStringList CreateNenchoZeihyo2017(jet::Database& db);
QStringList CreateNenchoZeihyo2020(jet::Database& db);

// The built-in rows of a year-end set (nenchoSetYears); empty for another year.
QList<NenchoBuiltinRow> nenchoKojogoRows(int year);
QList<NenchoBuiltinRow> nenchoNenzeiRows(int year);

// The rows of 年調計算基準額 (no year copies): ID, upper bound (thousands of yen), step (yen).
struct NenchoKijunBuiltinRow {
    int id;
    qint64 income;
    qint64 kaisa;
};
QList<NenchoKijunBuiltinRow> nenchoKijunRows();

// A year's year-end tables still holding the rows of earlier versions (a pay of exactly 20,000,000
// yen beyond the last band; from 2017 no band above 17,320 thousand) get the current rows, in one
// transaction each; edited tables are left alone. Returns the tables changed.
QStringList mendNenchoTables(jet::Database& db, int year);
// 年調計算基準額 without rows (or with zeros only) gets its rows; true when it did.
bool fillNenchoKijun(jet::Database& db);

}  // namespace pelkan::tax
