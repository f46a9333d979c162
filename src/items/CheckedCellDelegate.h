#pragma once
// The edit of a grid cell handed to a check before it is stored: a refused text opens the cell
// again with that text, so the user corrects it rather than loses it. Nothing typed: nothing written.
#include "platform/ui/CellEditDelegate.h"

#include <QPersistentModelIndex>
#include <functional>
#include <optional>

class QTableView;

namespace pelkan::items {

class CheckedCellDelegate : public ui::CellEditDelegate {
public:
    // check: stores the text when it is good; true when it is refused (the cell stays in edit).
    using Check = std::function<bool(const QModelIndex& index, const QString& text)>;
    CheckedCellDelegate(QTableView* view, Check check);

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QTableView* view_;
    Check check_;
    mutable std::optional<QString> pending_;
    mutable QPersistentModelIndex pendingIndex_;
};

// The grid settings the item and layout editors share: no row header, fixed row heights, Tab
// leaves the grid, editing by typing or double-click.
void SetupItemGrid(QTableView* grid);

}  // namespace pelkan::items
