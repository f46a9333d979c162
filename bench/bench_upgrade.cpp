// The start-up upgrade on databases that are already current, against merely opening them:
// every start runs the upgrade, so it must stay a small part of the start.
#include "app/SchemaUpgrade.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

QTemporaryDir* folder = nullptr;

struct Three {
    jet::Database kyuyo, syokuin, kihon;
};

Three openThree() {
    const QString f = folder->path() + QLatin1Char('/');
    return {jet::Database::open(f + QStringLiteral("pelkan.mdb")), jet::Database::open(f + QStringLiteral("syokuin.mdb")),
            jet::Database::open(f + QStringLiteral("kihon.mdb"))};
}

void runUpgrade(Three& t) {
    pelkan::app::upgradeSchema(t.kyuyo, t.syokuin, t.kihon, [](const QString&, const QString&) { return QString(); });
}

// Opened and closed as by one start of the program: no connection of an earlier open is there
// to be taken up.
void BM_OpenDatabases(benchmark::State& state) {
    for (auto _ : state) {
        {
            Three t = openThree();
            benchmark::DoNotOptimize(t.kyuyo.isOpen());
        }
        jet::closeParkedConnections();
    }
}
BENCHMARK(BM_OpenDatabases);

void BM_UpgradeCurrent(benchmark::State& state) {
    Three t = openThree();
    for (auto _ : state)
        runUpgrade(t);
}
BENCHMARK(BM_UpgradeCurrent);

// Keeps each benchmark's time per iteration for the ratio line.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations > 0)
                perIteration[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    pelkan::makeDeliveredDatabases(dir.path(), 202501);
    {
        Three t = openThree();
        runUpgrade(t);  // from here on the databases are current
    }
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double open = collector.perIteration["BM_OpenDatabases"];
    const double upgrade = collector.perIteration["BM_UpgradeCurrent"];
    if (open > 0)
        std::printf("ratio schema_upgrade: %.2f (target <= 3)\n", upgrade / open);
    benchmark::Shutdown();
    return 0;
}
