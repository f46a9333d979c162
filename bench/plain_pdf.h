#pragma once
// The yardstick of the report benchmarks: the texts of laid-out pages, already formatted and
// placed, written with one font and plain drawText through QPdfWriter; and the best of three runs.
#include "platform/report/PageModel.h"

#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <chrono>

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

}  // namespace bench_pdf
