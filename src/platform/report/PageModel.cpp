#include "platform/report/PageModel.h"

#include "platform/report/ReportError.h"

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

const PageItem* Page::findByName(const QString& name) const {
    for (const PageItem& it : items)
        if (it.name == name) return &it;
    return nullptr;
}

PageList::PageList(std::shared_ptr<PageSource> source) : laid_(std::make_shared<Laid>()) {
    laid_->source = std::move(source);
}

qsizetype PageList::size() const { return laid_ ? (laid_->source ? laid_->source->pageCount() : 0) : held_.size(); }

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
    Page page = laid_->source->layOut(int(index));
    while (kept.size() >= size_t(kKept)) kept.pop_back();
    kept.emplace_front(index, page);
    return page;
}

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
    QSizeF tw(std::round(def.width() * perUnit), std::round(def.height() * perUnit));
    if (orientation == QPageLayout::Landscape) tw.transpose();
    return tw;
}

QPageLayout pageLayoutOf(const Page& page) {
    QSizeF portrait = page.size / kTwipsPerPoint;
    if (page.orientation == QPageLayout::Landscape) portrait.transpose();
    const QPageSize size = page.paper == QPageSize::Custom
                               ? QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch)
                               : QPageSize(page.paper);
    return QPageLayout(size, page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QString mapFontFamily(const QString& windowsName) {
    // Compare without width, case or blanks: "ＭＳ Ｐ明朝", "MS PMincho" and "ms p明朝" are one font.
    QString key = windowsName.normalized(QString::NormalizationForm_KC).toLower();
    key.remove(QLatin1Char(' '));
    const bool proportional = key.startsWith(QLatin1String("msp")) || key.startsWith(QLatin1String("msui"));
    const bool mincho = key.contains(QStringLiteral("明朝")) || key.contains(QLatin1String("mincho")) ||
                        key.contains(QLatin1String("serif"));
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
    font.setPixelSize(std::max(1, int(std::lround((f.size > 0 ? f.size : 9.0) * kTwipsPerPoint))));
    return font;
}

double textWidthTwips(const PageFont& font, const QString& text) {
    // A run fits thousands of amounts, many of them alike, in a few fonts: each font and its
    // metrics are made once, each text of a font measured once.
    struct Hash {
        size_t operator()(const PageFont& f) const { return qHashMulti(0, f.name, f.size, f.bold, f.italic, f.underline, f.strikeout); }
    };
    struct Measured {
        QFontMetricsF metrics;
        QHash<QString, double> widths;
    };
    thread_local std::unordered_map<PageFont, Measured, Hash> fonts;
    auto it = fonts.find(font);
    if (it == fonts.end()) {
        if (fonts.size() >= 256) fonts.clear();  // fitted sizes are many: a bound on what is kept
        it = fonts.emplace(font, Measured{QFontMetricsF(qfontInTwips(font)), {}}).first;
    }
    QHash<QString, double>& widths = it->second.widths;
    if (const auto w = widths.constFind(text); w != widths.constEnd()) return *w;
    if (widths.size() >= 8192) widths.clear();
    const double w = it->second.metrics.horizontalAdvance(text);
    widths.insert(text, w);
    return w;
}

}  // namespace report
