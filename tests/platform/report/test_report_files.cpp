// Every report file that ships lies inside the printable area of its paper, and the check finds
// what does not.
#include "platform/report/LayoutCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Wraps a page setup and a detail band in an otherwise fixed report whose header and footer are
// 300 twips high each. Both texts go in through one arg call, so a percent sign with a digit
// inside the first is not taken for a placeholder.
ReportDefinition fromText(const QString& page, const QString& detail) {
    const QString json = QStringLiteral(R"({"pelkanReport": 1, "page": %1, "data": {"tables": [{"name": "t"}]},
        "pageHeader": {"height": 300, "items": [{"type": "text", "x": 0, "y": 0, "w": 1000, "h": 300, "text": "見出し"}]},
        "pageFooter": {"height": 300}, "detail": %2})")
                             .arg(page, detail);
    return ReportDefinition::fromJson(json.toUtf8(), QStringLiteral("layout.rpt"));
}

// The portrait page is 11906 wide less two margins of 567, which leaves 10772: a field from 9000
// with width 1772 ends exactly there and passes, while one from 11000 to 12540 does not. Heights
// are held against the band in the same way, so an item from 200 to 430 leaves a band of 270.
// Edges that merely touch, such as two boxes meeting at x 900, are no fault.
TEST(ReportFiles, LayoutCheckFindsWhatLiesOutsideThePage) {
    const QString portrait = QStringLiteral(R"({"paper": "A4", "margins": {"left": 567, "right": 567, "top": 567, "bottom": 567}})");
    const QString landscape = QStringLiteral(R"({"paper": "A4", "orientation": "landscape"})");
    const struct {
        const char* what;
        QString page, detail;
        // The exact number of faults, so one mistake reported twice fails as well.
        int faults;
        // A part of the message that tells which item is meant: its name, its caption in brackets,
        // the word for a rule, or the band.
        const char* named;
    } cases[] = {
        {"fits to the last twip", portrait,
         R"({"height": 270, "items": [{"type": "field", "name": "税額", "x": 9000, "y": 0, "w": 1772, "h": 270, "value": "1"}]})", 0, ""},
        {"a column beyond the right margin", portrait,
         R"({"height": 270, "items": [{"type": "field", "name": "税額", "x": 11000, "y": 10, "w": 1540, "h": 230, "value": "1"}]})", 1, "税額"},
        {"a rule running past the margin", portrait,
         R"({"height": 270, "items": [{"type": "line", "x1": 0, "y1": 250, "x2": 12600, "y2": 250}]})", 1, "罫線"},
        {"the same rule fits on landscape paper", landscape,
         R"({"height": 270, "items": [{"type": "line", "x1": 0, "y1": 250, "x2": 12600, "y2": 250}]})", 0, ""},
        {"an item below its band", portrait,
         R"({"height": 270, "items": [{"type": "text", "text": "下", "x": 0, "y": 200, "w": 500, "h": 230}]})", 1, "「下」"},
        {"a band taller than the page between header and footer", landscape, R"({"height": 10500})", 1, "detail"},
        // Rules and other boxes of the band that run through a text box.
        {"a column rule through an amount", portrait,
         R"({"height": 270, "items": [{"type": "field", "name": "合計", "x": 1000, "y": 0, "w": 800, "h": 270, "value": "1"},
             {"type": "line", "x1": 1700, "y1": 0, "x2": 1700, "y2": 270}]})", 1, "合計"},
        {"a frame's edge through a caption", portrait,
         R"({"height": 600, "items": [{"type": "text", "text": "見出し", "x": 0, "y": 100, "w": 900, "h": 230},
             {"type": "box", "x": 500, "y": 0, "w": 2000, "h": 600}]})", 1, "「見出し」"},
        {"two text boxes over each other", portrait,
         R"({"height": 270, "items": [{"type": "text", "text": "氏名", "x": 0, "y": 0, "w": 900, "h": 270},
             {"type": "field", "name": "氏名欄", "x": 800, "y": 0, "w": 900, "h": 270, "value": "1"}]})", 1, "氏名欄"},
        {"rules along the edges, boxes side by side, a text inside its frame", portrait,
         R"({"height": 600, "items": [{"type": "text", "text": "左", "x": 0, "y": 0, "w": 900, "h": 270},
             {"type": "field", "name": "右", "x": 900, "y": 0, "w": 900, "h": 270, "value": "1"},
             {"type": "line", "x1": 900, "y1": 0, "x2": 900, "y2": 270}, {"type": "line", "x1": 0, "y1": 270, "x2": 1800, "y2": 270},
             {"type": "box", "x": 0, "y": 300, "w": 1800, "h": 300},
             {"type": "text", "text": "中", "x": 20, "y": 320, "w": 1760, "h": 260}]})", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList faults = layoutFaults(fromText(c.page, c.detail));
        EXPECT_EQ(faults.size(), c.faults) << faults.join(u'\n').toStdString();
        if (c.faults) {
            // The faults are joined because the name may stand in any of them.
            EXPECT_TRUE(faults.join(u'\n').contains(QString::fromUtf8(c.named))) << faults.join(u'\n').toStdString();
        }
    }
}

