// The pay and attendance item settings screen: item grids, pick lists, formula boxes, unit-price rules.
#include "items/FrmKyuyoKintai.h"

#include "items/CheckedCellDelegate.h"
#include "items/ItemPrints.h"

#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "platform/text/HalfWidth.h"
#include "platform/ui/Colors.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::items {

namespace {

const int kTabWidth = 6828, kTabWidthRules = 12855;

// The rules in the order of the page's lines, with the rounding list each uses.
struct RuleLine {
    int id;
    int hasuList;
    const char* condition;
};
const RuleLine kDaily[3] = {{1, 0, "1：俸給(8H)"}, {2, 1, "2：賃金"}, {5, 4, "3：俸給(10H)"}};
const RuleLine kOvertime[3] = {{3, 2, "1：俸給(8H)"}, {4, 3, "2:賃金"}, {6, 5, "3：俸給(10H)"}};
// Enter in a rounding list goes on to the next rule of the page: 1, 2, 5, 3, 4, 6, 1.
const int kNextRule[7] = {0, 2, 5, 4, 6, 1, 3};

void fillList(QComboBox* box, const CodeList& codes) {
    const QSignalBlocker block(box);
    box->clear();
    for (const CodeEntry& e : codes) box->addItem(e.label, e.code);
}

}  // namespace

