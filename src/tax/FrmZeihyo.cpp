#include "tax/FrmZeihyo.h"

#include "common/Databases.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/OtherClerkGrid.h"
#include "platform/text/HalfWidth.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ColumnHeadings.h"
#include "platform/ui/EntrySelection.h"
#include "tax/TaxReaders.h"

#include <QCloseEvent>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace pelkan::tax {

namespace {

// Refuses, as it is typed, a text that its settings column cannot hold.
class BoxValidator : public QValidator {
public:
    BoxValidator(BoxKind kind, QObject* parent) : QValidator(parent), kind_(kind) {}
    State validate(QString& input, int&) const override {
        // Digits typed with the input method on are the digits they show.
        input = text::narrowAscii(input);
        switch (checkTyped(kind_, input)) {
        case TypedState::Acceptable: return Acceptable;
        case TypedState::Intermediate: return Intermediate;
        case TypedState::Invalid: break;
        }
        return Invalid;
    }

private:
    BoxKind kind_;
};

const QString kFormulaColumn = u"計算式"_s;

// The 万円 rows of the year-end deduction tab: the note in parentheses before the box.
const char16_t* const kGakuNotes[9] = {u"（一人当たり）", u"（一人当たり）", u"（一人当たり）", u"（各該当）", u"", u"",
                                       u"（一人当たり）", u"（一人当たり）", u"（一人当たり）"};

}  // namespace

// ---- window

