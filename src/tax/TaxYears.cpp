#include "tax/TaxYears.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::tax {

namespace {

QList<TaxYear> buildTable() {
    // The employment income deduction by pay band (thousands of yen) of each year-end set.
    const QList<NenchoBuiltinRow> kojogo2013{
        {1, 651, 100, 0},      {2, 1619, 0, 650000},     {3, 1620, 40, 2400},      {4, 1622, 40, 2000},
        {5, 1624, 40, 1200},   {6, 1628, 40, 400},       {7, 1800, 40, 0},         {8, 3600, 30, 180000},
        {9, 6600, 20, 540000}, {10, 10000, 10, 1200000}, {11, 15000, 5, 1700000}, {12, 20001, 0, 2450000}};
    const QList<NenchoBuiltinRow> kojogo2016{
        {1, 651, 100, 0},      {2, 1619, 0, 650000},     {3, 1620, 40, 2400},      {4, 1622, 40, 2000},
        {5, 1624, 40, 1200},   {6, 1628, 40, 400},       {7, 1800, 40, 0},         {8, 3600, 30, 180000},
        {9, 6600, 20, 540000}, {10, 10000, 10, 1200000}, {11, 12000, 5, 1700000}, {12, 20001, 0, 2300000}};
    const QList<NenchoBuiltinRow> kojogo2017{
        {1, 651, 100, 0},      {2, 1619, 0, 650000},     {3, 1620, 40, 2400}, {4, 1622, 40, 2000},
        {5, 1624, 40, 1200},   {6, 1628, 40, 400},       {7, 1800, 40, 0},    {8, 3600, 30, 180000},
        {9, 6600, 20, 540000}, {10, 10000, 10, 1200000}, {12, 20001, 0, 2200000}};
    const QList<NenchoBuiltinRow> kojogo2020{
        {1, 551, 100, 0},      {2, 1619, 0, 550000},    {3, 1620, 40, -97600}, {4, 1622, 40, -98000},
        {5, 1624, 40, -98800}, {6, 1628, 40, -99600},   {7, 1800, 40, -100000}, {8, 3600, 30, 80000},
        {9, 6600, 20, 440000}, {10, 8500, 10, 1100000}, {12, 20001, 0, 1950000}};
    const QList<KisoKojoRow> kiso2020{
        {0, 2162499, 40000}, {2162500, 2204166, 26667}, {2204167, 2245833, 13334}, {2245834, 9999999, 0}};
    const QList<NenchoKisoRow> nenchoKiso2020{{24000000, 480000}, {24500000, 320000}, {25000000, 160000}};

    QList<TaxYear> t;
    // The delivered unprefixed tables; from 2004 the 2013 set is installed ahead of its year.
    t.append(TaxYear{.fromYear = 0});
    t.append(TaxYear{.fromYear = 2004, .installs = {2013}});
    t.append(TaxYear{.fromYear = 2013, .withholding = u"2013"_s, .nencho = u"2013"_s, .closeStopsOnOwnSet = false,
                     .nenchoKojogo = kojogo2013});
    // 2015 has a withholding set of its own but keeps the 2013 year-end tables.
    t.append(TaxYear{.fromYear = 2015, .withholding = u"2015"_s, .closeStopsOnOwnSet = true});
    t.append(TaxYear{.fromYear = 2016, .withholding = u"2016"_s, .nencho = u"2016"_s, .closeStopsOnOwnSet = true,
                     .nenchoKojogo = kojogo2016});
    t.append(TaxYear{.fromYear = 2017, .withholding = u"2017"_s, .nencho = u"2017"_s, .closeStopsOnOwnSet = false,
                     .nenchoKojogo = kojogo2017});
    // 2019 is taxed by the 2017 sets and installs the 2020 set a year ahead.
    t.append(TaxYear{.fromYear = 2019, .installs = {2017, 2020}});
    t.append(TaxYear{.fromYear = 2020, .withholding = u"2020"_s, .nencho = u"2020"_s, .closeStopsOnOwnSet = true,
                     .kisoKojo = kiso2020, .nenchoKiso = nenchoKiso2020, .nenchoKojogo = kojogo2020});
    return t;
}

QList<int> prefixYears(QString TaxYear::* prefix) {
    QList<int> years;
    for (const TaxYear& y : taxYears())
        if (!(y.*prefix).isEmpty() && !years.contains((y.*prefix).toInt()))
            years.append((y.*prefix).toInt());
    std::sort(years.begin(), years.end());
    return years;
}

}  // namespace

