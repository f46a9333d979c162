// The salary pay list and the salary wage ledger of 10,000 employees, read from a database that
// holds their twelve months (December open), printed to PDF as their print dialogs print them:
// time and peak memory, each side a process of its own with the same heap settings.
// Floors: the pay list's December rows (every column) read with a prepared statement; the wage
// ledger's work table emptied and refilled by one INSERT ... SELECT in one transaction and read
// back; then, for both, the laid-out rules and texts of the same pages, read one at a time from a
// file, drawn (one font) through QPdfWriter.
#include "plain_pdf.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "ledgers/FrmTingin.h"
#include "ledgers/LedgerReport.h"
#include "ledgers/rules/TinginDaicho.h"
#include "platform/report/PageRenderer.h"
#include "platform/ui/MessageBox.h"
#include "reports/FrmPrint.h"
#include "reports/PrintTourokuModel.h"
#include "support/DeliveredDatabases.h"
#include "year_data.h"
#include "ratio.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

using namespace pelkan;

namespace {

const int kEmployees = bench_ratio::employees(10000);

QString gFolder;  // the databases, the pages and the PDF files

QString at(const char* name) { return gFolder + u'/' + QLatin1String(name); }

// The settings of December 2020 as the program reads them from its files.
void settle() {
    auto& s = sharedSettings();
    s.AppFolder = QStringLiteral(PELKAN_SOURCE_DIR "/data/reports");
    s.JigyosyoMei = QStringLiteral("北海商店");
    s.GenzaiNendo = 2020;
    s.GenzaiGetu = 12;
    s.SyoriDate = QDate(2020, 12, 1);
    s.KyuyoSikyuNiti = 25;
    s.MeisaiSu = 20;
}

// The databases of the year, opened as the program opens them.
void openYear() {
    Databases& d = dbs();
    const QString f = gFolder + u'/';
    d.DbKyuyo = d.workspace.openDatabase(f + QStringLiteral("pelkan.mdb"));
    d.DbSyokuin = d.workspace.openDatabase(f + QStringLiteral("syokuin.mdb"));
    d.DbKihon = d.workspace.openDatabase(f + QStringLiteral("kihon.mdb"));
    SharedSettings& s = sharedSettings();
    s.KyuyoIniFolder = s.KyuyoDbFolder = s.SyokuinDbFolder = s.KihonDbFolder = f;
    s.KyuyoDbPath = f + QStringLiteral("pelkan.mdb");
    s.SyokuinDbPath = f + QStringLiteral("syokuin.mdb");
    s.KihonDbPath = f + QStringLiteral("kihon.mdb");
    settle();
}

struct Line {
    const char* name;
    const char* pdf;
    const char* pages;  // the plain pages of the floor
    std::function<void()> print;  // the dialog's print, to at(pdf)
    std::function<void()> floorRows;
    std::function<report::ReportDocument()> layOut;  // the pages the print writes, laid out afresh
};

// The pay list as the dialog prints it for everybody.
void printPayList(const QString& pdf) {
    reports::FrmPrint form(0);
    form.CrystalReport1.Destination = report::ReportControl::ToFile;
    form.CrystalReport1.PrintFileName = pdf;
    form.CmdPrint->click();
}

// The salary wage ledger as the dialog prints it for everybody listed.
void printLedger(const QString& pdf) {
    ledgers::FrmTingin form(2);
    form.CrystalReport1.Destination = report::ReportControl::ToFile;
    form.CrystalReport1.PrintFileName = pdf;
    form.CmdPrint->click();
}

void payListRows() {
    bench_ratio::Db db(at("pelkan.mdb"), true);
    bench_ratio::readAll(db, QStringLiteral("SELECT * FROM \"給与（月次）\" WHERE 計算月 = 12"));
}

// The ledger's lines in one statement: no placeholders to work out, the texts built by SQLite.
void ledgerRows() {
    QStringList cols{QStringLiteral("職員ID"), QStringLiteral("氏名"), QStringLiteral("所属名"), QStringLiteral("配属名"),
                     QStringLiteral("計算月")};
    QStringList out = cols, in = cols;
    out << QStringLiteral("支給日") << QStringLiteral("印刷") << QStringLiteral("出勤日数") << QStringLiteral("有給日数");
    in << QStringLiteral("計算月 || '月25日'") << QStringLiteral("-1") << QStringLiteral("printf('%.1f', 勤怠1)")
       << QStringLiteral("CASE WHEN 勤怠5 = 0 THEN NULL ELSE printf('%.2f 日', 勤怠5) END");
    for (const char* stem : {"支給", "控除"})
        for (int i = 1; i <= 20; ++i) {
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
    bench_ratio::Db db(at("pelkan.mdb"));
    db.exec(sql.toUtf8().constData());
    bench_ratio::require(sqlite3_changes(db) == kEmployees * 12, "floor: the ledger's rows were not all copied");
    bench_ratio::readAll(db, QStringLiteral("SELECT * FROM 印刷用賃金台帳 ORDER BY 職員ID, 計算月"));
}

// The pages a print leaves, laid out again by the request it gave the report.
report::ReportDocument payListPages() {
    reports::FrmPrint form(0);
    form.CrystalReport1.Destination = report::ReportControl::ToFile;
    form.CrystalReport1.PrintFileName = at("pay-list.pdf");
    form.CmdPrint->click();
    report::ReportControl rc;
    reports::applyRequest(form.lastRequest(), rc);
    return rc.run();
}

report::ReportDocument ledgerPages() {
    printLedger(at("ledger.pdf"));
    report::ReportControl rc;
    ledgers::applyRequest(ledgers::tinginRequest(dbs().DbKyuyo, ledgers::LedgerContext::fromSettings(), true), rc);
    return rc.run();
}

const Line kLines[] = {
    {"pay_list_year", "pay-list.pdf", "pay-list.pages", [] { printPayList(at("pay-list.pdf")); }, payListRows, payListPages},
    {"wage_ledger_year", "ledger.pdf", "ledger.pages", [] { printLedger(at("ledger.pdf")); }, ledgerRows, ledgerPages},
};

double peakMegabytes() { return bench_ratio::statusKiB("VmHWM:") / 1024.0; }

// One side of one line in this process; prints its peak memory.
int runSide(const Line& line, bool program) {
    bench_pdf::heapAsTheProgram();
    if (program) {
        openYear();
        QStringList told;
        ui::setMsgBoxHook([&told](const ui::MsgBoxRequest& r) {
            told << r.text;
            return ui::buttonAnswers(r.buttons).first();
        });
        line.print();
        if (!told.isEmpty()) {
            std::fprintf(stderr, "the print said: %s\n", qPrintable(told.join(u' ')));
            return 1;
        }
    } else {
        line.floorRows();
        QFile file(at(line.pages));
        if (!file.open(QIODevice::ReadOnly)) return 1;
        QDataStream in(&file);
        in.setFloatingPointPrecision(QDataStream::SinglePrecision);
        bench_pdf::PlainPdf pdf(at(line.pdf) + QStringLiteral(".plain.pdf"), 160);
        bench_pdf::PlainPage page;
        while (!in.atEnd() && bench_pdf::readPlainPage(in, page)) pdf.draw(page);
    }
    std::printf("peak %.1f\n", peakMegabytes());
    return 0;
}

void spawnSide(const Line& line, bool program, std::vector<double>& peaks) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--side"), QLatin1String(line.name), program ? QStringLiteral("program") : QStringLiteral("floor"), gFolder});
    const std::string side = std::string(line.name) + (program ? " program" : " floor");
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("the " + side + " side failed");
    const QByteArray out = p.readAllStandardOutput().trimmed();
    const qsizetype peak = out.lastIndexOf("peak ");
    if (peak < 0) throw std::runtime_error("the " + side + " side told no peak");
    peaks.push_back(out.mid(peak + 5).toDouble());
}

// The line's pages, laid out once beforehand, for the floor.
int writePlainPages(const Line& line) {
    const report::ReportDocument doc = line.layOut();
    QFile file(at(line.pages));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the plain pages");
    QDataStream out(&file);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (const report::Page& p : doc.pages) bench_pdf::writePlainPage(out, bench_pdf::plainPage(p));
    if (out.status() != QDataStream::Ok || !file.flush()) throw std::runtime_error("cannot write the plain pages");
    return int(doc.pages.size());
}

int measureLine(const Line& line, int pages) {
    const std::string time = std::string(line.name) + "_time", memory = std::string(line.name) + "_peak_memory";
    std::vector<double> programPeaks, floorPeaks;
    const char* floorName = "the rows read (the ledger's copied by one INSERT ... SELECT) with prepared statements, the "
                            "same pages read one at a time from a file and drawn (one font) through QPdfWriter, each side "
                            "a process of its own with the program's heap settings";
    const int status = bench_ratio::measure(
        time.c_str(), "<=", 2, floorName,
        {[&] { spawnSide(line, true, programPeaks); }, [&] { spawnSide(line, false, floorPeaks); },
         [] { bench_ratio::touch(at("pelkan.mdb")); }, [&] { bench_ratio::requirePdf(at(line.pdf), pages); },
         [&] { bench_ratio::requirePdf(at(line.pdf) + QStringLiteral(".plain.pdf"), pages); }});
    if (status != 0 || programPeaks.size() < 2 || programPeaks.size() != floorPeaks.size()) {
        bench_ratio::printFailed(memory.c_str(), "the turns did not all run");
        return 1;
    }
    bench_ratio::Result r;
    std::vector<double> ratios;
    for (size_t i = 0; i < programPeaks.size(); ++i) ratios.push_back(programPeaks[i] / floorPeaks[i]);
    r.runs = int(ratios.size());
    r.median = bench_ratio::medianOf(ratios);
    r.low = *std::min_element(ratios.begin(), ratios.end());
    r.high = *std::max_element(ratios.begin(), ratios.end());
    bench_ratio::printLine(memory.c_str(), "<=", 2, r, bench_ratio::medianOf(programPeaks), bench_ratio::medianOf(floorPeaks),
                           "MB", floorName);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--side") {
        gFolder = QString::fromLocal8Bit(argv[4]);
        for (const Line& line : kLines)
            if (QByteArray(argv[2]) == line.name) return runSide(line, QByteArray(argv[3]) == "program");
        return 2;
    }
    QTemporaryDir dir;
    gFolder = dir.path();
    int status = 0;
    std::vector<int> pages;
    try {
        test::openSharedDatabases(gFolder, 202012);
        settle();
        bench_data::fillYearToDate(kEmployees, 12);
        ui::setMsgBoxHook([](const ui::MsgBoxRequest& r) { return ui::buttonAnswers(r.buttons).first(); });
        for (const Line& line : kLines) pages.push_back(writePlainPages(line));
        ui::setMsgBoxHook({});
        test::closeSharedDatabases();
        // PELKAN_BENCH_KEEP_DATA: the year's databases also copied there, to be printed by hand.
        const QString keep = qEnvironmentVariable("PELKAN_BENCH_KEEP_DATA");
        if (!keep.isEmpty()) bench_data::copyDatabaseFiles(gFolder, keep);
    } catch (const std::exception& ex) {
        for (const Line& line : kLines) bench_ratio::printFailed(line.name, ex.what());
        return 1;
    }
    for (size_t i = 0; i < std::size(kLines); ++i) {
        if (!bench_ratio::wanted(kLines[i].name)) continue;
        if (bench_ratio::scaleRun()) {
            // The program's side alone, in its process: its time and its own peak.
            try {
                std::vector<double> peaks;
                const double seconds = bench_ratio::secondsOf([&] { spawnSide(kLines[i], true, peaks); });
                bench_ratio::requirePdf(at(kLines[i].pdf), pages[i]);
                std::printf("scale %s %d: %.2f s, peak %.0f MB (a process of its own)\n", kLines[i].name, kEmployees,
                            seconds, peaks.front());
            } catch (const std::exception& ex) {
                bench_ratio::printFailed(kLines[i].name, ex.what());
                status = 1;
            }
            continue;
        }
        try {
            status |= measureLine(kLines[i], pages[i]);
        } catch (const std::exception& ex) {
            bench_ratio::printFailed(kLines[i].name, ex.what());
            status = 1;
        }
    }
    return status;
}
