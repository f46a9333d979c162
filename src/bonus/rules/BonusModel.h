#pragma once
// One employee's bonus as values: the inputs the screen loads (the business's rates, the
// employee's pay-master amounts and statuses, the base amount), every box, every result, and
// the chain that recomputes them in its fixed order: pay, insurance, tax, deductions, net pay.
// Nothing here touches a widget; the screens of every year gather the inputs and show the state.
#include "bonus/rules/BonusInsurance.h"
#include "bonus/rules/BonusTax.h"
#include "monthly/rules/Money.h"
#include "monthly/rules/MonthlyData.h"

#include <QStringList>
#include <array>
#include <optional>

namespace jet {
class Database;
class Reader;
}

namespace pelkan::bonus {

inline constexpr int kLines = 20;  // pay lines 1..20, deduction lines 1..20 (entries 21..40)
// Register items per section: 20, or 26 with 30-item payslips (pay 1..26, deductions 27..52).
inline constexpr int kMaxItems = 26;
inline int RegisterItems(int meisaiSu) { return meisaiSu == 30 ? 26 : 20; }

// The business's insurance rates: the employment rate per mille, the others per mille to four
// places (stored in hundredths of a per mille), and the caps of one bonus's bases in yen.
struct BonusRates {
    qint64 rodoRitu = 0;
    Currency kenpoRitu, nenkinRitu, kaigoRitu;
    qint64 kenpoJogen = 0, nenkinJogen = 0;
};
// From the stored values; a Null or a value that is no number reads as 0.
BonusRates RatesOf(const QVariant& rodo, const QVariant& kenpo, const QVariant& nenkin, const QVariant& kaigo,
                   const QVariant& kenpoJogen, const QVariant& nenkinJogen);
// 事業所データ's last (only) record.
BonusRates LoadJigyosyoRates(jet::Database& kyuyo);

// The classes of one bonus line (賞与明細テーブル).
struct BonusLine {
    int keisan = 0;   // 計算区分
    int kazei = 0;    // 課税区分
    int syubetu = 0;  // 給与種別
};

// The bonus layout the screen built: the line classes and the special lines (0 = none).
struct BonusLayout {
    int N = 20;  // register items per section (the item count's numbering)
    std::array<BonusLine, 2 * kLines + 1> lines{};  // 1..20 pay, 21..40 deduction
    std::array<QString, 2 * kLines + 1> captions{};  // 表示明細項目名 of named lines; empty: not in use
    int kijunRow = 0, keisanRow1 = 0, keisanRow2 = 0, sikyuGokeiRow = 0;
    int rodoHokenRow = 0, kenpoRow = 0, nenkinRow = 0, syahoGokeiRow = 0, kazeiTaisyoRow = 0;
    int syotokuzeiRow = 0, kojoGokeiRow = 0, genzeiRow = 0;
    std::array<int, kLines + 1> kijunKomoku{};  // base items (給与登録項目番号), 0 = none
    QStringList loadErrors;  // what could not be read (the rest of the layout stands)
    const BonusLine& pay(int k) const { return lines[k]; }
    const BonusLine& kojo(int k) const { return lines[kLines + k]; }
    bool payNamed(int k) const { return !captions[k].isEmpty(); }
    bool kojoNamed(int k) const { return !captions[kLines + k].isEmpty(); }
    bool anyPayNamed() const;
    // The pay-master deduction a deduction line takes into a new row: its register item when
    // that is a deduction item (N+1..2N), else 0.
    int masterDeductionOf(int k) const;
};

// The two formulas of the bonus settings; an unset item or multiplier is empty.
struct BonusFormulas {
    std::optional<int> keisan1, keisan2;         // 給与登録項目番号
    std::optional<Currency> kakeritu1, kakeritu2;
};

// Where the previous month's taxable pay was read: this data, or for a January bonus the
// archive of the year before that the yearly close left; none found, or an archive unreadable.
enum class PrevKazeiFrom { None, ThisData, YearArchive, ArchiveUnreadable, ArchiveMissing };

// The displayed employee as the chain needs him.
struct BonusEmployee {
    qint32 id = 0;
    int N = 20;  // register items per section, as the layout numbers them
    bool hasMaster = false;
    // By register item: 1..N 単価金額1..N, N+1..2N 控除金額1..N.
    std::array<qint64, 2 * kMaxItems + 1> master{};
    qint64 nitijiWarikyu = 0;
    int kyuyoKeisan = -1;   // 0 月給, 1 日給, 2 時給, 3 年俸
    int koyoHoken = 0;      // 0 無, 1 有, 2 高齢, 3 労災
    int iryoHoken = 0, nenkin = 0;
    std::optional<int> kaigoHoken;  // Null for rows saved before the column existed
    int zeikin = 0;         // 1 甲, 2 乙, else なし
    int fuyo = 0;           // dependants shown, without the spouse
    bool spouse = false;    // 控除有 / 老控有
    InsuranceDates dates;   // birth, joining and leaving: the insurances by law
    int syoyoSikyu = 0;     // 0 現金, 1 全額, 2 百円未満, 3 千円未満, 4 万円未満, 5 無
    std::optional<qint64> prevKazei;  // previous month's 課税対象額, yen; none without a row
    PrevKazeiFrom prevFrom = PrevKazeiFrom::None;
    // Not empty: the clerk would not have the tax computed without the previous month, for this
    // reason; no tax is computed and the row is not saved.
    QString noTaxBecause;
    bool overSixMonths = false;
    // The staff record as every pay screen reads it: name, department, captions, and the
    // personal-deduction count that the bonus table and the monthly table alike count with.
    monthly::StaffData staff;

