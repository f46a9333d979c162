/*
 * Checks finished report pages in three forms: as a PDF read back by command-line tools, as pixels
 * painted into images, and as the preview widget. Pages come either from running the sample report
 * or from a designer that places items by hand. The pixel tests paint a page twice, once with the
 * renderer and once with plain QPainter calls, and compare the bounds of the dark pixels band by
 * band. That comparison holds only while both drawings share the page size and scale, so both go
 * through the same drawing helper.
 */
#include "ReportFixture.h"

#include "platform/report/PageDesigner.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPreview.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace report::test;

namespace {

// Returns the tool's standard output as UTF-8. A tool that does not start, runs past 30 seconds or
// exits with a nonzero code yields a marker such as "<pdftotext failed>" instead, so a text
// expected in the output is then missing and the marker shows in the messages that print it.
QString runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(p.readAllStandardOutput());
}

ReportDocument samplePages() {
    RunOptions opt;
    // The single quotes belong to the value: the formula is a string literal in the report's own
    // language, not bare text.
    opt.formulas = {{QStringLiteral("Title"), QStringLiteral("'令和２年４月分 支給一覧'")}};
    MemoryDataProvider data(sampleColumns(), sampleRows());
    return runReport(ReportDefinition::load(sampleReportPath()), opt, data);
}

// The rectangle that holds every dark pixel of a drawing.
QRect inkBounds(const QImage& img) {
    // Starts as a null rectangle; uniting it with the first dark pixel gives that pixel alone, and
    // a drawing with no dark pixel returns it still null. Callers test for null before they trust
    // the bounds.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) r |= QRect(x, y, 1, 1);
    return r;
}

// A page drawn at 0.2 pixels per twip.
constexpr double kScale = 0.2;
// Scales the painter, not the items, so the callback draws in twips. A band of 6000 by 600 twips
// becomes 1200 by 120 pixels.
QImage drawn(const Page& page, const std::function<void(QPainter&)>& draw) {
    QImage img((page.size * kScale).toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(kScale, kScale);
    draw(p);
    return img;
}

// The page's one-line texts as the painter's own rectangle layout draws them, each in its font.
QImage rectangleLayout(const Page& page) {
    // This is the reference the renderer is held against, so it calls drawText directly and does
    // not go through paintPage.
    return drawn(page, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        for (const PageItem& it : page.items) {
            QFont f = qfontInTwips(it.font);
            // Hinting may shift glyph outlines to fit the pixel grid, which would move the ink by
            // an amount that depends on the scale.
            f.setHintingPreference(QFont::PreferNoHinting);
            p.setFont(f);
            const int h = it.align == HAlign::Left ? Qt::AlignLeft : it.align == HAlign::Right ? Qt::AlignRight : Qt::AlignHCenter;
            const int v = it.valign == VAlign::Top ? Qt::AlignTop : it.valign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
            // Without TextDontClip a text larger than its rectangle would lose ink at the edges,
            // and the bounds would measure the clip instead of the layout.
            p.drawText(it.rect, h | v | Qt::TextDontClip, it.text);
        }
    });
}

// A page of one text item per band of 600 twips.
Page bandPage(const QList<PageItem>& items) {
    // Overwrites each item's kind and rectangle, so callers set only text, font and alignment.
    // Item 2, for example, gets y 1300 to 1750 inside the band from 1200 to 1800, which leaves
    // room for ink that overhangs its rectangle.
    Page page;
    page.size = QSizeF(6000, 600 * items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        PageItem it = items[i];
        it.kind = PageItem::Kind::Text;
        it.rect = QRectF(300, 100 + 600 * i, 5000, 450);
        page.items << it;
    }
    return page;
}

