#include "staff/ListGrid.h"

#include "common/MsgBox.h"
#include "common/OtherClerkGrid.h"
#include "common/TableNames.h"

namespace pelkan::staff {

ListGrid::ListGrid(jet::Database& db, const QString& where, const QList<ui::RecordsetColumn>& columns, QSet<int> editable,
                   QObject* parent)
    : QSortFilterProxyModel(parent),
      model_(std::make_unique<ui::RecordsetTableModel>(db, tables::KyuyoMaster, columns, QStringLiteral("職員ID"))),
      editable_(std::move(editable)) {
    model_->refresh();
    setSourceModel(model_.get());
    // A value its column cannot take is told, naming the column; the cell keeps what it held.
    connect(model_.get(), &ui::RecordsetTableModel::refused, this, [](const QString& why) { ShowMsg(why); });
    AskOtherClerkOnRows(*model_, [where](const ui::OtherClerkRow& r) { return OtherClerkRowLabel(where, r); });
}

void ListGrid::setIds(const QList<qint32>& ids) {
    ids_ = QSet<qint32>(ids.begin(), ids.end());
    model_->refresh();
    invalidateFilter();
}

bool ListGrid::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (model_->isNewRowLine(sourceRow)) return false;
    return ids_.contains(qint32(model_->key(sourceRow).toLongLong()));
}

Qt::ItemFlags ListGrid::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    if (!editable_.contains(index.column())) f &= ~Qt::ItemIsEditable;
    return f;
}

QVariant ListGrid::stored(int row, int column) const {
    return model_->storedValue(mapToSource(this->index(row, column)).row(), column);
}

bool ListGrid::store(int row, int column, const QVariant& value) {
    return QSortFilterProxyModel::setData(this->index(row, column), value, Qt::EditRole);
}

bool ListGrid::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !editable_.contains(index.column())) return false;
    const QVariant old = stored(index.row(), index.column());
    if (!store(index.row(), index.column(), value)) return false;
    if (afterUpdate) afterUpdate(index.row(), index.column(), old);
    return true;
}

}  // namespace pelkan::staff
