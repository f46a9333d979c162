#include "platform/db/Schema.h"

#include "platform/db/Convert.h"
#include "platform/db/SqlTranslator.h"

#include <QRegularExpression>
#include <cmath>

namespace jet::schema {

using lite::ColumnType;
using lite::quoteId;
using lite::quoteText;

static int textSize(int size) { return size > 0 ? size : 255; }

QString declaredType(const FieldDef& f) {
    if (f.autoIncrement) return QStringLiteral("INTEGER");
    switch (f.type) {
    case FieldType::Boolean: return QStringLiteral("YESNO INTEGER");
    case FieldType::Byte: return QStringLiteral("BYTE INTEGER");
    case FieldType::Integer: return QStringLiteral("SHORT INTEGER");
    case FieldType::Long: return QStringLiteral("LONG INTEGER");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::Single: return QStringLiteral("SINGLE REAL");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Date: return QStringLiteral("DATETIME TEXT");
    case FieldType::Text: return QStringLiteral("TEXT(%1)").arg(textSize(f.size));
    case FieldType::Memo: return QStringLiteral("MEMO TEXT");
    case FieldType::LongBinary: return QStringLiteral("LONGBINARY BLOB");
    }
    return QStringLiteral("TEXT(255)");
}

ColumnType parseDeclaredType(const QString& declared, bool pk) {
    ColumnType t;
    t.known = true;
    const QString d = declared.trimmed().toUpper();
    if (d.isEmpty()) {
        t.known = false;
        return t;
    }
    if (d == u"INTEGER" && pk) {
        t.type = FieldType::Long;
        t.autoIncrement = true;
        return t;
    }
    // Our own words first, then SQLite's affinity rules for tables made elsewhere.
    // The first word ends at a blank or the opening parenthesis of a size.
    qsizetype wordEnd = 0;
    while (wordEnd < d.size()) {
        const char16_t c = d[wordEnd].unicode();
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'(') break;
        ++wordEnd;
    }
    const QString first = d.left(wordEnd);
    int size = 0;
    if (int open = d.indexOf(u'('); open >= 0) size = d.mid(open + 1, d.indexOf(u')', open) - open - 1).toInt();
    static const QHash<QString, FieldType> words = {
        {QStringLiteral("YESNO"), FieldType::Boolean},    {QStringLiteral("BIT"), FieldType::Boolean},
        {QStringLiteral("BOOLEAN"), FieldType::Boolean},  {QStringLiteral("BYTE"), FieldType::Byte},
        {QStringLiteral("SHORT"), FieldType::Integer},    {QStringLiteral("SMALLINT"), FieldType::Integer},
        {QStringLiteral("LONG"), FieldType::Long},        {QStringLiteral("INTEGER"), FieldType::Long},
        {QStringLiteral("INT"), FieldType::Long},         {QStringLiteral("CURRENCY"), FieldType::Currency},
        {QStringLiteral("MONEY"), FieldType::Currency},   {QStringLiteral("SINGLE"), FieldType::Single},
        {QStringLiteral("FLOAT"), FieldType::Double},     {QStringLiteral("DOUBLE"), FieldType::Double},
        {QStringLiteral("REAL"), FieldType::Double},      {QStringLiteral("DATETIME"), FieldType::Date},
        {QStringLiteral("DATE"), FieldType::Date},        {QStringLiteral("TEXT"), FieldType::Text},
        {QStringLiteral("VARCHAR"), FieldType::Text},     {QStringLiteral("CHAR"), FieldType::Text},
        {QStringLiteral("MEMO"), FieldType::Memo},        {QStringLiteral("LONGBINARY"), FieldType::LongBinary},
        {QStringLiteral("BLOB"), FieldType::LongBinary},
    };
    auto it = words.find(first);
    if (it != words.end()) {
        t.type = *it;
    } else if (d.contains(u"INT")) {
        t.type = FieldType::Long;
    } else if (d.contains(u"CHAR") || d.contains(u"CLOB") || d.contains(u"TEXT")) {
        t.type = FieldType::Text;
    } else if (d.contains(u"BLOB")) {
        t.type = FieldType::LongBinary;
    } else if (d.contains(u"REAL") || d.contains(u"FLOA") || d.contains(u"DOUB")) {
        t.type = FieldType::Double;
    } else {
        t.type = FieldType::Double;
    }
    if (t.type == FieldType::Text) t.size = textSize(size);
    return t;
}

