// The withholding slips of 250 employees: the payer, staff and year-end rows read from the
// databases, each slip filled and drawn on its page of four copies and written to PDF; once with
// each year's designer (2013 on, 2012, 2011, 2009-10, 2007-08, before 2007), through the
// designers' own run.
// Floor: the same tables read through SQLite's C interface with prepared statements, and the same
// texts written at the same places straight through QPdfWriter.
// Then the slips of 10,000 employees (the year of the other large benchmarks) with the designer of
// 2013 on, time and peak memory: each side runs in a process of its own with the program's heap
// settings, the program's run (with its check of every slip's counts) written to PDF, the floor
// reading the same tables and drawing the same placed texts, in their fonts, and rules of the same
// pages through QPdfWriter (bench/page_file.h).
#include "page_file.h"
#include "plain_pdf.h"
#include "side_process.h"
#include "year_data.h"
#include "platform/report/PageRenderer.h"
#include "slips/forms/SlipReport.h"
#include "slips/rules/SlipProfiles.h"
#include "slips/rules/SlipFetch.h"
#include "app/SchemaUpgrade.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/Database.h"
#include "ratio.h"

#include <QDate>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace pelkan::slips;

namespace {

// Six designers, twelve turns each: a quarter of a thousand slips keeps the whole run bounded.
const int kEmployees = bench_ratio::employees(250);
// A large business, once.
constexpr int kLarge = 10000;

struct Data {
    QList<SlipRow> nencho;
    QList<SlipRow> staff;
    SlipPayer payer;
};

Data makeData(int employees) {
    {
        Data d;
        d.payer.found = true;
        d.payer.name = QStringLiteral("北海商店");
        d.payer.jusyo1 = QStringLiteral("札幌市中央区北一条西1-1");
        d.payer.tel = QStringLiteral("011-222-3333");
        d.payer.nendo = 2020;
        d.payer.getu = 12;
        for (int i = 1; i <= employees; ++i) {
            d.nencho << SlipRow{{QStringLiteral("職員ID"), i},
                                {QStringLiteral("打出区分"), i % 10 == 0 ? 1 : 0},
                                {QStringLiteral("生年年号"), QStringLiteral("S")},
                                {QStringLiteral("生年"), QString::number(40 + i % 20)},
                                {QStringLiteral("総支払額"), 3000000 + i * 1000},
                                {QStringLiteral("給与控除後"), 2000000 + i * 700},
                                {QStringLiteral("各種控除計"), 900000 + i * 10},
                                {QStringLiteral("差引年税額"), 45000 + i},
                                {QStringLiteral("源泉所得税計"), 50000 + i},
                                {QStringLiteral("年税額"), 45000 + i},
                                {QStringLiteral("住宅控除"), i % 7 == 0 ? 200000 : 0},
                                {QStringLiteral("社保控除計"), 450000 + i},
                                {QStringLiteral("社保申告分"), i % 5 == 0 ? 12000 : 0},
                                {QStringLiteral("小規模共済"), 0},
                                {QStringLiteral("生命保険控除"), 40000},
                                {QStringLiteral("旧生命保険料"), 80000},
                                {QStringLiteral("摘要欄１"), i % 3 == 0 ? QStringLiteral("扶養控除等申告書提出") : QString()},
                                {QStringLiteral("居住開始年月日"), QDate(2015, 4, 1)},
                                {QStringLiteral("居住借入金残高"), 23000000},
                                {QStringLiteral("居住区分_1"), 1}};
            d.staff << SlipRow{{QStringLiteral("職員ID"), i},
                               {QStringLiteral("名字"), QStringLiteral("職員%1").arg(i)},
                               {QStringLiteral("名前"), QStringLiteral("太郎")},
                               {QStringLiteral("ﾌﾘｶﾞﾅ"), QStringLiteral("ｼｮｸｲﾝ ﾀﾛｳ")},
                               {QStringLiteral("住所１"), QStringLiteral("札幌市北区北二十条西%1丁目").arg(i % 20)},
                               {QStringLiteral("性別"), i % 2 ? -1 : 0},
                               {QStringLiteral("生年月日"), QStringLiteral("S50/05/05")},
                               {QStringLiteral("退職年月日"), i % 10 == 0 ? QStringLiteral("2020/10/31") : QString()},
                               {QStringLiteral("配偶者"), i % 4},
                               {QStringLiteral("その他扶養者"), i % 3},
                               {QStringLiteral("特定扶養者"), 0},
                               {QStringLiteral("税金欄"), 1}};
        }
        return d;
    }
}

// A designer and the processing year it prints for.
struct Year {
    const char* ratio;
    const SlipProfile& (*profile)();
    int nendo;
};
const Year kYears[] = {{"slips_pdf", &SlipProfileH25, 2020},
                       {"slips_pdf_2012", &SlipProfileH24, 2012},
                       {"slips_pdf_2011", &SlipProfileH23, 2011},
                       {"slips_pdf_2010", &SlipProfileH21, 2010},
                       {"slips_pdf_2008", &SlipProfileH19, 2008},
                       {"slips_pdf_2006", &SlipProfileBefore2007, 2006}};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}
