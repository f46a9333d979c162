#pragma once
// What the payslip layout editors edit, without widgets: four grids over the salary and bonus
// layout tables, the pick lists of a tab and the checks of a typed cell. The 24/30-item editor
// and the 20-item editor differ only in the profile: the salary ranges, the help text and
// whether opening moves a 20-item layout to 24.
#include "items/ItemTables.h"
#include "items/KyuyoKintaiModel.h"

#include <array>
#include <memory>

namespace pelkan::items {

struct MeisaiProfile {
    int n = 20;                   // salary lines a side
    bool moveTo24 = false;        // opening may move a 20-item salary layout to 24
    bool hideKintaiOnBonus = true;
    bool frameCaption = true;     // the code panel shows the current line's print name
    bool directSalaryPrint = false;  // the salary list reads the layout itself, not P_LIST
    QString helpText;
};
// The 24/30-item editor's profile for the item count and its help text.
MeisaiProfile MeisaiProfile24(int meisaiCount);
// The 20-item editor's profile: always 20 lines a side.
MeisaiProfile MeisaiProfile20();

// Tabs 0, 1 salary pay and deduction; 2, 3 bonus pay and deduction.
inline bool IsBonusTab(int tab) { return tab >= 2; }
inline int TabSide(int tab) { return tab % 2; }
// The grid's last column: 6 on salary tabs, 5 on bonus tabs.
inline int LastMeisaiColumn(int tab) { return IsBonusTab(tab) ? 5 : 6; }

// The four pick lists of a tab.
struct MeisaiCodeLists {
    CodeList keisan, kintai, kazei, kyuyo;
};
// Which list serves a grid column of a tab (3..6); nullptr for a column without one.
const CodeList* ListOfColumn(const MeisaiCodeLists& lists, int tab, int column);
// The grid column a list (0 keisan, 1 kintai, 2 kazei, 3 kyuyo) writes on a tab; -1: none.
int ColumnOfList(int tab, int list);

// The pick lists for a tab, from the item tables: pay or deduction items of the side among the
// first 2P item rows that have a name and an 入力区分 other than 0; named attendance items.
// half is P (20, or 26 with 30 items). A table that cannot be read gives no entries.
MeisaiCodeLists MeisaiCodeListsFor(jet::Database& db, int tab, int half);

inline const QString kDisplayNameTooLong = QStringLiteral("漢字で４文字以内で入力して下さい．");
// The most characters a display name (表示明細) holds, typed or filled from the print name.
inline constexpr int kDisplayNameLength = 4;

// The check of a cell typed into a layout grid (column 0 is never edited).
CellCheck CheckMeisaiCell(const MeisaiCodeLists& lists, int tab, int column, const QString& text);

class MeisaiLayoutModel : public QObject {
    Q_OBJECT
public:
    MeisaiLayoutModel(jet::Database& db, MeisaiProfile profile, QObject* parent = nullptr);

    const MeisaiProfile& profile() const { return profile_; }
    // Completes both tables to their lines (adding only missing numbers), moves a 20-item layout
    // to 24 when the profile asks and the settings call for it, and reads the grids. Failing
    // parts are skipped; errors() tells which.
    void open();
    const QStringList& errors() const { return errors_; }
    bool moveFailed() const { return moveFailed_; }
    ItemRangeModel* grid(int tab) const { return grids_[tab].get(); }

    // The lists of the tab, read afresh (the tab switch).
    const MeisaiCodeLists& fillLists(int tab);
    const MeisaiCodeLists& lists() const { return lists_; }

    CellCheck setCell(int tab, int row, int column, const QString& text);
    bool setCode(int tab, int row, int column, int code);
    QString cellText(int tab, int row, int column) const;

    // The close-time step of the 24/30 editor: the 明細24 column marks the layout as moved.
    // Not when the move of this opening failed (the lines are still where 20 items keep them).
    void markMoved();

Q_SIGNALS:
    void refused(const QString& message);

private:
    jet::Database& db_;
    MeisaiProfile profile_;
    std::array<std::unique_ptr<ui::RecordsetTableModel>, 4> tables_;
    std::array<std::unique_ptr<ItemRangeModel>, 4> grids_;
    MeisaiCodeLists lists_;
    int listsTab_ = 0;
    QStringList errors_;
    bool moveFailed_ = false;
};

}  // namespace pelkan::items