// A made file whose amount column crosses its rule: the check names it. This is the fault the
// shipped files are held against below.
TEST(ReportFiles, AFileMadeToCrossARuleIsFound) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cross.rpt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The total reaches from x 1200 to 2700 and the rule stands at 2000, so the rule runs through
    // it. The frame from 0 to 4000 holds the total with 20 twips to spare above and below and adds
    // no fault of its own.
    f.write(R"({"pelkanReport": 1, "data": {"tables": [{"name": "t"}]},
        "groups": [{"by": "{t.a}", "footer": {"height": 300, "items": [
            {"type": "box", "x": 0, "y": 0, "w": 4000, "h": 300},
            {"type": "line", "x1": 2000, "y1": 0, "x2": 2000, "y2": 300},
            {"type": "summary", "name": "部門計", "x": 1200, "y": 20, "w": 1500, "h": 260, "value": "{t.b}", "align": "right"}]}}],
        "detail": {"height": 270}})");
    // Closing writes out what is still buffered; load opens the file by its path and could
    // otherwise read it incomplete.
    f.close();
    const QStringList faults = layoutFaults(ReportDefinition::load(path));
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    // The message gives the band's place in the file and then the item's name, so that the item
    // can be found in a report with many groups.
    EXPECT_TRUE(faults[0].contains(QStringLiteral("groups[0].footer の 部門計"))) << faults[0].toStdString();
}

