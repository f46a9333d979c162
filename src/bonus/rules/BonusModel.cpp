// One employee's bonus as values, recomputed in order: pay, insurance, tax, deductions, net pay.
#include "bonus/rules/BonusModel.h"

#include "common/KoyoHoken.h"
#include "common/TableNames.h"
#include "monthly/rules/MonthlyData.h"
#include "monthly/rules/RulesFields.h"
#include "platform/db/Bulk.h"
#include "platform/db/Database.h"

#include <QLocale>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::bonus {

using monthly::decimalOf;
using monthly::mul;
using monthly::fields::numbered;
using monthly::yen;

namespace {

// Premiums are rate (four places) × base / 1000: exact in ten-millionths of a yen.
constexpr qint64 kExact = 10'000'000;

// The base of a premium: the pay total, or the cap when the total reaches it, in whole thousands.
qint64 premiumBase(Currency total, qint64 cap) {
    const Currency b = total >= yen(cap) ? yen(cap) : total;
    return b.toUnit(1000, Rounding::Floor);
}

// rate × base / 1000 in ten-millionths of a yen.
qint64 exactPremium(Currency ratePerMille, qint64 base) { return ratePerMille.raw() * base; }

// The yen of an exact premium: 50 sen and less dropped, more than 50 sen a whole yen.
qint64 premiumYen(qint64 exact) { return divideRounded(exact, kExact, Rounding::HalfDown); }

// Box sums add in whole yen, a half going to the even neighbour after each addition.
Currency addYen(Currency sum, Currency v) { return yen((sum + v).toYen(Rounding::HalfEven)); }

}  // namespace

qint64 PremiumBase(Currency total, qint64 cap) { return premiumBase(total, cap); }

qint64 KenpoYearCap(int fiscalYear) {
    if (fiscalYear >= 2016)
        return 5'730'000;
    if (fiscalYear >= 2007)
        return 5'400'000;
    return 0;
}

QString KenpoYearCapNotice(const QString& name, int year, int month, qint64 earlierBases, qint64 thisBase) {
    const int fy = FiscalYearOf(year, month);
    const qint64 cap = KenpoYearCap(fy);
    if (cap == 0 || thisBase <= 0 || earlierBases + thisBase <= cap)
        return {};
    const qint64 left = std::max<qint64>(0, cap - earlierBases);
    const QLocale c(QLocale::English, QLocale::UnitedStates);  // 5,730,000
    return u"%1さんの%2年4月から%3年3月までの標準賞与額の累計が、健康保険の年度の上限 %4円を超えます"_s
           u"（この年度のこれまでの賞与 %5円、今回 %6円）。\r\n"_s
           u"今回の賞与で健康保険料・介護保険料の対象になるのは、上限までの残り %7円です。"_s
           u"このプログラムは賞与ごとの上限（社保保険料上限額）だけで計算しますので、"_s
           u"この人の保険料は %7円で計算した額を、手打で入力してください。"_s
        .arg(name)
        .arg(fy)
        .arg(fy + 1)
        .arg(c.toString(cap), c.toString(earlierBases), c.toString(thisBase), c.toString(left));
}

BonusRates RatesOf(const QVariant& rodo, const QVariant& kenpo, const QVariant& nenkin, const QVariant& kaigo,
                   const QVariant& kenpoJogen, const QVariant& nenkinJogen) {
    // Stored in hundredths of a per mille (4100 = 41.00 ‰).
    auto perMille = [](const QVariant& v) { return decimalOf(v).value_or(Currency()).mulDiv(1, 100); };
    BonusRates r;
    r.rodoRitu = WholeYenOf(rodo);
    r.kenpoRitu = perMille(kenpo);
    r.nenkinRitu = perMille(nenkin);
    r.kaigoRitu = perMille(kaigo);
    r.kenpoJogen = WholeYenOf(kenpoJogen);
    r.nenkinJogen = WholeYenOf(nenkinJogen);
    return r;
}

BonusRates LoadJigyosyoRates(jet::Database& kyuyo) {
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT * FROM [%1]"_s.arg(tables::Jigyosyo), jet::RecordsetType::Snapshot);
    if (rs.eof())
        return {};
    rs.moveLast();
    auto f = [&](const QString& col) { return rs.fieldIndex(col) >= 0 ? rs.value(col) : QVariant(); };
    return RatesOf(f(u"労働保険掛率"_s), f(u"社保個人料率"_s), f(u"賞与年金料率"_s), f(u"介護保険料率"_s),
                   f(u"社保保険料上限額"_s), f(u"年金上限額"_s));
}