FrmKyuyoKintai::FrmKyuyoKintai(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FrmKyuyoKintai"_s);
    setWindowTitle(u"給与・勤怠項目の設定"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    try {
        GetMeisaiCount();  // stores MeisaiSu
    } catch (const jet::JetError&) {
        // The count stays as it was; the screen opens with what it has.
    }
    model_ = new KyuyoKintaiModel(dbs().DbKyuyo, sharedSettings().MeisaiSu, this);
    connect(model_, &KyuyoKintaiModel::refused, this, [](const QString& m) { ShowRefusal(m); });

    SSTab1 = new QTabWidget(this);
    const char* tabs[3] = {"給与支給登録", "給与控除登録", "勤怠項目登録"};
    const char* titles[3] = {"給与[支給]項目の登録", "給与[控除]項目の登録", "勤怠項目の登録"};
    for (int g = 0; g < 3; ++g) {
        auto* page = new QWidget;
        auto* lay = new QVBoxLayout(page);
        lay->addWidget(new QLabel(QString::fromUtf8(titles[g])));
        auto* grid = new QTableView;
        grid->setObjectName(u"DBGrid1_%1"_s.arg(g));
        SetupItemGrid(grid);
        grid->setItemDelegate(new CheckedCellDelegate(grid, [this, g](const QModelIndex& i, const QString& text) {
            bool keep = false;
            cellEdited(g, i.row(), i.column(), text, &keep);
            return keep;
        }));
        grid->installEventFilter(this);
        DBGrid1[g] = grid;
        lay->addWidget(grid);
        SSTab1->addTab(page, QString::fromUtf8(tabs[g]));
    }
    SSTab1->addTab(makeRulesPage(), u"単価算出条件"_s);

    Frame1 = new QGroupBox(this);
    auto* fl = new QVBoxLayout(Frame1);
    Text1 = new QPlainTextEdit;
    Text1->setReadOnly(true);
    fl->addWidget(Text1);
    for (int i = 0; i < 3; ++i) {
        HLPTitle[i] = new QLabel;
        CmbTitle[i] = new QComboBox;
        CmbTitle[i]->setObjectName(u"CmbTitle%1"_s.arg(i + 1));
        fl->addWidget(HLPTitle[i]);
        fl->addWidget(CmbTitle[i]);
        connect(CmbTitle[i], &QComboBox::activated, this, [this, i](int index) { chooseCode(i, index); });
    }

    auto* siki = new QHBoxLayout;
    LblSiki[2] = new QLabel(u"式"_s);
    siki->addWidget(LblSiki[2]);
    for (int i = 0; i < 2; ++i) {
        TxtSiki[i] = new QLineEdit;
        TxtSiki[i]->setObjectName(u"TxtSiki%1"_s.arg(i));
        connect(TxtSiki[i], &QLineEdit::editingFinished, this, [this, i] { formulaEdited(i); });
        siki->addWidget(TxtSiki[i]);
    }
    LblSiki[0] = new QLabel(u"@の後に項目番号を付加すると登録項目名で計算します．"_s);
    LblSiki[1] = new QLabel(u"【例】(K1 + K2) * 1.25"_s);

    CmdPrintKyuyo = new QPushButton(u"給与印刷"_s);
    CmdPrintKintai = new QPushButton(u"勤怠印刷"_s);
    CmdEnd = new QPushButton(u"閉じる"_s);
    connect(CmdPrintKyuyo, &QPushButton::clicked, this, [this] { commitPending(); Q_EMIT printRequested(0); });
    connect(CmdPrintKintai, &QPushButton::clicked, this, [this] { commitPending(); Q_EMIT printRequested(1); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CloseForm(this); });

    auto* top = new QGridLayout(this);
    top->addWidget(SSTab1, 0, 0);
    top->addWidget(Frame1, 0, 1);
    top->addLayout(siki, 1, 0, 1, 2);
    top->addWidget(LblSiki[0], 2, 0, 1, 2);
    top->addWidget(LblSiki[1], 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdPrintKyuyo);
    buttons->addWidget(CmdPrintKintai);
    buttons->addWidget(CmdEnd);
    top->addLayout(buttons, 4, 0, 1, 2);

    // Opening: each step on its own, a failing one is skipped.
    CenterForm(this);
    MaximizeReportWindow(Report1);
    connect(this, &FrmKyuyoKintai::printRequested, this, [this](int list) {
        RunItemPrint(list == 0 ? ItemPrint::KyuyoToroku : ItemPrint::Kintai, Report1);
    });
    Frame1->setTitle(QString());
    Text1->setPlainText(model_->helpText());
    model_->open();
    const int widths[3][6] = {{945, 1545, 945, 960, 390, 0}, {960, 1530, 975, 960, 735, 0}, {960, 1455, 1050, 960, 960, 945}};
    for (int g = 0; g < 3; ++g) {
        DBGrid1[g]->setModel(model_->grid(ItemPage(g)));
        for (int c = 0; c < 6; ++c)
            if (widths[g][c] > 0) DBGrid1[g]->setColumnWidth(c, ui::twipsToPixels(widths[g][c]));
        connect(DBGrid1[g]->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, g](const QModelIndex&, const QModelIndex& previous) { rowSync(g, previous.column()); });
    }
    fillLists(false);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int p) { showPage(p); });
    showPage(0);
    model_->showTankaJoken();
    showRules();
}

int FrmKyuyoKintai::page() const { return SSTab1->currentIndex(); }

