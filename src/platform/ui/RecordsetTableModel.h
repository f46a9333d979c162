#pragma once
// A table model over one table of a database, for a QTableView that edits it in place: the
// data-bound grid of the editing screens. Rows come in key order; a line after the last row
// takes a new row, which gets the next key (the calculations read the bands in key order);
// each committed cell is stored at once; a value its column cannot hold is refused with a
// message.
#include "platform/db/Database.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace pelkan::ui {

struct RecordsetColumn {
    QString field;
    QString format;   // display format of the engine's Format(); empty: as stored
    QString caption;  // for messages and the horizontal header
};

class RecordsetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RecordsetTableModel(jet::Database& db, QString table, QList<RecordsetColumn> columns,
                        QString keyField = QStringLiteral("ID"), QObject* parent = nullptr);

    void setReadOnly(bool readOnly);
    // A check of the owner's on a column's typed text, beyond what the column can hold: the
    // message that refuses it, or empty. A refused text stores nothing.
    using CellCheck = std::function<QString(const QString& typed)>;
    void setCellCheck(int column, CellCheck check) { checks_[column] = std::move(check); }
    bool readOnly() const { return readOnly_; }
    // Reads the table afresh; false when it cannot be read (error() tells why; no rows then).
    bool refresh();
    const QString& error() const { return error_; }
    const QString& table() const { return table_; }

    int recordCount() const { return int(rows_.size()); }  // without the new-row line
    bool isNewRowLine(int row) const { return !readOnly_ && row == recordCount(); }
    QVariant storedValue(int row, int column) const;  // as read, Null as an invalid QVariant
    QVariant key(int row) const { return keys_.value(row); }
    int rowOfKey(const QVariant& key) const { return int(keys_.indexOf(key)); }  // -1 when none

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Deletes the rows from the table at once (the new-row line is no row).
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

Q_SIGNALS:
    void refused(const QString& message);

private:
    // The typed value as its column stores it; none when the column cannot hold it.
    std::optional<QVariant> converted(int column, const QVariant& typed, QString* why) const;
    QVariantList readCurrent();
    QVariant currentKey();
    QVariant nextKey();

    jet::Database& db_;
    QString table_;
    QList<RecordsetColumn> columns_;
    QHash<int, CellCheck> checks_;
    QString keyField_;
    bool readOnly_ = false;
    QString error_;
    jet::Recordset rs_;
    QList<jet::FieldType> types_;
    QList<int> sizes_;
    QList<QByteArray> bookmarks_;
    QList<QVariantList> rows_;
    QVariantList keys_;
};

}  // namespace pelkan::ui
