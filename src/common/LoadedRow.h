#pragma once
// Two clerks on one row: a screen keeps the stored row as it loaded it, and its save compares
// that with the row stored when the save's own write transaction has begun. Where another
// clerk saved the row meanwhile the save writes nothing and asks the clerk whether she wants
// to see the other clerk's row or to keep her own values; nothing is overwritten unasked.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace jet {
class Database;
class Recordset;
}  // namespace jet

namespace pelkan {

class LoadedRow {
public:
    // Nothing was loaded: a save checks nothing against it.
    LoadedRow() = default;
    // The row was looked for and there was none.
    static LoadedRow none();
    // The current row of rs (none when rs is at its end), every column by name.
    static LoadedRow of(const jet::Recordset& rs);
    // The first row of the table whose key columns hold the key values, or none.
    // Throws on an engine error.
    static LoadedRow read(jet::Database& db, const QString& table, const QStringList& keyColumns,
                          const QVariantList& key);

    bool taken() const { return taken_; }
    bool exists() const { return exists_; }
    QVariant value(const QString& column) const { return values_.value(column.toCaseFolded()); }

    // Whether `now` is still this row, on the columns given (every column when none are given):
    // a row that went since is not, nor one that came holding anything (not Null, 0 or empty)
    // in those columns; a column only one of them has is not compared; nothing loaded matches
    // whatever is stored.
    bool matches(const LoadedRow& now, const QStringList& columns = {}) const;

private:
    bool taken_ = false, exists_ = false;
    QHash<QString, QVariant> values_;  // by case-folded name, as Jet matches names
};

// What a save asks when the employee's row was saved by another clerk after the screen loaded
// it; `what` names the data (給与データ), alone when no employee is named (a master). Yes shows
// the other clerk's row, No keeps hers.
QString OtherClerkQuestion(const QString& name, const QString& what);

// The same question of one row of a master, named by `row` as the screen shows it: a value
// written over another clerk's save, over her deletion of the row, or this clerk's deletion of a
// row the other saved meanwhile.
enum class OtherClerkRowWrite { Save, SaveOverGone, Delete };
QString OtherClerkRowQuestion(const QString& row, OtherClerkRowWrite write);

enum class OtherClerkChoice { SeeTheirs, KeepMine };
// Asks the question through askYesNo (true for Yes); without a way to ask, the clerk's values are
// not written over the other's: she is shown theirs.
OtherClerkChoice AskOtherClerk(const std::function<bool(const QString&)>& askYesNo, const QString& name,
                               const QString& what);

}  // namespace pelkan
