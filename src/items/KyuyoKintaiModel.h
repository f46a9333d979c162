#pragma once
// What the pay and attendance item editor edits, without widgets: the three item grids over
// the item tables (a range of item numbers each) and the six unit-price rules.
#include "common/LoadedRow.h"
#include "items/ItemTables.h"
#include "platform/db/Database.h"
#include "platform/ui/RecordsetTableModel.h"

#include <QSortFilterProxyModel>
#include <array>
#include <functional>
#include <memory>

namespace pelkan::items {

// One grid's rows: the rows of a table whose number lies in [lo, hi], no line for new rows,
// the number column never editable.
class ItemRangeModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    ItemRangeModel(int lo, int hi, QObject* parent = nullptr) : QSortFilterProxyModel(parent), lo_(lo), hi_(hi) {}
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    ui::RecordsetTableModel* table() const { return static_cast<ui::RecordsetTableModel*>(sourceModel()); }
    // Stores the value (Null as an invalid QVariant) unless the cell already holds it, so that
    // an unchanged cell is never written again. Refused: the table said why; TheirsShown: another
    // clerk had saved the row meanwhile and this clerk chose to see hers.
    ui::RecordsetTableModel::Stored writeIfChanged(int row, int column, const QVariant& value);
    // Stores an accepted check's value: refused by the table, the check is refused; where the
    // other clerk's row is shown instead, no pick list follows the text that was not stored.
    void storeChecked(int row, int column, CellCheck& c);
    // Turns on the check of another clerk's write; `where` names the grid in the question.
    void askOtherClerk(const QString& where);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int lo_, hi_;
};

// A unit-price rule as the page shows it: the four boxes' texts and the chosen rounding (-1: none).
struct TankaRule {
    std::array<QString, 4> suti;
    int hasu = -1;
    QString unlisted;  // a stored rounding the list does not offer, as stored; empty when none
};

// The rules in the order of their IDs 1..6.
inline constexpr int kTankaRuleCount = 6;

// "###0.#0" for rules 1-4, "##0.#0" for 5 and 6: the same digits, at least two decimals.
QString FormatTankaValue(Currency v);

class KyuyoKintaiModel : public QObject {
    Q_OBJECT
public:
    KyuyoKintaiModel(jet::Database& db, int meisaiCount, QObject* parent = nullptr);

    int half() const { return half_; }
    int meisaiCount() const { return meisaiCount_; }
    // The help text of the screen for the item count.
    QString helpText() const;

    // Completes the item tables and reads the grids; a part that fails is skipped and its
    // reason kept in errors().
    void open();
    const QStringList& errors() const { return errors_; }
    ItemRangeModel* grid(ItemPage page) const { return grids_[int(page)].get(); }

    // A cell typed into a grid: checked, then stored when accepted. The row is a grid row.
    CellCheck setCell(ItemPage page, int row, int column, const QString& text);
    // A code chosen in a pick list, written into its column of the row (a change only).
    bool setCode(ItemPage page, int row, int column, int code);
    QString cellText(ItemPage page, int row, int column) const;

    // The unit-price rules: read (missing rows added) and written in one transaction.
    void showTankaJoken();
    TankaRule& rule(int id) { return rules_[id - 1]; }
    const TankaRule& rule(int id) const { return rules_[id - 1]; }
    // Empty text when every box reads as a number (empty boxes store 0); otherwise the message
    // naming the first box that does not, and nothing is written.
    QString checkTankaJoken() const;
    // Writes all six rows or none: Refused with the reason in why. Where another clerk saved a
    // rule since they were read, nothing is written and the clerk is asked through askYesNo
    // (Yes: see hers): TheirsShown, the rules read again; or hers are written over them.
    enum class RulesSaved { Yes, Refused, TheirsShown };
    RulesSaved saveTankaJoken(QString* why, const std::function<bool(const QString&)>& askYesNo);

Q_SIGNALS:
    void refused(const QString& message);

private:
    jet::Database& db_;
    int meisaiCount_, half_;
    std::array<std::unique_ptr<ui::RecordsetTableModel>, 3> tables_;
    std::array<std::unique_ptr<ItemRangeModel>, 3> grids_;
    std::array<TankaRule, kTankaRuleCount> rules_;
    std::array<LoadedRow, kTankaRuleCount> loadedRules_;  // as read or last written, for the other clerk's check
    QStringList errors_;
};

}  // namespace pelkan::items
