#pragma once
// The program's database handles and its two shared recordsets, owned by start-up and
// reopened by it after a period close, a data switch, a backup or a restore.
#include "platform/db/Database.h"

namespace pelkan {

struct Databases {
    jet::Workspace workspace;
    jet::Database DbKyuyo;    // pelkan.mdb
    jet::Database DbSyokuin;  // syokuin.mdb
    jet::Database DbKihon;    // kihon.mdb
    jet::Recordset RsSyokuin; // one employee's joined staff record
    jet::Recordset RsWork;    // any screen's current query
};

Databases& dbs();

}  // namespace pelkan
