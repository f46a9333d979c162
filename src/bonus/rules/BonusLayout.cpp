#include "bonus/rules/BonusLayout.h"

#include "common/Currency.h"
#include "common/TableNames.h"
#include "monthly/rules/RulesFields.h"
#include "platform/db/Database.h"

#include <QList>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;
using pelkan::monthly::fields::intOf;
using pelkan::monthly::fields::textOf;

namespace pelkan::bonus {

namespace {

struct SlipRow {
    QString printName, dispName;
    int keisan = 0, kazei = 0, syubetu = 0;
    bool named() const { return !printName.trimmed().isEmpty(); }
};

QVariant field(jet::Recordset& rs, const QString& name) {
    const int i = rs.fieldIndex(name);  // one lookup of the name, not two
    return i >= 0 ? rs.value(i) : QVariant();
}

std::map<int, SlipRow> readSlip(jet::Database& db) {
    std::map<int, SlipRow> rows;
    jet::Recordset rs = db.openRecordset(u"SELECT * FROM [%1] ORDER BY [明細項目]"_s.arg(tables::SyoyoMeisai),
                                         jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        SlipRow r;
        r.printName = textOf(field(rs, u"印刷明細項目名"_s));
        r.dispName = textOf(field(rs, u"表示明細項目名"_s));
        r.keisan = intOf(field(rs, u"計算区分"_s));
        r.kazei = intOf(field(rs, u"課税区分"_s));
        r.syubetu = intOf(field(rs, u"給与種別"_s));
        rows[intOf(field(rs, u"明細項目"_s))] = r;
    }
    return rows;
}

// 給与登録項目番号 -> 入力区分 of every registered item.
std::map<int, int> readItems(jet::Database& db) {
    std::map<int, int> items;
    jet::Recordset rs = db.openRecordset(u"SELECT [給与登録項目番号], [入力区分] FROM [%1] "
                                         u"ORDER BY [給与登録項目番号]"_s.arg(tables::KyuyoToroku),
                                         jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        items[intOf(rs.value(0))] = intOf(rs.value(1));
    return items;
}

// An item number of the settings: a whole number from 1 to the item count, read as the decimal
// it is written as.
std::optional<int> itemOf(const QVariant& v) {
    if (!SettingSet(v))
        return std::nullopt;
    const std::optional<Currency> d = currencyOfText(v.toString());
    if (!d || *d <= Currency() || d->raw() % Currency::kScale != 0 || *d > Currency::fromYen(2 * kMaxItems))
        return std::nullopt;
    return int(d->toYen(Rounding::Floor));
}

template <typename F>
void step(BonusLayout& l, const QString& what, F f) {
    try {
        f();
    } catch (const std::exception& e) {
        l.loadErrors << what + u": "_s + QString::fromLocal8Bit(e.what());
    }
}

}  // namespace

bool SettingSet(const QVariant& v) { return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty(); }

BonusFormulas FormulasOf(const BonusSettings& s) {
    BonusFormulas f;
    f.keisan1 = itemOf(s.keisan[0]);
    f.keisan2 = itemOf(s.keisan[1]);
    f.kakeritu1 = monthly::decimalOf(s.kakeritu[0]);
    f.kakeritu2 = monthly::decimalOf(s.kakeritu[1]);
    return f;
}

BonusLayout LoadBonusLayout(jet::Database& db, const BonusSettings& settings, int meisaiSu) {
    BonusLayout l;
    l.N = RegisterItems(meisaiSu);
    std::map<int, SlipRow> slip;
    std::map<int, int> items;
    step(l, tables::SyoyoMeisai, [&] { slip = readSlip(db); });
    step(l, tables::KyuyoToroku, [&] { items = readItems(db); });

    // Lines in use are those with a printed name; the screen shows their screen names.
    for (const auto& [m, r] : slip) {
        if (m < 1 || m > 2 * kLines || !r.named())
            continue;
        l.captions[m] = r.dispName;
        l.lines[m] = {r.keisan, r.kazei, r.syubetu};
        if (m <= kLines) {
            if (r.keisan == 93 && r.syubetu != 2)
                l.sikyuGokeiRow = m;
            continue;
        }
        const int k = m - kLines;
        if (r.keisan == 93 && r.kazei == 5)
            l.kojoGokeiRow = k;
        if (r.syubetu == 3)
            l.rodoHokenRow = k;
        if (r.syubetu == 4)
            l.genzeiRow = k;
    }

    // The special deduction lines, over every row named or not; a match on the pay side
    // would be no deduction line and is passed over.
    auto deductionRow = [](int m) { return m > kLines && m <= 2 * kLines ? m - kLines : 0; };
    for (const auto& [m, r] : slip) {
        const int k = deductionRow(m);
        if (k == 0)
            continue;
        const auto item = items.find(r.keisan);
        if (item != items.end() && r.named()) {
            if (item->second == 6)
                l.kenpoRow = k;
            else if (item->second == 7)
                l.nenkinRow = k;
        }
        if (r.keisan == 93 && r.kazei == 5 && r.syubetu == 1)
            l.syahoGokeiRow = k;
        if (r.keisan == 92 && r.kazei == 3)
            l.syotokuzeiRow = k;
        if (r.keisan == 93 && r.kazei == 2)
            l.kazeiTaisyoRow = k;
    }

    // The 本俸 items, each with the bonus lines that name it (once without a line).
    struct Honpo {
        int item, meisai;
    };
    QList<Honpo> honpo;
    for (const auto& [no, nyuryoku] : items) {
        if (nyuryoku != 3)
            continue;
        bool lined = false;
        for (const auto& [m, r] : slip)
            if (r.keisan == no) {
                honpo.append({no, m});
                lined = true;
            }
        if (!lined)
            honpo.append({no, 0});
    }
    bool anySet = false;
    for (const QVariant& v : settings.kijun)
        anySet = anySet || SettingSet(v);
    int slot = 1;
    if (!anySet) {
        for (const Honpo& h : honpo)
            if (slot <= kLines)
                l.kijunKomoku[slot++] = h.item;
    } else {
        for (const QVariant& v : settings.kijun)
            if (const std::optional<int> n = itemOf(v); n && slot <= kLines)
                l.kijunKomoku[slot++] = *n;
    }
    // The base bonus goes to the first 本俸 item's pay line.
    for (const Honpo& h : honpo)
        if (h.meisai >= 1 && h.meisai <= kLines) {
            l.kijunRow = h.meisai;
            break;
        }

    // Formula lines: the named 自動計算 pay lines in order, the first for formula 1 and the
    // next for formula 2, as the settings dialog labels them. Formula 2 set alone takes the
    // only such line when there is just one, so that it is applied.
    const bool set1 = SettingSet(settings.keisan[0]), set2 = SettingSet(settings.keisan[1]);
    const auto nonZero = [](const QVariant& v) { return SettingSet(v) && v.toString().trimmed() != u"0"_s; };
    if (!nonZero(settings.keisan[0]) && !nonZero(settings.keisan[1]))
        return l;
    QList<int> auto90;
    for (const auto& [m, r] : slip)
        if (m >= 1 && m <= kLines && r.keisan == 90 && r.named())
            auto90 << m;
    if (set1 && !auto90.isEmpty())
        l.keisanRow1 = auto90[0];
    if (set2) {
        if (auto90.size() >= 2)
            l.keisanRow2 = auto90[1];
        else if (!set1 && auto90.size() == 1)
            l.keisanRow2 = auto90[0];
    }
    return l;
}

}  // namespace pelkan::bonus
