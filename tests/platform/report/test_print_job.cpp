// Prints on printers whose drivers have margins and lack papers, as real ones do: each job's
// sheets, orientation and ink as the print system reads them, a stop, a printer gone.
#include "ReportFixture.h"

#include "platform/report/PageDesigner.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PrintJob.h"
#include "platform/report/PrintQueue.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RunProgress.h"
#include "support/FakePrinter.h"
#include "support/RecordedBoxes.h"
#include "support/RecordedProgress.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>

using namespace report;
using namespace report::test;
using pelkan::test::FakePrinter;
using pelkan::test::FakePrinterInUse;

namespace {

// A form of `pages` pages on its paper: a frame `edge` twips from the sheet's edges with a
// caption in each corner, so that any cut shows in the ink.
ReportDocument form(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation, double edge, int pages = 1) {
    PageDesigner d(paper, orientation);
    const QSizeF sheet = d.paperSize();
    for (int i = 0; i < pages; ++i) {
        d.newPage();
        d.drawBox(QRectF(edge, edge, sheet.width() - 2 * edge, sheet.height() - 2 * edge));
        d.setFont({QStringLiteral("ＭＳ 明朝"), 10});
        d.drawText(QRectF(edge + 100, edge + 100, 3000, 300), QStringLiteral("支払金額 %1").arg(i + 1));
        d.drawText(QRectF(sheet.width() - edge - 3100, sheet.height() - edge - 400, 3000, 300), QStringLiteral("市区町村"),
                   HAlign::Right);
    }
    ReportDocument doc = d.takeDocument();
    doc.title = doc.jobName = QStringLiteral("給与支払報告書");
    return doc;
}

QString nameOf(QPageSize::PageSizeId paper, QPageLayout::Orientation o) {
    return QPageSize(paper).key() + (o == QPageLayout::Landscape ? QStringLiteral(" 横") : QStringLiteral(" 縦"));
}

}  // namespace

// Each form goes out on its own paper and orientation, its ink inside what the printer prints:
// where it lies inside already it prints as the preview shows it, where it reaches into the
// driver's margins it is moved or made smaller, whole.
TEST(PrintJob, EachFormGoesOutOnItsPaperInsideThePrintableArea) {
    const struct {
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        double edge;     // twips from the sheet's edges to the form's frame
        bool asPreview;  // the ink lies inside the printable area: printed where the preview shows it
    } cases[] = {
        {QPageSize::A4, QPageLayout::Landscape, 567, true},   // the pay list
        {QPageSize::A4, QPageLayout::Landscape, 250, false},  // the withholding slips, to 250 twips of the edges
        {QPageSize::A5, QPageLayout::Landscape, 567, true},   // the A5 payslips
        {QPageSize::A4, QPageLayout::Portrait, 567, true},    // the A4 payslips
        {QPageSize::A4, QPageLayout::Portrait, 100, false},
    };
    for (const auto& c : cases) {
        const std::string what = nameOf(c.paper, c.orientation).toStdString() + " edge " + std::to_string(int(c.edge));
        SCOPED_TRACE(what);
        FakePrinter printer = FakePrinter::withMargins();
        FakePrinterInUse inUse(printer);
        const ReportDocument doc = form(c.paper, c.orientation, c.edge, 2);
        QPrinter qprinter(QPrinter::HighResolution);
        ASSERT_TRUE(printDocument(doc, qprinter));
        ASSERT_EQ(printer.jobs.size(), 1u);
        const FakePrinter::Job& job = printer.jobs.front();
        EXPECT_EQ(job.name, QStringLiteral("給与支払報告書"));
        EXPECT_EQ(job.media, QPageSize(c.paper).key().toUtf8());
        EXPECT_EQ(job.orientation, c.orientation);
        const QStringList faults = pelkan::test::jobFaults(job, doc, FakePrinter::kMargins, c.asPreview);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// A printer without the form's paper is told before anything is drawn or sent, naming the
// printer and the paper; a printer gone is told the same, and one removed while the job was
// written is told by the sending, naming the printer.
TEST(PrintJob, APaperThePrinterLacksOrAPrinterGoneIsToldAndNothingPrints) {
    const struct {
        const char* what;
        std::function<void(FakePrinter&)> setUp;
        const char* told;
        bool drawn;
    } cases[] = {
        {"no A4 on a B5 printer", [](FakePrinter& p) { p.papers = {{QStringLiteral("B5"), QMarginsF(12, 12, 12, 12)}}; },
         "プリンタ「事務室」には A4 の用紙がありません。何も印刷していません。\r\nA4 の用紙に印刷できるプリンタを選んでください。", false},
        {"margins larger than the sheet", [](FakePrinter& p) { p.papers[QStringLiteral("A4")] = QMarginsF(300, 18, 300, 18); },
         "プリンタ「事務室」には A4 の用紙がありません。", false},
        {"gone before the print", [](FakePrinter& p) { p.gone = true; }, "プリンタ「事務室」が見つかりません。", false},
        {"gone while written", [](FakePrinter& p) { p.goneWhileWritten = true; }, "プリンタ「事務室」に印刷を送れませんでした", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePrinter printer = FakePrinter::withMargins();
        c.setUp(printer);
        FakePrinterInUse inUse(printer);
        pelkan::test::RecordedProgress progress;
        QPrinter qprinter(QPrinter::HighResolution);
        const ReportError e = errorOf([&] { printDocument(form(QPageSize::A4, QPageLayout::Portrait, 567, 3), qprinter, &progress); });
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.told))) << e.text().toStdString();
        EXPECT_TRUE(printer.jobs.empty());
        EXPECT_EQ(!progress.steps.empty(), c.drawn) << "pages drawn";
    }
}

