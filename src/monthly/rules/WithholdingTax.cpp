#include "monthly/rules/WithholdingTax.h"

#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/db/Expression.h"
#include "platform/db/Convert.h"
#include "platform/db/Types.h"
#include "tax/KisoKojo.h"
#include "tax/TablePeriod.h"
#include "tax/TaxTables.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::monthly {

namespace {

template <typename Row, typename Load>
LoadedTable<Row> loadTable(jet::Database& db, const QString& name, Load load) {
    LoadedTable<Row> t;
    t.name = name;
    try {
        if (!db.hasTable(name))
            t.error = u"税表「%1」がありません。"_s.arg(name);
        else
            t.rows = load(db, name);
    } catch (const jet::JetError& e) {
        t.error = u"税表「%1」を読めません。\r\n%2"_s.arg(name, e.text());
    }
    return t;
}

QList<DecRateRow> loadDecRates(jet::Database& db, const QString& name, bool wholePercent) {
    QList<DecRateRow> rows;
    for (const tax::RateRow& r : tax::loadRateRows(db, name)) {
        rows.append({r.bound, wholePercent ? yen(r.rate.toYen(Rounding::HalfEven)) : r.rate, r.kojo});
    }
    return rows;
}

// Problems that stop the tax: a table that could not be read, or is empty.
template <typename Row>
QString problem(const LoadedTable<Row>& t) {
    if (!t.ok())
        return t.error;
    if (t.rows.isEmpty())
        return u"税表「%1」にデータがありません。"_s.arg(t.name);
    return {};
}

QString noRow(const QString& table) { return u"税表「%1」に該当する行がありません。"_s.arg(table); }

std::optional<DecRateRow> findRate(const QList<DecRateRow>& rows, Currency b) {
    for (const DecRateRow& r : rows)
        if (r.bound == 0 || Currency::fromYen(r.bound) >= b)
            return r;
    return std::nullopt;
}

// The methods' amounts held exactly, in units of 10^-10 yen: a four-place amount times a
// four-place rate needs no rounding, so each result is rounded once, by the method's own rule.
using Exact = __int128;
constexpr qint64 kExactYen = 10'000'000'000;

Exact exactYen(qint64 y) { return Exact(y) * kExactYen; }

// b × rate / 100.
Exact percentOf(Currency b, Currency rate) { return Exact(b.raw()) * rate.raw(); }

qint64 floorOf(Exact x) {
    Exact q = x / kExactYen;
    if (x % kExactYen != 0 && x < 0)
        q -= 1;
    return qint64(q);
}

qint64 ceilOf(Exact x) { return -floorOf(-x); }

// round down ((x + unit / 2) / unit) × unit.
qint64 roundTo(Exact x, qint64 unit) {
    const Exact u = exactYen(unit);
    Exact n = x + u / 2;
    Exact q = n / u;
    if (n % u != 0 && n < 0)
        q -= 1;
    return qint64(q) * unit;
}

// Whole yen of a shown amount (the box shows "#,##0").
qint64 wholeOf(Currency a) { return a.toYen(Rounding::HalfAwayFromZero); }

// The step reads the rate-layout 乙 table and its own band table (from 2015).
bool stepOverOtsuRates(const MonthlyProfile& p) {
    return p.otsuran == OtsuranMethod::StepWithRateTable || p.otsuran == OtsuranMethod::StepWithSettingsDeduction;
}

// The 2007-2012 rates carry no surtax, so the step adds none.
bool noSurtax(const MonthlyProfile& p) {
    return p.otsuran == OtsuranMethod::BandsNoSurtax || p.otsuran == OtsuranMethod::BandsNoSurtaxWholeParts;
}

}  // namespace

