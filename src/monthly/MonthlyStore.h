#pragma once
// The storage of the monthly pay rows 給与（月次）: one row per employee and month of the
// processing year, keyed by (職員ID, 計算月). Rows are read, written and deleted by both key
// columns, a whole row at a time.
#include "common/ClosedPeriod.h"
#include "common/LoadedRow.h"
#include "monthly/rules/MonthlyData.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

namespace jet {
class Database;
}

namespace pelkan::monthly {

// True when writing `gathered` would leave the stored row as it is: every column the save
// writes holds the same value.
bool SameAsStored(const MonthlyRow& gathered, const MonthlyRow& stored);

// The stored row of the employee and month with P pay and deduction columns, found only when
// the employee also has a pay master row, as the screen reads it. Null amounts read as 0.
// Throws on an engine error.
std::optional<MonthlyRow> LoadMonthlyRow(jet::Database& db, qint32 syokuinId, int month, int p);

struct SaveOutcome {
    bool written = false;
    QString error;  // empty when the row was written
    // Another clerk saved the row after it was loaded: nothing was written.
    bool otherClerk = false;
    // A close ran since the screen was opened: nothing was written, nor may anything be.
    ClosedSince closed = ClosedSince::No;
    // The row as stored after the write, or as the other clerk left it.
    LoadedRow stored;
};

// Writes the row in one transaction: the row of (職員ID, 計算月) is updated when it exists,
// else one row is added, and in the same transaction the employee's year-end row is marked
// "未調整" (unless markNencho is false). Any failure leaves both as they were and says why. With a loaded row taken, the stored row must still be that one on the
// columns written, or nothing is written (otherClerk). With the period the screen was opened in,
// nothing is written once a close has moved it on or locked the row (closed).
SaveOutcome SaveMonthlyRow(jet::Database& db, const MonthlyRow& row, bool markNencho = true,
                           const LoadedRow& loaded = {}, const std::optional<ProcessingPeriod>& opened = {});
// The stored row of the employee and month as a save compares it. Throws on an engine error.
LoadedRow ReadKeyedRow(jet::Database& db, const QString& table, qint32 syokuinId, int month);

// Told of every row SaveKeyedRow commits (the monthly and the bonus rows alike) while it lives,
// the watches in the order they were made: a batch notes how far it stored the moment a row is.
class RowSavedWatch {
public:
    explicit RowSavedWatch(std::function<void()> saved);
    ~RowSavedWatch();
    RowSavedWatch(const RowSavedWatch&) = delete;
    RowSavedWatch& operator=(const RowSavedWatch&) = delete;
    static void tellAll();

private:
    std::function<void()> saved_;
};

// The columns of one row by name, in the order they are written.
using RowColumns = QList<std::pair<QString, QVariant>>;
// The write of one row of a table keyed by (職員ID, 計算月), the monthly and the bonus rows
// alike: found by the key alone, updated or added with (markNencho) the year-end row marked
// "未調整", the two in one transaction; with a loaded row taken, only while the stored row is still it;
// with the period the screen was opened in, only while no close has ended it (checked first: a
// close is no other clerk's save to choose over).
SaveOutcome SaveKeyedRow(jet::Database& db, const QString& table, qint32 syokuinId, int month,
                         const RowColumns& columns, bool markNencho = true, const LoadedRow& loaded = {},
                         const std::optional<ProcessingPeriod>& opened = {});
// A decimal for a DOUBLE column, through its decimal text (20.3 as the double nearest 20.3).
QVariant DecimalColumnValue(Currency d);
// An empty text as Null.
QVariant TextOrNull(const QString& s);

// Deletes the employee's row of the month, when there is one.
void DeleteMonthlyRow(jet::Database& db, qint32 syokuinId, int month);

// What closed since a screen opened in `opened` loaded the row of (職員ID, 計算月) of the table
// as `loaded`: the period moved on, or, for the pay and bonus rows, the close locked the row (a row
// loaded locked is a forced edit of the clerk's own choosing). Read inside the caller's
// transaction. Throws on an engine error.
ClosedSince ClosedSinceLoad(jet::Database& db, const QString& table, qint32 syokuinId, int month,
                            const LoadedRow& loaded, const ProcessingPeriod& opened);
// Deletes the row of (職員ID, 計算月) in one transaction, unless (with the period the screen was
// opened in) a close came since: then nothing is deleted and what closed is given. Throws on an
// engine error.
ClosedSince DeleteKeyedRow(jet::Database& db, const QString& table, qint32 syokuinId, int month,
                           const LoadedRow& loaded, const std::optional<ProcessingPeriod>& opened);

// What the screen of one employee's row (the monthly and the bonus screen) gives its save and
// its delete: whom and what they name, how to ask and tell, and its two ways of ending.
struct ShownRowScreen {
    QString name;  // the employee, as the questions and messages name her
    QString what;  // 「給与データ」, 「賞与データ」
    std::function<bool(const QString&)> askYesNo;
    std::function<void(const QString&)> tell;
    std::function<void()> showTheirs;   // the row shown again as another clerk stored it
    std::function<void()> clearScreen;  // nobody shown: the entries can never be stored
    std::function<void()> changed;      // after either, when set: what the screen shows changed
};
// The save of the shown row: `write` writes over the row as it was loaded. When another clerk
// saved the row since, the clerk is asked; seeing hers writes nothing, keeping her own writes it
// over the row as she was told of it. A close found since the load is told and the screen
// cleared; a failed write is told with its reason. True when written, `loaded` then the row as
// stored.
bool SaveShownRow(const std::function<SaveOutcome(const LoadedRow& over)>& write, LoadedRow& loaded,
                  const std::optional<ProcessingPeriod>& opened, const ShownRowScreen& screen);
// The delete of the shown row of (職員ID, 計算月), when it has an ID: a close found since the load
// is told and the screen cleared, a failure told with its reason. True when the row is gone (or
// there was none to delete).
bool DeleteShownRow(jet::Database& db, const QString& table, std::optional<qint32> syokuinId, int month,
                    const LoadedRow& loaded, const std::optional<ProcessingPeriod>& opened, const ShownRowScreen& screen);
// What a screen tells the user when it does not save an employee's row whose income tax was not
// computed (the reason given), the monthly and the bonus row alike.
QString NoTaxSaveRefusal(const QString& name, const QString& why);

}  // namespace pelkan::monthly
