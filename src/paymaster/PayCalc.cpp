#include "paymaster/PayCalc.h"

#include "common/TableNames.h"
#include "monthly/rules/MonthlyData.h"
#include "platform/db/Convert.h"
#include "platform/db/Expression.h"
#include "platform/db/JetValue.h"

#include <cmath>

namespace pelkan::paymaster {

ItemSetup LoadKyuyoItems(jet::Database& db, int meisaiSu) {
    ItemSetup setup;
    setup.meisaiSu = meisaiSu;
    const int count = setup.boxCount();
    jet::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT * FROM [%1] ORDER BY [給与登録項目番号]").arg(tables::KyuyoToroku),
        jet::RecordsetType::Snapshot);
    for (int i = 0; i < count; ++i) {
        PayItem item;
        if (!rs.eof()) {
            const QVariant name = rs.value(QStringLiteral("給与登録項目名"));
            if (!name.isNull()) {
                item.label = name.toString().left(4);
                item.nyuryoku = rs[QStringLiteral("入力区分")].toInt();
                item.zangyo = rs[QStringLiteral("残業計算区分")].toInt();
                item.siki = rs.value(QStringLiteral("計算式"));
            }
            rs.moveNext();
        }
        setup.items << item;
    }
    return setup;
}

std::optional<double> ReadNumber(const QString& text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return jet::toNumber(text).toDouble();
    } catch (const jet::JetError&) {
        return std::nullopt;
    }
}

std::optional<Currency> ReadAmount(const QString& text) { return amountOfNumberText(text); }

QList<std::optional<Currency>> AmountsOf(const QStringList& boxes) {
    QList<std::optional<Currency>> out;
    out.reserve(boxes.size());
    for (const QString& b : boxes)
        out << ReadAmount(b);
    return out;
}


PayType PayTypeOf(const QString& caption) {
    if (caption == kGekkyu) return PayType::Gekkyu;
    if (caption == kNikkyu) return PayType::Nikkyu;
    if (caption == kJikyu) return PayType::Jikyu;
    if (caption == kNenpo) return PayType::Nenpo;
    return PayType::Other;
}

QList<std::optional<qint64>> KeisanValues(const ItemSetup& setup, PayType pay,
                                          const QList<std::optional<Currency>>& typed) {
    const int n = setup.half();
    QList<std::optional<qint64>> out(setup.boxCount());
    // The one row every formula sees: typed amounts of the pay items, never a formula's result.
    QHash<QString, QVariant> row;
    for (int k = 1; k <= 30; ++k)
        row.insert(QStringLiteral("K%1").arg(k), QVariant());
    for (int i = 1; i <= n; ++i) {
        const std::optional<Currency> amount = typed.value(i - 1);
        if (setup.items[i - 1].nyuryoku == 2 || !amount)
            continue;
        // As a long-integer column takes it, a half to even; an amount the column cannot hold
        // gives no value, as a failed write would.
        const qint64 yen = amount->toYen(Rounding::HalfEven);
        if (yen >= -2147483648LL && yen <= 2147483647LL)
            row[QStringLiteral("K%1").arg(i)] = QVariant(qlonglong(yen));
    }
    const jet::Expression::Resolver names = [&row](const QString& name) -> std::optional<QVariant> {
        const auto it = row.constFind(name.toUpper());
        if (it == row.constEnd())
            return std::nullopt;
        return *it;
    };
    for (int i = 1; i <= n; ++i) {
        const PayItem& item = setup.items[i - 1];
        if (!item.named() || item.nyuryoku != 2)
            continue;
        if (pay != PayType::Gekkyu) {
            out[i - 1] = 0;
            continue;
        }
        try {
            // The same yen as the monthly input gives: the exact value rounded down.
            const std::optional<qint64> v = jet::Expression::parseOnce(item.siki.toString()).evaluateFloor(names);
            if (!v)
                continue;
            out[i - 1] = *v;
        } catch (const jet::JetError&) {
            // a formula the engine rejects leaves its box as it was
        }
    }
    return out;
}

QString CheckTankaRule(const TankaJoken& rule) {
    if (rule.n[1] == Currency())
        return QStringLiteral("数値２に０は使用できません．０以外の数値を入力して下さい．");
    return {};
}

