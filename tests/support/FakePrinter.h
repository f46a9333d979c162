#pragma once
// A printer of the print system as a test needs one: the papers its driver has, each with its
// unprintable margins, refused as a driver refuses them; a queue that can be gone before the
// print or while the job is written. The jobs it is sent are kept, and read back as the print
// system would read them: each page's sheet, and where its ink lies (poppler's pdfinfo and
// pdftoppm).
#include "platform/report/PageRenderer.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

namespace pelkan::test {

struct FakePrinter {
    QString queue = QStringLiteral("事務室");
    // The papers by the print system's name, with the margins of the sheet standing upright (points).
    QMap<QString, QMarginsF> papers;
    bool gone = false;            // the print system no longer knows the queue
    bool goneWhileWritten = false;  // removed while the job was written: the sending fails

    struct Job {
        QString file;  // kept in the printer's folder
        QString name;
        QByteArray media;
        QPageLayout::Orientation orientation;
    };
    std::vector<Job> jobs;
    QStringList papersAsked;
    std::shared_ptr<QTemporaryDir> folder = std::make_shared<QTemporaryDir>();

    // Margins of an office printer (a sixth of an inch, a third at the foot: points of the sheet
    // standing upright) on A4, A5, B5 and Letter.
    static inline const QMarginsF kMargins{12, 12, 12, 24};
    static FakePrinter withMargins(const QString& name = QStringLiteral("事務室")) {
        FakePrinter p;
        p.queue = name;
        for (const char* paper : {"A4", "A5", "B5", "Letter"}) p.papers[QString::fromLatin1(paper)] = kMargins;
        return p;
    }
};

// The fake behind the program's printers while it lives: every print goes to it, and it is the
// default printer.
class FakePrinterInUse {
public:
    explicit FakePrinterInUse(FakePrinter& printer) {
        report::setPrinterStandIn({[&printer](QPrinter&) { return std::unique_ptr<report::PrintDestination>(new Destination(printer)); },
                                   [&printer] { return printer.queue; }});
    }
    ~FakePrinterInUse() { report::setPrinterStandIn({}); }
    FakePrinterInUse(const FakePrinterInUse&) = delete;
    FakePrinterInUse& operator=(const FakePrinterInUse&) = delete;

private:
    struct Destination : report::PrintDestination {
        FakePrinter& p;
        explicit Destination(FakePrinter& printer) : p(printer) {}
        QString name() const override { return p.queue; }
        void checkTakesJobs() override {
            if (p.gone) throw report::ReportError(report::ErrOutput, QStringLiteral("プリンタ「%1」が見つかりません。").arg(p.queue));
        }
        report::PrinterPaper paper(const QPageSize& size) override {
            const QString key = size.key();
            p.papersAsked << key;
            if (!p.papers.contains(key)) return {};
            return {true, p.papers.value(key), key.toUtf8()};
        }
        void send(const QString& file, const QString& jobName, const QByteArray& media, QPageLayout::Orientation o) override {
            if (p.goneWhileWritten)
                throw report::ReportError(report::ErrOutput,
                                          QStringLiteral("プリンタ「%1」に印刷を送れませんでした（The printer or class does not exist.）。").arg(p.queue));
            const QString kept = p.folder->filePath(QStringLiteral("job%1.pdf").arg(p.jobs.size() + 1));
            if (!QFile::copy(file, kept)) throw report::ReportError(report::ErrOutput, QStringLiteral("job not kept"));
            p.jobs.push_back({kept, jobName, media, o});
        }
    };
};

// One page of a job as printed: its sheet in points, and the box of its ink in points from the
// sheet's top left corner (empty for a blank page).
struct JobPage {
    QSizeF sheet;
    QRectF ink;
};

// The box of what is not white in an image, in its pixels.
inline QRect inkBox(const QImage& image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(line[x]) < 200) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

constexpr int kJobDpi = 144;  // two pixels a point

// A box of the job's pixels in points.
inline QRectF inPoints(const QRect& pixels) {
    if (pixels.isNull()) return {};
    const double k = 72.0 / kJobDpi;
    return QRectF(pixels.left() * k, pixels.top() * k, (pixels.width()) * k, (pixels.height()) * k);
}

// The pages of a job file as the print system reads them.
inline std::vector<JobPage> readJob(const QString& file) {
    std::vector<JobPage> pages;
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), file});
    if (!info.waitForFinished(60000)) return pages;
    static const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto m = size.globalMatch(QString::fromUtf8(info.readAllStandardOutput())); m.hasNext();) {
        const auto hit = m.next();
        pages.push_back({QSizeF(hit.captured(1).toDouble(), hit.captured(2).toDouble()), {}});
    }
    QTemporaryDir out;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kJobDpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                                              file, out.filePath(QStringLiteral("p"))});
    if (!render.waitForFinished(120000)) return {};
    const QStringList images = QDir(out.path()).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i < images.size() && i < qsizetype(pages.size()); ++i) {
        const QImage image = QImage(out.filePath(images[i])).convertToFormat(QImage::Format_RGB32);
        const QRect box = inkBox(image);
        pages[i].ink = inPoints(box);
    }
    return pages;
}

