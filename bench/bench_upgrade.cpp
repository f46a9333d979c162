// The start-up upgrade on databases that are already current: every start runs it, so it must
// stay a small part of the start.
// Floor: the very statements the upgrade gives SQLite (its reads of the catalog, its checks and
// its transactions, as one upgrade traced them with their values) run again through SQLite's
// C interface, each prepared once and kept, each giving the rows it gave the upgrade.
#include "app/SchemaUpgrade.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteSupport.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>
#include "ratio.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

QTemporaryDir* folder = nullptr;
const QString kFiles[3] = {QStringLiteral("pelkan.mdb"), QStringLiteral("syokuin.mdb"), QStringLiteral("kihon.mdb")};

struct Three {
    jet::Database kyuyo, syokuin, kihon;
    jet::Database& operator[](int i) { return i == 0 ? kyuyo : i == 1 ? syokuin : kihon; }
};

Three openThree() {
    const QString f = folder->path() + QLatin1Char('/');
    return {jet::Database::open(f + kFiles[0]), jet::Database::open(f + kFiles[1]), jet::Database::open(f + kFiles[2])};
}

void runUpgrade(Three& t) {
    pelkan::app::upgradeSchema(t.kyuyo, t.syokuin, t.kihon, [](const QString&, const QString&) { return QString(); });
}

// Each turn repeats the work, which takes a few milliseconds only.
constexpr int kRepeats = 20;

// One statement as the upgrade ran it: its text with its values, and the rows it gave.
struct Traced {
    QByteArray sql;
    sqlite3_stmt* stmt;
    int rows;
};
using Trace = std::vector<Traced>;

// The statements of one connection as they run, each row counted to the statement giving it.
// The engine's own inner statements (of the catalog functions) are left out.
struct Tracer {
    Trace trace;
    std::map<sqlite3_stmt*, size_t> running;
};

int onTrace(unsigned type, void* context, void* p, void* x) {
    auto& t = *static_cast<Tracer*>(context);
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (type == SQLITE_TRACE_STMT) {
        if (std::strncmp(static_cast<const char*>(x), "--", 2) == 0) {
            t.running.erase(st);
            return 0;
        }
        char* sql = sqlite3_expanded_sql(st);
        t.running[st] = t.trace.size();
        t.trace.push_back({QByteArray(sql), st, 0});
        sqlite3_free(sql);
    } else if (type == SQLITE_TRACE_ROW) {
        if (const auto it = t.running.find(st); it != t.running.end()) ++t.trace[it->second].rows;
    }
    return 0;
}

// The traced statements of the three files run again on the floor's own connections.
class Replay {
public:
    Replay(const Trace (&traces)[3]) {
        const QString f = folder->path() + QLatin1Char('/');
        for (int i = 0; i < 3; ++i) {
            dbs_[i] = std::make_unique<bench_ratio::Db>(f + kFiles[i]);
            traces_[i] = traces[i];
        }
    }
    void run() {
        for (int i = 0; i < 3; ++i)
            for (const Traced& t : traces_[i]) {
                std::unique_ptr<bench_ratio::Stmt>& st = prepared_[i][t.sql];
                if (!st) st = std::make_unique<bench_ratio::Stmt>(*dbs_[i], QString::fromUtf8(t.sql));
                int rows = 0;
                while (st->step()) ++rows;
                st->reset();
                if (rows != t.rows)
                    throw bench_ratio::FloorError("floor: " + t.sql.toStdString() + " gave " + std::to_string(rows) + " rows, not " +
                                                  std::to_string(t.rows));
            }
    }
    size_t statements() const { return traces_[0].size() + traces_[1].size() + traces_[2].size(); }

private:
    std::unique_ptr<bench_ratio::Db> dbs_[3];
    Trace traces_[3];
    std::map<QByteArray, std::unique_ptr<bench_ratio::Stmt>> prepared_[3];
};

// The files are current: nothing in them changes from one upgrade to the next.
qint64 totalChanges(Three& t) {
    qint64 n = 0;
    for (int i = 0; i < 3; ++i) n += sqlite3_total_changes(jet::lite::nativeHandle(t[i]));
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    try {
        pelkan::makeDeliveredDatabases(dir.path(), 202501);
        {
            Three t = openThree();
            runUpgrade(t);  // from here on the databases are current
        }
        Three t = openThree();
        runUpgrade(t);  // the statements the layer keeps prepared are made
        Tracer tracers[3];
        for (int i = 0; i < 3; ++i) sqlite3_trace_v2(jet::lite::nativeHandle(t[i]), SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, onTrace, &tracers[i]);
        runUpgrade(t);
        for (int i = 0; i < 3; ++i) sqlite3_trace_v2(jet::lite::nativeHandle(t[i]), 0, nullptr, nullptr);
        const Trace traces[3] = {tracers[0].trace, tracers[1].trace, tracers[2].trace};
        Replay replay(traces);
        bench_ratio::require(replay.statements() > 0, "the upgrade ran no statement");
        qint64 changes = 0;
        return bench_ratio::measure("schema_upgrade", "<=", 3,
                                    "the upgrade's own statements as traced, with their values, each prepared once and "
                                    "giving the rows it gave the upgrade",
                                    {[&] {
                                         changes = totalChanges(t);
                                         for (int i = 0; i < kRepeats; ++i) runUpgrade(t);
                                     },
                                     [&] {
                                         for (int i = 0; i < kRepeats; ++i) replay.run();
                                     },
                                     {},
                                     [&] { bench_ratio::require(totalChanges(t) == changes, "the upgrade changed current files"); },
                                     {}});
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("schema_upgrade", ex.what());
        return 1;
    }
}
