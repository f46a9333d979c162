// The salary wage ledger of 1,000 employees with twelve months each (the work table emptied and
// refilled in one transaction, placeholders, attendance texts and 24 items).
// Floor: the work table emptied and the same rows copied by one INSERT ... SELECT through
// SQLite's C interface, in one transaction.
#include "app/SchemaUpgrade.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "ledgers/rules/TinginDaicho.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include "ratio.h"
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace pelkan;

namespace {

constexpr int kEmployees = 1000;
constexpr int kItems = 24;

QString gFolder;
QList<qint64> gIds;

void makeFixture(const QString& folder) {
    makeDeliveredDatabases(folder, 202012);
    auto& d = dbs();
    d.DbKyuyo = jet::Database::open(folder + QStringLiteral("/pelkan.mdb"));
    d.DbSyokuin = jet::Database::open(folder + QStringLiteral("/syokuin.mdb"));
    d.DbKihon = jet::Database::open(folder + QStringLiteral("/kihon.mdb"));
    app::upgradeSchema(d.DbKyuyo, d.DbSyokuin, d.DbKihon, [](const QString&, const QString&) { return QString(); });
    jet::Database& k = d.DbKyuyo;
    k.execute(QStringLiteral("UPDATE [勤怠登録テーブル] SET [勤怠種別] = 7 WHERE [勤怠項目番号] IN (1, 2)"));
    k.execute(QStringLiteral("UPDATE [勤怠登録テーブル] SET [勤怠種別] = 5 WHERE [勤怠項目番号] = 3"));
    QStringList cols{QStringLiteral("[職員ID]"), QStringLiteral("[氏名]"), QStringLiteral("[計算月]"), QStringLiteral("[所属名]"),
                     QStringLiteral("[配属名]"), QStringLiteral("[勤怠1]"), QStringLiteral("[勤怠2]"), QStringLiteral("[勤怠3]")};
    for (const char* stem : {"支給", "控除"})
        for (int i = 1; i <= kItems; ++i) cols << QStringLiteral("[%1%2]").arg(QString::fromUtf8(stem)).arg(i);
    cols << QStringLiteral("[差引支給額]") << QStringLiteral("[振込支給額]") << QStringLiteral("[現金支給額]");
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO [給与（月次）] (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u','));
    jet::Transaction tx(k);
    for (int id = 1; id <= kEmployees; ++id) {
        gIds << id;
        for (int m = 1; m <= 12; ++m) {
            QVariantList v{id, QStringLiteral("山田 太郎%1").arg(id), m, QStringLiteral("営業%1課").arg(id % 7),
                           QStringLiteral("第%1係").arg(id % 5), 20.0 + m % 3, 19.0, m % 4 ? 0.0 : 1.5};
            qint64 pay = 0, ded = 0;
            for (int i = 1; i <= kItems; ++i) {
                const qint64 a = i <= 10 ? 10000 * i + id : 0;
                pay += a;
                v << a;
            }
            for (int i = 1; i <= kItems; ++i) {
                const qint64 a = i <= 6 ? 1000 * i + id % 9 : 0;
                ded += a;
                v << a;
            }
            v << pay - ded << pay - ded - 10000 << 10000;
            k.execute(insert, v);
        }
    }
    tx.commit();
    auto& s = sharedSettings();
    s.GenzaiNendo = 2020;
    s.GenzaiGetu = 12;
    s.SyoriDate = QDate(2020, 12, 1);
    s.KyuyoSikyuNiti = 25;
    s.MeisaiSu = kItems;
}

int ledger() {
    jet::Database& k = dbs().DbKyuyo;
    jet::Transaction tx(k);
    const int rows = ledgers::fillTinginDaicho(k, ledgers::LedgerContext::fromSettings(), true, gIds);
    tx.commit();
    bench_ratio::require(rows == kEmployees * 12, "the ledger holds " + std::to_string(rows) + " rows");
    return rows;
}

// The same rows in one statement: no placeholders to work out, the texts built by SQLite.
int plain() {
    QStringList cols{QStringLiteral("職員ID"), QStringLiteral("氏名"), QStringLiteral("所属名"), QStringLiteral("配属名"),
                     QStringLiteral("計算月")};
    QStringList out = cols, in = cols;
    out << QStringLiteral("支給日") << QStringLiteral("印刷") << QStringLiteral("出勤日数") << QStringLiteral("有給日数")
        << QStringLiteral("\"（出勤回数）\"");
    in << QStringLiteral("計算月 || '月25日'") << QStringLiteral("-1") << QStringLiteral("printf('%.1f', 勤怠2)")
       << QStringLiteral("CASE WHEN 勤怠3 = 0 THEN NULL ELSE printf('%.2f 日', 勤怠3) END")
       << QStringLiteral("printf('%.1f', 勤怠2)");
    for (const char* stem : {"支給", "控除"})
        for (int i = 1; i <= kItems; ++i) {
            out << QStringLiteral("%1%2").arg(QString::fromUtf8(stem)).arg(i);
            in << out.last();
        }
    for (const char* c : {"差引支給額", "振込支給額", "現金支給額"}) {
        out << QString::fromUtf8(c);
        in << out.last();
    }
    const QString sql = QStringLiteral("BEGIN; DELETE FROM 印刷用賃金台帳; INSERT INTO 印刷用賃金台帳 (%1) SELECT %2 FROM "
                                       "\"給与（月次）\" WHERE 計算月 >= 1 ORDER BY 職員ID, 計算月; COMMIT;")
                            .arg(out.join(u','), in.join(u','));
    static bench_ratio::Db db(gFolder + QStringLiteral("/pelkan.mdb"));
    db.exec(sql.toUtf8().constData());
    return sqlite3_changes(db);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    gFolder = dir.path();
    makeFixture(gFolder);
    return bench_ratio::measure("wage_ledger", "<=", 2,
                                "the work table emptied and refilled by one INSERT ... SELECT in one transaction",
                                {ledger, plain, {}, {}});
}
