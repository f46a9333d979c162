// The documents of a business of 10,000 employees read from a database that holds their twelve
// months (December open), printed to PDF as their screens print them: the salary pay list and the
// salary wage ledger through their dialogs' print button, the department summary through its menu
// run, the withholding summary breakdown through its dialog. Time and peak memory, each side a
// process of its own with the same heap settings.
// Floors: the rows each document reads, read with prepared statements (the pay list's December
// rows, every column; the ledger's work table refilled by one INSERT ... SELECT; the summary's
// layout, month and staff columns; the breakdown's sums of each month, bonus date and the year-end
// rows), the work tables the summary and the breakdown fill written back as the program stored
// them in one transaction, computing nothing; then the same pages drawn through QPdfWriter from a
// file of their placed texts and rules (bench/page_file.h).
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "ledgers/FrmGensenSokatu.h"
#include "ledgers/FrmTingin.h"
#include "page_file.h"
#include "plain_pdf.h"
#include "platform/ui/MessageBox.h"
#include "reports/FrmPrint.h"
#include "reports/PrintTourokuModel.h"
#include "side_process.h"
#include "summary/BumonSyukei.h"
#include "year_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>

using namespace pelkan;

namespace {

const int kEmployees = bench_ratio::employees(10000);

QString gFolder;  // the databases, the pages and the PDF files

QString at(const char* name) { return gFolder + u'/' + QLatin1String(name); }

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
    bench_data::settleDecember();
}

// ---- The program's side: each document as its screen prints it, to `pdf`. Beforehand, for the
// floor, `pages` is given the pages the print wrote, laid out again by its report control.

using Pages = report::ReportDocument*;

void printTo(report::ReportControl& rc, const QString& pdf, const std::function<void()>& print, Pages pages) {
    rc.Destination = report::ReportControl::ToFile;
    rc.PrintFileName = pdf;
    print();
    if (pages) *pages = rc.run();
}

// A dialog's print button pressed.
template <typename Form>
void printThrough(Form& form, const QString& pdf, Pages pages) {
    printTo(form.CrystalReport1, pdf, [&] { form.CmdPrint->click(); }, pages);
}

void printPayList(const QString& pdf, Pages pages) {
    reports::FrmPrint form(0);
    printThrough(form, pdf, pages);
}

void printLedger(const QString& pdf, Pages pages) {
    ledgers::FrmTingin form(2);
    printThrough(form, pdf, pages);
}

// The salary summary of December as the menu's button runs it.
void printSummary(const QString& pdf, Pages pages) { printTo(summary::Report1(), pdf, [] { summary::BumonSyukei(0); }, pages); }

// The breakdown of the whole business as its dialog prints it.
void printBreakdown(const QString& pdf, Pages pages) {
    ledgers::FrmGensenSokatu form;  // never closed: it deletes itself only then
    form.ChkSel[1]->setChecked(true);
    printThrough(form, pdf, pages);
}

// ---- The floors' reads and writes.

void payListRows() {
    bench_ratio::Db db(at("pelkan.mdb"), true);
    bench_ratio::readAll(db, QStringLiteral("SELECT * FROM \"給与（月次）\" WHERE 計算月 = 12"));
}

void ledgerRows() {
    bench_ratio::Db db(at("pelkan.mdb"));
    bench_data::refillLedger(db, kEmployees);
}

// The work tables as the program's last run left them, written back whole in one transaction
// (`emptied` emptied besides).
void rewrite(bench_ratio::Db& db, const QStringList& tables, const QStringList& emptied = {}) {
    std::vector<bench_ratio::Rows> rows;
    for (const QString& t : tables) rows.push_back(bench_ratio::Rows::read(db, QStringLiteral("SELECT * FROM \"%1\"").arg(t)));
    db.exec("BEGIN IMMEDIATE");
    for (const QString& t : tables + emptied) db.exec(QStringLiteral("DELETE FROM \"%1\"").arg(t).toUtf8().constData());
    for (size_t i = 0; i < rows.size(); ++i) bench_ratio::insertAll(db, tables[int(i)], rows[i]);
    db.commit();
}

