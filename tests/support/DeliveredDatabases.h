#pragma once
// The three delivered databases of a processing month, made from data/schema in a test's folder
// and brought up to date as start-up brings them, so that a test meets the tables the program
// meets and never depends on files another test left.
#include "platform/db/Database.h"

#include <QString>

namespace pelkan::test {

struct DeliveredDatabases {
    jet::Database kyuyo;    // pelkan.mdb
    jet::Database syokuin;  // syokuin.mdb
    jet::Database kihon;    // kihon.mdb

    void close();
};

// None keeps them as delivered, for the tests of what start-up's upgrade or a later switch adds.
enum class Upgrade { AsStartUp, None };

// Makes them in folder (which exists and holds none of them yet) for the processing month
// yyyymm, opens them and upgrades them. Errors throw jet::JetError.
DeliveredDatabases openDeliveredDatabases(const QString& folder, int yyyymm, Upgrade upgrade = Upgrade::AsStartUp);

// The same, opened as the program's shared handles through its workspace, with the shared
// settings' database folders and paths on folder as start-up leaves them.
void openSharedDatabases(const QString& folder, int yyyymm, Upgrade upgrade = Upgrade::AsStartUp);

// The tables as an older installation has them: each of their currency columns back in Long
// (rows kept), for the start-up upgrade to bring up again.
void asOlderLongColumns(jet::Database& db, const QStringList& tables);

// Closes the shared recordsets and every database of the workspace.
void closeSharedDatabases();

}  // namespace pelkan::test
