#pragma once
// The 1999 special reduction as values: the credit of the January to March tax, who takes a
// round, which round a run owns, what a round may take and what it does to a month row.
#include "yearend/rules/NenchoRules.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace pelkan::tokugen {

inline constexpr qint64 kKojoJogen = 45000;

// 20 % of the tax, a fraction of a yen counting as a whole yen, at most 45,000; 0 without tax.
qint64 TyoseiKojo(qint64 tekiyoZeigaku);

// 基本情報 with 計算区分 of one employee.
struct StaffRow {
    qint32 id = 0;
    QString simei;  // 名字, a full-width space, 名前
    QVariant kyuyoSikyu, syoyoSikyu, zeikin, zaisyoku, taisyoku;
};
// 税金欄 1, 在職状況 0 and no retirement date (Null or the empty text).
bool Qualifies(const StaffRow& s);

// A salary run is coded by its month, a bonus run by the month plus 10 (January and February
// plus 22, clear of November and December salary).
int RunCode(bool bonus, int month);

// The single row of 減税月: the run code owning each round; none or 0 is a free round.
struct GenzeiTuki {
    bool exists = false;
    std::array<std::optional<qint64>, 3> kai{};
};
// The round a run code owns, or the first free one, claimed in row (*claimed true); 0 when all
// three belong to other codes.
int ChooseRound(GenzeiTuki& row, int code, bool* claimed);

// 調整控除額 and the round amounts 控除1..控除3 of one employee (none: not yet run).
struct Rounds {
    qint64 kojo = 0;
    std::array<std::optional<qint64>, 3> kai{};
};
// What round may take: the credit less every other round, a later round included, so a repeated
// round never lets the total pass the credit.
qint64 Remaining(const Rounds& r, int round);
// 控除残額: the credit less every round.
qint64 Zangaku(const Rounds& r);

// One line of a payslip layout as the run reads it.
struct LayoutRow {
    std::optional<int> item, keisan, kazei, syubetu;  // 明細項目, 計算区分, 課税区分, 給与種別
};
// 明細項目 of the tax line, the reduction line and the total line; 0 when none. The row read
// last counts.
struct Lines {
    int syotokuzei = 0, genzei = 0, kojoGokei = 0;
};
Lines FindLines(const QList<LayoutRow>& layout);
// The names of the lines missing, joined for a message; empty when all three are there.
QString MissingLines(const Lines& l);

// Takes at most remaining off the tax line's amount of row: 所得税 lowered, the reduction line
// set to the negated amount, the total, net pay and its split as the settlement does. The amount
// taken; none, with row unchanged, when a line is not a deduction line of the row.
std::optional<qint64> ApplyToRow(yearend::DecemberRow& row, const Lines& l, int base, int sikyuKubun,
                                 qint64 remaining, QList<int>* changedLines);

}  // namespace pelkan::tokugen
