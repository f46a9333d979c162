#pragma once
// One employee's month on the monthly input screen as values: every box, every result, and the
// chain that recomputes them in its fixed order. The screen shows the state, writes the boxes
// the user edits, and calls the entry points; nothing here touches a widget.
#include "monthly/rules/MonthlyData.h"
#include "monthly/rules/MonthlyLayout.h"
#include "monthly/rules/WithholdingTax.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace pelkan::monthly {

// The list index of the mode box; a confirmed row shows none (−1).
enum class InputMode : int { None = -1, Auto = 0, Manual1 = 1, Manual2 = 2 };

// Result labels TxtKekka(1..7).
enum Kekka : int {
    KekkaSyakaiHoken = 1, KekkaKazeiTaisyo = 2, KekkaSikyuGokei = 3, KekkaKojoGokei = 4,
    KekkaSasihiki = 5, KekkaFurikomi = 6, KekkaGenkin = 7,
};
// The caption of a result under the grid (1..7), the name of its column too.
QString KekkaCaption(int kekka);

// Every box is a value, or empty (nullopt): rows not in use, and boxes cleared.
struct MonthlyState {
    bool displayed = false;  // an employee is shown (DispId holds a number)
    qint32 id = 0;
    bool kakutei = false;       // 確定済 shown
    bool kyoseiSyusei = false;  // forced edit agreed
    InputMode mode = InputMode::Auto;
    std::optional<int> fuyo;    // LblFuyo: dependants without the spouse
    QString syozoku, haizoku, bikou;

    std::array<std::optional<Currency>, kKintaiRows + 1> kintai{};  // 1..20
    QList<std::optional<Currency>> sikyu;  // 1..P
    QList<std::optional<Currency>> kojo;   // 1..P
    std::array<std::optional<Currency>, 8> kekka{};  // 1..7
    std::optional<Currency> yukyu;  // TxtYukyu: paid-leave days left

    // Work values of the chain, all of the displayed employee.
    Currency koyoTaisyoGaku;
    Currency futuZangyoGaku, sinyaZangyoGaku, kyujituSyukinGaku, kyujituSinyaGaku;
    qint64 zangyoChokaGaku = 0;
    std::optional<Currency> yukyuZanNisu;
    bool yukyuAsked = false;
    // Why the last calculation could not compute the tax it should have (a table missing, empty,
    // unreadable or of another period, no row for the amount, ...); the row is then not saved,
    // so that no 0 that is no tax is stored.
    QString taxRefusal;
    // What the chain last wrote into each pay box (1..P), so that a line it computed is told
    // apart from one the clerk typed.
    QList<std::optional<Currency>> sikyuComputed;
    // The computed pay lines and the net pay last found below 0 ("本給 -201,000円"), and told.
    QString belowZero;
};

// What the model asks of the screen.
struct MonthlyHooks {
    std::function<void(const QString&)> showMsg;       // ShowMsg
    std::function<bool(const QString&)> askYesNo;      // AskYesNo: true for Yes
};

inline const QString kAskYukyuSwap =
    QStringLiteral("有給残日数が０になりました．有給残日数と欠勤日数を置き換えますか？");

class MonthlyModel {
public:
    MonthlyModel(const MonthlyProfile& profile, const MonthlyLayout& layout, const MonthlyContext& ctx,
                 WithholdingCache& taxes, MonthlyHooks hooks = {});

    const MonthlyProfile& profile() const { return profile_; }
    const MonthlyLayout& layout() const { return layout_; }
    const MonthlyContext& context() const { return ctx_; }
    MonthlyState& state() { return st_; }
    const MonthlyState& state() const { return st_; }
    const EmployeeData& employee() const { return emp_; }

    // Shows an employee: the boxes from the master or the stored row, then the chain of the
    // row's case. stored is the employee's row of the month, if any; a month's row exists only
    // beside a pay master, so without one the employee is new. Returns false (after the
    // message, with the display cleared) when the employee has no pay master.
    bool Show(const EmployeeData& emp, const std::optional<MonthlyRow>& stored);
    void Clear();  // no employee displayed; every box empty

    // After an edit: the chain from the point the edited value affects.
    void KintaiEdited(int row);  // CalcKintai(row), then from CalcSikyu
    void SikyuEdited();          // from CalcSikyu
    void KojoEdited();           // from CalcSyakaiHoken

    // The links of the chain, each on the state.
    void CalcKintai(int row);
    void SyukinNisu(int row);
    std::optional<Currency> CalcTanka(int item) const;  // nullopt: the rule cannot be applied
    void CalcZangyo(int row);
    void CalcKeisanSiki(int row);
    bool EvalKeisanSiki(int t);  // false when the formula failed (reported)
    void CalcSikyu();
    void CalcSyakaiHoken();
    void CalcKyuyoZei();
    void CalcKojoGokei();
    void CalcSasihiki();
    void ShowKakuteiKekka();
    bool CalcYukyu();  // true when paid leave beyond the balance was exchanged for absence

    // The loaders of the boxes.
    void ClearKintai();
    void LoadKintai(const MonthlyRow& row);
    void LoadSikyu(bool fromMaster, const MonthlyRow* row);
    void LoadKojo(bool fromMaster, const MonthlyRow* row);

    // The row the save writes, from the state as it stands.
    MonthlyRow BuildRow() const;
    // The computed pay lines and the net pay of the shown employee that are below 0, as
    // "本給 -201,000円、差引支給額 -201,000円"; empty when none is.
    QString BelowZeroText() const;
    // Whether a computation that leaves a pay below 0 says so at once (not while the batch runs,
    // which lists the employees at its end).
    void SetTellsBelowZero(bool tells) { tellsBelowZero_ = tells; }

    // The caption of the first computed line or result that its whole-yen column cannot hold
    // (a total of amounts that each fit); empty when all fit.
    QString OverflowingTotal() const;

    // Box access in grid numbering (1-based); nullopt outside the grid.
    std::optional<Currency> sikyu(int r) const;
    std::optional<Currency> kojo(int r) const;

private:
    void message(const QString& text) const;
    void writeLine(int meisai, Currency value);
    void showZangyo();
    Currency koyoBase() const;
    Currency tanka(int n) const;
    int findKind(int kind) const;
    void tellBelowZero();

    const MonthlyProfile& profile_;
    const MonthlyLayout& layout_;
    MonthlyContext ctx_;
    WithholdingCache& taxes_;
    MonthlyHooks hooks_;
    EmployeeData emp_;
    MonthlyState st_;
    bool tellsBelowZero_ = true;
};

// What the screen says of an employee whose pay went below 0: the name and the lines.
QString BelowZeroMessage(const QString& name, const QString& lines);

}  // namespace pelkan::monthly