    qint64 masterAt(int item) const { return item >= 1 && item <= 2 * N ? master[item] : 0; }
    InsuranceFlags insuranceFlags() const { return {iryoHoken, nenkin, kaigoHoken}; }
};

// An amount as the bonus reads a pay-master or bonus column: to the yen, a half to the even
// yen; 0 for Null or a value that is no number.
qint64 WholeYenOf(const QVariant& v);
// The same of a reader's field (0 for a field index < 0); a whole number stored as one is taken
// from the engine as it is.
qint64 WholeYenAt(const jet::Reader& rs, int index);

// The base of a premium (標準賞与額): the pay total, or the cap when the total reaches it, in whole
// thousands.
qint64 PremiumBase(Currency total, qint64 cap);

// The health insurance caps the bases of an employee's bonuses of one fiscal year (April to
// March) as a whole; the program caps each bonus by 社保保険料上限額 only.
// The fiscal year (its April's year) of a month.
inline int FiscalYearOf(int year, int month) { return month >= 4 ? year : year - 1; }
// The yearly cap of the fiscal year: 5,730,000 yen from April 2016, 5,400,000 from April 2007,
// 0 before (no yearly cap).
qint64 KenpoYearCap(int fiscalYear);
// The notice for the employee whose bonus of (year, month), with the bases of his earlier
// bonuses of the fiscal year, passes that cap: naming him and the base left under the cap, and
// that the premiums are to be typed in 手打. Empty where the cap is not passed.
QString KenpoYearCapNotice(const QString& name, int year, int month, qint64 earlierBases, qint64 thisBase);

// The employee's pay and deduction amounts (N of each) and the daily or hourly wage; without a
// pay-master row every amount is 0 and hasMaster false, so nothing of another employee is ever
// used. A Null amount reads as 0.
void LoadMasterKingaku(jet::Database& kyuyo, BonusEmployee& emp);

// The employee's staff record (基本情報, 本人区分, 家族区分, 計算区分) and pay master, read for the
// bonus of his id with n register items per section; nullopt when a staff table lacks the row.
// The previous month, the period setting and the boxes are the screen's. Throws on an engine error.
std::optional<BonusEmployee> LoadBonusEmployee(jet::Database& kyuyo, jet::Database& syokuin, qint32 id, int n);

// The base amount: the distinct base items' master amounts for monthly and annual pay, the daily
// or hourly wage for daily and hourly pay, else 0.
qint64 CalcKijunGaku(const BonusLayout& layout, const BonusEmployee& emp);

struct BonusContext {
    int year = 0;   // processing year
    int month = 0;  // processing (pay) month
    BonusRates rates;
    BonusFormulas formulas;
};

enum class BonusMode : int { None = -1, Auto = 0, Manual1 = 1, Manual2 = 2 };

// Result labels TxtKekka(1..7).
enum BonusKekka : int {
    KekkaSyakaiHoken = 1, KekkaKazeiTaisyo = 2, KekkaSikyuGokei = 3, KekkaKojoGokei = 4,
    KekkaSasihiki = 5, KekkaFurikomi = 6, KekkaGenkin = 7,
};

struct BonusState {
    BonusMode mode = BonusMode::Auto;
    std::optional<Currency> santei;  // TxtSantei
    std::optional<Currency> kijun;   // LblKijun
    std::array<std::optional<Currency>, kLines + 1> sikyu{};  // 1..20
    std::array<std::optional<Currency>, kLines + 1> kojo{};   // 1..20
    std::array<std::optional<Currency>, 8> kekka{};           // 1..7
    qint64 kenpoGaku = 0, nenkinGaku = 0, kaigoGaku = 0;
    std::optional<qint64> kazeiTaisyoGaku;
    std::optional<qint64> syotokuzeiGaku;
    qint64 kojoGokei = 0;
    QStringList problems;  // why a step of the last run could not be completed, for the user
    QString zeiHouhou;     // how the last run computed the tax, for the user; empty: it did not
    // Why the last run computed no tax where it should have (a table missing, empty, unreadable
    // or of another period, no row for the amount, the previous month not read, ...); the row is
    // then not saved, so that no 0 that is no tax is stored.
    QString taxRefusal;
};

// How a bonus tax was computed, for the screen: the bonus table on the previous month's pay
// (in January December's, with where it was read), or the monthly table and why.
QString TaxMethodText(const BonusTaxInput& in, PrevKazeiFrom from, int month, int year, bool monthlyMethod);

class BonusModel {
public:
    BonusModel(const BonusProfile& profile, const BonusLayout& layout, const BonusContext& ctx,
               const BonusTaxTables& tables, monthly::WithholdingCache& monthlyTaxes);

    BonusState& state() { return st_; }
    const BonusState& state() const { return st_; }
    const BonusEmployee& employee() const { return emp_; }

    // Shows an employee: his inputs replace every value of the one shown before; the boxes are
    // the ones given (the stored row's or empty), the base amount is his.
    void Show(const BonusEmployee& emp);

    // The whole chain in its order; each step goes on after a failed one.
    void Run();
    void CalcSikyu();
    void CalcSyakaiHoken();
    void CalcSyoyoZei();
    void CalcKojoGokei();
    void CalcSasihiki();
    // The chain after a deduction was typed: insurance, tax, deductions, net pay.
    void RunFromInsurance();

private:
    void problem(const QString& why);
    // The employment-insurance code as the premium rule of the pay month reads it.
    int koyoKubun() const;

    const BonusProfile& profile_;
    const BonusLayout& layout_;
    BonusContext ctx_;
    const BonusTaxTables& tables_;
    monthly::WithholdingCache& monthlyTaxes_;
    BonusEmployee emp_;
    BonusState st_;
};

}  // namespace pelkan::bonus
