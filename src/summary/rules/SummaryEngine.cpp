// The department summary of a month's pay or bonus, gathered in memory and written in one transaction.
#include "summary/rules/SummaryEngine.h"

#include "common/Currency.h"
#include "common/KoyoHoken.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/Bulk.h"
#include "platform/db/Database.h"
#include "platform/db/JetValue.h"
#include "platform/db/Recordset.h"

#include <QHash>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace pelkan::summary {

SummaryContext SummaryContext::fromSettings(int kind) {
    const SharedSettings& s = sharedSettings();
    SummaryContext c;
    c.kind = kind == 0 ? KyuyoSummary : SyoyoSummary;
    c.month = s.GenzaiGetu;
    c.meisaiSu = s.MeisaiSu;
    c.syahoKojinRitu = s.SyahoKojinRitu;
    c.syahoJigyonusiRitu = s.SyahoJigyonusiRitu;
    c.kaigoHokenRitu = s.KaigoHokenRitu;
    c.syoyoNenkinRitu = s.SyoyoNenkinRitu;
    c.jidoKyosyutuKin = s.JidoKyosyutuKin;
    c.syahoJogenGaku = s.SyahoJogenGaku;
    c.nenkinJogenGaku = s.NenkinJogenGaku;
    return c;
}

namespace {

const QString& monthTable(const SummaryContext& ctx) { return ctx.bonus() ? tables::Syoyo : tables::Getuji; }
const QString& layoutTable(const SummaryContext& ctx) { return ctx.bonus() ? tables::SyoyoMeisai : tables::KyuyoMeisai; }

// Pay lines per side of the salary layout; the bonus layout always has 20.
int linesPerSide(const SummaryContext& ctx) {
    if (ctx.bonus()) return 20;
    return ctx.meisaiSu == 24 || ctx.meisaiSu == 30 ? ctx.meisaiSu : 20;
}

}  // namespace

SummaryLayout SummaryLayout::read(jet::Database& kyuyo, const SummaryContext& ctx) {
    SummaryLayout l;
    // Both readers are opened before either is read, so the second reads under the first one's
    // lock of the file: one state of the layout, and one lock taken instead of two.
    jet::Reader kintai;
    if (!ctx.bonus())
        kintai = jet::Reader::open(
            kyuyo,
            u"SELECT 勤怠項目番号, 勤怠項目名, 入力区分 FROM %1 "
            u"WHERE 勤怠項目名 Is Not Null AND 勤怠項目名 <> '' AND 入力区分 <> 0 ORDER BY 勤怠項目番号"_s
                .arg(tables::KintaiToroku));
    jet::Reader lines = jet::Reader::open(
        kyuyo, u"SELECT 明細項目, 印刷明細項目名, 給与種別 FROM [%1] WHERE 明細項目 Is Not Null ORDER BY 明細項目"_s
                   .arg(layoutTable(ctx)));
    for (; kintai.isOpen() && !kintai.eof(); kintai.moveNext()) {
        SummaryItem it;
        it.bunrui = 0;
        it.komoku = int(kintai.toLongLong(0));
        it.name = kintai.toString(1);
        it.nyuryoku = int(kintai.toLongLong(2));
        it.column = u"勤怠"_s + QString::number(it.komoku);
        l.kintai << it;
    }
    // The payslip layout read once: pay lines, deduction lines and the excluded pay lines.
    const int side = linesPerSide(ctx);
    const int lastKojo = ctx.bonus() ? 32767 : 2 * side;
    for (; !lines.eof(); lines.moveNext()) {
        const qint64 m = lines.toLongLong(0);
        if (m >= 1 && m <= side && !lines.isNull(2) && lines.toDouble(2) == kSyubetuKoyoTaisyogai) l.excludedLines << int(m);
        const QString name = lines.toString(1);
        if (m < 1 || m > lastKojo || lines.isNull(1) || name.isEmpty()) continue;
        SummaryItem it;
        it.bunrui = m <= side ? 1 : 2;
        it.komoku = int(m);
        it.name = name;
        // Deduction lines are numbered after the pay lines; the row's columns start again at 1.
        it.column = it.bunrui == 1 ? u"支給"_s + QString::number(m) : u"控除"_s + QString::number(m - side);
        (it.bunrui == 1 ? l.sikyu : l.kojo) << it;
    }
    return l;
}

