#include "common/SchemaHelpers.h"

namespace pelkan {

bool ExistTable(jet::Database& catalog, const QString& table) {
    for (const QString& name : catalog.tableNames()) {
        if (name == table)
            return true;
    }
    return false;
}

bool ExistColumn(jet::Database& catalog, const QString& table, const QString& column) {
    return catalog.hasField(table, column);
}

bool AppendFieldIfMissing(jet::Database& db, const QString& table, const jet::FieldDef& field) {
    if (db.hasField(table, field.name))
        return false;
    db.appendField(table, field);
    return true;
}

void RenameColumn(jet::Database& catalog, const QString& table, const QString& oldName,
                  const QString& newName) {
    catalog.renameField(table, oldName, newName);
}

}  // namespace pelkan