FrmZeihyoBase::FrmZeihyoBase(ZeihyoVersion version, const ZeihyoContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    const ZeihyoProfile profile = zeihyoProfile(version, context.processingYear);
    setObjectName(zeihyoFormName(version));
    setWindowTitle(kZeihyoCaption);
    setAttribute(Qt::WA_DeleteOnClose);  // the editor keeps nothing between two openings
    rows_ = std::make_unique<DeductionSettings>(*context_.db, *context_.rsWork,
                                                [](const QString& q) { return AskYesNo(q) == ui::vbYes; });
    editor_ = std::make_unique<ZeihyoEditor>(profile, *rows_);

    CmdSyurui = new ui::ControlArray<QPushButton>(this);
    SyoriTab = new ui::ControlArray<QTabWidget>(this);
    KyuyoDB = new ui::ControlArray<ui::RecordGridView>(this);
    SyoyoDB = new ui::ControlArray<ui::RecordGridView>(this);
    NenchoDB = new ui::ControlArray<ui::RecordGridView>(this);
    TxtGaku = new ui::ControlArray<QLineEdit>(this);

    auto* top = new QHBoxLayout;
    const QStringList kinds{u"給　　与"_s, u"賞　 与"_s, u"年末調整"_s};
    for (int k = 0; k < 3; ++k) {
        auto* b = new QPushButton(kinds[k], this);
        b->setObjectName(u"CmdSyurui_%1"_s.arg(k));
        CmdSyurui->add(k, b);
        top->addWidget(b);
    }
    top->addStretch();
    CmdEnd = new QPushButton(u"閉じる"_s, this);
    CmdEnd->setObjectName(u"CmdEnd"_s);
    top->addWidget(CmdEnd);

    // Grids, on the database the shared handle has open.
    for (int g = 0; g < kZeihyoGridCount; ++g) {
        const auto id = ZeihyoGrid(g);
        const GridLayout& layout = profile.layout(id);
        QList<ui::RecordsetColumn> columns;
        for (int c = 0; c < layout.columns.size(); ++c)
            columns.append({layout.columns[c].field, layout.columns[c].format, layout.captions.value(c)});
        auto* model = new ui::RecordsetTableModel(*context_.db, profile.table(id), columns);
        model->setReadOnly(profile.readOnly(id));
        // A band's formula is checked as it is typed, as the withholding calculation reads it,
        // so no month finds it broken later.
        for (int c = 0; c < layout.columns.size(); ++c)
            if (layout.columns[c].field == kFormulaColumn)
                model->setCellCheck(c, [caption = columns[c].caption](const QString& typed) {
                    const QString why = checkKaisaFormula(typed);
                    return why.isEmpty() ? QString() : u"「"_s + caption + u"」に誤りがあります．\n"_s + why;
                });
            else if (isPercentColumn(columns[c].caption))
                model->setCellCheck(c, [caption = columns[c].caption](const QString& typed) { return checkPercent(caption, typed); });
        // Another clerk's save or removal of a band since the grid read it is asked about, the band
        // named by its tab, table, line and first columns as the grid shows them.
        QString where = kZeihyoCaption + u"（"_s + zeihyoTabCaptions(zeihyoGridPage(id)).value(zeihyoGridTab(id));
        if (!layout.title.isEmpty()) where += u"・"_s + layout.title;
        where += u"）"_s;
        QStringList formats;
        for (const GridColumn& c : layout.columns) formats << c.format;
        AskOtherClerkOnRows(*model, [where, formats](const ui::OtherClerkRow& r) {
            return OtherClerkRowLabel(where + u"の%1行目"_s.arg(r.row + 1), r, formats);
        });
        grids_[g] = new ui::RecordGridView(model, zeihyoGridIsSalary(id), this);
        connect(grids_[g], &ui::RecordGridView::refused, this, [](const QString& m) { ShowRefusal(m); });
    }
    // A change stored in a withholding or year-end grid marks those rows as made for this
    // version's years, so that no month or year-end of another period is taxed by them. The
    // step table 年調計算基準額 serves every year and records nothing.
    if (const std::optional<TablePeriod> period = zeihyoUnprefixedPeriod(profile.version)) {
        const auto record = [this, p = *period] {
            try {
                RecordUnprefixedPeriod(*context_.db, p);
            } catch (const jet::JetError& e) {
                ShowRefusal(u"税表の対象年を記録できませんでした。\r\n"_s + e.text());
            }
        };
        for (ZeihyoGrid g : {ZeihyoGrid::KyuyoDB0, ZeihyoGrid::KyuyoDB1, ZeihyoGrid::KyuyoDB2, ZeihyoGrid::SyoyoDB0,
                             ZeihyoGrid::SyoyoDB1, ZeihyoGrid::NenchoDB1, ZeihyoGrid::DBGrid1}) {
            const ui::RecordsetTableModel* m = grids_[int(g)]->recordsetModel();
            connect(m, &QAbstractItemModel::dataChanged, this, record);
            connect(m, &QAbstractItemModel::rowsRemoved, this, record);
        }
    }
    KyuyoDB->add(0, grids_[int(ZeihyoGrid::KyuyoDB0)]);
    KyuyoDB->add(1, grids_[int(ZeihyoGrid::KyuyoDB1)]);
    KyuyoDB->add(2, grids_[int(ZeihyoGrid::KyuyoDB2)]);
    SyoyoDB->add(0, grids_[int(ZeihyoGrid::SyoyoDB0)]);
    SyoyoDB->add(1, grids_[int(ZeihyoGrid::SyoyoDB1)]);
    NenchoDB->add(0, grids_[int(ZeihyoGrid::NenchoDB0)]);
    NenchoDB->add(1, grids_[int(ZeihyoGrid::NenchoDB1)]);
    DBGrid1 = grids_[int(ZeihyoGrid::DBGrid1)];
    const char* gridNames[] = {"KyuyoDB_0", "KyuyoDB_1", "KyuyoDB_2", "SyoyoDB_0",
                               "SyoyoDB_1", "NenchoDB_0", "NenchoDB_1", "DBGrid1"};
    for (int g = 0; g < kZeihyoGridCount; ++g) grids_[g]->setObjectName(QString::fromLatin1(gridNames[g]));

    TxtKoKojo = settingsBox(BoxKind::Yen, u"TxtKoKojo"_s);
    TxtOtuKojo = settingsBox(BoxKind::Yen, u"TxtOtuKojo"_s);
    TxtOtuSyu = settingsBox(BoxKind::Factor, u"TxtOtuSyu"_s);
    TxtOtuJu = settingsBox(BoxKind::Factor, u"TxtOtuJu"_s);
    for (int i = 0; i < 9; ++i) TxtGaku->add(i, settingsBox(BoxKind::Man, u"TxtGaku_%1"_s.arg(i)));

    // Pages and their tabs.
    auto labelled = [this](const QString& label, QLineEdit* box, const QString& after = {}) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(label, this));
        row->addWidget(box);
        if (!after.isEmpty()) row->addWidget(new QLabel(after, this));
        row->addStretch();
        return row;
    };
    pages_ = new QStackedWidget(this);
    for (int p = 0; p < kZeihyoPageCount; ++p) {
        auto* tabs = new QTabWidget(this);
        tabs->setObjectName(u"SyoriTab_%1"_s.arg(p));
        SyoriTab->add(p, tabs);
        pages_->addWidget(tabs);
    }
    {
        auto* kou = new QWidget(this);
        auto* v = new QVBoxLayout(kou);
        v->addWidget(gridBlock(ZeihyoGrid::KyuyoDB0), 1);
        v->addWidget(gridBlock(ZeihyoGrid::KyuyoDB2), 1);
        v->addLayout(labelled(kouKojoCaption(context.processingYear), TxtKoKojo));
        auto* otsu = new QWidget(this);
        auto* w = new QVBoxLayout(otsu);
        w->addWidget(gridBlock(ZeihyoGrid::KyuyoDB1), 1);
        w->addLayout(labelled(u"控除額（基礎）"_s, TxtOtuKojo));
        w->addLayout(labelled(u"乙主賃掛率"_s, TxtOtuSyu));
        w->addLayout(labelled(u"乙従賃掛率"_s, TxtOtuJu));
        const QStringList t = zeihyoTabCaptions(ZeihyoPage::Kyuyo);
        (*SyoriTab)[0]->addTab(kou, t[0]);
        (*SyoriTab)[0]->addTab(otsu, t[1]);
    }
    {
        const QStringList t = zeihyoTabCaptions(ZeihyoPage::Syoyo);
        (*SyoriTab)[1]->addTab(gridBlock(ZeihyoGrid::SyoyoDB0), t[0]);
        (*SyoriTab)[1]->addTab(gridBlock(ZeihyoGrid::SyoyoDB1), t[1]);
    }
    {
        auto* kijun = new QWidget(this);
        auto* v = new QHBoxLayout(kijun);
        v->addWidget(gridBlock(ZeihyoGrid::NenchoDB0), 1);
        v->addWidget(gridBlock(ZeihyoGrid::NenchoDB1), 1);
        auto* gaku = new QWidget(this);
        auto* g = new QGridLayout(gaku);
        for (int i = 0; i < 9; ++i) {
            g->addWidget(new QLabel(nenchoKisoBoxes()[i].label, this), i, 0);
            g->addWidget(new QLabel(QString::fromUtf16(kGakuNotes[i]), this), i, 1);
            g->addWidget((*TxtGaku)[i], i, 2);
            g->addWidget(new QLabel(u"万円"_s, this), i, 3);
        }
        g->setRowStretch(9, 1);
        const QStringList t = zeihyoTabCaptions(ZeihyoPage::Nencho);
        (*SyoriTab)[2]->addTab(kijun, t[0]);
        (*SyoriTab)[2]->addTab(gaku, t[1]);
        (*SyoriTab)[2]->addTab(gridBlock(ZeihyoGrid::DBGrid1), t[2]);
    }
    for (int p = 0; p < kZeihyoPageCount; ++p)
        connect((*SyoriTab)[p], &QTabWidget::currentChanged, this, [this, p](int tab) {
            if (tab >= 0) editor_->setTab(ZeihyoPage(p), tab);
        });

    LblHelp = new QLabel(this);
    LblHelp->setObjectName(u"LblHelp"_s);
    if (profile.showHint)
        LblHelp->setText(zeihyoHintLines().join(u'\n'));
    else
        LblHelp->hide();

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(pages_, 1);
    root->addWidget(LblHelp);

    // Enter moves on: through the 万円 boxes in a ring, and from each salary box to the next
    // control of its tab (TxtOtuKojo to TxtOtuSyu, the next box beside it).
    enterNext_ = {{TxtKoKojo, KyuyoDB->value(2)}, {TxtOtuKojo, TxtOtuSyu}, {TxtOtuSyu, TxtOtuJu}, {TxtOtuJu, KyuyoDB->value(1)}};
    for (int i = 0; i < 9; ++i) enterNext_.insert((*TxtGaku)[i], (*TxtGaku)[(i + 1) % 9]);

    connect(CmdSyurui, &ui::ControlArrayBase::clicked, this, [this](int k) { CmdSyurui_Click(k); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });

    resize(820, 600);
    CenterForm(this);
    // The salary page, as by a click, then the grids read their tables.
    CmdSyurui_Click(0);
    for (ui::RecordGridView* g : grids_) g->recordsetModel()->refresh();
    for (int g = 0; g < kZeihyoGridCount; ++g) {
        if (auto* note = findChild<QLabel*>(u"Note_%1"_s.arg(g))) {
            note->setText(grids_[g]->recordsetModel()->error());
            note->setVisible(!note->text().isEmpty());
        }
    }
}