const QList<SummaryItem>& totalItems() {
    static const QList<SummaryItem> items{
        {3, 1, u"現　金　額"_s, 0, u"現金支給額"_s},
        {3, 2, u"振　込　額"_s, 0, u"振込支給額"_s},
        {3, 3, u"徴　収　額"_s, 0, {}},
        {3, 4, u"支 給 合 計"_s, 0, u"差引支給額"_s},
        {4, 5, u"人 数 合 計"_s, 0, {}},
    };
    return items;
}

const QStringList& payTypeColumnNames() {
    static const QStringList n{u"俸給年俸集計値"_s, u"俸給月給集計値"_s, u"俸給日給集計値"_s, u"俸給時給集計値"_s,
                               u"賃金年俸集計値"_s, u"賃金月給集計値"_s, u"賃金日給集計値"_s, u"賃金時給集計値"_s};
    return n;
}

const QStringList& rowTotalColumnNames() {
    static const QStringList n{u"俸給合計"_s, u"賃金合計"_s, u"総合計"_s};
    return n;
}

int payTypeColumn(const QString& siharaiKamoku, const QVariant& kyuyoKeisan) {
    if (kyuyoKeisan.isNull()) return -1;
    bool ok = false;
    const int k = kyuyoKeisan.toInt(&ok);
    // Within an account the columns run 年俸, 月給, 日給, 時給; 給与計算 numbers 月給 0 .. 年俸 3.
    static constexpr int kByKeisan[4] = {1, 2, 3, 0};
    if (!ok || k < 0 || k > 3) return -1;
    const int account = siharaiKamoku.trimmed() == u"賃金"_s ? 4 : 0;
    return account + kByKeisan[k];
}

const QStringList& hokenLongColumnNames() {
    static const QStringList n{
        u"労災常用人数"_s, u"労災常用金額"_s, u"労災臨時人数"_s, u"労災臨時金額"_s, u"雇用保険人数"_s, u"雇用保険金額"_s,
        u"内雇用高齢人数"_s, u"内雇用高齢金額"_s, u"社保人数"_s, u"社保支給額"_s, u"年金人数"_s, u"年金支給額"_s,
        u"介護保険人数"_s, u"介護保険支給額"_s, u"児童拠出人数"_s, u"労災常用金額（対象外）"_s,
        u"労災臨時金額（対象外）"_s, u"雇用保険金額（対象外）"_s, u"内雇用高齢金額（対象外）"_s};
    return n;
}

const QStringList& hokenAmountColumnNames() {
    static const QStringList n{u"社保特別保険料"_s, u"年金特別保険料"_s, u"介護保険料"_s, u"児童拠出額"_s};
    return n;
}

QString SummaryRow::cellText(int column) const {
    const std::optional<qint64>& v = cells[column];
    if (!v) return {};
    if (item.bunrui == 0) return kintaiText(v, item.nyuryoku);
    // A department's head count is a plain count; the grand total groups its digits.
    if (item.bunrui == 4 && !grandTotal) return QString::number(*v);
    return formatYen(*v);
}

QString SummaryRow::totalText(int which) const { return totals[which] ? formatYen(*totals[which]) : QString(); }

const SummaryRow* SummaryResult::row(const QString& department, int bunrui, int komoku) const {
    for (const SummaryRow& r : rows)
        if (r.department == department && r.item.bunrui == bunrui && r.item.komoku == komoku) return &r;
    return nullptr;
}

const HokenRow* SummaryResult::hokenRow(const QString& department) const {
    for (const HokenRow& h : hoken)
        if (h.department == department) return &h;
    return nullptr;
}

QString SummaryResult::skippedText() const {
    QStringList lines;
    for (const SkippedEmployee& s : skipped)
        lines << u"職員ID %1 %2：%3"_s.arg(s.id).arg(s.name.trimmed(), s.reason);
    return lines.join(u'\n');
}

