#pragma once
// A table model over one table of a database, for a QTableView that edits it in place: the
// data-bound grid of the editing screens. Rows come in key order; a line after the last row
// takes a new row, which gets the next key (the calculations read the bands in key order);
// each committed cell is stored at once; a value its column cannot hold is refused with a
// message. With a question hook set, a write to a row checks, in its own write transaction, that
// the stored row is still the one the grid read (another clerk may have saved or removed it
// meanwhile), and the hook chooses between the other clerk's row and this clerk's value.
#include "platform/db/Database.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

namespace pelkan::ui {

struct RecordsetColumn {
    QString field;
    QString format;   // display format of the engine's Format(); empty: as stored
    QString caption;  // for messages and the horizontal header
};

// A write that met another clerk's save or removal of the row since the grid read it.
struct OtherClerkRow {
    int row = -1;
    QVariantList shown;   // the grid's columns as this grid shows them
    QVariantList stored;  // the grid's columns as stored now; empty when the row went
    bool deleting = false;  // this clerk's write removes the row
    bool gone() const { return stored.isEmpty(); }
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
    // True: the other clerk's row is shown and this write is not made; false: this clerk's
    // value is written over it (a removed row is stored again with it).
    using OtherClerkAsk = std::function<bool(const OtherClerkRow&)>;
    void setOtherClerkAsk(OtherClerkAsk ask) { ask_ = std::move(ask); }
    // Reads the table afresh; false when it cannot be read (error() tells why; no rows then).
    bool refresh();
    const QString& error() const { return error_; }
    const QString& table() const { return table_; }

    int recordCount() const { return int(rows_.size()); }  // without the new-row line
    bool isNewRowLine(int row) const { return !readOnly_ && row == recordCount(); }
    QVariant storedValue(int row, int column) const;  // as read, Null as an invalid QVariant
    QVariant key(int row) const { return keys_.value(row); }
    // Any column of the row as read or last written by this grid, shown or not.
    QVariant loadedValue(int row, const QString& field) const;
    // Stores one column of a written row as a typed cell is stored (the same check); caption
    // names it in a refusal.
    enum class Stored { Yes, Refused, TheirsShown };
    Stored storeField(int row, const QString& field, const QVariant& value, const QString& caption);
    // Further columns that a typed cell of the column stores with it, in the same update, so
    // that they are written together or not at all: worked out from the value being stored
    // and the row as stored at the write (a field of it by name). A written row only.
    using StoredField = std::function<QVariant(const QString& field)>;
    using Alongside = std::function<QList<std::pair<QString, QVariant>>(const QVariant& value, const StoredField& stored)>;
    void setAlongside(int column, Alongside alongside) { alongside_[column] = std::move(alongside); }
    // What setData does with a typed cell, telling also whether the other clerk's row was shown
    // instead (setData is false then, as nothing was written).
    Stored storeCell(int row, int column, const QVariant& typed);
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
    QVariantList readWhole();
    QVariantList shownOf(const QVariantList& whole) const;
    void takeCurrent(int row);  // the recordset's current row becomes the grid's row
    void dropRowLater(int row);
    void forgetRow(int row);
    Stored storeFields(int row, const QString& field, const QVariant& value, const QString& caption, const Alongside& alongside);
    // Sets the field and what goes along with it on the row the recordset is editing.
    void setFields(const QString& field, const QVariant& value, const Alongside& alongside);
    void refuseWrite(const QString& caption, const jet::JetError& e);  // the edit dropped, the user told  // the row leaves the grid, not the table
    // The row as stored now, the recordset left editing it; none when it was removed.
    std::optional<QVariantList> storedNow(int row);
    QVariant currentKey();
    QVariant nextKey();

    jet::Database& db_;
    QString table_;
    QList<RecordsetColumn> columns_;
    QHash<int, CellCheck> checks_;
    QHash<int, Alongside> alongside_;
    QString keyField_;
    bool readOnly_ = false;
    QString error_;
    jet::Recordset rs_;
    QList<jet::FieldType> types_;
    QList<int> sizes_;
    QList<QByteArray> bookmarks_;
    QList<QVariantList> rows_;
    QList<QVariantList> whole_;  // every column of each row, for the other clerk's check
    QList<int> shownFields_;     // the recordset's field of each grid column
    OtherClerkAsk ask_;
    QVariantList keys_;
};

}  // namespace pelkan::ui
