#pragma once
// What the transfer print dialog does without its widgets: the transfer date of the kind, the
// era text of a date, the print bank-name table, the form 1 report jobs and the form 2 pages.
#include "platform/Progress.h"
#include "platform/db/Database.h"
#include "platform/report/PageModel.h"

#include <QDate>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace report {
class ReportControl;
}

namespace pelkan::transfer {

// Which of the two documents the option buttons chose.
enum class PrintChoice { None, Irai, Tuti };

// The state the print dialog reads when it acts.
struct PrintContext {
    int furikomiKind = 0;  // 0 salary, 1 bonus
    int nendo = 0, getu = 0, kyuyoSikyuNiti = 0;
    std::array<QDate, 6> syoyoSikyuDate{};
    QString jigyosyoMei, telNo;
    QString programFolder;  // ends with the separator
    QString kyuyoPath, syokuinPath, kihonPath;
};
// The shared settings and database paths of the running program.
PrintContext CurrentPrintContext();

// The salary date of the pay day in the processing month, or the first bonus date of that
// month; an invalid date when there is none (a pay day the month lacks).
QDate FurikomiDateOf(const PrintContext& c, int furikomiKind);
// The message for a transfer date that cannot be formed.
QString NoFurikomiDateMessage(const PrintContext& c, int furikomiKind);

// 令和06年04月25日, with 元年 for the first year of an era.
QString EraDateText(const QDate& date);

// A text formula: Name='value', the quote inside the value doubled.
QString TextFormula(const QString& name, const QString& value);

// Empties 印刷用銀行名 and fills it with every employee's bank name cut at 24 bytes, in one
// transaction, telling the progress after each employee; false when it was stopped, the table
// then as it was.
bool FillPrintBankNames(jet::Database& syokuin, Progress* progress = nullptr);

// The 銀行名 of the lowest 銀行ID, or nothing when no bank is registered.
std::optional<QString> OwnBankName(jet::Database& kihon);

inline const QString MsgNoBank = QStringLiteral("［各種登録］［銀行登録］を行って下さい．");
inline const QString MsgChoose = QStringLiteral("振込依頼書または、振込通知書を選択してください．");
inline const QString MsgStopped = QStringLiteral("印刷の準備を中止しました。作業表は元のままで、何も印刷していません。");

// Form 1: sets the control as the print asks (formulas, selection, report file, data files)
// and refills 印刷用銀行名. Returns the message to show instead of printing, or empty when the
// control is ready to run.
QString PrepareForm1(report::ReportControl& rc, PrintChoice choice, const PrintContext& c, jet::Database& syokuin,
                     jet::Database& kihon, Progress* progress = nullptr);

// Form 2, our own layout: the request (kind 0) lists the month's transfers by receiving bank
// with subtotals; the notice (kind 1) is one slip per employee. furikomiKind says salary or
// bonus, so the right table, caption and date are used.
report::ReportDocument MakeForm2(jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon, int month,
                                 int kind, int furikomiKind, const PrintContext& c);

}  // namespace pelkan::transfer
