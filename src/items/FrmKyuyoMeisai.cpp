#include "items/FrmKyuyoMeisai.h"

#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "items/CheckedCellDelegate.h"
#include "items/ItemPrints.h"
#include "platform/ui/Colors.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pelkan::items {

namespace {

int readCount() {
    try {
        return GetMeisaiCount();
    } catch (const jet::JetError&) {
        return 20;
    }
}

void fill(QComboBox* box, const CodeList& codes) {
    const QSignalBlocker block(box);
    box->clear();
    for (const CodeEntry& e : codes) box->addItem(e.label, e.code);
}

// A grid as wide as all its columns: no code column hides behind the scroll bar.
void showEveryColumn(QTableView* grid) {
    int width = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    if (!grid->verticalHeader()->isHidden()) width += grid->verticalHeader()->sizeHint().width();
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) width += grid->columnWidth(c);
    grid->setMinimumWidth(width);
}

}  // namespace

FrmKyuyoMeisaiBase::FrmKyuyoMeisaiBase(const QString& formName, MeisaiProfile profile, QWidget* parent)
    : QWidget(parent) {
    setObjectName(formName);
    setWindowTitle(u"明細項目の設定"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    model_ = new MeisaiLayoutModel(dbs().DbKyuyo, std::move(profile), this);
    connect(model_, &MeisaiLayoutModel::refused, this, [](const QString& m) { ShowRefusal(m); });

    SSTab1 = new QTabWidget(this);
    const char* tabs[4] = {"給与支給明細", "給与控除明細", "賞与支給明細", "賞与控除明細"};
    const char* heads[4] = {"給与[支給]明細の設定", "給与[控除]明細の設定", "賞与[支給]明細の設定", "賞与[控除]明細の設定"};
    for (int t = 0; t < 4; ++t) {
        auto* page = new QWidget;
        auto* lay = new QVBoxLayout(page);
        Label7[t] = new QLabel(QString::fromUtf8(heads[t]));
        lay->addWidget(Label7[t]);
        auto* grid = new QTableView;
        grid->setObjectName(u"DBGrid1_%1"_s.arg(t));
        SetupItemGrid(grid);
        grid->setItemDelegate(new CheckedCellDelegate(grid, [this, t](const QModelIndex& i, const QString& text) {
            const CellCheck c = model_->setCell(t, i.row(), i.column(), text);
            if (!c.accepted) {
                if (!c.message.isEmpty()) ShowMsg(c.message);
                return true;
            }
            if (c.select) {
                for (int l = 0; l < 4; ++l)
                    if (ColumnOfList(t, l) == i.column()) {
                        const QSignalBlocker block(list(l));
                        list(l)->setCurrentIndex(list(l)->findData(*c.select));
                    }
            }
            return false;
        }));
        grid->installEventFilter(this);
        DBGrid1[t] = grid;
        lay->addWidget(grid);
        SSTab1->addTab(page, QString::fromUtf8(tabs[t]));
    }

    Frame1 = new QGroupBox(this);
    auto* fl = new QVBoxLayout(Frame1);
    Text1 = new QPlainTextEdit;
    Text1->setReadOnly(true);
    fl->addWidget(Text1);
    Label8 = new QLabel(u"計算区分"_s);
    LabelKintai = new QLabel(u"勤怠項目"_s);
    Label10 = new QLabel(u"課税区分"_s);
    Label11 = new QLabel(u"給与種別"_s);
    CmbKeisan = new QComboBox;
    CmbKintai = new QComboBox;
    CmbKazei = new QComboBox;
    CmbKyuyo = new QComboBox;
    const std::array<QLabel*, 4> captions{Label8, LabelKintai, Label10, Label11};
    for (int l = 0; l < 4; ++l) {
        fl->addWidget(captions[l]);
        fl->addWidget(list(l));
        list(l)->installEventFilter(this);
        connect(list(l), &QComboBox::activated, this, [this, l] { chooseCode(l); });
    }

    CommandKijun = new QPushButton(u"賞与基準額・計算式変更"_s);
    CmdKyuyo = new QPushButton(u"給与印刷"_s);
    CmdSyoyo = new QPushButton(u"賞与印刷"_s);
    CmdEnd = new QPushButton(u"閉じる"_s);
    connect(CommandKijun, &QPushButton::clicked, this, [] {
        OpenForm(u"FormSyoKeisan"_s);
    });
    connect(CmdKyuyo, &QPushButton::clicked, this, [this] { commitPending(); Q_EMIT printRequested(0); });
    connect(CmdSyoyo, &QPushButton::clicked, this, [this] { commitPending(); Q_EMIT printRequested(1); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CloseForm(this); });

    auto* top = new QGridLayout(this);
    top->addWidget(SSTab1, 0, 0);
    top->addWidget(Frame1, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandKijun);
    buttons->addStretch();
    buttons->addWidget(CmdKyuyo);
    buttons->addWidget(CmdSyoyo);
    buttons->addWidget(CmdEnd);
    top->addLayout(buttons, 1, 0, 1, 2);

    // Opening: every step on its own; a failing one is passed over.
    Frame1->setTitle(QString());
    MaximizeReportWindow(Report1);
    connect(this, &FrmKyuyoMeisaiBase::printRequested, this, [this](int layout) {
        RunItemPrint(layout == 1                               ? ItemPrint::SyoyoMeisai
                     : model_->profile().directSalaryPrint ? ItemPrint::KyuyoMeisai20
                                                           : ItemPrint::KyuyoMeisai,
                     Report1);
    });
    Text1->setPlainText(model_->profile().helpText);
    model_->open();
    Text1->setPlainText(model_->profile().helpText);  // a move to 24 items changes the ranges
    for (int t = 0; t < 4; ++t) {
        DBGrid1[t]->setModel(model_->grid(t));
        showEveryColumn(DBGrid1[t]);
        connect(DBGrid1[t]->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, t](const QModelIndex&, const QModelIndex& previous) { rowSync(t, previous.column()); });
    }
    CenterForm(this);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int t) { showTab(t); });
    showTab(0);
}