// The summary's reads: the layout, the month's columns of the items it names, the staff; then
// both work tables.
void summaryRows() {
    bench_ratio::Db kyuyo(at("pelkan.mdb")), syokuin(at("syokuin.mdb"), true);
    QStringList cols{"職員ID", "氏名", "所属名", "支給合計", "控除合計", "差引支給額", "振込支給額", "現金支給額"};
    {
        bench_ratio::Stmt kintai(kyuyo, "SELECT 勤怠項目番号 FROM 勤怠登録テーブル WHERE 勤怠項目名 IS NOT NULL AND 勤怠項目名 <> '' "
                                        "AND 入力区分 <> 0 ORDER BY 勤怠項目番号");
        while (kintai.step()) cols << QStringLiteral("勤怠%1").arg(kintai.int64(0));
        bench_ratio::Stmt lines(kyuyo, "SELECT 明細項目, 印刷明細項目名, 給与種別 FROM 給与明細テーブル WHERE 明細項目 IS NOT NULL ORDER BY 明細項目");
        while (lines.step()) {
            const qint64 m = lines.int64(0);
            if (m >= 1 && m <= 20 && lines.real(2) == 5 && !cols.contains(QStringLiteral("支給%1").arg(m)))
                cols << QStringLiteral("支給%1").arg(m);
            if (m < 1 || m > 40 || lines.text(1).isEmpty()) continue;
            const QString c = m <= 20 ? QStringLiteral("支給%1").arg(m) : QStringLiteral("控除%1").arg(m - 20);
            if (!cols.contains(c)) cols << c;
        }
    }
    bench_ratio::readAll(kyuyo, QStringLiteral("SELECT %1 FROM \"給与（月次）\" WHERE 計算月 = 12").arg(bench_ratio::columnList(cols)));
    bench_ratio::readAll(syokuin, "SELECT 職員ID, 給与計算, 雇用保険, 医療保険, 年金, 介護保険 FROM 計算区分");
    bench_ratio::readAll(syokuin, "SELECT 職員ID, 支払科目, 勤務種別 FROM 基本情報");
    rewrite(kyuyo, {QStringLiteral("部門別集計"), QStringLiteral("部門別集計保険")});
}

// The breakdown's reads: each salary month's and the bonus date's sums, the year-end counts and
// sums, the settlement's; then its work tables.
void breakdownRows() {
    bench_ratio::Db db(at("pelkan.mdb"));
    bench_ratio::readAll(db, "SELECT 所属名 FROM \"給与（月次）\" LIMIT 1");
    const char* sums = "SELECT Count(職員ID), Sum(課税対象額), Sum(社会保険計), Sum(所得税) FROM \"%1\" WHERE 計算月 = %2";
    for (int m = 1; m <= 12; ++m) bench_ratio::readAll(db, QString::fromUtf8(sums).arg(QStringLiteral("給与（月次）")).arg(m));
    bench_ratio::readAll(db, QString::fromUtf8(sums).arg(QStringLiteral("賞与")).arg(7));
    for (const char* q : {"SELECT Count(職員ID), Sum(差引年税額) FROM 年調",
                          "SELECT Count(職員ID) FROM 年調 WHERE (差引年税額 = 0 AND (打出区分 = 0 OR 打出区分 = 1)) OR "
                          "(源泉所得税計 = 0 AND (打出区分 = 2 OR 打出区分 = 3))",
                          "SELECT Count(職員ID), Sum(差引超過不足額) FROM 年調 WHERE 差引超過不足額 < 0",
                          "SELECT Count(職員ID), Sum(差引超過不足額) FROM 年調 WHERE 差引超過不足額 > 0",
                          "SELECT Sum(差引超過不足額) FROM 年調"})
        bench_ratio::readAll(db, QString::fromUtf8(q));
    for (const char* t : {"給与（月次）", "賞与"})
        bench_ratio::readAll(db, QStringLiteral("SELECT Sum(課税対象額), Sum(社会保険計), Sum(所得税), Count(職員ID) FROM \"%1\" "
                                                "WHERE 計算月 = 12")
                                     .arg(QString::fromUtf8(t)));
    rewrite(db, {QStringLiteral("印刷用源泉総括表"), QStringLiteral("印刷用源泉総括損失")}, {QStringLiteral("源泉総括非課税差額")});
}

struct Line {
    const char* name;
    const char* pdf;
    std::function<void(const QString&, Pages)> print;
    std::function<void()> floorRows;
    // The engine's count of the rows a run leaves in its work table, or empty for none.
    const char* stored;
};

const Line kLines[] = {
    {"pay_list_year", "pay-list.pdf", printPayList, payListRows, nullptr},
    {"wage_ledger_year", "ledger.pdf", printLedger, ledgerRows, "SELECT count(*) FROM 印刷用賃金台帳"},
    {"department_summary_year", "summary.pdf", printSummary, summaryRows, "SELECT count(*) FROM 部門別集計"},
    {"withholding_breakdown_year", "breakdown.pdf", printBreakdown, breakdownRows, "SELECT count(*) FROM 印刷用源泉総括表"},
};