QWidget* FrmKyuyoKintai::makeRulesPage() {
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    const auto frame = [&](const char* caption, const RuleLine (&lines)[3], const char* base) {
        auto* box = new QGroupBox(QString::fromUtf8(caption));
        auto* g = new QGridLayout(box);
        for (int r = 0; r < 3; ++r) {
            const RuleLine& l = lines[r];
            int col = 0;
            g->addWidget(new QLabel(QString::fromUtf8(l.condition)), r, col++);
            g->addWidget(new QLabel(QString::fromUtf8(base)), r, col++);
            const char* between[4] = {"／", "＋", "）×", ""};
            for (int b = 0; b < 4; ++b) {
                auto* e = new QLineEdit;
                e->setObjectName(u"Suti%1_%2"_s.arg(l.id).arg(b));
                e->setAlignment(Qt::AlignRight);
                // A number box as wide as its figures: twelve boxes side by side in the tab's width.
                e->setMaximumWidth(ui::twipsToPixels(1200));
                ui::installAmountKeyFilter(e);
                e->installEventFilter(this);
                ui::OnEntry(
                    // Entered as every amount box is: the figure shown selected, so that what
                    // is typed replaces it (1.00 then 160 is 160, never 1.0016).
                    e, [e](QWidget*) { ui::SelectOnEntry(e, ui::Retype::ReplaceUntilTyped); },
                    [e](QWidget*) {
                        if (const std::optional<Currency> v = readAmount(e->text())) e->setText(FormatTankaValue(*v));
                    });
                Suti[l.id - 1][b] = e;
                g->addWidget(e, r, col++);
                if (*between[b]) g->addWidget(new QLabel(QString::fromUtf8(between[b])), r, col++);
            }
            g->addWidget(new QLabel(u"１円未満端数処理"_s), r, col++);
            auto* hasu = new QComboBox;
            hasu->setObjectName(u"CmbHasu%1"_s.arg(l.hasuList));
            hasu->addItems({u"なし"_s, u"切り上げ"_s, u"切り捨て"_s, u"四捨五入"_s});
            hasu->installEventFilter(this);
            CmbHasu[l.hasuList] = hasu;
            g->addWidget(hasu, r, col++);
        }
        lay->addWidget(box);
    };
    frame("日額単価", kDaily, "（ 本給 ×");
    frame("残業単価", kOvertime, "（残業集計額×");
    lay->addWidget(new QLabel(u"各単価の設定は，基本データ登録で設定します。"_s));
    lay->addStretch();
    return page;
}

bool FrmKyuyoKintai::isRuleBox(const QLineEdit* e) const {
    for (const auto& rule : Suti)
        if (std::ranges::find(rule, e) != rule.end()) return true;
    return false;
}

int FrmKyuyoKintai::hasuList(int id) const {
    for (const RuleLine* set : {kDaily, kOvertime})
        for (int i = 0; i < 3; ++i)
            if (set[i].id == id) return set[i].hasuList;
    return 0;
}

void FrmKyuyoKintai::showRules() {
    for (int id = 1; id <= kTankaRuleCount; ++id) {
        for (int b = 0; b < 4; ++b) Suti[id - 1][b]->setText(model_->rule(id).suti[b]);
        CmbHasu[hasuList(id)]->setCurrentIndex(model_->rule(id).hasu);
    }
}

void FrmKyuyoKintai::takeRules() {
    for (int id = 1; id <= kTankaRuleCount; ++id) {
        for (int b = 0; b < 4; ++b) model_->rule(id).suti[b] = Suti[id - 1][b]->text();
        model_->rule(id).hasu = CmbHasu[hasuList(id)]->currentIndex();
    }
}

bool FrmKyuyoKintai::saveRules() {
    takeRules();
    QString why;
    switch (model_->saveTankaJoken(&why, [](const QString& q) { return AskYesNo(q) == ui::vbYes; })) {
    case KyuyoKintaiModel::RulesSaved::Yes: return true;
    case KyuyoKintaiModel::RulesSaved::TheirsShown: showRules(); break;
    case KyuyoKintaiModel::RulesSaved::Refused: ShowMsg(why); break;
    }
    SSTab1->setCurrentIndex(3);
    return false;
}

void FrmKyuyoKintai::fillLists(bool kintai) {
    HLPTitle[0]->setText(u"入力区分"_s);
    HLPTitle[1]->setText(kintai ? u"表示区分"_s : u"残業計算区分"_s);
    HLPTitle[2]->setText(u"勤怠種別"_s);
    fillList(CmbTitle[0], kintai ? KintaiNyuryokuCodes() : KyuyoNyuryokuCodes());
    fillList(CmbTitle[1], kintai ? HyojiCodes() : ZangyoCodes());
    fillList(CmbTitle[2], KintaiSyubetuCodes());
    HLPTitle[2]->setVisible(kintai);
    CmbTitle[2]->setVisible(kintai);
}