ZangyoFigures ZangyoValues(const ItemSetup& setup, const QList<std::optional<Currency>>& amounts,
                           const ZangyoInput& in, const SharedSettings& s) {
    ZangyoFigures out;
    const int n = setup.half();
    Currency sum;
    for (int i = 1; i <= n; ++i) {
        const PayItem& item = setup.items[i - 1];
        if (!item.named() || (item.zangyo != 1 && item.zangyo != 2))
            continue;
        if (const std::optional<Currency> v = amounts.value(i - 1))
            sum = sum + *v;
    }
    // The base is what its caption shows, whole yen.
    out.base = Currency::fromYen(sum.toYen(Rounding::HalfAwayFromZero));
    const Currency honkyu = amounts.value(0).value_or(Currency());

    if (!in.condition || *in.condition < 1 || *in.condition > 3)
        return out;
    const int c = *in.condition;
    // The month's own rules and arithmetic, so the pay master shows what the month computes.
    const monthly::UnitRule& daily = s.NitigakuTankaJoken[c - 1];
    const monthly::UnitRule& overtime = s.ZangyoTankaJoken[c - 1];
    const bool nikkyu = in.pay == PayType::Nikkyu;
    const int h = nikkyu ? daily.hasu : overtime.hasu;
    if (!monthly::RoundUnit(h, Currency()))
        return out;
    // A rule that would divide by zero computes nothing rather than an undefined value.
    if (nikkyu || in.pay == PayType::Jikyu)
        if (const std::optional<Currency> u = monthly::ApplyUnitRule(nikkyu ? daily : overtime, honkyu))
            out.unit = monthly::RoundUnit(h, *u);
    const auto priced = [&](int premium) -> std::optional<Currency> {
        const std::optional<Currency> x = monthly::ApplyUnitRule(overtime, out.base, premium);
        return x ? monthly::RoundUnit(h, *x) : std::nullopt;
    };
    out.futu = priced(s.FutuZangyoRitu);
    out.sinya = priced(s.SinyaZangyoRitu);
    return out;
}

bool CheckHokyu10H(jet::Database& db) {
    jet::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [ID] = 5").arg(tables::TankaSansyutu),
                                         jet::RecordsetType::Snapshot);
    if (rs.eof())
        return false;
    auto whole = [&rs](const char* col) -> qint64 {
        const QVariant v = rs.value(QString::fromUtf8(col));
        if (v.isNull())
            return 0;
        const auto n = ReadNumber(v.toString());
        return n ? qint64(jet::roundHalfEven(*n)) : 0;
    };
    return whole("数値1") > 0 && whole("数値2") > 0 && whole("数値4") > 0;
}

TankaEntries TankaEntriesFor(const QVariant& siharaiKamoku, bool hokyu10H) {
    const QString k = siharaiKamoku.isNull() ? QString() : siharaiKamoku.toString();
    TankaEntries e;
    if (k == QStringLiteral("賃金"))
        return {{QStringLiteral("賃金"), 2}};
    e << qMakePair(QStringLiteral("俸給(8H)"), 1);
    if (k != QStringLiteral("俸給"))
        e << qMakePair(QStringLiteral("賃金"), 2);
    if (hokyu10H)
        e << qMakePair(QStringLiteral("俸給(10H)"), 3);
    return e;
}

QString TankaRefusal(const TankaEntries& offered, int c) {
    QStringList names;
    for (const auto& [text, code] : offered) {
        if (code == c)
            return {};
        names << QStringLiteral("%1：%2").arg(code).arg(text);
    }
    return QStringLiteral("「単価算出条件」に %1 は選べません．\r\nこの職員に選べるのは %2 です．")
        .arg(c)
        .arg(names.join(QStringLiteral("、")));
}

QVariant YukyuFuyoMonth(int setting, std::optional<int> hireMonth) {
    if (setting <= 12)
        return qMax(setting, 0);
    if (!hireMonth)
        return QVariant();
    // Months after joining wrap around the year however large the setting is.
    const int months = setting - 20 + *hireMonth;
    return ((months - 1) % 12 + 12) % 12 + 1;
}

std::optional<int> HireMonth(const QVariant& nyusyoku) {
    if (nyusyoku.isNull())
        return std::nullopt;
    const auto dt = jet::detail::parseDateText(nyusyoku.toString());
    if (!dt || !dt->isValid())
        return std::nullopt;
    return dt->date().month();
}

int UpdateYukyuFuyoTuki(jet::Database& kyuyo, jet::Database& syokuin, int setting) {
    jet::Recordset staff = syokuin.openRecordset(QStringLiteral("SELECT [職員ID], [入職年月日] FROM [%1]").arg(tables::KihonJoho),
                                                 jet::RecordsetType::Snapshot);
    int written = 0;
    // Every employee's month or none: a run cut off part-way would list some of this month's
    // renewals under the months of the setting before.
    jet::Transaction all(kyuyo);
    for (; !staff.eof(); staff.moveNext()) {
        const QVariant id = staff.value(0);
        const QVariant month = YukyuFuyoMonth(setting, HireMonth(staff.value(1)));
        kyuyo.execute(QStringLiteral("UPDATE [%1] SET [有給付与更新月] = ? WHERE [職員ID] = ?").arg(tables::KyuyoMaster),
                      {month, id});
        written += kyuyo.recordsAffected();
    }
    all.commit();
    return written;
}

}  // namespace pelkan::paymaster