WithholdingTables LoadWithholdingTables(jet::Database& db, const QString& prefix, const MonthlyProfile& profile) {
    WithholdingTables t;
    t.prefix = prefix;
    const bool whole = profile.wholePercentRates;
    auto rates = [whole](jet::Database& d, const QString& n) { return loadDecRates(d, n, whole); };
    t.kojogo = loadTable<tax::KyuyoKojogoRow>(db, tax::tableName(prefix, tax::Role::KyuyoKojogo),
                                              [](jet::Database& d, const QString& n) { return tax::loadKyuyoKojogo(d, n); });
    t.kouran = loadTable<DecRateRow>(db, tax::tableName(prefix, tax::Role::KyuyoKouran), rates);
    if (stepOverOtsuRates(profile)) {
        t.otsuran = loadTable<DecRateRow>(db, tax::tableName(prefix, tax::Role::KyuyoOtsuran), rates);
        t.kaisa = loadTable<tax::KaisaRow>(db, tax::tableName(prefix, tax::Role::KyuyoOtsuKaisa),
                                           [](jet::Database& d, const QString& n) { return tax::loadKaisaRows(d, n); });
    } else {
        // Before 2015 the bands are the year's 給与乙欄税率表 and the step takes the rates without
        // surtax of the unprefixed 甲 table.
        t.otsuran = loadTable<DecRateRow>(db, tax::tableName(QString(), tax::Role::KyuyoKouran), rates);
        const bool byId = profile.otsuran == OtsuranMethod::BandsNoSurtax;
        t.kaisa = loadTable<tax::KaisaRow>(db, tax::tableName(prefix, tax::Role::KyuyoOtsuran),
                                           [byId](jet::Database& d, const QString& n) {
                                               QList<tax::KaisaRow> rows = tax::loadKaisaRows(d, n);
                                               if (byId)
                                                   std::stable_sort(rows.begin(), rows.end(),
                                                                    [](const tax::KaisaRow& a, const tax::KaisaRow& b) {
                                                                        return a.id < b.id;
                                                                    });
                                               return rows;
                                           });
        if (!prefix.isEmpty())
            t.stepPeriod = tax::UnprefixedPeriod(db);
    }
    if (prefix.isEmpty())
        t.period = tax::UnprefixedPeriod(db);
    const QString& settings = tables::KyuyoFuyo;
    try {
        jet::Recordset rs = db.openRecordset(u"SELECT * FROM [%1] WHERE [ID] = 1"_s.arg(settings), jet::RecordsetType::Snapshot);
        if (rs.eof()) {
            t.settingsError = u"「%1」にID 1の行がありません。"_s.arg(settings);
        } else {
            FuyoSettings f;
            f.kouranFuyo = decimalOf(rs.value(u"甲欄扶養控除"_s)).value_or(Currency()).raw() / Currency::kScale;
            f.otsuranFuyo = decimalOf(rs.value(u"乙欄扶養控除"_s)).value_or(Currency()).raw() / Currency::kScale;
            f.otsuSyu = decimalOf(rs.value(u"乙主賃掛率"_s)).value_or(Currency());
            f.otsuJu = decimalOf(rs.value(u"乙従賃掛率"_s)).value_or(Currency());
            t.settings = f;
        }
    } catch (const jet::JetError& e) {
        t.settingsError = u"「%1」を読めません。\r\n%2"_s.arg(settings, e.text());
    }
    return t;
}

namespace {
// What of a profile the load reads: the 乙欄 method and how the rates are read.
int profileKey(const MonthlyProfile& p) { return int(p.otsuran) * 2 + (p.wholePercentRates ? 1 : 0); }
QString setKey(const QString& prefix, const MonthlyProfile* profile) {
    return profile ? prefix + u'|' + QString::number(profileKey(*profile)) : prefix;
}
}  // namespace

