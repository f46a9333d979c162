#pragma once
// Changing a table's fields by an action name, with the program's message where the table
// cannot be changed.
#include "platform/db/Database.h"

#include <QString>
#include <optional>

namespace pelkan {

// "APPEND" (in any case) adds the field to the table, existing rows holding Null in it;
// "DELETE" removes it with its data; any other action does nothing. size is the size of a
// Text field (none: the engine's default). A table that cannot be changed gets a message
// box (the program's caption, OK) and is left alone.
void EditTableField(jet::Database& db, const QString& table, const QString& action,
                    const QString& fieldName, jet::FieldType type, std::optional<int> size = {});

}  // namespace pelkan
