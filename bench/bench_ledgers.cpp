// The salary wage ledger of 1,000 employees with twelve months each, printed to PDF as the print
// dialog's button prints it (the work table emptied and refilled in one transaction,
// placeholders, attendance texts and 20 items, then the ledger laid out and written).
// Floor: the work table emptied and the same rows copied by one INSERT ... SELECT through
// SQLite's C interface in one transaction, the rows read back with a prepared statement, and the
// laid-out rules and texts drawn through QPdfWriter.
#include "plain_pdf.h"
#include "year_data.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "ledgers/FrmTingin.h"
#include "ledgers/LedgerReport.h"
#include "ledgers/rules/TinginDaicho.h"
#include "platform/ui/MessageBox.h"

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

const int kEmployees = bench_ratio::employees(1000);

QString gFolder;

// The year of the large benchmarks (bench/year_data.h), for 1,000 employees, opened as the
// program's shared handles, with the settings of December.
void makeFixture(const QString& folder) {
    bench_data::makeYear(folder, kEmployees);
    bench_data::settleDecember();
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

// The same rows in one statement (bench/year_data.h), then the pages drawn.
int plain() {
    static bench_ratio::Db db(gFolder + QStringLiteral("/pelkan.mdb"));
    bench_data::refillLedger(db, kEmployees);
    bench_pdf::writePlainPdf(*gPlain, outPath("plain.pdf"), 160);
    return kEmployees * 12;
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
