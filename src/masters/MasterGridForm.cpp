#include "masters/MasterGridForm.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/OtherClerkGrid.h"
#include "common/MsgBox.h"
#include "common/TableNames.h"
#include "masters/FormParts.h"
#include "masters/FrmGinko.h"
#include "masters/MastersForms.h"
#include "platform/ui/RecordsetTableModel.h"
#include "platform/ui/RecordGridView.h"

#include <QApplication>
#include <QCloseEvent>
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

MasterGridForm::MasterGridForm(const MasterProfile& p, QWidget* parent) : QWidget(parent), profile_(p) {
    setWindowTitle(p.caption);
    layout_ = new QGridLayout(this);
    layout_->addWidget(new QLabel(p.idHeading, this), 0, 0);
    layout_->addWidget(new QLabel(p.nameHeading, this), 0, 1);
    model_ = new ui::RecordsetTableModel(dbs().DbKihon, p.table,
                                     {{p.idField, p.table == tables::GinkoMaster ? u"##0"_s : QString(), p.idHeading},
                                      {p.nameField, QString(), p.nameHeading}},
                                     p.idField, this);
    grid_ = new ui::RecordGridView(model_, false, this);
    grid_->setObjectName(p.gridName);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setColumnWidth(0, 80);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMinimumSize(420, 300);
    layout_->addWidget(grid_, 1, 0, 1, 2);
    connect(model_, &ui::RecordsetTableModel::refused, this, [](const QString& m) { ShowRefusal(m); });
    // Another clerk's save or removal of a row since the window read it is said, naming the row
    // as this window shows it, and the clerk chooses.
    AskOtherClerkOnRows(*model_, [caption = p.caption](const ui::OtherClerkRow& r) { return OtherClerkRowLabel(caption, r); });
    Touroku = new QLabel(this);
    Touroku->setObjectName(u"Touroku"_s);
    CmdDel = new QPushButton(p.table == tables::GinkoMaster ? u"削　除"_s : u"削除(&D)"_s, this);
    cmdExit = new QPushButton(p.table == tables::GinkoMaster ? u"閉じる"_s : u"閉じる(&E)"_s, this);
    layout_->addWidget(row(this, {new QLabel(u"登録数"_s, this), Touroku}), 2, 0, 1, 2);
    layout_->addWidget(row(this, {CmdDel, cmdExit}), 3, 0, 1, 2);
    connect(CmdDel, &QPushButton::clicked, this, [this] {
        if (auto* g = qobject_cast<FrmGinko*>(this)) g->CmdDel_Click();
        else CmdDel_Click();
    });
    connect(cmdExit, &QPushButton::clicked, this, &MasterGridForm::cmdExit_Click);

    try {
        Touroku->setText(QString::number(
            dbs().DbKihon.scalar(u"SELECT Count(*) FROM ["_s + p.table + u"]"_s).toLongLong()));
    } catch (const jet::JetError&) {
        Touroku->clear();  // the count is only a help; the window opens all the same
    }
    if (!model_->refresh()) ShowMsg(model_->error());
    grid_->setCurrentIndex(model_->index(0, 0));
    CenterForm(this);
}

int MasterGridForm::currentRecord() const {
    const int r = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    return r >= 0 && r < model_->recordCount() ? r : -1;
}

void MasterGridForm::CmdDel_Click() {
    if (!static_cast<ui::RecordGridView*>(grid_)->commitPending()) return;  // refused: the cell is mended first
    // Any written row may be deleted, the top one on screen included.
    const int r = currentRecord();
    if (r < 0) return;
    const QString name = model_->data(model_->index(r, 1)).toString();
    if (AskYesNo(name + u"を削除してもよろしいですか？"_s) != ui::vbYes) return;
    model_->removeRows(r, 1);
}

void MasterGridForm::cmdExit_Click() {
    if (!static_cast<ui::RecordGridView*>(grid_)->commitPending()) return;  // refused: the cell is mended first
    leaving_ = true;
    showFormBeside(this, u"FrmKakusyu"_s);
    closeForm(this);
    leaving_ = false;
}

void MasterGridForm::closeEvent(QCloseEvent* e) {
    // Closed by its close box, the window does what 閉じる does: a cell still being typed is
    // stored or refused first, and the way back leads to the hub, closed meanwhile.
    if (!leaving_ && !static_cast<ui::RecordGridView*>(grid_)->commitPending()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
    if (e->isAccepted() && !leaving_ && !FrameClosing()) showFormBeside(this, u"FrmKakusyu"_s);
}

}  // namespace pelkan::masters
