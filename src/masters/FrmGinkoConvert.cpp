#include "masters/FrmGinkoConvert.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/TableNames.h"
#include "masters/FormParts.h"
#include "masters/GinkoRules.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <exception>

using namespace Qt::StringLiterals;

namespace pelkan::masters {

using namespace formparts;

FrmGinkoConvert::FrmGinkoConvert(QWidget* parent) : QDialog(parent) {
    setObjectName(u"FrmGinkoConvert"_s);
    setWindowTitle(u"銀行登録の変換"_s);
    auto* g = new QGridLayout(this);
    lblGinko = new QLabel(this);
    txtGinko = box(this, u"txtGinko"_s, 20, false);
    txtSiten = box(this, u"txtSiten"_s, 20, false);
    txtGinko->setMaximumWidth(16777215);
    txtSiten->setMaximumWidth(16777215);
    cmdStart = new QPushButton(u"変換開始"_s, this);
    CmdCancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    cmdStart->setAutoDefault(false);
    CmdCancel->setAutoDefault(false);
    g->addWidget(new QLabel(u"現在登録銀行名"_s, this), 0, 0);
    g->addWidget(lblGinko, 0, 1);
    g->addWidget(new QLabel(u"銀行名"_s, this), 1, 0);
    g->addWidget(txtGinko, 1, 1);
    g->addWidget(new QLabel(u"支店名"_s, this), 2, 0);
    g->addWidget(txtSiten, 2, 1);
    g->addWidget(row(this, {cmdStart, CmdCancel}), 3, 0, 1, 2);
    setTabOrder(txtGinko, txtSiten);
    setTabOrder(txtSiten, cmdStart);
    txtGinko->installEventFilter(this);
    txtSiten->installEventFilter(this);
    connect(cmdStart, &QPushButton::clicked, this, &FrmGinkoConvert::cmdStart_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmGinkoConvert::fill(const QString& oldName, const QVariant& bankId) {
    bankId_ = bankId;
    lblGinko->setText(oldName);
    const BankNameParts p = splitBankName(oldName);
    txtGinko->setText(p.bank);
    txtSiten->setText(p.branch);
}

bool FrmGinkoConvert::ShowGinkoConvert(const QString& oldName, const QVariant& bankId) {
    fill(oldName, bankId);
    return ExecModal(this) == QDialog::Accepted;
}

bool FrmGinkoConvert::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (o == txtGinko ? static_cast<QWidget*>(txtSiten) : cmdStart)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmGinkoConvert::cmdStart_Click() {
    const QString oldName = lblGinko->text();
    if (ui::MsgBox(u"銀行登録および振込先銀行を\n"_s + oldName + u"から"_s + txtGinko->text() + u' ' + txtSiten->text() +
                       u"に変更します．\nよろしいですか？"_s,
                   ui::MsgButtons::OKCancel) != ui::vbOK)
        return;
    const QString newName = joinBankName(txtGinko->text(), txtSiten->text());
    try {
        if (!jet::isNull(dbs().DbKihon.scalar(u"SELECT [銀行ID] FROM [%1] WHERE [銀行名] = ?"_s.arg(tables::GinkoMaster), {newName})) &&
            ui::MsgBox(u"既に銀行が登録されています．職員の振込先銀行を変更します．\nよろしいですか？"_s,
                       ui::MsgButtons::OKCancel) != ui::vbOK)
            return;
        renameBank(dbs().DbKihon, dbs().DbSyokuin.name(), bankId_, oldName, newName);
    } catch (const jet::JetError& e) {
        ShowMsg(u"銀行名を変更できませんでした。銀行登録と職員の振込先銀行は元のままです。\n"_s + e.text());
        return;
    }
    accept();
}

}  // namespace pelkan::masters
