#pragma once
// What the year-end calculation reads and writes: the year-end tables of the processing year, the
// deduction amounts, the settlement items, the staff and family records, the year's salary and
// bonus sums, the year-end rows and the December rows. Each reader takes an employee or, for the
// batch, every employee at once with the same rows.
#include "platform/db/Bulk.h"
#include "yearend/rules/NenchoRules.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace jet {
class Database;
}

namespace pelkan::yearend {

// The year copies of 年調所得控除後 and 年調年税額 and the shared 年調計算基準額.
NenchoTables LoadNenchoTables(jet::Database& kyuyo, int year);
// Why the year's tables cannot serve the year-end: rows recorded for another period, or a table
// without rows (named, with the editor that fills it); empty when they can.
QString NenchoTablesProblem(jet::Database& kyuyo, const NenchoTables& t, int year);
// 年調基礎・扶養等控除額 ID 1; the amounts given stay when there is no such row. A value that is
// empty or no number is an error.
NenchoKojo LoadNenchoKojo(jet::Database& kyuyo, const NenchoKojo& current);
// The refund item and the deduction-total item of the settlement's payslip layout.
SettleItems LoadNenchoMeisai(jet::Database& kyuyo, bool bonus);

// 基本情報 with 計算区分, and 家族区分 with 本人区分; all employees when id is none.
QHash<qint32, StaffRecord> LoadStaff(jet::Database& syokuin, std::optional<qint32> id = {});
QHash<qint32, FamilyData> LoadFamily(jet::Database& syokuin, std::optional<qint32> id = {});

// The sums of one employee's rows of a year table.
struct YearSums {
    qint64 kazei = 0;    // 課税対象額
    qint64 syaho = 0;    // 社会保険計
    qint64 zei = 0;      // 所得税
    int lastMonth = 0;   // the latest 計算月; 0 without rows
    QString name;        // 氏名 of the rows (the greatest, when they differ)
};
QHash<qint32, YearSums> LoadYearSums(jet::Database& kyuyo, const QString& table, std::optional<qint32> id = {});
// The year's rows of both tables for the batch, each table read once: every employee's salary
// and bonus sums and, from the settlement table (賞与 or 給与（月次）), the December rows with
// the deduction lines given. The name of the rows is read only for the employees needsName says.
struct YearRows {
    QHash<qint32, YearSums> kyuyo, syoyo;
    QHash<qint32, DecemberRow> december;
};
YearRows LoadYearRows(jet::Database& kyuyo, bool bonus, const QList<int>& lines,
                      const std::function<bool(qint32)>& needsName);

// A column of the year-end rows: its name, found once, gives it a place of its own in every
// row, so that the calculation reads and sets a column without looking its name up.
class NenchoColumn {
public:
    explicit NenchoColumn(const QString& name);
    int slot() const { return slot_; }
    // The place of a name already given one; -1 for a name no row has held.
    static int slotOf(const QString& name);
    static const QString& nameOf(int slot);
    // How many names have been given a place.
    static int count();

private:
    int slot_;
};

// A year-end row as stored (column → value), or a new one. A column neither read nor set is
// Null.
class NenchoRow {
public:
    bool exists = false;

    // The value in a place: Null for a column the row has not held.
    const QVariant& at(int slot) const;
    QVariant value(const QString& column) const { return at(NenchoColumn::slotOf(column)); }
    QVariant value(const NenchoColumn& column) const { return at(column.slot()); }
    qint64 amount(const QString& column) const;  // Null or no number: 0
    qint64 amount(const NenchoColumn& column) const;
    // Sets a column to store.
    void set(const QString& column, QVariant v) { set(NenchoColumn(column), std::move(v)); }
    void set(const NenchoColumn& column, QVariant v);
    // Takes a column's value as it is stored: nothing to write.
    void hold(const NenchoColumn& column, QVariant v) { cell(column.slot()).value = std::move(v); }
    // The places of the columns to store, in the order they were first set.
    const QList<int>& written() const { return written_; }
    void clearWritten();

private:
    struct Cell {
        QVariant value;
        bool written = false;
    };
    Cell& cell(int slot);
    QList<Cell> cells_;  // by place
    QList<int> written_;
};
// Every column, or only those of columns that the table has (the others read as Null).
QHash<qint32, NenchoRow> LoadNenchoRows(jet::Database& kyuyo, std::optional<qint32> id = {},
                                        const QStringList& columns = {});
// Stores the written columns of the row: a new row is added, an existing one updated.
void SaveNenchoRow(jet::Database& kyuyo, qint32 id, const NenchoRow& row);

// The December rows of the settlement table (賞与 or 給与（月次）), with the deduction lines
// given (the settlement reads no others).
// The columns 控除<line> of the December table (the salary's, or the bonus's) that it lacks.
QStringList MissingDecemberColumns(jet::Database& kyuyo, bool bonus, const QList<int>& lines);
QHash<qint32, DecemberRow> LoadDecemberRows(jet::Database& kyuyo, bool bonus, std::optional<qint32> id,
                                            const QList<int>& lines);
// Writes the settled lines, the total, net pay and the split of the employee's December row.
void SaveDecemberRow(jet::Database& kyuyo, bool bonus, qint32 id, const DecemberRow& row, const QList<int>& lines);

// SaveNenchoRow and SaveDecemberRow for row after row: each statement is prepared once while
// its columns stay the same.
class NenchoWriter {
public:
    explicit NenchoWriter(jet::Database& kyuyo) : kyuyo_(kyuyo) {}
    void saveRow(qint32 id, const NenchoRow& row);
    void saveDecember(bool bonus, qint32 id, const DecemberRow& row, const QList<int>& lines);

private:
    jet::Database& kyuyo_;
    jet::Statement row_, december_;
    bool rowExists_ = false, decemberBonus_ = false;
    QList<int> rowSlots_;
    QList<int> decemberLines_;
};

// The columns the user types on the year-end input screen and those that carry the housing
// loans into the next year; a row holding any of them is never purged.
bool HoldsDeclarations(const NenchoRow& row);
// The columns HoldsDeclarations reads.
const QStringList& DeclarationColumns();
// The result columns of the calculation, cleared on a kept row.
const QStringList& ResultColumns();

}  // namespace pelkan::yearend