const WithholdingTables& WithholdingCache::tables(const QString& prefix, const MonthlyProfile& profile) {
    const int key = profileKey(profile);
    if (last_ && lastPrefix_ == prefix && lastProfile_ == key)
        return *last_;
    auto it = sets_.find(setKey(prefix, &profile));
    if (it == sets_.end())
        it = sets_.find(setKey(prefix, nullptr));
    if (it == sets_.end()) {
        WithholdingTables t;
        if (db_) {
            t = LoadWithholdingTables(*db_, prefix, profile);
        } else {
            t.prefix = prefix;
            t.settingsError = u"給与データベースが開かれていません。"_s;
        }
        it = sets_.insert(setKey(prefix, &profile), t);
    }
    last_ = &it.value();
    lastPrefix_ = prefix;
    lastProfile_ = key;
    return it.value();
}

void WithholdingCache::put(WithholdingTables t, const MonthlyProfile* profile) {
    const QString key = setKey(t.prefix, profile);
    sets_.insert(key, std::move(t));
    last_ = nullptr;  // the set given may stand for the one asked last; an insert may move them all
}

Currency KisoKojoFor(const MonthlyProfile& profile, int year, Currency amount) {
    if (year >= profile.kisoTableFromYear)
        return tax::KisoKojoGakuOf(year, amount);
    return yen(profile.flatKisoKojo);
}

std::optional<Currency> KyuyoKojo(const QList<tax::KyuyoKojogoRow>& rows, Currency x) {
    const std::optional<tax::KyuyoKojogoRow> row = tax::findKyuyoKojogo(rows, x);
    if (!row)
        return std::nullopt;
    const Exact d = row->rate == 0 || row->rate == 100 ? exactYen(row->kojo)
                                                       : percentOf(x, yen(row->rate)) + exactYen(row->kojo);
    return yen(ceilOf(d));
}

qint64 FuyoSinzokuSu(const MonthlyProfile& profile, const TaxInput& in) {
    const bool rounen = in.rounensya && in.year < profile.rounensyaBeforeYear;
    return qint64(in.fuyo) + in.kasanNinzu + (in.spouse ? 1 : 0) + (rounen ? 1 : 0);
}

