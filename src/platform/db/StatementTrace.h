#pragma once
// Watches the statements a database starts, for checks that must act at a given statement (a
// stop clicked at a fill's first read) without reaching for the engine beneath the layer.
#include <QByteArray>
#include <functional>

namespace jet {
class Database;

// Calls `seen` with each statement's text as the statement starts, until the trace is destroyed.
// One trace a connection at a time; the connection must outlive it.
class StatementTrace {
public:
    StatementTrace(const Database& db, std::function<void(const QByteArray& sql)> seen);
    ~StatementTrace();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

private:
    void* connection_;
    std::function<void(const QByteArray&)> seen_;
};

}  // namespace jet