QString outPath(const char* name) { return folder().filePath(QLatin1String(name)); }
// The databases of the slips of 250 employees; those of the large business in a folder below.
QString dataFolder(bool large) { return large ? folder().filePath(QStringLiteral("large")) : folder().path(); }
QString kyuyoPath(bool large = false) { return dataFolder(large) + QStringLiteral("/pelkan.mdb"); }
QString syokuinPath(bool large = false) { return dataFolder(large) + QStringLiteral("/syokuin.mdb"); }

// Rows stored column by column into the tables that hold those columns.
void store(jet::Database& db, const QString& table, const QList<SlipRow>& rows, const QStringList& only = {}) {
    const jet::TableDef def = db.tableDef(table);
    jet::Transaction tx(db);
    for (const SlipRow& r : rows) {
        QStringList names, marks;
        QVariantList values;
        for (auto it = r.begin(); it != r.end(); ++it) {
            if (!def.field(it.key()) || (!only.isEmpty() && !only.contains(it.key()) && it.key() != u"職員ID")) continue;
            names << u'[' + it.key() + u']';
            marks << QStringLiteral("?");
            values << it.value();
        }
        db.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names.join(u", "), marks.join(u", ")), values);
    }
    tx.commit();
}

// The year's rows as the year-end batch leaves them, the staff as registered.
void makeDatabases() {
    const QString dir = dataFolder(false);
    pelkan::makeDeliveredDatabases(dir, 202012);
    jet::Database k = jet::Database::open(kyuyoPath()), s = jet::Database::open(syokuinPath());
    jet::Database h = jet::Database::open(dir + QStringLiteral("/kihon.mdb"));
    pelkan::app::upgradeSchema(k, s, h, [](const QString&, const QString&) { return QString(); });
    h.close();
    // Made for the store and let go: the runs read the rows from the databases.
    const Data d = makeData(kEmployees);
    k.execute(QStringLiteral("UPDATE [事業所データ] SET [事業所名] = ?, [住所１] = ?, [電話番号] = ?"),
              {d.payer.name, d.payer.jusyo1, d.payer.tel});
    store(k, QStringLiteral("年調"), d.nencho);
    store(s, QStringLiteral("基本情報"), d.staff, {"名字", "名前", "ﾌﾘｶﾞﾅ", "住所１", "性別", "生年月日", "退職年月日"});
    store(s, QStringLiteral("家族区分"), d.staff, {"配偶者", "その他扶養者", "特定扶養者"});
    store(s, QStringLiteral("計算区分"), d.staff, {"税金欄"});
    k.close();
    s.close();
}

// The slips as the designer's run makes them: the payer, the staff join and the selected rows
// read, each slip filled and drawn on its page; on connections kept open, as the program's are.
report::ReportDocument runSlips(const Year& y) {
    static jet::Database k = jet::Database::open(kyuyoPath()), s = jet::Database::open(syokuinPath());
    return RunSlips(y.profile(), k, s, SlipSelection{}, y.nendo);
}

void slipsToPdf(const Year& y) { report::writePdf(runSlips(y), outPath("slips.pdf")); }

const bench_pdf::PlainPages& plainPages(const Year& y) {
    static QHash<const Year*, bench_pdf::PlainPages> pages;
    if (!pages.contains(&y)) pages.insert(&y, bench_pdf::plainTexts(runSlips(y)));
    return pages[&y];
}

// The floor's reads: the same tables.
void readTables(sqlite3* k, sqlite3* s) {
    bench_ratio::readAll(k, "SELECT * FROM 事業所データ");
    for (const char* t : {"家族区分", "基本情報", "計算区分", "本人区分"})
        bench_ratio::readAll(s, QStringLiteral("SELECT * FROM \"%1\"").arg(QString::fromUtf8(t)));
    bench_ratio::readAll(k, "SELECT * FROM 年調 WHERE 打出区分 <> 2 ORDER BY 所属ID, 配属ID, 職員ID");
}

// The floor: the same tables read, the laid-out texts written.
void plainPdf(const Year& y) {
    static bench_ratio::Db k(kyuyoPath(), true), s(syokuinPath(), true);
    readTables(k, s);
    bench_pdf::writePlainPdf(plainPages(y), outPath("plain.pdf"), 160);
}

// ---- The slips of the large business, each side in a process of its own, on the year of the
// other large benchmarks (bench/year_data.h).

