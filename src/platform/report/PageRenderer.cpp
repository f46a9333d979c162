#include "platform/report/PageRenderer.h"

#include "platform/report/ReportError.h"

#include "platform/db/ParkedConnections.h"
#include "platform/report/GiveBack.h"
#include "platform/report/PrintJob.h"
#include "platform/ui/RunProgress.h"

#include <QFontMetricsF>
#include <QHash>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <forward_list>
#include <unordered_map>

namespace report {

namespace {

// A font of the page as drawn: the font and, per device and the painter's own font settings, its
// metrics. A slip page measures the same captions, letters and amounts on page after page, so
// each is measured once.
struct Face {
    struct Metrics {
        QFont drawn;  // the font as the painter resolved it for its device
        int dpiX = 0, dpiY = 0;
        qreal ascent = 0, descent = 0;
        QFontMetricsF measure;  // of the drawn font on its device
        QHash<QString, qreal> widths;
    };
    QFont font;
    std::forward_list<Metrics> metrics;  // node-based: references stay

    // The metrics of the painter's font, which is this face's.
    Metrics& on(const QPainter& p) {
        const QPaintDevice* d = p.device();
        const int dpiX = d ? d->logicalDpiX() : 0, dpiY = d ? d->logicalDpiY() : 0;
        for (Metrics& m : metrics)
            if (m.dpiX == dpiX && m.dpiY == dpiY && m.drawn == p.font()) return m;
        const QFontMetricsF fm(p.font(), d);
        metrics.push_front(Metrics{p.font(), dpiX, dpiY, fm.ascent(), fm.descent(), fm, {}});
        return metrics.front();
    }
};

struct PageFontHash {
    size_t operator()(const PageFont& f) const {
        return qHashMulti(0, f.name, f.size, f.bold, f.italic, f.underline, f.strikeout);
    }
};

// Fonts are sized in twips (the painter's units), so that one drawing serves every device.
// Fitted amounts bring sizes of their own: the faces are let go now and then, between pages only,
// while no page holds one.
std::unordered_map<PageFont, Face, PageFontHash>& faces() {
    static std::unordered_map<PageFont, Face, PageFontHash> all;  // node-based: references stay
    return all;
}

Face& faceFor(const PageFont& f) {
    auto& all = faces();
    auto it = all.find(f);
    if (it == all.end()) {
        QFont font = qfontInTwips(f);
        font.setHintingPreference(QFont::PreferNoHinting);
        it = all.emplace(f, Face{font, {}}).first;
    }
    return it->second;
}

// The font a page's texts are drawn with now. The painter is given a font only when it changes:
// each new font costs the painter a fresh look-up of the font's engine at the next text.
class TextFont {
public:
    explicit TextFont(QPainter& p) : p_(p) {}
    Face::Metrics& use(const PageFont& f) {
        if (!metrics_ || !(f == key_)) {
            Face& face = faceFor(f);
            p_.setFont(face.font);
            key_ = f;
            metrics_ = &face.on(p_);
        }
        return *metrics_;
    }

private:
    QPainter& p_;
    PageFont key_;
    Face::Metrics* metrics_ = nullptr;
};

qreal advanceOf(Face::Metrics& m, const QString& text) {
    if (const auto it = m.widths.constFind(text); it != m.widths.constEnd()) return *it;
    if (m.widths.size() >= 8192) m.widths.clear();  // a bound on what a long run keeps
    const qreal w = m.measure.horizontalAdvance(text);
    m.widths.insert(text, w);
    return w;
}

// One line of text placed where QPainter's rectangle layout places it, without that layout's
// line breaking: a slip page draws a thousand short texts, and breaking them into lines took most
// of its time. Anything the layout does more than place one line goes to the painter as before.
void drawTextIn(QPainter& p, Face::Metrics& m, const QRectF& r, int flags, const QString& text) {
    if ((flags & Qt::TextWordWrap) || text.contains(u'\n') || text.contains(u'\t') || text.contains(QChar::LineSeparator)) {
        p.drawText(r, flags, text);
        return;
    }
    // The layout's one line is as wide as the text, trailing spaces too, and as high as ascent and descent.
    const qreal height = m.ascent + m.descent;
    qreal x = r.x(), y = r.y();
    if (flags & (Qt::AlignRight | Qt::AlignHCenter)) {
        const qreal w = advanceOf(m, text);
        x += flags & Qt::AlignRight ? r.width() - w : (r.width() - w) / 2;
    }
    if (flags & Qt::AlignBottom) y += r.height() - height;
    else if (flags & Qt::AlignVCenter) y += (r.height() - height) / 2;
    p.drawText(QPointF(x, y + m.ascent), text);
}

// Characters that turn a quarter when written vertically: brackets, dashes and the long vowel.
bool turnsInVerticalText(QChar c) {
    static const QString turning = QStringLiteral("ー－—―…‥（）「」『』【】〔〕［］｛｝〈〉《》()[]{}<>-=＝~〜～:：");
    return turning.contains(c);
}

void drawVertical(QPainter& p, Face::Metrics& m, const PageItem& it) {
    const QString text = it.text;
    const double em = p.font().pixelSize();
    if (text.isEmpty() || em <= 0) return;
    const qsizetype perColumn = std::max<qsizetype>(1, qsizetype(std::floor(it.rect.height() / em + 1e-6)));
    const qsizetype columns = (text.size() + perColumn - 1) / perColumn;
    const double width = columns * em;
    double right;  // right edge of the first column
    switch (it.align) {
    case HAlign::Left: right = it.rect.left() + width; break;
    case HAlign::Right: right = it.rect.right(); break;
    default: right = it.rect.center().x() + width / 2; break;
    }
    for (qsizetype col = 0; col < columns; ++col) {
        const QString part = text.mid(col * perColumn, perColumn);
        const double length = part.size() * em;
        double top;
        switch (it.valign) {
        case VAlign::Top: top = it.rect.top(); break;
        case VAlign::Bottom: top = it.rect.bottom() - length; break;
        default: top = it.rect.center().y() - length / 2; break;
        }
        const double left = right - (col + 1) * em;
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QRectF cell(left, top + i * em, em, em);
            if (turnsInVerticalText(part[i])) {
                p.save();
                p.translate(cell.center());
                p.rotate(90);
                drawTextIn(p, m, QRectF(-em / 2, -em / 2, em, em), Qt::AlignCenter | Qt::TextDontClip, QString(part[i]));
                p.restore();
            } else {
                drawTextIn(p, m, cell, Qt::AlignCenter | Qt::TextDontClip, QString(part[i]));
            }
        }
    }
}

QPen penFor(const PageItem& it) {
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, it.lineWidth * kTwipsPerPoint));
    pen.setCapStyle(Qt::FlatCap);
    pen.setStyle(it.lineStyle == LineStyle::Dash  ? Qt::DashLine
                 : it.lineStyle == LineStyle::Dot ? Qt::DotLine
                                                  : Qt::SolidLine);
    return pen;
}

