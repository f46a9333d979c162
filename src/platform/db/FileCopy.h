#pragma once
// Copies of a database taken through the engine, and connections to copies that are not kept.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace jet {

// Writes the database as committed to path (replaced), with change (when given) then made on the
// copy: the engine's own page copy, a run of pages at a time, never the whole file in memory, so
// every page the database holds is in the copy and every page change makes is the engine's. It is
// read in a read transaction of a connection of its own, so no other clerk's save can tear the
// copy and a dead writer's journal is played back first. The connection may be in its write
// transaction only before it has written anything (its lock keeps the file as it is); what the
// transaction is to change goes as change. Every write and the closing sync are checked; a failed
// one throws shell::FileError naming path, a failure of the engine (a file another clerk holds)
// a JetError naming the database; nothing is left at path then. Returns the copy's size in bytes.
qint64 writeDatabaseCopy(const Database& db, const QString& path, const std::function<void(Database&)>& change = {});

// Closes the engine's connection itself rather than keeping it for a reopen: for files outside
// the data folders (a copy on a memory stick is free to go, its memory given back).
void closeForGood(Database& db);

// The triggers and views a database holds, each as "トリガー name" or "ビュー name": the program
// makes none, so any is another's code, refused where a file is taken for this business's data.
QStringList triggersAndViews(const Database& db);

}  // namespace jet