FrmZeihyoBase::~FrmZeihyoBase() = default;

QWidget* FrmZeihyoBase::gridBlock(ZeihyoGrid g) {
    const GridLayout& layout = editor_->profile().layout(g);
    QWidget* block = layout.title.isEmpty() ? new QWidget(this) : new QGroupBox(layout.title, this);
    auto* v = new QVBoxLayout(block);
    // The unit stands on its own line, so the captions keep the grid's width over its columns.
    if (!layout.unit.isEmpty()) v->addWidget(new QLabel(layout.unit, block), 0, Qt::AlignRight);
    // The columns share the grid's width, so that none (扶養７人 of the bonus table) is left
    // beyond it; each caption stands over its own column.
    grids_[int(g)]->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grids_[int(g)]->horizontalHeader()->setStretchLastSection(false);
    grids_[int(g)]->horizontalHeader()->setMinimumSectionSize(24);  // nine columns fit the page's width
    auto* heads = new ui::ColumnHeadings(grids_[int(g)], block);
    heads->shareWidth();
    for (int c = 0; c < layout.captions.size(); ++c) heads->add(new QLabel(layout.captions[c]), c);
    v->addWidget(heads);
    v->addWidget(grids_[int(g)], 1);
    auto* note = new QLabel(block);  // why the table could not be shown
    note->setObjectName(u"Note_%1"_s.arg(int(g)));
    ui::setForeColor(note, ui::WarningRed());
    note->hide();
    v->addWidget(note);
    return block;
}