// What the heap keeps free for reuse, at its top as between documents.
constexpr size_t kKeptForReuse = 64 * 1024 * 1024;

// Qt's PDF writer takes two buffers of 10 MB for every page it compresses. With a document of many
// pages held in memory they land at the top of the heap, glibc hands them back to the system when
// they are freed, and the next page faults them in again: thousands of page faults a document.
// Blocks up to 32 MB come from the heap instead, and only then does the heap keep up to 64 MB free
// for reuse.
void keepPageBuffers() {
#if defined(__GLIBC__)
    static const bool kept = [] {
        return mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1 && mallopt(M_TRIM_THRESHOLD, int(kKeptForReuse)) == 1;
    }();
    Q_UNUSED(kept);
#endif
}

}  // namespace

void giveBackMemory() {
    faces().clear();
    jet::releaseCacheMemory();
#if defined(__GLIBC__)
    // Trimmed only when more is free than the heap keeps for reuse: each stretch handed back costs
    // the system a flush on every processor the program's threads ran on, and the next document
    // faults it in again. A document of a few pages leaves free about the PDF writer's page
    // buffers, which the next one takes again; a large one leaves far more, and that goes back.
    if (mallinfo2().fordblks > kKeptForReuse) malloc_trim(0);
#endif
}

namespace {
// A run stopped while its screen prepared the report gives back what the preparation took, as a
// finished document does: otherwise it stays until the next document ends.
const bool kGivenBackAfterStops = [] {
    pelkan::ui::RunProgress::setAfterStoppedRun(giveBackMemory);
    return true;
}();
}  // namespace

