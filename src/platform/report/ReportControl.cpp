#include "platform/report/ReportControl.h"

#include "platform/report/GiveBack.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PrintJob.h"
#include "platform/report/PrintQueue.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Selection.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/RunProgress.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QScreen>
#include <optional>

namespace report {

namespace {
QString localPath(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// The stage of a caller's run, given back to it when the report is done with its window.
class OuterStage {
public:
    explicit OuterStage(pelkan::ui::RunProgress* run) : run_(run) {
        if (!run_) return;
        what_ = run_->what();
        total_ = run_->total();
        done_ = run_->done();
    }
    ~OuterStage() {
        if (run_) run_->resumeStage(what_, total_, done_);
    }
    OuterStage(const OuterStage&) = delete;
    OuterStage& operator=(const OuterStage&) = delete;

private:
    pelkan::ui::RunProgress* run_;
    QString what_;
    qint64 total_ = 0, done_ = 0;
};
}  // namespace

QString& ReportControl::DataFiles(int i) {
    if (i < 0) throw ReportError(ErrDataSource, QStringLiteral("データファイルの番号 %1 は使えません").arg(i));
    return dataFiles_[i];
}

QString& ReportControl::Formulas(int i) {
    if (i < 0) throw ReportError(ErrFormula, QStringLiteral("テキスト式の番号 %1 は使えません").arg(i));
    return formulas_[i];
}

void ReportControl::setAction(int value) {
    if (value == 1) PrintReport();
}

ReportDocument ReportControl::run() const { return run(nullptr); }

ReportDocument ReportControl::run(pelkan::Progress* progress) const {
    if (ReportFileName.trimmed().isEmpty())
        throw ReportError(ErrReportFileNotFound, QStringLiteral("レポートファイルが指定されていません。"));
    const ReportDefinition def = ReportDefinition::load(localPath(ReportFileName));

    RunOptions opt;
    for (const auto& [slot, text] : formulas_) {
        if (text.trimmed().isEmpty()) continue;  // a cleared slot sets nothing
        QString name, formula;
        if (!splitTextFormula(text, &name, &formula))
            throw ReportError(ErrFormula, QStringLiteral("テキスト式 %1「%2」は 名前='値' の形ではありません").arg(slot).arg(text));
        opt.formulas << qMakePair(name, formula);  // a later slot of the same name wins
    }
    opt.selection = SelectionFormula;
    for (const auto& [slot, path] : dataFiles_) {
        while (opt.dataFiles.size() <= slot) opt.dataFiles << QString();
        opt.dataFiles[slot] = localPath(path);
    }
    SelectiveDatabaseProvider database;
    DataProvider& data = provider_ ? *provider_ : static_cast<DataProvider&>(database);
    ReportDocument doc = runReport(def, opt, data, progress);
    doc.jobName = doc.title;
    if (!WindowTitle.isEmpty()) doc.title = WindowTitle;
    return doc;
}

void ReportControl::PrintReport() {
    const QString caption = WindowTitle.isEmpty() ? pelkan::ui::ApplicationTitle : WindowTitle;
    const auto stopped = [&](const QString& text) {
        pelkan::ui::MsgBox(text, pelkan::ui::MsgButtons::OKOnly, pelkan::ui::MsgIcon::Information, caption);
    };
    // Declared before the document: what the run held is given back once the document is gone
    // (written, printed or stopped; a preview gives its own back when it closes).
    const auto giveBack = qScopeGuard([] { giveBackMemory(); });
    ReportDocument doc;
    {
        // A screen that prepared the report's tables in its own run goes on in the same window.
        using pelkan::ui::RunProgress;
        RunProgress* const outer = RunProgress::current();
        std::optional<RunProgress> own;
        if (!outer) own.emplace(caption, QStringLiteral("レポートを作成しています"));
        RunProgress& progress = outer ? *outer : *own;
        const OuterStage restore(outer);
        try {
            doc = run(&progress);
        } catch (const RunStopped&) {
            return stopped(QStringLiteral("レポートの作成を中止しました（%1 件まで作成）。何も出力していません。")
                               .arg(progress.countText()));
        }
        switch (Destination) {
        case ToPrinter: {
            const QString name = defaultPrinterName();
            if (name.isEmpty()) throw ReportError(ErrOutput, QStringLiteral("印刷できるプリンタが見つかりません。"));
            if (const QueueState q = queueState(name); q.known && q.accepting && q.stopped &&
                pelkan::ui::MsgBox(stoppedPrinterQuestion(name, q), pelkan::ui::MsgButtons::YesNo,
                                   pelkan::ui::MsgIcon::Question, caption) != pelkan::ui::vbYes)
                return;
            QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
            progress.setStage(QStringLiteral("印刷しています"), doc.pages.size());
            if (!printDocument(doc, printer, &progress)) stopped(stoppedPrintText(progress.countText(), false));
            return;
        }
        case ToFile: {
            if (PrintFileName.trimmed().isEmpty())
                throw ReportError(ErrOutput, QStringLiteral("出力先のファイルが指定されていません。"));
            const QString path = localPath(PrintFileName);
            progress.setStage(QStringLiteral("PDF ファイルに書いています"), doc.pages.size());
            if (!writePdf(doc, path, &progress))
                stopped(QStringLiteral("PDF ファイルへの出力を中止しました（%1 ページまで処理）。ファイル「%2」は作っていません。")
                            .arg(progress.countText(), path));
            return;
        }
        default: break;
        }
    }
    auto* w = new ReportPreview(std::move(doc));
    w->setWindowTitle(WindowTitle);
    w->placeOnScreen(WindowWidth > 0 && WindowHeight > 0 ? QRect(WindowLeft, WindowTop, WindowWidth, WindowHeight) : QRect());
    if (WindowState == 2) w->showMaximized();
    else w->show();
    preview_ = w;
}

void ReportControl::maximizeWindow() {
    // Measured from the corner of the frame's screen, where the window opens.
    const QScreen* screen = frameScreen();
    if (!screen) return;
    const QRect r = screen->availableGeometry().translated(-screen->geometry().topLeft());
    WindowLeft = r.left();
    WindowTop = r.top();
    WindowWidth = r.width();
    WindowHeight = r.height();
}

}  // namespace report