namespace {

using Amount = std::optional<qint64>;

struct Staff {
    int column;  // the pay-type column, -1 for a pay type that has none
    Amount kinmu, koyo, iryo, nenkin, kaigo;
};

Amount amountOf(const jet::Reader& r, int i) {
    if (r.isNull(i)) return std::nullopt;
    return r.toLongLong(i);
}

// Every comparison with an empty code is false, also a test for inequality.
bool is(const Amount& code, qint64 value) { return code && *code == value; }
bool isNot(const Amount& code, qint64 value) { return code && *code != value; }

void add(Amount& cell, qint64 x) { cell = cell.value_or(0) + x; }
void settle(Amount& cell) { cell = cell.value_or(0); }

void recomputeTotals(SummaryRow& r) {
    qint64 hokyu = 0, chingin = 0;
    for (int c = 0; c < 4; ++c) hokyu += r.cells[c].value_or(0);
    for (int c = 4; c < kPayTypeColumns; ++c) chingin += r.cells[c].value_or(0);
    r.totals = {hokyu, chingin, hokyu + chingin};
}

// The bonus base rounded down to whole thousands (toward minus infinity).
qint64 thousandsBase(qint64 total) { return divideRounded(total, 1000, Rounding::Floor) * 1000; }

// The staff records, each table read once and joined here by 職員ID: an employee counts with a
// record in both, the first of each (a record without 職員ID joins none).
QHash<qint64, Staff> readStaff(jet::Database& syokuin) {
    struct Kihon {
        QString siharaiKamoku;
        Amount kinmu;
    };
    // Both opened before either is read: one state of the records, under one lock of the file.
    jet::Reader rs = jet::Reader::open(
        syokuin, u"SELECT 職員ID, 給与計算, 雇用保険, 医療保険, 年金, 介護保険 FROM %1"_s.arg(tables::KeisanKubun));
    jet::Reader kr = jet::Reader::open(syokuin, u"SELECT 職員ID, 支払科目, 勤務種別 FROM %1"_s.arg(tables::KihonJoho));
    QHash<qint64, Kihon> kihon;
    for (; !kr.eof(); kr.moveNext()) {
        if (kr.isNull(0)) continue;
        const qint64 id = kr.toLongLong(0);
        if (!kihon.contains(id)) kihon.insert(id, Kihon{kr.toString(1), amountOf(kr, 2)});
    }
    QHash<qint64, Staff> staff;
    staff.reserve(kihon.size());
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.isNull(0)) continue;
        const qint64 id = rs.toLongLong(0);
        const auto k = kihon.constFind(id);
        if (k == kihon.cend() || staff.contains(id)) continue;
        staff.insert(id, Staff{payTypeColumn(k->siharaiKamoku, rs.value(1)), k->kinmu, amountOf(rs, 2), amountOf(rs, 3),
                               amountOf(rs, 4), amountOf(rs, 5)});
    }
    return staff;
}

using Cells = std::array<Amount, kPayTypeColumns>;

// A department as the month's rows spell it: the spellings in the order first met, and what its
// rows add, item by item.
struct Gathered {
    QStringList spellings;
    std::vector<Cells> cells;
    HokenRow hoken;
};

}  // namespace

