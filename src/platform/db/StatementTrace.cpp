// Statement tracing over the engine's own trace callback.
#include "platform/db/StatementTrace.h"

#include "platform/db/SqliteSupport.h"

namespace jet {

StatementTrace::StatementTrace(const Database& db, std::function<void(const QByteArray&)> seen)
    : connection_(lite::nativeHandle(db)), seen_(std::move(seen)) {
    if (!connection_) return;
    sqlite3_trace_v2(static_cast<sqlite3*>(connection_), SQLITE_TRACE_STMT,
                     [](unsigned, void* self, void* statement, void*) {
                         const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
                         static_cast<StatementTrace*>(self)->seen_(QByteArray(sql ? sql : ""));
                         return 0;
                     },
                     this);
}

StatementTrace::~StatementTrace() {
    if (connection_) sqlite3_trace_v2(static_cast<sqlite3*>(connection_), 0, nullptr, nullptr);
}

}  // namespace jet
