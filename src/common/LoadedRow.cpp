#include "common/LoadedRow.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/StoredValue.h"
#include "platform/db/Types.h"

namespace pelkan {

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
    const int n = rs.fieldCount();
    r.values_.reserve(n);
    // The names folded once for the columns met before: a screen's saves read the same table.
    thread_local QStringList names, folded;
    if (names.size() < n) {
        names.resize(n);
        folded.resize(n);
    }
    for (int i = 0; i < n; ++i) {
        if (QString name = rs.fieldName(i); name != names[i]) {
            folded[i] = name.toCaseFolded();
            names[i] = std::move(name);
        }
        r.values_.insert(folded[i], rs.value(i));
    }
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
            if (!jet::isNull(v) && !jet::sameStoredValue(v, 0) && !jet::sameStoredValue(v, QString()))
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
            if (!jet::sameStoredValue(it.value(), now.values_.value(it.key())))
                return false;
        return true;
    }
    for (const QString& c : columns) {
        const QString k = c.toCaseFolded();
        // A column the table gained or lost meanwhile is the schema's change, not a clerk's.
        const auto was = values_.constFind(k), is = now.values_.constFind(k);
        if (was != values_.cend() && is != now.values_.cend() && !jet::sameStoredValue(*was, *is))
            return false;
    }
    return true;
}

namespace {

QString question(const QString& subject, const QString& happened, const QString& yes, const QString& no,
                 const QString& shown = QStringLiteral("他で保存された内容")) {
    return QStringLiteral("%1は、この画面に表示した後で、他の画面または他のパソコンから%2。\r\n\r\n"
                          "「はい」：%3\r\n"
                          "「いいえ」：%4\r\n\r\n"
                          "%5を表示しますか？")
        .arg(subject, happened, yes, no, shown);
}

}  // namespace

QString OtherClerkQuestion(const QString& name, const QString& what) {
    return OtherClerkRowQuestion(name.isEmpty() ? what : name + QStringLiteral("さんの") + what, OtherClerkRowWrite::Save);
}

QString OtherClerkRowQuestion(const QString& row, OtherClerkRowWrite write) {
    switch (write) {
    case OtherClerkRowWrite::SaveOverGone:
        return question(row, QStringLiteral("削除されています"),
                        QStringLiteral("削除された後の内容を表示します（この画面で入力した内容は保存しません）。"),
                        QStringLiteral("この画面の行に入力した内容を加えて登録し直します。"),
                        QStringLiteral("削除された後の内容"));
    case OtherClerkRowWrite::Delete:
        return question(row, QStringLiteral("保存されています"),
                        QStringLiteral("他で保存された内容を表示します（この行は削除しません）。"),
                        QStringLiteral("この行を削除します（他で保存された内容も削除されます）。"));
    case OtherClerkRowWrite::Save: break;
    }
    return question(row, QStringLiteral("保存されています"),
                    QStringLiteral("他で保存された内容を表示します（この画面で入力した内容は保存しません）。"),
                    QStringLiteral("この画面で入力した内容で保存します（他で保存された内容は置き換わります）。"));
}

OtherClerkChoice AskOtherClerk(const std::function<bool(const QString&)>& askYesNo, const QString& name,
                               const QString& what) {
    if (!askYesNo || askYesNo(OtherClerkQuestion(name, what)))
        return OtherClerkChoice::SeeTheirs;
    return OtherClerkChoice::KeepMine;
}

}  // namespace pelkan