SummaryResult CalcBumonSyukei(jet::Database& kyuyo, jet::Database& syokuin, const SummaryContext& ctx,
                              Progress* progress) {
    SummaryResult result;
    const QString& table = monthTable(ctx);
    const SummaryLayout layout = SummaryLayout::read(kyuyo, ctx);

    // The month row's columns the run reads, each once.
    QStringList columns{u"職員ID"_s, u"氏名"_s, u"所属名"_s, u"支給合計"_s, u"控除合計"_s,
                        u"差引支給額"_s, u"振込支給額"_s, u"現金支給額"_s};
    auto columnIndex = [&columns](const QString& name) {
        qsizetype i = columns.indexOf(name);
        if (i < 0) {
            columns << name;
            i = columns.size() - 1;
        }
        return int(i);
    };
    enum { cId, cName, cDept, cSikyuGokei, cKojoGokei, cSasihiki, cFurikomi, cGenkin };
    QList<SummaryItem> items = layout.kintai + layout.sikyu + layout.kojo;
    std::vector<int> itemColumn;
    for (const SummaryItem& it : std::as_const(items)) itemColumn.push_back(columnIndex(it.column));
    std::vector<int> excludedColumn;
    for (int line : layout.excludedLines) excludedColumn.push_back(columnIndex(u"支給"_s + QString::number(line)));
    const qsizetype kintaiCount = layout.kintai.size();
    std::vector<int> nyuryoku;
    for (const SummaryItem& it : layout.kintai) nyuryoku.push_back(it.nyuryoku);
    items += totalItems();
    const qsizetype nItems = items.size();
    const qsizetype totalsAt = nItems - totalItems().size();

    QStringList quoted;
    for (const QString& c : columns) quoted << u'[' + c + u']';
    jet::Reader month = jet::Reader::open(
        kyuyo, u"SELECT %1 FROM [%2] WHERE 計算月 = ?"_s.arg(quoted.join(u", "_s), table), {ctx.month});
    if (month.eof()) return result;
    const QHash<qint64, Staff> staff = readStaff(syokuin);

    // The departments are met in the one reading of the month: names the database tells apart
    // only by case are one department; an empty name is none (-1).
    std::vector<Gathered> gathered;
    QHash<QString, int> bySpelling, byFolded;
    auto departmentOf = [&](const QString& name) {
        const auto known = bySpelling.constFind(name);
        if (known != bySpelling.cend()) return *known;
        int d = -1;
        if (!name.trimmed().isEmpty()) {
            const QString folded = name.toCaseFolded();
            d = byFolded.value(folded, -1);
            if (d < 0) {
                d = int(gathered.size());
                byFolded.insert(folded, d);
                gathered.push_back(Gathered{{}, std::vector<Cells>(size_t(nItems)), {}});
            }
            gathered[size_t(d)].spellings << name;
        }
        bySpelling.insert(name, d);
        return d;
    };

    QString lastName;
    int at = -1;
    for (bool first = true; !month.eof(); month.moveNext()) {
        if (progress && !progress->step(result.monthRows)) {
            result.stopped = true;
            return result;
        }
        ++result.monthRows;
        const qint64 id = month.toLongLong(cId);
        // The month row says where this month's pay belongs, also for staff moved since. A row
        // of the same department as the row before needs no look-up.
        const QString dept = month.toString(cDept);
        if (first || dept != lastName) {
            at = departmentOf(dept);
            lastName = dept;
            first = false;
        }
        if (at < 0) {
            result.skipped << SkippedEmployee{id, month.toString(cName), u"所属名がありません"_s};
            continue;
        }
        const auto st = staff.constFind(id);
        if (st == staff.cend()) {
            result.skipped << SkippedEmployee{id, month.toString(cName), u"職員の登録（基本情報・計算区分）がありません"_s};
            continue;
        }
        const int col = st->column;
        if (col < 0) {
            result.skipped << SkippedEmployee{id, month.toString(cName), u"給与計算（月給・日給・時給・年俸）の区分がありません"_s};
            continue;
        }

        Gathered& g = gathered[size_t(at)];
        Cells* const cells = g.cells.data();
        // An empty attendance value adds as 0 does: the cell is begun either way.
        for (qsizetype i = 0; i < kintaiCount; ++i)
            cells[i][col] = AddKintaiValue(cells[i][col].value_or(0), quantityFromDouble(month.toDouble(itemColumn[size_t(i)])),
                                           nyuryoku[size_t(i)]);
        for (qsizetype i = kintaiCount; i < totalsAt; ++i) add(cells[i][col], month.toLongLong(itemColumn[size_t(i)]));

        const qint64 genkin = month.toLongLong(cGenkin), furikomi = month.toLongLong(cFurikomi);
        const qint64 sikyu = month.toLongLong(cSikyuGokei), kojo = month.toLongLong(cKojoGokei);
        // A negative or empty amount adds nothing, yet the pay column's cell is begun, so that
        // it prints 0 as the other rows of the column do.
        add(cells[totalsAt][col], std::max<qint64>(genkin, 0));
        add(cells[totalsAt + 1][col], std::max<qint64>(furikomi, 0));
        add(cells[totalsAt + 2][col], sikyu >= kojo ? 0 : kojo - sikyu);
        add(cells[totalsAt + 3][col], month.toLongLong(cSasihiki));
        add(cells[totalsAt + 4][col], 1);

        // Excluded pay line by line, so one empty line does not lose the others.
        qint64 excluded = 0;
        for (int c : excludedColumn) excluded += month.toLongLong(c);
        auto& h = g.hoken.counts;
        if (isNot(st->kinmu, 2) && isNot(st->koyo, 0)) {
            add(h[RosaiJoyoNinzu], 1);
            add(h[RosaiJoyoKingaku], sikyu);
            add(h[RosaiJoyoTaisyogai], -excluded);
            settle(h[RosaiRinjiNinzu]);
            settle(h[RosaiRinjiKingaku]);
            settle(h[RosaiRinjiTaisyogai]);
        } else if (is(st->kinmu, 2) && isNot(st->koyo, 0)) {
            add(h[RosaiRinjiNinzu], 1);
            add(h[RosaiRinjiKingaku], sikyu);
            add(h[RosaiRinjiTaisyogai], -excluded);
            settle(h[RosaiJoyoNinzu]);
            settle(h[RosaiJoyoKingaku]);
            settle(h[RosaiJoyoTaisyogai]);
        }
        auto group = [&h](bool counted, HokenLong n, HokenLong amount, qint64 x) {
            if (counted) {
                add(h[n], 1);
                add(h[amount], x);
            } else {
                settle(h[n]);
                settle(h[amount]);
            }
        };
        const bool koyo = is(st->koyo, 1) || is(st->koyo, 2);
        group(koyo, KoyoNinzu, KoyoKingaku, sikyu);
        koyo ? add(h[KoyoTaisyogai], -excluded) : settle(h[KoyoTaisyogai]);
        group(is(st->koyo, 2), KoreiNinzu, KoreiKingaku, sikyu);
        is(st->koyo, 2) ? add(h[KoreiTaisyogai], -excluded) : settle(h[KoreiTaisyogai]);
        if (ctx.bonus()) {
            const qint64 base = thousandsBase(sikyu);
            const qint64 syahoBase = base > ctx.syahoJogenGaku ? ctx.syahoJogenGaku : base;
            const qint64 nenkinBase = base > ctx.nenkinJogenGaku ? ctx.nenkinJogenGaku : base;
            group(is(st->iryo, 1) && is(st->kaigo, 1), SyahoNinzu, SyahoSikyu, syahoBase);
            group(is(st->nenkin, 1), NenkinNinzu, NenkinSikyu, nenkinBase);
            group(is(st->iryo, 1) && is(st->kaigo, 0), KaigoNinzu, KaigoSikyu, syahoBase);
            std::optional<Currency>& jido = g.hoken.amounts[JidoKyosyutu];
            if (is(st->nenkin, 1)) {
                add(h[JidoNinzu], 1);
                jido = jido.value_or(Currency()) + Currency::fromYen(nenkinBase).mulDiv(ctx.jidoKyosyutuKin, 100000);
            } else {
                settle(h[JidoNinzu]);
                if (!jido) jido = Currency();
            }
        }
    }

    if (progress && !progress->step(result.monthRows)) {
        result.stopped = true;
        return result;
    }

    // A department is named by the spelling that comes first in the database's text order (of
    // spellings alike in it, the first met), and listed in that order.
    const int nDept = int(gathered.size());
    std::vector<int> order(static_cast<size_t>(nDept));
    QStringList names;
    for (int i = 0; i < nDept; ++i) {
        order[size_t(i)] = i;
        const QStringList& spellings = gathered[size_t(i)].spellings;
        QString name = spellings.first();
        for (const QString& s : spellings)
            if (jet::detail::compareText(s, name) < 0) name = s;
        names << name;
    }
    std::sort(order.begin(), order.end(), [&names](int a, int b) { return jet::detail::compareText(names[a], names[b]) < 0; });
    for (int i : order) result.departments << names[i];

    // Every department and the grand total get the same rows, item by item.
    const int stride = nDept + 1;
    result.rows.reserve(nItems * stride);
    for (qsizetype i = 0; i < nItems; ++i)
        for (int k = 0; k < stride; ++k) {
            SummaryRow r;
            r.department = k < nDept ? result.departments[k] : kGrandTotal;
            r.item = items[i];
            r.grandTotal = k == nDept;
            if (k < nDept) r.cells = gathered[size_t(order[size_t(k)])].cells[size_t(i)];
            result.rows << r;
        }
    for (int k = 0; k < nDept; ++k) {
        result.hoken << gathered[size_t(order[size_t(k)])].hoken;
        result.hoken.last().department = result.departments[k];
    }
    result.hoken << HokenRow{kGrandTotal, {}, {}};
    auto rowAt = [&](qsizetype item, int dept) -> SummaryRow& { return result.rows[item * stride + dept]; };

    // The row totals follow from the cells once the loop is done: every row a figure was added
    // to gets them, as if they were recomputed at each addition.
    for (qsizetype i = kintaiCount; i < nItems; ++i)
        for (int k = 0; k < nDept; ++k) {
            SummaryRow& r = rowAt(i, k);
            if (std::any_of(r.cells.begin(), r.cells.end(), [](const Amount& c) { return c.has_value(); })) recomputeTotals(r);
        }

    // The bonus premiums rest on each department's final amounts, unrounded.
    if (ctx.bonus()) {
        const qint64 rs = ctx.syahoJigyonusiRitu + ctx.syahoKojinRitu + 2 * ctx.kaigoHokenRitu;
        const qint64 rn = 2 * ctx.syoyoNenkinRitu;
        const qint64 rk = ctx.syahoJigyonusiRitu + ctx.syahoKojinRitu;
        auto premium = [](const Amount& base, qint64 rate) -> std::optional<Currency> {
            if (!base) return std::nullopt;
            return Currency::fromYen(*base).mulDiv(rate, 100000);
        };
        for (int d = 0; d < nDept; ++d) {
            HokenRow& h = result.hoken[d];
            h.amounts[SyahoTokubetu] = premium(h.counts[SyahoSikyu], rs);
            h.amounts[NenkinTokubetu] = premium(h.counts[NenkinSikyu], rn);
            h.amounts[KaigoHokenryo] = premium(h.counts[KaigoSikyu], rk);
        }
    }

    // Grand totals: attendance by the unit-aware addition, every other row summed; each grand
    // row takes its own item's departments (same 分類番号 and 項目番号), never a namesake's.
    for (qsizetype i = 0; i < items.size(); ++i) {
        SummaryRow& g = rowAt(i, nDept);
        for (int d = 0; d < nDept; ++d) {
            const SummaryRow& r = rowAt(i, d);
            for (int c = 0; c < kPayTypeColumns; ++c) {
                if (i < kintaiCount) g.cells[c] = AddKintaiValue(g.cells[c], r.cells[c], g.item.nyuryoku);
                else if (r.cells[c]) add(g.cells[c], *r.cells[c]);
            }
            if (i >= kintaiCount)
                for (int t = 0; t < 3; ++t)
                    if (r.totals[t]) add(g.totals[t], *r.totals[t]);
        }
    }
    HokenRow& grand = result.hoken[nDept];
    for (int d = 0; d < nDept; ++d) {
        const HokenRow& h = result.hoken[d];
        for (int c = 0; c < kHokenLongCount; ++c)
            if (h.counts[c]) add(grand.counts[c], *h.counts[c]);
        for (int c = 0; c < kHokenAmountCount; ++c)
            if (h.amounts[c]) grand.amounts[c] = grand.amounts[c].value_or(Currency()) + *h.amounts[c];
    }
    return result;
}

