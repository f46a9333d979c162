#include "tax/TaxReaders.h"

#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/Expression.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::tax {

namespace {

// The whole thousands of a yen amount, truncated as the year-end rules take them.
qint64 thousands(qint64 yen) { return yen / 1000; }

Currency money(jet::Recordset& rs, const QString& field) {
    return currencyOf(rs[field]).value_or(Currency());
}

// Rows of a table in stored order, each made by the reader.
template <typename Row, typename Read>
QList<Row> readRows(jet::Database& db, const QString& table, Read read) {
    QList<Row> rows;
    jet::Recordset rs = db.openRecordset(table, jet::RecordsetType::Table);
    for (; !rs.eof(); rs.moveNext())
        rows.append(read(rs));
    rs.close();
    return rows;
}

// Rows in ascending order of one column; rows of equal value keep their stored order.
template <typename Row, typename Key>
QList<Row> sortedBy(QList<Row> rows, Key Row::*key) {
    std::stable_sort(rows.begin(), rows.end(), [key](const Row& a, const Row& b) { return a.*key < b.*key; });
    return rows;
}

}  // namespace

std::optional<KyuyoKojogoRow> findKyuyoKojogo(const QList<KyuyoKojogoRow>& rows, Currency a) {
    for (const KyuyoKojogoRow& row : rows) {
        if (row.bound == 0 || Currency::fromYen(row.bound) >= a)
            return row;
    }
    return std::nullopt;
}

Currency kyuyoKojogoAmount(const KyuyoKojogoRow& row, Currency a) {
    if (row.rate == 0 || row.rate == 100)
        return Currency::fromYen(row.kojo);
    return a.mulDiv(row.rate, 100) + Currency::fromYen(row.kojo);
}

std::optional<RateRow> findRateRow(const QList<RateRow>& rows, Currency b) {
    for (const RateRow& row : rows) {
        if (row.bound == 0 || Currency::fromYen(row.bound) >= b)
            return row;
    }
    return std::nullopt;
}

Currency rateTax(const RateRow& row, Currency b) {
    return b.mulDiv(row.rate.raw(), 100 * Currency::kScale) - Currency::fromYen(row.kojo);
}

std::optional<KaisaRow> findKaisaBand(const QList<KaisaRow>& rows, Currency a) {
    if (rows.isEmpty())
        return std::nullopt;
    KaisaRow band = rows.first();
    for (const KaisaRow& row : rows) {
        if (a < Currency::fromYen(row.kubun))
            break;
        band = row;
    }
    return band;
}

qint64 kaisaGridAmount(const KaisaRow& row, qint64 a) {
    if (row.kaisa == 0)
        return a;
    // C++ keeps the remainder's sign with the dividend, as the engine's Mod does.
    return a - (a - row.kubun) % row.kaisa;
}

namespace {
// The one name a band's formula is evaluated over: the stepped monthly pay.
const QString kKaisaName = u"K"_s;
}  // namespace

QString checkKaisaFormula(const QString& formula) {
    if (formula.trimmed().isEmpty())
        return {};
    return jet::checkFormula(formula, {kKaisaName});
}

std::optional<Currency> evaluateKaisaFormula(const QString& formula, Currency k) {
    const jet::Expression expr = jet::Expression::parseOnce(formula);
    const QVariant v = expr.evaluate(QHash<QString, QVariant>{{kKaisaName, columnValueOf(k)}});
    if (jet::isNull(v))
        return std::nullopt;
    return currencyOf(jet::toNumber(v));
}

std::optional<SyoyoKouranRow> findSyoyoKouran(const QList<SyoyoKouranRow>& rows, qint64 p, int dependants) {
    if (dependants < 0 || dependants > 7)
        return std::nullopt;
    for (const SyoyoKouranRow& row : rows) {
        if (row.bounds[dependants] > p)
            return row;
    }
    return std::nullopt;
}

std::optional<SyoyoOtsuranRow> findSyoyoOtsuran(const QList<SyoyoOtsuranRow>& rows, qint64 p) {
    for (const SyoyoOtsuranRow& row : rows) {
        if (row.bound >= p)
            return row;
    }
    return std::nullopt;
}

qint64 syoyoTax(Currency ratePercent, Currency taxable) {
    return taxable.percentFloorYen(ratePercent);
}

qint64 nenchoReducedPay(const QList<NenchoKijunRow>& rows, qint64 y) {
    qint64 lower = 0;
    for (const NenchoKijunRow& row : rows) {
        if (row.income > thousands(y)) {
            if (row.kaisa == 0)
                return y;
            return y - (y - lower) % row.kaisa;
        }
        lower = row.income * 1000;
    }
    return y;
}

