#include "platform/report/PrintJob.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PrintQueue.h"
#include "platform/report/ReportError.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

namespace report {

namespace {

PrinterStandIn& standIn() {
    static PrinterStandIn s;
    return s;
}

// Whether two papers are one sheet: by name, or by size within a point (the print system's
// sizes are rounded to whole points).
bool sameSheet(const QPageSize& a, const QPageSize& b) {
    if (a.id() != QPageSize::Custom && a.id() == b.id()) return true;
    const QSizeF x = a.size(QPageSize::Point), y = b.size(QPageSize::Point);
    return std::abs(x.width() - y.width()) <= 1.0 && std::abs(x.height() - y.height()) <= 1.0;
}

QString paperName(const QPageSize& size) {
    if (size.id() != QPageSize::Custom) return size.name();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return QStringLiteral("%1×%2 mm").arg(std::lround(mm.width())).arg(std::lround(mm.height()));
}

// The print system's queue the print dialog chose, through Qt for its papers and through the
// print system's library for the job, whose end Qt does not look at.
class QueueDestination : public PrintDestination {
public:
    explicit QueueDestination(QPrinter& printer) : printer_(printer) {}

    QString name() const override { return printer_.printerName(); }

    void checkTakesJobs() override {
        checkQueueTakesJobs(name());
        if (name().isEmpty()) throw ReportError(ErrOutput, QStringLiteral("印刷できるプリンタが見つかりません。"));
    }

    PrinterPaper paper(const QPageSize& size) override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name());
        const QList<QPageSize> sizes = info.supportedPageSizes();
        // A driver that lists no papers takes any, as the print dialog offers any.
        bool held = sizes.isEmpty() || info.supportsCustomPageSizes();
        for (const QPageSize& s : sizes) held = held || sameSheet(s, size);
        if (!held) return {};
        // The driver's margins are of the sheet standing upright.
        printer_.setPageOrientation(QPageLayout::Portrait);
        if (!printer_.setPageSize(size)) return {};
        const QPageLayout set = printer_.pageLayout();
        const QPageLayout upright(set.pageSize(), QPageLayout::Portrait, set.minimumMargins(), set.units());
        return {true, upright.margins(QPageLayout::Point), set.pageSize().key().toUtf8()};
    }

    void send(const QString& file, const QString& jobName, const QByteArray& media, QPageLayout::Orientation orientation) override {
        // The options Qt's own print of the dialog's choices gives the print system.
        JobOptions options{{"media", media}};
        if (printer_.copyCount() > 1) {
            options.emplaceBack("copies", QByteArray::number(printer_.copyCount()));
            if (printer_.collateCopies()) options.emplaceBack("Collate", "True");
        }
        const bool upright = orientation == QPageLayout::Portrait;
        switch (printer_.duplex()) {
        case QPrinter::DuplexNone: options.emplaceBack("sides", "one-sided"); break;
        case QPrinter::DuplexAuto: options.emplaceBack("sides", upright ? "two-sided-long-edge" : "two-sided-short-edge"); break;
        case QPrinter::DuplexLongSide: options.emplaceBack("sides", "two-sided-long-edge"); break;
        case QPrinter::DuplexShortSide: options.emplaceBack("sides", "two-sided-short-edge"); break;
        }
        if (!upright) options.emplaceBack("landscape", "");
        // The dialog's further options (pages, page set, banners...), but not another paper: the
        // pages are laid out for the form's.
        constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
        const QStringList more = printer_.printEngine() ? printer_.printEngine()->property(kCupsOptions).toStringList() : QStringList();
        static const QStringList paperKeys = {QStringLiteral("media"), QStringLiteral("PageSize"), QStringLiteral("PageRegion"),
                                              QStringLiteral("landscape"), QStringLiteral("orientation-requested")};
        for (qsizetype i = 0; i + 1 < more.size(); i += 2)
            if (!paperKeys.contains(more[i], Qt::CaseInsensitive)) options.emplaceBack(more[i].toUtf8(), more[i + 1].toUtf8());
        sendJob(name(), file, jobName, options);
    }

private:
    QPrinter& printer_;
};

}  // namespace

