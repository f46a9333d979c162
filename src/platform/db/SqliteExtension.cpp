// The engine's text collation and Jet functions as a loadable SQLite extension: the sqlite3
// shell and other plain SQLite tools can then read and query the program's databases, whose
// text columns are declared with that collation. It registers exactly what every connection of
// the program gets, from the same code.
#include "platform/db/SqlTranslator.h"

#include <sqlite3.h>

// The entry point SQLite derives from the file name pelkan_sqlite.so. The extension links the
// system's shared libsqlite3, the same library the sqlite3 shell runs on, so it calls the API
// directly.
extern "C" __attribute__((visibility("default"))) int sqlite3_pelkansqlite_init(sqlite3* db, char**, const void*) {
    jet::sql::registerFunctions(db);
    return SQLITE_OK;
}
