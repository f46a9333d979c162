/*
 * Looks up page contents, converts paper sizes and fonts, and measures what items mark on the
 * sheet, in twips. A PageList is either a plain list in held_ or a view on a PageSource, whose
 * pages at() lays out on request and keeps for a while. Measuring goes from a PageFont through
 * qfontOf and qfontInTwips to the metrics that measuredFont caches per thread, where
 * textWidthTwips and lineHeightTwips read them. inkRect builds on these and on verticalTextCells.
 */
#include "platform/report/PageModel.h"

#include "platform/report/ReportError.h"
#include "platform/report/VerticalText.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>
#include <unordered_map>

namespace report {

QStringList Page::texts() const {
    QStringList out;
    for (const PageItem& it : items)
        if (it.kind == PageItem::Kind::Text && !it.text.isEmpty()) out << it.text;
    return out;
}

// The first match wins when names repeat. The pointer leads into this page's items, and
// PageList::at() returns pages by value, so keep the page itself while using it.
const PageItem* Page::findByName(const QString& name) const {
    for (const PageItem& it : items)
        if (it.name == name) return &it;
    return nullptr;
}

PageList::PageList(std::shared_ptr<PageSource> source) : laid_(std::make_shared<Laid>()) {
    laid_->source = std::move(source);
}

qsizetype PageList::size() const { return laid_ ? (laid_->source ? laid_->source->pageCount() : 0) : held_.size(); }

// Pages of a source are kept with the most recently used in front: a hit moves to the front, and a
// miss drops from the back. The result is a copy, so it outlives its place among the kept pages.
const Page PageList::at(qsizetype index) const {
    if (!laid_) return held_.at(index);
    auto& kept = laid_->kept;
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->first == index) {
            if (it != kept.begin()) {
                auto hit = std::move(*it);
                kept.erase(it);
                kept.push_front(std::move(hit));
            }
            return kept.front().second;
        }
    if (index < 0 || index >= size())
        throw ReportError(ErrOutput, QStringLiteral("ページ %1 はありません").arg(index + 1));
    // Laid out before room is made, so that a layOut which throws leaves the kept pages as they
    // were.
    Page page = laid_->source->layOut(int(index));
    while (kept.size() >= size_t(kKept)) kept.pop_back();
    kept.emplace_front(index, page);
    return page;
}

// Writing needs a plain list: a change to a page laid out from a source would be lost once that
// page is dropped and laid out again.
QList<Page>& PageList::held() {
    if (laid_) throw ReportError(ErrOutput, QStringLiteral("実行で作られたページは書き換えられません"));
    return held_;
}

QSizeF paperSizeTwips(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation) {
    // From the paper's own definition (A4 is 210 x 297 mm): points are rounded to whole numbers.
    const QSizeF def = QPageSize::definitionSize(paper);
    double perUnit = kTwipsPerPoint;
    switch (QPageSize::definitionUnits(paper)) {
    case QPageSize::Millimeter: perUnit = kTwipsPerInch / 25.4; break;
    case QPageSize::Inch: perUnit = kTwipsPerInch; break;
    default: break;
    }
    // A4 gives 210 * 1440 / 25.4 = 11905.5, so 11906 by 16838 twips; from its 595 by 842 whole
    // points it would be 11900 by 16840.
    QSizeF tw(std::round(def.width() * perUnit), std::round(def.height() * perUnit));
    if (orientation == QPageLayout::Landscape) tw.transpose();
    return tw;
}

