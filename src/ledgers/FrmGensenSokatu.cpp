#include "ledgers/FrmGensenSokatu.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "ledgers/LedgerReport.h"
#include "platform/db/Database.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pelkan::ledgers {

namespace {
const QString kPreparing = u"印刷の準備中です．．．．．しばらくお待ち下さい．"_s;
}

FrmGensenSokatu::FrmGensenSokatu(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FrmGensenSokatu"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"源泉総括表印刷"_s);
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);

    FrameWaku = new QGroupBox(this);
    auto* fw = new QVBoxLayout(FrameWaku);
    ChkSel[0] = new QRadioButton(u"源泉総括個別チェック"_s, FrameWaku);
    ChkSel[1] = new QRadioButton(u"源泉総括内訳票"_s, FrameWaku);
    for (QRadioButton* b : ChkSel) fw->addWidget(b);
    top->addWidget(FrameWaku);
    CheckBumon = new QCheckBox(u"部門毎にページを変える"_s, this);
    top->addWidget(CheckBumon);

    TxtHelp = new QLineEdit(this);
    TxtHelp->setReadOnly(true);
    TxtHelp->setMinimumWidth(TxtHelp->fontMetrics().horizontalAdvance(kPreparing) + 24);
    top->addWidget(TxtHelp);

    auto* buttons = new QHBoxLayout;
    CmdCancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    CmdPrint = new QPushButton(u"印　　刷"_s, this);
    for (QPushButton* b : {CmdPrint, CmdCancel}) b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(CmdPrint);
    buttons->addWidget(CmdCancel);
    top->addLayout(buttons);
    setTabOrder(CmdCancel, CmdPrint);
    CmdCancel->setFocus();

    connect(CmdPrint, &QPushButton::clicked, this, &FrmGensenSokatu::CmdPrint_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmGensenSokatu::CmdCancel_Click);
    CenterForm(this);
    MaximizeReportWindow(CrystalReport1);
}

void FrmGensenSokatu::CmdPrint_Click()
{
    CmdPrint->setEnabled(false);
    // A failed or stopped run is told; the work tables keep what they held before it.
    try {
        // From the click to the last page: the busy cursor at once, one window for the work
        // tables and the report, up before the first read of the year.
        ui::RunProgress run(windowTitle(), kPreparing);
        if (ChkSel[0]->isChecked() || ChkSel[1]->isChecked()) run.showNow();  // before the first read
        if (ChkSel[0]->isChecked()) PrintKobetuCheck(run);
        else if (ChkSel[1]->isChecked()) PrintSokatuUtiwake(run, CheckBumon->isChecked() ? Scope::Department : Scope::Whole);
    } catch (const LedgerStopped&) {
        ShowMsg(kPrintStopped);
    } catch (const jet::JetError& e) {
        ShowMsg(u"印刷できませんでした。\r\n"_s + e.text());
    }
    TxtHelp->clear();
    CmdPrint->setEnabled(true);
}

void FrmGensenSokatu::CmdCancel_Click()
{
    CloseForm(this);
}

void FrmGensenSokatu::done(int r)
{
    // By ｷｬﾝｾﾙ, by the close box or by Esc alike, the way back leads to the menu.
    if (!FrameClosing()) ShowMenu();
    QDialog::done(r);
}

void FrmGensenSokatu::ClearSokatuReport()
{
    for (int i = 0; i <= 10; ++i) {
        CrystalReport1.Formulas(i).clear();
        CrystalReport1.DataFiles(i).clear();
    }
}

void FrmGensenSokatu::PrintKobetuCheck(ui::RunProgress& run)
{
    ClearSokatuReport();
    if (!checkListHasRows(dbs().DbKyuyo)) {
        run.finish();
        ShowMsg(u"印刷するデータがありません．"_s);
        return;
    }
    runRequest(checkListRequest(LedgerContext::fromSettings(), CheckBumon->isChecked()), CrystalReport1);
}

void FrmGensenSokatu::PrintSokatuUtiwake(ui::RunProgress& run, Scope scope)
{
    ClearSokatuReport();
    TxtHelp->setText(kPreparing);
    const LedgerContext ctx = LedgerContext::fromSettings();
    jet::Database& kyuyo = dbs().DbKyuyo;
    BreakdownFill fill;
    {
        // The three work tables are refilled together or not at all.
        jet::Transaction tx(kyuyo);
        fill = fillSokatuUtiwake(kyuyo, ctx, scope, stageOf(run, u"源泉総括内訳票の作業表を作っています"_s));
        tx.commit();
    }
    if (!fill.hasData) {
        run.finish();
        ShowMsg(u"印刷するデータが見つかりません．"_s);
        return;
    }
    runRequest(breakdownRequest(ctx, scope, fill.formulas), CrystalReport1);
}

}  // namespace pelkan::ledgers
