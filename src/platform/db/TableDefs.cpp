// Table definitions: creating, changing and dropping tables, fields and indexes.
#include "platform/db/Convert.h"
#include "platform/db/DatabaseImpl.h"
#include "platform/db/Schema.h"

#include <QSet>

namespace jet {

using lite::quoteId;
using lite::raise;

QString DatabaseImpl::requireTable(const QString& name, bool api) {
    ensureOpen();
    QString stored = findTable(name);
    if (stored.isEmpty()) {
        if (api) raise(ErrItemNotFound);
        raise(ErrTableMissing, name);
    }
    return stored;
}

static void checkName(const QString& name) {
    if (!schema::isValidName(name)) raise(ErrInvalidName, name);
}

static const FieldDef* findField(const TableDef& def, const QString& name) {
    for (const FieldDef& f : def.fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

static int fieldPosition(const TableDef& def, const QString& name) {
    for (int i = 0; i < def.fields.size(); ++i)
        if (def.fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

static QString bareField(const QString& f) { return f.startsWith(u'-') || f.startsWith(u'+') ? f.mid(1) : f; }

void DatabaseImpl::createTable(const TableDef& def) {
    ensureOpen();
    checkName(def.name);
    if (!schema::findTable(db, def.name).isEmpty()) raise(ErrObjectExists, def.name);
    if (def.fields.isEmpty()) raise(ErrNoFields);
    QSet<QString> names;
    for (const FieldDef& f : def.fields) {
        checkName(f.name);
        if (names.contains(f.name.toLower())) raise(ErrFieldExists, f.name);
        names.insert(f.name.toLower());
    }
    Savepoint sp(*this);
    lite::exec(db, schema::createTableSql(def.name, def.fields));
    for (const IndexDef& index : def.indexes) createIndex(def.name, index, true);
    sp.release();
    schemaChanged();
}

void DatabaseImpl::dropTable(const QString& table, bool api) {
    const QString stored = requireTable(table, api);
    cache.clear();
    lite::exec(db, QStringLiteral("DROP TABLE ") + quoteId(stored));
    schemaChanged();
}

void DatabaseImpl::renameTable(const QString& oldName, const QString& newName) {
    const QString stored = requireTable(oldName, true);
    checkName(newName);
    const QString existing = schema::findTable(db, newName);
    if (!existing.isEmpty() && existing != stored) raise(ErrObjectExists, newName);
    const auto indexes = schema::readIndexes(db, stored);
    cache.clear();
    Savepoint sp(*this);
    if (stored.compare(newName, Qt::CaseInsensitive) == 0) {
        // A change of letter case only: SQLite sees the same name.
        const QString step = newName + QStringLiteral("~rename");
        lite::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteId(stored), quoteId(step)));
        lite::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteId(step), quoteId(newName)));
    } else {
        lite::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteId(stored), quoteId(newName)));
    }
    // Index names carry their table's name.
    for (const auto& [storedIndex, index] : indexes) {
        if (!schema::parseIndexStorageName(stored, storedIndex) || !storedIndex.startsWith(stored + u'!')) continue;
        lite::exec(db, QStringLiteral("DROP INDEX ") + quoteId(storedIndex));
        lite::exec(db, schema::createIndexSql(newName, index));
    }
    sp.release();
    schemaChanged();
}

void DatabaseImpl::appendField(const QString& table, const FieldDef& field, bool api) {
    const QString stored = requireTable(table, api);
    checkName(field.name);
    TableDef def = schema::readTableDef(db, stored);
    if (findField(def, field.name)) raise(ErrFieldExists, field.name);
    const bool hasCounter = std::any_of(def.fields.begin(), def.fields.end(), [](const FieldDef& f) {
        return f.autoIncrement;
    });
    FieldDef add = field;
    if (add.autoIncrement && hasCounter) add.autoIncrement = false;
    if (add.autoIncrement || (add.required && isNull(add.defaultValue))) {
        // SQLite adds neither a rowid column nor a required one without default in place.
        QList<FieldDef> fields = def.fields;
        QStringList sources;
        for (const FieldDef& f : def.fields) sources << f.name;
        fields << add;
        sources << QString();
        rebuildTable(stored, fields, sources, def.indexes);
        return;
    }
    cache.clear();
    lite::exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteId(stored), schema::columnDefinition(add)));
    schemaChanged();
}

void DatabaseImpl::deleteField(const QString& table, const QString& field, bool api) {
    const QString stored = requireTable(table, api);
    TableDef def = schema::readTableDef(db, stored);
    const int pos = fieldPosition(def, field);
    if (pos < 0) raise(ErrItemNotFound);
    for (const IndexDef& index : def.indexes)
        for (const QString& f : index.fields)
            if (bareField(f).compare(def.fields[pos].name, Qt::CaseInsensitive) == 0)
                raise(ErrFieldInIndex, def.fields[pos].name);
    if (def.fields.size() == 1) raise(ErrNoFields);
    QList<FieldDef> fields = def.fields;
    fields.removeAt(pos);
    QStringList sources;
    for (const FieldDef& f : fields) sources << f.name;
    rebuildTable(stored, fields, sources, def.indexes);
}

