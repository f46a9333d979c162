#pragma once
// The engine beneath the Jet surface, for the few callers that must look past it: the column
// lists of the schema upgrade, the saved queries of the tax installers, and tests that make the
// engine refuse a write. Only this folder speaks to SQLite itself.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace jet {

class Database;

// Column names of a table in their stored order; empty when there is no such table.
QStringList fieldNames(const Database& db, const QString& table);
// The names of the saved queries (a saved query of a table's name stands where the table would).
QStringList queryNames(const Database& db);
// Runs statements in the engine's own dialect, untranslated; an engine error throws.
void executeNative(Database& db, const QString& sql);
// The rows of a query in the engine's own dialect, every value as its text (Null as empty).
QList<QStringList> queryNative(const Database& db, const QString& sql);

// Tells `removed` of every rollback journal the engine removes from now on (its commit is then
// on the disk), after the removal, for tests that end a program at its commits. Connections
// opened before are not watched; an empty function ends the watch.
void watchJournalRemovals(std::function<void(const QString& journal)> removed);

}  // namespace jet
