#include "staff/FrmTou0_BankList.h"

#include "platform/db/JetError.h"
#include "platform/ui/InputMethod.h"
#include "staff/BankList.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace pelkan::staff {

FrmTou0_BankList::FrmTou0_BankList(QWidget* parent) : QDialog(parent) {
    setObjectName(u"FrmTou0_BankList"_s);
    setWindowTitle(u"振込先銀行一覧"_s);
    setModal(true);
    auto* g = new QGridLayout(this);
    Label1 = new QLabel(u"検索"_s);
    TextSearch = new QLineEdit;
    TextSearch->setObjectName(u"TextSearch"_s);
    CmdSearch = new QPushButton(u"検索"_s);
    CmdSearch->setAutoDefault(false);
    GridBank = new QTableWidget(0, 3);
    GridBank->setObjectName(u"GridBank"_s);
    GridBank->setHorizontalHeaderLabels({u""_s, u"銀行名"_s, u"銀行ｺｰﾄﾞ"_s});
    GridBank->verticalHeader()->hide();
    GridBank->setColumnWidth(0, 12);
    GridBank->setColumnWidth(1, 300);
    GridBank->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridBank->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridBank->setSelectionMode(QAbstractItemView::SingleSelection);
    CmdOk = new QPushButton(u"選択(&S)"_s);
    CmdOk->setAutoDefault(false);
    cmdCancel = new QPushButton(u"ｷｬﾝｾﾙ(ESC)"_s);
    cmdCancel->setAutoDefault(false);
    g->addWidget(Label1, 0, 0);
    g->addWidget(TextSearch, 0, 1);
    g->addWidget(CmdSearch, 0, 2);
    g->addWidget(GridBank, 1, 0, 1, 3);
    g->addWidget(CmdOk, 2, 1);
    g->addWidget(cmdCancel, 2, 2);
    resize(520, 420);

    connect(CmdSearch, &QPushButton::clicked, this, [this] { SearchBank(TextSearch->text()); });
    connect(CmdOk, &QPushButton::clicked, this, &FrmTou0_BankList::choose);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmTou0_BankList::reject);
    connect(GridBank, &QTableWidget::cellDoubleClicked, this, &FrmTou0_BankList::choose);
    TextSearch->installEventFilter(this);
    GridBank->installEventFilter(this);
    OpenIme(TextSearch);

    TextSearch->clear();
    SelectBankName.clear();
    SearchBank(QString());
}

void FrmTou0_BankList::SearchBank(const QString& text) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GridBank->setRowCount(0);
    try {
        for (const BankLine& b : staff::SearchBank(text)) {
            const int row = GridBank->rowCount();
            GridBank->insertRow(row);
            GridBank->setItem(row, 1, new QTableWidgetItem(b.name));
            GridBank->setItem(row, 2, new QTableWidgetItem(b.code));
        }
    } catch (const jet::JetError&) {
        // An unreadable master lists nothing.
    }
    QApplication::restoreOverrideCursor();
}

void FrmTou0_BankList::choose() {
    const int row = GridBank->currentRow();
    SelectBankName = row >= 0 && GridBank->item(row, 1) ? GridBank->item(row, 1)->text() : QString();
    accept();
}

void FrmTou0_BankList::reject() {
    SelectBankName.clear();
    QDialog::reject();
}

void FrmTou0_BankList::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    if (GridBank->rowCount() > 0) GridBank->setCurrentCell(0, 1);
    GridBank->setFocus();
}

bool FrmTou0_BankList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == TextSearch) SearchBank(TextSearch->text());
            else choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace pelkan::staff