QLineEdit* FrmZeihyoBase::settingsBox(BoxKind kind, const QString& name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(140);
    box->setValidator(new BoxValidator(kind, box));
    box->installEventFilter(this);
    kinds_.insert(box, kind);
    ui::OnEntry(
        box, [box](QWidget*) { ui::SelectOnEntry(box); },
        [this, box](QWidget*) {
            // A fraction its column cannot keep is refused where it was typed, never rounded.
            if (const QString why = leaveRefusal(settingsOf(box), box->text()); !why.isEmpty()) {
                ShowMsg(why);
                ui::KeepRefused(box);
            } else {
                box->setText(leaveFormat(kinds_.value(box), box->text(), editor_->profile().factorLeaveFormat));
            }
        });
    return box;
}

bool FrmZeihyoBase::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && kinds_.contains(box)) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (QWidget* next = enterNext_.value(box)) next->setFocus(Qt::TabFocusReason);
                return true;  // swallowed
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

SettingsBox FrmZeihyoBase::settingsOf(QLineEdit* box) const {
    const qsizetype k = kyuyoBoxes().indexOf(box);
    if (k >= 0) return kyuyoFuyoBoxes()[k];
    return nenchoKisoBoxes().value(TxtGaku->members().indexOf(box));
}

bool FrmZeihyoBase::takeTypedValues() {
    for (ui::RecordGridView* g : grids_)
        if (!g->commitPending()) return false;  // refused: the cell is mended first
    if (editor_->rowOpen(ZeihyoPage::Kyuyo)) {
        editor_->kyuyoFuyo.clear();
        for (QLineEdit* b : kyuyoBoxes()) editor_->kyuyoFuyo << b->text();
    }
    if (editor_->rowOpen(ZeihyoPage::Nencho)) {
        editor_->nenchoKiso.clear();
        for (QLineEdit* b : TxtGaku->members()) editor_->nenchoKiso << b->text();
    }
    return true;
}