void DatabaseImpl::renameField(const QString& table, const QString& oldName, const QString& newName) {
    const QString stored = requireTable(table, true);
    checkName(newName);
    TableDef def = schema::readTableDef(db, stored);
    const FieldDef* f = findField(def, oldName);
    if (!f) raise(ErrItemNotFound);
    const FieldDef* other = findField(def, newName);
    if (other && other != f) raise(ErrFieldExists, newName);
    const QString from = f->name;
    cache.clear();
    Savepoint sp(*this);
    auto rename = [&](const QString& a, const QString& b) {
        lite::exec(db, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(quoteId(stored), quoteId(a),
                                                                                   quoteId(b)));
    };
    if (from.compare(newName, Qt::CaseInsensitive) == 0) {
        rename(from, newName + QStringLiteral("~rename"));
        rename(newName + QStringLiteral("~rename"), newName);
    } else {
        rename(from, newName);
    }
    sp.release();
    schemaChanged();
}

void DatabaseImpl::alterField(const QString& table, const FieldDef& field, bool api) {
    const QString stored = requireTable(table, api);
    TableDef def = schema::readTableDef(db, stored);
    const int pos = fieldPosition(def, field.name);
    if (pos < 0) raise(ErrItemNotFound);
    FieldDef changed = field;
    changed.name = def.fields[pos].name;
    const FieldDef& old = def.fields[pos];
    auto sizeOf = [](const FieldDef& f) { return f.type == FieldType::Text ? (f.size > 0 ? f.size : 255) : 0; };
    if (old.type == changed.type && sizeOf(old) == sizeOf(changed) && old.autoIncrement == changed.autoIncrement &&
        old.required == changed.required && old.defaultValue == changed.defaultValue)
        return;  // already so: nothing to rebuild
    QList<FieldDef> fields = def.fields;
    fields[pos] = changed;
    QStringList sources;
    for (const FieldDef& f : def.fields) sources << f.name;
    rebuildTable(stored, fields, sources, def.indexes);
}

void DatabaseImpl::rebuildTable(const QString& table, const QList<FieldDef>& fields, const QStringList& sources,
                                const QList<IndexDef>& indexes) {
    cache.clear();
    const QString temp = table + QStringLiteral("~rebuild");
    QList<FieldDef> keep;
    QStringList targetCols, sourceCols;
    QList<int> positions;
    for (int i = 0; i < fields.size(); ++i) {
        if (sources[i].isEmpty()) continue;
        targetCols << quoteId(fields[i].name);
        sourceCols << quoteId(sources[i]);
        positions << i;
    }
    Savepoint sp(*this);
    lite::exec(db, schema::createTableSql(temp, fields));
    {
        // Row by row, so that every value is converted as the new type takes it (and one that
        // does not fit stops the change with nothing lost).
        lite::Stmt read(db, QStringLiteral("SELECT rowid%1%2 FROM %3")
                                .arg(sourceCols.isEmpty() ? QString() : QStringLiteral(", "),
                                     sourceCols.join(QStringLiteral(", ")), quoteId(table)));
        QStringList marks(targetCols.size() + 1, QStringLiteral("?"));
        lite::Stmt write(db, QStringLiteral("INSERT INTO %1 (rowid%2%3) VALUES (%4)")
                                 .arg(quoteId(temp), targetCols.isEmpty() ? QString() : QStringLiteral(", "),
                                      targetCols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        const lite::ColumnType raw;
        while (read.step()) {
            sqlite3_bind_int64(write.get(), 1, sqlite3_column_int64(read.get(), 0));
            for (int k = 0; k < positions.size(); ++k) {
                const FieldDef& f = fields[positions[k]];
                QVariant v = lite::readValue(read.get(), k + 1, raw);
                if (f.autoIncrement && isNull(v)) {
                    lite::bindValue(write.get(), k + 2, QVariant());
                    continue;
                }
                lite::bindValue(write.get(), k + 2, coerceToField(v, f.type, f.size));
            }
            write.step();
            write.reset();
        }
    }
    lite::exec(db, QStringLiteral("DROP TABLE ") + quoteId(table));
    lite::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteId(temp), quoteId(table)));
    for (const IndexDef& index : indexes) lite::exec(db, schema::createIndexSql(table, index));
    sp.release();
    schemaChanged();
}

void DatabaseImpl::createIndex(const QString& table, const IndexDef& index, bool api) {
    const QString stored = requireTable(table, api);
    checkName(index.name);
    if (index.fields.isEmpty()) raise(ErrNoFields);
    TableDef def = schema::readTableDef(db, stored);
    IndexDef made = index;
    made.fields.clear();
    for (const QString& f : index.fields) {
        const FieldDef* field = findField(def, bareField(f));
        if (!field) raise(ErrItemNotFound);
        made.fields << (f.startsWith(u'-') ? u'-' + field->name : field->name);
    }
    for (const IndexDef& other : def.indexes) {
        if (other.name.compare(index.name, Qt::CaseInsensitive) == 0) raise(ErrIndexExists, stored, index.name);
        if (other.primary && index.primary) raise(ErrPrimaryKeyExists);
    }
    lite::exec(db, schema::createIndexSql(stored, made));
}

void DatabaseImpl::dropIndex(const QString& table, const QString& name, bool api) {
    const QString stored = requireTable(table, api);
    for (const auto& [storedIndex, index] : schema::readIndexes(db, stored)) {
        if (index.name.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (storedIndex.startsWith(u"sqlite_autoindex_")) raise(ErrInvalidOperation);
        cache.clear();
        lite::exec(db, QStringLiteral("DROP INDEX ") + quoteId(storedIndex));
        return;
    }
    raise(ErrItemNotFound);
}

}  // namespace jet