QComboBox* FrmKyuyoMeisaiBase::list(int i) const {
    const std::array<QComboBox*, 4> l{CmbKeisan, CmbKintai, CmbKazei, CmbKyuyo};
    return l[i];
}

int FrmKyuyoMeisaiBase::tab() const { return SSTab1->currentIndex(); }

void FrmKyuyoMeisaiBase::showLists(int t) {
    const MeisaiCodeLists& l = model_->fillLists(t);
    fill(CmbKeisan, l.keisan);
    fill(CmbKintai, l.kintai);
    fill(CmbKazei, l.kazei);
    fill(CmbKyuyo, l.kyuyo);
}

void FrmKyuyoMeisaiBase::showTab(int t) {
    if (SSTab1->currentIndex() != t) {
        SSTab1->setCurrentIndex(t);  // comes back through the tab's signal
        return;
    }
    Label11->setText(IsBonusTab(t) ? u"賞与種別"_s : u"給与種別"_s);
    showLists(t);
    const bool kintai = !IsBonusTab(t) || !model_->profile().hideKintaiOnBonus;
    LabelKintai->setVisible(kintai);
    CmbKintai->setVisible(kintai);
    QTableView* grid = DBGrid1[t];
    grid->setFocus();
    const QModelIndex first = grid->model()->index(0, 1);
    if (!first.isValid()) return;
    if (grid->currentIndex() == first)
        rowSync(t, 0);
    else
        grid->setCurrentIndex(first);
}

void FrmKyuyoMeisaiBase::rowSync(int t, int previousColumn) {
    QTableView* grid = DBGrid1[t];
    const QModelIndex cur = grid->currentIndex();
    if (!cur.isValid()) return;
    if (cur.column() == 0 && previousColumn != LastMeisaiColumn(t)) {
        grid->setCurrentIndex(cur.sibling(cur.row(), 1));
        return;
    }
    const int row = cur.row();
    if (cur.column() == 2 && model_->cellText(t, row, 2).trimmed().isEmpty()) {
        // The display name takes no more of the print name than it holds when typed.
        const QString name = model_->cellText(t, row, 1).left(kDisplayNameLength);
        if (!name.trimmed().isEmpty()) model_->grid(t)->setData(model_->grid(t)->index(row, 2), name);
    }
    // The lists show the line's codes; showing them writes nothing.
    for (int l = 0; l < 4; ++l) {
        const int column = ColumnOfList(t, l);
        if (column < 0) continue;
        const std::optional<double> v = readNumber(model_->cellText(t, row, column));
        const int index = v ? list(l)->findData(int(*v)) : -1;
        if (index < 0 && !model_->profile().frameCaption) continue;  // the 20-item editor keeps its entry
        const QSignalBlocker block(list(l));
        list(l)->setCurrentIndex(index);
    }
    if (cur.column() == 1 || cur.column() == 2)
        OpenIme(this);
    else
        CloseIme(this);
    if (model_->profile().frameCaption) {
        Frame1->setTitle(model_->cellText(t, row, 1));
        ui::setForeColor(Frame1, TabSide(t) == 0 ? QColor(0, 0, 128) : QColor(192, 64, 0));
    }
}

void FrmKyuyoMeisaiBase::chooseCode(int l) {
    const int t = tab();
    const int column = ColumnOfList(t, l);
    if (column < 0) return;  // the attendance list on a bonus tab
    QComboBox* box = list(l);
    QTableView* grid = DBGrid1[t];
    const QModelIndex cur = grid->currentIndex();
    if (box->currentIndex() >= 0 && cur.isValid()) model_->setCode(t, cur.row(), column, box->currentData().toInt());
    grid->setFocus();
}

void FrmKyuyoMeisaiBase::commitPending() {
    if (QWidget* w = window()->focusWidget(); w && isAncestorOf(w)) w->clearFocus();
}

void FrmKyuyoMeisaiBase::closeEvent(QCloseEvent* event) {
    commitPending();
    unloadStep();
    event->accept();
    // By 閉じる or by the close box alike, the way back leads to the hub (a window of the frame).
    if (!FrameClosing() && FrameArea()) OpenForm(u"FrmKakusyu"_s);
}

bool FrmKyuyoMeisaiBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        for (int t = 0; t < 4; ++t)
            if (watched == DBGrid1[t] && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
                rowSync(t, DBGrid1[t]->currentIndex().column());
                return false;
            }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            for (int l = 0; l < 4; ++l)
                if (watched == list(l)) {
                    chooseCode(l);
                    return true;
                }
    }
    return QWidget::eventFilter(watched, event);
}

FrmKyuyoMeisai_24_ITEM::FrmKyuyoMeisai_24_ITEM(QWidget* parent)
    : FrmKyuyoMeisaiBase(u"FrmKyuyoMeisai_24_ITEM"_s, MeisaiProfile24(readCount()), parent) {}

FrmKyuyoMeisai::FrmKyuyoMeisai(QWidget* parent) : FrmKyuyoMeisaiBase(u"FrmKyuyoMeisai"_s, MeisaiProfile20(), parent) {}

}  // namespace pelkan::items