QString largePdf() { return folder().filePath(QStringLiteral("large.pdf")); }
QString largePlainPdf() { return folder().filePath(QStringLiteral("large-plain.pdf")); }
QString largePages() { return folder().filePath(QStringLiteral("large.pages")); }

// One side in this process, with the heap as the program's PDF output sets it: the program's run
// of the designer written to PDF, or the floor's reads and drawing.
int runSide(bool program, const QString& dir) {
    bench_pdf::heapAsTheProgram();
    const QString kyuyo = dir + QStringLiteral("/large/pelkan.mdb"), syokuin = dir + QStringLiteral("/large/syokuin.mdb");
    if (program) {
        jet::Database k = jet::Database::open(kyuyo), s = jet::Database::open(syokuin);
        QStringList notices;
        report::writePdf(RunSlips(SlipProfileH25(), k, s, SlipSelection{}, 2020, &notices), dir + QStringLiteral("/large.pdf"));
    } else {
        bench_ratio::Db k(kyuyo, true), s(syokuin, true);
        readTables(k, s);
        bench_pages::drawPageFile(dir + QStringLiteral("/large.pages"), dir + QStringLiteral("/large-plain.pdf"));
    }
    return 0;
}

// The year of the large business, and its slips' pages placed once, beforehand, for the floor.
void makeLarge() {
    const QString dir = dataFolder(true);
    QDir().mkpath(dir);
    bench_data::makeYear(dir, kLarge);
    pelkan::dbs().DbKyuyo.execute(QStringLiteral("UPDATE [事業所データ] SET [事業所名] = '北海商店', [住所１] = '札幌市中央区北一条西1-1', "
                                                 "[電話番号] = '011-222-3333'"));
    pelkan::test::closeSharedDatabases();
    jet::Database k = jet::Database::open(kyuyoPath(true)), s = jet::Database::open(syokuinPath(true));
    const int pages = bench_pages::writePageFile(RunSlips(SlipProfileH25(), k, s, SlipSelection{}, 2020), largePages());
    bench_ratio::require(pages == kLarge, "the large run has " + std::to_string(pages) + " pages");
}

int measureLarge() {
    try {
        makeLarge();
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("slips_10000_time", ex.what());
        bench_ratio::printFailed("slips_10000_peak_memory", ex.what());
        return 1;
    }
    return bench_side::measure("slips_10000",
                               "the same tables read with prepared statements, the same pages' placed texts (their fonts, "
                               "alignment, vertical and fitted texts) and rules drawn through QPdfWriter from a file mapped "
                               "in place, each side a process of its own with the program's heap settings",
                               folder().path(),
                               {{}, [] { bench_ratio::requirePdf(largePdf(), kLarge); },
                                [] { bench_ratio::requirePdf(largePlainPdf(), kLarge); }});
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bench_side::SideArgs side = bench_side::sideArgs(argc, argv);
    if (side.isSide) return bench_side::tellPeak([&] { return runSide(side.program, side.folder); });
    try {
        makeDatabases();
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("slips_pdf", ex.what());
        return 1;
    }
    // "large" measures the slips of the large business alone.
    if (argc == 2 && QByteArray(argv[1]) == "large") return measureLarge();
    int status = 0;
    for (const Year& y : kYears) {
        // A scale run times the program's side of one line alone: no floor, no plain pages held.
        if (bench_ratio::scaleRun()) {
            if (!bench_ratio::wanted(y.ratio)) continue;
            try {
                bench_ratio::resetThrough(kyuyoPath(), QStringLiteral("UPDATE 事業所データ SET 現在年度 = %1").arg(y.nendo));
                bench_ratio::scaleTurn(y.ratio, {}, [&] { slipsToPdf(y); },
                                       [] { bench_ratio::requirePdf(outPath("slips.pdf"), kEmployees); });
            } catch (const std::exception& ex) {
                bench_ratio::printFailed(y.ratio, ex.what());
                status = 1;
            }
            continue;
        }
        try {
            // The year being printed is the processing year of the settings row.
            bench_ratio::resetThrough(kyuyoPath(), QStringLiteral("UPDATE 事業所データ SET 現在年度 = %1").arg(y.nendo));
            bench_ratio::require(plainPages(y).size() == kEmployees, "the slips have " + std::to_string(plainPages(y).size()) + " pages");
        } catch (const std::exception& ex) {
            bench_ratio::printFailed(y.ratio, ex.what());
            status = 1;
            continue;
        }
        status |= bench_ratio::measure(y.ratio, "<=", 2, bench_pdf::kFloorName,
                                       {[&] { slipsToPdf(y); }, [&] { plainPdf(y); }, {},
                                        [] { bench_ratio::requirePdf(outPath("slips.pdf"), kEmployees); },
                                        [] { bench_ratio::requirePdf(outPath("plain.pdf"), kEmployees); }});
    }
    if (!bench_ratio::scaleRun()) status |= measureLarge();
    return status;
}
