// The year-end adjustment of one employee and of the whole staff, each employee stored whole or not at all.
#include "yearend/rules/NenchoKeisan.h"

#include "common/ClassDatetime.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "tax/LaterLaw.h"
#include "yearend/rules/NenchoError.h"

#include <QLocale>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::yearend {

namespace {

// The deduction amounts keep their last loaded values when the settings row is missing.
NenchoKojo& lastKojo() {
    static NenchoKojo k;
    return k;
}

// The columns the calculation reads and sets, each found once.
namespace col {
// The definitions in this namespace must stay above kNewRowInputs, which copies some of them.
// Static initialization runs in order of definition within one source file, so a column defined
// below it would be copied before it is constructed.
const NenchoColumn SyokuinId{u"職員ID"_s};
const NenchoColumn Simei{u"氏名"_s};
const NenchoColumn NenchoKubun{u"年調区分"_s};
const NenchoColumn UtidasiKubun{u"打出区分"_s};
const NenchoColumn UtidasiComment{u"打出コメント"_s};
const NenchoColumn Syozoku{u"所属名"_s};
// From here to TokubetuHaiguSyotoku the columns are inputs. CalcNenchoStaff writes them just once,
// as 0 on a row that does not exist yet, so recalculating an existing row keeps what was entered.
const NenchoColumn ZensyokuSikyu{u"前職総支給額"_s};
const NenchoColumn ZensyokuZei{u"前職所得税"_s};
const NenchoColumn ZensyokuSyaho{u"前職社保控除"_s};
const NenchoColumn SyahoSinkoku{u"社保申告分"_s};
const NenchoColumn Seimei{u"生命保険控除"_s};
const NenchoColumn Nenkin{u"個人年金控除"_s};
const NenchoColumn Syokibo{u"小規模共済"_s};
const NenchoColumn Songai{u"損害保険控除"_s};
const NenchoColumn Jutaku{u"住宅控除"_s};
const NenchoColumn TokubetuHaigu{u"特別配偶控除"_s};
const NenchoColumn TokubetuHaiguSyotoku{u"特別配偶合計所得"_s};
const NenchoColumn HikazeiSagaku{u"非課税差額"_s};
const NenchoColumn KyuyoSo{u"給与総支給額"_s};
const NenchoColumn SyoyoSo{u"賞与総支給額"_s};
const NenchoColumn Sousiharai{u"総支払額"_s};
const NenchoColumn KyuyoZei{u"給与総所得税額"_s};
const NenchoColumn SyoyoZei{u"賞与総所得税額"_s};
const NenchoColumn Gensen{u"源泉所得税計"_s};
const NenchoColumn Kojogo{u"給与控除後"_s};
const NenchoColumn SyahoKei{u"社保控除計"_s};
const NenchoColumn Kiso{u"基礎控除額"_s};
const NenchoColumn Chosei{u"所得金額調整控除額"_s};
const NenchoColumn ChoseiGo{u"給与所得調整控除後の金額"_s};
const NenchoColumn Haigu{u"配偶者控除"_s};
const NenchoColumn KisoFuyo{u"基礎・扶養等控除合計"_s};
const NenchoColumn ChoseiSinsei{u"所得金額調整控除申告書"_s};
const NenchoColumn Kakusyu{u"各種控除計"_s};
const NenchoColumn Kazei{u"課税対象額"_s};
const NenchoColumn TokugenSasihiki{u"特減差引年税額"_s};
// Read as an input of CalcTax and not set by CalcNenchoStaff. The computed reduction goes to
// Tokugen instead, so the two columns must not be swapped.
const NenchoColumn TokugenTokki{u"特別減税特記"_s};
const NenchoColumn Nenzei{u"年税額"_s};
const NenchoColumn Sasihiki{u"差引年税額"_s};
const NenchoColumn NenchoZei{u"年調所得税額"_s};
const NenchoColumn Tokugen{u"特別減税額"_s};
const NenchoColumn Kabusoku{u"差引超過不足額"_s};
const NenchoColumn Juto{u"充当金額"_s};
const NenchoColumn SeinenEra{u"生年年号"_s};
const NenchoColumn Seinen{u"生年"_s};
const NenchoColumn Nencho{u"年調"_s};
}  // namespace col

// The declarations a new row starts with, at 0.
const NenchoColumn kNewRowInputs[] = {col::ZensyokuSikyu, col::ZensyokuZei, col::ZensyokuSyaho, col::SyahoSinkoku,
                                      col::Seimei,        col::Nenkin,      col::Syokibo,       col::Songai,
                                      col::Jutaku,        col::TokubetuHaigu, col::TokubetuHaiguSyotoku};

void setZero(NenchoRow& row, std::initializer_list<NenchoColumn> cols) {
    for (const NenchoColumn& c : cols)
        row.set(c, 0);
}

// The clearing common to both gates: the deduction columns of the year's rules.
void clearDeductions(NenchoRow& row, int year) {
    // The two tests add up instead of excluding each other: 2021 clears Kiso, Chosei, ChoseiGo and
    // Haigu, 2019 clears Haigu alone, and 2017 clears nothing here.
    if (year >= 2020)
        setZero(row, {col::Kiso, col::Chosei, col::ChoseiGo});
    if (year >= 2018)
        setZero(row, {col::Haigu});
}

// The deductions and the taxable income of an adjusted employee.
void deductionStage(const NenchoContext& ctx, const NenchoShared& shared, const StaffInputs& in, NenchoRow& row,
                    qint64 income, qint64 sousiharai) {
    // Handed to CalcHaigusyaKojo and stored as NenchoKubun at the end. Under the rule before 2018
    // that call is not made, so the column gets 0.
    int kubun = 0;
    // The amounts are read back from the row, so SyahoKei must already hold this run's social
    // insurance total. CalcNenchoStaff sets it before calling this stage.
    const qint64 declared = row.amount(col::SyahoKei) + row.amount(col::SyahoSinkoku) +
                            row.amount(col::Syokibo) + row.amount(col::Seimei) +
                            row.amount(col::Songai) + row.amount(col::TokubetuHaigu);
    const FuyoRule rule = FuyoRuleOf(ctx.year);
    qint64 kakusyu = declared;
    qint64 base = income;
    if (rule == FuyoRule::From2020) {
        // Cleared before the rule is worked out because Chosei is set again just when the
        // adjustment was declared. Without this, an amount from an earlier run would survive after
        // the declaration is withdrawn.
        setZero(row, {col::Kiso, col::Chosei, col::ChoseiGo});
        const bool declaredAdj = row.amount(col::ChoseiSinsei) != 0;
        const qint64 adj = CalcSyotokuChoseiKojo(sousiharai, declaredAdj);
        if (declaredAdj)
            row.set(col::Chosei, adj);
        // From 2020 the later limits work on the adjusted income. For example, an income of
        // 7,050,000 with an adjustment of 50,000 gives a base of 7,000,000, and that figure goes
        // to the basic, dependant and spouse calculations and to the taxable income.
        base = income - adj;
        row.set(col::ChoseiGo, base);
        // The employment income after the adjustment is the total income that the basic, spouse,
        // widow's and single parent's deductions are limited by.
        const qint64 kiso = CalcKisoKojo(ctx.year, base);
        row.set(col::Kiso, kiso);
        const qint64 fuyo = CalcKisoFuyoKojo(rule, in.family, shared.kojo, base);
        row.set(col::KisoFuyo, fuyo);
        const qint64 haigu = CalcHaigusyaKojo(in.family, base, kubun);
        row.set(col::Haigu, haigu);
        // With declared deductions of 900,000, a basic deduction of 480,000, dependants of 380,000
        // and a spouse deduction of 380,000, kakusyu becomes 2,140,000. Before 2020 no separate
        // basic amount is added, so it must not be added in the other branch either.
        kakusyu += kiso + fuyo + haigu;
    } else {
        const qint64 fuyo = CalcKisoFuyoKojo(rule, in.family, shared.kojo, income);
        row.set(col::KisoFuyo, fuyo);
        kakusyu += fuyo;
        // The spouse deduction has its own column and its own term from the 2018 rule on. Under
        // the older rule neither the column nor the sum is touched here.
        if (rule == FuyoRule::From2018) {
            const qint64 haigu = CalcHaigusyaKojo(in.family, income, kubun);
            row.set(col::Haigu, haigu);
            kakusyu += haigu;
        }
    }
    row.set(col::Kakusyu, kakusyu);
    row.set(col::NenchoKubun, kubun);
    // Uses base, not income: the two are equal before 2020, but from 2020 base is lower by the
    // adjustment.
    row.set(col::Kazei, KazeiTaisyo(base, kakusyu));
}

// What the batch reads of every stored year-end row: the mark and the amounts the calculation
// takes from it. A column the calculation comes to read must be listed here.
const QStringList& storedInputs() {
    // NenchoKeisanStaff loads its row without this list. A column forgotten here would therefore
    // make the batch differ from the single calculation of the same employee.
    static const QStringList cols = {u"年調"_s,           u"前職総支給額"_s, u"前職所得税"_s,   u"前職社保控除"_s,
                                     u"非課税差額"_s,     u"社保申告分"_s,   u"小規模共済"_s,   u"生命保険控除"_s,
                                     u"損害保険控除"_s,   u"特別配偶控除"_s, u"住宅控除"_s,     u"特別減税特記"_s,
                                     u"所得金額調整控除申告書"_s};
    return cols;
}

// The December deduction lines the settlement reads and writes.
QList<int> settlementLines(const NenchoContext& ctx, const NenchoShared& shared) {
    const int base = DeductionBase(ctx.bonusSettles(), ctx.meisaiSu);
    QList<int> lines;
    for (int item : {shared.items.kanpu, shared.items.kojoGokei}) {
        if (item != 0)
            lines << item - base;
    }
    return lines;
}

// A rerun settles a December row as the last run left it: rewriting the same whole numbers
// would change nothing.
bool sameSettlement(const DecemberRow& stored, const DecemberRow& settled, const QList<int>& lines) {
    // A row not marked asStored is written even when the amounts agree, since equal numbers in
    // memory then do not prove that the table holds them.
    if (!stored.asStored)
        return false;
    for (int k : lines) {
        if (stored.kojo[k] != settled.kojo[k])
            return false;
    }
    return stored.kojoGokei == settled.kojoGokei && stored.sasihiki == settled.sasihiki &&
           stored.furikomi == settled.furikomi && stored.genkin == settled.genkin;
}

QString staffLabel(const QString& name, qint32 id) { return u"%1（%2）"_s.arg(name).arg(id); }

QString yen(qint64 v) { return QLocale(QLocale::English).toString(v) + u" 円"_s; }

// A confirmed December row keeps its settlement: what it settled, what the new result would,
// and what is left to pay back (還付) or to collect (徴収) in a later pay. Empty when nothing is.
QString lockedDifference(const QString& label, const DecemberRow& stored, const DecemberRow& settled, int line) {
    // The range is checked before line is used as an index into kojo; a layout without a
    // settlement line gives a value below 1 and ends here.
    if (line < 1 || line > 30)
        return {};
    const qint64 was = stored.kojo[line].value_or(0), now = settled.kojo[line].value_or(0);
    if (was == now)
        return {};
    // The line is a deduction, so a smaller value means more money for the employee. If December
    // settled -12,000 and the new result is -15,000, d is -3,000 and the text says 3,000 is to be
    // paid back (還付). A positive d is to be collected (徴収). A line without a value counts as 0.
    const qint64 d = now - was;
    return u"%1: 12月分の精算 %2 → %3、差額 %4を%5"_s.arg(label, yen(was), yen(now), yen(d < 0 ? -d : d),
                                                        d < 0 ? u"還付"_s : u"徴収"_s);
}

// Where the differences of the confirmed December rows are to be settled.
QString lockedNoticeOf(jet::Database& kyuyo, const NenchoContext& ctx, const NenchoShared& shared, int count) {
    const bool bonus = ctx.bonusSettles();
    QString line;
    // The name of the line is wording and nothing more. NenchoKeisan calls this after its commit,
    // so a failed query must not escape: the batch's outer handler would report that nothing was
    // changed although the results are stored. The fixed name below is used instead.
    try {
        line = kyuyo.scalar(u"SELECT [印刷明細項目名] FROM [%1] WHERE [明細項目] = ?"_s.arg(bonus ? tables::SyoyoMeisai : tables::KyuyoMeisai),
                            {shared.items.kanpu})
                   .toString()
                   .trimmed();
    } catch (const std::exception&) {
    }
    if (line.isEmpty())
        line = u"減税・還付"_s;
    return u"次の職員（%1人）の%2年12月分の%3は月次更新で確定済のため、年末調整の過不足額で書き換えていません"
           u"（年調データは計算し直しました）。\r\n差額は%4年1月以降の給与の「%5」で精算してください。"_s
        .arg(count)
        .arg(ctx.year)
        .arg(bonus ? u"賞与"_s : u"給与"_s)
        .arg(ctx.year + 1)
        .arg(line);
}

// Finishes the progress whatever way the batch ends.
struct ProgressGuard {
    // May be null when the caller wants no progress. Because the work is in the destructor, the
    // early returns of NenchoKeisan need no call of their own.
    Progress* progress;
    ~ProgressGuard() {
        if (progress)
            progress->finish();
    }
};

// The two project exceptions carry their text as a QString and are tried first. The fallback reads
// what() as UTF-8, so another exception type with a text in a different encoding would need its
// own case here.
QString reasonOf(const std::exception& e) {
    if (const auto* n = dynamic_cast<const NenchoError*>(&e))
        return n->text();
    if (const auto* j = dynamic_cast<const jet::JetError*>(&e))
        return j->text();
    return QString::fromUtf8(e.what());
}

}  // namespace