QPageSize pageSizeOf(const Page& page) {
    if (page.paper != QPageSize::Custom) return QPageSize(page.paper);
    // QPageSize wants the upright sheet and leaves the turning to QPageLayout, while page.size is
    // as the sheet lies. A landscape page of 16838 by 11906 twips is therefore swapped back to
    // about 595.3 by 841.9 points.
    QSizeF portrait = page.size / kTwipsPerPoint;
    if (page.orientation == QPageLayout::Landscape) portrait.transpose();
    return QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

QPageLayout pageLayoutOf(const Page& page) {
    return QPageLayout(pageSizeOf(page), page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QString mapFontFamily(const QString& windowsName) {
    // Compare without width, case or blanks: "ＭＳ Ｐ明朝", "MS PMincho" and "ms p明朝" are one font.
    QString key = windowsName.normalized(QString::NormalizationForm_KC).toLower();
    key.remove(QLatin1Char(' '));
    const bool proportional = key.startsWith(QLatin1String("msp")) || key.startsWith(QLatin1String("msui"));
    const bool mincho = key.contains(QStringLiteral("明朝")) || key.contains(QLatin1String("mincho")) ||
                        key.contains(QLatin1String("serif"));
    // Must come before the mapping: "IPAPMincho" contains "mincho" but does not start with "msp",
    // so it would turn into the fixed-width IPAMincho.
    if (key.startsWith(QLatin1String("ipa"))) return windowsName;  // already ours
    if (mincho) return proportional ? QStringLiteral("IPAPMincho") : QStringLiteral("IPAMincho");
    return proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
}

QFont qfontOf(const PageFont& f) {
    QFont font(mapFontFamily(f.name));
    font.setPointSizeF(f.size > 0 ? f.size : 9.0);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeout);
    font.setKerning(false);
    return font;
}

QFont qfontInTwips(const PageFont& f) {
    QFont font = qfontOf(f);
    // One pixel stands for one twip, so the metrics of this font read directly as twips: 10.5
    // points become 210 pixels. The pixel size replaces the point size set by qfontOf, and sizes
    // round to whole twips.
    font.setPixelSize(std::max(1, int(std::lround((f.size > 0 ? f.size : 9.0) * kTwipsPerPoint))));
    return font;
}

namespace {

// A run fits thousands of amounts, many of them alike, in a few fonts: each font and its
// metrics are made once, each text of a font measured once.
struct Measured {
    QFontMetricsF metrics;
    QHash<QString, double> widths;
};

// The reference survives later insertions but not the clear() at 256 fonts, so use it before
// asking for another font. Being thread_local, the cache needs no lock.
Measured& measuredFont(const PageFont& font) {
    struct Hash {
        size_t operator()(const PageFont& f) const { return qHashMulti(0, f.name, f.size, f.bold, f.italic, f.underline, f.strikeout); }
    };
    thread_local std::unordered_map<PageFont, Measured, Hash> fonts;
    auto it = fonts.find(font);
    if (it == fonts.end()) {
        if (fonts.size() >= 256) fonts.clear();  // fitted sizes are many: a bound on what is kept
        it = fonts.emplace(font, Measured{QFontMetricsF(qfontInTwips(font)), {}}).first;
    }
    return it->second;
}

}  // namespace

double lineHeightTwips(const PageFont& font) {
    const QFontMetricsF& m = measuredFont(font).metrics;
    return m.ascent() + m.descent();
}

double textWidthTwips(const PageFont& font, const QString& text) {
    Measured& measured = measuredFont(font);
    QHash<QString, double>& widths = measured.widths;
    if (const auto w = widths.constFind(text); w != widths.constEnd()) return *w;
    // Emptied as a whole when full; a dropped text is simply measured again.
    if (widths.size() >= 8192) widths.clear();
    const double w = measured.metrics.horizontalAdvance(text);
    widths.insert(text, w);
    return w;
}

QRectF verticalTextCells(const PageItem& it, qsizetype* columnsTaken) {
    const double em = it.font.size * kTwipsPerPoint;
    if (em <= 0 || it.text.isEmpty()) return {};
    // The small addition keeps a box made for a whole number of characters from losing one to
    // rounding. A box lower than one character still takes one per column, so the cells may then
    // stand out of it.
    const qsizetype perColumn = std::max<qsizetype>(1, qsizetype(std::floor(it.rect.height() / em + 1e-6)));
    // Rounded up: with 5 characters to a column, 7 characters take (7 + 4) / 5 = 2 columns. At 10
    // points the cells are then 400 twips wide and 1000 long, the length of the full first column.
    const qsizetype columns = (it.text.size() + perColumn - 1) / perColumn;
    // Not written for an empty text or a size of zero or less, so the caller sets its variable
    // beforehand.
    if (columnsTaken) *columnsTaken = columns;
    const double width = columns * em, length = std::min(it.text.size(), perColumn) * em;
    double right = it.rect.center().x() + width / 2;
    if (it.align == HAlign::Left) right = it.rect.left() + width;
    else if (it.align == HAlign::Right) right = it.rect.right();
    double top = it.rect.center().y() - length / 2;
    if (it.valign == VAlign::Top) top = it.rect.top();
    else if (it.valign == VAlign::Bottom) top = it.rect.bottom() - length;
    return QRectF(right - width, top, width, length);
}

QRectF inkRect(const PageItem& it) {
    // Half the stroke lies on either side of the edge; even a hairline counts as one twip wide.
    const double half = std::max(1.0, it.lineWidth * kTwipsPerPoint) / 2;
    switch (it.kind) {
    case PageItem::Kind::Line:
        return QRectF(it.line.p1(), it.line.p2()).normalized().adjusted(-half, -half, half, half);
    case PageItem::Kind::Box:
    case PageItem::Kind::Ellipse: return it.rect.normalized().adjusted(-half, -half, half, half);
    case PageItem::Kind::Text: break;
    }
    if (it.text.isEmpty()) return {};
    if (it.vertical) {
        // A turned character may stand a little past its cell.
        const double quarter = std::max(1.0, it.font.size * kTwipsPerPoint) / 4;
        return verticalTextCells(it).adjusted(-quarter, -quarter, quarter, quarter);
    }
    // Lines as drawn: a wrapped text within its box's width, others as wide as they run.
    QStringList lines{it.text};
    if (it.text.contains(u'\n') || it.text.contains(QChar::LineSeparator)) {
        QString text = it.text;
        text.replace(QChar::LineSeparator, u'\n');
        lines = text.split(u'\n');
        // A "\r\n" break leaves its "\r" at the end of the line, where it could add to the
        // measured width.
        for (QString& line : lines)
            if (line.endsWith(u'\r')) line.chop(1);
    }
    const double lineHeight = lineHeightTwips(it.font);
    double width = 0;
    qsizetype count = lines.size();
    for (const QString& line : lines) width = std::max(width, textWidthTwips(it.font, line));
    if (it.wrap && width > it.rect.width()) {
        // Counts high on purpose, since breaking between words leaves lines partly empty: 2500
        // twips in a box of 1000 count as ceil(2.5) + 1 = 4 lines. An empty line counts as one.
        count = 0;
        for (const QString& line : lines)
            count += std::max<qsizetype>(1, qsizetype(std::ceil(textWidthTwips(it.font, line) / std::max(1.0, it.rect.width()))) + 1);
        width = it.rect.width();
    }
    const double height = count * lineHeight;
    double x = it.rect.left(), y = it.rect.top();
    if (it.align == HAlign::Right) x = it.rect.right() - width;
    else if (it.align == HAlign::Center) x = it.rect.center().x() - width / 2;
    if (it.valign == VAlign::Bottom) y = it.rect.bottom() - height;
    else if (it.valign == VAlign::Middle) y = it.rect.center().y() - height / 2;
    // Italic and bold faces lean or spread a little past their advance.
    const double lean = lineHeight / 8;
    return QRectF(x, y, width, height).adjusted(-lean, 0, lean, 0);
}

QRectF inkRect(const Page& page) {
    QRectF all;
    // An empty text yields a null rect, which the union ignores, so it does not pull the area
    // towards (0, 0). A page without ink gives a null rect.
    for (const PageItem& it : page.items) all |= inkRect(it);
    return all;
}

}  // namespace report
