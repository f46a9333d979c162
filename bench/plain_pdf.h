#pragma once
// The floor of the report benchmarks: the rules and texts of laid-out pages, already formatted and
// placed, written with plain drawLine/drawRect and one font's drawText through QPdfWriter.
#include "platform/report/PageModel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include "ratio.h"

namespace bench_pdf {

struct PlainText {
    QPointF at;
    QString text;
};
// A rule of the page: a line, a box or a circle, with its pen's width and style.
struct PlainStroke {
    report::PageItem::Kind kind;
    QLineF line;
    QRectF rect;
    double width;
    Qt::PenStyle style;
};
struct PlainPage {
    QList<PlainText> texts;
    QList<PlainStroke> strokes;
};
using PlainPages = QList<PlainPage>;

// The texts and the rules of laid-out pages: a form's ruling is as much of its writing as its texts.
inline PlainPages plainTexts(const report::ReportDocument& doc) {
    PlainPages out;
    for (const report::Page& p : doc.pages) {
        PlainPage page;
        for (const report::PageItem& it : p.items) {
            if (it.kind == report::PageItem::Kind::Text) {
                if (!it.text.isEmpty()) page.texts << PlainText{it.rect.bottomLeft() - QPointF(0, 60), it.text};
                continue;
            }
            const Qt::PenStyle style = it.lineStyle == report::LineStyle::Dash  ? Qt::DashLine
                                       : it.lineStyle == report::LineStyle::Dot ? Qt::DotLine
                                                                                : Qt::SolidLine;
            page.strokes << PlainStroke{it.kind, it.line, it.rect, std::max(1.0, it.lineWidth * report::kTwipsPerPoint), style};
        }
        out << page;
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
    QPen pen(Qt::black);
    bool first = true;
    for (const auto& page : pages) {
        if (!first) writer.newPage();
        first = false;
        for (const PlainStroke& s : page.strokes) {
            if (pen.widthF() != s.width || pen.style() != s.style) {
                pen.setWidthF(s.width);
                pen.setStyle(s.style);
            }
            p.setPen(pen);
            switch (s.kind) {
            case report::PageItem::Kind::Line: p.drawLine(s.line); break;
            case report::PageItem::Kind::Box: p.drawRect(s.rect); break;
            default: p.drawEllipse(s.rect); break;
            }
        }
        p.setPen(Qt::black);
        for (const PlainText& t : page.texts) p.drawText(t.at, t.text);
    }
}

inline constexpr const char* kFloorName =
    "the rows read with a prepared statement, the laid-out rules and texts drawn (one font) through QPdfWriter";
inline constexpr const char* kFloorNameNoRows = "the laid-out rules and texts drawn (one font) through QPdfWriter";

// The main of a PDF benchmark whose rows are given in memory: the report against the plain texts
// (laid out once beforehand by `pages`), each turn's file counted afresh for its pages.
template <typename Report, typename Plain, typename Pages>
int ratioMain(int argc, char** argv, const char* name, Report report, Plain plain, Pages pages, const QString& reportPdf,
              const QString& plainPdf) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = int(pages().size());
    return bench_ratio::measure(name, "<=", 2, kFloorNameNoRows,
                                {report, plain, {}, [&] { bench_ratio::requirePdf(reportPdf, count); },
                                 [&] { bench_ratio::requirePdf(plainPdf, count); }});
}

}  // namespace bench_pdf
