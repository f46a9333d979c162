#include "masters/FrmGinko.h"

#include "common/Databases.h"
#include "common/MsgBox.h"
#include "common/RecordBindingView.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "masters/FormParts.h"
#include "masters/FrmGinkoConvert.h"
#include "masters/GinkoRules.h"
#include "masters/JigyosyoRecord.h"
#include "platform/report/ReportError.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/RecordsetTableModel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TypedLength.h"
#include "platform/ui/RecordGridView.h"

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

FrmGinko::FrmGinko(QWidget* parent)
    : MasterGridForm({u"銀行マスター"_s, tables::GinkoMaster, u"銀行ID"_s, u"銀行名"_s, u"銀行ｺｰﾄﾞ"_s,
                      u"銀　　　　行　　　　名"_s, u"DBGridGinko"_s},
                     parent) {
    setObjectName(u"FrmGinko"_s);
    DBGridGinko = grid_;
    LabelGinko = new QLabel(this);
    LabelGinko->setObjectName(u"LabelGinko"_s);
    txtHontenKana = box(this, u"txtHontenKana"_s, 15, false);
    txtHontenCode = box(this, u"txtHontenCode"_s, 4, true);
    txtSitenKana = box(this, u"txtSitenKana"_s, 15, false);
    // A reading made half-width may grow past what was typed; it is shown as it is stored.
    for (QLineEdit* k : {txtHontenKana, txtSitenKana}) ui::SetTypedMaxLength(k, 15);
    txtSitenCode = box(this, u"txtSitenCode"_s, 3, true);
    // Named as the readings' and codes' own refusals name them: two boxes share each label.
    ui::SetBoxCaption(txtHontenKana, u"銀行名のﾌﾘｶﾞﾅ"_s);
    ui::SetBoxCaption(txtHontenCode, u"銀行名のｺｰﾄﾞ"_s);
    ui::SetBoxCaption(txtSitenKana, u"支店名のﾌﾘｶﾞﾅ"_s);
    ui::SetBoxCaption(txtSitenCode, u"支店名のｺｰﾄﾞ"_s);
    OpenIme(txtHontenKana);
    OpenIme(txtSitenKana);
    CloseIme(txtHontenCode);
    CloseIme(txtSitenCode);
    cmdConvert = new QPushButton(u"変換"_s, this);
    cmdConvert->setToolTip(u"本店と支店へ分割します"_s);
    cmdPrint = new QPushButton(u"印　刷"_s, this);
    layout_->addWidget(row(this, {new QLabel(u"登録銀行名"_s, this), LabelGinko}), 4, 0, 1, 2);
    layout_->addWidget(row(this, {new QLabel(u"銀行名  ﾌﾘｶﾞﾅ"_s, this), txtHontenKana, new QLabel(u"ｺｰﾄﾞ"_s, this), txtHontenCode}), 5, 0, 1, 2);
    layout_->addWidget(row(this, {new QLabel(u"支店名  ﾌﾘｶﾞﾅ"_s, this), txtSitenKana, new QLabel(u"ｺｰﾄﾞ"_s, this), txtSitenCode}), 6, 0, 1, 2);
    layout_->addWidget(row(this, {cmdConvert, CmdDel, cmdPrint, cmdExit}), 3, 0, 1, 2);
    binder_.resolve(this);
    setTabOrder(grid_, txtHontenKana);
    setTabOrder(txtHontenKana, txtHontenCode);
    setTabOrder(txtHontenCode, txtSitenKana);
    setTabOrder(txtSitenKana, txtSitenCode);
    for (QLineEdit* b : {txtHontenKana, txtHontenCode, txtSitenKana, txtSitenCode}) {
        b->installEventFilter(this);
        ui::OnEntry(b, {}, [this, b](QWidget*) { leaveDetail(b); });
    }
    ui::OnEntry(txtHontenKana, [this](QWidget*) {
        const QModelIndex cur = grid_->currentIndex();
        if (!cur.isValid() || model_->data(model_->index(cur.row(), 1)).toString().isEmpty())
            QTimer::singleShot(0, grid_, [this] { grid_->setFocus(); });
    });
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, [this] { txtHontenKana->setFocus(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FrmGinko::showCurrent);
    connect(model_, &QAbstractItemModel::modelReset, this, &FrmGinko::showCurrent);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &FrmGinko::showCurrent);
    connect(cmdConvert, &QPushButton::clicked, this, &FrmGinko::cmdConvert_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &FrmGinko::cmdPrint_Click);
    MaximizeReportWindow(CrystalReport1);
    showCurrent();
}

