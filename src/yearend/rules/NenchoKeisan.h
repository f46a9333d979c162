#pragma once
// The year-end adjustment of one employee and of the whole staff: the year's totals, the two gates,
// the deductions, the annual tax, the December settlement and the print category, stored in the
// year-end row. Each employee is stored whole or not at all, and the batch goes on past one that
// fails; the batch as a whole is one transaction, so a batch that cannot finish changes nothing.
#include "platform/Progress.h"
#include "yearend/rules/NenchoData.h"

#include <functional>

namespace pelkan::yearend {

// The settings of the processing month the calculation reads (passed in, never taken from
// shared state).
struct NenchoContext {
    int year = 0;                // processing year
    int nenmatuChoseiKubun = 0;  // 0: settled in the December salary, else in the December bonus
    int meisaiSu = 20;           // payslip item count
    int tokugenRitu = 0;         // special reduction, percent
    qint64 tokugenJogen = 0;     // its cap, yen
    // 全員計算: every row back to 未調整 first (ResetNenchoRows), in the run's one transaction,
    // so that a run cut or stopped leaves every row as it was.
    bool resetAll = false;
    bool bonusSettles() const { return nenmatuChoseiKubun != 0; }
};

// What every employee's calculation shares: loaded once per batch.
struct NenchoShared {
    NenchoTables tables;
    NenchoKojo kojo;
    SettleItems items;
};
NenchoShared LoadNenchoShared(jet::Database& kyuyo, const NenchoContext& ctx);

// One employee's inputs.
struct StaffInputs {
    qint32 id = 0;
    QString name;  // as the pay rows give it; the staff record's name replaces it
    std::optional<StaffRecord> staff;
    std::optional<FamilyData> family;
    std::optional<YearSums> kyuyo, syoyo;
    NenchoRow row;
    std::optional<DecemberRow> december;
};

// What the calculation decided.
struct StaffResult {
    QString name;
    NenchoRow row;                        // the columns to store
    std::optional<DecemberRow> december;  // the December row to rewrite, when it is
    QList<int> decemberLines;
    bool decemberAsStored = false;        // the settled row holds what it held: nothing to write
    bool adjusted = false, taxed = false;  // the deductions computed; the annual tax too (調整)
    QString datesProblem;                 // the staff record's dates disagree (StaffDates::problem)
    QString progress;                     // the progress line: the name, a line break, the category
};

// The calculation itself, on values. A tax that no band of the table holds is a NenchoError.
StaffResult CalcNenchoStaff(const NenchoContext& ctx, const NenchoShared& shared, StaffInputs in);

// Stores the year-end row and then the December row in one transaction.
void StoreNenchoStaff(jet::Database& kyuyo, const NenchoContext& ctx, qint32 id, const StaffResult& r);
// The same with the batch's writer, which keeps its statements from one employee to the next.
void StoreNenchoStaff(NenchoWriter& writer, jet::Database& kyuyo, const NenchoContext& ctx, qint32 id,
                      const StaffResult& r);

// Reads, calculates and stores one employee. name is replaced by the staff record's name.
// A December row a close confirmed is never rewritten: it was paid and copied as it stands.
// Throws on failure, with nothing stored.
StaffResult NenchoKeisanStaff(jet::Database& kyuyo, jet::Database& syokuin, const NenchoContext& ctx,
                              const NenchoShared& shared, qint32 id, QString& name);

// What the batch asks while it runs; a question left unset is answered as its default says.
struct NenchoQuestions {
    // Asked before anything is calculated when the layout has no line to settle into: go on and
    // leave the December rows named unsettled? (Yes)
    std::function<bool(const QString& question)> goOnUnsettled;
    // Asked, naming them, before the year-end rows that no longer belong to the year are
    // deleted: delete them? (Yes) No keeps them and the batch goes on.
    std::function<bool(const QString& question)> purge;
};

struct BatchResult {
    int calculated = 0;
    QStringList failed;      // "name（ID）: reason"
    // Employees whose confirmed December row was left as it was, each with the difference the
    // new result leaves against what December settled; lockedNotice says where to settle it.
    QStringList lockedKept;
    QString lockedNotice;
    QStringList datesProblems;  // employees whose joining and leaving dates disagree
    QString noSettleLine;    // why December takes no settlement (SettleProblem)
    QStringList unsettled;   // then: each employee with a difference left out of December
    QString lawNotice;       // the law of the year differs from the rules applied (tax::LaterLawNotice)
    bool stopped = false;    // the user chose not to go on: nothing was changed
    QString cancelledAt;     // the user stopped the batch after this many ("12 / 1,000"): nothing was changed
    QString error;           // the batch could not run: nothing was changed
    // The message for the user; empty when everything went through under the law of the year.
    QString message() const;
};

// Removes the year-end rows that no longer belong to the year; a row holding declarations or
// housing-loan data is kept with its results cleared instead.
void PurgeNenchoRows(jet::Database& kyuyo, jet::Database& syokuin, int year);

// The whole staff: every employee with monthly or bonus rows whose year-end row is missing or not
// marked 調整. Each pass is a stage of the progress (kNenchoProgressMessage) naming the employee
// in hand and counting the employees; a stop asked for there stores nothing (the batch's one
// transaction is rolled back). The progress is finished at the end whatever happened.
BatchResult NenchoKeisan(jet::Database& kyuyo, jet::Database& syokuin, const NenchoContext& ctx,
                         Progress* progress = nullptr, const NenchoQuestions& ask = {});

// 全員計算: every row back to 未調整 with the totals of the last run cleared, in one transaction
// (a part of the caller's when one is open). The typed special reduction stays.
void ResetNenchoRows(jet::Database& kyuyo);

// Why the December rows stay unsettled: the layout of the settlement has no 減税・還付 line.
QString UnsettledNotice(bool bonus);
// Why the December rows cannot take the settlement: no 減税・還付 line (UnsettledNotice), a line
// past the layout's item count, or a line without its column in the December table. Empty when
// they can.
QString SettleProblem(jet::Database& kyuyo, const NenchoContext& ctx, const NenchoShared& shared);

inline const QString kNenchoProgressMessage = QStringLiteral("年末調整の計算中です．．．しばらくお待ち下さい．");

}  // namespace pelkan::yearend
