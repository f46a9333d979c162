#include "ledgers/FrmTingin.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SyozokuDialog.h"
#include "common/TableNames.h"
#include "ledgers/LedgerReport.h"
#include "ledgers/rules/GensenBo.h"
#include "ledgers/rules/NenchoTouroku.h"
#include "ledgers/rules/TinginDaicho.h"
#include "platform/db/Database.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pelkan::ledgers {

namespace {
const QString kPreparing = u"印刷の準備中です．．．．しばらくお待ちください．"_s;

struct ModeText {
    QString caption, sel0, sel1;
};
ModeText modeText(int mode)
{
    switch (mode) {
    case 0: return {u"年調登録印刷"_s, u"給与賃金台帳"_s, u"賞与賃金台帳"_s};
    case 1: return {u"源泉徴収簿印刷"_s, u"源泉徴収簿"_s, u"年調一覧表"_s};
    default: return {u"賃金台帳印刷"_s, u"給与賃金台帳"_s, u"賞与賃金台帳"_s};
    }
}

}  // namespace

FrmTingin::FrmTingin(int mode, QWidget* parent) : QDialog(parent), mode_(mode)
{
    QVBoxLayout* top = BeginSyozokuDialog(this, u"FrmTingin"_s, CmdSyozoku);

    auto* choices = new QHBoxLayout;
    Frame1 = new QGroupBox(this);
    auto* f1 = new QVBoxLayout(Frame1);
    OptionKubun[0] = new QRadioButton(u"在職者"_s, Frame1);
    OptionKubun[1] = new QRadioButton(u"退職・その他"_s, Frame1);
    FrameWaku = new QGroupBox(this);
    auto* fw = new QVBoxLayout(FrameWaku);
    ChkSel[0] = new QRadioButton(FrameWaku);
    ChkSel[1] = new QRadioButton(FrameWaku);
    for (int i = 0; i < 2; ++i) {
        f1->addWidget(OptionKubun[i]);
        fw->addWidget(ChkSel[i]);
    }
    choices->addWidget(Frame1);
    choices->addWidget(FrameWaku);
    top->addLayout(choices);

    Frame3 = new QGroupBox(u"　     氏名リスト    　"_s, this);
    auto* f3 = new QVBoxLayout(Frame3);
    NameList = new QListWidget(Frame3);
    NameList->setMinimumHeight(240);
    f3->addWidget(NameList);
    top->addWidget(Frame3);

    TxtHelp = new QLineEdit(this);
    TxtHelp->setEnabled(false);
    TxtHelp->setMinimumWidth(TxtHelp->fontMetrics().horizontalAdvance(kPreparing) + 24);
    top->addWidget(TxtHelp);

    auto* buttons = new QHBoxLayout;
    CmdPrint = new QPushButton(u"印　　刷"_s, this);
    CmdCancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    for (QPushButton* b : {CmdPrint, CmdCancel}) b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(CmdPrint);
    buttons->addWidget(CmdCancel);
    top->addLayout(buttons);

    CenterForm(this);
    if (mode_ == 0) {
        // Every year version of the year-end input screen waits behind the dialog.
        if (QMdiArea* area = FrameArea()) {
            for (QMdiSubWindow* sub : area->subWindowList())
                if (QWidget* w = sub->widget(); w && w != this && w->objectName().toUpper().contains(u"FRMNEN0"_s))
                    DisableWhileOpen(this, w);
        }
    }
    const ModeText t = modeText(mode_);
    setWindowTitle(t.caption);
    ChkSel[0]->setText(t.sel0);
    ChkSel[1]->setText(t.sel1);
    ChkSel[0]->setChecked(true);
    FrameWaku->setVisible(mode_ != 0);

    connect(CmdSyozoku, qOverload<int>(&QComboBox::activated), this, [this] { LoadNameList(); });
    for (QRadioButton* b : OptionKubun)
        connect(b, &QRadioButton::clicked, this, [this] { LoadNameList(); });
    for (QRadioButton* b : ChkSel) connect(b, &QRadioButton::clicked, this, [this] { ChkSel_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, &FrmTingin::CmdPrint_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmTingin::CmdCancel_Click);

    LoadSyozokuCombo();
    OptionKubun[0]->setChecked(true);
    LoadNameList();
    MaximizeReportWindow(CrystalReport1);
}

void FrmTingin::LoadSyozokuCombo() { FillSyozokuCombo(CmdSyozoku, dbs().DbKihon); }

void FrmTingin::LoadNameList()
{
    NameList->clear();
    const bool employed = OptionKubun[0]->isChecked();
    const QString sql = u"SELECT %1.職員ID, %1.名字, %1.名前, %1.所属名 "
                        u"FROM %1 INNER JOIN %2 ON %1.職員ID = %2.職員ID WHERE "
                        u"%2.在職状況 %3 0 ORDER BY %1.ﾌﾘｶﾞﾅ"_s.arg(tables::KihonJoho, tables::KeisanKubun,
                                                                 employed ? u"="_s : u"<>"_s);
    const bool all = CmdSyozoku->currentIndex() <= 0;
    const QString dept = CmdSyozoku->currentText();
    try {
        jet::Recordset rs = dbs().DbSyokuin.openRecordset(sql, jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            if (!all && rs.value(3).toString() != dept) continue;
            auto* item = new QListWidgetItem(rs.value(1).toString() + u' ' + rs.value(2).toString(), NameList);
            item->setData(Qt::UserRole, rs.value(0).toLongLong());
        }
    } catch (const jet::JetError& e) {
        NameList->clear();
        ShowMsg(u"職員の一覧を読み込めませんでした。\r\n"_s + e.text());
    }
}

void FrmTingin::ChkSel_Click()
{
    // The year-end list covers every year-end row, so the staff status has no say in it.
    const bool on = !(mode_ == 1 && ChkSel[1]->isChecked());
    Frame1->setEnabled(on);
}

ListChoice FrmTingin::listChoice() const
{
    ListChoice c;
    for (int i = 0; i < NameList->count(); ++i) c.listIds << NameList->item(i)->data(Qt::UserRole).toLongLong();
    if (const QList<QListWidgetItem*> sel = NameList->selectedItems(); !sel.isEmpty())
        c.selectedId = sel.first()->data(Qt::UserRole).toLongLong();
    return c;
}

void FrmTingin::CmdPrint_Click()
{
    CmdPrint->setEnabled(false);
    TxtHelp->setText(kPreparing);
    // A failed or stopped run is told and leaves the work tables as they were; the button comes back.
    try {
        // From the click to the last page: the busy cursor at once, one window for the work
        // tables and the report, up before the first read of the year (which may take seconds
        // before its first row).
        ui::RunProgress run(windowTitle(), kPreparing);
        run.showNow();
        switch (mode_) {
        case 0: PrintNenchoTouroku(); break;
        case 1: PrintGensenBo(run); break;
        default: MakeTinginDaicho(run); break;
        }
    } catch (const LedgerStopped&) {
        ShowMsg(kPrintStopped);
    } catch (const LedgerError& e) {
        ShowMsg(u"印刷できませんでした。\r\n"_s + e.text());
    } catch (const jet::JetError& e) {
        ShowMsg(u"印刷できませんでした。\r\n"_s + e.text());
    }
    TxtHelp->clear();
    CmdPrint->setEnabled(true);
}

void FrmTingin::CmdCancel_Click()
{
    CloseForm(this);
}

void FrmTingin::done(int r)
{
    // By ｷｬﾝｾﾙ, by the close box or by Esc alike: not while a print is being prepared, and the way
    // back leads to the menu unless the year-end input opened the dialog.
    if (!FrameClosing()) {
        if (!CmdPrint->isEnabled()) return;
        if (mode_ != 0) ShowMenu();
    }
    QDialog::done(r);
}

void FrmTingin::PrintNenchoTouroku()
{
    TourokuChoice choice;
    choice.employeeId = listChoice().selectedId;
    if (CmdSyozoku->currentIndex() > 0) choice.department = CmdSyozoku->currentText();
    choice.employed = OptionKubun[0]->isChecked();
    runRequest(nenchoTourokuRequest(LedgerContext::fromSettings(), choice), CrystalReport1);
}

void FrmTingin::PrintGensenBo(ui::RunProgress& run)
{
    const LedgerContext ctx = LedgerContext::fromSettings();
    const QList<qint64> ids = listChoice().employees();
    const bool book = ChkSel[0]->isChecked();
    {
        // Both work tables are refilled together or not at all.
        jet::Database& kyuyo = dbs().DbKyuyo;
        jet::Transaction tx(kyuyo);
        fillTinginDaicho(kyuyo, ctx, book, ids, stageOf(run, u"賃金台帳の作業表を作っています"_s));
        fillGensenBo(kyuyo, dbs().DbSyokuin, ctx, ids, stageOf(run, u"源泉徴収簿の作業表を作っています"_s));
        tx.commit();
    }
    const QString dept = CmdSyozoku->currentIndex() > 0 ? CmdSyozoku->currentText() : QString();
    const QList<qint64> notAdjusted = book ? gensenBoNotAdjusted(dbs().DbKyuyo, dbs().DbSyokuin, ctx.genzaiNendo, ids) : QList<qint64>{};
    runRequest(gensenBoRequest(ctx, book, dept, notAdjusted), CrystalReport1);
}

void FrmTingin::MakeTinginDaicho(ui::RunProgress& run)
{
    const bool salary = ChkSel[0]->isChecked();
    if (!salary && !ChkSel[1]->isChecked()) {
        run.finish();
        ShowMsg(u"印刷する賃金台帳を選択して下さい．"_s);
        return;
    }
    const LedgerContext ctx = LedgerContext::fromSettings();
    jet::Database& kyuyo = dbs().DbKyuyo;
    int rows = 0;
    {
        jet::Transaction tx(kyuyo);
        rows = fillTinginDaicho(kyuyo, ctx, salary, listChoice().employees(), stageOf(run, u"賃金台帳の作業表を作っています"_s));
        tx.commit();
    }
    if (rows == 0) {
        run.finish();
        ShowMsg(u"印刷するデータが見つかりません．"_s);
        return;
    }
    runRequest(tinginRequest(kyuyo, ctx, salary), CrystalReport1);
}

}  // namespace pelkan::ledgers