NenchoShared LoadNenchoShared(jet::Database& kyuyo, const NenchoContext& ctx) {
    NenchoShared s;
    // The last loaded amounts go in as the fallback and the result replaces them, so the next load
    // in this process starts from these values.
    s.kojo = lastKojo() = LoadNenchoKojo(kyuyo, lastKojo());
    s.tables = LoadNenchoTables(kyuyo, ctx.year);
    // Tables that do not fit the year end the run here. In NenchoKeisan this call lies outside the
    // handler of the single employee, so the whole batch fails with this reason instead of
    // repeating it for each person.
    if (const QString problem = NenchoTablesProblem(kyuyo, s.tables, ctx.year); !problem.isEmpty())
        throw NenchoError(problem);
    s.items = LoadNenchoMeisai(kyuyo, ctx.bonusSettles());
    return s;
}

// Works in a fixed order: category and totals first, then the two gates, then the tax, and the
// December row last, because it needs the final Kabusoku. An employee ends in one of three states:
// taxed, deducted but not taxed, or neither. The two untaxed states clear what an earlier run may
// have left. Nothing is stored here, so an exception leaves the tables alone.
StaffResult CalcNenchoStaff(const NenchoContext& ctx, const NenchoShared& shared, StaffInputs in) {
    StaffResult r;
    r.name = in.staff ? in.staff->name() : in.name;
    NenchoRow& row = r.row;
    // Taken over, not copied: the row grows by the results without a copy of what was read.
    row = std::move(in.row);
    row.clearWritten();
    if (!row.exists) {
        row.set(col::SyokuinId, in.id);
        row.set(col::Simei, r.name);
        for (const NenchoColumn& c : kNewRowInputs)
            row.set(c, 0);
    } else {
        row.set(col::Simei, r.name);
    }
    row.set(col::NenchoKubun, 0);

    // An employee with monthly pay but no bonus, or the reverse, counts as having zeros for the
    // missing kind, and its lastMonth cannot make the December test below true unless YearSums
    // itself starts with 12.
    const YearSums kyuyo = in.kyuyo.value_or(YearSums{});
    const YearSums syoyo = in.syoyo.value_or(YearSums{});

    // Must come before the gates, since the category number is one of the facts they decide on.
    const PrintCategory pc = GetPrintCategory(in.staff, kyuyo.kazei + syoyo.kazei, ctx.year);
    row.set(col::UtidasiKubun, pc.kubun);
    row.set(col::UtidasiComment, pc.comment);
    r.progress = r.name + u"\r\n"_s + pc.progress;

    row.set(col::Syozoku, in.staff ? in.staff->syozoku : QString());
    // Gross pay is rebuilt from the taxable part and the social insurance. With 3,000,000 +
    // 450,000 of salary and 500,000 from a previous employer, kyuyoSo is 3,950,000. A bonus of
    // 800,000 + 120,000 gives 920,000. Less a HikazeiSagaku of 20,000, sousiharai is 4,850,000.
    const qint64 kyuyoSo = kyuyo.kazei + kyuyo.syaho + row.amount(col::ZensyokuSikyu);
    const qint64 syoyoSo = syoyo.kazei + syoyo.syaho;
    const qint64 sousiharai = kyuyoSo + syoyoSo - row.amount(col::HikazeiSagaku);
    const qint64 kyuyoZei = kyuyo.zei + row.amount(col::ZensyokuZei);
    const qint64 gensen = kyuyoZei + syoyo.zei;
    const qint64 kojogo = CalcKyuyoKojogo(shared.tables, sousiharai);
    row.set(col::KyuyoSo, kyuyoSo);
    row.set(col::SyoyoSo, syoyoSo);
    row.set(col::Sousiharai, sousiharai);
    row.set(col::KyuyoZei, kyuyoZei);
    row.set(col::SyoyoZei, syoyo.zei);
    row.set(col::Gensen, gensen);
    row.set(col::Kojogo, kojogo);
    row.set(col::SyahoKei, kyuyo.syaho + syoyo.syaho + row.amount(col::ZensyokuSyaho));

    // The rule every year-end document reads back from the row: the 乙欄 and the secondary
    // employment are never adjusted, a leaver only in December.
    const AdjustFacts facts{in.staff && in.staff->declared(), pc.kubun, GetTaisyokuTuki(in.staff, ctx.year),
                            sousiharai, kojogo, kyuyo.lastMonth == 12 || syoyo.lastMonth == 12};
    r.adjusted = YearEndDeducted(facts);
    // The second gate is asked just when the first is passed, so taxed implies adjusted. The
    // branches below rely on this when they tell the three states apart.
    if (r.adjusted) {
        deductionStage(ctx, shared, in, row, kojogo, sousiharai);
        row.set(col::TokugenSasihiki, 0);
        r.taxed = YearEndAdjusted(facts);
    }
    if (r.taxed) {
        const qint64 kazei = row.amount(col::Kazei);
        // No value means that no band of the table holds this taxable income. Throwing stops this
        // employee before anything is stored; the batch lists him as failed and goes on.
        const std::optional<qint64> nenzei = CalcNenzeigaku(shared.tables, kazei, ctx.year);
        if (!nenzei)
            throw NenchoError(u"課税対象額 %1 円に当たる税率の行が「%2」にありません。"_s
                                  .arg(QLocale(QLocale::English).toString(kazei))
                                  .arg(shared.tables.nenzeiName));
        const TaxResult t = CalcTax(*nenzei, {kazei, row.amount(col::Jutaku), row.amount(col::TokugenTokki), gensen,
                                             ctx.year, ctx.tokugenRitu, ctx.tokugenJogen});
        row.set(col::Nenzei, t.nenzei);
        row.set(col::Sasihiki, t.sasihiki);
        if (t.nenchoSyotokuzei)
            row.set(col::NenchoZei, *t.nenchoSyotokuzei);
        row.set(col::Tokugen, t.tokubetuGenzei);
        row.set(col::TokugenSasihiki, t.tokugenSasihiki);
        row.set(col::Kabusoku, t.kabusoku);
        // Without a December row the tax that can be offset is taken as 0.
        row.set(col::Juto, JutoKingaku(t.kabusoku, in.december ? in.december->syotokuzei : 0));
    } else if (r.adjusted) {
        // deductionStage has already written its amounts, so they are taken back here. The tax
        // withheld stands as the final tax, and Kabusoku is 0 because there is no difference to
        // settle.
        clearDeductions(row, ctx.year);
        setZero(row, {col::KisoFuyo, col::Kakusyu, col::Nenzei});
        row.set(col::Sasihiki, gensen);
        setZero(row, {col::Tokugen, col::TokugenSasihiki, col::Kazei, col::Kabusoku, col::Juto,
                      col::NenchoZei});
    } else {
        clearDeductions(row, ctx.year);
        setZero(row, {col::KisoFuyo, col::Kakusyu, col::Nenzei, col::Sasihiki, col::Tokugen,
                      col::TokugenSasihiki, col::Kazei, col::Kabusoku, col::Juto});
        // Categories up to 1 keep the withheld tax as their final tax. The others keep the 0 set
        // just above and also get NenchoZei cleared.
        if (pc.kubun <= 1)
            row.set(col::Sasihiki, gensen);
        else
            row.set(col::NenchoZei, 0);
        row.set(col::Kojogo, 0);
    }

    if (in.december) {
        // A copy is settled so that the row as read stays available for the comparison in
        // sameSettlement. Untaxed employees go through this as well, with a Kabusoku of 0.
        DecemberRow dec = *in.december;
        // -1 stands for no payment method known, either because there is no staff record or
        // because the record leaves it unset.
        const int sikyu = in.staff ? (ctx.bonusSettles() ? in.staff->syoyoSikyu : in.staff->kyuyoSikyu).value_or(-1) : -1;
        if (SettleDecember(dec, shared.items, DeductionBase(ctx.bonusSettles(), ctx.meisaiSu), sikyu,
                           row.amount(col::Kabusoku), &r.decemberLines)) {
            r.december = dec;
            r.decemberAsStored = sameSettlement(*in.december, dec, r.decemberLines);
        }
    }

    // Cleared first, so that a missing or unusable birth date leaves the columns empty instead of
    // keeping the values of an earlier run.
    row.set(col::SeinenEra, QVariant());
    row.set(col::Seinen, QVariant());
    if (in.staff) {
        if (const auto era = BirthEra(in.staff->seinengappi)) {
            row.set(col::SeinenEra, era->first);
            row.set(col::Seinen, era->second);
        }
    }
    // Calculated, but adjusted only when taxed: anyone else stays 未調整 on the year-end list.
    row.set(col::Nencho, r.taxed ? u"調整"_s : u"未調整"_s);
    if (in.staff)
        r.datesProblem = in.staff->dates().problem();
    return r;
}

