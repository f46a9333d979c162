#include "platform/ui/RecordsetTableModel.h"

#include "platform/db/Convert.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/StoredValue.h"

#include <QMetaObject>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace pelkan::ui {

namespace {

QString bracket(const QString& name) { return u'[' + name + u']'; }

// The whole-number range of a column type; none for the others.
bool wholeRange(jet::FieldType t, double* lo, double* hi) {
    switch (t) {
    case jet::FieldType::Byte: *lo = 0; *hi = 255; return true;
    case jet::FieldType::Integer: *lo = -32768; *hi = 32767; return true;
    case jet::FieldType::Long:
        *lo = double(std::numeric_limits<qint32>::min());
        *hi = double(std::numeric_limits<qint32>::max());
        return true;
    default: return false;
    }
}

}  // namespace

RecordsetTableModel::RecordsetTableModel(jet::Database& db, QString table, QList<RecordsetColumn> columns,
                                         QString keyField, QObject* parent)
    : QAbstractTableModel(parent), db_(db), table_(std::move(table)), columns_(std::move(columns)),
      keyField_(std::move(keyField)) {}

void RecordsetTableModel::setReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    beginResetModel();
    readOnly_ = readOnly;
    endResetModel();
}

QVariantList RecordsetTableModel::readCurrent() {
    QVariantList values;
    for (const RecordsetColumn& c : columns_) values << rs_.value(c.field);
    return values;
}

QVariantList RecordsetTableModel::readWhole() {
    QVariantList values;
    for (int i = 0; i < rs_.fieldCount(); ++i) values << rs_.value(i);
    return values;
}

QVariantList RecordsetTableModel::shownOf(const QVariantList& whole) const {
    QVariantList values;
    for (int i : shownFields_) values << whole.value(i);
    return values;
}

void RecordsetTableModel::takeCurrent(int row) {
    bookmarks_[row] = rs_.bookmark();
    whole_[row] = readWhole();
    rows_[row] = readCurrent();
    keys_[row] = currentKey();  // an edited key is the row's key from now on
    Q_EMIT dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

// Dropped once the cell's editor is closed: the view still holds the row while it commits.
void RecordsetTableModel::dropRowLater(int row) {
    const QByteArray bookmark = bookmarks_.value(row);
    QMetaObject::invokeMethod(
        this,
        [this, bookmark] {
            if (const int r = int(bookmarks_.indexOf(bookmark)); r >= 0) forgetRow(r);
        },
        Qt::QueuedConnection);
}

void RecordsetTableModel::forgetRow(int row) {
    beginRemoveRows({}, row, row);
    bookmarks_.removeAt(row);
    rows_.removeAt(row);
    whole_.removeAt(row);
    keys_.removeAt(row);
    endRemoveRows();
}

void RecordsetTableModel::refuseWrite(const QString& caption, const jet::JetError& e) {
    try {
        if (rs_.editMode() != jet::EditMode::None) rs_.cancelUpdate();
    } catch (const jet::JetError&) {
    }
    Q_EMIT refused(u"「"_s + caption + u"」を保存できませんでした。\n"_s + e.text());
}

QVariant RecordsetTableModel::loadedValue(int row, const QString& field) const {
    if (row < 0 || row >= whole_.size() || !rs_.isOpen()) return {};
    const int i = rs_.fieldIndex(field);
    return i < 0 ? QVariant() : whole_[row].value(i);
}

QVariant RecordsetTableModel::currentKey() { return keyField_.isEmpty() ? QVariant() : rs_.value(keyField_); }

bool RecordsetTableModel::refresh() {
    beginResetModel();
    rows_.clear();
    keys_.clear();
    bookmarks_.clear();
    whole_.clear();
    types_.clear();
    sizes_.clear();
    shownFields_.clear();
    error_.clear();
    try {
        QString sql = u"SELECT * FROM "_s + bracket(table_);
        if (!keyField_.isEmpty()) sql += u" ORDER BY "_s + bracket(keyField_);
        rs_ = db_.openRecordset(sql, jet::RecordsetType::Dynaset);
        for (const RecordsetColumn& c : columns_) {
            const int i = rs_.fieldIndex(c.field);
            if (i < 0) throw jet::JetError(jet::ErrItemNotFound, c.field + u"がありません。"_s);
            shownFields_ << i;
            types_ << rs_.fieldType(i);
            sizes_ << rs_[i].size();
        }
        for (; !rs_.eof(); rs_.moveNext()) {
            bookmarks_ << rs_.bookmark();
            rows_ << readCurrent();
            whole_ << readWhole();
            keys_ << currentKey();
        }
    } catch (const jet::JetError& e) {
        rows_.clear();
        keys_.clear();
        bookmarks_.clear();
        whole_.clear();
        rs_ = jet::Recordset();
        error_ = table_ + u"を開けませんでした。\n"_s + e.text();
    }
    endResetModel();
    return error_.isEmpty();
}

QVariant RecordsetTableModel::storedValue(int row, int column) const {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_.size()) return {};
    return rows_[row][column];
}

int RecordsetTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return recordCount() + ((readOnly_ || !rs_.isOpen()) ? 0 : 1);
}

int RecordsetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordsetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const QVariant v = storedValue(index.row(), index.column());
    if (role == Qt::DisplayRole)
        return jet::isNull(v) ? QVariant() : jet::fn::format(v, columns_[index.column()].format);
    if (role == Qt::EditRole) return jet::isNull(v) ? QString() : jet::fn::format(v, QString()).toString();
    if (role == Qt::TextAlignmentRole && types_.value(index.column()) != jet::FieldType::Text)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags RecordsetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!readOnly_) f |= Qt::ItemIsEditable;
    return f;
}

QVariant RecordsetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return columns_.value(section).caption;
    return isNewRowLine(section) ? u"*"_s : QString();
}

std::optional<QVariant> RecordsetTableModel::converted(int column, const QVariant& typed, QString* why) const {
    QVariant v = typed;
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        if (text.isEmpty()) return QVariant();  // an emptied cell stores Null
        v = text;
    }
    const jet::FieldType type = types_.value(column);
    double lo = 0, hi = 0;
    const bool whole = wholeRange(type, &lo, &hi);
    const auto outOfRange = [&] {
        *why = QString(u"には %1 から %2 までの値を入力してください。"_s)
                   .arg(jet::fn::format(qint64(lo), u"#,##0"_s).toString(), jet::fn::format(qint64(hi), u"#,##0"_s).toString());
        return std::optional<QVariant>();
    };
    if (whole && v.typeId() == QMetaType::QString) {
        // A fraction typed into a whole-number column is refused, never rounded into it.
        try {
            const double real = jet::coerceToField(v, jet::FieldType::Double, 0).toDouble();
            if (std::isfinite(real) && real != std::floor(real)) {
                *why = u"には整数を入力してください。"_s;
                return std::nullopt;
            }
        } catch (const jet::JetError&) {
            // Not a number: the column's own conversion below says so.
        }
    }
    try {
        v = jet::coerceToField(v, type, sizes_.value(column));
    } catch (const jet::JetError& e) {
        if (e.number() == jet::ErrOverflow && whole) return outOfRange();
        *why = e.number() == jet::ErrFieldTooSmall ? u"の文字数が多すぎます。"_s : u"には数値を入力してください。"_s;
        return std::nullopt;
    }
    if (!jet::isNull(v) && whole) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < lo || d > hi) return outOfRange();
    }
    return v;
}

QVariant RecordsetTableModel::nextKey() {
    const QVariant top = db_.scalar(u"SELECT Max("_s + bracket(keyField_) + u") FROM "_s + bracket(table_));
    return jet::isNull(top) ? qint64(1) : top.toLongLong() + 1;
}

bool RecordsetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid()) return false;
    return storeCell(index.row(), index.column(), value) == Stored::Yes;
}

RecordsetTableModel::Stored RecordsetTableModel::storeCell(int row, int column, const QVariant& value) {
    if (readOnly_ || !rs_.isOpen() || row < 0 || row > recordCount() || column < 0 || column >= columns_.size())
        return Stored::Refused;
    const QString& caption = columns_[column].caption.isEmpty() ? columns_[column].field : columns_[column].caption;
    QString why;
    const std::optional<QVariant> typed = converted(column, value, &why);
    if (!typed) {
        Q_EMIT refused(u"「"_s + caption + u"」"_s + why);
        return Stored::Refused;
    }
    if (const CellCheck check = checks_.value(column); check && value.typeId() == QMetaType::QString)
        if (const QString refusal = check(value.toString()); !refusal.isEmpty()) {
            Q_EMIT refused(refusal);
            return Stored::Refused;
        }
    const QVariant& v = *typed;
    if (!isNewRowLine(row)) return storeFields(row, columns_[column].field, v, caption, alongside_.value(column));
    if (jet::isNull(v)) return Stored::Refused;  // nothing typed into the new line
    try {
        rs_.addNew();
        const QVariant k = keyField_.isEmpty() ? QVariant() : nextKey();
        if (!keyField_.isEmpty()) rs_.setValue(keyField_, k);
        rs_.setValue(columns_[column].field, v);
        rs_.update();
        rs_.setBookmark(rs_.lastModified());
        beginInsertRows({}, row + 1, row + 1);  // the row takes the line; a new line follows
        bookmarks_ << rs_.bookmark();
        rows_ << readCurrent();
        whole_ << readWhole();
        keys_ << currentKey();  // the key column itself may be what was typed
        endInsertRows();
        Q_EMIT dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
        Q_EMIT headerDataChanged(Qt::Vertical, row, row + 1);
    } catch (const jet::JetError& e) {
        refuseWrite(caption, e);
        return Stored::Refused;
    }
    return Stored::Yes;
}