QString pagesOf(const Line& line) { return at(line.pdf) + QStringLiteral(".pages"); }
QString floorPdf(const Line& line) { return at(line.pdf) + QStringLiteral(".plain.pdf"); }

// What the program says while it prints, answered by the first button; a print that says
// anything is taken for a failed one.
QStringList& told() {
    static QStringList t;
    return t;
}
void listen() {
    ui::setMsgBoxHook([](const ui::MsgBoxRequest& r) {
        told() << r.text;
        return ui::buttonAnswers(r.buttons).first();
    });
}

// One side of one line in this process.
int runSide(const Line& line, bool program) {
    bench_pdf::heapAsTheProgram();
    if (program) {
        openYear();
        listen();
        line.print(at(line.pdf), nullptr);
        bench_ratio::require(told().isEmpty(), "the print said: " + told().join(u' ').toStdString());
    } else {
        line.floorRows();
        bench_pages::drawPageFile(pagesOf(line), floorPdf(line));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench_side::SideArgs side = bench_side::sideArgs(argc, argv);
    if (side.isSide) {
        gFolder = side.folder;
        for (const Line& line : kLines)
            if (side.name == line.name) return bench_side::tellPeak([&] { return runSide(line, side.program); });
        return 2;
    }
    QTemporaryDir dir;
    gFolder = dir.path();
    std::vector<int> pages(std::size(kLines), 0);
    std::vector<qint64> stored(std::size(kLines), 0);
    try {
        bench_data::makeYear(gFolder, kEmployees);
        bench_data::settleDecember();
        listen();
        // Each line's pages, laid out once beforehand for the floor, and the rows its work table holds.
        for (size_t i = 0; i < std::size(kLines); ++i) {
            if (!bench_ratio::wanted(kLines[i].name)) continue;
            report::ReportDocument doc;
            kLines[i].print(at(kLines[i].pdf), &doc);
            pages[i] = bench_pages::writePageFile(doc, pagesOf(kLines[i]));
            QFile::remove(at(kLines[i].pdf));
            if (kLines[i].stored) stored[i] = dbs().DbKyuyo.scalar(QString::fromUtf8(kLines[i].stored)).toLongLong();
            bench_ratio::require(told().isEmpty(), "the print said: " + told().join(u' ').toStdString());
            bench_ratio::require(pages[i] > 0 && (!kLines[i].stored || stored[i] > 0),
                                 std::string(kLines[i].name) + " printed nothing");
        }
        ui::setMsgBoxHook({});
        test::closeSharedDatabases();
        // PELKAN_BENCH_KEEP_DATA: the year's databases also copied there, to be printed by hand.
        const QString keep = qEnvironmentVariable("PELKAN_BENCH_KEEP_DATA");
        if (!keep.isEmpty()) bench_data::copyDatabaseFiles(gFolder, keep);
    } catch (const std::exception& ex) {
        for (const Line& line : kLines) bench_ratio::printFailed(line.name, ex.what());
        return 1;
    }
    int status = 0;
    const char* floorName = "the rows read with prepared statements (the ledger's copied by one INSERT ... SELECT, the work "
                            "tables written back as stored in one transaction), the same pages' placed texts (their fonts) "
                            "and rules drawn through QPdfWriter, each side a process of its own with the program's heap "
                            "settings";
    for (size_t i = 0; i < std::size(kLines); ++i) {
        const Line& line = kLines[i];
        if (!bench_ratio::wanted(line.name)) continue;
        // Both sides' work, checked after each turn: the pages of a fresh PDF and the rows of the work table.
        const auto done = [&, i](const QString& pdf) {
            return [&, i, pdf] {
                if (line.stored) {
                    const qint64 n = bench_ratio::countOf(at("pelkan.mdb"), QString::fromUtf8(line.stored));
                    bench_ratio::require(n == stored[i], std::string(line.name) + ": the work table holds " + std::to_string(n) + " rows");
                }
                bench_ratio::requirePdf(pdf, pages[i]);
            };
        };
        status |= bench_side::measure(line.name, floorName, gFolder,
                                      {[] { bench_ratio::touch(at("pelkan.mdb")); }, done(at(line.pdf)), done(floorPdf(line))});
    }
    return status;
}
