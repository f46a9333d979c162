// One employee's month as values, and the chain that recomputes them in its fixed order.
#include "monthly/rules/MonthlyModel.h"

#include "common/KoyoHoken.h"
#include "platform/db/Convert.h"
#include "platform/db/Types.h"

using namespace Qt::StringLiterals;

namespace pelkan::monthly {

namespace {

// The parts of an attendance value: whole part d, fraction f, and the decimals read as counts.
struct Parts {
    Currency v, d, f;
    qint64 q1 = 0, q2 = 0;
};

// Splits by rounding down, so f is never negative: 3.4 gives d = 3, f = 0.4, q1 = 4 and q2 = 40.
// The counts round up, so 1.25 gives q1 = 3 and q2 = 25.
Parts partsOf(Currency v) {
    Parts p;
    p.v = v;
    p.d = yen(v.toYen(Rounding::Floor));
    p.f = v - p.d;
    p.q1 = mulInt(p.f, 10).toYen(Rounding::Ceiling);
    p.q2 = mulInt(p.f, 100).toYen(Rounding::Ceiling);
    return p;
}

std::optional<Currency> applyRule(const UnitRule& r, Currency amount) { return ApplyUnitRule(r, amount); }

// Rounding by 端数; any other setting gives 0.
Currency roundBy(int hasu, Currency x) { return RoundUnit(hasu, x).value_or(Currency()); }

// A box as the amount the engine's long column would take.
qint64 longOf(const std::optional<Currency>& v) { return v ? v->toYen(Rounding::HalfEven) : 0; }

// Attendance notation: whole days and parts of a day (sixths, hours of eight, or hundredths).
int partsPerDay(int nyuryoku) { return nyuryoku == 4 ? 6 : nyuryoku == 6 ? 100 : 8; }

// Turns the notation into a plain count that can be added and subtracted. With eighths 1.4 becomes
// 8 + 4 = 12, with sixths 2.3 becomes 15, and with hundredths 1.25 becomes 125.
qint64 toParts(Currency v, int nyuryoku) {
    const int per = partsPerDay(nyuryoku);
    const qint64 d = v.toYen(Rounding::Floor);
    const qint64 digits = nyuryoku == 6 ? 100 : 10;
    const qint64 parts = mulInt(v - yen(d), digits).toYen(Rounding::HalfEven);
    return d * per + parts;
}

// The inverse of toParts. The whole part is rounded down for negative totals too, so that the
// remaining parts stay between 0 and per − 1: with eighths, −3 gives d = −1 and 5 parts, which
// toParts reads back as −3.
Currency fromParts(qint64 total, int nyuryoku) {
    const int per = partsPerDay(nyuryoku);
    const qint64 d = total >= 0 ? total / per : -((-total + per - 1) / per);
    const qint64 parts = total - d * per;
    const qint64 unit = nyuryoku == 6 ? Currency::kScale / 100 : Currency::kScale / 10;
    return yen(d) + Currency::fromRaw(parts * unit);
}

Currency shown(Currency v) { return yen(v.toYen(Rounding::HalfAwayFromZero)); }

}  // namespace

MonthlyModel::MonthlyModel(const MonthlyProfile& profile, const MonthlyLayout& layout, const MonthlyContext& ctx,
                           WithholdingCache& taxes, MonthlyHooks hooks)
    : profile_(profile), layout_(layout), ctx_(ctx), taxes_(taxes), hooks_(std::move(hooks)) {
    // Sizes the pay and deduction boxes from the layout, so the model can be indexed before the
    // first employee is shown.
    Clear();
}

void MonthlyModel::message(const QString& text) const {
    if (hooks_.showMsg)
        hooks_.showMsg(text);
}

Currency MonthlyModel::tanka(int n) const { return emp_.master ? yen(emp_.master->tankaAt(n)) : Currency(); }

// Returns the first named row of the kind, or 0 if there is none. The layout's overtime rows
// follow the last row of a kind instead.
int MonthlyModel::findKind(int kind) const {
    for (int k = 1; k <= kKintaiRows; ++k)
        if (layout_.kintai[k].used && layout_.kintai[k].syubetu == kind)
            return k;
    return 0;
}

// Row 0 means "none" in the layout, so it gives an empty value here, as does a row past the end.
std::optional<Currency> MonthlyModel::sikyu(int r) const {
    return r >= 1 && r < st_.sikyu.size() ? st_.sikyu[r] : std::nullopt;
}

std::optional<Currency> MonthlyModel::kojo(int r) const {
    return r >= 1 && r < st_.kojo.size() ? st_.kojo[r] : std::nullopt;
}

// Computed amounts reach the boxes through here. A line number of 0, used for a missing link, is
// ignored, so callers needn't test for it.
void MonthlyModel::writeLine(int meisai, Currency value) {
    const int P = layout_.P;
    if (meisai < 1 || meisai > 2 * P || !layout_.line(meisai).inUse())
        return;  // a line out of use has no box to show it
    // The second copy records what was computed. BelowZeroText compares it with the box to tell a
    // computed amount from one typed over it.
    if (meisai <= P)
        st_.sikyu[meisai] = st_.sikyuComputed[meisai] = shown(value);
    else
        st_.kojo[meisai - P] = shown(value);
}

void MonthlyModel::Clear() {
    // The leave balance and the input mode outlive the reset. The mode is always carried over, the
    // balance only when the profile doesn't blank it.
    const std::optional<Currency> keepYukyu = st_.yukyu;
    const InputMode keepMode = st_.mode;
    st_ = MonthlyState{};
    st_.sikyu.resize(layout_.P + 1);
    st_.kojo.resize(layout_.P + 1);
    st_.sikyuComputed.resize(layout_.P + 1);
    if (!profile_.clearBlanksYukyu)
        st_.yukyu = keepYukyu;
    st_.mode = keepMode;
    emp_ = EmployeeData{};
}

// Loads one employee and runs the whole chain. There are three paths: no stored row, a confirmed
// row shown as stored, and an open row recomputed according to its input mode. False is returned
// only when the employee has no master record, and the model is then left cleared.
bool MonthlyModel::Show(const EmployeeData& emp, const std::optional<MonthlyRow>& storedIn) {
    Clear();
    emp_ = emp;
    st_.displayed = true;
    st_.id = emp.staff.id;
    st_.syozoku = emp.staff.syozoku;
    st_.haizoku = emp.staff.haizoku;
    // Without a master record a stored row is ignored too, so that case ends in the branch that
    // reports it.
    const std::optional<MonthlyRow> stored = emp.master ? storedIn : std::nullopt;

    if (!stored) {
        st_.fuyo = emp.staff.fuyoCount;
        st_.mode = InputMode::Auto;
        if (!emp.master) {
            message(NoMasterMessage(emp.staff.name));
            Clear();
            return false;
        }
        // Boxes are filled before the steps that read them: attendance and master amounts first,
        // then attendance-driven pay, the pay total, deductions, insurance, tax, the deduction
        // total and net pay.
        ClearKintai();
        LoadSikyu(true, nullptr);
        CalcYukyu();
        for (int i = 1; i <= kKintaiRows; ++i)
            if (layout_.kintai[i].inUse())
                CalcKintai(i);
        st_.bikou.clear();
        CalcSikyu();
        LoadKojo(true, nullptr);
        CalcSyakaiHoken();
        CalcKyuyoZei();
        CalcKojoGokei();
        CalcSasihiki();
        return true;
    }

    const MonthlyRow& row = *stored;
    st_.bikou = row.bikou.value_or(QString());
    // −1 marks a confirmed month. Its section, post and dependants come from the stored row rather
    // than from the current staff record.
    if (row.keisanKubun == -1) {
        st_.kakutei = true;
        // BuildRow stores the count with the spouse included, so the spouse is taken off again: a
        // stored 3 with a counted spouse shows 2.
        st_.fuyo = row.fuyoSyaSu - (emp.staff.spouseCounted() ? 1 : 0);
        st_.mode = InputMode::None;
        st_.syozoku = row.syozoku;
        st_.haizoku = row.haizoku;
        LoadKintai(row);
        LoadSikyu(false, &row);
        LoadKojo(false, &row);
        ShowKakuteiKekka();
        CalcYukyu();
        return true;
    }

    st_.fuyo = emp.staff.fuyoCount;
    // The stored 0, 1 and 2 map to Auto, Manual1 and Manual2; any other value ends as None just
    // below. The mode must be set before the Calc methods run, because several of them do nothing
    // outside Auto.
    st_.mode = row.keisanKubun == 1 ? InputMode::Manual1 : row.keisanKubun == 2 ? InputMode::Manual2
                                                                                 : InputMode::Auto;
    if (row.keisanKubun < 0 || row.keisanKubun > 2)
        st_.mode = InputMode::None;
    LoadKintai(row);
    if (st_.mode == InputMode::Auto) {
        // In Auto, register items take their present master amounts and only the lines with code 0
        // keep the stored entry. Attendance-driven lines start at 0 and are filled by CalcKintai.
        LoadSikyu(true, &row);
        LoadKojo(true, &row);
        for (int i = 1; i <= kKintaiRows; ++i)
            if (layout_.kintai[i].inUse())
                CalcKintai(i);
        CalcSikyu();
        CalcSyakaiHoken();
        CalcKyuyoZei();
        CalcKojoGokei();
        CalcSasihiki();
    } else {
        // In the other modes all boxes keep their stored amounts and income tax isn't computed
        // again during loading, so a tax entered by hand survives.
        LoadSikyu(false, &row);
        LoadKojo(false, &row);
        CalcSikyu();
        CalcKojoGokei();
        CalcSyakaiHoken();
        CalcSasihiki();
    }
    // An exchange of paid leave for absence changes the pay the totals were taken from.
    if (CalcYukyu() && st_.mode == InputMode::Auto)
        SikyuEdited();
    return true;
}

// Entry points after an edit. Each one recomputes its own level and passes on to the next:
// attendance, then pay, then deductions. An edited pay box therefore isn't overwritten by
// attendance pay, unless an attendance box changes afterwards.
void MonthlyModel::KintaiEdited(int row) {
    CalcKintai(row);
    SikyuEdited();
}

void MonthlyModel::SikyuEdited() {
    CalcSikyu();
    KojoEdited();
}

void MonthlyModel::KojoEdited() {
    // The order is fixed. Insurance yields the taxable amount, the tax step reads it and writes
    // the tax line, the deduction total includes that line, and net pay subtracts the total.
    CalcSyakaiHoken();
    CalcKyuyoZei();
    CalcKojoGokei();
    CalcSasihiki();
}

// ---- Boxes from the master or the stored row ----

void MonthlyModel::ClearKintai() {
    // Rows in use start at 0 and the others stay empty, which the Calc methods take as no entry.
    for (int k = 1; k <= kKintaiRows; ++k)
        st_.kintai[k] = layout_.kintai[k].inUse() ? std::optional<Currency>(Currency()) : std::nullopt;
}

void MonthlyModel::LoadKintai(const MonthlyRow& row) {
    for (int k = 1; k <= kKintaiRows; ++k) {
        const AttendanceRow& a = layout_.kintai[k];
        if (!a.inUse()) {
            st_.kintai[k] = std::nullopt;
            continue;
        }
        // As the box shows it: to one or two decimals.
        const Currency v = row.kintai[k].value_or(Currency());
        // Formatting and parsing again drops digits the box can't show, so the calculation uses
        // exactly what the clerk sees.
        st_.kintai[k] = parseAmount(formatDays(v, a.decimals()));
    }
}

void MonthlyModel::LoadSikyu(bool fromMaster, const MonthlyRow* row) {
    const int N = layout_.N;
    // 1 is daily pay and 2 is hourly pay; for both, SyukinNisu works out the base pay.
    const bool byAttendance = emp_.staff.kyuyoKeisan == 1 || emp_.staff.kyuyoKeisan == 2;
    for (int r = 1; r <= layout_.P; ++r) {
        const LayoutLine& ln = layout_.payLine(r);
        if (!ln.inUse()) {
            st_.sikyu[r] = std::nullopt;
            continue;
        }
        const Currency stored = row && row->sikyu[r] ? yen(*row->sikyu[r]) : Currency();
        // Stays 0 for lines that match no case below, such as totals and lines driven by
        // attendance, which other steps write later.
        Currency v;
        if (!fromMaster)
            v = stored;
        else if (ln.keisan >= 1 && ln.keisan <= N && ln.kintai == 0)
            // Hourly and daily staff get their base pay from attendance.
            v = r == 1 && byAttendance && !layout_.honkyuMeisai.isEmpty() ? Currency() : tanka(ln.keisan);
        else if (ln.keisan == 0)
            v = stored;
        // Assigned directly rather than through writeLine, so a loaded amount doesn't count as
        // computed and isn't rounded.
        st_.sikyu[r] = v;
    }
}

void MonthlyModel::LoadKojo(bool fromMaster, const MonthlyRow* row) {
    const int N = layout_.N;
    for (int r = 1; r <= layout_.P; ++r) {
        const LayoutLine& ln = layout_.kojoLine(r);
        if (!ln.inUse()) {
            st_.kojo[r] = std::nullopt;
            continue;
        }
        const Currency stored = row && row->kojo[r] ? yen(*row->kojo[r]) : Currency();
        Currency v;
        // Deduction items are numbered after the pay items: with N = 20, items 21 to 40 take their
        // master amount. The row index r counts from 1 within the deduction section.
        if (!fromMaster)
            v = stored;
        else if (ln.keisan >= N + 1 && ln.keisan <= 2 * N && ln.kintai == 0)
            v = tanka(ln.keisan);
        else if (ln.keisan == 0)
            v = stored;
        st_.kojo[r] = v;
    }
}

// ---- Attendance-driven pay ----

void MonthlyModel::CalcKintai(int row) {
    if (row < 1 || row > kKintaiRows)
        return;
    // Sends the row to the method for its kind. General rows, and days-worked rows other than the
    // first, fall out of the switch and are valued below; a special-leave row has no effect on
    // pay.
    switch (layout_.kintai[row].syubetu) {
    case KindFutuZangyo:
    case KindSinyaZangyo:
    case KindKyujituSyukin:
    case KindKyujituSinya: CalcZangyo(row); return;
    case KindZangyoChoka:
        // Without this profile setting the excess-overtime row is shown but changes no pay.
        if (profile_.pricesChoka)
            CalcZangyo(row);
        return;
    case KindYukyu: CalcYukyu(); return;
    case KindSyukin:
        if (row == layout_.syukinRow) {
            SyukinNisu(row);
            return;
        }
        break;  // another days-worked row is valued like a general one
    // The method recomputes the deductions of all absence rows together, whichever of them was
    // edited.
    case KindKekkin:
    case KindChiso:
    case KindByoketu: CalcKeisanSiki(row); return;
    case KindIppan: break;
    default: return;
    }
    // Valued at the unit amount of the linked item: whole units, and the decimal as eighths
    // (入力区分 1, 2) or sixths of a unit.
    const std::optional<Currency> v = st_.kintai[row];
    const int line = layout_.kintaiMeisai[row];
    if (!v || line == 0)
        return;
    const Parts p = partsOf(*v);
    const Currency u = tanka(layout_.kintaiKyuyoNo[row]);
    const int nyu = layout_.kintai[row].nyuryoku;
    Currency amount = mul(p.d, u);
    const qint64 parts = nyu == 1 || nyu == 2 ? 8 : 6;
    // The two settings can differ by a few yen. For 2.3 units at 1,000 yen in sixths, the first
    // uses floor(1000 / 6) = 166 and gives 2,000 + 3 × 166 = 2,498; the second gives 2,000 + 3,000
    // / 6 = 2,500.
    if (profile_.kintaiPart == KintaiPartRounding::WholeUnitPerPart) {
        // The count after the point times the whole yen of one part, the sum to the nearest yen.
        const Currency unit = yen(div(u, yen(parts)).toYen(Rounding::Floor));
        amount = yen((amount + mul(mulInt(p.f, 10), unit)).toYen(Rounding::HalfEven));
    } else {
        // Products before the quotient, so that a third or a sixth stays exact until the rounding.
        amount = amount + yen(div(mulInt(mul(p.f, u), 10), yen(parts)).toYen(Rounding::HalfUp));
    }
    writeLine(line, amount);
}

std::optional<Currency> MonthlyModel::CalcTanka(int item) const {
    // The employee's condition 1 to 3 selects the daily-unit rule. Any other value gives no unit
    // amount, and SyukinNisu then leaves that base-pay line as it is.
    const int c = emp_.tankaJoken;
    if (c < 1 || c > 3)
        return std::nullopt;
    const UnitRule& rule = ctx_.nitigaku[c - 1];
    const std::optional<Currency> x = applyRule(rule, tanka(item));
    if (!x)
        return std::nullopt;
    return roundBy(rule.hasu, *x);
}

void MonthlyModel::SyukinNisu(int row) {
    if (row < 1 || row > kKintaiRows || !st_.kintai[row])
        return;
    const Parts p = partsOf(*st_.kintai[row]);
    // Without a valid condition no base pay is written and the boxes keep their amounts.
    const int c = emp_.tankaJoken;
    if (c < 1 || c > 3)
        return;
    // Count and divisor of a days row by its notation.
    auto dayPart = [](const Parts& q, int nyu, Currency t) {
        // Hundredths use two decimals and the other notations one. At 8,000 yen a day, 20.4 in
        // eighths gives 160,000 + 8,000 × 4 / 8 = 164,000; 1.25 in hundredths gives 8,000 + 2,000
        // = 10,000. The partial day is rounded up to the yen.
        const qint64 count = nyu == 6 ? q.q2 : q.q1;
        const qint64 divisor = nyu == 6 ? 100 : nyu == 4 ? 6 : 8;
        return mul(q.d, t) + yen(div(mulInt(t, count), yen(divisor)).toYen(Rounding::Ceiling));
    };
    if (emp_.staff.kyuyoKeisan == 1) {  // 日給
        for (int j = 0; j < layout_.honkyuItem.size(); ++j) {
            const std::optional<Currency> t = CalcTanka(layout_.honkyuItem[j]);
            if (!t)
                continue;
            Currency pay = dayPart(p, layout_.kintai[row].nyuryoku, *t);
            // Paid leave is paid at the same daily amount but read in the notation of its own row.
            // This is why CalcYukyu runs this method again after it changes the leave days.
            const int y = layout_.yukyuRow;
            if (y != 0 && st_.kintai[y])
                pay = dayPart(partsOf(*st_.kintai[y]), layout_.kintai[y].nyuryoku, *t) + pay;
            writeLine(layout_.honkyuMeisai[j], yen(pay.toYen(Rounding::Floor)));
        }
    } else if (emp_.staff.kyuyoKeisan == 2) {  // 時給: hours, and tens of minutes
        for (int j = 0; j < layout_.honkyuMeisai.size(); ++j) {
            const std::optional<Currency> x = applyRule(ctx_.zangyo[c - 1], tanka(layout_.honkyuItem[j]));
            if (!x)
                continue;
            // The numbers of the overtime-unit rule, rounded by the daily-unit rule's setting.
            const Currency h = roundBy(ctx_.nitigaku[c - 1].hasu, *x);
            // The first decimal counts tens of minutes: 160.3 hours at 1,200 yen give 192,000 +
            // 1,200 × 3 / 6 = 192,600. Unlike daily pay, paid leave isn't added here.
            const Currency pay = mul(p.d, h) + yen(div(mulInt(h, p.q1), yen(6)).toYen(Rounding::Ceiling));
            writeLine(layout_.honkyuMeisai[j], yen(pay.toYen(Rounding::Floor)));
        }
    }
}

void MonthlyModel::CalcZangyo(int row) {
    // Outside Auto the overtime lines belong to the clerk or to the stored row, so they aren't
    // touched.
    if (row < 1 || row > kKintaiRows || st_.mode != InputMode::Auto)
        return;
    if (emp_.staff.zangyoKeisan != 1) {
        // Zeros are written to the lines as well, so amounts computed before don't remain for an
        // employee without overtime pay.
        st_.futuZangyoGaku = st_.sinyaZangyoGaku = st_.kyujituSyukinGaku = st_.kyujituSinyaGaku = Currency();
        st_.zangyoChokaGaku = 0;
        showZangyo();
        return;
    }
    if (!st_.kintai[row])
        return;
    const Parts p = partsOf(*st_.kintai[row]);
    const int kind = layout_.kintai[row].syubetu;
    int rate = 0;
    switch (kind) {
    case KindFutuZangyo: rate = ctx_.futuZangyoRitu; break;
    case KindSinyaZangyo: rate = ctx_.sinyaZangyoRitu; break;
    case KindKyujituSyukin: rate = ctx_.kyujituSyukinRitu; break;
    case KindKyujituSinya: rate = ctx_.kyujituSinyaRitu; break;
    case KindZangyoChoka: rate = ctx_.zangyoChokaRitu; break;
    default: break;
    }
    const int c = emp_.tankaJoken;
    if (c < 1 || c > 3)
        return;
    // The hourly amount comes from the master's overtime base. The rate is passed into the rule
    // itself, and only the result is rounded by the rule's setting.
    const UnitRule& rule = ctx_.zangyo[c - 1];
    // The premium applies before the rounding.
    const std::optional<Currency> base = ApplyUnitRule(rule, yen(emp_.master ? emp_.master->zangyoSyukei : 0), rate);
    if (!base)
        return;
    const Currency t = roundBy(rule.hasu, *base);
    // The first decimal as a count of sixths: with t = 1,500 and n = 3, sixth is 750 yen. The
    // notation decides below what one of these parts is worth.
    const qint64 n = p.q1;
    const Currency sixth = div(mulInt(t, n), yen(6));
    Currency hours;
    Currency part;
    switch (layout_.kintai[row].nyuryoku) {
    case 1:
    case 2:
        // Whole days count as eight hours. The sixth is rounded up before it is multiplied: t =
        // 1,000 and n = 1 give 167 × 6 = 1,002.
        hours = mulInt(p.d, 8);
        part = yen(6 * sixth.toYen(Rounding::Ceiling));  // a multiple of 6 yen
        break;
    case 3:
        hours = p.d;
        part = yen(sixth.toYen(Rounding::Ceiling));
        break;
    case 4:
        // Here the decimal counts sixths of an eight-hour day: n = 3 is four hours, so t = 1,000
        // gives 1,000 × 24 / 6 = 4,000 yen.
        hours = mulInt(p.d, 8);
        part = yen(div(mulInt(t, 8 * n), yen(6)).toYen(Rounding::Ceiling));
        break;
    case 5: {
        // The tens are days, the ones digit is hours and the decimal is tens of minutes: 12.3
        // gives 8 × 1 + 2 = 10 hours plus three sixths of an hour.
        const qint64 d = p.v.toYen(Rounding::Floor);
        hours = yen(8 * div(p.v, yen(10)).toYen(Rounding::Floor) + d % 10);
        part = yen(sixth.toYen(Rounding::Ceiling));
        break;
    }
    default: break;
    }
    const Currency product = mul(hours, t);
    // Each kind keeps its own amount, so showZangyo can combine them without recomputing other
    // rows. A second row of the same kind replaces the amount rather than adding to it.
    switch (kind) {
    case KindFutuZangyo: st_.futuZangyoGaku = yen((product + part).toYen(Rounding::Floor)); break;
    case KindSinyaZangyo: st_.sinyaZangyoGaku = yen((product + part).toYen(Rounding::Floor)); break;
    case KindKyujituSyukin: st_.kyujituSyukinGaku = yen((product + part).toYen(Rounding::Floor)); break;
    case KindKyujituSinya:
        st_.kyujituSinyaGaku = profile_.kyujituSinyaAsChoka ? yen((yen(product.toYen(Rounding::HalfEven)) + part).toYen(Rounding::Floor))
                                                            : yen((product + part).toYen(Rounding::Floor));
        break;
    case KindZangyoChoka: st_.zangyoChokaGaku = (yen(product.toYen(Rounding::HalfEven)) + part).toYen(Rounding::Floor); break;
    default: break;
    }
    showZangyo();
}

void MonthlyModel::showZangyo() {
    const Currency futu = st_.futuZangyoGaku, sinya = st_.sinyaZangyoGaku, kyu = st_.kyujituSyukinGaku,
                   kyuSinya = st_.kyujituSinyaGaku;
    // Kinds without a line of their own are added to another one, so their pay isn't lost.
    // Late-night holiday work goes to the holiday line, failing that to the late-night line, and
    // otherwise to the ordinary overtime line.
    const bool s = layout_.sinyaZangyoRow != 0, k = layout_.kyujituSyukinRow != 0;
    if (!s && !k) {
        writeLine(layout_.futuZangyoRow, futu + sinya + kyu + kyuSinya);
    } else if (s && !k) {
        writeLine(layout_.futuZangyoRow, futu + kyu);
        writeLine(layout_.sinyaZangyoRow, sinya + kyuSinya);
    } else if (!s && k) {
        writeLine(layout_.futuZangyoRow, futu + sinya);
        writeLine(layout_.kyujituSyukinRow, kyu + kyuSinya);
    } else {
        writeLine(layout_.futuZangyoRow, futu);
        writeLine(layout_.sinyaZangyoRow, sinya);
        writeLine(layout_.kyujituSyukinRow, kyu + kyuSinya);
    }
    if (layout_.zangyoChokaRow != 0)
        writeLine(layout_.zangyoChokaRow, yen(st_.zangyoChokaGaku));
}

void MonthlyModel::CalcKeisanSiki(int) {
    // Deductions for absence apply only in Auto and to staff whose pay isn't daily or hourly,
    // because SyukinNisu derives the base pay of those from the days or hours worked.
    if (st_.mode != InputMode::Auto || emp_.staff.kyuyoKeisan != 0)
        return;
    const int c = emp_.tankaJoken;
    if (c < 1 || c > 3)
        return;
    const int count = layout_.honkyuMeisai.size();
    QList<Currency> entry(count);  // one per base-pay line, however many the layout has
    // All absence, lateness and sick-leave rows are added up again from zero on each call, so
    // repeated edits can't deduct the same absence twice.
    for (int i = 1; i <= kKintaiRows; ++i) {
        const int kind = layout_.kintai[i].syubetu;
        if (!layout_.kintai[i].used || (kind != KindKekkin && kind != KindChiso && kind != KindByoketu) ||
            !st_.kintai[i])
            continue;
        const Parts p = partsOf(*st_.kintai[i]);
        for (int j = 0; j < count; ++j) {
            // Sick leave reduces only the second base pay.
            if (kind == KindByoketu && j != 1)
                continue;
            const Currency a = tanka(layout_.honkyuItem[j]);
            const std::optional<Currency> day = applyRule(ctx_.nitigaku[c - 1], a);
            const std::optional<Currency> hour = applyRule(ctx_.zangyo[c - 1], a);
            // Leaves before anything is written, so when a unit amount can't be worked out the
            // base pay isn't half updated.
            if (!day || !hour)
                return;
            // The digits after the point as a number, so 1.4 gives 4. With notation 1 or 2 that
            // makes one day plus four hours.
            const Currency tenths = mulInt(p.v, 10) - mulInt(p.d, 10);
            Currency x;
            switch (layout_.kintai[i].nyuryoku) {
            case 1:
            case 2: x = mul(p.d, *day) + mul(tenths, *hour); break;
            case 3: x = mul(p.d, *hour) + div(mul(mulInt(p.f, 10), *hour), yen(6)); break;
            case 4: x = mul(p.d, *day) + yen(div(mul(tenths, *day), yen(6)).toYen(Rounding::Ceiling)); break;
            case 5: {
                // Tens are days, ones are hours and the decimal is tens of minutes: 12.3 gives
                // tens = 1, e = 2 and 3 / 6 of an hour. The sum is rounded down to the yen.
                const qint64 tens = div(p.v, yen(10)).toYen(Rounding::Floor);
                const Currency e = p.d - yen(10 * tens);
                x = yen((mulInt(*day, tens) + mul(e, *hour) + div(mul(mulInt(p.f, 10), *hour), yen(6))).toYen(Rounding::Floor));
                break;
            }
            default: break;
            }
            // Rounded after each row, so the running deduction is in whole yen before the next row
            // is added.
            entry[j] = yen((entry[j] + x).toYen(Rounding::HalfEven));
        }
    }
    // Starts from the full master amount rather than from the box, so removing an absence restores
    // the whole base pay.
    for (int j = 0; j < count; ++j)
        writeLine(layout_.honkyuMeisai[j], tanka(layout_.honkyuItem[j]) - entry[j]);
    // Allowances that follow the base pay: formulas over K1 on pay lines that show an amount.
    for (int t = 0; t < layout_.formulas.size(); ++t) {
        const FormulaItem& f = layout_.formulas[t];
        if (!f.formula.contains(u"K1"_s) || f.meisai > layout_.P)
            continue;
        // An allowance whose box is empty or 0 is skipped, so a formula doesn't grant it to
        // someone who doesn't receive it. The base pay was written above, so the formulas read the
        // reduced amount.
        const std::optional<Currency> box = sikyu(f.meisai);
        if (box && *box != Currency())
            EvalKeisanSiki(t);
    }
}

bool MonthlyModel::EvalKeisanSiki(int t) {
    if (t < 0 || t >= layout_.formulas.size())
        return false;
    const FormulaItem& f = layout_.formulas[t];
    // Reports the reason and leaves the box at its former amount, since writeLine is reached only
    // after a successful evaluation.
    auto fail = [&](const QString& why) {
        message(u"「%1」の計算式を計算できません。\r\n計算式：%2\r\n%3"_s.arg(f.itemName, f.formula, why));
        return false;
    };
    if (!f.expr.isValid())
        return fail(f.parseError);
    // K1..Kn are the pay boxes as whole amounts (n: the profile's columns, else P); the
    // columns beyond stay empty.
    const int columns = profile_.formulaColumns > 0 ? std::min(profile_.formulaColumns, layout_.P) : layout_.P;
    // K1..K30, as Jet reads names (either case); any other name is unknown.
    auto names = [&](const QString& n) -> std::optional<QVariant> {
        // Accepts K followed by one or two digits without a leading zero, so K1 and k12 pass while
        // K, K01 and K123 are unknown names.
        if (n.size() < 2 || n.size() > 3 || (n[0] != u'K' && n[0] != u'k') || n[1] == u'0')
            return std::nullopt;
        int k = 0;
        for (qsizetype i = 1; i < n.size(); ++i) {
            if (n[i] < u'0' || n[i] > u'9')
                return std::nullopt;
            k = 10 * k + (n[i].unicode() - u'0');
        }
        if (k > 30)
            return std::nullopt;
        // An existing pay box that is empty counts as 0, whereas a column beyond the limit gives a
        // null value, so the two can lead to different results.
        return k <= columns ? QVariant(longOf(sikyu(k))) : QVariant();
    };
    // Rounded down to the yen from the exact value (unit price × hours never goes through binary
    // fractions); a formula beyond that arithmetic is evaluated as the engine does.
    std::optional<qint64> value;
    try {
        value = f.expr.evaluateFloor(jet::Expression::Resolver(names));
    } catch (const jet::JetError& e) {
        return fail(e.text());
    }
    // The evaluation can succeed without giving a number. This is reported too, rather than
    // written as 0.
    if (!value)
        return fail(u"計算結果が数値になりません。"_s);
    writeLine(f.meisai, yen(*value));
    return true;
}

// ---- Totals, insurance and net pay ----

Currency MonthlyModel::koyoBase() const {
    Currency base;
    for (int n = 1; n <= layout_.P; ++n) {
        const LayoutLine& ln = layout_.payLine(n);
        // Total lines with code 93 are left out because they repeat other lines. Lines marked as
        // outside employment insurance are left out too, unless the profile takes the whole total.
        if (ln.keisan != 93 && (ln.syubetu != kSyubetuKoyoTaisyogai || profile_.koyoBaseWholeTotal) && st_.sikyu[n])
            base = base + *st_.sikyu[n];
    }
    return base;
}

void MonthlyModel::CalcSikyu() {
    const int P = layout_.P;
    for (int i = 1; i <= P; ++i) {
        const LayoutLine& ln = layout_.payLine(i);
        // A pay line of type 2 with code 93 is a subtotal over the other type 2 lines. The test
        // for codes below 93 keeps the subtotal from adding itself.
        if (ln.syubetu == 2 && ln.keisan == 93) {
            Currency sum;
            for (int n = 1; n <= P; ++n) {
                const LayoutLine& c = layout_.payLine(n);
                if (c.syubetu == 2 && c.keisan < 93 && st_.sikyu[n])
                    sum = sum + *st_.sikyu[n];
            }
            writeLine(i, sum);
            break;  // only the first subtotal line
        }
    }
    // Skips all lines with code 93, subtotals included, so nothing is counted twice: 200,000 and
    // 10,000 with a subtotal of 210,000 still give 210,000.
    qint64 total = 0;
    for (int n = 1; n <= P; ++n)
        if (layout_.payLine(n).keisan != 93 && st_.sikyu[n])
            total += longOf(st_.sikyu[n]);
    st_.koyoTaisyoGaku = koyoBase();
    // The label is written also without a total line, so it never shows another employee's pay.
    st_.kekka[KekkaSikyuGokei] = yen(total);
    if (layout_.sikyuGokeiRow != 0)
        writeLine(layout_.sikyuGokeiRow, yen(total));
}

void MonthlyModel::CalcSyakaiHoken() {
    const int P = layout_.P;
    // The base of the displayed employee's pay boxes, also after a forced edit of a confirmed row.
    st_.koyoTaisyoGaku = koyoBase();
    qint64 e = 0;
    const int row = layout_.koyoHokenRow;
    // Employment insurance is charged only if the layout has a line for it and the employee's
    // category for this month is 1. Otherwise e stays 0 and the line isn't written.
    if (row >= 1 && row <= P && KoyoHokenKubunOf(emp_.staff.koyoHoken, ctx_.year, ctx_.month) == 1) {
        // In Manual2 the typed premium is used as it stands; in the other modes it is computed and
        // overwrites the box.
        if (st_.mode == InputMode::Manual2) {
            e = st_.kojo[row] ? st_.kojo[row]->toYen(Rounding::Floor) : 0;
        } else {
            // The rate is per thousand: a base of 250,000 at a rate of 6 gives 1,500 yen. An exact
            // half yen is rounded down.
            e = st_.koyoTaisyoGaku.mulDivYen(ctx_.rodoHokenRitu, 1000, Rounding::HalfDown);
            writeLine(P + row, yen(e));
        }
    }
    Currency s, t;
    // One pass sums the social insurance deductions (type 1) and the taxable pay (tax code 2). The
    // employment insurance line is type 3, so adding e afterwards doesn't count it twice.
    for (int n = 1; n <= P; ++n) {
        const LayoutLine& k = layout_.kojoLine(n);
        if (k.keisan <= 90 && k.syubetu == 1 && st_.kojo[n])
            s = s + *st_.kojo[n];
        if (layout_.payLine(n).kazei == 2 && st_.sikyu[n])
            t = t + *st_.sikyu[n];
    }
    const Currency syakai = s + yen(e);
    st_.kekka[KekkaSyakaiHoken] = shown(syakai);
    if (layout_.syakaiHokenRow != 0)
        writeLine(P + layout_.syakaiHokenRow, syakai);
    // All social insurance, e included, comes off the taxable pay. CalcKyuyoZei reads the result
    // from kekka, so it is stored there even when the layout has no line for it.
    const Currency kazei = t - syakai;
    st_.kekka[KekkaKazeiTaisyo] = shown(kazei);
    if (layout_.kazeiTaisyoRow != 0)
        writeLine(P + layout_.kazeiTaisyoRow, kazei);
}

void MonthlyModel::CalcKyuyoZei() {
    // Cleared before the early return, so a refusal from an earlier calculation doesn't outlast
    // its cause.
    st_.taxRefusal.clear();
    const int zeikin = emp_.staff.zeikin;
    const int mode = int(st_.mode);
    // Modes numbered 2 and above, and tax categories other than 1 and 2, leave the tax box as it
    // is.
    if (mode >= 2 || (zeikin != 1 && zeikin != 2))
        return;
    // Whatever kept the tax from being computed, the row is not saved over it.
    auto report = [&](const QString& why) {
        st_.taxRefusal = why;
        message(u"%1さんの所得税を計算できません。\r\n%2"_s.arg(emp_.staff.name, why));
    };
    if (!st_.kekka[KekkaKazeiTaisyo])
        return report(u"課税対象額がありません。"_s);
    if (!st_.fuyo)
        return report(u"扶養者数がありません。"_s);
    TaxInput in;
    in.year = ctx_.year;
    in.zeikin = zeikin;
    in.mode = mode;
    in.taxable = *st_.kekka[KekkaKazeiTaisyo];
    in.fuyo = *st_.fuyo;
    in.spouse = emp_.staff.spouseCounted();
    in.kasanNinzu = emp_.staff.kasanNinzu;
    in.rounensya = emp_.staff.rounensya;
    const WithholdingTables& t = taxes_.tables(profile_.taxPrefix(ctx_.year), profile_);
    // The namespace is needed because the member function of the same name would otherwise hide
    // the free one.
    const TaxResult r = monthly::CalcKyuyoZei(profile_, t, in);
    if (!r.error.isEmpty())
        return report(r.error);
    // When the result isn't marked as computed, the box keeps its amount and no error is raised.
    if (r.computed && layout_.syotokuZeiRow != 0)
        writeLine(layout_.P + layout_.syotokuZeiRow, yen(r.tax));
}

void MonthlyModel::CalcKojoGokei() {
    const int P = layout_.P;
    Currency d;
    for (int n = 1; n <= P; ++n) {
        const LayoutLine& k = layout_.kojoLine(n);
        // Tax codes 3 and 4 mark the deductions that count. Code 93 lines are totals and are
        // skipped, while the income tax line with code 92 is included, so the tax must be written
        // first.
        if ((k.kazei == 3 || k.kazei == 4) && k.keisan < 93 && st_.kojo[n])
            d = d + *st_.kojo[n];
    }
    st_.kekka[KekkaKojoGokei] = shown(d);
    if (layout_.kojoGokeiRow != 0)
        writeLine(P + layout_.kojoGokeiRow, d);
}

void MonthlyModel::CalcSasihiki() {
    auto& k = st_.kekka;
    // When either total is missing, a net amount already present is kept; without one the method
    // ends and no payment split is made.
    if (k[KekkaSikyuGokei] && k[KekkaKojoGokei])
        k[KekkaSasihiki] = shown(*k[KekkaSikyuGokei] - *k[KekkaKojoGokei]);
    if (!k[KekkaSasihiki])
        return;
    tellBelowZero();
    const Currency net = *k[KekkaSasihiki];
    qint64 unit = 0;
    switch (emp_.staff.kyuyoSikyu) {
    // Payment method 0 is all cash and 1 is all transfer; the methods below split the amount. In
    // each case the two parts add up to the net pay.
    case 0:
        k[KekkaFurikomi] = Currency();
        k[KekkaGenkin] = net;
        return;
    case 1:
        k[KekkaFurikomi] = net;
        k[KekkaGenkin] = Currency();
        return;
    // The unit is the smallest note paid in cash. With 10,000, a net of 234,567 gives 230,000 in
    // cash and 4,567 by transfer. A net of −500 with 1,000 gives −1,000 and 500.
    case 2: unit = 100; break;
    case 3: unit = 1000; break;
    case 4: unit = 10000; break;
    default: return;
    }
    // The cash part in whole notes, rounded towards minus infinity; the rest is transferred.
    const Currency cash = yen(div(net, yen(unit)).toYen(Rounding::Floor) * unit);
    k[KekkaGenkin] = cash;
    k[KekkaFurikomi] = net - cash;
}

void MonthlyModel::ShowKakuteiKekka() {
    const int P = layout_.P;
    // A confirmed month takes its totals from the stored lines instead of adding them up, so later
    // changes to the layout's codes don't alter them. A total without a line isn't filled here.
    auto& k = st_.kekka;
    if (layout_.sikyuGokeiRow != 0)
        k[KekkaSikyuGokei] = sikyu(layout_.sikyuGokeiRow);
    if (layout_.kojoGokeiRow != 0)
        k[KekkaKojoGokei] = st_.kojo[layout_.kojoGokeiRow];
    if (layout_.kazeiTaisyoRow != 0)
        k[KekkaKazeiTaisyo] = st_.kojo[layout_.kazeiTaisyoRow];
    if (layout_.syakaiHokenRow != 0)
        k[KekkaSyakaiHoken] = st_.kojo[layout_.syakaiHokenRow];
    (void)P;
    CalcSasihiki();
}

// ---- Paid leave ----

bool MonthlyModel::CalcYukyu() {
    const int tingin = emp_.staff.kyuyoKeisan;
    // Daily and hourly base pay depends on the leave days, so it is brought up to date before the
    // balance is checked.
    const bool byDays = (tingin == 1 || tingin == 2) && st_.mode == InputMode::Auto && layout_.syukinRow != 0;
    if (byDays)
        SyukinNisu(layout_.syukinRow);
    // A missing master record or an empty balance counts as 0, so any leave entered then exceeds
    // it.
    const Currency b = emp_.master ? emp_.master->yukyuZan.value_or(Currency()) : Currency();
    st_.yukyuZanNisu = b;
    const int y = findKind(KindYukyu);
    if (y == 0)
        return false;
    const int nyu = layout_.kintai[y].nyuryoku;
    const int decimals = layout_.kintai[y].decimals();
    const Currency u = st_.kintai[y].value_or(Currency());
    // More leave was entered than is left. The clerk may move the excess to the absence row; if he
    // declines, the entry stays and the balance shows 0.
    if (b - u < Currency()) {
        st_.yukyu = Currency();
        // After a refusal the question isn't repeated until the state is reset. Without a question
        // hook the answer counts as no.
        const bool asked = !st_.yukyuAsked;
        const bool yes = asked && hooks_.askYesNo && hooks_.askYesNo(kAskYukyuSwap);
        if (!yes) {
            st_.yukyuAsked = true;
            return false;
        }
        const int absence = findKind(KindKekkin);
        if (absence == 0)
            return false;
        // Counted in parts, because the decimals aren't tenths. In eighths, 3.4 used against 2.0
        // left gives 28 − 16 = 12 parts, so 1.4 is added to the absence.
        const qint64 excess = toParts(u, nyu) - toParts(b, nyu);
        const Currency before = st_.kintai[absence].value_or(Currency());
        st_.kintai[absence] = parseAmount(formatDays(fromParts(toParts(before, nyu) + excess, nyu), decimals));
        // The absence has grown, so the base pay is reduced before the method returns. True tells
        // the caller that pay totals taken earlier are out of date.
        CalcKeisanSiki(absence);
        st_.kintai[y] = parseAmount(formatDays(b, decimals));
        if (byDays)
            SyukinNisu(layout_.syukinRow);  // the days paid follow the paid leave kept
        return true;
    }
    // Subtracted in parts: in eighths, 10.0 − 0.3 is 80 − 3 = 77 parts, which reads 9.5 and not
    // 9.7.
    st_.yukyu = fromParts(toParts(b, nyu) - toParts(u, nyu), nyu);
    return false;
}

// ---- The row to store ----

QString KekkaCaption(int kekka) {
    // The position in the list must match the numbers of the Kekka constants. Index 0 and numbers
    // outside the list give an empty text.
    static const QStringList captions = {QString(), u"社会保険計"_s, u"課税対象額"_s, u"支給合計"_s,
                                         u"控除合計"_s, u"差引支給額"_s, u"振込支給額"_s, u"現金支給額"_s};
    return captions.value(kekka);
}

// Lists the computed pay lines below 0, and the net pay if it is below 0, as one text. An empty
// text means there are none, and tellBelowZero compares texts to notice a change.
QString MonthlyModel::BelowZeroText() const {
    QStringList lines;
    const auto below = [](const std::optional<Currency>& v) { return v && *v < Currency(); };
    for (int n = 1; n <= layout_.P; ++n) {
        const LayoutLine& ln = layout_.payLine(n);
        // A total follows its lines; a line the clerk typed below 0 is his to judge.
        if (!ln.inUse() || ln.keisan == 93 || n == layout_.sikyuGokeiRow || !below(st_.sikyu[n])
            || st_.sikyuComputed[n] != st_.sikyu[n])
            continue;
        lines << ln.caption + u' ' + formatAmount(*st_.sikyu[n]) + u"円"_s;
    }
    if (below(st_.kekka[KekkaSasihiki]))
        lines << KekkaCaption(KekkaSasihiki) + u' ' + formatAmount(*st_.kekka[KekkaSasihiki]) + u"円"_s;
    return lines.join(u"、"_s);
}

// Told once for what it found: the next box left with the same lines below 0 says nothing,
// a change in them says it again.
void MonthlyModel::tellBelowZero() {
    if (st_.kakutei)
        return;
    const QString lines = BelowZeroText();
    if (!lines.isEmpty() && lines != st_.belowZero && tellsBelowZero_)
        message(BelowZeroMessage(emp_.staff.name, lines));
    // Kept even when nothing was shown, so switching the message on later doesn't announce an
    // unchanged finding. An empty text resets it, and the same lines are reported if they fall
    // below 0 again.
    st_.belowZero = lines;
}

QString BelowZeroMessage(const QString& name, const QString& lines) {
    return u"%1さんの支給額が0円を下回りました。\r\n%2\r\n欠勤などの勤怠と単価算出条件（日額単価・残業単価）を確かめて下さい。"_s
        .arg(name, lines);
}

// Returns the caption of the first box or result that doesn't fit the stored column, or an empty
// string when all of them fit. Empty values count as fitting.
QString MonthlyModel::OverflowingTotal() const {
    const auto fits = [](const std::optional<Currency>& v) { return !v || fitsLongColumn(*v); };
    for (int n = 1; n <= layout_.P && n < st_.sikyu.size(); ++n)
        if (layout_.payLine(n).inUse() && !fits(st_.sikyu[n]))
            return layout_.payLine(n).caption;
    for (int n = 1; n <= layout_.P && n < st_.kojo.size(); ++n)
        if (layout_.kojoLine(n).inUse() && !fits(st_.kojo[n]))
            return layout_.kojoLine(n).caption;
    for (int i = KekkaSyakaiHoken; i <= KekkaGenkin; ++i)
        if (!fits(st_.kekka[size_t(i)]))
            return KekkaCaption(i);
    return {};
}

MonthlyRow MonthlyModel::BuildRow() const {
    MonthlyRow r;
    const StaffData& s = emp_.staff;
    const int P = layout_.P;
    r.syokuinId = st_.id;
    r.simei = s.name;
    r.keisanTuki = ctx_.month;
    r.kyuyoKeisan = s.kyuyoKeisan < 0 ? 0 : s.kyuyoKeisan;
    r.iryoHoken = s.iryoHoken;
    r.nenkin = s.nenkin;
    r.kaigoHoken = s.kaigoHoken;
    r.kinmuSyubetu = s.kinmuSyubetu;
    r.syozoku = st_.syozoku;
    r.haizoku = st_.haizoku;
    // A forced correction is stored as −1, the value that Show reads back as a confirmed month.
    r.keisanKubun = st_.kyoseiSyusei ? -1 : int(st_.mode);
    // The spouse is included in the stored count; Show takes it off again for a confirmed row.
    r.fuyoSyaSu = st_.fuyo.value_or(0) + (s.spouseCounted() ? 1 : 0);
    for (int k = 1; k <= kKintaiRows; ++k)
        if (layout_.kintai[k].inUse())
            r.kintai[k] = st_.kintai[k].value_or(Currency());
    // At most 30 lines are copied in each section, even if the layout has more. Lines out of use
    // are left unset, while an empty box in use is stored as 0.
    for (int n = 1; n <= P && n <= 30; ++n) {
        if (layout_.payLine(n).inUse())
            r.sikyu[n] = longOf(st_.sikyu[n]);
        if (layout_.kojoLine(n).inUse())
            r.kojo[n] = longOf(st_.kojo[n]);
    }
    // Gives 0 for a row number of 0 and for an empty box, so the sums below need no checks of
    // their own.
    auto floorBox = [&](int row) { return row >= 1 && row <= P && st_.kojo[row] ? st_.kojo[row]->toYen(Rounding::Floor) : 0; };
    r.syotokuZei = floorBox(layout_.syotokuZeiRow);
    // A reduction or refund counts in the stored tax, except in a December settled in the salary.
    if (layout_.genzeiRow != 0 && (ctx_.nenmatuChoseiKubun != 0 || ctx_.month != 12))
        r.syotokuZei += floorBox(layout_.genzeiRow);
    auto kekka = [&](int i) { return longOf(st_.kekka[i]); };
    r.syakaiHokenKei = kekka(KekkaSyakaiHoken);
    r.kazeiTaisyo = kekka(KekkaKazeiTaisyo);
    r.sikyuGokei = kekka(KekkaSikyuGokei);
    r.kojoGokei = kekka(KekkaKojoGokei);
    r.sasihiki = kekka(KekkaSasihiki);
    r.furikomi = kekka(KekkaFurikomi);
    r.genkin = kekka(KekkaGenkin);
    r.yukyuZan = st_.yukyu.value_or(Currency());
    if (layout_.koyoHokenRow != 0)
        r.rodoHokenRyo = longOf(kojo(layout_.koyoHokenRow));
    // Depending on the profile, a remark made only of spaces is either left null or stored as
    // typed. An empty remark is left null in both cases.
    if (profile_.blankBikouIsNull ? !st_.bikou.trimmed().isEmpty() : !st_.bikou.isEmpty())
        r.bikou = st_.bikou;
    if (profile_.storesHonpo)
        r.honpo = emp_.master ? emp_.master->tankaAt(1) : 0;
    if (emp_.master) {
        // A pay-table code of 0 means none and is stored as null.
        auto nullIfZero = [](qint64 v) { return v == 0 ? std::nullopt : std::optional<qint64>(v); };
        r.hokyuhyoCode = nullIfZero(emp_.master->hokyuhyoCode);
        r.hokyuhyoKyu = nullIfZero(emp_.master->hokyuhyoKyu);
        r.hokyuhyoGo = nullIfZero(emp_.master->hokyuhyoGo);
    }
    r.koyoHoken = s.koyoHoken;
    r.staffCodes = profile_.storesStaffCodes;
    return r;
}

}  // namespace pelkan::monthly
