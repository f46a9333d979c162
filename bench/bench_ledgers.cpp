// The salary wage ledger of 1,000 employees with twelve months each, printed to PDF as the print
// dialog's button prints it (the work table emptied and refilled in one transaction,
// placeholders, attendance texts and 24 items, then the ledger laid out and written).
// Floor: the work table emptied and the same rows copied by one INSERT ... SELECT through
// SQLite's C interface in one transaction, the rows read back with a prepared statement, and the
// laid-out rules and texts drawn through QPdfWriter.
#include "plain_pdf.h"
#include "app/SchemaUpgrade.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "ledgers/FrmTingin.h"
#include "ledgers/LedgerReport.h"
#include "ledgers/rules/TinginDaicho.h"
#include "platform/ui/MessageBox.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QPushButton>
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
    jet::Transaction ts(d.DbSyokuin);
    for (int id = 1; id <= kEmployees; ++id) {
        gIds << id;
        // The dialog lists the employed staff and prints every one it lists.
        d.DbSyokuin.execute(QStringLiteral("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ], [所属名]) VALUES (?, '山田', ?, ?, ?)"),
                            {id, QStringLiteral("太郎%1").arg(id), QStringLiteral("ﾔﾏﾀﾞ %1").arg(id, 4, 10, QChar(u'0')),
                             QStringLiteral("営業%1課").arg(id % 7)});
        d.DbSyokuin.execute(QStringLiteral("INSERT INTO [計算区分] ([職員ID], [在職状況]) VALUES (?, 0)"), {id});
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
    ts.commit();
    tx.commit();
    auto& s = sharedSettings();
    s.AppFolder = QStringLiteral(PELKAN_SOURCE_DIR "/data/reports");
    s.KyuyoDbFolder = s.SyokuinDbFolder = s.KihonDbFolder = folder;
    s.JigyosyoMei = QStringLiteral("北海商店");
    s.GenzaiNendo = 2020;
    s.GenzaiGetu = 12;
    s.SyoriDate = QDate(2020, 12, 1);
    s.KyuyoSikyuNiti = 25;
    s.MeisaiSu = kItems;
}

const bench_pdf::PlainPages* gPlain = nullptr;

QString outPath(const char* name) { return gFolder + u'/' + QLatin1String(name); }

// What every turn must leave: the ledger's rows in the work table and its pages in a fresh PDF.
int gPages = 0;
void written(const char* pdf) {
    const qint64 rows = bench_ratio::countOf(gFolder + QStringLiteral("/pelkan.mdb"), QStringLiteral("SELECT count(*) FROM 印刷用賃金台帳"));
    bench_ratio::require(rows == kEmployees * 12, "the ledger holds " + std::to_string(rows) + " rows");
    bench_ratio::requirePdf(outPath(pdf), gPages);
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
    const int rows = sqlite3_changes(db);
    bench_ratio::require(rows == kEmployees * 12, "floor: " + std::to_string(rows) + " rows copied");
    bench_ratio::readAll(db, QStringLiteral("SELECT * FROM 印刷用賃金台帳 ORDER BY 職員ID, 計算月"));
    bench_pdf::writePlainPdf(*gPlain, outPath("plain.pdf"), 160);
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    gFolder = dir.path();
    QStringList told;
    ui::setMsgBoxHook([&told](const ui::MsgBoxRequest& r) {
        told << r.text;
        return ui::buttonAnswers(r.buttons).first();
    });
    int status = 0;
    try {
        makeFixture(gFolder);
        // The ledger as the dialog prints it, to a file; laid out once beforehand for the floor.
        auto* form = new ledgers::FrmTingin(2);
        form->CrystalReport1.Destination = report::ReportControl::ToFile;
        form->CrystalReport1.PrintFileName = outPath("ledger.pdf");
        bench_ratio::require(form->listChoice().employees().size() == kEmployees, "the dialog does not list every employee");
        form->CmdPrint->click();
        bench_ratio::require(told.isEmpty(), "the print said: " + told.join(u' ').toStdString());
        report::ReportControl rc;
        ledgers::applyRequest(ledgers::tinginRequest(dbs().DbKyuyo, ledgers::LedgerContext::fromSettings(), true), rc);
        const report::ReportDocument doc = rc.run();
        gPages = int(doc.pages.size());
        bench_ratio::require(gPages > 0, "the ledger has " + std::to_string(gPages) + " pages");
        static const bench_pdf::PlainPages plainPages = bench_pdf::plainTexts(doc);
        gPlain = &plainPages;
        status = bench_ratio::measure(
            "wage_ledger", "<=", 2,
            "the work table emptied and refilled by one INSERT ... SELECT in one transaction, its rows read, the laid-out "
            "rules and texts drawn (one font) through QPdfWriter",
            {[&] {
                 form->CmdPrint->click();
                 bench_ratio::require(told.isEmpty(), "the print said: " + told.join(u' ').toStdString());
             },
             // Both sides rewrite the work table: each turn finds the file changed, whichever went before.
             plain, [] { bench_ratio::touch(gFolder + QStringLiteral("/pelkan.mdb")); }, [] { written("ledger.pdf"); },
             [] { written("plain.pdf"); }});
        delete form;
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("wage_ledger", ex.what());
        status = 1;
    }
    ui::setMsgBoxHook({});
    return status;
}
