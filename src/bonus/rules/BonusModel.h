#pragma once
// One employee's bonus as values: the inputs the screen loads (the business's rates, the
// employee's pay-master amounts and statuses, the base amount), every box, every result, and
// the chain that recomputes them in its fixed order: pay, insurance, tax, deductions, net pay.
// Nothing here touches a widget; the screens of every year gather the inputs and show the state.
#include "bonus/rules/BonusTax.h"
#include "monthly/rules/Money.h"

#include <QStringList>
#include <array>
#include <optional>

namespace jet {
class Database;
}

namespace pelkan::bonus {

inline constexpr int kLines = 20;  // pay lines 1..20, deduction lines 1..20 (entries 21..40)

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
    std::array<BonusLine, 2 * kLines + 1> lines{};  // 1..20 pay, 21..40 deduction
    int kijunRow = 0, keisanRow1 = 0, keisanRow2 = 0, sikyuGokeiRow = 0;
    int rodoHokenRow = 0, kenpoRow = 0, nenkinRow = 0, syahoGokeiRow = 0, kazeiTaisyoRow = 0;
    int syotokuzeiRow = 0, kojoGokeiRow = 0;
    std::array<int, kLines + 1> kijunKomoku{};  // base items (給与登録項目番号), 0 = none
    const BonusLine& pay(int k) const { return lines[k]; }
    const BonusLine& kojo(int k) const { return lines[kLines + k]; }
};

// The two formulas of the bonus settings; an unset item or multiplier is empty.
struct BonusFormulas {
    std::optional<int> keisan1, keisan2;         // 給与登録項目番号
    std::optional<Currency> kakeritu1, kakeritu2;
};

// The displayed employee as the chain needs him.
struct BonusEmployee {
    qint32 id = 0;
    bool hasMaster = false;
    std::array<qint64, 2 * kLines + 1> master{};  // 1..20 単価金額, 21..40 控除金額
    qint64 nitijiWarikyu = 0;
    int kyuyoKeisan = -1;   // 0 月給, 1 日給, 2 時給, 3 年俸
    int koyoHoken = 0;      // 0 無, 1 有, 2 高齢, 3 労災
    int iryoHoken = 0, nenkin = 0;
    std::optional<int> kaigoHoken;  // Null for rows saved before the column existed
    int zeikin = 0;         // 1 甲, 2 乙, else なし
    int fuyo = 0;           // dependants shown, without the spouse
    bool spouse = false;    // 控除有 / 老控有
    int honninKubunSu = 0;
    int syoyoSikyu = 0;     // 0 現金, 1 全額, 2 百円未満, 3 千円未満, 4 万円未満, 5 無
    std::optional<qint64> prevKazei;  // previous month's 課税対象額, yen; none without a row
    bool overSixMonths = false;
};

// The own statuses that count as dependants: a disability, 老年者, 寡夫婦 or 特寡婦 (once), 勤労学生.
int CountHonninKubun(int syogaisya, bool ronensya, bool kafufu, bool tokukafu, bool kinroGakusei);

// The employee's first twenty pay and deduction amounts and the daily or hourly wage; without a
// pay-master row (or with an amount that cannot be read) every amount is 0 and hasMaster false,
// so nothing of another employee is ever used.
void LoadMasterKingaku(jet::Database& kyuyo, BonusEmployee& emp);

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
};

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
