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

struct TaxYear {
    int fromYear = 0;     // the first processing year it serves, up to the next row's year
    QString withholding = {};  // the prefix of the withholding set the month and the bonus read
    QString nencho = {};       // the prefix of the year-end set
    // The withholding sets (their years) opening such a year installs when missing, in order.
    QList<int> installs = {};
    // The yearly close into fromYear stops the program when the set of that year fails.
    bool closeStopsOnOwnSet = false;
    // The monthly basic-deduction rows; empty: the basic deduction is one more dependant.
    QList<KisoKojoRow> kisoKojo = {};
    // The year-end basic deduction by total income; empty: the settings' deductions hold it.
    QList<NenchoKisoRow> nenchoKiso = {};
    // The rows of 年調所得控除後 of the year-end set this row brings (its nencho is fromYear).
    QList<NenchoBuiltinRow> nenchoKojogo = {};
};

// Every row, oldest first; the first serves every year before the second.
const QList<TaxYear>& taxYears();
// The row that serves the processing year: the latest not after it.
const TaxYear& taxYearOf(int year);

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
