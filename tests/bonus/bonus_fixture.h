#pragma once
// A small bonus layout (base line, two formula lines, one typed line, the pay total; employment,
// health, pension, tax and the three total lines) and the rows of the 2020 bonus rate tables.
#include "bonus/rules/BonusModel.h"

#include <gtest/gtest.h>

namespace pelkan::test {

using bonus::BonusLayout;
using monthly::Currency;

inline Currency dec(const char* text) { return *monthly::parseAmount(QString::fromLatin1(text)); }
inline Currency yenOf(qint64 v) { return Currency::fromYen(v); }

inline BonusLayout smallLayout() {
    BonusLayout l;
    // Pay lines: 1 base, 2 formula 1, 3 formula 2, 4 typed, 5 total (不集).
    l.lines[1] = {1, 2, 0};
    l.lines[2] = {90, 2, 0};
    l.lines[3] = {90, 2, 0};
    l.lines[4] = {0, 2, 0};
    l.lines[5] = {93, 5, 0};
    // Deduction lines: 1 employment, 2 health, 3 pension, 4 income tax, 5 社会保険計, 6 課税対象額, 7 控除合計.
    l.lines[21] = {21, 3, 3};
    l.lines[22] = {22, 3, 1};
    l.lines[23] = {23, 3, 1};
    l.lines[24] = {90, 4, 0};
    l.lines[25] = {93, 5, 0};
    l.lines[26] = {93, 5, 0};
    l.lines[27] = {93, 5, 0};
    l.kijunRow = 1;
    l.keisanRow1 = 2;
    l.keisanRow2 = 3;
    l.sikyuGokeiRow = 5;
    l.rodoHokenRow = 1;
    l.kenpoRow = 2;
    l.nenkinRow = 3;
    l.syotokuzeiRow = 4;
    l.syahoGokeiRow = 5;
    l.kazeiTaisyoRow = 6;
    l.kojoGokeiRow = 7;
    l.kijunKomoku[1] = 1;
    return l;
}

// A rate as the table stores it, the decimal it is.
inline Currency rate(const char* text) { return *currencyOfText(QString::fromLatin1(text)); }

// 令和2年分 賞与に対する源泉徴収税額の算出率の表, rows 1-4 and the top row.
inline bonus::BonusTaxTables tables2020() {
    bonus::BonusTaxTables t;
    t.prefix = QStringLiteral("2020");
    t.kouran.name = QStringLiteral("2020賞与甲欄税率表");
    t.kouran.rows = {
        {1, rate("0"), {68, 94, 133, 171, 210, 243, 275, 308}},
        {2, rate("2.042"), {79, 243, 269, 295, 300, 300, 333, 372}},
        {3, rate("4.084"), {252, 282, 312, 345, 378, 406, 431, 456}},
        {4, rate("6.126"), {300, 338, 369, 398, 424, 450, 476, 502}},
        {21, rate("45.945"), {9999999, 9999999, 9999999, 9999999, 9999999, 9999999, 9999999, 9999999}},
    };
    t.otsuran.name = QStringLiteral("2020賞与乙欄税率表");
    t.otsuran.rows = {{1, rate("10.21"), 221},
                      {2, rate("20.42"), 292},
                      {3, rate("30.63"), 523},
                      {4, rate("38.798"), 1117},
                      {5, rate("45.945"), 9999999}};
    return t;
}

// A monthly set small enough to reckon by hand: no employment-income or dependant deduction,
// 5 % up to 60,000 yen and 10 % less 3,000 above, rounded to 10 yen.
inline monthly::WithholdingTables flatMonthlySet(const QString& prefix) {
    monthly::WithholdingTables t;
    t.prefix = prefix;
    t.kojogo.name = prefix + QStringLiteral("給与所得控除後の額");
    t.kojogo.rows = {{1, 0, 0, 0}};
    t.kouran.name = prefix + QStringLiteral("給与甲欄税率表");
    t.kouran.rows = {{60000, Currency::fromYen(5), 0}, {0, Currency::fromYen(10), 3000}};
    t.settings = monthly::FuyoSettings{0, Currency(), Currency()};
    return t;
}


// The year versions of the bonus input, each with a processing year it serves.
struct BonusVersion {
    const char* name;
    const bonus::BonusProfile& (*profile)();
    int year;
};
inline const BonusVersion kBonusSho0{"FrmSho0", &bonus::ProfileSho0, 2012};
inline const BonusVersion kBonusH25{"FrmSho0_H25", &bonus::ProfileH25, 2014};
inline const BonusVersion kBonusH27{"FrmSho0_H27", &bonus::ProfileH27, 2021};
inline const BonusVersion kBonusVersions[] = {kBonusSho0, kBonusH25, kBonusH27};

// The chain on the small layout for one employee: monthly pay 300,000, 甲, health, pension and
// employment insurance, June's taxable pay 300,000; the version's profile and year.
struct BonusChain {
    BonusLayout layout = smallLayout();
    bonus::BonusTaxTables tables = tables2020();
    monthly::WithholdingCache monthlyTaxes;
    bonus::BonusContext ctx;
    bonus::BonusEmployee emp;
    const bonus::BonusProfile& profile;
    std::optional<bonus::BonusModel> model;

    explicit BonusChain(const BonusVersion& v = kBonusH27) : profile(v.profile()) {
        ctx.year = v.year;
        ctx.month = 6;
        ctx.rates = bonus::RatesOf(5, 4100, 9150, 900, 1500000, 1500000);
        emp.id = 1;
        emp.hasMaster = true;
        emp.kyuyoKeisan = 0;
        emp.master[1] = 300000;
        emp.koyoHoken = 1;
        emp.iryoHoken = 1;
        emp.nenkin = 1;
        emp.kaigoHoken = 0;
        emp.zeikin = 1;
        emp.prevKazei = 300000;
    }
    bonus::BonusModel& show() {
        model.emplace(profile, layout, ctx, tables, monthlyTaxes);
        model->Show(emp);
        return *model;
    }
    bonus::BonusState& run(const char* rate) {
        bonus::BonusModel& m = model ? *model : show();
        m.state().santei = dec(rate);
        m.Run();
        return m.state();
    }
};

}  // namespace pelkan::test
