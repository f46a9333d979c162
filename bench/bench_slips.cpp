// The withholding slips of 1,000 employees, each filled and drawn on its page of four copies and
// written to PDF, against writing the same texts at the same places straight through QPdfWriter;
// once with each year's designer (2013 on, 2012, 2011, 2009-10, 2007-08, before 2007).
#include "plain_pdf.h"
#include "platform/report/PageRenderer.h"
#include "slips/forms/SlipReport.h"
#include "slips/rules/SlipProfiles.h"

#include <QDate>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace pelkan::slips;

namespace {

constexpr int kEmployees = 1000;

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
                                {QStringLiteral("打出区分"), i % 10 == 0 ? 2 : 0},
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

report::ReportDocument layOut(const Year& y) {
    const Data& d = data();
    const SlipProfile& profile = y.profile();
    SlipPayer payer = d.payer;
    payer.nendo = y.nendo;
    report::PageDesigner designer(QPageSize::A4, QPageLayout::Landscape);
    const SlipPainter painter(profile);
    const QString syorinen = SyorinenCaption(payer), circle = CircleYear(payer);
    for (int i = 0; i < kEmployees; ++i) {
        SlipValues v = FetchData(d.nencho[i], &d.staff[i], payer, y.nendo, profile.fill);
        v.insert(QStringLiteral("lblSyorinen1"), syorinen);
        v.insert(QStringLiteral("lblSyorinen2"), syorinen);
        v.insert(QStringLiteral("FCircle1"), circle);
        v.insert(QStringLiteral("FCircle2"), circle);
        painter.drawPage(designer, v);
    }
    return designer.takeDocument();
}

QString outPath(const char* name) {
    static QTemporaryDir dir;
    return dir.filePath(QLatin1String(name));
}

void slipsToPdf(const Year& y) {
    const report::ReportDocument doc = layOut(y);
    if (doc.pages.size() != kEmployees) std::fprintf(stderr, "unexpected page count %lld\n", qlonglong(doc.pages.size()));
    report::writePdf(doc, outPath("slips.pdf"));
}

const bench_pdf::PlainPages& plainPages(const Year& y) {
    static QHash<const Year*, bench_pdf::PlainPages> pages;
    if (!pages.contains(&y)) pages.insert(&y, bench_pdf::plainTexts(layOut(y)));
    return pages[&y];
}

void plainPdf(const Year& y) { bench_pdf::writePlainPdf(plainPages(y), outPath("plain.pdf"), 160); }

void BM_SlipsToPdf(benchmark::State& state) {
    for (auto _ : state) slipsToPdf(kYears[state.range(0)]);
}
void BM_PlainSlipTexts(benchmark::State& state) {
    plainPages(kYears[state.range(0)]);
    for (auto _ : state) plainPdf(kYears[state.range(0)]);
}
BENCHMARK(BM_SlipsToPdf)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainSlipTexts)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const Year& y : kYears) {
        plainPages(y);
        bench_pdf::printRatio(y.ratio, [&] { slipsToPdf(y); }, [&] { plainPdf(y); });
    }
    return 0;
}