// A stop sends nothing, and the clerk is told so, at the preview and at a print to the default
// printer alike; without a stop the same print reaches the printer.
TEST(PrintJob, AStoppedPrintSendsNothingAndSaysSo) {
    FakePrinter printer = FakePrinter::withMargins();
    FakePrinterInUse inUse(printer);
    pelkan::test::RecordedBoxes recorded;
    recorded.recordBoxes();
    QList<pelkan::ui::MsgBoxRequest>& boxes = recorded.boxes;
    const ReportDocument doc = form(QPageSize::A4, QPageLayout::Portrait, 567, 10);
    {
        pelkan::test::RecordedProgress untilThree;
        untilThree.goOn = [](qint64 done, qint64) { return done < 3; };
        QPrinter qprinter(QPrinter::HighResolution);
        EXPECT_FALSE(printDocument(doc, qprinter, &untilThree));
        EXPECT_TRUE(printer.jobs.empty());
    }
    // At the preview: stopped by the progress window's 中止 as the print begins.
    const auto stopThePrint = [](pelkan::ui::RunProgress& p) {
        if (p.what() == QStringLiteral("印刷しています")) p.cancel();
    };
    {
        auto* preview = new ReportPreview(doc);
        pelkan::ui::RunProgress::setShowAfter(0);
        pelkan::ui::RunProgress::setHook(stopThePrint);
        QPrinter qprinter(QPrinter::HighResolution);
        EXPECT_FALSE(preview->printOn(qprinter));
        pelkan::ui::RunProgress::setHook({});
        pelkan::ui::RunProgress::setShowAfter(pelkan::ui::RunProgress::kShowAfterMs);
        EXPECT_TRUE(printer.jobs.empty());
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("印刷を中止しました（"))) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral("ページまで処理）。プリンタには何も送っていません。"))) << boxes[0].text.toStdString();
        boxes.clear();
        EXPECT_TRUE(preview->printOn(qprinter));
        EXPECT_EQ(printer.jobs.size(), 1u);
        EXPECT_TRUE(boxes.isEmpty());
        // A printer gone is told at the preview, naming it; nothing more reaches it.
        printer.goneWhileWritten = true;
        EXPECT_FALSE(preview->printOn(qprinter));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("プリンタ「事務室」に印刷を送れませんでした"))) << boxes[0].text.toStdString();
        EXPECT_EQ(printer.jobs.size(), 1u);
        printer.goneWhileWritten = false;
        delete preview;
    }
    // To the default printer, as a screen's report control prints.
    {
        boxes.clear();
        ReportControl c;
        c.setDataProvider(std::make_shared<MemoryDataProvider>(sampleColumns(), sampleRows()));
        c.ReportFileName = sampleReportPath();
        c.Destination = ReportControl::ToPrinter;
        pelkan::ui::RunProgress::setHook(stopThePrint);
        c.PrintReport();
        pelkan::ui::RunProgress::setHook({});
        EXPECT_EQ(printer.jobs.size(), 1u) << "nothing more sent";
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral("プリンタには何も送っていません。"))) << boxes[0].text.toStdString();
        c.PrintReport();
        ASSERT_EQ(printer.jobs.size(), 2u);
        EXPECT_EQ(pelkan::test::readJob(printer.jobs.back().file).size(), size_t(c.run().pages.size()));
    }
    recorded.stopBoxes();
}

