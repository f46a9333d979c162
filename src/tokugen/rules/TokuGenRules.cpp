#include "tokugen/rules/TokuGenRules.h"

#include "platform/db/Types.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace pelkan::tokugen {

qint64 TyoseiKojo(qint64 tekiyoZeigaku) {
    if (tekiyoZeigaku <= 0)
        return 0;
    // A fifth of a whole yen amount rounded up, in whole numbers.
    const qint64 kojo = (tekiyoZeigaku + 4) / 5;
    return kojo > kKojoJogen ? kKojoJogen : kojo;
}

namespace {
std::optional<qint64> intOf(const QVariant& v) {
    if (jet::isNull(v))
        return std::nullopt;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}
}  // namespace

bool Qualifies(const StaffRow& s) {
    if (intOf(s.zeikin) != 1 || intOf(s.zaisyoku) != 0)
        return false;
    return jet::isNull(s.taisyoku) || s.taisyoku.toString().isEmpty();
}

int RunCode(bool bonus, int month) {
    if (!bonus)
        return month;
    // 11 and 12 are November and December salary, so the January and February bonus take 23 and 24.
    return month <= 2 ? month + 22 : month + 10;
}

int ChooseRound(GenzeiTuki& row, int code, bool* claimed) {
    *claimed = false;
    if (!row.exists) {
        row.exists = true;
        row.kai[0] = code;
        *claimed = true;
        return 1;
    }
    for (int i = 0; i < 3; ++i) {
        if (row.kai[i] == code)
            return i + 1;
        if (!row.kai[i] || *row.kai[i] == 0) {
            row.kai[i] = code;
            *claimed = true;
            return i + 1;
        }
    }
    return 0;
}

qint64 Remaining(const Rounds& r, int round) {
    qint64 left = r.kojo;
    for (int i = 0; i < 3; ++i) {
        if (i != round - 1)
            left -= r.kai[i].value_or(0);
    }
    return left;
}

qint64 Zangaku(const Rounds& r) { return Remaining(r, 0); }

Lines FindLines(const QList<LayoutRow>& layout) {
    Lines l;
    for (const LayoutRow& r : layout) {
        if (!r.item)
            continue;
        const int item = *r.item;
        if (r.keisan == 92 && r.kazei == 3 && item >= 20)
            l.syotokuzei = item;
        if (r.syubetu == 4)
            l.genzei = item;
        if (r.keisan == 93 && r.kazei == 5 && item >= 20)
            l.kojoGokei = item;
    }
    return l;
}

QString MissingLines(const Lines& l) {
    QStringList missing;
    if (l.syotokuzei == 0)
        missing << u"所得税"_s;
    if (l.genzei == 0)
        missing << u"減税・還付"_s;
    if (l.kojoGokei == 0)
        missing << u"控除合計"_s;
    return missing.join(u"，"_s);
}

std::optional<qint64> ApplyToRow(yearend::DecemberRow& row, const Lines& l, int base, int sikyuKubun,
                                 qint64 remaining, QList<int>* changedLines) {
    const int t = l.syotokuzei - base;
    if (t < 1 || t > 30 || !row.kojo[t] || l.kojoGokei == 0)
        return std::nullopt;
    const qint64 tax = *row.kojo[t];
    const qint64 amount = tax <= remaining ? tax : remaining;
    yearend::DecemberRow out = row;
    out.syotokuzei = tax - amount;
    if (!yearend::SettleDecember(out, {.kanpu = l.genzei, .kojoGokei = l.kojoGokei}, base, sikyuKubun, amount,
                                 changedLines))
        return std::nullopt;
    row = out;
    return amount;
}

}  // namespace pelkan::tokugen