bool BonusLayout::anyPayNamed() const {
    for (int k = 1; k <= kLines; ++k)
        if (payNamed(k))
            return true;
    return false;
}

int BonusLayout::masterDeductionOf(int k) const {
    const int item = kojo(k).keisan;
    return item > N && item <= 2 * N ? item : 0;
}

qint64 WholeYenOf(const QVariant& v) {
    const std::optional<Currency> c = decimalOf(v);
    return c ? c->toYen(Rounding::HalfEven) : 0;
}

qint64 WholeYenAt(const jet::Reader& rs, int index) { return monthly::fields::wholeFieldAt(rs, index, 0, WholeYenOf); }

void LoadMasterKingaku(jet::Database& kyuyo, BonusEmployee& emp) {
    emp.master.fill(0);
    emp.nitijiWarikyu = 0;
    emp.hasMaster = false;
    static const QString sql = u"SELECT * FROM [%1] WHERE [職員ID] = ?"_s.arg(tables::KyuyoMaster);
    // Read forward from the engine: only the amounts used are taken, not a copy of the row.
    const jet::Reader rs = jet::Reader::open(kyuyo, sql, {emp.id});
    if (rs.eof())
        return;
    // As many of each as the register numbers: a deduction item of a 30-item installation is 27..52.
    const int N = std::clamp(emp.N, 1, kMaxItems);
    thread_local std::vector<QString> tankaNames, kojoNames;
    for (int i = 1; i <= N; ++i) {
        emp.master[i] = WholeYenAt(rs, rs.fieldIndex(numbered(tankaNames, u"単価金額"_s, i)));
        emp.master[N + i] = WholeYenAt(rs, rs.fieldIndex(numbered(kojoNames, u"控除金額"_s, i)));
    }
    emp.nitijiWarikyu = WholeYenAt(rs, rs.fieldIndex(u"日時割給"_s));
    emp.hasMaster = true;
}

std::optional<BonusEmployee> LoadBonusEmployee(jet::Database& kyuyo, jet::Database& syokuin, qint32 id, int n) {
    BonusEmployee e;
    e.id = id;
    e.N = std::clamp(n, 1, kMaxItems);
    // The bonus reads a few more columns of the same record: its payment code, the dates that
    // decide the insurances, and whether the care flag was ever saved.
    const std::optional<monthly::StaffData> staff = monthly::LoadStaffData(syokuin, id, [&](const jet::Reader& rs) {
        e.syoyoSikyu = int(WholeYenAt(rs, rs.fieldIndex(u"賞与支給"_s)));
        auto date = [&](const QString& col) {
            const int i = rs.fieldIndex(col);
            return i >= 0 ? StaffDateOf(rs.value(i)) : std::nullopt;
        };
        e.dates = {date(u"生年月日"_s), date(u"入職年月日"_s), date(u"退職年月日"_s)};
        if (const int kaigo = rs.fieldIndex(u"介護保険"_s); kaigo >= 0 && !rs.isNull(kaigo))
            e.kaigoHoken = int(WholeYenAt(rs, kaigo));
    });
    if (!staff)
        return std::nullopt;
    e.staff = *staff;
    e.zeikin = staff->zeikin;
    e.spouse = staff->spouseCounted();
    e.kyuyoKeisan = staff->kyuyoKeisan;
    e.iryoHoken = staff->iryoHoken;
    e.nenkin = staff->nenkin;
    e.koyoHoken = staff->koyoHoken;
    e.fuyo = staff->fuyoCount;
    LoadMasterKingaku(kyuyo, e);
    return e;
}

qint64 CalcKijunGaku(const BonusLayout& layout, const BonusEmployee& emp) {
    switch (emp.kyuyoKeisan) {
    case 0:
    case 3: {
        // An item named twice (two base lines on one 本俸 item) is still one amount.
        QSet<int> seen;
        qint64 s = 0;
        for (int k = 1; k <= kLines; ++k) {
            const int n = layout.kijunKomoku[k];
            if (n >= 1 && n <= 2 * emp.N && !seen.contains(n)) {
                seen.insert(n);
                s += emp.masterAt(n);
            }
        }
        return s;
    }
    case 1:
    case 2: return emp.nitijiWarikyu;
    default: return 0;
    }
}

