#pragma once
// A write guard on a database: the statements that would insert into, update or delete from a
// table of its file that the guard refuses fail (ErrNotUpdatable) with the guard's text. For an
// update the column is given too; for an insert or a delete it is empty.
#include "platform/db/Database.h"

#include <functional>

struct sqlite3;

namespace jet {

using WriteRefusal = std::function<bool(const QString& table, const QString& column)>;

// Sets the guard (an empty function lifts it). Statements prepared before are prepared again.
// Closing the database lifts it too.
void setWriteGuard(Database& db, WriteRefusal refused, const QString& text);

// The layer's own: the guard of a connection that closes goes with it; the text of a refusal.
void dropWriteGuard(sqlite3* db);
QString writeGuardRefusal(sqlite3* db);

}  // namespace jet