void paintPage(QPainter& p, const Page& page) {
    if (faces().size() > 512) faces().clear();  // between pages: no face is held now
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setBrush(Qt::NoBrush);
    const QPen textPen(Qt::black);
    TextFont textFont(p);
    for (const PageItem& it : page.items) {
        switch (it.kind) {
        case PageItem::Kind::Text: {
            if (it.text.isEmpty()) break;
            Face::Metrics& metrics = textFont.use(it.font);
            p.setPen(textPen);
            if (it.vertical) {
                drawVertical(p, metrics, it);
                break;
            }
            int flags = Qt::TextDontClip;
            flags |= it.align == HAlign::Left ? Qt::AlignLeft : it.align == HAlign::Right ? Qt::AlignRight : Qt::AlignHCenter;
            flags |= it.valign == VAlign::Top ? Qt::AlignTop : it.valign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
            if (it.wrap) flags |= Qt::TextWordWrap;
            drawTextIn(p, metrics, it.rect, flags, it.text);
            break;
        }
        case PageItem::Kind::Line:
            p.setPen(penFor(it));
            p.drawLine(it.line);
            break;
        case PageItem::Kind::Box:
            p.setPen(penFor(it));
            p.drawRect(it.rect);
            break;
        case PageItem::Kind::Ellipse:
            p.setPen(penFor(it));
            p.drawEllipse(it.rect);
            break;
        }
    }
    p.restore();
}

bool writePdfPages(const ReportDocument& doc, const QString& path, qsizetype from, qsizetype to, pelkan::Progress* progress,
                   const std::function<QTransform(const Page&)>& place) {
    const int total = int(to - from + 1);
    if (doc.pages.isEmpty() || total <= 0)
        throw ReportError(ErrOutput, QStringLiteral("PDF ファイル「%1」に書くページがありません").arg(path));
    keepPageBuffers();
    const auto cannotWrite = [&] {
        return ReportError(ErrOutput, QStringLiteral("PDF ファイル「%1」を書けません").arg(path));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw cannotWrite();
    Page page = doc.pages.at(from);
    bool stopped = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(int(kTwipsPerInch));  // one device unit is one twip
        writer.setCreator(QStringLiteral("Pelkan"));
        writer.setTitle(doc.title);
        writer.setPageLayout(pageLayoutOf(page));
        QPainter painter;
        if (!painter.begin(&writer)) throw cannotWrite();
        for (int i = 0; i < total; ++i) {
            if (i > 0) {
                page = doc.pages.at(from + i);
                writer.setPageLayout(pageLayoutOf(page));
                writer.newPage();
            }
            if (place) {
                painter.save();
                painter.setWorldTransform(place(page), true);
                paintPage(painter, page);
                painter.restore();
            } else {
                paintPage(painter, page);
            }
            page = Page();  // dropped before the next is laid out
            if (!pelkan::stepOn(progress, i + 1, total)) {
                stopped = true;
                break;
            }
        }
        if (!painter.end() && !stopped) throw cannotWrite();
    }
    if (stopped) {
        file.cancelWriting();
        return false;
    }
    if (file.size() == 0 || !file.commit()) throw cannotWrite();
    return true;
}

bool writePdf(const ReportDocument& doc, const QString& path, pelkan::Progress* progress) {
    return writePdfPages(doc, path, 0, doc.pages.size() - 1, progress);
}

bool printDocument(const ReportDocument& doc, QPrinter& printer, pelkan::Progress* progress) {
    if (doc.pages.isEmpty()) return true;
    printer.setDocName(doc.jobName.isEmpty() ? doc.title : doc.jobName);
    qsizetype from = 0, to = doc.pages.size() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = std::min<qsizetype>(to, printer.toPage() > 0 ? printer.toPage() - 1 : to);
    }
    // A print to a PDF file is written as the PDF export writes one: whole or not at all, a
    // disk that fills told (the printer's own file engine would leave a broken file and say
    // nothing).
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writePdfPages(doc, printer.outputFileName(), from, to, progress);
    return printPages(doc, *destinationFor(printer), from, to, progress);
}

}  // namespace report
