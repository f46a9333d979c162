#pragma once
// The tax tables a processing year is taxed by, made sure of whenever a processing year is set:
// the menu's opening, the business settings, the data switch and the yearly close.
#include "tax/TaxTables.h"

#include <QStringList>

namespace jet {
class Database;
}

namespace pelkan::tax {

// The installers of the year by name, in order, as the tax years name them: the set that taxes
// the year's months, bonuses and year-end, then the next year's set where it is installed a year
// ahead (2013 from 2004, 2020 in 2019).
QStringList installersOfYear(int year);

// Runs the installer of that name on the payroll database with the import files of the program
// folder; an unknown name does nothing. An engine error is in the result, as the installers
// report it.
InstallResult runInstaller(const QString& name, jet::Database& db, const QString& programFolder);

}  // namespace pelkan::tax
