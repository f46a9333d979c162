#include "yearend/rules/NenchoRules.h"

#include "common/ClassDatetime.h"
#include "tax/TaxYears.h"

using namespace Qt::StringLiterals;

namespace pelkan::yearend {


qint64 CalcKyuyoKojogo(const NenchoTables& t, qint64 pay) {
    const qint64 a = tax::nenchoReducedPay(t.kijun, pay);
    const std::optional<tax::NenchoKojogoRow> row = tax::findNenchoKojogo(t.kojogo, a);
    if (!row)
        return 0;
    const Currency r = tax::nenchoPayAfterDeduction(*row, a);
    // The test looks at the pay as given, not at the pay brought down to its step.
    if (pay <= 6599999)
        return r.toYen(Rounding::HalfUp);
    return r.toYen(Rounding::Floor);
}

std::optional<qint64> CalcNenzeigaku(const NenchoTables& t, qint64 taxable, int year) {
    const std::optional<tax::NenchoNenzeiRow> row = tax::findNenchoNenzei(t.nenzei, taxable);
    if (!row)
        return std::nullopt;
    const Currency product = Currency::fromYen((Currency::fromYen(taxable).mulDiv(row->rate, 100)).toYen(Rounding::HalfEven));
    // Before 2007 the table's 控除額 is in thousands of yen.
    const Currency kojo = year >= 2007 ? row->kojo : row->kojo.mulDiv(1000, 1);
    return (product - kojo).toYen(Rounding::Floor);
}

bool YearEndDeducted(const AdjustFacts& f) {
    // Pay of exactly the limit is adjusted, pay above it never (whatever the table's last band).
    const bool withinLimit = (f.kojogo != 0 || f.sousiharai < kNenchoPayLimit) && f.sousiharai <= kNenchoPayLimit;
    return withinLimit && f.declared && (f.category <= 1 || (f.category == 2 && f.leftMonth == 12));
}

bool YearEndAdjusted(const AdjustFacts& f) { return f.december && YearEndDeducted(f); }

FuyoRule FuyoRuleOf(int year) {
    if (year >= 2020)
        return FuyoRule::From2020;
    if (year >= 2018)
        return FuyoRule::From2018;
    return FuyoRule::Before2018;
}

WidowDeduction WidowDeductionFrom2020(const FamilyData& f, qint64 income) {
    if (!f.kafufu && !f.tokukafu)
        return WidowDeduction::None;
    if (income > kWidowIncomeLimit)
        return WidowDeduction::None;
    // The record keeps no children as such: a dependant under 16 or one of 16 to 69 counts as one.
    const bool child = f.nensyo.value_or(0) > 0 || f.sonota.value_or(0) > 0;
    if (f.tokukafu || child)
        return WidowDeduction::SingleParent;
    return f.woman ? WidowDeduction::Widow : WidowDeduction::None;
}

qint64 CalcKisoFuyoKojo(FuyoRule rule, const std::optional<FamilyData>& f, const NenchoKojo& kojo, qint64 income) {
    if (!f)
        return 0;
    const auto& k = kojo.k;
    // p counts the persons of the basic amount, s the extras (both in units of 10,000 yen).
    qint64 p = rule == FuyoRule::From2020 ? 0 : 1;
    qint64 s = 0;
    if (f->ronin)
        p += *f->ronin;
    if (f->ronin && f->dokyoRoshin)
        s += (*f->ronin - *f->dokyoRoshin) * k[8];
    if (f->dokyoRoshin)
        s += *f->dokyoRoshin * k[6];
    if (f->sonota)
        p += *f->sonota;
    if (f->tokutei)
        s += *f->tokutei * k[7];
    if (f->dokyoTokuSyogai)
        s += *f->dokyoTokuSyogai * k[1];
    if (f->tokuSyogai && f->dokyoTokuSyogai)
        s += (*f->tokuSyogai - *f->dokyoTokuSyogai) * k[2];
    if (f->ippanSyogai)
        s += *f->ippanSyogai * k[3];
    if (rule == FuyoRule::From2020) {
        switch (WidowDeductionFrom2020(*f, income)) {
        case WidowDeduction::Widow: s += k[3]; break;
        case WidowDeduction::SingleParent: s += k[4]; break;
        case WidowDeduction::None: break;
        }
    } else {
        if (f->kafufu)
            s += k[3];
        if (f->tokukafu)
            s += k[4];
    }
    if (f->kinroGakusei)
        s += k[3];
    if (f->ronensya)
        s += k[5];
    if (f->syogaisya == 2)
        s += k[3];
    else if (f->syogaisya == 1)
        s += k[2];
    if (rule == FuyoRule::Before2018) {
        if (f->haigu == 2) {
            p += 1;
        } else if (f->haigu == 3) {
            p += 1;
            s += k[8];
        }
    }
    return (k[0] * p + s) * 10000;
}

HaigusyaKojoKubun GetHaigusyaKubun(qint64 income, int haigu) {
    if (haigu != 2 && haigu != 3)
        return {};
    const bool elderly = haigu == 3;
    if (income <= 9000000)
        return {1, elderly ? 48 : 38};
    if (income <= 9500000)
        return {2, elderly ? 32 : 26};
    if (income <= 10000000)
        return {3, elderly ? 16 : 13};
    return {99, 0};
}

qint64 CalcHaigusyaKojo(const std::optional<FamilyData>& f, qint64 income, int& kubun) {
    if (!f || (f->haigu != 2 && f->haigu != 3))
        return 0;
    const HaigusyaKojoKubun r = GetHaigusyaKubun(income, f->haigu);
    kubun = r.Kubun;
    return r.Gaku * 10000;
}

qint64 CalcKisoKojo(int year, qint64 income) {
    for (const tax::NenchoKisoRow& row : tax::taxYearOf(year).nenchoKiso)
        if (income <= row.upTo)
            return row.amount;
    return 0;
}

qint64 CalcSyotokuChoseiKojo(qint64 sousiharai, bool declared) {
    if (!declared)
        return 0;
    const qint64 over = std::min<qint64>(sousiharai, 10000000) - 8500000;
    // A tenth, a fraction of a yen counting as a whole yen.
    return over > 0 ? (over + 9) / 10 : 0;
}

qint64 KazeiTaisyo(qint64 base, qint64 kakusyuKojo) {
    const qint64 rest = base - kakusyuKojo;
    return rest < 0 ? 0 : divideRounded(rest, 1000, Rounding::Floor) * 1000;
}

TaxResult CalcTax(qint64 nenzei, const TaxInputs& in) {
    TaxResult r;
    r.nenzei = nenzei;
    qint64 s = nenzei - in.jutaku;
    if (in.year >= 2013) {
        if (s < 0)
            s = 0;
        r.nenchoSyotokuzei = s;
        // 102.1 %, rounded down to 100 yen, in whole numbers.
        s = 100 * divideRounded(s * 1021, 100000, Rounding::Floor);
    } else {
        // Before 2013 the tax after the credit is what is rounded down to 100 yen.
        s = 100 * divideRounded(s, 100, Rounding::Floor);
    }
    if (s < 0)
        s = 0;
    r.sasihiki = s;
    if (in.tokugenRitu != 0) {
        qint64 g = divideRounded(s * in.tokugenRitu, 100, Rounding::Floor);
        if (g > in.tokugenJogen)
            g = in.tokugenJogen;
        r.tokubetuGenzei = g;
        r.tokugenSasihiki = 100 * divideRounded(s - g, 100, Rounding::Floor);
    } else {
        r.tokubetuGenzei = in.tokugenTokki;
        r.tokugenSasihiki = std::max<qint64>(0, s - in.tokugenTokki);
    }
    r.kabusoku = in.gensen - r.tokugenSasihiki;
    return r;
}

qint64 JutoKingaku(qint64 kabusoku, qint64 decemberTax) {
    if (kabusoku < 0)
        return 0;
    return kabusoku <= decemberTax ? kabusoku : decemberTax;
}

int DeductionBase(bool bonus, int meisaiSu) {
    if (bonus)
        return 20;
    return meisaiSu == 24 || meisaiSu == 30 ? meisaiSu : 20;
}

std::optional<std::pair<qint64, qint64>> SplitPayment(qint64 net, int sikyuKubun) {
    qint64 unit = 0;
    switch (sikyuKubun) {
    case 0: return std::pair<qint64, qint64>{0, net};
    case 1: return std::pair<qint64, qint64>{net, 0};
    case 2: unit = 100; break;
    case 3: unit = 1000; break;
    case 4: unit = 10000; break;
    default: return std::nullopt;
    }
    const qint64 cash = unit * divideRounded(net, unit, Rounding::Floor);
    return std::pair<qint64, qint64>{net - cash, cash};
}

bool SettlesInLayout(const SettleItems& items, int base) {
    // A layout has as many deduction lines as pay lines: a line past them is on no payslip.
    auto deductionLine = [&](int item) { return item - base >= 1 && item - base <= base; };
    return items.kanpu != 0 && deductionLine(items.kanpu) && (items.kojoGokei == 0 || deductionLine(items.kojoGokei));
}

bool SettleDecember(DecemberRow& row, const SettleItems& items, int base, int sikyuKubun, qint64 amount,
                    QList<int>* lines) {
    if (!SettlesInLayout(items, base))
        return false;
    const int k = items.kanpu - base;
    const int m = items.kojoGokei != 0 ? items.kojoGokei - base : 0;
    if (!row.kojo[k].has_value() || (m != 0 && !row.kojo[m].has_value()))
        return false;
    const qint64 old = *row.kojo[k];
    row.kojo[k] = -amount;
    row.kojoGokei = row.kojoGokei - amount - old;
    if (lines)
        *lines = {k};
    if (m != 0) {
        row.kojo[m] = row.kojoGokei;
        if (lines)
            lines->append(m);
    }
    row.sasihiki = row.sikyuGokei - row.kojoGokei;
    if (const auto split = SplitPayment(row.sasihiki, sikyuKubun)) {
        row.furikomi = split->first;
        row.genkin = split->second;
    }
    return true;
}

std::optional<qint32> DateOf(const QString& text) {
    qint32 v = 0;
    if (text.trimmed().isEmpty() || !DatetimeObj().ParseDate(text.trimmed(), v))
        return std::nullopt;
    return v;
}

QString EraDateText(qint32 yyyymmdd) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(yyyymmdd, w);
    auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    return two(w.Nen) + u"年"_s + two(w.Tuki) + u"月"_s + two(w.Hi) + u"日"_s;
}

