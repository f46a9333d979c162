#include "common/SchemaEdit.h"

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

}  // namespace pelkan
