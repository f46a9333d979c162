#pragma once
// The edit of a grid cell handed to a check before it is stored: a refused text opens the cell
// again with that text, so the user corrects it rather than loses it. Nothing typed: nothing written.
#include "platform/ui/CellEditDelegate.h"

#include <functional>

class QTableView;

namespace pelkan::items {

class CheckedCellDelegate : public ui::RefusedTextReopens {
public:
    // check: stores the text when it is good; true when it is refused (the cell stays in edit).
    using Check = std::function<bool(const QModelIndex& index, const QString& text)>;
    CheckedCellDelegate(QTableView* view, Check check);

protected:
    bool refuses(QAbstractItemModel* model, const QModelIndex& index, const QString& text) const override;

private:
    Check check_;
};

// The grid settings the item and layout editors share: no row header, fixed row heights, Tab
// leaves the grid, editing by typing or double-click.
void SetupItemGrid(QTableView* grid);

}  // namespace pelkan::items
