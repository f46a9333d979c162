#pragma once
// Laid-out pages: what a report run or a page designer produces and what the preview, the
// printer and the PDF writer draw. All positions and sizes are in twips (1/1440 inch) from the
// top left corner of the sheet; font sizes and line widths are in points.
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <deque>
#include <iterator>
#include <memory>

namespace report {

inline constexpr double kTwipsPerPoint = 20.0;
inline constexpr double kTwipsPerInch = 1440.0;

struct PageFont {
    QString name = QStringLiteral("ＭＳ 明朝");  // as the layout names it; mapped when drawn
    double size = 9.0;                            // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool operator==(const PageFont&) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class LineStyle { Solid, Dash, Dot };

struct PageItem {
    enum class Kind { Text, Line, Box, Ellipse };
    Kind kind = Kind::Text;
    QString name;   // the layout's name of the control, when it has one
    QRectF rect;    // text, box and ellipse: the box; line: its bounding box
    QLineF line;    // line only
    QString text;   // text only: what prints
    PageFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool vertical = false;  // written top to bottom, columns from right to left
    bool wrap = false;      // horizontal text broken into lines inside the box
    double lineWidth = 0.5; // points; line, box and ellipse
    LineStyle lineStyle = LineStyle::Solid;
};

// Counts the pages alive, laid out or copied, so that tests can see how many pages a run keeps
// at once.
class LivePages {
public:
    LivePages() noexcept { up(); }
    LivePages(const LivePages&) noexcept { up(); }
    LivePages& operator=(const LivePages&) noexcept { return *this; }
    ~LivePages() { --now_; }
    static qint64 now() { return now_; }
    static qint64 peak() { return peak_; }
    static void resetPeak() { peak_ = now_; }

private:
    static void up() {
        if (++now_ > peak_) peak_ = now_;
    }
    static inline qint64 now_ = 0, peak_ = 0;
};

struct Page {
    QPageSize::PageSizeId paper = QPageSize::A4;  // QPageSize::Custom with size set by hand
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF size;  // twips, as the sheet lies (width > height in landscape)
    QList<PageItem> items;

    // The texts on the page in drawing order (for tests and searches).
    QStringList texts() const;
    const PageItem* findByName(const QString& name) const;

    LivePages live;
};

// What lays out the pages of a run one at a time: it keeps what it needs to lay out any page
// again (the rows and where each page begins), not the pages.
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    // Lays out page `index` (from 0); a failure throws ReportError.
    virtual Page layOut(int index) = 0;
};

// The pages of a document: held, for a document of a few pages built by hand, or laid out from
// a source when asked for, keeping only the few asked for last. A page is handed out as a value
// that shares its items, so that it stays whole while the list lays out others.
class PageList {
public:
    static constexpr int kKept = 3;

    PageList() = default;
    PageList(QList<Page> pages) : held_(std::move(pages)) {}
    explicit PageList(std::shared_ptr<PageSource> source);

    qsizetype size() const;
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    // Const, so that a page handed out cannot be changed by mistake as if it were held.
    const Page at(qsizetype index) const;
    const Page operator[](qsizetype index) const { return at(index); }
    const Page first() const { return at(0); }
    const Page last() const { return at(size() - 1); }

    // Walks the pages in order, laying out each in turn.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Page;
        using difference_type = qsizetype;
        using pointer = const Page*;
        using reference = const Page;
        const_iterator(const PageList* list, qsizetype at) : list_(list), at_(at) {}
        const Page operator*() const { return list_->at(at_); }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }
        bool operator!=(const const_iterator& o) const { return at_ != o.at_; }

    private:
        const PageList* list_;
        qsizetype at_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Whether the pages are held (built by hand) rather than laid out from a source.
    bool isHeld() const { return !laid_; }
    // The held pages, to build or change a document by hand; throws for pages of a source.
    QList<Page>& held();
    PageList& operator<<(const Page& page) {
        held() << page;
        return *this;
    }

private:
    struct Laid {
        std::shared_ptr<PageSource> source;
        std::deque<std::pair<qsizetype, Page>> kept;  // the pages asked for last, newest first
    };
    QList<Page> held_;
    std::shared_ptr<Laid> laid_;
};

struct ReportDocument {
    QString title;
    PageList pages;
    // The document's own name (its report's title), which names its print job in the queue; the
    // title may be a window's caption shared by several documents.
    QString jobName;
};

// Sheet size in twips for a paper and orientation.
QSizeF paperSizeTwips(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation);
// The paper of a page: its size by name, or its own size for a sheet of its own.
QPageSize pageSizeOf(const Page& page);
// The page layout (no margins: positions are measured from the sheet's corner) of a page.
QPageLayout pageLayoutOf(const Page& page);

// The font that draws a layout font: Windows font names map to the IPA fonts.
QString mapFontFamily(const QString& windowsName);
QFont qfontOf(const PageFont& font);
// The same font sized in twips, for painters and metrics that work in twips.
QFont qfontInTwips(const PageFont& font);
// The width a one-line text prints in its font, in twips.
double textWidthTwips(const PageFont& font, const QString& text);
// The height of one line of text in its font (ascent and descent), in twips.
double lineHeightTwips(const PageFont& font);

// Where an item may leave ink on its sheet, in twips: a text where its lines are drawn (also
// beyond its box), a line or a frame with half its stroke on either side. Empty for nothing.
QRectF inkRect(const PageItem& item);
// The same of the whole page.
QRectF inkRect(const Page& page);

}  // namespace report
