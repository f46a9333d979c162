#pragma once
// The year-end adjustment as values: employment income, the personal deductions, the taxable
// income, the annual tax with the housing credit, the surtax and the special reduction, the
// December settlement and the print category. Nothing here reads a table or touches a widget;
// the year of the processing month picks the rules (2007, 2013, 2018 and 2020 change them).
#include "common/StaffDates.h"
#include "tax/TaxReaders.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <utility>

namespace pelkan::yearend {

// The adjustment excludes anyone paid more than this in the year.
inline constexpr qint64 kNenchoPayLimit = 20000000;

// What decides whether the year-end adjustment takes an employee in. The calculation decides on
// them, and the slips, the withholding book and the year-end list read them back (打出区分,
// 総支払額 and 給与控除後 from his row, the rest from his staff record and his pay rows), so
// that every document says of him what the calculation did.
struct AdjustFacts {
    bool declared = false;   // 主勤 and 甲欄: he handed in the dependants' declaration
    int category = 3;        // 打出区分
    int leftMonth = 0;       // the month his leaving counts in the year (StaffDates), else 0
    qint64 sousiharai = 0;   // 総支払額
    qint64 kojogo = 0;       // 給与控除後
    bool december = false;   // a salary or bonus row of December
};
// Paid within the limit (exactly the limit only where the table gives an income), declared,
// and in office at the year's end or a leaver of December: his deductions and taxable income
// are computed.
bool YearEndDeducted(const AdjustFacts& f);
// ... and paid in December: his annual tax is computed and settled. The slips and the book
// print the year-end figures of these employees only, and only their rows read 調整.
bool YearEndAdjusted(const AdjustFacts& f);

// 年調基礎・扶養等控除額 控除0..控除8, in units of 10,000 yen.
struct NenchoKojo {
    std::array<qint64, 9> k{};
};

// The year-end tables of the processing year, sorted as the lookups read them.
struct NenchoTables {
    QString kojogoName, nenzeiName;
    QList<tax::NenchoKijunRow> kijun;
    QList<tax::NenchoKojogoRow> kojogo;
    QList<tax::NenchoNenzeiRow> nenzei;
};

// The income after the employment-income deduction of the year's pay: the pay brought down to its
// band's step, the deduction of its band; rounded half up up to 6,599,999 yen, truncated above.
// 0 when the pay lies beyond the table.
qint64 CalcKyuyoKojogo(const NenchoTables& t, qint64 pay);

// The annual income tax of a taxable income before credits; none when no band holds it.
std::optional<qint64> CalcNenzeigaku(const NenchoTables& t, qint64 taxable, int year);

// One employee's family and personal classes; a count or flag that is Null is none.
struct FamilyData {
    int haigu = 0;  // 配偶者: 0 無, 1 有控無, 2 控除有, 3 老控除
    std::optional<qint64> ronin, dokyoRoshin, sonota, tokutei, tokuSyogai, dokyoTokuSyogai, ippanSyogai;
    bool kafufu = false, kinroGakusei = false, tokukafu = false, ronensya = false;
    int syogaisya = 0;  // 0 非該当, 1 特障, 2 障害
    bool woman = false;              // 性別
    std::optional<qint64> nensyo;    // 年少扶養親族
};

// The employee's own widow or single-parent deduction from 2020.
enum class WidowDeduction { None, Widow, SingleParent };
// The 合計所得 above which neither is given.
inline constexpr qint64 kWidowIncomeLimit = 5000000;
// ひとり親 for the single-parent flag, or for a 寡夫婦 flag (a widow, or a man's widower flag kept
// from before 2020) with a child among the dependants; 寡婦 for a woman's 寡夫婦 flag without a
// child; none above the income limit or for a man's widower flag without a child.
WidowDeduction WidowDeductionFrom2020(const FamilyData& f, qint64 income);

enum class FuyoRule {
    Before2018,  // basic, spouse and dependants in one sum
    From2018,    // the employee's basic amount and the dependants; the spouse apart
    From2020,    // the dependants only; basic and spouse apart
};
FuyoRule FuyoRuleOf(int year);

// CalcKisoFuyoKojo, CalcKisoFuyoKojo2018, CalcFuyoKojo2020; 0 without a family row. income is the
// 合計所得 that the widow's and single parent's deductions are limited by from 2020.
qint64 CalcKisoFuyoKojo(FuyoRule rule, const std::optional<FamilyData>& f, const NenchoKojo& kojo, qint64 income);

struct HaigusyaKojoKubun {
    int Kubun = 0;    // 1, 2, 3, 99, or 0 without a deduction
    qint64 Gaku = 0;  // units of 10,000 yen
};
HaigusyaKojoKubun GetHaigusyaKubun(qint64 income, int haigu);
// The spouse deduction from 2018 in yen; sets kubun only when the spouse qualifies. income is the
// employee's 合計所得: from 2020 after the income-amount adjustment.
qint64 CalcHaigusyaKojo(const std::optional<FamilyData>& f, qint64 income, int& kubun);
// The basic deduction of the processing year's law by the 合計所得 (after the income-amount
// adjustment); 0 in a year whose law gives none by income.
qint64 CalcKisoKojo(int year, qint64 income);
// The income-amount adjustment: a tenth of the pay above 8,500,000 (counted up to 10,000,000),
// a fraction of a yen counting as a whole yen; 0 without the declaration.
qint64 CalcSyotokuChoseiKojo(qint64 sousiharai, bool declared);

// The taxable income: the base less the deductions, whole thousands, never below 0.
qint64 KazeiTaisyo(qint64 base, qint64 kakusyuKojo);

// What the tax stage reads of the row and the settings.
struct TaxInputs {
    qint64 kazei = 0;          // 課税対象額
    qint64 jutaku = 0;         // 住宅控除
    qint64 tokugenTokki = 0;   // 特別減税特記
    qint64 gensen = 0;         // 源泉所得税計
    int year = 0;
    int tokugenRitu = 0;       // percent
    qint64 tokugenJogen = 0;   // yen
};
struct TaxResult {
    qint64 nenzei = 0;                          // 年税額
    qint64 sasihiki = 0;                        // 差引年税額
    std::optional<qint64> nenchoSyotokuzei;     // 年調所得税額 (from 2013)
    qint64 tokubetuGenzei = 0;                  // 特別減税額
    qint64 tokugenSasihiki = 0;                 // 特減差引年税額
    qint64 kabusoku = 0;                        // 差引超過不足額
};
// From the annual tax of the table: the housing credit, from 2013 the 2.1 % surtax rounded down
// to 100 yen, the special reduction, and the over- or under-withholding.
TaxResult CalcTax(qint64 nenzei, const TaxInputs& in);

// The part of a refund that the December withholding covers.
qint64 JutoKingaku(qint64 kabusoku, qint64 decemberTax);

// The December salary or bonus row as the settlement rewrites it.
struct DecemberRow {
    std::array<std::optional<qint64>, 31> kojo{};  // 控除1..控除30; none: no such column
    qint64 syotokuzei = 0, kojoGokei = 0, sikyuGokei = 0, sasihiki = 0, furikomi = 0, genkin = 0;
    bool locked = false;  // 計算区分 -1: confirmed
    bool asStored = false;  // as read: every column the settlement writes held a whole number
};
struct SettleItems {
    int kanpu = 0;      // 明細項目 of 減税・還付, 0 none
    int kojoGokei = 0;  // 明細項目 that shows the deduction total, 0 none
};
// The first deduction item's 明細項目 less one: 20 for the bonus, else the salary item count.
int DeductionBase(bool bonus, int meisaiSu);
// The split of a net pay by payment code: (振込, 現金); none for a code that keeps them.
std::optional<std::pair<qint64, qint64>> SplitPayment(qint64 net, int sikyuKubun);
// The layout has a deduction line of 減税・還付 (and the total's line, where there is one) for the
// settlement to write into.
bool SettlesInLayout(const SettleItems& items, int base);
// Writes the negated amount into the refund line, the total with the old line replaced, the
// total line, net pay and the split. The deduction lines changed are listed in *lines. False,
// with the row unchanged, when there is no refund item or its line cannot be addressed.
bool SettleDecember(DecemberRow& row, const SettleItems& items, int base, int sikyuKubun, qint64 amount,
                    QList<int>* lines);

// The staff record as the year-end calculation reads it (基本情報 with 計算区分).
struct StaffRecord {
    qint32 id = 0;
    QString myoji, namae, syozoku;
    QString seinengappi, nyusyoku, taisyoku;  // texts that may be dates
    std::optional<int> kinmuKeitai, zeikin, zaisyoku, kyuyoSikyu, syoyoSikyu;
    QString name() const { return myoji + u' ' + namae; }
    StaffDates dates() const { return {nyusyoku, taisyoku, zaisyoku}; }
    // 主勤 with the 甲欄: the employee the adjustment is for.
    bool declared() const { return kinmuKeitai == 0 && zeikin == 1; }
};

// A date text as yyyymmdd; none when it is no date.
std::optional<qint32> DateOf(const QString& text);
// 02年04月01日: the era year, month and day, two digits each, without the era.
QString EraDateText(qint32 yyyymmdd);
// 生年年号 and 生年 of a birth date text ("S", "55"); none when it is no date of an era.
std::optional<std::pair<QString, QString>> BirthEra(const QString& seinengappi);

struct PrintCategory {
    int kubun = 3;                     // 打出区分
    QVariant comment;                  // 打出コメント (Null for 0)
    std::optional<int> kinmuKeitai;    // the employment form for the tax gate
    QString progress;                  // appended to the progress line
};
PrintCategory GetPrintCategory(const std::optional<StaffRecord>& s, qint64 kazeiSum, int year);
// The month his leaving counts in the processing year (StaffDates::leftMonthIn), else 0.
int GetTaisyokuTuki(const std::optional<StaffRecord>& s, int year);

}  // namespace pelkan::yearend
