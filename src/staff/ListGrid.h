#pragma once
// The grid of the two lists: the pay master table model of the recordset grid, narrowed to the
// listed employees (in number order) with only some columns open to the user.
#include "platform/ui/RecordsetTableModel.h"

#include <QSet>
#include <QSortFilterProxyModel>
#include <functional>
#include <memory>

namespace pelkan::staff {

class ListGrid : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // where: the list as the question about another clerk's save of a row names it (its title);
    // the first two columns name the employee (職員ID, 氏名).
    ListGrid(jet::Database& db, const QString& where, const QList<ui::RecordsetColumn>& columns, QSet<int> editable,
             QObject* parent = nullptr);
    void setIds(const QList<qint32>& ids);
    ui::RecordsetTableModel* table() const { return model_.get(); }
    // Called after a cell of the user was stored, with the proxy row and column.
    std::function<void(int row, int column, const QVariant& old)> afterUpdate;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant stored(int row, int column) const;
    bool store(int row, int column, const QVariant& value);  // without afterUpdate

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::unique_ptr<ui::RecordsetTableModel> model_;
    QSet<int> editable_;
    QSet<qint32> ids_;
};

}  // namespace pelkan::staff
