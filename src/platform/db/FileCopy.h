#pragma once
// Copies of a database taken through the engine, and connections to copies that are not kept.
#include "platform/db/Database.h"

#include <QByteArray>

namespace jet {

// The file's pages as this database's connection sees them, its own uncommitted changes
// included, read by the engine in one read transaction: a copy that no other clerk's save can
// tear, and that never meets a dead writer's journal.
QByteArray databaseImage(const Database& db);

// Closes the engine's connection itself rather than keeping it for a reopen: for files outside
// the data folders (a copy on a memory stick is free to go, its memory given back).
void closeForGood(Database& db);

}  // namespace jet