// Printed texts measured in their font: one that runs out of its box, into its neighbour's ink
// (two eight-digit totals that read as one figure) or through a rule is named; neighbours with
// room between them are not. A vertical caption stands one em a character: under a heavy rule's
// stroke, or too long for its box so that it goes on in a second column, it is named too.
TEST(ReportFiles, PrintedTextsThatMeetAreFound) {
    // Builds a right-aligned 8-point figure at y 1000. Its ink ends at the right edge of the box,
    // so a figure that is too wide grows out to the left: "24,691,356" in a box from 0 to 770
    // begins at -30. In the next box, from 800 to 1570, it begins at 770, just where the first one
    // ends.
    const auto amount = [](const char* name, double x, double w, const char* text) {
        PageItem it;
        it.name = QString::fromUtf8(name);
        it.rect = QRectF(x, 1000, w, 220);
        it.text = QString::fromUtf8(text);
        it.font.size = 8;
        it.align = HAlign::Right;
        return it;
    };
    // The rule runs from y 900 to 1300 and so passes the full height of the figures, which stand
    // between 1000 and 1220. Only x decides whether it meets their ink: at 100 it cuts a figure
    // inked from 50 to 850, at 860 it stands clear.
    const auto rule = [](double x) {
        PageItem it;
        it.kind = PageItem::Kind::Line;
        it.line = QLineF(x, 900, x, 1300);
        it.rect = QRectF(x, 900, 0, 400);
        return it;
    };
    // Top, height and font size decide the vertical cases. Four characters of 6.5 points need 520
    // twips and fit in 540 below the stroke. Nine of 8.5 points need 1530, more than the 1500
    // given, so the last one goes into a second column.
    const auto caption = [](double top, double height, double size, const char* text) {
        PageItem it;
        it.name = QStringLiteral("見出し");
        it.rect = QRectF(3000, top, 300, height);
        it.text = QString::fromUtf8(text);
        it.font.size = size;
        it.vertical = true;
        return it;
    };
    PageItem heavy;  // 3 points: its stroke reaches 30 twips below y 1000
    heavy.kind = PageItem::Kind::Line;
    heavy.line = QLineF(3000, 1000, 3300, 1000);
    // The rectangle has no height, so the thickness is known only from lineWidth. A check that
    // looked at the rectangle alone would miss the half of the stroke that reaches down to 1030.
    heavy.rect = QRectF(3000, 1000, 300, 0);
    heavy.lineWidth = 3;
    // 8-point digits and commas are 80 twips each: "24,691,356" is 800 wide.
    const struct {
        const char* what;
        QList<PageItem> items;
        // Part of the message for the kind of fault expected, not the item's name.
        const char* named;  // empty: no fault
    } cases[] = {
        {"fits its box with room beside it", {amount("a", 0, 850, "24,691,356"), amount("b", 900, 850, "24,691,356")}, ""},
        {"wider than its box, into the next", {amount("a", 0, 770, "24,691,356"), amount("b", 800, 770, "24,691,356")}, "重なっています"},
        {"nine digits beyond the box", {amount("a", 0, 840, "999,999,999")}, "はみ出しています"},
        {"a total under a column rule", {amount("a", 0, 850, "24,691,356"), rule(100)}, "横切っています"},
        {"a rule beside the figure", {amount("a", 0, 850, "24,691,356"), rule(860)}, ""},
        {"four vertical characters below the stroke", {heavy, caption(1030, 540, 6.5, "未成年者")}, ""},
        {"four vertical characters into the stroke", {heavy, caption(1000, 570, 7, "未成年者")}, "横切っています"},
        {"nine vertical characters in the height of eight", {caption(1100, 1500, 8.5, "（市区町村提出用）")}, "2 列"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page page;
        page.items = c.items;
        ReportDocument doc;
        doc.pages = PageList(QList<Page>{page});
        // AlsoTextsMeeting is asked for because the cases include texts that run into each other,
        // not only texts that leave their box or meet a rule.
        const QStringList faults = printedFaults(doc, PrintedCheck::AlsoTextsMeeting);
        if (!*c.named) {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        } else {
            // Only the presence of the expected message is checked, so a case may report other
            // faults beside it: a figure that runs into its neighbour is also wider than its own
            // box.
            EXPECT_TRUE(faults.join(u'\n').contains(QString::fromUtf8(c.named))) << faults.join(u'\n').toStdString();
        }
    }
}

TEST(ReportFiles, EveryShippedFileLiesInsideItsPaper) {
    // The folder is found from the source path set at build time, so the test does not depend on
    // the directory it is started in.
    const QDir dir(QStringLiteral(PELKAN_SOURCE_DIR "/data/reports"));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
    // With no files the loop below would check nothing and still pass, so an empty or missing
    // folder must fail here.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        // Each file is loaded through the same parser as the made-up ones above, so a shipped file
        // has to parse before its layout can be checked. The layout check looks at the definition
        // alone; no rows are read and nothing is printed.
        const QStringList faults = layoutFaults(ReportDefinition::load(dir.filePath(f)));
        // An expectation, not an assertion, so that one run lists the faults of all the files,
        // each under its own name.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

}  // namespace
