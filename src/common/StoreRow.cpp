#include "common/StoreRow.h"

#include "platform/db/Bulk.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/JetError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Types.h"

#include <algorithm>


namespace pelkan {

void RowColumns::put(const QString& column, std::function<QVariant()> make) {
    for (Column& c : columns_)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
            c.make = std::move(make);
            return;
        }
    columns_.append({column, std::move(make)});
}

QStringList RowColumns::names() const {
    QStringList out;
    out.reserve(columns_.size());
    for (const Column& c : columns_)
        out << c.name;
    return out;
}

LoadedRow readRow(jet::Database& db, const RowPlace& place) {
    if (place.keyColumns.isEmpty())
        return LoadedRow::of(db.openRecordset(place.table, jet::RecordsetType::Snapshot));
    return LoadedRow::read(db, place.table, place.keyColumns, place.key);
}

namespace {

QString bracketed(const QStringList& names, const QString& suffix = {}, const QString& separator = QStringLiteral(", ")) {
    QStringList out;
    out.reserve(names.size());
    for (const QString& n : names)
        out << u'[' + n + u']' + suffix;
    return out.join(separator);
}

QString keyText(const RowPlace& place) {
    QStringList parts;
    for (qsizetype i = 0; i < place.keyColumns.size(); ++i)
        parts << place.keyColumns[i] + u' ' + place.key.value(i).toString();
    return parts.join(QStringLiteral("、"));
}

void run(jet::Database& db, const QString& sql, const QVariantList& values) {
    jet::Statement st = jet::Statement::prepare(db, sql);
    for (qsizetype i = 0; i < values.size(); ++i)
        st.bind(int(i) + 1, values[i]);
    st.execute();
}

}  // namespace

StoredRow storeRow(jet::Database& db, const RowPlace& place, const RowColumns& columns, const LoadedRow& loaded,
                   RowWrite write, RefusedValue refused) {
    StoredRow out;
    jet::Transaction tx(db);
    // Under this transaction nobody else writes: what is stored now is what we replace.
    LoadedRow now = readRow(db, place);
    if (loaded.taken() && !loaded.matches(now, place.keyColumns + columns.names())) {
        out.otherClerk = true;
        out.stored = std::move(now);
        return out;
    }
    if (write == RowWrite::Edit && !now.exists())
        throw jet::JetError(jet::ErrNoCurrentRecord,
                            QStringLiteral("%1 に %2 の行がありません。").arg(place.table, keyText(place)));
    const bool add = write == RowWrite::Add || (write == RowWrite::AddOrEdit && !now.exists());

    // Each value in its column's stored form, as a recordset's field takes it.
    const jet::TableDef def = db.tableDef(place.table);
    QStringList names;
    QVariantList values;
    for (const RowColumns::Column& c : columns.columns()) {
        QVariant v;
        try {
            v = c.make();
        } catch (const binding::Keep&) {
            continue;
        }
        try {
            // Column names compare as the engine compares them, whatever their case.
            const auto f = std::find_if(def.fields.cbegin(), def.fields.cend(), [&c](const jet::FieldDef& d) {
                return d.name.compare(c.name, Qt::CaseInsensitive) == 0;
            });
            if (f == def.fields.cend())
                throw jet::JetError(jet::ErrItemNotFound, c.name);
            // Null stays Null whatever the variant's type (an empty date box stores none).
            v = jet::isNull(v) ? QVariant() : jet::coerceToField(v, f->type, f->size);
        } catch (const jet::JetError&) {
            if (refused == RefusedValue::KeepsTheColumn)
                continue;
            throw;
        }
        names << c.name;
        values << v;
    }

    if (add) {
        const QStringList all = place.keyColumns + names;
        if (!all.isEmpty()) {
            QStringList marks(all.size(), QStringLiteral("?"));
            run(db, QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(place.table, bracketed(all), marks.join(u',')),
                place.key + values);
        }
    } else if (!names.isEmpty()) {
        // The key is not assigned again: its index entry would be rewritten for nothing.
        QString sql = QStringLiteral("UPDATE [%1] SET %2").arg(place.table, bracketed(names, QStringLiteral(" = ?")));
        if (!place.keyColumns.isEmpty())
            sql += QStringLiteral(" WHERE ") + bracketed(place.keyColumns, QStringLiteral(" = ?"), QStringLiteral(" AND "));
        run(db, sql, values + place.key);
    }
    out.stored = readRow(db, place);
    tx.commit();
    return out;
}

}  // namespace pelkan