BonusModel::BonusModel(const BonusProfile& profile, const BonusLayout& layout, const BonusContext& ctx,
                       const BonusTaxTables& tables, monthly::WithholdingCache& monthlyTaxes)
    : profile_(profile), layout_(layout), ctx_(ctx), tables_(tables), monthlyTaxes_(monthlyTaxes) {}

void BonusModel::Show(const BonusEmployee& emp) {
    const BonusMode mode = st_.mode;  // the mode box belongs to the screen, not the employee
    emp_ = emp;
    st_ = BonusState{};
    st_.mode = mode;
    st_.kijun = yen(CalcKijunGaku(layout_, emp_));
}

void BonusModel::problem(const QString& why) { st_.problems << why; }

int BonusModel::koyoKubun() const { return KoyoHokenKubunOf(emp_.koyoHoken, ctx_.year, ctx_.month); }

void BonusModel::Run() {
    st_.problems.clear();
    CalcSikyu();
    CalcSyakaiHoken();
    CalcSyoyoZei();
    CalcKojoGokei();
    CalcSasihiki();
}

void BonusModel::RunFromInsurance() {
    st_.problems.clear();
    CalcSyakaiHoken();
    CalcSyoyoZei();
    CalcKojoGokei();
    CalcSasihiki();
}

void BonusModel::CalcSikyu() {
    auto& s = st_.sikyu;
    if (layout_.kijunRow != 0 && st_.mode == BonusMode::Auto) {
        if (!st_.santei || !st_.kijun) {
            // Without a rate nothing can be computed: no total of before stays for the premiums.
            problem(u"算定率または基準額が数値ではありません。"_s);
            st_.kekka[KekkaSikyuGokei].reset();
            if (layout_.sikyuGokeiRow != 0)
                s[layout_.sikyuGokeiRow].reset();
            return;
        }
        const Currency rate = *st_.santei;
        s[layout_.kijunRow] = yen(mul(rate, *st_.kijun).toYen(Rounding::Ceiling));
        // Each formula on its own: one left unset never stops the other.
        auto item = [&](const std::optional<int>& n) -> std::optional<qint64> {
            if (!n || *n < 1 || *n > 2 * emp_.N)
                return std::nullopt;
            return emp_.masterAt(*n);
        };
        const BonusFormulas& f = ctx_.formulas;
        if (layout_.keisanRow1 != 0) {
            const auto m = item(f.keisan1);
            if (m && f.kakeritu1) {
                s[layout_.keisanRow1] = yen(mul(*f.kakeritu1, yen(mul(rate, yen(*m)).toYen(Rounding::Ceiling))).toYen(Rounding::Floor));
            } else {
                s[layout_.keisanRow1].reset();
                problem(u"計算式１の項目または掛率が設定されていません。"_s);
            }
        }
        if (layout_.keisanRow2 != 0) {
            const auto m = item(f.keisan2);
            if (m && f.kakeritu2) {
                s[layout_.keisanRow2] = yen(mul(*f.kakeritu2, yen(*m)).toYen(Rounding::Ceiling));
            } else {
                s[layout_.keisanRow2].reset();
                problem(u"計算式２の項目または掛率が設定されていません。"_s);
            }
        }
    }
    Currency total;
    for (int k = 1; k <= kLines; ++k)
        if (layout_.pay(k).keisan != 93 && s[k])
            total = addYen(total, *s[k]);
    if (layout_.sikyuGokeiRow != 0) {
        s[layout_.sikyuGokeiRow] = total;
        st_.kekka[KekkaSikyuGokei] = total;
    }
}

