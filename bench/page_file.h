#pragma once
// The drawn pages of a large run, kept in a file for a floor in a process of its own: every text
// already placed where the program's drawing puts it (alignment worked out, vertical texts a
// character a cell, the quarter-turned ones with their turn), in the font the program draws it
// with (fitted amounts in their own sizes), and every rule. The floor maps the file and draws from
// it in place: the texts are used where they lie in the file, nothing is parsed or copied, and
// the pages drawn are let go of, so that reading the file costs the floor neither time nor memory
// the program does not spend.
#include "pdf_file.h"
#include "platform/report/PageModel.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench_pages {

// ---- The records of the file, each a multiple of four bytes.

struct FileHead {
    char magic[8];
    std::uint32_t fonts, pages;
};
struct PageHead {
    std::uint32_t bytes;  // the whole page record, this head included
    std::int32_t paper, orientation;
    float width, height;  // points, as the sheet lies
    std::uint32_t texts, strokes;
};
// How a text is drawn: at a point; at a point in a cell turned a quarter about (cx, cy); or by the
// painter's own layout in a box (texts broken into lines, as the program gives them to it).
enum class TextKind : std::uint8_t { At, Turned, InBox };
struct TextRecord {
    float x, y;           // the baseline's start; for Turned, relative to the turned cell's centre
    float cx, cy, w, h;   // Turned: the cell's centre; InBox: the box's size
    std::uint16_t font;   // into the file's fonts
    TextKind kind;
    std::uint8_t spare = 0;
    std::uint32_t flags;  // InBox: the painter's alignment flags
    std::uint32_t length; // UTF-16 units, which follow, padded to four bytes
};
struct StrokeRecord {
    std::uint8_t kind, style, spare[2];
    float width, x, y, w, h;
};

inline std::uint32_t padded(std::uint32_t units) { return (units * 2 + 3) & ~3u; }

// ---- Writing: the drawing of the program's pages, placed once.

class PageFileWriter {
public:
    // The pages are written beside `path`, which is there only once the file is whole.
    explicit PageFileWriter(const QString& path) : path_(path), file_(path + QStringLiteral(".body")) {
        if (!file_.open(QIODevice::WriteOnly)) throw failed(file_, "its opening");
    }

    void add(const report::Page& page) {
        std::vector<char> texts, strokes;
        std::uint32_t nTexts = 0, nStrokes = 0;
        for (const report::PageItem& it : page.items) {
            if (it.kind != report::PageItem::Kind::Text) {
                const bool line = it.kind == report::PageItem::Kind::Line;
                const QRectF r = line ? QRectF(it.line.p1(), it.line.p2()) : it.rect;
                const Qt::PenStyle style = it.lineStyle == report::LineStyle::Dash  ? Qt::DashLine
                                           : it.lineStyle == report::LineStyle::Dot ? Qt::DotLine
                                                                                    : Qt::SolidLine;
                StrokeRecord s{std::uint8_t(it.kind), std::uint8_t(style), {0, 0},
                               float(std::max(1.0, it.lineWidth * report::kTwipsPerPoint)), float(r.x()), float(r.y()),
                               float(r.width()), float(r.height())};
                append(strokes, &s, sizeof s);
                ++nStrokes;
                continue;
            }
            if (it.text.isEmpty()) continue;
            const int font = fontOf(it.font);
            const Face& f = faces_[font];
            if (it.vertical) {
                nTexts += vertical(texts, font, f, it);
                continue;
            }
            int flags = Qt::TextDontClip;
            flags |= it.align == report::HAlign::Left ? Qt::AlignLeft : it.align == report::HAlign::Right ? Qt::AlignRight : Qt::AlignHCenter;
            flags |= it.valign == report::VAlign::Top ? Qt::AlignTop : it.valign == report::VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
            if (it.wrap) flags |= Qt::TextWordWrap;
            if (it.wrap || it.text.contains(u'\n') || it.text.contains(u'\t') || it.text.contains(QChar::LineSeparator)) {
                TextRecord t{float(it.rect.x()), float(it.rect.y()), 0, 0, float(it.rect.width()), float(it.rect.height()),
                             std::uint16_t(font), TextKind::InBox, 0, std::uint32_t(flags), 0};
                text(texts, t, it.text);
            } else {
                const QPointF at = placed(f, it.rect, flags, it.text);
                TextRecord t{float(at.x()), float(at.y()), 0, 0, 0, 0, std::uint16_t(font), TextKind::At, 0, 0, 0};
                text(texts, t, it.text);
            }
            ++nTexts;
        }
        const QSizeF points = report::pageLayoutOf(page).fullRect(QPageLayout::Point).size();
        PageHead head{std::uint32_t(sizeof(PageHead) + texts.size() + strokes.size()), int(page.paper), int(page.orientation),
                      float(points.width()), float(points.height()), nTexts, nStrokes};
        body_.append(reinterpret_cast<const char*>(&head), sizeof head);
        body_.append(texts.data(), qsizetype(texts.size()));
        body_.append(strokes.data(), qsizetype(strokes.size()));
        ++pages_;
        if (body_.size() > (8 << 20)) flushBody();
    }

