#include "platform/db/Bulk.h"
#include "platform/db/Database.h"
#include "platform/db/Convert.h"
#include "platform/report/RowSource.h"
#include "platform/report/Selection.h"

#include <QFileInfo>

namespace report {

namespace {

QString bracket(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

ValueKind kindOf(jet::FieldType t) {
    switch (t) {
    case jet::FieldType::Boolean: return ValueKind::Boolean;
    case jet::FieldType::Byte:
    case jet::FieldType::Integer:
    case jet::FieldType::Long:
    case jet::FieldType::Currency:
    case jet::FieldType::Single:
    case jet::FieldType::Double: return ValueKind::Number;
    case jet::FieldType::Date: return ValueKind::Date;
    case jet::FieldType::Text:
    case jet::FieldType::Memo: return ValueKind::Text;
    default: return ValueKind::Unknown;
    }
}

// Whether the numbers of a column are decimals of at most four places.
bool exactNumber(jet::FieldType t) {
    switch (t) {
    case jet::FieldType::Byte:
    case jet::FieldType::Integer:
    case jet::FieldType::Long:
    case jet::FieldType::Currency: return true;
    default: return false;
    }
}

// Reads the rows forward, one at a time; keeps its database open while it lives.
class ReaderSource : public RowSource {
public:
    ReaderSource(jet::Database db, jet::Reader rows, QList<Column> columns)
        : db_(std::move(db)), rows_(std::move(rows)), columns_(std::move(columns)) {}
    ~ReaderSource() override {
        try {
            rows_.close();
            db_.close();
        } catch (...) {
        }
    }
    QList<Column> columns() const override { return columns_; }
    bool fetch(QVariantList* row) override {
        try {
            if (rows_.eof()) return false;
            row->clear();
            row->reserve(columns_.size());
            for (int i = 0; i < columns_.size(); ++i) {
                QVariant v = rows_.value(i);
                if (!jet::isNull(v)) {
                    switch (columns_[i].kind) {
                    case ValueKind::Number: v = v.toDouble(); break;
                    case ValueKind::Boolean: v = v.toBool(); break;
                    case ValueKind::Date: v = jet::toDateTime(v); break;
                    case ValueKind::Text: v = v.toString(); break;
                    case ValueKind::Unknown: break;
                    }
                }
                *row << v;
            }
            rows_.moveNext();
            return true;
        } catch (const jet::JetError& e) {
            throw ReportError(ErrDataSource, QStringLiteral("レポートのデータを読めません: %1").arg(e.text()));
        }
    }

private:
    jet::Database db_;
    jet::Reader rows_;
    QList<Column> columns_;
};

// Whether the engine compares a field of this type with the value as the report does: whole
// numbers and reals with a number, texts (by the text collation of their column, which ignores
// case as the report's comparison does) with a text for equality.
bool testable(jet::FieldType type, const FieldCondition& c) {
    switch (type) {
    case jet::FieldType::Byte:
    case jet::FieldType::Integer:
    case jet::FieldType::Long:
    case jet::FieldType::Single:
    case jet::FieldType::Double:
        return std::all_of(c.values.begin(), c.values.end(),
                           [](const QVariant& v) { return v.typeId() == QMetaType::Double; });
    case jet::FieldType::Text:
    case jet::FieldType::Memo:
        return (c.cmp == FieldCondition::Cmp::Eq || c.cmp == FieldCondition::Cmp::In) &&
               std::all_of(c.values.begin(), c.values.end(),
                           [](const QVariant& v) { return v.typeId() == QMetaType::QString; });
    default: return false;
    }
}

// Whether the value a Null field reads as in the report (0 or '') meets the condition.
bool emptyMeets(jet::FieldType type, const FieldCondition& c) {
    const bool text = type == jet::FieldType::Text || type == jet::FieldType::Memo;
    const auto compare = [&](const QVariant& v) {
        if (text) return v.toString().isEmpty() ? 0 : -1;
        const double x = v.toDouble();
        return 0 < x ? -1 : (0 > x ? 1 : 0);
    };
    using Cmp = FieldCondition::Cmp;
    if (c.cmp == Cmp::In) return std::any_of(c.values.begin(), c.values.end(), [&](const QVariant& v) { return compare(v) == 0; });
    const int r = compare(c.values.first());
    switch (c.cmp) {
    case Cmp::Eq: return r == 0;
    case Cmp::Lt: return r < 0;
    case Cmp::Gt: return r > 0;
    case Cmp::Le: return r <= 0;
    case Cmp::Ge: return r >= 0;
    case Cmp::In: break;
    }
    return false;
}

// The condition as Jet SQL over the column, its values as parameters; empty when the engine
// cannot test it as the report does.
QString conditionSql(const QString& column, jet::FieldType type, const FieldCondition& c, QVariantList* params) {
    if (!testable(type, c)) return {};
    QString sql;
    using Cmp = FieldCondition::Cmp;
    if (c.cmp == Cmp::In) {
        if (c.values.isEmpty()) return QStringLiteral("1 = 0");
        QStringList marks;
        for (const QVariant& v : c.values) {
            marks << QStringLiteral("?");
            *params << v;
        }
        sql = QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
    } else {
        const char* op = c.cmp == Cmp::Eq ? "=" : c.cmp == Cmp::Lt ? "<" : c.cmp == Cmp::Gt ? ">" : c.cmp == Cmp::Le ? "<=" : ">=";
        sql = QStringLiteral("%1 %2 ?").arg(column, QLatin1String(op));
        *params << c.values.first();
    }
    // A missing value reads as 0 or '' in the report, and so may be one it prints.
    if (emptyMeets(type, c)) sql = QStringLiteral("(%1 OR %2 IS NULL)").arg(sql, column);
    return sql;
}

QString columnOf(const FieldKey& k) { return bracket(k.table) + QLatin1Char('.') + bracket(k.field); }

}  // namespace

QString DatabaseProvider::selectStatement(const DataSourceDef& source, const QList<FieldKey>& fields) {
    QStringList select;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldKey& k = fields[i];
        const bool known = std::any_of(source.tables.begin(), source.tables.end(), [&](const TableRef& t) {
            return t.name.compare(k.table, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            throw ReportError(ErrDataSource,
                              QStringLiteral("項目 %1 のテーブル「%2」はこのレポートのデータにありません").arg(k.text(), k.table));
        select << QStringLiteral("%1.%2 AS c%3").arg(bracket(k.table), bracket(k.field)).arg(i);
    }
    if (select.isEmpty()) select << bracket(source.tables.first().name) + QStringLiteral(".*");
    QString from = bracket(source.tables.first().name);
    for (int i = 1; i < source.tables.size(); ++i) {
        const TableRef& t = source.tables[i];
        if (i > 1) from = QLatin1Char('(') + from + QLatin1Char(')');
        from += QStringLiteral(" %1 JOIN %2 ON %3").arg(t.join.toUpper(), bracket(t.name), t.on);
    }
    return QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), from);
}

namespace {

std::unique_ptr<RowSource> openRows(const DataSourceDef& source, const QList<FieldKey>& fields, const QStringList& dataFiles,
                                    const QList<FieldCondition>& where) {
    // Every distinct data file is reachable; a table is found in the first that holds it.
    QStringList paths;
    for (const QString& f : dataFiles) {
        if (f.trimmed().isEmpty()) continue;
        // Named as every reader of a data folder names it (pelkan.mdb), found as the database
        // layer finds it: the capitals an earlier yearly close gave its archive's files too.
        const QString p = jet::databaseFilePath(f.trimmed());
        const QString canon = QFileInfo(p).absoluteFilePath();
        if (!std::any_of(paths.begin(), paths.end(),
                         [&](const QString& q) { return QFileInfo(q).absoluteFilePath() == canon; }))
            paths << p;
    }
    if (paths.isEmpty()) throw ReportError(ErrDataSource, QStringLiteral("レポートのデータファイルが指定されていません"));
    for (const QString& p : paths)
        if (!QFileInfo(p).isFile())
            throw ReportError(ErrDataSource, QStringLiteral("データファイル「%1」が見つかりません").arg(p));

    const bool structured = source.sql.trimmed().isEmpty();
    QString sql = structured ? DatabaseProvider::selectStatement(source, fields) : source.sql;
    jet::Database db;
    try {
        db = jet::Database::open(paths.first(), true);
        for (int i = 1; i < paths.size(); ++i) db.attach(QStringLiteral("df%1").arg(i), paths[i]);
    } catch (const jet::JetError& e) {
        throw ReportError(ErrDataSource, QStringLiteral("データファイルを開けません: %1").arg(e.text()));
    }
    const auto unreadable = [&](const jet::JetError& e) {
        return ReportError(ErrDataSource, QStringLiteral("レポートのデータを読めません: %1\n%2").arg(e.text(), sql));
    };
    jet::Reader rows;
    try {
        QVariantList params;
        if (structured && !where.isEmpty()) {
            // The fields' types, from the statement alone (no row read), decide what the engine tests.
            const jet::Reader shape = jet::Reader::open(db, sql + QStringLiteral(" WHERE 1 = 0"));
            QStringList terms;
            for (const FieldCondition& c : where) {
                const qsizetype i = fields.indexOf(c.key);
                if (i < 0 || i >= shape.fieldCount()) continue;
                const QString term = conditionSql(columnOf(c.key), shape.fieldType(int(i)), c, &params);
                if (!term.isEmpty()) terms << term;
            }
            if (!terms.isEmpty()) sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
        }
        rows = jet::Reader::open(db, sql, params);
    } catch (const jet::JetError& e) {
        throw unreadable(e);
    }
    QList<Column> columns;
    const bool named = structured && !fields.isEmpty();
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const QString name = named && i < fields.size() ? fields[i].table + QLatin1Char('.') + fields[i].field
                                                        : rows.fieldName(i);
        const jet::FieldType type = rows.fieldType(i);
        columns << Column{name, kindOf(type), exactNumber(type)};
    }
    return std::make_unique<ReaderSource>(std::move(db), std::move(rows), std::move(columns));
}

}  // namespace

std::unique_ptr<RowSource> DatabaseProvider::open(const DataSourceDef& source, const QList<FieldKey>& fields,
                                                  const QStringList& dataFiles) {
    return openRows(source, fields, dataFiles, {});
}

std::unique_ptr<RowSource> SelectiveDatabaseProvider::openWhere(const DataSourceDef& source, const QList<FieldKey>& fields,
                                                                const QStringList& dataFiles,
                                                                const QList<FieldCondition>& where) {
    return openRows(source, fields, dataFiles, where);
}

}  // namespace report
