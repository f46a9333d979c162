#include "common/LoadedRow.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Types.h"

namespace pelkan {

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

bool isWhole(const QVariant& v) { return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float; }

}  // namespace

bool SameStoredValue(const QVariant& a, const QVariant& b) {
    const bool na = jet::isNull(a), nb = jet::isNull(b);
    if (na || nb)
        return na == nb;
    if (isNumber(a) && isNumber(b)) {
        if (isWhole(a) && isWhole(b))
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();  // a change of case is a change
    return a == b;
}

LoadedRow LoadedRow::none() {
    LoadedRow r;
    r.taken_ = true;
    return r;
}

LoadedRow LoadedRow::of(const jet::Recordset& rs) {
    LoadedRow r = none();
    if (rs.eof() || rs.bof())
        return r;
    r.exists_ = true;
    for (int i = 0; i < rs.fieldCount(); ++i)
        r.values_.insert(rs.fieldName(i).toCaseFolded(), rs.value(i));
    return r;
}

LoadedRow LoadedRow::read(jet::Database& db, const QString& table, const QStringList& keyColumns,
                          const QVariantList& key) {
    QStringList where;
    for (const QString& k : keyColumns)
        where << QStringLiteral("[%1] = ?").arg(k);
    const jet::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE %2").arg(table, where.join(QStringLiteral(" AND "))),
        jet::RecordsetType::Snapshot, key);
    return of(rs);
}

bool LoadedRow::matches(const LoadedRow& now, const QStringList& columns) const {
    if (!taken_)
        return true;
    if (!exists_ && now.exists_ && !columns.isEmpty()) {
        // A row that came holding nothing in these columns (the year-end run adds its zeros)
        // carries nothing anybody typed there.
        for (const QString& c : columns) {
            const QVariant v = now.values_.value(c.toCaseFolded());
            if (!jet::isNull(v) && !SameStoredValue(v, 0) && !SameStoredValue(v, QString()))
                return false;
        }
        return true;
    }
    if (exists_ != now.exists_)
        return false;
    if (!exists_)
        return true;
    if (columns.isEmpty()) {
        for (auto it = values_.cbegin(); it != values_.cend(); ++it)
            if (!SameStoredValue(it.value(), now.values_.value(it.key())))
                return false;
        return true;
    }
    for (const QString& c : columns) {
        const QString k = c.toCaseFolded();
        // A column the table gained or lost meanwhile is the schema's change, not a clerk's.
        const auto was = values_.constFind(k), is = now.values_.constFind(k);
        if (was != values_.cend() && is != now.values_.cend() && !SameStoredValue(*was, *is))
            return false;
    }
    return true;
}

QString OtherClerkQuestion(const QString& name, const QString& what) {
    const QString subject = name.isEmpty() ? what : name + QStringLiteral("さんの") + what;
    return QStringLiteral("%1は、この画面に表示した後で、他の画面または他のパソコンから保存されています。\r\n\r\n"
                          "「はい」：他で保存された内容を表示します（この画面で入力した内容は保存しません）。\r\n"
                          "「いいえ」：この画面で入力した内容で保存します（他で保存された内容は置き換わります）。\r\n\r\n"
                          "他で保存された内容を表示しますか？")
        .arg(subject);
}

OtherClerkChoice AskOtherClerk(const std::function<bool(const QString&)>& askYesNo, const QString& name,
                               const QString& what) {
    if (!askYesNo || askYesNo(OtherClerkQuestion(name, what)))
        return OtherClerkChoice::SeeTheirs;
    return OtherClerkChoice::KeepMine;
}

}  // namespace pelkan
