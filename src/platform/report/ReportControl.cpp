#include "platform/report/ReportControl.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

namespace report {

namespace {
QString localPath(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }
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

ReportDocument ReportControl::run() const {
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
    DatabaseProvider database;
    DataProvider& data = provider_ ? *provider_ : static_cast<DataProvider&>(database);
    ReportDocument doc = runReport(def, opt, data);
    if (!WindowTitle.isEmpty()) doc.title = WindowTitle;
    return doc;
}

void ReportControl::PrintReport() {
    ReportDocument doc = run();
    switch (Destination) {
    case ToPrinter: {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) throw ReportError(ErrOutput, QStringLiteral("印刷できるプリンタが見つかりません。"));
        QPrinter printer(info, QPrinter::HighResolution);
        printDocument(doc, printer);
        return;
    }
    case ToFile:
        if (PrintFileName.trimmed().isEmpty())
            throw ReportError(ErrOutput, QStringLiteral("出力先のファイルが指定されていません。"));
        writePdf(doc, localPath(PrintFileName));
        return;
    default: break;
    }
    auto* w = new ReportPreview(std::move(doc));
    w->setWindowTitle(WindowTitle);
    if (WindowWidth > 0 && WindowHeight > 0) w->setGeometry(WindowLeft, WindowTop, WindowWidth, WindowHeight);
    else w->fitToScreen();
    if (WindowState == 2) w->showMaximized();
    else w->show();
    preview_ = w;
}

void ReportControl::maximizeWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect r = screen->availableGeometry();
    WindowLeft = r.left();
    WindowTop = r.top();
    WindowWidth = r.width();
    WindowHeight = r.height();
}

}  // namespace report
