#include "platform/db/Database.h"
#include "platform/db/Convert.h"
#include "platform/report/RowSource.h"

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

// Reads a snapshot through; keeps its database open while it lives.
class RecordsetSource : public RowSource {
public:
    RecordsetSource(jet::Database db, jet::Recordset rs, QList<Column> columns)
        : db_(std::move(db)), rs_(std::move(rs)), columns_(std::move(columns)) {}
    ~RecordsetSource() override {
        try {
            rs_.close();
            db_.close();
        } catch (...) {
        }
    }
    QList<Column> columns() const override { return columns_; }
    bool fetch(QVariantList* row) override {
        try {
            if (rs_.eof()) return false;
            row->clear();
            for (int i = 0; i < columns_.size(); ++i) {
                QVariant v = rs_.value(i);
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
            rs_.moveNext();
            return true;
        } catch (const jet::JetError& e) {
            throw ReportError(ErrDataSource, QStringLiteral("レポートのデータを読めません: %1").arg(e.text()));
        }
    }

private:
    jet::Database db_;
    jet::Recordset rs_;
    QList<Column> columns_;
};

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

std::unique_ptr<RowSource> DatabaseProvider::open(const DataSourceDef& source, const QList<FieldKey>& fields,
                                                  const QStringList& dataFiles) {
    // Every distinct data file is reachable; a table is found in the first that holds it.
    QStringList paths;
    for (const QString& f : dataFiles) {
        const QString p = f.trimmed();
        if (p.isEmpty()) continue;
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
    const QString sql = structured ? selectStatement(source, fields) : source.sql;
    jet::Database db;
    try {
        db = jet::Database::open(paths.first(), true);
        for (int i = 1; i < paths.size(); ++i) db.attach(QStringLiteral("df%1").arg(i), paths[i]);
    } catch (const jet::JetError& e) {
        throw ReportError(ErrDataSource, QStringLiteral("データファイルを開けません: %1").arg(e.text()));
    }
    jet::Recordset rs;
    try {
        rs = db.openRecordset(sql, jet::RecordsetType::Snapshot);
    } catch (const jet::JetError& e) {
        throw ReportError(ErrDataSource, QStringLiteral("レポートのデータを読めません: %1\n%2").arg(e.text(), sql));
    }
    QList<Column> columns;
    const bool named = structured && !fields.isEmpty();
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString name = named && i < fields.size() ? fields[i].table + QLatin1Char('.') + fields[i].field
                                                        : rs.fieldName(i);
        columns << Column{name, kindOf(rs.fieldType(i))};
    }
    return std::make_unique<RecordsetSource>(std::move(db), std::move(rs), std::move(columns));
}

}  // namespace report
