#pragma once
// The yardstick of the report benchmarks: the texts of laid-out pages, already formatted and
// placed, written with one font and plain drawText through QPdfWriter; and the best of three runs.
#include "platform/report/PageModel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace bench_pdf {

struct PlainText {
    QPointF at;
    QString text;
};
using PlainPages = QList<QList<PlainText>>;

inline PlainPages plainTexts(const report::ReportDocument& doc) {
    PlainPages out;
    for (const report::Page& p : doc.pages) {
        QList<PlainText> texts;
        for (const report::PageItem& it : p.items)
            if (it.kind == report::PageItem::Kind::Text && !it.text.isEmpty())
                texts << PlainText{it.rect.bottomLeft() - QPointF(0, 60), it.text};
        out << texts;
    }
    return out;
}

inline void writePlainPdf(const PlainPages& pages, const QString& path, int pixelSize) {
    QPdfWriter writer(path);
    writer.setResolution(1440);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    QFont font(QStringLiteral("IPAMincho"));
    font.setPixelSize(pixelSize);
    p.setFont(font);
    bool first = true;
    for (const auto& page : pages) {
        if (!first) writer.newPage();
        first = false;
        for (const PlainText& t : page) p.drawText(t.at, t.text);
    }
}

template <typename Fn>
double bestSeconds(Fn fn) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// One ratio line: the best of three runs of the report against the plain texts.
template <typename Report, typename Plain>
void printRatio(const char* name, Report report, Plain plain) {
    const double r = bestSeconds(report);
    const double p = bestSeconds(plain);
    std::printf("ratio %s: %.2f (target <= 3)\n", name, r / p);
}

// The main of a PDF benchmark: the registered benchmarks, then the best of three runs of the
// report against the plain texts (laid out once beforehand) as "ratio NAME: VALUE (target <= 3)".
template <typename Report, typename Plain, typename Prepare>
int ratioMain(int argc, char** argv, const char* name, Report report, Plain plain, Prepare prepare) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    prepare();
    printRatio(name, report, plain);
    return 0;
}

}  // namespace bench_pdf