void BonusModel::CalcSyakaiHoken() {
    auto& d = st_.kojo;
    if (!st_.kekka[KekkaSikyuGokei]) {
        // No pay total: nothing later may rest on the results of an earlier one.
        st_.kekka[KekkaSyakaiHoken].reset();
        st_.kekka[KekkaKazeiTaisyo].reset();
        st_.kazeiTaisyoGaku.reset();
        return;
    }
    const Currency P = *st_.kekka[KekkaSikyuGokei];
    const bool computes = st_.mode == BonusMode::Auto || st_.mode == BonusMode::Manual1;
    const BonusRates& r = ctx_.rates;
    // Once the insurance ended with the leaving no bonus bears health, care or pension,
    // whatever the flags still say; employment insurance is on every wage paid.
    const bool lost = LostByLeaving(emp_.dates, ctx_.year, ctx_.month);
    const int nenkin = lost ? 0 : emp_.nenkin;
    const int iryoHoken = lost ? 0 : emp_.iryoHoken;
    const bool kaigo = !lost && emp_.kaigoHoken == 1;

    const int koyoRow = layout_.rodoHokenRow;
    if (koyoRow >= 1 && koyoRow <= kLines && computes) {
        const int code = koyoKubun();
        if (code == 1)
            d[koyoRow] = yen(P.mulDivYen(r.rodoRitu, 1000, Rounding::HalfDown));
        else if (code == 0 || code == 2 || code == 3)
            d[koyoRow] = yen(0);
    }
    auto typed = [&](int row) -> qint64 { return row != 0 && d[row] ? d[row]->toYen(Rounding::HalfEven) : 0; };

    if (computes && nenkin == 1)
        st_.nenkinGaku = premiumYen(exactPremium(r.nenkinRitu, premiumBase(P, r.nenkinJogen)));
    else if (computes && nenkin == 0)
        st_.nenkinGaku = 0;
    else
        st_.nenkinGaku = typed(layout_.nenkinRow);

    const qint64 kenpoBase = premiumBase(P, r.kenpoJogen);
    qint64 residue = 0;  // ten-millionths of a yen
    if (computes && iryoHoken == 1) {
        const qint64 e = exactPremium(r.kenpoRitu, kenpoBase);
        st_.kenpoGaku = premiumYen(e);
        residue = e - st_.kenpoGaku * kExact;
    } else if (computes && iryoHoken == 0) {
        st_.kenpoGaku = 0;
    } else {
        st_.kenpoGaku = typed(layout_.kenpoRow);
    }
    if (computes && kaigo) {
        const qint64 e = exactPremium(r.kaigoRitu, kenpoBase);
        st_.kaigoGaku = premiumYen(e);
        residue += e - st_.kaigoGaku * kExact;
    } else {
        st_.kaigoGaku = 0;
    }
    // The residues of health and care are rounded once together, into the health premium.
    st_.kenpoGaku += premiumYen(residue);

    // Every computed premium is deducted: a single premium line carries all three.
    const qint64 allPremiums = st_.kenpoGaku + st_.kaigoGaku + st_.nenkinGaku;
    if (layout_.kenpoRow != 0) {
        if (layout_.nenkinRow == 0) {
            d[layout_.kenpoRow] = yen(allPremiums);
        } else {
            d[layout_.kenpoRow] = yen(st_.kenpoGaku + st_.kaigoGaku);
            d[layout_.nenkinRow] = yen(st_.nenkinGaku);
        }
    } else if (layout_.nenkinRow != 0) {
        d[layout_.nenkinRow] = yen(allPremiums);
    }
    Currency S, T;
    for (int k = 1; k <= kLines; ++k) {
        const BonusLine& line = layout_.kojo(k);
        if ((line.syubetu == 3 || line.syubetu == 1) && line.keisan <= 90 && d[k])
            S = addYen(S, *d[k]);
        if (layout_.pay(k).kazei == 2 && st_.sikyu[k])
            T = addYen(T, *st_.sikyu[k]);
    }
    // Without any premium line the premiums still count, all of them, not the health one alone.
    const Currency syaho = layout_.kenpoRow == 0 && layout_.nenkinRow == 0 ? yen(allPremiums) + S : S;
    st_.kekka[KekkaSyakaiHoken] = syaho;
    if (layout_.syahoGokeiRow != 0)
        d[layout_.syahoGokeiRow] = syaho;
    const Currency kazei = T - syaho;
    st_.kazeiTaisyoGaku = kazei.toYen(Rounding::Floor);
    st_.kekka[KekkaKazeiTaisyo] = kazei;
    if (layout_.kazeiTaisyoRow != 0)
        d[layout_.kazeiTaisyoRow] = kazei;
}

