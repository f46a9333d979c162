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
        jet::FieldDef field;
        field.name = fieldName;
        field.type = type;
        if (type == jet::FieldType::Text && size)
            field.size = *size;
        db.appendField(table, field);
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
    for (const jet::FieldDef& field : catalog.tableDef(table).fields) {
        if (field.name == column)
            return true;
    }
    return false;
}

void RenameColumn(jet::Database& catalog, const QString& table, const QString& oldName,
                  const QString& newName) {
    catalog.renameField(table, oldName, newName);
}

}  // namespace pelkan
