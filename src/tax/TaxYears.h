#pragma once
// The tax years: the one table that says which withholding and year-end sets tax a processing
// year, the basic deductions and employment-income rows of that year's law, and which sets
// opening the year (the menu, the business settings, the yearly close) makes sure of. The month,
// the bonus, the year-end adjustment, the tax editor, the installers and the close all ask it, so
// a new year's law is a row here and the import files of its set (data/tax/.tempZei).
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace pelkan::tax {

// A monthly basic-deduction equivalent: the amount subtracted for a taxable pay from lower to
// upper (yen, both inclusive).
struct KisoKojoRow {
    qint32 lower = 0;
    qint32 upper = 0;
    qint32 amount = 0;
};

// The year-end basic deduction: the amount for a total income up to upTo (yen, inclusive); none
// above the last row.
struct NenchoKisoRow {
    qint64 upTo = 0;
    qint64 amount = 0;
};

// The built-in rows of a year-end table: ID, bound (thousands of yen), rate (percent), yen.
struct NenchoBuiltinRow {
    int id;
    qint64 bound;
    int rate;
    qint64 kojo;
};

// A row states what changed in its year; each field either carries on from the row before by
// its rule, or is required (taxYearProblems names a row that leaves one out).
struct TaxYear {
    int fromYear = 0;  // required: the first processing year it serves, up to the next row's year
    // The prefixes of the withholding set the month and the bonus read and of the year-end set;
    // empty: the row before's (the first row's: the delivered unprefixed tables).
    QString withholding = {};
    QString nencho = {};
    // The withholding sets (their years) opening such a year installs when missing, in order;
    // empty: the row's withholding set alone.
    QList<int> installs = {};
    // Required of a row whose withholding set is its own year's, and of no other: whether the
    // yearly close into fromYear stops the program when that set fails.
    std::optional<bool> closeStopsOnOwnSet = {};
    // Required of every row from the first that has them (a law that kept them names the same
    // rows again): the monthly basic-deduction rows (before: the basic deduction is one more
    // dependant) and the year-end basic deduction by total income (before: the settings'
    // deductions hold it).
    QList<KisoKojoRow> kisoKojo = {};
    QList<NenchoKisoRow> nenchoKiso = {};
    // Required of a row whose year-end set is its own year's, and of no other: the rows of
    // 年調所得控除後 of that set.
    QList<NenchoBuiltinRow> nenchoKojogo = {};
};

// Every row, oldest first, each carried field filled in; the first serves every year before the
// second.
const QList<TaxYear>& taxYears();
// Rows as written, oldest first, with each carried field filled in by its rule.
QList<TaxYear> completeTaxYears(QList<TaxYear> rows);
// What a table of completed rows leaves out or gets wrong, one line a fault naming the row's year
// and the field; empty when nothing.
QStringList taxYearProblems(const QList<TaxYear>& table);
// The row of table that serves the processing year: the latest not after it.
const TaxYear& taxYearOf(int year, const QList<TaxYear>& table = taxYears());

// The withholding sets installed from import files, and the year-end sets with built-in rows,
// as the years of their prefixes, oldest first.
QList<int> withholdingSetYears();
QList<int> nenchoSetYears();
// The newest withholding set.
int newestWithholdingSet();

// The prefix the year-end adjustment reads for its processing year.
QString nenchoPrefix(int year);

// The name of the installer of a withholding set, as the menu and the close name it.
QString installerName(int setYear);

}  // namespace pelkan::tax
