#include "tax/YearTables.h"

#include "tax/TaxYears.h"

using namespace Qt::StringLiterals;

namespace pelkan::tax {

QStringList installersOfYear(int year) {
    QStringList names;
    for (int set : taxYearOf(year).installs)
        names.append(installerName(set));
    return names;
}

InstallResult runInstaller(const QString& name, jet::Database& db, const QString& programFolder) {
    for (int set : withholdingSetYears())
        if (name == installerName(set))
            return installWithholdingSet(db, set, programFolder);
    return {};
}

}  // namespace pelkan::tax
