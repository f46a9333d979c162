/*
 * A window that shows a report document one page at a time and prints from it. The toolbar changes
 * the page or the zoom through showPage() and setZoom(), and both end in updateState(), which
 * fetches the current page, hands it to PageView and brings the label and buttons into line.
 * Printing works from the document and not from the page on view: printWithDialog() sets up the
 * printer and printOn() does the job and tells the user how it ended. A new window may be placed
 * on the screen where the program is already showing.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/GiveBack.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PrintJob.h"
#include "platform/report/PrintQueue.h"
#include "platform/report/ReportError.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RunProgress.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>

namespace report {

// Paints one sheet at the preview's zoom.
class PageView : public QWidget {
public:
    // The attribute tells Qt not to clear the background before painting. paintEvent() therefore
    // has to cover the whole widget itself, and does so first, even when there is no page.
    explicit PageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    // The page shown is the one page the view keeps; the document lays out others when asked.
    void setPage(std::optional<Page> page, double zoom) {
        page_ = std::move(page);
        zoom_ = zoom;
        const QSizeF px = page_ ? page_->size * pixelsPerTwip() : QSizeF(0, 0);
        // The fixed size is what the scroll area scrolls over. Without a page it shrinks to the
        // margins alone, 24 by 24 pixels.
        setFixedSize(px.toSize() + QSize(2 * kMargin, 2 * kMargin));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        if (!page_) return;
        const QSizeF px = page_->size * pixelsPerTwip();
        p.fillRect(QRectF(QPointF(kMargin, kMargin), px), Qt::white);
        // The shift comes before the scaling because the margin is in pixels; after it, the margin
        // would be scaled down as if it were twips. From here on paintPage() draws in twips from
        // the sheet's corner.
        p.translate(kMargin, kMargin);
        p.scale(pixelsPerTwip(), pixelsPerTwip());
        paintPage(p, *page_);
    }

private:
    static constexpr int kMargin = 12;
    // At 96 dpi and a zoom of 1.5 this is 96 * 1.5 / 1440 = 0.1, so a sheet 12000 twips wide takes
    // 1200 pixels.
    double pixelsPerTwip() const { return logicalDpiX() * zoom_ / kTwipsPerInch; }
    std::optional<Page> page_;
    double zoom_ = 1.0;
};

ReportPreview::ReportPreview(ReportDocument doc, QWidget* parent) : QWidget(parent, Qt::Window) {
    // Closing the window deletes it, so it has to be created with new, and a plain pointer to it
    // is dangling after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Told once the window's document and page view are gone: what they held goes back with them.
    connect(this, &QObject::destroyed, [] { giveBackMemory(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new QToolBar(this);
    layout->addWidget(toolbar_);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view_ = new PageView(scroll_);
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);

    // The page actions pass their target without a check, as showPage() brings it into range.
    first_ = toolbar_->addAction(QStringLiteral("|◀"), this, [this] { showPage(0); });
    prev_ = toolbar_->addAction(QStringLiteral("◀"), this, [this] { showPage(current_ - 1); });
    pageLabel_ = new QLabel(toolbar_);
    pageLabel_->setMinimumWidth(90);
    pageLabel_->setAlignment(Qt::AlignCenter);
    toolbar_->addWidget(pageLabel_);
    next_ = toolbar_->addAction(QStringLiteral("▶"), this, [this] { showPage(current_ + 1); });
    last_ = toolbar_->addAction(QStringLiteral("▶|"), this, [this] { showPage(int(doc_.pages.size()) - 1); });
    first_->setToolTip(QStringLiteral("最初のページ"));
    prev_->setToolTip(QStringLiteral("前のページ"));
    next_->setToolTip(QStringLiteral("次のページ"));
    last_->setToolTip(QStringLiteral("最後のページ"));
    toolbar_->addSeparator();
    zoomBox_ = new QComboBox(toolbar_);
    for (int pct : {50, 75, 100, 125, 150, 200}) zoomBox_->addItem(QStringLiteral("%1%").arg(pct), pct / 100.0);
    // Entry 2 is 100%. The activated signal comes only from a choice by the user, so setting the
    // index here does not call setZoom().
    zoomBox_->setCurrentIndex(2);
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    toolbar_->addWidget(zoomBox_);
    toolbar_->addSeparator();
    toolbar_->addAction(QStringLiteral("印刷..."), this, [this] { printWithDialog(); });
    toolbar_->addAction(QStringLiteral("閉じる"), this, &QWidget::close);

    // Comes last because it runs updateState(), which uses the view, the label and the four page
    // actions made above.
    setDocument(std::move(doc));
}

void ReportPreview::setDocument(ReportDocument doc) {
    doc_ = std::move(doc);
    // A title the window already has, from the caller or an earlier document, is kept.
    if (!doc_.title.isEmpty() && windowTitle().isEmpty()) setWindowTitle(doc_.title);
    current_ = 0;
    updateState();
}

void ReportPreview::showPage(int index) {
    // std::clamp needs a lower bound that is not above the upper one; without pages they would be
    // 0 and -1.
    if (doc_.pages.isEmpty()) return;
    current_ = std::clamp(index, 0, int(doc_.pages.size()) - 1);
    updateState();
}

void ReportPreview::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    updateState();
}

void ReportPreview::updateState() {
    const int n = int(doc_.pages.size());
    std::optional<Page> page;
    if (n > 0) {
        try {
            // Asking for the page lays it out, which can fail. The user is told, page stays empty
            // and the view shows only its background, while the label and buttons are still
            // updated so that other pages can be reached.
            page = doc_.pages.at(current_);
        } catch (const ReportError& e) {
            QMessageBox::warning(this, windowTitle(), e.text());
        }
    }
    view_->setPage(std::move(page), zoom_);
    pageLabel_->setText(n > 0 ? QStringLiteral("%1 / %2").arg(current_ + 1).arg(n) : QStringLiteral("0 / 0"));
    first_->setEnabled(current_ > 0);
    prev_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < n);
    last_->setEnabled(current_ + 1 < n);
}

// Takes the active window's screen, else that of the first visible main window, else the primary
// one. The result can be null when there is no screen at all.
QScreen* frameScreen() {
    if (const QWidget* w = QApplication::activeWindow()) return w->screen();
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<const QMainWindow*>(w)) return w->screen();
    return QGuiApplication::primaryScreen();
}

// A default QRect is not valid, which placeOnScreen() takes as a wish for the whole available
// area.
void ReportPreview::fitToScreen() { placeOnScreen(QRect()); }

void ReportPreview::placeOnScreen(const QRect& r) {
    const QScreen* screen = frameScreen();
    if (!screen) {
        if (r.isValid()) setGeometry(r);
        return;
    }
    if (!r.isValid()) {
        setGeometry(screen->availableGeometry());
        return;
    }
    // The window opens on the screen, and stays on it when the screen is smaller than asked.
    const QRect on = r.translated(screen->geometry().topLeft()).intersected(screen->geometry());
    // The rectangle counts from the screen's own corner: on a screen that starts at (1920, 0), one
    // at (100, 50) opens at (2020, 50). If it lies wholly outside, the intersection is not valid
    // and the window fills the available area.
    setGeometry(on.isValid() ? on : screen->availableGeometry());
}

// The action is appended at the right end of the toolbar, and a click hands the caller's id back
// through toolClicked().
QAction* ReportPreview::addTool(const QString& caption, int id) {
    return toolbar_->addAction(caption, this, [this, id] { Q_EMIT toolClicked(id); });
}

bool ReportPreview::printWithDialog() {
    QPrinter printer(QPrinter::HighResolution);
    // The dialog shows the form's paper (a layout without margins, a driver with margins refuses).
    if (!doc_.pages.isEmpty()) {
        const Page first = doc_.pages.first();
        printer.setPageSize(pageSizeOf(first));
        printer.setPageOrientation(first.orientation);
    }
    printer.setFromTo(1, int(doc_.pages.size()));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, int(doc_.pages.size())));
    if (dialog.exec() != QDialog::Accepted) return false;
    return printOn(printer);
}

// Gives true only when the whole job went through. A "no" to the question, a stop and a
// ReportError all give false, the last two after a message.
bool ReportPreview::printOn(QPrinter& printer) {
    using pelkan::ui::MsgBox;
    using pelkan::ui::MsgButtons;
    using pelkan::ui::MsgIcon;
    try {
        // With a PDF file as the target no print queue takes part, so the question about a stopped
        // one is skipped.
        const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
        if (!toFile) {
            const QueueState q = queueState(printer.printerName());
            // Asked only when the queue still takes jobs but is stopped. A queue that accepts none
            // goes on to printDocument() without this question.
            if (q.accepting && q.stopped &&
                MsgBox(stoppedPrinterQuestion(printer.printerName(), q), MsgButtons::YesNo, MsgIcon::Question, windowTitle()) !=
                    pelkan::ui::vbYes)
                return false;
        }
        pelkan::ui::RunProgress progress(windowTitle(), QStringLiteral("印刷しています"), 0);
        const bool whole = printDocument(doc_, printer, &progress);
        // False means the run was stopped before its end; the message is built from the progress's
        // count and from whether a file or a printer was the target.
        if (!whole) {
            MsgBox(stoppedPrintText(progress.countText(), toFile),
                   MsgButtons::OKOnly, MsgIcon::Information, windowTitle());
            return false;
        }
        // Without a printer the dialog offers only a PDF file, named for it: Enter writes it there,
        // and the clerk who meant to print learns where it went.
        if (toFile)
            MsgBox((QPrinterInfo::availablePrinterNames().isEmpty() ? QStringLiteral("印刷できるプリンタがないため、") : QString()) +
                       QStringLiteral("PDF ファイル「%1」に書きました。").arg(QDir::toNativeSeparators(printer.outputFileName())),
                   MsgButtons::OKOnly, MsgIcon::Information, windowTitle());
    } catch (const ReportError& e) {
        MsgBox(e.text(), MsgButtons::OKOnly, MsgIcon::Exclamation, windowTitle());
        return false;
    }
    return true;
}

}  // namespace report
