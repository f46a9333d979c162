#include "reports/FrmMeisaiPassword.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "platform/db/JetError.h"
#include "platform/ui/Colors.h"
#include "platform/ui/CellEditDelegate.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pelkan::reports {

namespace {

const QColor kHeaderBack(224, 224, 255);
const QColor kEditBack(255, 255, 192);

bool isPasswordCell(int row, int column) { return column == 1 && row >= 1 && row <= 12; }

QString monthLabel(int m)
{
    return m <= 9 ? QString(QChar(0xFF10 + m)) + u"月"_s : QString::number(m) + u"月"_s;
}

// The editor of a password cell: at most twenty characters, light yellow while it is open.
class PasswordDelegate : public ui::CellEditDelegate {
public:
    explicit PasswordDelegate(QTableWidget* grid) : ui::CellEditDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* e = new QLineEdit(parent);
        ui::SetTypedMaxLength(e, MonthPasswordMaxLength);
        ui::SetBoxCaption(e, u"パスワード"_s);  // the grid's heading row, not a header of the view
        e->setFrame(false);
        ui::setBackColor(e, kEditBack);
        CloseIme(e);
        if (QTableWidgetItem* item = grid_->item(index.row(), index.column())) ui::setCellColors(item, kEditBack);
        open_ = e;
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* e = static_cast<QLineEdit*>(editor);
        e->setText(index.data(Qt::EditRole).toString());
        e->deselect();
        e->setCursorPosition(int(e->text().size()));
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (QTableWidgetItem* item = grid_->item(index.row(), index.column())) ui::setCellColors(item, QColor());
        if (open_ == editor) open_ = nullptr;
        ui::CellEditDelegate::destroyEditor(editor, index);
    }
    QLineEdit* openEditor() const { return open_; }

private:
    QTableWidget* grid_;
    mutable QPointer<QLineEdit> open_;
};

}  // namespace

FrmMeisaiPassword::FrmMeisaiPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FrmMeisaiPassword"_s);
    setWindowTitle(u"パスワード設定"_s);
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    Picture1 = new QFrame(this);
    Picture1->setFrameShape(QFrame::StyledPanel);
    auto* pl = new QVBoxLayout(Picture1);
    Label1 = new QLabel(u"処理月のパスワードを20文字以内で設定してください"_s, Picture1);
    pl->addWidget(Label1);
    top->addWidget(Picture1);
    GridPassword = new QTableWidget(13, 2, this);
    GridPassword->setObjectName(u"GridPassword"_s);
    top->addWidget(GridPassword);
    cmdOk = new QPushButton(u"設定"_s, this);
    cmdOk->setAutoDefault(false);
    top->addWidget(cmdOk, 0, Qt::AlignRight);

    InitPasswordGrid();
    LoadMonthPasswords();
    CenterForm(this);

    connect(GridPassword, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int oldRow, int oldColumn) {
                if (oldRow >= 0 && oldColumn >= 0) CloseIme(GridPassword);
                cellBecameCurrent(row, column);
            });
    connect(cmdOk, &QPushButton::clicked, this, &FrmMeisaiPassword::SaveMonthPasswords);

    const int month = sharedSettings().GenzaiGetu;
    GridPassword->setCurrentCell(month >= 1 && month <= 12 ? month : 1, 1);
}

void FrmMeisaiPassword::InitPasswordGrid()
{
    GridPassword->setUpdatesEnabled(false);
    GridPassword->horizontalHeader()->hide();
    GridPassword->verticalHeader()->hide();
    GridPassword->setItemDelegate(new PasswordDelegate(GridPassword));
    // Editing opens as soon as a password cell becomes current, and only there.
    GridPassword->setEditTriggers(QAbstractItemView::AllEditTriggers);
    GridPassword->setSelectionMode(QAbstractItemView::SingleSelection);
    GridPassword->setColumnWidth(0, ui::twipsToPixels(1200));
    GridPassword->setColumnWidth(1, ui::twipsToPixels(2400));
    const auto fixed = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(Qt::AlignCenter);
        return item;
    };
    for (int c = 0; c < 2; ++c) {
        QTableWidgetItem* h = fixed(c == 0 ? u"処理月"_s : u"パスワード"_s);
        ui::setCellColors(h, kHeaderBack);
        GridPassword->setItem(0, c, h);
    }
    for (int m = 1; m <= 12; ++m) {
        GridPassword->setItem(m, 0, fixed(monthLabel(m)));
        auto* cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        GridPassword->setItem(m, 1, cell);
    }
    int h = 2 * GridPassword->frameWidth();
    for (int r = 0; r < 13; ++r) h += GridPassword->rowHeight(r);
    GridPassword->setFixedSize(2 * GridPassword->frameWidth() + ui::twipsToPixels(3600), h);
    GridPassword->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridPassword->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridPassword->setUpdatesEnabled(true);
}

void FrmMeisaiPassword::LoadMonthPasswords()
{
    try {
        const MonthPasswordSet p = reports::LoadMonthPasswords(dbs().DbKyuyo);
        for (int m = 1; m <= 12; ++m) GridPassword->item(m, 1)->setText(p[m - 1]);
    } catch (const jet::JetError& e) {
        // Saving now would write empty cells over the stored passwords.
        cmdOk->setEnabled(false);
        ShowMsg(u"パスワードを読み込めませんでした。\r\n"_s + e.text());
    }
}

QString FrmMeisaiPassword::passwordCell(int month) const { return GridPassword->item(month, 1)->text(); }

void FrmMeisaiPassword::cellBecameCurrent(int row, int column)
{
    if (!isPasswordCell(row, column)) return;
    CloseIme(GridPassword);
    auto* d = static_cast<PasswordDelegate*>(GridPassword->itemDelegate());
    if (!d->openEditor()) GridPassword->editItem(GridPassword->item(row, column));
}

void FrmMeisaiPassword::commitOpenEditor()
{
    auto* d = static_cast<PasswordDelegate*>(GridPassword->itemDelegate());
    if (QLineEdit* e = d->openEditor()) {
        Q_EMIT d->commitData(e);
        Q_EMIT d->closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

void FrmMeisaiPassword::SaveMonthPasswords()
{
    commitOpenEditor();
    MonthPasswordSet p;
    for (int m = 1; m <= 12; ++m) p[m - 1] = passwordCell(m);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        reports::SaveMonthPasswords(dbs().DbKyuyo, p);
    } catch (const jet::JetError& e) {
        QApplication::restoreOverrideCursor();
        // Nothing was stored; the grid keeps what was typed for another try.
        ShowMsg(u"パスワードを保存できませんでした。\r\n"_s + e.text());
        return;
    }
    QApplication::restoreOverrideCursor();
    accept();
}

}  // namespace pelkan::reports