void CreateSummaryTables(jet::Database& kyuyo, const QString& table) {
    if (table == kSyukeiTable) {
        QStringList cols{u"[所属名] TEXT"_s, u"[分類番号] SHORT"_s, u"[項目番号] SHORT"_s, u"[項目名] TEXT"_s};
        for (const QString& c : payTypeColumnNames().mid(0, 4)) cols << u'[' + c + u"] TEXT"_s;
        cols << u"[俸給合計] TEXT"_s;
        for (const QString& c : payTypeColumnNames().mid(4)) cols << u'[' + c + u"] TEXT"_s;
        cols << u"[賃金合計] TEXT"_s << u"[総合計] TEXT"_s;
        kyuyo.execute(u"CREATE TABLE [%1] (%2)"_s.arg(tables::BumonSyukei, cols.join(u", "_s)));
        return;
    }
    kyuyo.execute(
        // Amounts are the currency type: a department's or the business's sums pass 32 bits.
        u"CREATE TABLE [%1] ([所属名] TEXT, [労災常用人数] LONG, [労災常用金額] CURRENCY, [労災臨時人数] LONG, "
        u"[労災臨時金額] CURRENCY, [雇用保険人数] LONG, [雇用保険金額] CURRENCY, [内雇用高齢人数] LONG, "
        u"[内雇用高齢金額] CURRENCY, [社保人数] LONG, [社保支給額] CURRENCY, [社保特別保険料] CURRENCY, [年金人数] LONG, "
        u"[年金支給額] CURRENCY, [年金特別保険料] CURRENCY, [介護保険人数] LONG, [介護保険支給額] CURRENCY, "
        u"[介護保険特別保険料] LONG, [労災常用金額（対象外）] CURRENCY, [労災臨時金額（対象外）] CURRENCY, "
        u"[雇用保険金額（対象外）] CURRENCY, [内雇用高齢金額（対象外）] CURRENCY, [介護保険料] CURRENCY, [児童拠出人数] LONG, "
        u"[児童拠出額] CURRENCY)"_s
            .arg(tables::BumonSyukeiHoken));
    kyuyo.execute(u"CREATE INDEX NewIndex ON [%1] ([所属名])"_s.arg(tables::BumonSyukeiHoken));
}

