#include "items/CheckedCellDelegate.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTimer>

namespace pelkan::items {

CheckedCellDelegate::CheckedCellDelegate(QTableView* view, Check check)
    : ui::CellEditDelegate(view), view_(view), check_(std::move(check)) {}

void CheckedCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (pending_ && pendingIndex_ == index) {
        if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            e->setText(*pending_);
            pending_.reset();
            return;
        }
    }
    ui::CellEditDelegate::setEditorData(editor, index);
}

void CheckedCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e) return;
    const QString text = e->text();
    if (text == index.data(Qt::EditRole).toString()) return;
    if (!check_(index, text)) return;
    pending_ = text;
    pendingIndex_ = index;
    QPointer<QTableView> view = view_;
    const QPersistentModelIndex at = index;
    QTimer::singleShot(0, view, [view, at] {
        if (!view || !at.isValid()) return;
        view->setCurrentIndex(at);
        view->edit(at);
    });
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
