#pragma once
// The floor of the report benchmarks: the rules and texts of laid-out pages, already formatted and
// placed, written with plain drawLine/drawRect and one font's drawText through QPdfWriter.
#include "pdf_file.h"
#include "platform/report/PageModel.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <malloc.h>
#include "ratio.h"

namespace bench_pdf {

// The heap as the program's PDF output sets it (report::writePdf), for a floor in a process of
// its own: blocks up to 32 MB from the heap, up to 64 MB kept free in it.
inline void heapAsTheProgram() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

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

// The texts and the rules of a laid-out page: a form's ruling is as much of its writing as its texts.
inline PlainPage plainPage(const report::Page& p) {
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
    return page;
}

inline PlainPages plainTexts(const report::ReportDocument& doc) {
    PlainPages out;
    for (const report::Page& p : doc.pages) out << plainPage(p);
    return out;
}

// Plain pages drawn one at a time through QPdfWriter, in one font.
class PlainPdf {
public:
    PlainPdf(const QString& path, int pixelSize) : file_(path), writer_(&file_) {
        writer_.setResolution(1440);
        writer_.setPageSize(QPageSize(QPageSize::A4));
        writer_.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (!p_.begin(&writer_)) throw std::runtime_error("cannot write " + path.toStdString() + ": the PDF writer did not begin");
        QFont font(QStringLiteral("IPAMincho"));
        font.setPixelSize(pixelSize);
        p_.setFont(font);
    }
    void draw(const PlainPage& page) {
        if (!first_) writer_.newPage();
        first_ = false;
        for (const PlainStroke& s : page.strokes) {
            if (pen_.widthF() != s.width || pen_.style() != s.style) {
                pen_.setWidthF(s.width);
                pen_.setStyle(s.style);
            }
            p_.setPen(pen_);
            switch (s.kind) {
            case report::PageItem::Kind::Line: p_.drawLine(s.line); break;
            case report::PageItem::Kind::Box: p_.drawRect(s.rect); break;
            default: p_.drawEllipse(s.rect); break;
            }
        }
        p_.setPen(Qt::black);
        for (const PlainText& t : page.texts) p_.drawText(t.at, t.text);
    }
    // The document ended and written whole, or the write that failed named.
    void finish() {
        p_.end();
        file_.finish();
    }

private:
    PdfFile file_;
    QPdfWriter writer_;
    QPainter p_;
    QPen pen_{Qt::black};
    bool first_ = true;
};

inline void writePlainPdf(const PlainPages& pages, const QString& path, int pixelSize) {
    PlainPdf pdf(path, pixelSize);
    for (const auto& page : pages) pdf.draw(page);
    pdf.finish();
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