std::optional<NenchoKojogoRow> findNenchoKojogo(const QList<NenchoKojogoRow>& rows, qint64 g) {
    for (const NenchoKojogoRow& row : rows) {
        if (row.base > Currency::fromYen(thousands(g)))
            return row;
    }
    return std::nullopt;
}

Currency nenchoPayAfterDeduction(const NenchoKojogoRow& row, qint64 g) {
    const Currency pay = Currency::fromYen(g);
    return pay - (pay.mulDiv(row.rate, 100) + row.kojo);
}

std::optional<NenchoNenzeiRow> findNenchoNenzei(const QList<NenchoNenzeiRow>& rows, qint64 t) {
    for (const NenchoNenzeiRow& row : rows) {
        if (Currency::fromYen(t) <= row.bound.mulDiv(1000, 1))
            return row;
    }
    return std::nullopt;
}

Currency nenchoTax(const NenchoNenzeiRow& row, qint64 t, bool kojoInThousands) {
    const Currency kojo = kojoInThousands ? row.kojo.mulDiv(1000, 1) : row.kojo;
    return Currency::fromYen(t).mulDiv(row.rate, 100) - kojo;
}

QList<KyuyoKojogoRow> loadKyuyoKojogo(jet::Database& db, const QString& table) {
    return readRows<KyuyoKojogoRow>(db, table, [](jet::Recordset& rs) {
        return KyuyoKojogoRow{rs[u"ID"_s].toLongLong(), rs[u"控除後給与等金額"_s].toLongLong(),
                              rs[u"掛率"_s].toLongLong(), rs[u"控除額"_s].toLongLong()};
    });
}

QList<RateRow> loadRateRows(jet::Database& db, const QString& table) {
    return readRows<RateRow>(db, table, [](jet::Recordset& rs) {
        return RateRow{rs[u"ID"_s].toLongLong(), rs[u"課税所得金額"_s].toLongLong(),
                       money(rs, u"税率"_s), rs[u"控除額"_s].toLongLong()};
    });
}

QList<KaisaRow> loadKaisaRows(jet::Database& db, const QString& table) {
    return sortedBy(readRows<KaisaRow>(db, table, [](jet::Recordset& rs) {
                        return KaisaRow{rs[u"ID"_s].toLongLong(), rs[u"区分"_s].toLongLong(),
                                        rs[u"階差"_s].toLongLong(), rs[u"計算式"_s].toString()};
                    }),
                    &KaisaRow::kubun);
}

QList<SyoyoKouranRow> loadSyoyoKouran(jet::Database& db, const QString& table) {
    static const QString digits = u"０１２３４５６７"_s;
    return readRows<SyoyoKouranRow>(db, table, [](jet::Recordset& rs) {
        SyoyoKouranRow row{rs[u"ID"_s].toLongLong(), money(rs, u"税率"_s), {}};
        for (int n = 0; n < 8; ++n)
            row.bounds[n] = rs[u"扶養"_s + digits.at(n) + u"課税所得金額"_s].toLongLong();
        return row;
    });
}

QList<SyoyoOtsuranRow> loadSyoyoOtsuran(jet::Database& db, const QString& table) {
    return readRows<SyoyoOtsuranRow>(db, table, [](jet::Recordset& rs) {
        return SyoyoOtsuranRow{rs[u"ID"_s].toLongLong(), money(rs, u"税率"_s), rs[u"課税所得金額"_s].toLongLong()};
    });
}

QList<NenchoKijunRow> loadNenchoKijun(jet::Database& db, const QString& table) {
    return sortedBy(readRows<NenchoKijunRow>(db, table, [](jet::Recordset& rs) {
                        return NenchoKijunRow{rs[u"収入金額"_s].toLongLong(), rs[u"階差"_s].toLongLong()};
                    }),
                    &NenchoKijunRow::income);
}

QList<NenchoKojogoRow> loadNenchoKojogo(jet::Database& db, const QString& table) {
    return sortedBy(readRows<NenchoKojogoRow>(db, table, [](jet::Recordset& rs) {
                        return NenchoKojogoRow{rs[u"ID"_s].toLongLong(), money(rs, u"基準額"_s),
                                               rs[u"率"_s].toLongLong(), money(rs, u"控除額"_s)};
                    }),
                    &NenchoKojogoRow::base);
}

QList<NenchoNenzeiRow> loadNenchoNenzei(jet::Database& db, const QString& table) {
    return sortedBy(readRows<NenchoNenzeiRow>(db, table, [](jet::Recordset& rs) {
                        return NenchoNenzeiRow{rs[u"ID"_s].toLongLong(), money(rs, u"課税対象額"_s),
                                               rs[u"税率"_s].toLongLong(), money(rs, u"控除額"_s)};
                    }),
                    &NenchoNenzeiRow::bound);
}

}  // namespace pelkan::tax
