/*
 * Reads the registered pay items, payslip lines and attendance items once and turns them into the
 * lookup tables that the monthly calculation works from. Items and payslip lines are first held in
 * local maps; several passes then fill one MonthlyLayout with captions and codes, total lines,
 * links between attendance rows and pay lines, special deduction rows and parsed formulas. The
 * order matters, because the links need the attendance table and the overtime rows need the links.
 * A table that fails to load leaves an entry in loadErrors, and the later passes work with
 * whatever was read.
 */
#include "monthly/rules/MonthlyLayout.h"

#include "common/TableNames.h"
#include "monthly/rules/RulesFields.h"
#include "platform/db/Database.h"

#include <QHash>
#include <map>

using namespace Qt::StringLiterals;
using pelkan::monthly::fields::intOf;
using pelkan::monthly::fields::textOf;

namespace pelkan::monthly {

namespace {

struct ItemRow {
    int nyuryoku = 0;
    QString formula;
};

struct SlipRow {
    int meisai = 0;
    QString printName;
    QString dispName;
    int keisan = 0, kintai = 0, kazei = 0, syubetu = 0;
};


// Runs one loading step; a failure is noted and the next step runs.
template <typename F>
void step(MonthlyLayout& l, const QString& what, F f) {
    // Rows stored before the exception stay in the containers, so a table that fails halfway
    // leaves a partial result next to its entry in loadErrors.
    try {
        f();
    } catch (const std::exception& e) {
        l.loadErrors << what + u": "_s + QString::fromUtf8(e.what());
    }
}

}  // namespace

const LayoutLine& MonthlyLayout::emptyLine() {
    static const LayoutLine empty;
    return empty;
}

bool MonthlyLayout::anyKintaiCaption() const {
    for (int k = 1; k <= kKintaiRows; ++k)
        if (kintai[k].inUse())
            return true;
    return false;
}

// The limit P is needed because line numbers above P are deductions: with P = 24 and a count of
// 30, rows 25 to 30 would otherwise test deduction lines.
bool MonthlyLayout::anySikyuCaptionUpTo(int count) const {
    for (int r = 1; r <= count && r <= P; ++r)
        if (payLine(r).inUse())
            return true;
    return false;
}

MonthlyLayout LoadMonthlyLayout(jet::Database& db, int meisaiSu, const MonthlyProfile& profile) {
    MonthlyLayout l;
    l.meisaiSu = meisaiSu;
    l.P = profile.payBoxes(meisaiSu);
    l.N = profile.registerItems(meisaiSu);
    l.lines.resize(2 * l.P + 1);
    const int P = l.P, N = l.N;

    // The register items and the slip lines, read once; the steps below work on them.
    QHash<int, ItemRow> items;
    // Later passes rely on the ascending key order, both to let the highest line win and to list
    // base-pay and formula lines in payslip order.
    std::map<int, SlipRow> slip;  // by 明細項目, every line of the table
    QHash<int, bool> kintaiExists;
    step(l, tables::KyuyoToroku, [&] {
        jet::Recordset rs = db.openRecordset(u"SELECT * FROM [%1]"_s.arg(tables::KyuyoToroku), jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            items.insert(intOf(rs.value(u"給与登録項目番号"_s)),
                         ItemRow{intOf(rs.value(u"入力区分"_s)), textOf(rs.value(u"計算式"_s))});
    });
    step(l, tables::KyuyoMeisai, [&] {
        jet::Recordset rs = db.openRecordset(u"SELECT * FROM [%1] ORDER BY [明細項目]"_s.arg(tables::KyuyoMeisai),
                                             jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            SlipRow s;
            s.meisai = intOf(rs.value(u"明細項目"_s));
            s.printName = textOf(rs.value(u"印刷明細項目名"_s));
            s.dispName = textOf(rs.value(u"表示明細項目名"_s));
            s.keisan = intOf(rs.value(u"計算区分"_s));
            s.kintai = intOf(rs.value(u"勤怠"_s));
            s.kazei = intOf(rs.value(u"課税区分"_s));
            s.syubetu = intOf(rs.value(u"給与種別"_s));
            slip[s.meisai] = s;
        }
    });

    // The resident-tax item: the lowest register item of 入力区分 8.
    {
        // 0 stands for none found. The hash has no order, so the smallest number is found by
        // comparing all items.
        int lowest = 0;
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            if (it.value().nyuryoku == 8 && (lowest == 0 || it.key() < lowest))
                lowest = it.key();
        // The index counts from the start of the deduction items: with N = 20, item 23 gives 3.
        if (lowest != 0 && profile.juneJuminzei)
            l.juminZeiNo = lowest - N;
    }

    // Attendance rows.
    step(l, tables::KintaiToroku, [&] {
        jet::Recordset rs = db.openRecordset(u"SELECT * FROM [%1]"_s.arg(tables::KintaiToroku), jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const int k = intOf(rs.value(u"勤怠項目番号"_s));
            // Noted before the name check, so an attendance item with a blank name can still be
            // linked to a payslip line below.
            kintaiExists.insert(k, true);
            if (k < 1 || k > kKintaiRows || textOf(rs.value(u"勤怠項目名"_s)).trimmed().isEmpty())
                continue;
            AttendanceRow& a = l.kintai[k];
            a.used = true;
            a.caption = textOf(rs.value(u"表示勤怠項目名"_s));
            a.nyuryoku = intOf(rs.value(u"入力区分"_s));
            a.syubetu = intOf(rs.value(u"勤怠種別"_s));
        }
    });
    for (int k = 1; k <= kKintaiRows; ++k) {
        const AttendanceRow& a = l.kintai[k];
        if (!a.used)
            continue;
        if (a.syubetu == KindSyukin && l.syukinRow == 0)
            l.syukinRow = k;
        else if (a.syubetu == KindYukyu && l.yukyuRow == 0)
            l.yukyuRow = k;
    }

    // Lines in use: those with a printed name; their codes and the total lines.
    for (int m = 1; m <= 2 * P; ++m) {
        const auto it = slip.find(m);
        if (it == slip.end() || it->second.printName.trimmed().isEmpty())
            continue;
        const SlipRow& s = it->second;
        LayoutLine& ln = l.lines[m];
        // The printed name decides whether the codes are copied, but the displayed name decides
        // whether the line is in use. A line with only a printed name has codes and no box.
        ln.caption = s.dispName;
        ln.keisan = s.keisan;
        ln.kintai = s.kintai;
        ln.kazei = s.kazei;
        ln.syubetu = s.syubetu;
        if (m <= P) {
            // Type 2 is the subtotal, which CalcSikyu finds by itself. If several lines match, the
            // last one wins, here and for the deduction rows below.
            if (s.keisan == 93 && s.syubetu != 2)
                l.sikyuGokeiRow = m;
        } else {
            const int r = m - P;
            if (s.kazei == 5 && s.keisan == 93)
                l.kojoGokeiRow = r;
            if (s.syubetu == 3)
                l.koyoHokenRow = r;
            if (s.syubetu == 4)
                l.genzeiRow = r;
        }
    }

    // Links of the lines 1..2P, whatever their names.
    for (const auto& [m, s] : slip) {
        if (m < 1 || m > 2 * P)
            continue;
        const auto item = items.constFind(s.keisan);
        const bool namesItem = item != items.cend();
        if (m <= P && namesItem && item->nyuryoku == 3) {
            // The two lists run in parallel: the same index gives a base-pay line and its register
            // item.
            l.honkyuMeisai << m;
            l.honkyuItem << s.keisan;
        }
        if (s.kintai >= 1 && s.kintai <= kKintaiRows && kintaiExists.value(s.kintai)) {
            // If several lines name the same attendance item, the highest line keeps the link.
            l.kintaiMeisai[s.kintai] = m;
            l.kintaiKyuyoNo[s.kintai] = namesItem ? s.keisan : 0;
        }
    }

    // Special deduction rows over every line of the table: the highest matching 明細項目.
    auto special = [&](int keisan, int kazei, int syubetu) {
        int best = 0;
        for (const auto& [m, s] : slip)
            if (s.keisan == keisan && s.kazei == kazei && (syubetu < 0 || s.syubetu == syubetu))
                best = m;
        return best > P && best <= 2 * P ? best - P : 0;
    };
    l.syakaiHokenRow = special(93, 5, 1);
    l.syotokuZeiRow = special(92, 3, -1);
    l.kazeiTaisyoRow = special(93, 2, -1);

    // Formula items: lines naming a register item of 入力区分 2 whose formula uses K.
    for (const auto& [m, s] : slip) {
        const auto item = items.constFind(s.keisan);
        if (item == items.cend() || item->nyuryoku != 2)
            continue;
        if (!item->formula.toUpper().contains(u'K'))
            continue;
        FormulaItem f;
        f.formula = item->formula;
        f.meisai = m;
        f.item = s.keisan;
        f.itemName = s.printName.trimmed();
        try {
            // A formula that doesn't parse is still listed with its error text, so that
            // EvalKeisanSiki can report it when the formula is needed.
            f.expr = jet::Expression::parse(f.formula);
        } catch (const jet::JetError& e) {
            f.parseError = e.text();
        }
        l.formulas << f;
    }

    // Overtime pay lines: the line linked to the last attendance row of each kind.
    for (int k = 1; k <= kKintaiRows; ++k) {
        // Later rows overwrite earlier ones, so a last row without a linked line sets the pay row
        // back to 0. Late-night holiday work has no row of its own; showZangyo adds it to another
        // line.
        switch (l.kintai[k].syubetu) {
        case KindFutuZangyo: l.futuZangyoRow = l.kintaiMeisai[k]; break;
        case KindSinyaZangyo: l.sinyaZangyoRow = l.kintaiMeisai[k]; break;
        case KindKyujituSyukin: l.kyujituSyukinRow = l.kintaiMeisai[k]; break;
        case KindZangyoChoka:
            if (profile.pricesChoka)
                l.zangyoChokaRow = l.kintaiMeisai[k];
            break;
        default: break;
        }
    }
    return l;
}

}  // namespace pelkan::monthly
