#include "platform/ui/RecordsetTableModel.h"

#include "platform/db/Convert.h"
#include "platform/db/JetFunctions.h"

#include <cmath>
#include <limits>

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

QVariant RecordsetTableModel::currentKey() { return keyField_.isEmpty() ? QVariant() : rs_.value(keyField_); }

bool RecordsetTableModel::refresh() {
    beginResetModel();
    rows_.clear();
    keys_.clear();
    bookmarks_.clear();
    types_.clear();
    sizes_.clear();
    error_.clear();
    try {
        QString sql = u"SELECT * FROM "_s + bracket(table_);
        if (!keyField_.isEmpty()) sql += u" ORDER BY "_s + bracket(keyField_);
        rs_ = db_.openRecordset(sql, jet::RecordsetType::Dynaset);
        for (const RecordsetColumn& c : columns_) {
            const int i = rs_.fieldIndex(c.field);
            if (i < 0) throw jet::JetError(jet::ErrItemNotFound, c.field + u"がありません。"_s);
            types_ << rs_.fieldType(i);
            sizes_ << rs_[i].size();
        }
        for (; !rs_.eof(); rs_.moveNext()) {
            bookmarks_ << rs_.bookmark();
            rows_ << readCurrent();
            keys_ << currentKey();
        }
    } catch (const jet::JetError& e) {
        rows_.clear();
        keys_.clear();
        bookmarks_.clear();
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
    if (role != Qt::EditRole || !index.isValid() || readOnly_ || !rs_.isOpen()) return false;
    const int row = index.row(), column = index.column();
    const QString& caption = columns_[column].caption.isEmpty() ? columns_[column].field : columns_[column].caption;
    QString why;
    const std::optional<QVariant> typed = converted(column, value, &why);
    if (!typed) {
        Q_EMIT refused(u"「"_s + caption + u"」"_s + why);
        return false;
    }
    if (const CellCheck check = checks_.value(column); check && value.typeId() == QMetaType::QString)
        if (const QString refusal = check(value.toString()); !refusal.isEmpty()) {
            Q_EMIT refused(refusal);
            return false;
        }
    const QVariant& v = *typed;
    const bool adding = isNewRowLine(row);
    if (adding && jet::isNull(v)) return false;  // nothing typed into the new line
    try {
        if (adding) {
            rs_.addNew();
            const QVariant k = keyField_.isEmpty() ? QVariant() : nextKey();
            if (!keyField_.isEmpty()) rs_.setValue(keyField_, k);
            rs_.setValue(columns_[column].field, v);
            rs_.update();
            rs_.setBookmark(rs_.lastModified());
            beginInsertRows({}, row + 1, row + 1);  // the row takes the line; a new line follows
            bookmarks_ << rs_.bookmark();
            rows_ << readCurrent();
            keys_ << currentKey();  // the key column itself may be what was typed
            endInsertRows();
            Q_EMIT dataChanged(this->index(row, 0), this->index(row, int(columns_.size()) - 1));
            Q_EMIT headerDataChanged(Qt::Vertical, row, row + 1);
        } else {
            rs_.setBookmark(bookmarks_[row]);
            rs_.edit();
            rs_.setValue(columns_[column].field, v);
            rs_.update();
            rows_[row] = readCurrent();
            keys_[row] = currentKey();  // an edited key is the row's key from now on
            Q_EMIT dataChanged(index, index);
        }
    } catch (const jet::JetError& e) {
        try {
            if (rs_.editMode() != jet::EditMode::None) rs_.cancelUpdate();
        } catch (const jet::JetError&) {
        }
        Q_EMIT refused(u"「"_s + caption + u"」を保存できませんでした。\n"_s + e.text());
        return false;
    }
    return true;
}

bool RecordsetTableModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || readOnly_ || !rs_.isOpen() || row < 0 || count <= 0 || row + count > recordCount())
        return false;
    for (int r = row + count - 1; r >= row; --r) {
        try {
            rs_.setBookmark(bookmarks_[r]);
            rs_.deleteRecord();
        } catch (const jet::JetError& e) {
            Q_EMIT refused(table_ + u"の行を削除できませんでした。\n"_s + e.text());
            return false;
        }
        beginRemoveRows({}, r, r);
        bookmarks_.removeAt(r);
        rows_.removeAt(r);
        keys_.removeAt(r);
        endRemoveRows();
    }
    return true;
}

}  // namespace pelkan::ui
