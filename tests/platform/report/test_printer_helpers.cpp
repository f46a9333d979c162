/*
 * Checks the printer helpers without a printer: device pixels turned into twips, style words
 * turned into font flags, and text placed on a page. The metrics are filled in by hand, and
 * printing goes to a target that writes into a page designer, so positions are read back as page
 * items. Font and style are set on the target before printing, because each item takes what is set
 * at that moment.
 */
#include "common/PrinterHelpers.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace pelkan;

TEST(PrinterHelpers, MeasuringInTwips) {
    PrinterMetrics m;
    m.dpiX = m.dpiY = 600;
    m.physicalWidth = 4960;
    m.physicalHeight = 7016;
    m.printableWidth = 4760;
    m.printableHeight = 6816;
    m.offsetX = m.offsetY = 100;
    int h = 0, w = 0;
    // Height comes first here, while GetPrintArea below takes width first. At 600 dpi a pixel is
    // 2.4 twips: 4960 gives 11904, and 7016 gives 16838.4, rounded to 16838.
    GetPaperSize(m, h, w);
    EXPECT_EQ(w, 11904);
    EXPECT_EQ(h, 16838);
    GetPrintArea(m, w, h);
    EXPECT_EQ(w, 11424);
    EXPECT_EQ(h, 16358);
    int top = 0, left = 0, right = 0, bottom = 0;
    GetPrintMargin(m, top, left, right, bottom);
    EXPECT_EQ(top, 240);
    EXPECT_EQ(left, 240);
    // The far margins are what the sheet leaves after the printable area and the near margin, here
    // 240 each.
    EXPECT_EQ(right, 11904 - 11424 - 240);
    EXPECT_EQ(bottom, 16838 - 16358 - 240);

    // The vertical density measures vertical lengths.
    m.dpiY = 300;
    // 50 pixels at 300 dpi are again 240 twips; measured with the horizontal density they would be
    // 120.
    m.offsetY = 50;
    GetPrintMargin(m, top, left, right, bottom);
    EXPECT_EQ(top, 240);
    // Halves go to the even neighbour.
    EXPECT_EQ(DeviceToTwips(1, 2880), 0);
    EXPECT_EQ(DeviceToTwips(3, 2880), 2);
    // 2.5 becomes 2, where rounding halves upward would give 3.
    EXPECT_EQ(DeviceToTwips(5, 2880), 2);
}

TEST(PrinterHelpers, StylesFontsAndPadding) {
    report::PageDesigner page;
    PagePrintTarget t(page);
    struct Case {
        const char* style;
        bool bold, italic, strike, underline;
    } cases[] = {
        {"", false, false, false, false},       {"normal", false, false, false, false},
        {"italic", false, true, false, false},  {"Bold_UNDERLINE", true, false, false, true},
        {"strikethru__bold", true, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.style);
        // All flags start set, so a style must also clear those it does not name.
        t.FontBold = t.FontItalic = t.FontStrikethru = t.FontUnderline = true;
        SetPrintStyle(t, QString::fromUtf8(k.style));
        EXPECT_EQ(t.FontBold, k.bold);
        EXPECT_EQ(t.FontItalic, k.italic);
        EXPECT_EQ(t.FontStrikethru, k.strike);
        EXPECT_EQ(t.FontUnderline, k.underline);
    }
    SetPrintFont(t, QStringLiteral("ＭＳ ゴシック"), 12);
    EXPECT_EQ(t.FontName, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(t.FontSize, 12);

    EXPECT_EQ(PadSpace(QStringLiteral("給与"), 5), QStringLiteral("給与   "));
    EXPECT_EQ(PadSpace(QStringLiteral("12345"), 5), QStringLiteral("12345"));
    // A text longer than the width is refused, not cut.
    EXPECT_THROW(PadSpace(QStringLiteral("123456"), 5), std::invalid_argument);
}

TEST(PrinterHelpers, PrintingIntoThePageModel) {
    report::PageDesigner page(QPageSize::A4, QPageLayout::Portrait);
    PagePrintTarget t(page);
    SetPrintFont(t, QStringLiteral("ＭＳ 明朝"), 10);
    SetPrintStyle(t, QStringLiteral("bold"));
    PrintAt(t, 1000, 2000, QStringLiteral("支給控除一覧"));
    PrintCenter(t, 3000, QStringLiteral("給与明細書"));
    PrintCenter(t, 4000, QString(200, QChar(0x5168)));  // wider than the sheet
    const QList<report::PageItem>& items = page.page().items;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].rect.topLeft(), QPointF(1000, 2000));
    EXPECT_EQ(items[0].text, QStringLiteral("支給控除一覧"));
    EXPECT_TRUE(items[0].font.bold);
    EXPECT_EQ(items[0].font.size, 10);
    EXPECT_NEAR(items[1].rect.center().x(), 11906 / 2.0, 1);
    EXPECT_NEAR(items[1].rect.width(), 5 * 200, 40);  // five full-width characters of 10 points
    // 200 characters of about 200 twips are some 40000 wide, so centring on 11906 starts far left
    // of the sheet.
    EXPECT_LT(items[2].rect.left(), 0);
    EXPECT_GT(t.CurrentY, 4000);  // moved to the next line
    EXPECT_EQ(t.CurrentX, 0);
}
