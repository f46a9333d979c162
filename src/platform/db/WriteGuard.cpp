// Write guards: an authorizer on the connection refuses the statements that would change the
// tables a guard names, so that no screen, whatever way it writes, changes them unseen.
#include "platform/db/DatabaseImpl.h"
#include "platform/db/WriteGuard.h"

#include <QHash>
#include <memory>

namespace jet {

namespace {

struct Guard {
    WriteRefusal refused;
    QString text;
};

// The guards by connection; the one user-interface thread sets and reads them.
QHash<sqlite3*, std::shared_ptr<Guard>>& guards() {
    static QHash<sqlite3*, std::shared_ptr<Guard>> g;
    return g;
}

int authorize(void* data, int action, const char* a1, const char* a2, const char* db, const char*) {
    if (action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE)
        return SQLITE_OK;
    // The program's own file only: another file attached to a statement, and temporary work
    // tables, are none of the guard's.
    if (!db || qstrcmp(db, "main") != 0 || !a1)
        return SQLITE_OK;
    const auto* g = static_cast<const Guard*>(data);
    const QString column = action == SQLITE_UPDATE && a2 ? QString::fromUtf8(a2) : QString();
    return g->refused(QString::fromUtf8(a1), column) ? SQLITE_DENY : SQLITE_OK;
}

}  // namespace

void setWriteGuard(Database& database, WriteRefusal refused, const QString& text) {
    const std::shared_ptr<DatabaseImpl> d = implOf(database);
    if (!d || !d->db)
        return;
    // Installing or lifting an authorizer expires every prepared statement of the connection:
    // each is prepared again, and authorized again, at its next run.
    if (!refused) {
        sqlite3_set_authorizer(d->db, nullptr, nullptr);
        guards().remove(d->db);
        return;
    }
    auto g = std::make_shared<Guard>(Guard{std::move(refused), text});
    sqlite3_set_authorizer(d->db, authorize, g.get());
    guards().insert(d->db, std::move(g));
}

void dropWriteGuard(sqlite3* db) {
    if (guards().remove(db))
        sqlite3_set_authorizer(db, nullptr, nullptr);
}

QString writeGuardRefusal(sqlite3* db) {
    const auto it = guards().constFind(db);
    return it == guards().constEnd() ? QString() : (*it)->text;
}

}  // namespace jet