void FrmGinko::showCurrent() {
    const int r = currentRecord();
    LabelGinko->clear();
    GinkoDetail shown;
    if (r >= 0) {
        LabelGinko->setText(model_->storedValue(r, 1).toString());
        // The row as the grid read it: what the boxes show is what their writes are checked against.
        binding::load(ginkoBinding(), shown,
                      [this, r](const QString&, const QString& column) { return model_->loadedValue(r, column); });
    }
    binder_.show(shown);
}

void FrmGinko::leaveDetail(QLineEdit* b) {
    const auto* f = binder_.fieldOf(b);
    if (!f) return;
    if (f->check) {
        if (const QString refused = f->check(b->text()); !refused.isEmpty()) {
            ShowMsg(refused);
            QTimer::singleShot(0, b, [b] { ui::KeepRefused(b); });
            return;
        }
    }
    b->setText(f->tidy(b->text()));
    // On the new-row line there is no written row to store the box in.
    const int r = currentRecord();
    if (r < 0) return;
    GinkoDetail typed;
    binder_.gather(typed);
    // Through the grid's row, so that another clerk's change of it is said before it is written.
    if (model_->storeField(r, f->column, f->store(typed), f->column) == ui::RecordsetTableModel::Stored::TheirsShown)
        showCurrent();
}

bool FrmGinko::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return QWidget::eventFilter(o, e);
        const QList<QWidget*> chain = {grid_, txtHontenKana, txtHontenCode, txtSitenKana, txtSitenCode, grid_};
        const qsizetype i = chain.indexOf(static_cast<QWidget*>(o));
        if (i >= 0) chain[i + 1]->setFocus();
        return i >= 0;
    }
    return QWidget::eventFilter(o, e);
}

void FrmGinko::CmdDel_Click() {
    if (!static_cast<ui::RecordGridView*>(grid_)->commitPending()) return;  // refused: the cell is mended first
    const int r = currentRecord();
    if (r < 0) {
        const QModelIndex cur = grid_->currentIndex();
        const QString name = cur.isValid() ? model_->data(model_->index(cur.row(), 1)).toString() : QString();
        ui::MsgBox(name + u"を削除することはできません。"_s, ui::MsgButtons::OKOnly, ui::MsgIcon::Information,
                   ProductTitle);
        return;
    }
    MasterGridForm::CmdDel_Click();
}

void FrmGinko::cmdPrint_Click() {
    if (!static_cast<ui::RecordGridView*>(grid_)->commitPending()) return;  // refused: the cell is mended first
    CrystalReport1.ReportFileName = sharedSettings().AppFolder + u"銀行登録一覧表.rpt"_s;
    CrystalReport1.DataFiles(0) = dbs().DbKihon.name();
    CrystalReport1.WindowTitle = ProductTitle;
    try {
        CrystalReport1.PrintReport();
    } catch (const std::exception& e) {
        ShowMsg(u"銀行登録一覧表を印刷できませんでした。\n"_s + reportError(e));
    }
}

void FrmGinko::cmdConvert_Click() {
    if (!static_cast<ui::RecordGridView*>(grid_)->commitPending()) return;  // refused: the cell is mended first
    const int r = currentRecord();
    if (r < 0) return;  // a rename needs a written row
    FrmGinkoConvert dialog(this);
    const QVariant key = model_->key(r);
    if (!dialog.ShowGinkoConvert(model_->storedValue(r, 1).toString(), key)) return;
    model_->refresh();
    // The read afresh is in key order: the renamed bank stays current wherever it now stands.
    grid_->setCurrentIndex(model_->index(qMax(model_->rowOfKey(key), 0), 1));
    showCurrent();
}

}  // namespace pelkan::masters