void WriteSummaryTables(jet::Database& kyuyo, const SummaryResult& result) {
    jet::Transaction t(kyuyo);
    for (const QString& table : {kSyukeiTable, kHokenTable}) {
        if (!kyuyo.hasTable(table)) CreateSummaryTables(kyuyo, table);
        kyuyo.execute(u"DELETE FROM [%1]"_s.arg(table));
    }
    // One prepared statement per table, every row bound to it.
    auto setText = [](jet::Inserter& w, int i, const QString& s) {
        if (s.isEmpty()) w.setNull(i);
        else w.set(i, s);
    };
    jet::Inserter rows = jet::Inserter::open(kyuyo, kSyukeiTable, QStringList{u"所属名"_s, u"分類番号"_s, u"項目番号"_s, u"項目名"_s} +
                                                                      payTypeColumnNames() + rowTotalColumnNames());
    for (const SummaryRow& r : result.rows) {
        rows.set(0, r.department);
        rows.set(1, qint64(r.item.bunrui));
        rows.set(2, qint64(r.item.komoku));
        rows.set(3, r.item.name);
        for (int c = 0; c < kPayTypeColumns; ++c) setText(rows, 4 + c, r.cellText(c));
        for (int c = 0; c < 3; ++c) setText(rows, 4 + kPayTypeColumns + c, r.totalText(c));
        rows.insert();
    }
    jet::Inserter hoken = jet::Inserter::open(kyuyo, kHokenTable, QStringList{u"所属名"_s} + hokenLongColumnNames() + hokenAmountColumnNames());
    for (const HokenRow& h : result.hoken) {
        hoken.set(0, h.department);
        int i = 1;
        for (const Amount& c : h.counts) {
            if (c) hoken.set(i, *c);
            else hoken.setNull(i);
            ++i;
        }
        // The premiums keep their four places in the currency columns.
        for (const std::optional<Currency>& a : h.amounts) {
            if (a) hoken.set(i, columnValueOf(*a));
            else hoken.setNull(i);
            ++i;
        }
        hoken.insert();
    }
    t.commit();
}

}  // namespace pelkan::summary
