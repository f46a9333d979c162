#include "items/CheckedCellDelegate.h"

#include <QHeaderView>
#include <QTableView>

namespace pelkan::items {

CheckedCellDelegate::CheckedCellDelegate(QTableView* view, Check check)
    : ui::RefusedTextReopens(view), check_(std::move(check)) {}

bool CheckedCellDelegate::refuses(QAbstractItemModel*, const QModelIndex& index, const QString& text) const {
    return check_(index, text);
}

void SetupItemGrid(QTableView* grid) {
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setTabKeyNavigation(false);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

}  // namespace pelkan::items
