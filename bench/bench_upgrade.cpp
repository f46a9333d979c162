// The start-up upgrade on databases that are already current: every start runs it, so it must
// stay a small part of the start.
// Floor: the three database files opened (with the program's pragmas) and closed through
// SQLite's C interface.
#include "app/SchemaUpgrade.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include "ratio.h"

#include <cstdio>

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

// Each turn repeats the work, which takes a few milliseconds only.
constexpr int kRepeats = 20;

void openPlain() {
    const QString f = folder->path() + QLatin1Char('/');
    for (int i = 0; i < kRepeats; ++i) {
        bench_ratio::Db k(f + QStringLiteral("pelkan.mdb")), s(f + QStringLiteral("syokuin.mdb")), h(f + QStringLiteral("kihon.mdb"));
        bench_ratio::readAll(k, "SELECT count(*) FROM sqlite_master");
        bench_ratio::readAll(s, "SELECT count(*) FROM sqlite_master");
        bench_ratio::readAll(h, "SELECT count(*) FROM sqlite_master");
    }
}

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
    Three t = openThree();
    return bench_ratio::measure("schema_upgrade", "<=", 3, "the three files opened with the same pragmas and closed",
                                {[&] {
                                     for (int i = 0; i < kRepeats; ++i) runUpgrade(t);
                                 },
                                 openPlain, {}, {}});
}
