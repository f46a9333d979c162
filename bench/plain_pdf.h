#pragma once
// The floor of the report benchmarks: the texts of laid-out pages, already formatted and placed,
// written with one font and plain drawText through QPdfWriter.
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

inline constexpr const char* kFloorName =
    "the rows read with a prepared statement, the laid-out texts drawn in one font through QPdfWriter";
inline constexpr const char* kFloorNameNoRows = "the laid-out texts drawn in one font through QPdfWriter";

// The main of a PDF benchmark whose rows are given in memory: the report against the plain texts
// (laid out once beforehand).
template <typename Report, typename Plain, typename Prepare>
int ratioMain(int argc, char** argv, const char* name, Report report, Plain plain, Prepare prepare) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    prepare();
    return bench_ratio::measure(name, "<=", 2, kFloorNameNoRows, {report, plain, {}, {}});
}

}  // namespace bench_pdf