namespace {

TaxResult fail(const QString& why) { return TaxResult{false, 0, why}; }

TaxResult kouran(const MonthlyProfile& profile, const WithholdingTables& t, const TaxInput& in) {
    for (const QString& p : {problem(t.kojogo), problem(t.kouran)})
        if (!p.isEmpty())
            return fail(p);
    if (!t.settings)
        return fail(t.settingsError);
    const Currency a = in.taxable;
    const std::optional<Currency> d0 = KyuyoKojo(t.kojogo.rows, a);
    if (!d0)
        return fail(noRow(t.kojogo.name));
    Currency d = *d0;
    const bool kisoTable = in.year >= profile.kisoTableFromYear;
    // Before the basic-deduction table the employee himself is one more person.
    const qint64 persons = FuyoSinzokuSu(profile, in) + (kisoTable ? 0 : 1);
    if (kisoTable)
        d = d + KisoKojoFor(profile, in.year, a);
    Currency s = yen(persons * t.settings->kouranFuyo) + d;
    if (s < Currency())
        s = Currency();
    const Currency b = a - s;
    const std::optional<DecRateRow> r = findRate(t.kouran.rows, b);
    if (!r)
        return fail(noRow(t.kouran.name));
    Exact tax = percentOf(b, r->rate) - exactYen(r->kojo);
    if (tax < 0)
        tax = 0;
    return TaxResult{true, roundTo(tax, 10), {}};
}

// T(a) of the step method for one factor; nullopt (with why) when a table gives no row. The
// 2007-2012 forms take the part's pay in whole yen; the 20-item one keeps the tax's fraction,
// the others cut it to the yen.
std::optional<Exact> stepTax(const MonthlyProfile& profile, const WithholdingTables& t, int year, Currency factor,
                                qint64 x, QString* why) {
    Currency a = mul(factor, yen(x));
    if (noSurtax(profile))
        a = yen(a.toYen(Rounding::HalfEven));
    const std::optional<Currency> d = KyuyoKojo(t.kojogo.rows, a);
    if (!d) {
        *why = noRow(t.kojogo.name);
        return std::nullopt;
    }
    const Currency kiso = profile.otsuran == OtsuranMethod::StepWithRateTable ? KisoKojoFor(profile, year, a)
                                                                              : yen(t.settings->otsuranFuyo);
    const Currency b = a - *d - kiso;
    const std::optional<DecRateRow> r = findRate(t.otsuran.rows, b);
    if (!r) {
        *why = noRow(t.otsuran.name);
        return std::nullopt;
    }
    const Exact tax = percentOf(b, r->rate) - exactYen(r->kojo);
    return profile.otsuran == OtsuranMethod::BandsNoSurtax ? tax : exactYen(floorOf(tax));
}

TaxResult otsuran(const MonthlyProfile& profile, const WithholdingTables& t, const TaxInput& in) {
    if (const QString p = problem(t.kaisa); !p.isEmpty())
        return fail(p);
    const qint64 a = wholeOf(in.taxable);
    const std::optional<tax::KaisaRow> band = tax::findKaisaBand(t.kaisa.rows, yen(a));
    if (!band)
        return fail(problem(t.kaisa));
    if (band->kaisa == 0) {
        const auto k = [a](const QString& n) -> std::optional<QVariant> {
            if (n.compare(u"K"_s, Qt::CaseInsensitive) == 0)
                return QVariant(qint64(a));
            return std::nullopt;
        };
        std::optional<qint64> value;
        try {
            // The band's value exact, then rounded down once; a formula beyond that arithmetic
            // is evaluated as the engine does.
            value = jet::Expression::parseOnce(band->formula).evaluateFloor(k);
        } catch (const jet::JetError& e) {
            return fail(u"税表「%1」の計算式「%2」を計算できません。\r\n%3"_s.arg(t.kaisa.name, band->formula, e.text()));
        }
        if (!value)
            return fail(u"税表「%1」の計算式「%2」が数値になりません。"_s.arg(t.kaisa.name, band->formula));
        return TaxResult{true, *value < 0 ? 0 : *value, {}};
    }
    if (t.stepPeriod && tax::RefusesStepRates(*t.stepPeriod))
        return fail(tax::StepRatesMessage(*t.stepPeriod, in.year));
    for (const QString& p : {problem(t.kojogo), problem(t.otsuran)})
        if (!p.isEmpty())
            return fail(p);
    if (!t.settings)
        return fail(t.settingsError);
    const qint64 x = tax::kaisaGridAmount(*band, a);
    QString why;
    const std::optional<Exact> syu = stepTax(profile, t, in.year, t.settings->otsuSyu, x, &why);
    if (!syu)
        return fail(why);
    const std::optional<Exact> ju = stepTax(profile, t, in.year, t.settings->otsuJu, x, &why);
    if (!ju)
        return fail(why);
    qint64 tax = roundTo(*syu - *ju, 100);
    // × 1.021, the surtax the rate table leaves out.
    if (!noSurtax(profile))
        tax = roundTo(percentOf(yen(tax), Currency::fromRaw(1021000)), 100);
    return TaxResult{true, tax < 0 ? 0 : tax, {}};
}

}  // namespace

TaxResult CalcKyuyoZei(const MonthlyProfile& profile, const WithholdingTables& t, const TaxInput& in) {
    if (in.mode >= 2)
        return {};
    if ((in.zeikin == 1 || in.zeikin == 2) && t.period && tax::RefusesUnprefixedRows(*t.period, in.year))
        return fail(tax::UnprefixedPeriodMessage(*t.period, in.year));
    if (in.zeikin == 1)
        return kouran(profile, t, in);
    if (in.zeikin == 2)
        return otsuran(profile, t, in);
    return {};
}

}  // namespace pelkan::monthly