QString TaxMethodText(const BonusTaxInput& in, PrevKazeiFrom from, int month, int year, bool monthlyMethod) {
    const QString prev = month == 1 ? u"前年12月"_s : u"前月"_s;
    if (!monthlyMethod) {
        QString where;
        if (month == 1)
            where = from == PrevKazeiFrom::YearArchive ? u"（%1年データ）"_s.arg(year - 1) : u"（現在のデータ）"_s;
        return u"賞与の算出率の表：%1の課税対象額 %2円%3"_s.arg(prev, formatYen(in.prevKazei.value_or(0)), where);
    }
    QString why;
    if (from == PrevKazeiFrom::ArchiveUnreadable)
        why = u"%1年データを読めないため"_s.arg(year - 1);
    else if (from == PrevKazeiFrom::ArchiveMissing)
        why = u"%1年データがないため"_s.arg(year - 1);
    else if (!in.prevKazei)
        why = u"%1の給与がないため"_s.arg(prev);
    else if (*in.prevKazei <= 0)
        why = u"%1の社会保険料等控除後の給与がないため"_s.arg(prev);
    else
        why = u"賞与が%1の課税対象額の10倍を超えるため"_s.arg(prev);
    return u"月額表による計算：%1"_s.arg(why);
}

void BonusModel::CalcSyoyoZei() {
    st_.zeiHouhou.clear();
    st_.taxRefusal.clear();
    const int mode = int(st_.mode);
    if (mode < 0 || mode >= 2 || (emp_.zeikin != 1 && emp_.zeikin != 2))
        return;
    st_.syotokuzeiGaku.reset();
    if (!emp_.noTaxBecause.isEmpty()) {
        st_.taxRefusal = emp_.noTaxBecause;  // said when the clerk was asked
        return;
    }
    // Whatever keeps the tax from being computed, the row is not saved over it.
    auto refuse = [this](const QString& why) {
        st_.taxRefusal = why;
        problem(why);
    };
    if (!st_.kekka[KekkaKazeiTaisyo])
        return refuse(u"課税対象額がないため所得税を計算できません。"_s);
    BonusTaxInput in;
    in.year = ctx_.year;
    in.zeikin = emp_.zeikin;
    in.mode = mode;
    in.taxable = *st_.kekka[KekkaKazeiTaisyo];
    in.fuyo = emp_.fuyo;
    in.spouse = emp_.spouse;
    in.kasanNinzu = emp_.staff.kasanNinzu;
    in.rounensya = emp_.staff.rounensya;
    in.prevKazei = emp_.prevKazei;
    in.overSixMonths = emp_.overSixMonths;
    const BonusTaxResult r = bonus::CalcSyoyoZei(profile_, tables_, monthlyTaxes_, in);
    if (!r.error.isEmpty())
        return refuse(r.error);
    if (!r.computed)
        return;
    st_.zeiHouhou = TaxMethodText(in, emp_.prevFrom, ctx_.month, ctx_.year, r.monthlyMethod);
    st_.syotokuzeiGaku = r.tax;
    if (layout_.syotokuzeiRow != 0)
        st_.kojo[layout_.syotokuzeiRow] = yen(r.tax);
}

void BonusModel::CalcKojoGokei() {
    Currency sum;
    for (int k = 1; k <= kLines; ++k) {
        const BonusLine& line = layout_.kojo(k);
        if ((line.kazei == 3 || line.kazei == 4) && line.keisan < 93 && st_.kojo[k])
            sum = addYen(sum, *st_.kojo[k]);
    }
    st_.kojoGokei = sum.toYen(Rounding::Floor);
    st_.kekka[KekkaKojoGokei] = sum;
    if (layout_.kojoGokeiRow != 0)
        st_.kojo[layout_.kojoGokeiRow] = sum;
}

void BonusModel::CalcSasihiki() {
    auto& k = st_.kekka;
    if (!k[KekkaSikyuGokei] || !k[KekkaKojoGokei]) {
        k[KekkaSasihiki].reset();
        k[KekkaFurikomi].reset();
        k[KekkaGenkin].reset();
        return;
    }
    const Currency net = *k[KekkaSikyuGokei] - *k[KekkaKojoGokei];
    k[KekkaSasihiki] = net;
    qint64 unit = 0;
    switch (emp_.syoyoSikyu) {
    case 1:
        k[KekkaFurikomi] = net;
        k[KekkaGenkin] = yen(0);
        return;
    case 2: unit = 100; break;
    case 3: unit = 1000; break;
    case 4: unit = 10000; break;
    default:
        // 現金, and also 無 or an unknown code: nothing is set up for a transfer, all is cash.
        k[KekkaFurikomi] = yen(0);
        k[KekkaGenkin] = net;
        return;
    }
    // The cash part in whole notes of the unit, towards minus infinity; the rest is transferred.
    const Currency cash = yen(net.toUnit(unit, Rounding::Floor));
    k[KekkaGenkin] = cash;
    k[KekkaFurikomi] = net - cash;
}

}  // namespace pelkan::bonus