void StoreNenchoStaff(NenchoWriter& writer, jet::Database& kyuyo, const NenchoContext& ctx, qint32 id,
                      const StaffResult& r) {
    // Both writes belong together: the year-end row says what was settled and the December row
    // carries it. If the second write throws, the commit is not reached and neither is kept.
    jet::Transaction tx(kyuyo);
    writer.saveRow(id, r.row);
    if (r.december && !r.decemberAsStored)
        writer.saveDecember(ctx.bonusSettles(), id, *r.december, r.decemberLines);
    tx.commit();
}

void StoreNenchoStaff(jet::Database& kyuyo, const NenchoContext& ctx, qint32 id, const StaffResult& r) {
    NenchoWriter writer(kyuyo);
    StoreNenchoStaff(writer, kyuyo, ctx, id, r);
}

namespace {

// Gives a copy of the entry, or nothing when the ID is absent. This lets the single calculation
// and the batch fill StaffInputs the same way from their maps.
template <typename T>
std::optional<T> find(const QHash<qint32, T>& map, qint32 id) {
    const auto it = map.constFind(id);
    if (it == map.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace

// Loads the same inputs as the batch, but for one ID, and does not look at the 年調 mark, so an
// employee already marked 調整 is calculated again. name changes after the store succeeds; on an
// exception the caller keeps the name it passed.
StaffResult NenchoKeisanStaff(jet::Database& kyuyo, jet::Database& syokuin, const NenchoContext& ctx,
                              const NenchoShared& shared, qint32 id, QString& name) {
    StaffInputs in;
    in.id = id;
    in.name = name;
    in.staff = find(LoadStaff(syokuin, id), id);
    in.family = find(LoadFamily(syokuin, id), id);
    in.kyuyo = find(LoadYearSums(kyuyo, tables::Getuji, id), id);
    in.syoyo = find(LoadYearSums(kyuyo, tables::Syoyo, id), id);
    in.row = find(LoadNenchoRows(kyuyo, id), id).value_or(NenchoRow{});
    in.december = find(LoadDecemberRows(kyuyo, ctx.bonusSettles(), id, settlementLines(ctx, shared)), id);
    StaffResult r = CalcNenchoStaff(ctx, shared, std::move(in));
    // Dropping the December row makes the store below write the year-end row alone.
    if (r.december && r.december->locked)
        r.december.reset();
    StoreNenchoStaff(kyuyo, ctx, id, r);
    name = r.name;
    return r;
}

namespace {

// The purge on what the batch has read: the rows it changes are changed in rows too, so the
// batch goes on from the same state a fresh read would give.
// mayDelete is asked, with the names, before rows are deleted; without it they are.
void purgeLoaded(jet::Database& kyuyo, int year, const QHash<qint32, StaffRecord>& staff,
                 QHash<qint32, NenchoRow>& rows, const QHash<qint32, YearSums>& kyuyoSums,
                 const QHash<qint32, YearSums>& syoyoSums,
                 const std::function<bool(const QString& question)>& mayDelete = {}) {
    QList<qint32> leaving;
    for (const StaffRecord& s : staff) {
        const std::optional<qint32> d = DateOf(s.taisyoku);
        // The date is a number in year, month, day order: 20230331 / 10000 is 2023. Without a date
        // the processing year is used, which is never below itself, so such a person does not
        // count as retired earlier.
        const int retired = d ? *d / 10000 : year;
        if (retired < year && s.zaisyoku == 2 && rows.contains(s.id))
            leaving << s.id;
    }
    // Adds the rows of people without salary or bonus this year, including IDs that have no staff
    // record. Those found above are skipped so that no ID is handled twice.
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        if (!kyuyoSums.contains(it.key()) && !syoyoSums.contains(it.key()) && !leaving.contains(it.key()))
            leaving << it.key();
    }
    std::sort(leaving.begin(), leaving.end());
    // The rows may hold only some columns: the table says which results there are to clear.
    QStringList results;
    if (!leaving.isEmpty()) {
        const jet::TableDef def = kyuyo.tableDef(tables::Nencho);
        for (const QString& c : ResultColumns()) {
            if (def.field(c))
                results << c;
        }
    }
    // The batch's rows hold the calculation's inputs only: the declarations are read for the
    // rows that go. A row without any is deleted, once the user has been told whose.
    QList<qint32> deleting;
    QStringList names;
    for (qint32 id : leaving) {
        const NenchoRow typed = find(LoadNenchoRows(kyuyo, id, DeclarationColumns()), id).value_or(rows[id]);
        if (HoldsDeclarations(typed))
            continue;
        deleting << id;
        const auto s = staff.constFind(id);
        names << staffLabel(s != staff.constEnd() ? s->name() : u"職員"_s, id);
    }
    if (!deleting.isEmpty() && mayDelete &&
        !mayDelete(u"年調データの次の職員（%1人）の行を削除します（今年の給与・賞与のデータがないか、前年までに退職した職員です）。\r\n"_s
                       .arg(deleting.size()) +
                   names.join(u"\r\n"_s) + u"\r\n「いいえ」のときは削除しないで計算します。\r\n削除しますか？"_s)) {
        // After a refusal the rows leave the list altogether: they are neither deleted nor
        // cleared. Rows with declarations are still cleared below.
        for (qint32 id : deleting)
            leaving.removeOne(id);
        deleting.clear();
    }
    for (qint32 id : leaving) {
        // The reference is invalid once rows.remove has run, which is why the deleting branch
        // continues at once and does not touch row again.
        NenchoRow& row = rows[id];
        if (deleting.contains(id)) {
            kyuyo.execute(u"DELETE FROM [%1] WHERE [職員ID] = ?"_s.arg(tables::Nencho), {id});
            rows.remove(id);
            continue;
        }
        // What the user typed and the housing loans carried over stay; the results go.
        QStringList sets{u"[年調] = ?"_s};
        QVariantList params{u"未調整"_s};
        // The loaded row gets the same values as the UPDATE. The batch judges by it afterwards, so
        // a purged row that still has pay this year counts as not adjusted and is calculated
        // again.
        row.hold(col::Nencho, u"未調整"_s);
        for (const QString& c : results) {
            sets << u'[' + c + u"] = 0"_s;
            row.hold(NenchoColumn(c), 0);
        }
        params << id;
        kyuyo.execute(u"UPDATE [%1] SET "_s.arg(tables::Nencho) + sets.join(u", "_s) + u" WHERE [職員ID] = ?"_s, params);
    }
}

}  // namespace

// Reads everything itself and passes no question, so rows without declarations are deleted without
// asking.
void PurgeNenchoRows(jet::Database& kyuyo, jet::Database& syokuin, int year) {
    QHash<qint32, NenchoRow> rows = LoadNenchoRows(kyuyo);
    purgeLoaded(kyuyo, year, LoadStaff(syokuin), rows, LoadYearSums(kyuyo, tables::Getuji),
                LoadYearSums(kyuyo, tables::Syoyo));
}

QString UnsettledNotice(bool bonus) {
    return u"支給／控除明細の登録の「%1」に給与種別 4（減税・還付）の行がないため、年末調整の過不足額は"
           u"12月分の%2に精算されません。"_s
        .arg(bonus ? u"賞与控除明細"_s : u"給与控除明細"_s, bonus ? u"賞与"_s : u"給与"_s);
}

QString SettleProblem(jet::Database& kyuyo, const NenchoContext& ctx, const NenchoShared& shared) {
    const bool bonus = ctx.bonusSettles();
    const int base = DeductionBase(bonus, ctx.meisaiSu);
    // An item of 0, or one that lies before the deduction part, gives a line below 1. Both mean
    // that there is nowhere to settle.
    if (shared.items.kanpu - base < 1)
        return UnsettledNotice(bonus);
    const QString what = bonus ? u"賞与"_s : u"給与"_s;
    const std::pair<int, QString> lines[] = {{shared.items.kanpu, u"給与種別 4（減税・還付）の行"_s},
                                             {shared.items.kojoGokei, u"控除合計の行"_s}};
    for (const auto& [item, line] : lines) {
        if (item != 0 && item - base > base)
            return u"支給／控除明細の登録の「%1控除明細」の%2は明細項目 %3 で、%4項目の明細にないため、"
                   u"年末調整の過不足額は12月分の%1に精算されません。"_s
                .arg(what, line)
                .arg(item)
                .arg(base);
    }
    // Asked last, because the column names follow from line numbers that the checks above have
    // found to be within the layout.
    if (const QStringList missing = MissingDecemberColumns(kyuyo, bonus, settlementLines(ctx, shared)); !missing.isEmpty())
        return u"「%1」に「%2」の列がないため、年末調整の過不足額は12月分の%3に精算されません。"_s.arg(
            bonus ? tables::Syoyo : tables::Getuji, missing.join(u"」「"_s), what);
    return {};
}

// Puts together the parts that are filled, so the order here is the order the user reads. A run
// refused at the unsettled question has stopped set but no cancelledAt, and its message is empty.
// noSettleLine alone also prints nothing; it appears together with the employees it concerns.
QString BatchResult::message() const {
    QStringList lines;
    if (!cancelledAt.isEmpty())
        lines << u"年末調整の計算を中止しました（%1 人まで計算）。データは変更されていません。"_s.arg(cancelledAt);
    if (!error.isEmpty())
        lines << u"年末調整の計算を中止しました。データは変更されていません。"_s << error;
    if (!failed.isEmpty())
        lines << u"次の職員（%1人）の年末調整を計算できませんでした（年調データは変更されていません）。"_s.arg(failed.size()) << failed;
    if (!lockedKept.isEmpty())
        lines << lockedNotice << lockedKept;
    if (!datesProblems.isEmpty())
        lines << u"次の職員（%1人）は職員登録の就職年月日・退職年月日・在職状況が食い違っています。職員登録を確かめて下さい。"_s.arg(datesProblems.size())
              << datesProblems;
    if (!unsettled.isEmpty())
        lines << noSettleLine << u"次の職員（%1人）の過不足額は12月分に精算していません。"_s.arg(unsettled.size()) << unsettled;
    if (!lawNotice.isEmpty())
        lines << lawNotice;
    return lines.join(u"\r\n"_s);
}

// One outer transaction spans the run, and each employee is stored in a transaction inside it. An
// exception from one employee goes to failed and the loop continues; an exception from the
// preparation ends in the outer handler. Returning before batch.commit() gives up everything,
// including the reset and the purge.
BatchResult NenchoKeisan(jet::Database& kyuyo, jet::Database& syokuin, const NenchoContext& ctx, Progress* progress,
                         const NenchoQuestions& ask) {
    BatchResult result;
    ProgressGuard guard{progress};
    try {
        jet::Transaction batch(kyuyo);
        // Must run before the rows are loaded. They then come in as 未調整, and pending selects
        // everyone with pay this year.
        if (ctx.resetAll)
            ResetNenchoRows(kyuyo);
        const QHash<qint32, StaffRecord> staff = LoadStaff(syokuin);
        const NenchoShared shared = LoadNenchoShared(kyuyo, ctx);
        // The pay rows' name stands in only for someone without a staff record.
        const YearRows year = LoadYearRows(kyuyo, ctx.bonusSettles(), settlementLines(ctx, shared),
                                           [&](qint32 id) { return !staff.contains(id); });
        const QHash<qint32, YearSums>& kyuyoSums = year.kyuyo;
        const QHash<qint32, YearSums>& syoyoSums = year.syoyo;
        const QHash<qint32, DecemberRow>& december = year.december;
        QHash<qint32, NenchoRow> rows = LoadNenchoRows(kyuyo, {}, storedInputs());
        purgeLoaded(kyuyo, ctx.year, staff, rows, kyuyoSums, syoyoSums, ask.purge);
        const QHash<qint32, FamilyData> family = LoadFamily(syokuin);
        NenchoWriter writer(kyuyo);

        // The monthly pass, then those with bonus rows only: each employee once, by his ID.
        QList<qint32> monthly = kyuyoSums.keys(), bonusOnly;
        for (auto it = syoyoSums.constBegin(); it != syoyoSums.constEnd(); ++it) {
            if (!kyuyoSums.contains(it.key()))
                bonusOnly << it.key();
        }
        std::sort(monthly.begin(), monthly.end());
        std::sort(bonusOnly.begin(), bonusOnly.end());
        // Looks at rows at the moment it is called. The main loop takes a row out when it handles
        // an employee, and a missing row counts as pending, so asking again afterwards would
        // answer yes. That is why the two passes must not share an ID and why total is counted
        // before the loop.
        auto pending = [&](qint32 id) {
            const auto it = rows.constFind(id);
            return it == rows.constEnd() || it->value(col::Nencho).toString() != u"調整"_s;
        };
        const QString noSettle = SettleProblem(kyuyo, ctx, shared);
        const bool settles = noSettle.isEmpty();
        if (!settles) {
            // Said before anything is calculated: the refunds would otherwise be paid by no one.
            QStringList left;
            for (const QList<qint32>* pass : {&monthly, &bonusOnly}) {
                for (qint32 id : *pass) {
                    if (pending(id) && december.contains(id)) {
                        const auto s = staff.constFind(id);
                        left << staffLabel(s != staff.constEnd() ? s->name()
                                                                 : (kyuyoSums.contains(id) ? kyuyoSums[id] : syoyoSums[id]).name,
                                           id);
                    }
                }
            }
            if (!left.isEmpty()) {
                result.noSettleLine = noSettle;
                const QString question = result.noSettleLine + u"\r\n次の職員（%1人）の12月分は精算されないままになります。\r\n"_s.arg(left.size()) +
                                         left.join(u"\r\n"_s) + u"\r\n計算しますか？"_s;
                // Without a callback the run goes on. A refusal returns before the commit, so the
                // reset and the purge done so far are not kept.
                if (ask.goOnUnsettled && !ask.goOnUnsettled(question)) {
                    result.stopped = true;
                    return result;
                }
            }
        }
        int total = 0, done = 0;
        for (const QList<qint32>* pass : {&monthly, &bonusOnly})
            total += int(std::count_if(pass->begin(), pass->end(), pending));
        // Stopping rolls the whole batch back, so every employee's row stays as it was.
        auto stopHere = [&] {
            // Called at the start of a pass and after each employee, the last one included, so a
            // stop at 1,000 / 1,000 still discards the run. The result is emptied because the
            // names and counts collected would describe rows that are no longer stored.
            if (stepOn(progress, done, total))
                return false;
            result = BatchResult{};
            result.stopped = true;
            const QLocale en(QLocale::English);
            result.cancelledAt = u"%1 / %2"_s.arg(en.toString(done), en.toString(total));
            return true;
        };
        for (const QList<qint32>* pass : {&monthly, &bonusOnly}) {
            if (pass->isEmpty())
                continue;
            if (progress)
                progress->setStage(kNenchoProgressMessage, total);
            if (stopHere())
                return result;
            for (qint32 id : *pass) {
                if (!pending(id))
                    continue;
                StaffInputs in;
                in.id = id;
                in.name = (kyuyoSums.contains(id) ? kyuyoSums[id] : syoyoSums[id]).name;
                in.staff = find(staff, id);
                in.family = find(family, id);
                in.kyuyo = find(kyuyoSums, id);
                in.syoyo = find(syoyoSums, id);
                // Each employee is calculated once: his row read is handed over.
                in.row = rows.take(id);
                in.december = find(december, id);
                // Noted now, as is the name, because in is moved into the calculation and must not
                // be read afterwards. The name is also needed for the failure line when the
                // calculation throws.
                const bool hasDecember = in.december.has_value();
                QString name = in.staff ? in.staff->name() : in.name;
                try {
                    StaffResult r = CalcNenchoStaff(ctx, shared, std::move(in));
                    name = r.name;
                    if (progress)
                        progress->setDetail(r.progress);
                    // A confirmed December row was paid and copied as it stands: the
                    // difference goes to a later pay, told.
                    if (r.december && r.december->locked) {
                        if (const QString d = lockedDifference(staffLabel(name, id), december[id], *r.december,
                                                               shared.items.kanpu - DeductionBase(ctx.bonusSettles(), ctx.meisaiSu));
                            !d.isEmpty())
                            result.lockedKept << d;
                        // The year-end row is still stored with the new result; the confirmed
                        // December row is the one left out.
                        r.december.reset();
                    }
                    StoreNenchoStaff(writer, kyuyo, ctx, id, r);
                    ++result.calculated;
                    if (!r.datesProblem.isEmpty())
                        result.datesProblems << staffLabel(name, id) + u": "_s + r.datesProblem;
                    // A positive Kabusoku is tax withheld in excess and a negative one is a
                    // shortfall; the text shows the amount without its sign. A difference of 0
                    // needs no mention.
                    if (!settles && hasDecember) {
                        if (const qint64 k = r.row.amount(col::Kabusoku); k != 0)
                            result.unsettled << staffLabel(name, id) + u": %1 %2 円"_s.arg(
                                                    k > 0 ? u"超過額"_s : u"不足額"_s,
                                                    QLocale(QLocale::English).toString(k > 0 ? k : -k));
                    }
                } catch (const std::exception& e) {
                    result.failed << staffLabel(name, id) + u": "_s + reasonOf(e);
                }
                ++done;
                if (stopHere())
                    return result;
            }
        }
        batch.commit();
        if (!result.lockedKept.isEmpty())
            result.lockedNotice = lockedNoticeOf(kyuyo, ctx, shared, int(result.lockedKept.size()));
        // Said again with the result: the figures stored follow the older rules.
        if (result.calculated > 0)
            result.lawNotice = tax::LaterLawNotice(tax::LawTask::Yearend, ctx.year, 12, tax::LawStage::After);
    } catch (const std::exception& e) {
        result.error = reasonOf(e);
        // The run is not committed, so the count and the lists gathered so far are emptied and the
        // message gives the reason alone.
        result.calculated = 0;
        result.failed.clear();
        result.lockedKept.clear();
        result.datesProblems.clear();
        result.unsettled.clear();
    }
    return result;
}

// Clears the mark that pending looks at together with the listed results. Pay totals such as
// 給与総支給額 are not in the list and stay until CalcNenchoStaff writes them again.
void ResetNenchoRows(jet::Database& kyuyo) {
    jet::Transaction tx(kyuyo);
    kyuyo.execute(u"UPDATE [%1] SET [年調] = '未調整', [特別減税額] = 0, [基礎・扶養等控除合計] = 0, [各種控除計] = 0, "
                  u"[年税額] = 0, [差引年税額] = 0, [特減差引年税額] = 0, [差引超過不足額] = 0, [年調区分] = 0"_s.arg(tables::Nencho));
    tx.commit();
}

}  // namespace pelkan::yearend