const QList<TaxYear>& taxYears() {
    static const QList<TaxYear> table = completeTaxYears(buildTable());
    return table;
}

QList<TaxYear> completeTaxYears(QList<TaxYear> rows) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TaxYear& y = rows[i];
        if (i > 0 && y.withholding.isEmpty())
            y.withholding = rows[i - 1].withholding;
        if (i > 0 && y.nencho.isEmpty())
            y.nencho = rows[i - 1].nencho;
        if (y.installs.isEmpty() && !y.withholding.isEmpty())
            y.installs = {y.withholding.toInt()};
    }
    return rows;
}

QStringList taxYearProblems(const QList<TaxYear>& table) {
    QStringList problems;
    const auto fault = [&](const TaxYear& y, const char* field, const QString& what) {
        problems << QString::number(y.fromYear) + u" "_s + QLatin1StringView(field) + u": "_s + what;
    };
    bool hasKiso = false, hasNenchoKiso = false;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const TaxYear& y = table[i];
        if (i > 0 && y.fromYear <= table[i - 1].fromYear)
            fault(y, "fromYear", u"not after the row before's %1"_s.arg(table[i - 1].fromYear));
        const QString own = QString::number(y.fromYear);
        if (y.withholding == own && !y.closeStopsOnOwnSet)
            fault(y, "closeStopsOnOwnSet", u"required of a row that brings its withholding set"_s);
        if (y.withholding != own && y.closeStopsOnOwnSet)
            fault(y, "closeStopsOnOwnSet", u"stated of a row that brings no withholding set"_s);
        hasKiso = hasKiso || !y.kisoKojo.isEmpty();
        if (hasKiso && y.kisoKojo.isEmpty())
            fault(y, "kisoKojo", u"required of every row from the first that has them"_s);
        hasNenchoKiso = hasNenchoKiso || !y.nenchoKiso.isEmpty();
        if (hasNenchoKiso && y.nenchoKiso.isEmpty())
            fault(y, "nenchoKiso", u"required of every row from the first that has them"_s);
        if (y.nencho == own && y.nenchoKojogo.isEmpty())
            fault(y, "nenchoKojogo", u"required of a row that brings its year-end set"_s);
        if (y.nencho != own && !y.nenchoKojogo.isEmpty())
            fault(y, "nenchoKojogo", u"stated of a row that brings no year-end set"_s);
        const bool brought = std::any_of(table.begin(), table.end(),
                                         [&](const TaxYear& r) { return QString::number(r.fromYear) == y.nencho; });
        if (!y.nencho.isEmpty() && !brought)
            fault(y, "nencho", u"the year-end set %1, which no row brings"_s.arg(y.nencho));
    }
    return problems;
}

const TaxYear& taxYearOf(int year, const QList<TaxYear>& table) {
    const TaxYear* row = &table.first();
    for (const TaxYear& y : table)
        if (y.fromYear <= year)
            row = &y;
    return *row;
}

QList<int> withholdingSetYears() { return prefixYears(&TaxYear::withholding); }

QList<int> nenchoSetYears() { return prefixYears(&TaxYear::nencho); }

int newestWithholdingSet() { return withholdingSetYears().last(); }

QString nenchoPrefix(int year) { return taxYearOf(year).nencho; }

QString installerName(int setYear) { return u"CreateZeihyo"_s + QString::number(setYear); }

}  // namespace pelkan::tax