void FrmZeihyoBase::showState() {
    const ZeihyoPage page = editor_->page().value_or(ZeihyoPage::Kyuyo);
    for (int k = 0; k < 3; ++k) (*CmdSyurui)[k]->setEnabled(editor_->kindEnabled(ZeihyoPage(k)));
    for (int p = 0; p < kZeihyoPageCount; ++p) (*SyoriTab)[p]->setEnabled(p == int(page));
    pages_->setCurrentIndex(int(page));
    (*SyoriTab)[int(page)]->setCurrentIndex(editor_->tab(page));

    const bool kyuyo = editor_->rowOpen(ZeihyoPage::Kyuyo);
    const QList<QLineEdit*> kb = kyuyoBoxes();
    for (int i = 0; i < kb.size(); ++i) {
        kb[i]->setEnabled(kyuyo);
        if (page == ZeihyoPage::Kyuyo) kb[i]->setText(editor_->kyuyoFuyo.value(i));
    }
    const bool nencho = editor_->rowOpen(ZeihyoPage::Nencho);
    for (int i = 0; i < 9; ++i) {
        (*TxtGaku)[i]->setEnabled(nencho);
        if (page == ZeihyoPage::Nencho) (*TxtGaku)[i]->setText(editor_->nenchoKiso.value(i));
    }
}

void FrmZeihyoBase::CmdSyurui_Click(int index) {
    if (!takeTypedValues()) return;
    const StepResult r = editor_->choose(ZeihyoPage(index));
    showState();
    if (!r.message.isEmpty()) ShowMsg(r.message);
}

void FrmZeihyoBase::closeEvent(QCloseEvent* event) {
    if (!takeTypedValues()) {
        event->ignore();
        return;
    }
    const StepResult r = editor_->close();
    if (r.theirsShown) {
        // She looks at the other clerk's values before the window goes.
        showState();
        if (!r.message.isEmpty()) ShowMsg(r.message);
        event->ignore();
        return;
    }
    if (!r.ok) {
        // Nothing typed is thrown away unless the user says so.
        if (AskYesNo(r.message + u"\n\n入力した値を保存せずに閉じますか？"_s) != ui::vbYes) {
            event->ignore();
            return;
        }
        editor_->discard();
    }
    event->accept();
    // However it is closed, by 閉じる or by its close box, the editor leads back to the hub.
    if (FrameClosing()) return;
    if (context_.showHub) context_.showHub();
    else if (FrameArea()) OpenForm(u"FrmKakusyu"_s);  // a window of the frame
}

void FrmZeihyoBase::CmdEnd_Click() { CloseForm(this); }

void registerForms(std::function<int()> processingYear, std::function<void()> showHub) {
    auto context = [processingYear, showHub] {
        return ZeihyoContext{&dbs().DbKyuyo, &dbs().RsWork, processingYear ? processingYear() : 0, showHub};
    };
    FormRegistry::addVersion<FrmZeihyo>([context](QWidget* p) -> QWidget* { return new FrmZeihyo(context(), p); });
    FormRegistry::addVersion<FrmZeihyo_H19>([context](QWidget* p) -> QWidget* { return new FrmZeihyo_H19(context(), p); });
    FormRegistry::addVersion<FrmZeihyo_H25>([context](QWidget* p) -> QWidget* { return new FrmZeihyo_H25(context(), p); });
    FormRegistry::addVersion<FrmZeihyo_H27>([context](QWidget* p) -> QWidget* { return new FrmZeihyo_H27(context(), p); });
    FormRegistry::addVersion<FrmZeihyo_H28>([context](QWidget* p) -> QWidget* { return new FrmZeihyo_H28(context(), p); });
}

}  // namespace pelkan::tax