// The print system's own words for a stopped or refusing queue are told in Japanese; an
// administrator's words as written.
TEST(PrintQueue, TheSystemsOwnStateMessagesAreToldInJapanese) {
    const struct {
        const char* message;
        const char* told;
    } cases[] = {
        {"Paused", "一時停止"},
        {"paused", "一時停止"},
        {"Rejecting Jobs", "受付停止"},
        {"", ""},
        {"トナー交換のため停止", "トナー交換のため停止"},
        {"Out of paper, tray 2", "Out of paper, tray 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(stateMessageText(QString::fromUtf8(c.message)), QString::fromUtf8(c.told)) << c.message;
    const QueueState stopped{true, true, stateMessageText(QStringLiteral("Paused"))};
    EXPECT_EQ(stoppedPrinterQuestion(QStringLiteral("事務室"), stopped),
              QStringLiteral("プリンタ「事務室」は停止しています（一時停止）。\r\nこのまま送ると、プリンタが再開されるまで印刷されません。送りますか？"));
}

// The machine's own print system, where a run names queues of it to try (PELKAN_PRINT_QUEUES:
// "queue=file of its file device,..."; the queues' drivers with margins): each form on each
// queue goes out whole on its paper, or is told before anything reaches the queue.
TEST(PrintJob, TheMachinesQueuesWithMargins) {
    const QString queues = qEnvironmentVariable("PELKAN_PRINT_QUEUES");
    if (queues.isEmpty()) GTEST_SKIP() << "no queues of the machine's print system named in PELKAN_PRINT_QUEUES";
    const QString keep = qEnvironmentVariable("PELKAN_PRINT_KEEP");  // a folder for the jobs, to look at
    const struct {
        const char* what;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        double edge;
    } forms[] = {
        {"list", QPageSize::A4, QPageLayout::Landscape, 567},
        {"slips", QPageSize::A4, QPageLayout::Landscape, 250},
        {"a5", QPageSize::A5, QPageLayout::Landscape, 567},
        {"a4", QPageSize::A4, QPageLayout::Portrait, 567},
    };
    for (const QString& entry : queues.split(u',')) {
        const QString queue = entry.section(u'=', 0, 0), output = entry.section(u'=', 1);
        for (const auto& f : forms) {
            SCOPED_TRACE(queue.toStdString() + " " + f.what);
            QFile::remove(output);
            const ReportDocument doc = form(f.paper, f.orientation, f.edge, 2);
            QPrinter printer(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
            ASSERT_EQ(printer.printerName(), queue);
            QString told;
            try {
                printDocument(doc, printer);
            } catch (const ReportError& e) {
                told = e.text();
            }
            if (!told.isEmpty()) {
                std::cout << queue.toStdString() << " " << f.what << ": " << told.toStdString() << "\n";
                EXPECT_TRUE(told.contains(QStringLiteral("の用紙がありません"))) << told.toStdString();
                continue;
            }
            // The file device writes the job once the print system has run it.
            QElapsedTimer waited;
            waited.start();
            while (!(QFileInfo(output).size() > 0 && QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"),
                         QStringLiteral("lpstat -o %1 | grep -q .").arg(queue)}) != 0) && waited.elapsed() < 30000)
                QThread::msleep(100);
            ASSERT_GT(QFileInfo(output).size(), 0) << "no job came out";
            if (!keep.isEmpty()) QFile::copy(output, keep + u'/' + queue + u'-' + QString::fromLatin1(f.what) + QStringLiteral(".pdf"));
            const std::vector<pelkan::test::JobPage> pages = pelkan::test::readJob(output);
            ASSERT_EQ(pages.size(), 2u);
            for (const auto& p : pages)
                std::cout << queue.toStdString() << " " << f.what << ": sheet " << p.sheet.width() << " x " << p.sheet.height() << ", ink "
                          << pelkan::test::boxText(p.ink).toStdString() << "\n";
        }
    }
}
