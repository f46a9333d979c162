#include "tax/YearTables.h"

#include "tax/KisoKojo.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace pelkan::tax {

QStringList installersOfYear(int year) {
    if (year >= 2020) return {u"CreateZeihyo2020"_s, u"InitKisoKojoTable"_s};
    if (year == 2019) return {u"CreateZeihyo2017"_s, u"CreateZeihyo2020"_s, u"InitKisoKojoTable"_s};
    if (year >= 2017) return {u"CreateZeihyo2017"_s};
    if (year == 2016) return {u"CreateZeihyo2016"_s};
    if (year == 2015) return {u"CreateZeihyo2015"_s};
    if (year >= 2004) return {u"CreateZeihyo2013"_s};
    return {};
}

InstallResult runInstaller(const QString& name, jet::Database& db, const QString& programFolder) {
    if (name == u"InitKisoKojoTable"_s) {
        InitKisoKojoTable();
        return {};
    }
    static const QHash<QString, InstallResult (*)(jet::Database&, const QString&)> installers = {
        {u"CreateZeihyo2013"_s, &CreateZeihyo2013}, {u"CreateZeihyo2015"_s, &CreateZeihyo2015},
        {u"CreateZeihyo2016"_s, &CreateZeihyo2016}, {u"CreateZeihyo2017"_s, &CreateZeihyo2017},
        {u"CreateZeihyo2020"_s, &CreateZeihyo2020}};
    const auto f = installers.value(name);
    return f ? f(db, programFolder) : InstallResult{};
}

}  // namespace pelkan::tax
