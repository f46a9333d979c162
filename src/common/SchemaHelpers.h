#pragma once
// Inspecting and changing the structure of a database. The catalog routines take the
// database itself as their catalog. Names compare exactly: case, full-width and half-width
// all count. No routine catches an error: every failure of the engine reaches the caller.
#include "platform/db/Database.h"

#include <QString>
#include <optional>

namespace pelkan {

bool ExistTable(jet::Database& catalog, const QString& table);
// A missing table is an error (3265).
bool ExistColumn(jet::Database& catalog, const QString& table, const QString& column);
// Appends the field when the table has no column of its exact name; true when it did. Rows
// that exist hold Null in it. A missing table is an error (3265).
bool AppendFieldIfMissing(jet::Database& db, const QString& table, const jet::FieldDef& field);
// The column keeps its type and data; a missing table or column is an error.
void RenameColumn(jet::Database& catalog, const QString& table, const QString& oldName,
                  const QString& newName);

}  // namespace pelkan
