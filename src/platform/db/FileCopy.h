#pragma once
// Copies of a database taken through the engine, and connections to copies that are not kept.
#include "platform/db/Database.h"

#include <QString>

namespace jet {

// Writes the database as this connection sees it, its own uncommitted changes included, to
// path (replaced), a block at a time, never the whole file in memory. It is read in a read
// transaction of the connection (or, in its write transaction, after the engine has put its
// pages into the file under its exclusive lock), so no other clerk's save can tear the copy and
// a dead writer's journal is never met. Every write and the closing sync are checked; a failed
// one throws shell::FileError naming path, a failure of the engine (a file another clerk holds)
// a JetError naming the database; nothing is left at path then. Returns the copy's size in bytes.
qint64 writeDatabaseCopy(const Database& db, const QString& path);

// Closes the engine's connection itself rather than keeping it for a reopen: for files outside
// the data folders (a copy on a memory stick is free to go, its memory given back).
void closeForGood(Database& db);

}  // namespace jet
