#pragma once
// Delivered databases made in a folder, brought up to date as start-up does and opened as the
// program's shared databases, with the shared settings pointing at that folder. The close
// tests and the close benchmark share it.
#include "app/SchemaUpgrade.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#if __has_include("mkdb/MakeDatabases.h")
#include "mkdb/MakeDatabases.h"
#else
#include <QCoreApplication>
#include <QDir>
#include <QFile>
// The schema scripts, two folders above this header (a relative name of it is relative to
// the build folder, the parent of the test's or benchmark's own folder).
inline QString schemaFolder() {
#ifdef TEST_DATA_DIR
    return QStringLiteral(TEST_DATA_DIR "/../../data/schema");
#else
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    return QDir::cleanPath(build.absoluteFilePath(QString::fromUtf8(__FILE__)) + QStringLiteral("/../../../data/schema"));
#endif
}
// Until the maker tool's library is part of the build: the same schema scripts, run here.
inline void makeDeliveredDatabases(const QString& folder, int yyyymm) {
    for (const char* name : {"pelkan", "syokuin", "kihon"}) {
        QFile f(schemaFolder() + QStringLiteral("/%1.sql").arg(name));
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("schema script missing");
        jet::Database db = jet::Database::create(folder + name + ".mdb");
        QString stmt;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            if (line.trimmed().startsWith(QStringLiteral("--"))) continue;
            stmt += line + u'\n';
            if (line.trimmed().endsWith(u';')) {
                db.execute(stmt.trimmed().chopped(1));
                stmt.clear();
            }
        }
        if (QLatin1String(name) == QLatin1String("pelkan"))
            db.execute("UPDATE [事業所データ] SET [現在年度] = ?, [現在月] = ?", {yyyymm / 100, yyyymm % 100});
        db.close();
    }
}
#endif

namespace close_test {

// folder ends with the separator.
inline void openDeliveredDatabases(const QString& folder, int yyyymm) {
    using namespace pelkan;
    makeDeliveredDatabases(folder, yyyymm);
    Databases& d = dbs();
    d.DbKyuyo = d.workspace.openDatabase(folder + "pelkan.mdb");
    d.DbSyokuin = d.workspace.openDatabase(folder + "syokuin.mdb");
    d.DbKihon = d.workspace.openDatabase(folder + "kihon.mdb");
    app::upgradeSchema(d.DbKyuyo, d.DbSyokuin, d.DbKihon, [](const QString&, const QString&) { return QString(); });
    SharedSettings& s = sharedSettings();
    s.KyuyoIniFolder = s.KyuyoDbFolder = s.SyokuinDbFolder = s.KihonDbFolder = folder;
    s.KyuyoDbPath = folder + "pelkan.mdb";
    s.SyokuinDbPath = folder + "syokuin.mdb";
    s.KihonDbPath = folder + "kihon.mdb";
}

}  // namespace close_test
