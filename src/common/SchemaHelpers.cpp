#include "common/SchemaHelpers.h"

#include "platform/ui/MessageBox.h"

namespace pelkan {

void EditTableField(jet::Database& db, const QString& table, const QString& action,
                    const QString& fieldName, jet::FieldType type, std::optional<int> size) {
    if (!db.tableDef(table).updatable) {
        ui::MsgBox(QStringLiteral("TableDef not Updatable! ") + QStringLiteral("Unable to complete task."));
        return;
    }
    const QString verb = action.toUpper();
    if (verb == QStringLiteral("APPEND")) {
        db.appendField(table, jet::fieldOf(fieldName, type, type == jet::FieldType::Text && size ? *size : 0));
    } else if (verb == QStringLiteral("DELETE")) {
        db.deleteField(table, fieldName);
    }
}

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
