#include "support/DeliveredDatabases.h"

#include "app/SchemaUpgrade.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "mkdb/MakeDatabases.h"

namespace pelkan::test {

namespace {

QString withSeparator(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// No per-user settings: the upgrade must not depend on the machine's user.
QString noSetting(const QString&, const QString&) { return QString(); }

// f ends with the separator; open opens one file.
template <class Open>
DeliveredDatabases made(const QString& f, int yyyymm, Upgrade upgrade, Open open) {
    makeDeliveredDatabases(f, yyyymm);
    DeliveredDatabases d{open(f + QStringLiteral("pelkan.mdb")), open(f + QStringLiteral("syokuin.mdb")),
                         open(f + QStringLiteral("kihon.mdb"))};
    if (upgrade == Upgrade::AsStartUp)
        app::upgradeSchema(d.kyuyo, d.syokuin, d.kihon, noSetting);
    return d;
}

}  // namespace

void DeliveredDatabases::close() {
    kyuyo.close();
    syokuin.close();
    kihon.close();
}

DeliveredDatabases openDeliveredDatabases(const QString& folder, int yyyymm, Upgrade upgrade) {
    return made(withSeparator(folder), yyyymm, upgrade, [](const QString& path) { return jet::Database::open(path); });
}

void openSharedDatabases(const QString& folder, int yyyymm, Upgrade upgrade) {
    const QString f = withSeparator(folder);
    Databases& d = dbs();
    const DeliveredDatabases o =
        made(f, yyyymm, upgrade, [&d](const QString& path) { return d.workspace.openDatabase(path); });
    d.DbKyuyo = o.kyuyo;
    d.DbSyokuin = o.syokuin;
    d.DbKihon = o.kihon;
    SharedSettings& s = sharedSettings();
    s.KyuyoIniFolder = s.KyuyoDbFolder = s.SyokuinDbFolder = s.KihonDbFolder = f;
    s.KyuyoDbPath = f + QStringLiteral("pelkan.mdb");
    s.SyokuinDbPath = f + QStringLiteral("syokuin.mdb");
    s.KihonDbPath = f + QStringLiteral("kihon.mdb");
}

void asOlderLongColumns(jet::Database& db, const QStringList& tables) {
    for (const QString& t : tables)
        for (jet::FieldDef f : db.tableDef(t).fields)
            if (f.type == jet::FieldType::Currency) {
                f.type = jet::FieldType::Long;
                db.alterField(t, f);
            }
}

void closeSharedDatabases() {
    Databases& d = dbs();
    d.RsWork.close();
    d.RsSyokuin.close();
    d.workspace.close();
}

}  // namespace pelkan::test