void FrmKyuyoKintai::showPage(int p) {
    if (SSTab1->currentIndex() != p) {
        SSTab1->setCurrentIndex(p);  // comes back here through the tab's signal
        return;
    }
    const int width = p == 3 ? kTabWidthRules : kTabWidth;
    SSTab1->setMinimumWidth(ui::twipsToPixels(width));
    Frame1->setVisible(p != 3);
    if (p == 3) {
        Suti[0][0]->setFocus();
        return;
    }
    fillLists(p == 2);
    for (QLabel* l : LblSiki) l->setVisible(p != 2);
    TxtSiki[0]->setVisible(p == 0);
    TxtSiki[1]->setVisible(p == 1);
    QTableView* grid = DBGrid1[p];
    grid->setFocus();
    const QModelIndex first = grid->model()->index(0, 1);
    if (!first.isValid()) return;
    if (grid->currentIndex() == first)
        rowSync(p, 0);
    else
        grid->setCurrentIndex(first);  // the row sync follows through the selection model
}

void FrmKyuyoKintai::rowSync(int g, int previousColumn) {
    QTableView* grid = DBGrid1[g];
    const QModelIndex cur = grid->currentIndex();
    if (!cur.isValid()) return;
    const int lastColumn = g == 2 ? 5 : 4;
    if (cur.column() == 0 && previousColumn != lastColumn) {
        grid->setCurrentIndex(cur.sibling(cur.row(), 1));
        return;
    }
    const ItemPage page = ItemPage(g);
    const int row = cur.row();
    if (g == 2 && cur.column() == 2 && model_->cellText(page, row, 2).trimmed().isEmpty()) {
        const QString name = model_->cellText(page, row, 1).left(8);
        if (!name.isEmpty()) model_->setCell(page, row, 2, name);
    }
    // The pick lists show the row's codes. A list that changes its entry writes that code into
    // the row, as a choice would (an empty cell gets 0), except 単価の金額入力, which is typed.
    const auto follow = [&](QComboBox* box, int column, bool unitPrice) {
        const std::optional<double> v = readNumber(model_->cellText(page, row, column));
        int index = 0;
        if (v) {
            const int code = unitPrice && *v > 10 ? 11 : int(*v);
            index = box->findData(code);
            if (index < 0 || *v != std::floor(*v)) return;
        }
        if (index == box->currentIndex()) return;
        {
            const QSignalBlocker block(box);
            box->setCurrentIndex(index);
        }
        const int code = box->itemData(index).toInt();
        if (!(unitPrice && code == 11)) model_->setCode(page, row, column, code);
    };
    follow(CmbTitle[0], g == 2 ? 3 : 2, g != 2);
    follow(CmbTitle[1], g == 2 ? 4 : 3, false);
    if (g == 2) follow(CmbTitle[2], 5, false);
    if (cur.column() == 1)
        OpenIme(this);
    else
        CloseIme(this);
    Frame1->setTitle(model_->cellText(page, row, 1));
    if (g < 2) {
        ui::setForeColor(Frame1, g == 0 ? QColor(0, 0, 128) : QColor(192, 64, 0));
    }
    if (g < 2) {
        const QSignalBlocker block(TxtSiki[g]);
        TxtSiki[g]->setText(model_->cellText(page, row, 4));
    }
}

void FrmKyuyoKintai::chooseCode(int list, int index) {
    const int p = page();
    if (p > 2) return;
    QTableView* grid = DBGrid1[p];
    const QModelIndex cur = grid->currentIndex();
    if (!cur.isValid()) return;
    const int code = CmbTitle[list]->itemData(index).toInt();
    // A unit-price entry is typed, not chosen: the choice only hands the focus back.
    if (!(p < 2 && list == 0 && code == 11)) model_->setCode(ItemPage(p), cur.row(), p == 2 ? 3 + list : 2 + list, code);
    grid->setFocus();
}