namespace {

bool sameRow(const QVariantList& a, const QVariantList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!jet::sameStoredValue(a[i], b[i])) return false;
    return true;
}

}  // namespace

std::optional<QVariantList> RecordsetTableModel::storedNow(int row) {
    try {
        rs_.setBookmark(bookmarks_[row]);
        rs_.edit();  // reads the row as stored now
    } catch (const jet::JetError& e) {
        if (e.number() != jet::ErrRecordDeleted) throw;
        return std::nullopt;
    }
    return readWhole();
}

void RecordsetTableModel::setFields(const QString& field, const QVariant& v, const Alongside& alongside) {
    if (alongside) {
        // Read before the field is set: what goes along is worked out from the row as stored.
        const auto along = alongside(v, [this](const QString& name) { return rs_.value(name); });
        for (const auto& [name, value] : along) rs_.setValue(name, value);
    }
    rs_.setValue(field, v);
}

RecordsetTableModel::Stored RecordsetTableModel::storeField(int row, const QString& field, const QVariant& v, const QString& caption) {
    return storeFields(row, field, v, caption, {});
}

RecordsetTableModel::Stored RecordsetTableModel::storeFields(int row, const QString& field, const QVariant& v,
                                                             const QString& caption, const Alongside& alongside) {
    if (readOnly_ || !rs_.isOpen() || row < 0 || row >= recordCount()) return Stored::Refused;
    try {
        if (!ask_) {
            rs_.setBookmark(bookmarks_[row]);
            rs_.edit();
            setFields(field, v, alongside);
            rs_.update();
            takeCurrent(row);
            return Stored::Yes;
        }
        for (QVariantList expected = whole_[row];;) {
            std::optional<QVariantList> now;
            {
                // The check and the write in one write transaction: nobody else writes between.
                jet::Transaction tx(db_);
                now = storedNow(row);
                if (now && sameRow(expected, *now)) {
                    setFields(field, v, alongside);
                    rs_.update();
                    takeCurrent(row);
                    tx.commit();
                    return Stored::Yes;
                }
                if (now) rs_.cancelUpdate();
            }
            // Asked with no transaction open: nobody waits on this clerk's answer.
            if (ask_({row, shownOf(whole_[row]), now ? shownOf(*now) : QVariantList(), false})) {
                if (now) {
                    rs_.setBookmark(bookmarks_[row]);
                    takeCurrent(row);
                } else {
                    dropRowLater(row);
                }
                return Stored::TheirsShown;
            }
            if (now) {
                expected = *now;  // her value over the row as she was told of it
                continue;
            }
            // Removed by the other clerk: the row as this grid shows it comes back with her value.
            jet::Transaction tx(db_);
            rs_.addNew();
            for (int i = 0; i < rs_.fieldCount(); ++i) rs_.setValue(i, whole_[row].value(i));
            setFields(field, v, alongside);
            rs_.update();
            rs_.setBookmark(rs_.lastModified());
            takeCurrent(row);
            tx.commit();
            return Stored::Yes;
        }
    } catch (const jet::JetError& e) {
        refuseWrite(caption, e);
        return Stored::Refused;
    }
}

bool RecordsetTableModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || readOnly_ || !rs_.isOpen() || row < 0 || count <= 0 || row + count > recordCount())
        return false;
    for (int r = row + count - 1; r >= row; --r) {
        bool kept = false;
        try {
            if (!ask_) {
                rs_.setBookmark(bookmarks_[r]);
                rs_.deleteRecord();
            }
            for (QVariantList expected = whole_[r]; ask_;) {
                std::optional<QVariantList> now;
                {
                    jet::Transaction tx(db_);
                    now = storedNow(r);
                    if (!now) break;  // gone already, as the clerk wants it
                    rs_.cancelUpdate();
                    if (sameRow(expected, *now)) {
                        rs_.setBookmark(bookmarks_[r]);
                        rs_.deleteRecord();
                        tx.commit();
                        break;
                    }
                }
                if (ask_({r, shownOf(whole_[r]), shownOf(*now), true})) {
                    rs_.setBookmark(bookmarks_[r]);
                    takeCurrent(r);
                    kept = true;
                    break;
                }
                expected = *now;
            }
        } catch (const jet::JetError& e) {
            Q_EMIT refused(table_ + u"の行を削除できませんでした。\n"_s + e.text());
            return false;
        }
        if (!kept) forgetRow(r);
    }
    return true;
}

}  // namespace pelkan::ui
