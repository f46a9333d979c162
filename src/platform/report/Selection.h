#pragma once
// What a record selection says of single fields, so that a provider reads only the rows the
// selection can accept; and the database provider that reads so.
#include "platform/report/RowSource.h"

#include <functional>

namespace report {

// A field compared with a fixed value: what a record selection says of a single field.
struct FieldCondition {
    enum class Cmp { Eq, Lt, Gt, Le, Ge, In };
    FieldKey key;
    Cmp cmp = Cmp::Eq;
    QVariantList values;  // the one value compared with, or the list of `in`
};

// Comparisons of single fields with fixed values that every record `selection` accepts meets:
// those joined by `and`, and those of the branch an If takes when its condition reads no record.
// Parts that read no record are evaluated over `context` (no current record); a named formula
// counts as reading none where `fixed` says so. What cannot be told this way (or, not, a
// comparison of two fields ...) is left out, so the list may say less, never more.
QList<FieldCondition> impliedConditions(const Formula& selection, FormulaContext& context,
                                        const std::function<bool(const QString&)>& fixed);

// A provider that can leave out rows: of those it would give, the ones that fail one of `where`
// may be dropped (every record the report's selection accepts meets them all; the report still
// tests every row it is given).
class SelectiveProvider {
public:
    virtual ~SelectiveProvider() = default;
    virtual std::unique_ptr<RowSource> openWhere(const DataSourceDef& source, const QList<FieldKey>& fields,
                                                 const QStringList& dataFiles, const QList<FieldCondition>& where) = 0;
};

// The database provider that gives the engine what it can test as the report would (of a
// source of tables: numbers compared with numbers, texts equal to texts in their column's
// collation, a missing value counted as 0 or '' as the report reads it); a query source reads all.
class SelectiveDatabaseProvider : public DatabaseProvider, public SelectiveProvider {
public:
    std::unique_ptr<RowSource> openWhere(const DataSourceDef& source, const QList<FieldKey>& fields,
                                         const QStringList& dataFiles, const QList<FieldCondition>& where) override;
};

}  // namespace report