// A default value as an SQL literal of the column's type.
static QString defaultLiteral(const FieldDef& f) {
    QVariant v = f.defaultValue;
    if (isNull(v)) return f.type == FieldType::Boolean ? QStringLiteral("0") : QString();
    if (v.typeId() == QMetaType::QString) {
        // DAO writes a text default as an expression: "abc" in double quotes.
        QString s = v.toString();
        if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"'))
            v = s.mid(1, s.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    QVariant c = coerceToField(v, f.type, f.size);
    if (isNull(c)) return QString();
    switch (c.typeId()) {
    case QMetaType::Bool: return c.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(c.toLongLong());
    case QMetaType::Double: {
        double d = c.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    default: return quoteText(c.toString());
    }
}

QString columnDefinition(const FieldDef& f) {
    QString def = quoteId(f.name) + u' ' + declaredType(f);
    if (f.autoIncrement) return def + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (f.type == FieldType::Text || f.type == FieldType::Memo)
        def += QStringLiteral(" COLLATE ") + QLatin1String(sql::kTextCollation);
    if (f.required) def += QStringLiteral(" NOT NULL");
    const QString lit = defaultLiteral(f);
    if (!lit.isEmpty()) def += QStringLiteral(" DEFAULT ") + lit;
    return def;
}

QString createTableSql(const QString& table, const QList<FieldDef>& fields) {
    QStringList defs;
    bool counterSeen = false;
    for (FieldDef f : fields) {
        // One counter per table: it is the rowid.
        if (f.autoIncrement && counterSeen) f.autoIncrement = false;
        counterSeen = counterSeen || f.autoIncrement;
        defs << columnDefinition(f);
    }
    return QStringLiteral("CREATE TABLE ") + quoteId(table) + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) +
           u')';
}

QString indexStorageName(const QString& table, const IndexDef& index) {
    return table + u'!' + index.name + (index.primary ? QStringLiteral("!primary") : QString());
}

QString createIndexSql(const QString& table, const IndexDef& index) {
    QStringList cols;
    for (const QString& f : index.fields) {
        if (f.startsWith(u'-'))
            cols << quoteId(f.mid(1)) + QStringLiteral(" DESC");
        else
            cols << quoteId(f.startsWith(u'+') ? f.mid(1) : f);
    }
    return QStringLiteral("CREATE ") + (index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString()) +
           QStringLiteral("INDEX ") + quoteId(indexStorageName(table, index)) + QStringLiteral(" ON ") +
           quoteId(table) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
}

std::optional<StoredIndexName> parseIndexStorageName(const QString& table, const QString& stored) {
    if (stored.startsWith(u"sqlite_autoindex_")) return std::nullopt;
    StoredIndexName n;
    const QString prefix = table + u'!';
    if (!stored.startsWith(prefix, Qt::CaseInsensitive)) {
        n.name = stored;  // made by another program: its own name
        return n;
    }
    n.name = stored.mid(prefix.size());
    if (n.name.endsWith(u"!primary")) {
        n.name.chop(8);
        n.primary = true;
    }
    return n;
}

bool isValidName(const QString& name) {
    if (name.isEmpty() || name.size() > 64 || name.front().isSpace()) return false;
    for (QChar c : name)
        if (c == u'.' || c == u'!' || c == u'`' || c == u'[' || c == u']' || c.unicode() < 32) return false;
    return true;
}

QString findTable(sqlite3* db, const QString& name, const QString& schemaName) {
    lite::Stmt st(db, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ?1 "
                                     "COLLATE NOCASE")
                          .arg(quoteId(schemaName)));
    lite::bindValue(st.get(), 1, name);
    QString found;
    while (st.step()) {
        QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
        if (found.isEmpty() || n == name) found = n;
    }
    return found;
}

QStringList tableNames(sqlite3* db, const QString& schemaName) {
    lite::Stmt st(db, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND "
                                     "substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid")
                          .arg(quoteId(schemaName)));
    QStringList names;
    while (st.step()) names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    return names;
}