QRectF printableArea(const Page& page, const QMarginsF& upright) {
    QMarginsF m = upright * kTwipsPerPoint;
    if (page.orientation == QPageLayout::Landscape) {
        // A driver turns the sheet one way or the other: the larger of each pair of edges holds.
        const double sides = std::max(m.top(), m.bottom()), ends = std::max(m.left(), m.right());
        m = QMarginsF(sides, ends, sides, ends);
    }
    return QRectF(QPointF(0, 0), page.size).marginsRemoved(m);
}

QTransform placementOn(const Page& page, const QRectF& area) {
    constexpr double slack = 0.5;  // twips
    const QRectF ink = inkRect(page);
    if (!ink.isValid() || area.adjusted(-slack, -slack, slack, slack).contains(ink)) return {};
    QTransform t;
    QRectF placed = ink;
    const double scale = std::min({1.0, area.width() / ink.width(), area.height() / ink.height()});
    if (scale < 1.0) {
        const QPointF c = ink.center();
        t.translate(c.x(), c.y());
        t.scale(scale, scale);
        t.translate(-c.x(), -c.y());
        placed = t.mapRect(ink);
    }
    const auto shift = [](double low, double high, double from, double to) {
        return low < from ? from - low : high > to ? to - high : 0.0;
    };
    return t * QTransform::fromTranslate(shift(placed.left(), placed.right(), area.left(), area.right()),
                                         shift(placed.top(), placed.bottom(), area.top(), area.bottom()));
}

bool printPages(const ReportDocument& doc, PrintDestination& printer, qsizetype from, qsizetype to, pelkan::Progress* progress) {
    if (doc.pages.isEmpty() || to < from) return true;
    printer.checkTakesJobs();
    // The papers of the document as the printer has them, asked once each.
    std::vector<std::pair<QPageSize, PrinterPaper>> papers;
    const auto paperOf = [&](const Page& page) -> const PrinterPaper& {
        const QPageSize size = pageSizeOf(page);
        for (const auto& [s, p] : papers)
            if (s.isEquivalentTo(size)) return p;
        PrinterPaper p = printer.paper(size);
        const QRectF area = printableArea(page, p.margins);
        if (!p.held || area.width() <= 0 || area.height() <= 0)
            throw ReportError(ErrOutput, QStringLiteral("プリンタ「%1」には %2 の用紙がありません。何も印刷していません。\r\n"
                                                        "%2 の用紙に印刷できるプリンタを選んでください。")
                                             .arg(printer.name(), paperName(size)));
        papers.emplace_back(size, std::move(p));
        return papers.back().second;
    };
    const Page first = doc.pages.at(from);
    const QByteArray media = paperOf(first).media;
    // Written where only this clerk reads it, and gone with the folder once sent.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw ReportError(ErrOutput, QStringLiteral("プリンタ「%1」への印刷を用意できません（作業フォルダを作れません）。").arg(printer.name()));
    const QString file = folder.filePath(QStringLiteral("job.pdf"));
    const bool whole = writePdfPages(doc, file, from, to, progress, [&](const Page& page) {
        return placementOn(page, printableArea(page, paperOf(page).margins));
    });
    if (!whole) return false;
    printer.send(file, doc.jobName.isEmpty() ? doc.title : doc.jobName, media, first.orientation);
    return true;
}

QString stoppedPrintText(const QString& count, bool toFile) {
    return QStringLiteral("印刷を中止しました（%1 ページまで処理）。").arg(count) +
           (toFile ? QStringLiteral("ファイルは作っていません。") : QStringLiteral("プリンタには何も送っていません。"));
}

std::unique_ptr<PrintDestination> destinationFor(QPrinter& printer) {
    if (standIn().open) return standIn().open(printer);
    return std::make_unique<QueueDestination>(printer);
}

QString defaultPrinterName() {
    return standIn().defaultPrinter ? standIn().defaultPrinter() : QPrinterInfo::defaultPrinterName();
}

void setPrinterStandIn(PrinterStandIn s) { standIn() = std::move(s); }

}  // namespace report