// Where a page's ink lies as the preview shows it, in points from the sheet's corner, drawn
// at the job's resolution.
inline QRectF previewInk(const report::Page& page) {
    const double perTwip = kJobDpi / report::kTwipsPerInch;
    QImage image((page.size * perTwip).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(perTwip, perTwip);
        report::paintPage(p, page);
    }
    return inPoints(inkBox(image));
}

// What the printer prints of a sheet lying as the page lies, in points: the upright margins,
// or for a landscape sheet (a driver turns it either way) the larger of each pair.
inline QRectF printedArea(const QSizeF& sheet, QPageLayout::Orientation o, const QMarginsF& m) {
    if (o == QPageLayout::Portrait) return QRectF(QPointF(0, 0), sheet).marginsRemoved(m);
    const double sides = std::max(m.top(), m.bottom()), ends = std::max(m.left(), m.right());
    return QRectF(QPointF(0, 0), sheet).marginsRemoved(QMarginsF(sides, ends, sides, ends));
}

inline QString boxText(const QRectF& r) {
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(r.left(), 0, 'f', 1).arg(r.top(), 0, 'f', 1).arg(r.right(), 0, 'f', 1).arg(r.bottom(), 0, 'f', 1);
}

// What is wrong with a job of the document on a printer of those upright margins (points): a
// page count, a sheet or orientation other than the page's, ink outside what the printer
// prints, or a page not whole (other proportions than the preview's, or smaller than it need
// be); with `asShown` also a page not where the preview shows it. Empty when all holds.
inline QStringList jobFaults(const FakePrinter::Job& job, const report::ReportDocument& doc, const QMarginsF& margins,
                             bool asShown = false) {
    QStringList faults;
    const std::vector<JobPage> pages = readJob(job.file);
    if (qsizetype(pages.size()) != doc.pages.size())
        return {QStringLiteral("%1 pages in the job, %2 in the document").arg(pages.size()).arg(doc.pages.size())};
    for (qsizetype i = 0; i < doc.pages.size(); ++i) {
        const report::Page page = doc.pages.at(i);
        const QString at = QStringLiteral("page %1: ").arg(i + 1);
        const QSizeF sheet = page.size / 20.0;
        if (std::abs(pages[i].sheet.width() - sheet.width()) > 1 || std::abs(pages[i].sheet.height() - sheet.height()) > 1)
            faults << at + QStringLiteral("sheet %1 x %2, the page's %3 x %4")
                              .arg(pages[i].sheet.width()).arg(pages[i].sheet.height()).arg(sheet.width()).arg(sheet.height());
        const QRectF area = printedArea(sheet, page.orientation, margins);
        const QRectF ink = pages[i].ink, shown = previewInk(page);
        if (!ink.isValid()) {
            faults << at + QStringLiteral("no ink");
            continue;
        }
        if (!area.adjusted(-1, -1, 1, 1).contains(ink)) faults << at + QStringLiteral("ink %1 outside %2").arg(boxText(ink), boxText(area));
        const double scale = std::min({1.0, area.width() / shown.width(), area.height() / shown.height()});
        if (std::abs(ink.width() - shown.width() * scale) > 2 || std::abs(ink.height() - shown.height() * scale) > 2)
            faults << at + QStringLiteral("ink %1, the preview's %2 at %3").arg(boxText(ink), boxText(shown)).arg(scale);
        if (asShown && (std::abs(ink.left() - shown.left()) > 1 || std::abs(ink.top() - shown.top()) > 1))
            faults << at + QStringLiteral("ink %1 moved from the preview's %2").arg(boxText(ink), boxText(shown));
    }
    return faults;
}

}  // namespace pelkan::test
