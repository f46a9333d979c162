// The withholding slips of 250 employees: the payer, staff and year-end rows read from the
// databases, each slip filled and drawn on its page of four copies and written to PDF; once with
// each year's designer (2013 on, 2012, 2011, 2009-10, 2007-08, before 2007), through the
// designers' own run.
// Floor: the same tables read through SQLite's C interface with prepared statements, and the same
// texts written at the same places straight through QPdfWriter.
#include "plain_pdf.h"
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
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>

using namespace pelkan::slips;

namespace {

// Six designers, twelve turns each: a quarter of a thousand slips keeps the whole run bounded.
const int kEmployees = bench_ratio::employees(250);

struct Data {
    QList<SlipRow> nencho;
    QList<SlipRow> staff;
    SlipPayer payer;
};

const Data& data() {
    static const Data d = [] {
        Data d;
        d.payer.found = true;
        d.payer.name = QStringLiteral("北海商店");
        d.payer.jusyo1 = QStringLiteral("札幌市中央区北一条西1-1");
        d.payer.tel = QStringLiteral("011-222-3333");
        d.payer.nendo = 2020;
        d.payer.getu = 12;
        for (int i = 1; i <= kEmployees; ++i) {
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
    }();
    return d;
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
QString kyuyoPath() { return folder().filePath(QStringLiteral("pelkan.mdb")); }
QString syokuinPath() { return folder().filePath(QStringLiteral("syokuin.mdb")); }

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
    pelkan::makeDeliveredDatabases(folder().path(), 202012);
    jet::Database k = jet::Database::open(kyuyoPath()), s = jet::Database::open(syokuinPath());
    jet::Database h = jet::Database::open(folder().filePath(QStringLiteral("kihon.mdb")));
    pelkan::app::upgradeSchema(k, s, h, [](const QString&, const QString&) { return QString(); });
    h.close();
    const Data& d = data();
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

// The floor: the same tables read, the laid-out texts written.
void plainPdf(const Year& y) {
    static bench_ratio::Db k(kyuyoPath(), true), s(syokuinPath(), true);
    bench_ratio::readAll(k, "SELECT * FROM 事業所データ");
    for (const char* t : {"家族区分", "基本情報", "計算区分", "本人区分"})
        bench_ratio::readAll(s, QStringLiteral("SELECT * FROM \"%1\"").arg(QString::fromUtf8(t)));
    bench_ratio::readAll(k, "SELECT * FROM 年調 WHERE 打出区分 <> 2 ORDER BY 所属ID, 配属ID, 職員ID");
    bench_pdf::writePlainPdf(plainPages(y), outPath("plain.pdf"), 160);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        makeDatabases();
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("slips_pdf", ex.what());
        return 1;
    }
    int status = 0;
    for (const Year& y : kYears) {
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
    return status;
}
