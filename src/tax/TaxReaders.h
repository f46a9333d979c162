#pragma once
// How the calculations find the row of a tax table that applies, and what the row gives.
// The finders work on rows in the order the rule reads them; the loaders return that order.
// What a calculation does beyond the row (dependants, rounding, factors) stays with it.
#include "common/Currency.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace jet {
class Database;
}

namespace pelkan::tax {

// 給与所得控除後の額: 控除後給与等金額 (inclusive bound; 0 or Null: open), 掛率, 控除額.
struct KyuyoKojogoRow {
    qint64 id = 0;
    qint64 bound = 0;
    qint64 rate = 0;
    qint64 kojo = 0;
};
// 給与甲欄税率表, and from 2015 給与乙欄税率表: 課税所得金額 (inclusive; 0: open), 税率, 控除額.
struct RateRow {
    qint64 id = 0;
    qint64 bound = 0;
    Currency rate;  // percent, the decimal stored
    qint64 kojo = 0;
};
// The band and formula layout: 区分 (inclusive lower bound), 階差 (0: formula band), 計算式.
struct KaisaRow {
    qint64 id = 0;
    qint64 kubun = 0;
    qint64 kaisa = 0;
    QString formula;
};
// 賞与甲欄税率表: 税率 and the exclusive bounds (thousands of yen) for 0..7 dependants.
struct SyoyoKouranRow {
    qint64 id = 0;
    Currency rate;
    std::array<qint64, 8> bounds{};
};
// 賞与乙欄税率表: 税率 and the inclusive bound 課税所得金額 (thousands of yen).
struct SyoyoOtsuranRow {
    qint64 id = 0;
    Currency rate;
    qint64 bound = 0;
};
// 年調計算基準額: 収入金額 (exclusive bound, thousands of yen), 階差 (yen).
struct NenchoKijunRow {
    qint64 income = 0;
    qint64 kaisa = 0;
};
// 年調所得控除後: 基準額 (exclusive, thousands), 率 (percent), 控除額 (yen).
struct NenchoKojogoRow {
    qint64 id = 0;
    Currency base;
    qint64 rate = 0;
    Currency kojo;
};
// 年調年税額: 課税対象額 (inclusive, thousands), 税率 (percent), 控除額 (yen).
struct NenchoNenzeiRow {
    qint64 id = 0;
    Currency bound;
    qint64 rate = 0;
    Currency kojo;
};

// Rule 1: the first row whose bound is at least A, or is open. The deduction is
// A × 掛率 / 100 + 控除額, or 控除額 alone when 掛率 is 0 or 100.
std::optional<KyuyoKojogoRow> findKyuyoKojogo(const QList<KyuyoKojogoRow>& rows, Currency a);
Currency kyuyoKojogoAmount(const KyuyoKojogoRow& row, Currency a);

// Rule 2: the first row whose bound is at least B, or is open; tax B × 税率 / 100 − 控除額.
std::optional<RateRow> findRateRow(const QList<RateRow>& rows, Currency b);
Currency rateTax(const RateRow& row, Currency b);

// Rule 3, rows sorted by 区分: the last row whose 区分 is at most A, the first row when A lies
// below every 区分; none for an empty table.
std::optional<KaisaRow> findKaisaBand(const QList<KaisaRow>& rows, Currency a);
// A brought down to the band's grid: A − ((A − 区分) mod 階差), whole numbers, the remainder
// taking the sign of A − 区分. A itself for a formula band.
qint64 kaisaGridAmount(const KaisaRow& row, qint64 a);
// The value of a band's 計算式 with K = A, taken to four places; none when it is Null.
// The formula only computes a value; it reaches no table. A bad formula is the engine's error.
std::optional<Currency> evaluateKaisaFormula(const QString& formula, Currency k);
// The check of a 計算式 as it is typed: empty when the calculation above can evaluate it (a
// formula of the engine's expressions over the one name K; an empty cell is no formula), else
// the engine's reason.
QString checkKaisaFormula(const QString& formula);

// Rule 4: the first row whose bound for N dependants is above P (thousands of yen);
// none when N is outside 0..7 or no bound is above P.
std::optional<SyoyoKouranRow> findSyoyoKouran(const QList<SyoyoKouranRow>& rows, qint64 p, int dependants);
// Rule 5: the first row whose bound is at least P.
std::optional<SyoyoOtsuranRow> findSyoyoOtsuran(const QList<SyoyoOtsuranRow>& rows, qint64 p);
// Rules 4 and 5: the whole part of 税率 × the bonus's taxable amount / 100, the product exact.
qint64 syoyoTax(Currency ratePercent, Currency taxable);

// Rule 6, rows sorted by 収入金額: the yearly pay reduced to its band's step; Y itself when no
// band applies (or the band has no step).
qint64 nenchoReducedPay(const QList<NenchoKijunRow>& rows, qint64 y);
// Rule 7, rows sorted by 基準額: the first row whose 基準額 is above G / 1,000 (truncated).
std::optional<NenchoKojogoRow> findNenchoKojogo(const QList<NenchoKojogoRow>& rows, qint64 g);
// G − (G × 率 / 100 + 控除額).
Currency nenchoPayAfterDeduction(const NenchoKojogoRow& row, qint64 g);
// Rule 8, rows sorted by 課税対象額: the first row with T at most 課税対象額 × 1,000.
std::optional<NenchoNenzeiRow> findNenchoNenzei(const QList<NenchoNenzeiRow>& rows, qint64 t);
// T × 税率 / 100 − 控除額; before 2007 the unprefixed table's 控除額 is in thousands of yen.
Currency nenchoTax(const NenchoNenzeiRow& row, qint64 t, bool kojoInThousands = false);

// Loaders: rules 1, 2, 4, 5 read in stored order (ascending ID); rules 3, 6, 7, 8 sorted by
// their column (a Null counts as 0). A missing table or column is the engine's error.
QList<KyuyoKojogoRow> loadKyuyoKojogo(jet::Database& db, const QString& table);
QList<RateRow> loadRateRows(jet::Database& db, const QString& table);
QList<KaisaRow> loadKaisaRows(jet::Database& db, const QString& table);
QList<SyoyoKouranRow> loadSyoyoKouran(jet::Database& db, const QString& table);
QList<SyoyoOtsuranRow> loadSyoyoOtsuran(jet::Database& db, const QString& table);
QList<NenchoKijunRow> loadNenchoKijun(jet::Database& db, const QString& table);
QList<NenchoKojogoRow> loadNenchoKojogo(jet::Database& db, const QString& table);
QList<NenchoNenzeiRow> loadNenchoNenzei(jet::Database& db, const QString& table);

}  // namespace pelkan::tax