    // The fonts go first in the file: written at the end, the pages moved behind them.
    void finish() {
        flushBody();
        file_.close();
        QByteArray fonts;
        for (const Face& f : faces_) {
            const QByteArray fontText = f.font.toString().toUtf8();
            const std::uint32_t n = std::uint32_t(fontText.size());
            fonts.append(reinterpret_cast<const char*>(&n), 4);
            fonts.append(fontText);
            fonts.append(QByteArray((4 - fontText.size() % 4) % 4, '\0'));
        }
        FileHead head{{'P', 'A', 'G', 'E', 'S', '0', '0', '1'}, std::uint32_t(faces_.size()), pages_};
        QFile body(file_.fileName()), out(path_ + QStringLiteral(".new"));
        if (!body.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read back the pages in " + body.fileName().toStdString() + ": " + body.errorString().toStdString());
        if (!out.open(QIODevice::WriteOnly)) throw failed(out, "its opening");
        qint64 written = 0;
        const auto put = [&](const QByteArray& bytes) {
            if (out.write(bytes) != bytes.size())
                throw failed(out, "a write of " + std::to_string(bytes.size()) + " bytes after the first " + std::to_string(written));
            written += bytes.size();
        };
        put(QByteArray(reinterpret_cast<const char*>(&head), sizeof head));
        put(fonts);
        while (!body.atEnd()) put(body.read(8 << 20));
        if (!out.flush()) throw failed(out, "the flush of its last bytes");
        out.close();
        body.close();
        QFile::remove(file_.fileName());
        QFile::remove(path_);
        QFile moved(out.fileName());
        if (!moved.rename(path_)) throw failed(moved, "its rename to " + path_.toStdString());
    }

    std::uint32_t pages() const { return pages_; }

private:
    struct Face {
        QFont font;
        qreal ascent, descent, em;
        QFontMetricsF metrics;
    };

    static void append(std::vector<char>& to, const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        to.insert(to.end(), c, c + n);
    }
    static void text(std::vector<char>& to, TextRecord t, const QString& s) {
        t.length = std::uint32_t(s.size());
        append(to, &t, sizeof t);
        append(to, s.utf16(), size_t(s.size()) * 2);
        to.resize(to.size() + (padded(t.length) - t.length * 2), '\0');
    }

    int fontOf(const report::PageFont& f) {
        const QString key = QStringLiteral("%1|%2|%3%4%5%6").arg(f.name).arg(f.size).arg(f.bold).arg(f.italic).arg(f.underline).arg(f.strikeout);
        if (const auto it = index_.constFind(key); it != index_.constEnd()) return *it;
        QFont font = report::qfontInTwips(f);
        font.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF m(font);
        faces_.push_back(Face{font, m.ascent(), m.descent(), qreal(font.pixelSize()), m});
        index_.insert(key, int(faces_.size()) - 1);
        return int(faces_.size()) - 1;
    }

    // Where the program's one-line drawing puts the baseline of a text in its box.
    static QPointF placed(const Face& f, const QRectF& r, int flags, const QString& s) {
        qreal x = r.x(), y = r.y();
        if (flags & (Qt::AlignRight | Qt::AlignHCenter)) {
            const qreal w = f.metrics.horizontalAdvance(s);
            x += flags & Qt::AlignRight ? r.width() - w : (r.width() - w) / 2;
        }
        const qreal height = f.ascent + f.descent;
        if (flags & Qt::AlignBottom) y += r.height() - height;
        else if (flags & Qt::AlignVCenter) y += (r.height() - height) / 2;
        return {x, y + f.ascent};
    }

    static bool turns(QChar c) {
        static const QString turning = QStringLiteral("ー－—―…‥（）「」『』【】〔〕［］｛｝〈〉《》()[]{}<>-=＝~〜～:：");
        return turning.contains(c);
    }

    // A vertical text as the program writes it: columns from the right, a character a cell.
    std::uint32_t vertical(std::vector<char>& to, int font, const Face& f, const report::PageItem& it) {
        const double em = f.em;
        if (em <= 0) return 0;
        const qsizetype perColumn = std::max<qsizetype>(1, qsizetype(std::floor(it.rect.height() / em + 1e-6)));
        const qsizetype columns = (it.text.size() + perColumn - 1) / perColumn;
        const double width = columns * em;
        const double right = it.align == report::HAlign::Left    ? it.rect.left() + width
                             : it.align == report::HAlign::Right ? it.rect.right()
                                                                 : it.rect.center().x() + width / 2;
        std::uint32_t n = 0;
        for (qsizetype col = 0; col < columns; ++col) {
            const QString part = it.text.mid(col * perColumn, perColumn);
            const double length = part.size() * em;
            const double top = it.valign == report::VAlign::Top      ? it.rect.top()
                               : it.valign == report::VAlign::Bottom ? it.rect.bottom() - length
                                                                     : it.rect.center().y() - length / 2;
            const double left = right - (col + 1) * em;
            for (qsizetype i = 0; i < part.size(); ++i) {
                const QRectF cell(left, top + i * em, em, em);
                const QString c(part[i]);
                const int centred = Qt::AlignCenter | Qt::TextDontClip;
                if (turns(part[i])) {
                    const QPointF at = placed(f, QRectF(-em / 2, -em / 2, em, em), centred, c);
                    text(to, TextRecord{float(at.x()), float(at.y()), float(cell.center().x()), float(cell.center().y()), 0, 0,
                                        std::uint16_t(font), TextKind::Turned, 0, 0, 0},
                         c);
                } else {
                    const QPointF at = placed(f, cell, centred, c);
                    text(to, TextRecord{float(at.x()), float(at.y()), 0, 0, 0, 0, std::uint16_t(font), TextKind::At, 0, 0, 0}, c);
                }
                ++n;
            }
        }
        return n;
    }

    void flushBody() {
        if (file_.write(body_) != body_.size() || !file_.flush())
            throw failed(file_, "a write of " + std::to_string(body_.size()) + " bytes after the first " + std::to_string(bodyWritten_));
        bodyWritten_ += body_.size();
        body_.clear();
    }

    // A write of the pages that failed, named with the file and the system's reason.
    static std::runtime_error failed(const QFile& f, const std::string& step) {
        return std::runtime_error("cannot write the pages to " + f.fileName().toStdString() + ": " + step + " failed (" +
                                  f.errorString().toStdString() + ")");
    }

    QString path_;
    QFile file_;
    QByteArray body_;
    qint64 bodyWritten_ = 0;
    std::vector<Face> faces_;
    QHash<QString, int> index_;
    std::uint32_t pages_ = 0;
};

// The pages of a document, laid out one at a time, written to `path`; their count.
inline int writePageFile(const report::ReportDocument& doc, const QString& path) {
    PageFileWriter w(path);
    for (const report::Page& p : doc.pages) w.add(p);
    w.finish();
    return int(w.pages());
}

// ---- Drawing: the floor's side.

// Draws every page of the file at `path` through QPdfWriter into `pdf`; the pages drawn.
inline int drawPageFile(const QString& path, const QString& pdf) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot open " + path.toStdString());
    struct stat st {};
    ::fstat(fd, &st);
    const size_t size = size_t(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) throw std::runtime_error("cannot map " + path.toStdString());
    ::madvise(map, size, MADV_SEQUENTIAL);
    const char* base = static_cast<const char*>(map);
    const auto* head = reinterpret_cast<const FileHead*>(base);
    if (size < sizeof(FileHead) || std::memcmp(head->magic, "PAGES001", 8) != 0) {
        ::munmap(map, size);
        throw std::runtime_error(path.toStdString() + " holds no pages");
    }
    const char* at = base + sizeof(FileHead);
    std::vector<QFont> fonts;
    for (std::uint32_t i = 0; i < head->fonts; ++i) {
        std::uint32_t n;
        std::memcpy(&n, at, 4);
        QFont f;
        f.fromString(QString::fromUtf8(at + 4, n));
        fonts.push_back(f);
        at += 4 + ((n + 3) & ~3u);
    }
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    const char* released = base;
    int drawn = 0;
    bench_pdf::PdfFile file(pdf);
    {
        QPdfWriter writer(&file);
        writer.setResolution(int(report::kTwipsPerInch));
        QPainter p;
        std::int32_t paper = -1, orientation = -1;
        QPen pen(Qt::black);
        pen.setCapStyle(Qt::FlatCap);
        const QPen textPen(Qt::black);
        for (std::uint32_t page = 0; page < head->pages; ++page) {
            const auto* ph = reinterpret_cast<const PageHead*>(at);
            if (ph->paper != paper || ph->orientation != orientation) {
                paper = ph->paper;
                orientation = ph->orientation;
                QSizeF portrait(ph->width, ph->height);
                if (orientation == QPageLayout::Landscape) portrait.transpose();
                const QPageSize size = paper == QPageSize::Custom ? QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch)
                                                                  : QPageSize(QPageSize::PageSizeId(paper));
                writer.setPageLayout(QPageLayout(size, QPageLayout::Orientation(orientation), QMarginsF(0, 0, 0, 0), QPageLayout::Point));
            }
            if (page == 0) {
                if (!p.begin(&writer)) throw std::runtime_error("cannot write " + pdf.toStdString());
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                p.setBrush(Qt::NoBrush);
            } else {
                writer.newPage();
            }
            const char* r = at + sizeof(PageHead);
            int font = -1;
            p.setPen(textPen);
            for (std::uint32_t i = 0; i < ph->texts; ++i) {
                const auto* t = reinterpret_cast<const TextRecord*>(r);
                const QString s = QString::fromRawData(reinterpret_cast<const QChar*>(r + sizeof(TextRecord)), qsizetype(t->length));
                r += sizeof(TextRecord) + padded(t->length);
                if (t->font != font) {
                    font = t->font;
                    p.setFont(fonts[size_t(font)]);
                }
                switch (t->kind) {
                case TextKind::At: p.drawText(QPointF(t->x, t->y), s); break;
                case TextKind::Turned:
                    p.save();
                    p.translate(t->cx, t->cy);
                    p.rotate(90);
                    p.drawText(QPointF(t->x, t->y), s);
                    p.restore();
                    break;
                case TextKind::InBox: p.drawText(QRectF(t->x, t->y, t->w, t->h), int(t->flags), s); break;
                }
            }
            for (std::uint32_t i = 0; i < ph->strokes; ++i) {
                const auto* s = reinterpret_cast<const StrokeRecord*>(r);
                r += sizeof(StrokeRecord);
                if (pen.widthF() != s->width || pen.style() != Qt::PenStyle(s->style)) {
                    pen.setWidthF(s->width);
                    pen.setStyle(Qt::PenStyle(s->style));
                }
                p.setPen(pen);
                switch (report::PageItem::Kind(s->kind)) {
                case report::PageItem::Kind::Line: p.drawLine(QLineF(s->x, s->y, s->x + s->w, s->y + s->h)); break;
                case report::PageItem::Kind::Box: p.drawRect(QRectF(s->x, s->y, s->w, s->h)); break;
                default: p.drawEllipse(QRectF(s->x, s->y, s->w, s->h)); break;
                }
            }
            at += ph->bytes;
            ++drawn;
            // The pages drawn are let go of, a few MB at a time (each release costs the system a
            // flush): the floor holds hardly more of the file than the page it draws, as the
            // program lays out one page at a time.
            const char* upTo = base + ((at - base) / pageBytes) * pageBytes;
            if (upTo - released >= (4 << 20)) {
                ::madvise(const_cast<char*>(released), size_t(upTo - released), MADV_DONTNEED);
                released = upTo;
            }
        }
        if (drawn > 0) p.end();
    }
    ::munmap(map, size);
    file.finish();
    return drawn;
}

}  // namespace bench_pages
