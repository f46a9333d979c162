#include "reports/FrmPrintTouroku.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/NameList.h"
#include "common/TableNames.h"
#include "platform/db/JetError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pelkan::reports {

namespace {
const QString kAll = u"すべてを表示"_s;
const QString kPick = u"リスト内から印刷する職員をクリックして選択して下さい．"_s;
}  // namespace

FrmPrintTouroku::FrmPrintTouroku(int mode, QWidget* parent) : QDialog(parent), mode_(mode == 1 ? 1 : 0)
{
    setObjectName(u"FrmPrintTouroku"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(u"所属名"_s, this));
    CmdSyozoku = new QComboBox(this);
    top->addWidget(CmdSyozoku);
    auto* frame = new QGroupBox(u"　     氏名リスト    　"_s, this);
    auto* fl = new QGridLayout(frame);
    fl->addWidget(new QLabel(u"ﾌﾘｶﾞﾅ"_s, frame), 0, 0);
    TxtFurigana = new QLineEdit(frame);
    fl->addWidget(TxtFurigana, 0, 1);
    NameList = new QListWidget(frame);
    fl->addWidget(NameList, 1, 0, 1, 2);
    top->addWidget(frame);
    TxtHelp = new QPlainTextEdit(this);
    TxtHelp->setReadOnly(true);
    top->addWidget(TxtHelp);
    CmdPrint = new QPushButton(u"登録印刷"_s, this);
    CmdJusyo = new QPushButton(u"住所録印刷"_s, this);
    CmdCancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    for (QPushButton* b : {CmdPrint, CmdJusyo, CmdCancel}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    TxtFurigana->installEventFilter(this);

    CenterForm(this);
    FillSyozokuCombo();
    FillNameList();
    MaximizeReportWindow(CrystalReport1);
    const QString second = u"プリンタの準備ができたら印刷をクリックして下さい｡"_s;
    if (mode_ == 0) {
        setWindowTitle(u"職員登録の印刷"_s);
        TxtHelp->setPlainText(u"職員登録の一覧表を印刷します｡\n"_s + second);
    } else {
        setWindowTitle(u"基本データの印刷"_s);
        TxtHelp->setPlainText(u"基本データを印刷します｡\n"_s + second);
        CmdJusyo->setEnabled(false);
        CmdJusyo->setVisible(false);
    }

    connect(CmdSyozoku, qOverload<int>(&QComboBox::activated), this, [this] {
        TxtFurigana->clear();
        FillNameList();
    });
    connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdPrint, &QPushButton::clicked, this,
            [this] { print(mode_ == 0 ? TourokuList::Staff : TourokuList::PayMaster, CmdPrint); });
    connect(CmdJusyo, &QPushButton::clicked, this, [this] { print(TourokuList::Address, CmdJusyo); });
}

bool FrmPrintTouroku::eventFilter(QObject* o, QEvent* e)
{
    if (o == TxtFurigana && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CmdSyozoku->setCurrentIndex(0);
            FillNameList();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmPrintTouroku::FillSyozokuCombo()
{
    CmdSyozoku->clear();
    CmdSyozoku->addItem(kAll);
    try {
        jet::Recordset rs = dbs().DbKihon.openRecordset(u"SELECT 所属名 FROM %1 ORDER BY 所属ID"_s.arg(tables::SyozokuMaster),
                                                        jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) CmdSyozoku->addItem(rs[0].toString());
    } catch (const jet::JetError&) {
        // the box keeps its first entry only
    }
    CmdSyozoku->setCurrentIndex(0);
}

void FrmPrintTouroku::FillNameList()
{
    NameList->clear();
    EmployeeQuery q;
    q.withKeisanRow = false;
    if (CmdSyozoku->currentIndex() > 0) {
        q.syozoku = CmdSyozoku->currentText();
    } else if (!TxtFurigana->text().trimmed().isEmpty()) {
        q.mode = NameListMode::Furigana;
        q.furigana = TxtFurigana->text();
    }
    try {
        AddNameItems(NameList, ListEmployees(dbs().DbSyokuin, q));
    } catch (const jet::JetError&) {
        NameList->clear();
    }
    NameList->setCurrentRow(-1);
    NameList->clearSelection();
}

void FrmPrintTouroku::ClearReportParameters() { clearReportParameters(CrystalReport1); }

void FrmPrintTouroku::print(TourokuList list, QPushButton* button)
{
    ClearReportParameters();
    button->setEnabled(false);
    const QList<QListWidgetItem*> sel = NameList->selectedItems();
    if (needsPickFromList(TxtFurigana->text(), NameList->count(), !sel.isEmpty())) {
        ShowMsg(kPick);
        button->setEnabled(true);
        return;
    }
    TourokuChoice choice;
    if (!sel.isEmpty()) choice.employeeId = sel.first()->data(Qt::UserRole).toLongLong();
    if (CmdSyozoku->currentIndex() > 0) choice.department = CmdSyozoku->currentText();
    // A failing database or report is told to the user; the button comes back either way.
    try {
        PayMasterItems items;
        if (list == TourokuList::PayMaster) items = PayMasterItems::read(dbs().DbKyuyo);
        last_ = buildTourokuRequest(list, choice, TourokuContext::fromSettings(), items);
        applyRequest(last_, CrystalReport1);
        CrystalReport1.PrintReport();
    } catch (const jet::JetError& e) {
        ShowMsg(e.text());
    }
    button->setEnabled(true);
}

}  // namespace pelkan::reports
