#include "transfer/forms/FrmGinkoFurikomi.h"

#include "common/Databases.h"
#include "common/MsgBox.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/RunProgress.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "transfer/forms/FrmGinkoSave.h"
#include "common/FormWindows.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace pelkan::transfer {

namespace {

// A print that failed tells why; the dialog stays usable.
template <class Step>
void reporting(Step step) {
    try {
        step();
    } catch (const jet::JetError& e) {  // report errors too
        ui::MsgBox(e.text(), ui::MsgButtons::OKOnly, ui::MsgIcon::Critical, ProductTitle);
    }
}

}  // namespace

FrmGinkoFurikomi::FrmGinkoFurikomi(int furikomiKind, QWidget* parent) : QWidget(parent), kind_(furikomiKind) {
    setObjectName(u"FrmGinkoFurikomi"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"銀行振込依頼書印刷"_s);
    setFixedSize(ui::twipsToPixels(5400), ui::twipsToPixels(3000));

    auto* frame = new QGroupBox(kind_ == 1 ? u"賞与"_s : u"給与"_s, this);
    ui::placeTwips(frame, 240, 120, 4900, 1100);
    ChkIrai = new QRadioButton(u"銀行振込依頼書"_s, frame);
    ChkTuti = new QRadioButton(u"銀行振込通知書"_s, frame);
    ui::placeTwips(ChkIrai, 300, 300, 2200, 500);
    ui::placeTwips(ChkTuti, 2500, 300, 2200, 500);

    CmdPrint = new QPushButton(u"様式１印刷"_s, this);
    cmdPrint1 = new QPushButton(u"様式２印刷"_s, this);
    cmdSave = new QPushButton(u"データ作成"_s, this);
    CmdCan = new QPushButton(u"閉じる"_s, this);
    cmdSave->setToolTip(u"振込金額をﾌﾛｯﾋﾟｰﾃﾞｨｽｸに保存します"_s);
    ui::placeTwips(CmdPrint, 240, 1450, 2400, 500);
    ui::placeTwips(cmdPrint1, 2740, 1450, 2400, 500);
    ui::placeTwips(cmdSave, 240, 2100, 2400, 500);
    ui::placeTwips(CmdCan, 2740, 2100, 2400, 500);
    setTabOrder(ChkIrai, ChkTuti);
    setTabOrder(ChkTuti, CmdPrint);

    CenterForm(this);
    MaximizeReportWindow(Report1);
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(cmdPrint1, &QPushButton::clicked, this, [this] { cmdPrint1_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(CmdCan, &QPushButton::clicked, this, [this] { CloseForm(this); });
}

PrintChoice FrmGinkoFurikomi::choice() const {
    return ChkIrai->isChecked() ? PrintChoice::Irai : ChkTuti->isChecked() ? PrintChoice::Tuti : PrintChoice::None;
}

void FrmGinkoFurikomi::CmdPrint_Click() {
    CmdPrint->setEnabled(false);
    reporting([this] {
        // From the click to the last page: one window over the bank names' table and the report.
        ui::RunProgress run(windowTitle(), u"振込先の銀行名を用意しています"_s);
        PrintContext c = CurrentPrintContext();
        c.furikomiKind = kind_;
        const QString refused = PrepareForm1(Report1, choice(), c, dbs().DbSyokuin, dbs().DbKihon, &run);
        if (!refused.isEmpty()) ShowMsg(refused);
        else Report1.PrintReport();
    });
    CmdPrint->setEnabled(true);
}

void FrmGinkoFurikomi::cmdPrint1_Click() {
    cmdPrint1->setEnabled(false);
    reporting([this] {
        PrintContext c = CurrentPrintContext();
        // The month is the salary transfer date's, whichever kind is printed.
        const int month = c.getu;
        const PrintChoice ch = choice();
        if (ch == PrintChoice::None) {
            ShowMsg(MsgChoose);
            return;
        }
        showDocument(MakeForm2(dbs().DbKyuyo, dbs().DbSyokuin, dbs().DbKihon, month, ch == PrintChoice::Irai ? 0 : 1, kind_, c));
    });
    cmdPrint1->setEnabled(true);
}

void FrmGinkoFurikomi::showDocument(report::ReportDocument doc) {
    if (Report1.Destination == report::ReportControl::ToFile) {
        report::writePdf(doc, Report1.PrintFileName);
        return;
    }
    auto* w = new report::ReportPreview(std::move(doc));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(ProductTitle);
    w->setGeometry(Report1.WindowLeft, Report1.WindowTop, Report1.WindowWidth, Report1.WindowHeight);
    w->show();
}

void FrmGinkoFurikomi::cmdSave_Click() {
    PrintContext c = CurrentPrintContext();
    const QDate date = FurikomiDateOf(c, kind_);
    if (!date.isValid()) {
        ShowMsg(NoFurikomiDateMessage(c, kind_));
        return;
    }
    const int syubetu = kind_ == 1 ? KindBonus : KindSalary;
    handedOver_ = true;
    CloseForm(this);
    // One window at a time: the data dialog takes this one's place, and the menu comes back
    // only when there is nothing to transfer.
    if (!FrmGinkoSave::ShowFurikomi(syubetu, date) && !FrameClosing()) ShowMenu();
}

void FrmGinkoFurikomi::closeEvent(QCloseEvent* e) {
    // Closed by the user, the dialog leads back to the menu.
    if (!FrameClosing() && !handedOver_) ShowMenu();
    QWidget::closeEvent(e);
}

}  // namespace pelkan::transfer