static QString columnText(sqlite3_stmt* st, int col) {
    const unsigned char* p = sqlite3_column_text(st, col);
    return p ? QString::fromUtf8(reinterpret_cast<const char*>(p)) : QString();
}

static QVariant parseDefault(const QString& text) {
    QString s = text.trimmed();
    if (s.isEmpty() || s.compare(u"NULL", Qt::CaseInsensitive) == 0) return {};
    while (s.startsWith(u'(') && s.endsWith(u')')) s = s.mid(1, s.size() - 2).trimmed();
    if (s.startsWith(u'\'') && s.endsWith(u'\'') && s.size() >= 2)
        return s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    bool ok = false;
    qlonglong i = s.toLongLong(&ok);
    if (ok) return i;
    double d = s.toDouble(&ok);
    if (ok) return d;
    return s;
}

QList<std::pair<QString, IndexDef>> readIndexes(sqlite3* db, const QString& table, const QString& schemaName) {
    QList<std::pair<QString, IndexDef>> result;
    lite::Stmt list(db, QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?1, ?2) ORDER BY seq"));
    lite::bindValue(list.get(), 1, table);
    lite::bindValue(list.get(), 2, schemaName);
    lite::Stmt cols(db, QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?1, ?2) WHERE key = 1 "
                                       "ORDER BY seqno"));
    QList<std::pair<QString, IndexDef>> reversed;
    while (list.step()) {
        const QString stored = columnText(list.get(), 0);
        const QString origin = columnText(list.get(), 2);
        IndexDef def;
        if (origin == u"pk") {
            def.name = QStringLiteral("PrimaryKey");
            def.primary = true;
        } else {
            auto n = parseIndexStorageName(table, stored);
            if (!n) continue;
            def.name = n->name;
            def.primary = n->primary;
        }
        def.unique = sqlite3_column_int(list.get(), 1) != 0 || def.primary;
        cols.reset();
        lite::bindValue(cols.get(), 1, stored);
        lite::bindValue(cols.get(), 2, schemaName);
        while (cols.step()) {
            QString f = columnText(cols.get(), 0);
            def.fields << (sqlite3_column_int(cols.get(), 1) ? u'-' + f : f);
        }
        reversed.append({stored, def});
    }
    // pragma_index_list gives the newest first; Jet lists them in creation order.
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) result.append(*it);
    return result;
}

TableDef readTableDef(sqlite3* db, const QString& table, const QString& schemaName) {
    TableDef def;
    def.name = table;
    lite::Stmt st(db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, "
                                     "(SELECT count(*) FROM pragma_table_info(?1, ?2) WHERE pk > 0) "
                                     "FROM pragma_table_info(?1, ?2) ORDER BY cid"));
    lite::bindValue(st.get(), 1, table);
    lite::bindValue(st.get(), 2, schemaName);
    while (st.step()) {
        FieldDef f;
        f.name = columnText(st.get(), 0);
        const bool rowidAlias = sqlite3_column_int(st.get(), 4) == 1 && sqlite3_column_int(st.get(), 5) == 1;
        ColumnType t = parseDeclaredType(columnText(st.get(), 1), rowidAlias);
        f.type = t.type;
        f.size = t.type == FieldType::Text ? t.size : 0;
        f.autoIncrement = t.autoIncrement;
        f.required = sqlite3_column_int(st.get(), 2) != 0;
        if (sqlite3_column_type(st.get(), 3) != SQLITE_NULL) f.defaultValue = parseDefault(columnText(st.get(), 3));
        def.fields << f;
    }
    for (auto& [stored, index] : readIndexes(db, table, schemaName)) def.indexes << index;
    return def;
}

}  // namespace jet::schema
