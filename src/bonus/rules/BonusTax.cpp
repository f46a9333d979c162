/*
 * Computes the income tax withheld from a bonus. The rate tables are loaded first; CalcSyoyoZei
 * then turns away input it computes no tax for, checks the years the rows serve, and lets
 * UsesMonthlyMethod choose the way. One way multiplies the difference of two monthly taxes, the
 * other looks up a rate by the previous month's pay. A failure travels back as text in a result
 * that is not marked computed.
 */
#include "bonus/rules/BonusTax.h"

#include "platform/db/Database.h"
#include "tax/TaxTables.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::bonus {

namespace {

// A JetError or an empty table becomes text in the result, so loading goes on and the failure
// counts only when a calculation needs this table.
template <typename Row, typename Loader>
monthly::LoadedTable<Row> loadTable(jet::Database& db, const QString& name, Loader load) {
    monthly::LoadedTable<Row> t;
    t.name = name;
    try {
        t.rows = load(db, name);
        if (t.rows.isEmpty())
            t.error = u"税表「%1」に行がありません。"_s.arg(name);
    } catch (const jet::JetError& e) {
        t.error = u"税表「%1」を読めません。\r\n%2"_s.arg(name, e.text());
    }
    return t;
}

BonusTaxResult fail(const QString& why) { return BonusTaxResult{false, 0, false, why}; }

QString noRow(const QString& table) { return u"税表「%1」に該当する行がありません。"_s.arg(table); }

// The employee as the monthly rules see him, with a monthly amount: the bonus counts his
// dependants as the month does.
monthly::TaxInput monthlyInput(const BonusTaxInput& in, qint64 amount) {
    monthly::TaxInput m;
    m.year = in.year;
    m.zeikin = in.zeikin;
    // Fixed at 0 whatever the bonus's own mode is: CalcSyoyoZei has already turned away the modes
    // without a tax.
    m.mode = 0;
    m.taxable = Currency::fromYen(amount);
    m.fuyo = in.fuyo;
    m.spouse = in.spouse;
    m.kasanNinzu = in.kasanNinzu;
    m.rounensya = in.rounensya;
    return m;
}

// The monthly tax of a monthly amount, through the monthly rules of the profile.
std::optional<qint64> monthlyTax(const BonusProfile& profile, const monthly::WithholdingTables& t,
                                 const BonusTaxInput& in, qint64 amount, QString* why) {
    const monthly::TaxInput m = monthlyInput(in, amount);
    const monthly::TaxResult r = monthly::CalcKyuyoZei(*profile.monthly, t, m);
    // A result not computed but without a text gets a general one, so the caller's refusal is
    // never blank.
    if (!r.error.isEmpty() || !r.computed) {
        *why = r.error.isEmpty() ? u"月額表の税額を計算できません。"_s : r.error;
        return std::nullopt;
    }
    return r.tax;
}

}  // namespace

BonusTaxTables LoadBonusTaxTables(jet::Database& kyuyo, const QString& prefix) {
    BonusTaxTables t;
    t.prefix = prefix;
    t.kouran = loadTable<tax::SyoyoKouranRow>(kyuyo, tax::tableName(prefix, tax::Role::SyoyoKouran), &tax::loadSyoyoKouran);
    t.otsuran = loadTable<tax::SyoyoOtsuranRow>(kyuyo, tax::tableName(prefix, tax::Role::SyoyoOtsuran), &tax::loadSyoyoOtsuran);
    if (prefix.isEmpty())
        t.period = tax::UnprefixedPeriod(kyuyo);
    return t;
}

int BonusDependants(const BonusProfile& profile, const BonusTaxInput& in) {
    return int(monthly::FuyoSinzokuSu(*profile.monthly, monthlyInput(in, 0)));
}

bool UsesMonthlyMethod(const BonusTaxInput& in) {
    if (!in.prevKazei || *in.prevKazei <= 0)
        return true;
    // Exactly ten times stays with the bonus table: after 300,000 yen, a bonus of 3,000,000 uses
    // it and 3,000,001 does not.
    return in.taxable > Currency::fromYen(*in.prevKazei * 10);
}

BonusTaxResult CalcSyoyoZei(const BonusProfile& profile, const BonusTaxTables& tables,
                            monthly::WithholdingCache& monthlyTaxes, const BonusTaxInput& in) {
    // The empty result has no error either, which tells "no tax wanted" from "tax failed". Mode 1
    // is still computed.
    if (in.mode < 0 || in.mode >= 2 || (in.zeikin != 1 && in.zeikin != 2))
        return {};
    // Stands before the choice of method, so rows of another period stop the monthly way as well.
    if (tables.period && tax::RefusesUnprefixedRows(*tables.period, in.year))
        return fail(tax::UnprefixedPeriodMessage(*tables.period, in.year));
    if (UsesMonthlyMethod(in)) {
        // (M(previous + bonus / k) − M(previous)) × k, k = 6, or 12 for more than six months.
        const qint64 k = in.overSixMonths ? 12 : 6;
        const qint64 prev = in.prevKazei && *in.prevKazei > 0 ? *in.prevKazei : 0;
        // With 300,000 yen before, a bonus of 3,600,000 and k = 6, the part is 600,000: the tax on
        // 900,000 less the tax on 300,000, times 6.
        const qint64 part = in.taxable.mulDiv(1, k).toYen(Rounding::Floor);
        const monthly::WithholdingTables& t = monthlyTaxes.tables(profile.taxPrefix(in.year), *profile.monthly);
        QString why;
        const std::optional<qint64> with = monthlyTax(profile, t, in, prev + part, &why);
        if (!with)
            return fail(why);
        const std::optional<qint64> without = monthlyTax(profile, t, in, prev, &why);
        if (!without)
            return fail(why);
        return BonusTaxResult{true, (*with - *without) * k, true, {}};
    }
    // UsesMonthlyMethod returned false, so the value exists and is above 0. The division drops the
    // rest: 254,999 yen looks up 254.
    const qint64 p = *in.prevKazei / 1000;  // thousands of yen, as the bounds are
    Currency rate;
    if (in.zeikin == 1) {
        if (!tables.kouran.ok())
            return fail(tables.kouran.error);
        // The last column is the one for seven dependants or more.
        const int n = std::clamp(BonusDependants(profile, in), 0, 7);
        const auto row = tax::findSyoyoKouran(tables.kouran.rows, p, n);
        if (!row)
            return fail(noRow(tables.kouran.name));
        rate = row->rate;
    } else {
        if (!tables.otsuran.ok())
            return fail(tables.otsuran.error);
        const auto row = tax::findSyoyoOtsuran(tables.otsuran.rows, p);
        if (!row)
            return fail(noRow(tables.otsuran.name));
        rate = row->rate;
    }
    return BonusTaxResult{true, tax::syoyoTax(rate, in.taxable), false, {}};
}

}  // namespace pelkan::bonus