std::optional<std::pair<QString, QString>> BirthEra(const QString& seinengappi) {
    const std::optional<qint32> birth = DateOf(seinengappi);
    if (!birth)
        return std::nullopt;
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(*birth, w);
    if (w.Ryakugo.isEmpty())
        return std::nullopt;
    return std::pair(w.Ryakugo, QString::number(w.Nen));
}

PrintCategory GetPrintCategory(const std::optional<StaffRecord>& s, qint64 kazeiSum, int year) {
    PrintCategory c;
    const QString other = u"打出者"_s;
    if (!s) {
        c.comment = other;
        c.progress = other;
        return c;
    }
    c.kinmuKeitai = s->kinmuKeitai;
    // Only a leaving of the year makes a leaver of it.
    const std::optional<QDate> left = s->dates().leftMonthIn(year) != 0 ? s->dates().leaving() : std::nullopt;
    auto leftText = [&] { return u"退職 "_s + EraDateText(left->year() * 10000 + left->month() * 100 + left->day()); };
    if (s->declared()) {
        const std::optional<qint32> nyusyoku = DateOf(s->nyusyoku);
        if (left) {
            c.kubun = 2;
            c.comment = leftText();
            c.kinmuKeitai.reset();
        } else if (nyusyoku && *nyusyoku / 10000 == year) {
            c.kubun = 1;
            c.comment = u"就職 "_s + EraDateText(*nyusyoku);
        } else {
            c.kubun = 0;
            c.comment = QVariant();
            c.progress = u"一般在職者"_s;
            return c;
        }
    } else if (left && kazeiSum > 0) {
        c.kubun = 2;
        c.comment = leftText();
    } else {
        c.kubun = 3;
        c.comment = other;
    }
    c.progress = c.comment.toString();
    return c;
}

int GetTaisyokuTuki(const std::optional<StaffRecord>& s, int year) { return s ? s->dates().leftMonthIn(year) : 0; }

}  // namespace pelkan::yearend
