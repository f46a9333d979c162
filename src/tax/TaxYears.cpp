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
    t.append(TaxYear{.fromYear = 2013, .withholding = u"2013"_s, .nencho = u"2013"_s, .installs = {2013},
              .nenchoKojogo = kojogo2013});
    // 2015 has a withholding set of its own but keeps the 2013 year-end tables.
    t.append(TaxYear{.fromYear = 2015, .withholding = u"2015"_s, .nencho = u"2013"_s, .installs = {2015},
              .closeStopsOnOwnSet = true});
    t.append(TaxYear{.fromYear = 2016, .withholding = u"2016"_s, .nencho = u"2016"_s, .installs = {2016},
              .closeStopsOnOwnSet = true, .nenchoKojogo = kojogo2016});
    t.append(TaxYear{.fromYear = 2017, .withholding = u"2017"_s, .nencho = u"2017"_s, .installs = {2017},
              .nenchoKojogo = kojogo2017});
    // 2019 is taxed by the 2017 set and installs the 2020 set a year ahead.
    t.append(TaxYear{.fromYear = 2019, .withholding = u"2017"_s, .nencho = u"2017"_s, .installs = {2017, 2020}});
    t.append(TaxYear{.fromYear = 2020, .withholding = u"2020"_s, .nencho = u"2020"_s, .installs = {2020},
              .closeStopsOnOwnSet = true, .kisoKojo = kiso2020, .nenchoKiso = nenchoKiso2020,
              .nenchoKojogo = kojogo2020});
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
    static const QList<TaxYear> table = buildTable();
    return table;
}

const TaxYear& taxYearOf(int year) {
    const QList<TaxYear>& t = taxYears();
    const TaxYear* row = &t.first();
    for (const TaxYear& y : t)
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