void FrmKyuyoKintai::formulaEdited(int box) {
    QTableView* grid = DBGrid1[box];
    const QModelIndex cur = grid->currentIndex();
    if (!cur.isValid()) return;
    const QString text = TxtSiki[box]->text();
    if (text == model_->cellText(ItemPage(box), cur.row(), 4)) return;
    const CellCheck c = model_->setCell(ItemPage(box), cur.row(), 4, text);
    if (!c.accepted) {
        if (!c.message.isEmpty()) ShowMsg(c.message);
        // Back into the box, unless the user has mended the formula meanwhile.
        QTimer::singleShot(0, TxtSiki[box], [e = TxtSiki[box]] {
            if (!CheckItemFormula(e->text()).isEmpty()) ui::KeepRefused(e);
        });
    }
}

void FrmKyuyoKintai::cellEdited(int g, int row, int column, const QString& text, bool* keepEditing) {
    const CellCheck c = model_->setCell(ItemPage(g), row, column, text);
    if (!c.accepted) {
        if (!c.message.isEmpty()) ShowMsg(c.message);
        *keepEditing = true;
        return;
    }
    if (c.select) {
        const int list = (g == 2) ? column - 3 : column - 2;
        if (list >= 0 && list < 3) {
            const QSignalBlocker block(CmbTitle[list]);
            const int i = CmbTitle[list]->findData(*c.select);
            if (i >= 0) CmbTitle[list]->setCurrentIndex(i);
        }
    }
    if (g < 2 && column == 4) {
        const QSignalBlocker block(TxtSiki[g]);
        TxtSiki[g]->setText(model_->cellText(ItemPage(g), row, 4));
    }
    if (c.toFormula && g < 2) QTimer::singleShot(0, TxtSiki[g], [e = TxtSiki[g]] { e->setFocus(); });
}

void FrmKyuyoKintai::commitPending() {
    // Leaving the editors makes them hand their text over, checked, to the rows.
    if (QWidget* w = focusWidget(); w && isAncestorOf(w)) w->clearFocus();
    for (int i = 0; i < 2; ++i)
        if (TxtSiki[i]->isVisible() || TxtSiki[i]->isModified()) formulaEdited(i);
}

void FrmKyuyoKintai::closeEvent(QCloseEvent* event) {
    commitPending();
    if (!saveRules()) {
        event->ignore();
        return;
    }
    event->accept();
    // By 閉じる or by the close box alike, the way back leads to the hub (a window of the frame).
    if (!FrameClosing() && FrameArea()) OpenForm(u"FrmKakusyu"_s);
}

bool FrmKyuyoKintai::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        for (int g = 0; g < 3; ++g)
            if (watched == DBGrid1[g] && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
                const QModelIndex cur = DBGrid1[g]->currentIndex();
                rowSync(g, cur.column());
                return false;
            }
        // A rule box reads a full-width digit, comma or point as the key it shows; the numeric
        // filter behind this one then sees only what it takes.
        if (auto* e = qobject_cast<QLineEdit*>(watched); e && isRuleBox(e) && !key->text().isEmpty()) {
            const QString narrow = text::narrowAscii(key->text());
            if (narrow != key->text()) {
                if (std::ranges::all_of(narrow, [](QChar c) { return ui::isAmountKey(c.unicode()); })) e->insert(narrow);
                return true;
            }
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter) {
            for (int id = 1; id <= kTankaRuleCount; ++id) {
                for (int b = 0; b < 4; ++b)
                    if (watched == Suti[id - 1][b]) {
                        if (b < 3)
                            Suti[id - 1][b + 1]->setFocus();
                        else
                            CmbHasu[hasuList(id)]->setFocus();
                        return id != 6;
                    }
                if (watched == CmbHasu[hasuList(id)]) {
                    Suti[kNextRule[id] - 1][0]->setFocus();
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}


}  // namespace pelkan::items
