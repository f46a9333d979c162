// The tax-year table: each field of a row carries on from the row before by its rule or is
// stated, a row that leaves a required field out is named with its year and the field, and every
// withholding set whose import files ship is served by a row.
#include "tax/TaxYears.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pelkan::tax;
using namespace Qt::StringLiterals;

namespace {

// A 2027 row that restates the 2020 law in full: its own withholding and year-end sets.
TaxYear fullRow2027() {
    const TaxYear& y2020 = taxYearOf(2020);
    return TaxYear{.fromYear = 2027, .withholding = u"2027"_s, .nencho = u"2027"_s, .closeStopsOnOwnSet = true,
                   .kisoKojo = y2020.kisoKojo, .nenchoKiso = y2020.nenchoKiso, .nenchoKojogo = y2020.nenchoKojogo};
}

QList<TaxYear> withRow(const TaxYear& row) {
    QList<TaxYear> t = taxYears();
    t.append(row);
    return completeTaxYears(t);
}

}  // namespace

TEST(TaxYears, TheShippedTableStatesEveryRequiredField) {
    EXPECT_EQ(taxYearProblems(taxYears()).join(u"\n"_s).toStdString(), "");
}

TEST(TaxYears, ARowThatLeavesOutARequiredFieldIsNamedWithItsYearAndTheField) {
    const struct {
        const char* what;
        void (*change)(TaxYear&);
        const char* named;  // the problem's start; nullptr: none
    } cases[] = {
        {"the whole row", [](TaxYear&) {}, nullptr},
        {"no close rule", [](TaxYear& y) { y.closeStopsOnOwnSet.reset(); }, "2027 closeStopsOnOwnSet: required"},
        {"a close rule without a set of its own",
         [](TaxYear& y) { y.withholding.clear(); }, "2027 closeStopsOnOwnSet: stated"},
        {"no monthly basic deduction", [](TaxYear& y) { y.kisoKojo.clear(); }, "2027 kisoKojo: required"},
        {"no year-end basic deduction", [](TaxYear& y) { y.nenchoKiso.clear(); }, "2027 nenchoKiso: required"},
        {"no rows of its year-end set", [](TaxYear& y) { y.nenchoKojogo.clear(); }, "2027 nenchoKojogo: required"},
        {"year-end rows without a year-end set of its own", [](TaxYear& y) { y.nencho.clear(); }, "2027 nenchoKojogo: stated"},
        {"a year-end set no row brings", [](TaxYear& y) {
             y.nencho = u"2026"_s;
             y.nenchoKojogo.clear();
         }, "2027 nencho: the year-end set 2026"},
        {"not after the row before", [](TaxYear& y) { y.fromYear = 2020; }, "2020 fromYear: not after"},
    };
    for (const auto& c : cases) {
        TaxYear row = fullRow2027();
        c.change(row);
        const QStringList problems = taxYearProblems(withRow(row));
        if (!c.named) {
            EXPECT_TRUE(problems.isEmpty()) << c.what << ": " << problems.join(u"\n"_s).toStdString();
            continue;
        }
        ASSERT_FALSE(problems.isEmpty()) << c.what;
        EXPECT_TRUE(problems.first().startsWith(QString::fromUtf8(c.named))) << c.what << ": " << problems.join(u"\n"_s).toStdString();
    }
}

// A row of a year whose law kept the sets states only its year and the basic deductions: the sets
// carry on from the row before, and it installs the set it is taxed by.
TEST(TaxYears, TheSetsCarryOnFromTheRowBefore) {
    const TaxYear& y2020 = taxYearOf(2020);
    const QList<TaxYear> t = withRow(TaxYear{.fromYear = 2027, .kisoKojo = y2020.kisoKojo, .nenchoKiso = y2020.nenchoKiso});
    EXPECT_TRUE(taxYearProblems(t).isEmpty()) << taxYearProblems(t).join(u"\n"_s).toStdString();
    const TaxYear& y = taxYearOf(2030, t);
    EXPECT_EQ(y.fromYear, 2027);
    EXPECT_EQ(y.withholding, u"2020"_s);
    EXPECT_EQ(y.nencho, u"2020"_s);
    EXPECT_EQ(y.installs, QList<int>{2020});
    // As the shipped rows: 2015 keeps the 2013 year-end set, 2019 the 2017 sets.
    EXPECT_EQ(taxYearOf(2015).nencho, u"2013"_s);
    EXPECT_EQ(taxYearOf(2019).withholding, u"2017"_s);
    EXPECT_EQ(taxYearOf(2016).installs, QList<int>{2016});
}

// The six import files of a set are put in data/tax/.tempZei with the set's year first: a set
// whose files ship without a row to tax a year by it is named with its files.
TEST(TaxYears, EverySetWhoseFilesShipHasARow) {
    const QDir folder(QStringLiteral(PELKAN_SOURCE_DIR "/data/tax/.tempZei"));
    static const QRegularExpression year(u"^(\\d{4})"_s);
    QMap<int, QStringList> files;
    for (const QString& name : folder.entryList({u"*.txt"_s}, QDir::Files, QDir::Name))
        if (const auto m = year.match(name); m.hasMatch())
            files[m.captured(1).toInt()] << name;
    ASSERT_FALSE(files.isEmpty()) << folder.path().toStdString();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_TRUE(withholdingSetYears().contains(it.key()))
            << "no tax-year row takes the set " << it.key() << " of " << it.value().join(u", "_s).toStdString();
}