// Each band of ours holds its ink where the band of theirs holds it.
void expectSameInkPerBand(const Page& page, const QImage& ours, const QImage& theirs) {
    for (qsizetype i = 0; i < page.items.size(); ++i) {
        const QRect band(0, int(600 * i * kScale), ours.width(), int(600 * kScale));
        // Both copies are cut by the same band, so the bounds are relative to the same corner.
        // Only the outer bounds are compared, not the glyph pixels.
        const QRect a = inkBounds(ours.copy(band)), b = inkBounds(theirs.copy(band));
        // Two blank bands would compare equal, so ours must hold some ink.
        EXPECT_FALSE(a.isNull()) << page.items[i].text.toStdString();
        EXPECT_EQ(a, b) << i << ": " << page.items[i].text.toStdString();
    }
}

}  // namespace

TEST(ReportOutput, PdfHoldsTheJapaneseTextsInEmbeddedFonts) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("一覧.pdf"));
    const ReportDocument doc = samplePages();
    writePdf(doc, pdf);
    // The final "-" sends the text to standard output, where runTool reads it.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* expected : {"令和２年４月分 支給一覧", "令和02年05月25日", "営業部", "佐藤 太郎", "所属計", "7,797,000", "1 / 4"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+4"))), true);
    const QString fonts = runTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("IPAMincho")) && fonts.contains(QStringLiteral("IPAGothic"))) << fonts.toStdString();
    // In a pdffonts row the columns emb, sub and uni stand before the object number, so "no"
    // followed by two yes/no words and a number means that emb is "no".
    EXPECT_FALSE(fonts.contains(QRegularExpression(QStringLiteral("\\bno\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))))
        << "a font is not embedded:\n" << fonts.toStdString();
}

TEST(ReportOutput, DesignerDrawsVerticalTextLinesAndBoxes) {
    PageDesigner d(QPageSize::A4, QPageLayout::Landscape);
    EXPECT_EQ(d.paperSize(), QSizeF(16838, 11906));
    PageFont title{QStringLiteral("ＭＳ ゴシック"), 11.5};
    d.setFont(title);
    d.setOrigin(QPointF(250, 0));  // copy 1; copy 2 lies 8,385 twips to the right
    const QString caption = QStringLiteral("給与支払報告書（個人明細書）");
    for (int copy = 0; copy < 2; ++copy) {
        d.setOrigin(QPointF(250 + copy * 8385, 0));
        d.drawVerticalText(QRectF(100, 400, 300, 5000), caption, VAlign::Top, HAlign::Center,
                           QStringLiteral("title%1").arg(copy + 1));
        d.drawLine(QPointF(0, 300), QPointF(8000, 300), 3);
        d.drawBox(QRectF(500, 400, 7400, 5000), 0.5, LineStyle::Dot);
        d.drawCircle(QRectF(100, 0, 330, 330));
    }
    ReportDocument doc = d.takeDocument();
    ASSERT_EQ(doc.pages.size(), 1);
    const PageItem* t2 = doc.pages[0].findByName(QStringLiteral("title2"));
    ASSERT_TRUE(t2);
    EXPECT_TRUE(t2->vertical);
    EXPECT_EQ(t2->text, caption);
    EXPECT_EQ(t2->rect, QRectF(250 + 8385 + 100, 400, 300, 5000));
    EXPECT_EQ(t2->font.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(doc.pages[0].items[1].line, QLineF(250, 300, 8250, 300));
    EXPECT_EQ(doc.pages[0].items[3].kind, PageItem::Kind::Ellipse);

    // Drawn, the caption stands as one tall, narrow column.
    Page only = doc.pages[0];
    // Leaves the caption alone on the page, since the lines and boxes would otherwise widen the
    // ink bounds.
    only.items = {*t2};
    const double scale = 0.05;  // pixels per twip
    QImage img((only.size * scale).toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    paintPage(p, only);
    p.end();
    const QRect ink = inkBounds(img);
    ASSERT_FALSE(ink.isNull());
    // Fourteen characters of 11.5 points, 230 twips each, make a column about 3220 tall and 230
    // wide. A factor of 8 leaves slack for the glyph shapes but fails for horizontal text or a
    // second column.
    EXPECT_GT(ink.height(), 8 * ink.width());
    // The centre is turned back from pixels into twips; the tolerance of 120 twips is 6 pixels at
    // this scale.
    EXPECT_NEAR(ink.center().x() / scale, t2->rect.center().x(), 120);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    writePdf(doc, pdf);
    // Whitespace is removed because vertical text may be extracted with breaks between its
    // characters.
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(text.contains(QStringLiteral("給与支払報告書"))) << text.toStdString();
}

TEST(ReportOutput, PreviewPagesThroughTheDocument) {
    auto* w = new ReportPreview(samplePages());
    w->fitToScreen();
    EXPECT_EQ(w->currentPage(), 0);
    w->showPage(2);
    EXPECT_EQ(w->currentPage(), 2);
    // Page indexes start at 0 and the sample has four pages, so a number past the end stops at 3.
    w->showPage(99);
    EXPECT_EQ(w->currentPage(), 3);
    w->setZoom(1.5);
    int clicked = 0;
    QObject::connect(w, &ReportPreview::toolClicked, [&](int id) { clicked = id; });
    // The trigger runs the connected lambda before it returns, so the id can be checked on the
    // next line.
    w->addTool(QStringLiteral(" 閉じる [&E]..."), 999)->trigger();
    EXPECT_EQ(clicked, 999);
    delete w;
}

// One-line texts stand where the painter's own rectangle layout stands them, in every alignment,
// with trailing spaces and with mixed scripts.
TEST(ReportOutput, OneLineTextsStandWhereTheRectangleLayoutPutsThem) {
    const PageFont font{QStringLiteral("ＭＳ 明朝"), 10};
    const struct {
        HAlign h;
        VAlign v;
        const char* text;
    } cases[] = {
        {HAlign::Left, VAlign::Top, "給与支払報告書"},   {HAlign::Center, VAlign::Middle, "源泉徴収票 2020"},
        {HAlign::Right, VAlign::Bottom, "1,234,567"},  {HAlign::Right, VAlign::Top, "円  "},
        {HAlign::Center, VAlign::Bottom, "ｼｮｸｲﾝ ﾀﾛｳ"}, {HAlign::Left, VAlign::Middle, "(摘要) 扶養控除等申告書"},
    };
    QList<PageItem> items;
    for (const auto& c : cases) {
        PageItem it;
        it.text = QString::fromUtf8(c.text);
        it.font = font;
        it.align = c.h;
        it.valign = c.v;
        items << it;
    }
    const Page page = bandPage(items);
    expectSameInkPerBand(page, drawn(page, [&](QPainter& p) { paintPage(p, page); }), rectangleLayout(page));
}

// The same texts in fonts that differ in face, size or weight, one after the other: each stands
// where its own font puts it, the first time the page is drawn and again when it is drawn anew.
TEST(ReportOutput, TextsAreMeasuredInTheirOwnFont) {
    const PageFont small{QStringLiteral("ＭＳ 明朝"), 9}, large{QStringLiteral("ＭＳ 明朝"), 16},
        gothic{QStringLiteral("ＭＳ Ｐゴシック"), 9}, bold{QStringLiteral("ＭＳ 明朝"), 9, true};
    QList<PageItem> items;
    // The fonts come back after others, so a width kept from an earlier font would shift the ink.
    // Right and centred texts are used because their start depends on the measured width; a
    // left-aligned one would hide a wrong measure.
    for (const PageFont& f : {small, large, small, gothic, bold, large, gothic})
        for (const HAlign h : {HAlign::Right, HAlign::Center}) {
            PageItem it;
            it.text = QStringLiteral("12,345,678円");
            it.font = f;
            it.align = h;
            it.valign = VAlign::Middle;
            items << it;
        }
    const Page page = bandPage(items);
    const QImage theirs = rectangleLayout(page);
    const QImage first = drawn(page, [&](QPainter& p) { paintPage(p, page); });
    expectSameInkPerBand(page, first, theirs);
    // The whole image must match here, not just the bounds: a second drawing may not differ in a
    // single pixel from the first.
    EXPECT_EQ(drawn(page, [&](QPainter& p) { paintPage(p, page); }), first);
}
