// The year-end input screen's widgets (年末調整入力): a thin view over NenchoInput for every year version.
#include "yearend/input/FrmNen0.h"

#include "common/Databases.h"
#include "common/FormActivation.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/NameList.h"
#include "common/SharedSettings.h"
#include "monthly/ScreenParts.h"
#include "platform/ui/Colors.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/FunctionKeys.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"
#include "tax/LaterLaw.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace pelkan::yearend {

namespace {

using monthly::CaptionLabel;
using monthly::SunkenLabel;

constexpr int kXm = 2640;   // the middle column
constexpr int kXr = 8160;   // the right column
constexpr int kRow = 330;   // one line of boxes
constexpr int kWidth = 12120, kHeight = 9000;

QLabel* leftCaption(QWidget* parent, const QString& text, double l, double t, double w) {
    QLabel* c = CaptionLabel(parent, text, l, t, w);
    c->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return c;
}

QLabel* amountLabel(QWidget* parent, const QString& name, double l, double t, double w) {
    QLabel* x = SunkenLabel(parent, l, t, w);
    x->setObjectName(name);
    x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return x;
}

QString cell(const std::optional<qint64>& v) { return v ? formatYen(*v) : QString(); }

void setText(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

}  // namespace

FrmNen0Base::FrmNen0Base(const NenchoInputProfile& profile, const QString& formName, QWidget* parent)
    : QWidget(parent), TxtKingaku(this), TxtKyojuDate(this), TxtTekiyo(this), OptJukyo_1(this), OptJukyo_2(this),
      KeyFunc(this) {
    setObjectName(formName);
    setWindowTitle(profile.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    if (!profile.closeBox)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);  // closed by 閉じる only
    NenchoHooks hooks;
    hooks.showMsg = [](const QString& t) { ShowMsg(t); };
    hooks.ask = [](const QString& caption, const QString& t) {
        return ui::MsgBox(t, ui::MsgButtons::YesNo, ui::MsgIcon::Question, caption, 2) == ui::vbYes;
    };
    model_ = std::make_unique<NenchoInput>(dbs().DbKyuyo, dbs().DbSyokuin, profile, hooks);
    model_->holdPeriod(PeriodOf(sharedSettings()));
    build();
    connectHandlers();
    model_->Open();
    fillNameList();
    push();
    CenterForm(this);
    TxtId->setFocus();
    Timer1->start();
    // A year whose law differs from the rules the program holds is said once, at the opening.
    CheckOnEachActivation(
        this, [] { return true; },
        [] {
            const SharedSettings& s = sharedSettings();
            if (const QString notice = tax::LaterLawNotice(tax::LawTask::Yearend, s.GenzaiNendo, 12); !notice.isEmpty())
                ShowMsg(notice);
        });
}

FrmNen0Base::~FrmNen0Base() = default;

FrmNen0_R2::FrmNen0_R2(QWidget* parent) : FrmNen0Base(ProfileR2(), kFormName, parent) {}

// ---- the controls ----

void FrmNen0Base::placeHeaderFrame(const HeaderFrame& g) {
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(u"Frame1"_s);
    ui::placeTwips(Frame1, kXm, g.frameTop, g.width, g.frameHeight);
    const std::pair<QString, QLabel*> rows[] = {
        {u"所属名"_s, TxtSyozoku}, {u"配属名"_s, TxtHaizoku}, {u"氏　名"_s, TxtName}};
    for (int r = 0; r < 3; ++r) {
        const int y = g.firstRow + r * g.rowStep;
        leftCaption(Frame1, rows[r].first, 120, y, 720);
        QLabel* value = rows[r].second;
        value->setParent(Frame1);
        ui::placeTwips(value, 840, y, std::min(4200, g.width - 960), g.rowHeight);
        value->show();
    }
    DispId->setParent(Frame1);
    DispId->hide();
}

// Made group by group in the order of the focus: the picker, the year block, the declarations.
void FrmNen0Base::build() {
    buildNamePicker();
    buildShownEmployee();
    const int panelTop = buildPayGrid();
    const int tokugenTop = buildResultsPanel(panelTop);
    buildRemarks(buildTokugen(tokugenTop));
    buildDeclarations();
    buildFunctionKeys();

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    ui::resizeFormTwips(this, kWidth, kHeight);
    setMinimumSize(ui::twipsToPixels(kWidth), ui::twipsToPixels(kHeight));
    // A fixed dialog window: the frame does not let it be resized.
    setMaximumSize(minimumSize());
}

QLineEdit* FrmNen0Base::amountBox(int i, QWidget* parent, double leftTw, double topTw, double widthTw) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(u"TxtKingaku_%1"_s.arg(i));
    b->setAlignment(Qt::AlignRight);
    ui::placeTwips(b, leftTw, topTw, widthTw, 315);
    CloseIme(b);
    TxtKingaku.add(i, b);
    b->setVisible(model_->profile().kingakuShown[i]);
    return b;
}

// The employee picker; made first so that it holds the focus when the screen opens.
void FrmNen0Base::buildNamePicker() {
    Frame3 = new QGroupBox(u"　     氏名リスト    　"_s, this);
    ui::placeTwips(Frame3, 120, 120, 2400, 7680);
    leftCaption(Frame3, u"職員ID"_s, 120, 360, 840);
    TxtId = new QLineEdit(Frame3);
    TxtId->setObjectName(u"TxtId"_s);
    ui::placeTwips(TxtId, 960, 330, 1320, 330);
    CloseIme(TxtId);
    leftCaption(Frame3, u"ﾌﾘｶﾞﾅ"_s, 120, 780, 840);
    TxtFurigana = new QLineEdit(Frame3);
    TxtFurigana->setObjectName(u"TxtFurigana"_s);
    ui::placeTwips(TxtFurigana, 960, 750, 1320, 330);
    OpenIme(TxtFurigana);
    NameList = new QListWidget(Frame3);
    NameList->setObjectName(u"NameList"_s);
    ui::placeTwips(NameList, 120, 1200, 2160, 6000);
    LblToroku = new QLabel(Frame3);
    LblToroku->setObjectName(u"LblToroku"_s);
    LblToroku->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::placeTwips(LblToroku, 120, 7260, 2160, 300);
}

// 氏　名, 所属名 and 配属名 of the employee shown, in a frame in the years before 2020.
void FrmNen0Base::buildShownEmployee() {
    TxtName = SunkenLabel(this, kXm + 720, 120, 4680);
    TxtName->setObjectName(u"TxtName"_s);
    TxtSyozoku = SunkenLabel(this, kXm + 720, 480, 4680);
    TxtSyozoku->setObjectName(u"TxtSyozoku"_s);
    TxtHaizoku = SunkenLabel(this, kXm + 720, 840, 4680);
    TxtHaizoku->setObjectName(u"TxtHaizoku"_s);
    DispId = new QLabel(this);
    DispId->setObjectName(u"DispId"_s);
    DispId->hide();
    if (model_->profile().headerFrame) {
        placeHeaderFrame({270, 1035, 150, 300, 270, 5520});
    } else {
        leftCaption(this, u"氏　名"_s, kXm, 120, 720);
        leftCaption(this, u"所属名"_s, kXm, 480, 720);
        leftCaption(this, u"配属名"_s, kXm, 840, 720);
    }
}

// The year's pay grid: salary, bonus, the former employer's boxes and the totals. Returns the top
// of what comes under it.
int FrmNen0Base::buildPayGrid() {
    constexpr int gridTop = 1320, capW = 1200, colW = 1400;
    CaptionLabel(this, u"区　　分"_s, kXm, gridTop, capW);
    const QStringList heads = {u"総支給額"_s, u"社会保険料"_s, u"所得税額"_s};
    for (int c = 0; c < 3; ++c)
        CaptionLabel(this, heads[c], kXm + capW + c * colW, gridTop, colW);
    const QStringList rows = {u"給与・手当等"_s, u"賞与等"_s, u"前職分"_s, u"合計額"_s};
    for (int r = 0; r < 4; ++r)
        leftCaption(this, rows[r], kXm, gridTop + (r + 1) * kRow + 15, capW);
    const auto gridX = [&](int c) { return kXm + capW + c * colW; };
    const auto gridY = [&](int r) { return gridTop + (r + 1) * kRow + 15; };
    const std::pair<QLabel**, QString> cells[3][3] = {
        {{&LblKyuyoSikyu, u"LblKyuyoSikyu"_s}, {&LblKyuyoSyaho, u"LblKyuyoSyaho"_s}, {&LblKyuyoZei, u"LblKyuyoZei"_s}},
        {{&LblSyoyoSikyu, u"LblSyoyoSikyu"_s}, {&LblSyoyoSyaho, u"LblSyoyoSyaho"_s}, {&LblSyoyoZei, u"LblSyoyoZei"_s}},
        {{&LblSikyuGokei, u"LblSikyuGokei"_s}, {&LblSyahoGokei, u"LblSyahoGokei"_s}, {&LblZeiGokei, u"LblZeiGokei"_s}}};
    const int cellRows[3] = {0, 1, 3};  // the former employer's row is typed into
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            *cells[r][c].first = amountLabel(this, cells[r][c].second, gridX(c), gridY(cellRows[r]), colW - 30);
    for (int c = 0; c < 3; ++c)
        amountBox(c, this, gridX(c), gridY(2) - 15, colW - 30);
    return gridTop + 5 * kRow + 180;
}

// 年間給与等総額, the total income, the spouse deduction and what the calculation says of them,
// shown in the years that have them. Returns the top of what comes under it.
int FrmNen0Base::buildResultsPanel(int y) {
    const bool shown = model_->profile().resultPanel;
    QLabel* panelCaptions[3] = {leftCaption(this, u"年間給与等総額"_s, kXm, y, 1560),
                                leftCaption(this, u"（合計所得金額）"_s, kXm, y + 360, 1560),
                                leftCaption(this, u"配偶者控除"_s, kXm, y + 720, 1560)};
    LabelNenkanSougaku = amountLabel(this, u"LabelNenkanSougaku"_s, kXm + 1560, y, 1300);
    LabelNenkanSyotokuGaku = amountLabel(this, u"LabelNenkanSyotokuGaku"_s, kXm + 1560, y + 360, 1300);
    LabelHaiguKoujo = amountLabel(this, u"LabelHaiguKoujo"_s, kXm + 1560, y + 720, 1300);
    LabelSougakuMsg = new QLabel(this);
    LabelSougakuMsg->setObjectName(u"LabelSougakuMsg"_s);
    ui::setForeColor(LabelSougakuMsg, ui::WarningRed());
    ui::placeTwips(LabelSougakuMsg, kXm + 2940, y, 2460, 315);
    LabelNenchoRank = new QLabel(this);
    LabelNenchoRank->setObjectName(u"LabelNenchoRank"_s);
    ui::setForeColor(LabelNenchoRank, QColor(Qt::blue));
    LabelNenchoRank->setWordWrap(true);
    ui::placeTwips(LabelNenchoRank, kXm + 2940, y + 360, 2460, 660);
    for (QWidget* w : std::initializer_list<QWidget*>{panelCaptions[0], panelCaptions[1], panelCaptions[2],
                                                       LabelNenkanSougaku, LabelNenkanSyotokuGaku, LabelHaiguKoujo,
                                                       LabelSougakuMsg, LabelNenchoRank})
        w->setVisible(shown);
    return shown ? y + 1080 : y;
}

// 特別減税額 and 給与特減額 sit in the year block, under the results panel where there is one.
// Returns the top of what comes under them.
int FrmNen0Base::buildTokugen(int top) {
    const NenchoInputProfile& p = model_->profile();
    for (int i : {13, 14}) {
        QLabel* c = leftCaption(this, p.kingakuCaption[i], kXm + (i - 13) * 2700, top, 1200);
        c->setVisible(p.kingakuShown[i]);
        amountBox(i, this, kXm + (i - 13) * 2700 + 1200, top - 15, 1400);
    }
    return top + 360;
}

// 摘要欄１, 摘要欄２ and the income adjustment declaration.
void FrmNen0Base::buildRemarks(int y) {
    const NenchoInputProfile& p = model_->profile();
    for (int k = 0; k < 2; ++k) {
        leftCaption(this, k == 0 ? u"摘要欄１"_s : u"摘要欄２"_s, kXm, y + k * 390, 960);
        auto* t = new QLineEdit(this);
        t->setObjectName(u"TxtTekiyo_%1"_s.arg(k));
        ui::SetTypedMaxLength(t, p.tekiyoBytes, ui::LengthUnit::Cp932Bytes);
        ui::placeTwips(t, kXm + 960, y + k * 390 - 15, 4440, 330);
        OpenIme(t);
        TxtTekiyo.add(k, t);
    }
    CheckSyotokuShinsei = new QCheckBox(u"所得金額調整控除申告書"_s, this);
    CheckSyotokuShinsei->setObjectName(u"CheckSyotokuShinsei"_s);
    ui::placeTwips(CheckSyotokuShinsei, kXm, y + 900, 3600, 315);
    CheckSyotokuShinsei->setVisible(p.syotokuShinsei);
}

// The declarations on the right, in the version's order, the two housing-loan blocks, the last
// declaration and the non-taxable commuting allowance.
void FrmNen0Base::buildDeclarations() {
    const NenchoInputProfile& p = model_->profile();
    CaptionLabel(this, u"保険料控除／配特控除の申告"_s, kXr, 120, 3840);
    int r = 0;
    for (int i : p.rightColumn) {
        const int t = 480 + r++ * kRow;
        leftCaption(this, p.kingakuCaption[i], kXr, t, 2160)->setVisible(p.kingakuShown[i]);
        amountBox(i, this, kXr + 2220, t - 15, 1560);
    }
    const int blockTop = 480 + r * kRow + 60;
    for (int b = 0; b < 2; ++b)
        buildHousingLoan(b, blockTop + b * 1200);
    const int lastTop = blockTop + 2400 + 60;
    leftCaption(this, p.kingakuCaption[12], kXr, lastTop, 2160);
    amountBox(12, this, kXr + 2220, lastTop - 15, 1560);
    CheckHikazeiTukin = new QCheckBox(u"非課税となる通勤手当"_s, this);
    CheckHikazeiTukin->setObjectName(u"CheckHikazeiTukin"_s);
    ui::placeTwips(CheckHikazeiTukin, kXr, lastTop + 360, 3600, 315);
}

// One residence of the housing-loan deduction (block 0 or 1): the day moved in, the loan's
// balance, its kind and whether it is a specified acquisition.
void FrmNen0Base::buildHousingLoan(int b, int top) {
    auto* frame = new QGroupBox(b == 0 ? u"居住１"_s : u"住居２"_s, this);
    frame->setObjectName(b == 0 ? u"Frame5"_s : u"Frame6"_s);
    ui::placeTwips(frame, kXr, top, 3840, 1140);
    leftCaption(frame, u"居住開始年月日"_s, 120, 270, 1320);
    auto* d = new QLineEdit(frame);
    d->setObjectName(u"TxtKyojuDate_%1"_s.arg(b));
    ui::placeTwips(d, 1440, 255, 1260, 300);
    CloseIme(d);
    TxtKyojuDate.add(b, d);
    leftCaption(frame, u"借入金残高"_s, 120, 600, 1320);
    amountBox(19 + b, frame, 1440, 585, 1260);
    const QStringList kinds = {u"住"_s, u"増"_s, u"認"_s, u"震"_s};
    for (int k = 0; k < 4; ++k) {
        auto* o = new QRadioButton(kinds[k], frame);
        o->setObjectName(u"OptJukyo_%1_%2"_s.arg(b + 1).arg(k));
        // The model chooses: none of the four may be on as well.
        o->setAutoExclusive(false);
        ui::placeTwips(o, 2760 + (k / 2) * 540, 255 + (k % 2) * 330, 520, 300);
        options(b).add(k, o);
    }
    auto* c = new QCheckBox(u"特定取得該当（特）"_s, frame);
    c->setObjectName(b == 0 ? u"CheckTokuteiJukyo_1"_s : u"CheckTokuteiJukyo_2"_s);
    ui::placeTwips(c, 120, 870, 2700, 270);
    (b == 0 ? CheckTokuteiJukyo_1 : CheckTokuteiJukyo_2) = c;
}

// The function keys under their F captions.
void FrmNen0Base::buildFunctionKeys() {
    const QStringList keys = {u"先頭移動"_s, u"前　移動"_s, u"次　移動"_s, u"最終移動"_s, QString(), QString(),
                              QString(),     QString(),     u"ｷｬﾝｾﾙ"_s,    u"登　録"_s,   u"印　刷"_s, u"閉じる"_s};
    for (int i = 0; i < 12; ++i) {
        const int l = 120 + i * 990;
        CaptionLabel(this, u"F%1"_s.arg(i + 1), l, kHeight - 960, 960, 270);
        auto* b = new QPushButton(keys[i], this);
        b->setObjectName(u"KeyFunc_%1"_s.arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        ui::placeTwips(b, l, kHeight - 690, 960, 570);
        KeyFunc.add(i, b);
    }
}

void FrmNen0Base::connectHandlers() {
    NenchoInput& m = *model_;
    connect(&KeyFunc, &ui::ControlArrayBase::clicked, this, [this](int i) { KeyFunc_Click(i); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(NameList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        model_->selectEntry(row);
        TxtId->setText(model_->txtId);
    });
    connect(NameList, &QListWidget::itemDoubleClicked, this, [this] { NameList_DblClick(); });
    connect(TxtId, &QLineEdit::textChanged, this, [&m](const QString& t) { m.txtId = t; });
    connect(TxtFurigana, &QLineEdit::textChanged, this, [&m](const QString& t) { m.txtFurigana = t; });
    for (int i = 0; i < kKingakuCount; ++i)
        connect(TxtKingaku[i], &QLineEdit::textEdited, this, [&m, i](const QString& t) { m.in.kingaku[i] = t; });
    for (int k = 0; k < 2; ++k) {
        connect(TxtKyojuDate[k], &QLineEdit::textEdited, this, [&m, k](const QString& t) { m.in.kyojuDate[k] = t; });
        connect(TxtTekiyo[k], &QLineEdit::textEdited, this, [this, k](const QString& t) {
            model_->in.tekiyo[k] = t;
            if (model_->TekiyoChanged(k)) {
                TxtTekiyo[k]->setText(model_->in.tekiyo[k]);
                TxtTekiyo[k]->setCursorPosition(int(model_->in.tekiyo[k].size()));
            }
        });
        connect(&options(k), &ui::ControlArrayBase::clicked, this, [this, k](int option) {
            model_->JukyoClicked(k, option);
            push();
        });
    }
    connect(CheckTokuteiJukyo_1, &QCheckBox::clicked, this, [&m](bool on) { m.in.tokutei[0] = on; });
    connect(CheckTokuteiJukyo_2, &QCheckBox::clicked, this, [&m](bool on) { m.in.tokutei[1] = on; });
    connect(CheckHikazeiTukin, &QCheckBox::clicked, this, [&m](bool on) { m.in.hikazeiTukin = on; });
    connect(CheckSyotokuShinsei, &QCheckBox::clicked, this, [&m](bool on) { m.in.syotokuShinsei = on; });
    // The form sees every key first, whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    ui::OnEntry(
        this,
        [this](QWidget* w) {
            if (fieldOf(w))
                fieldGotFocus(static_cast<QLineEdit*>(w));
            else if (w == TxtId || w == TxtFurigana) {
                ui::SelectOnEntry(static_cast<QLineEdit*>(w));
                // The years before 2013 save on entering the pickers.
                if (model_->profile().tenKeys && !ui::EnteredAnew(w) && model_->Save())
                    push();
            }
        },
        [this](QWidget* w) {
            if (const std::optional<NenchoField> field = fieldOf(w))
                fieldLeft(*field);
        });
}

// ---- showing the model ----

void FrmNen0Base::push() {
    const NenchoInput& m = *model_;
    DispId->setText(m.dispId);
    TxtName->setText(m.name);
    TxtSyozoku->setText(m.syozoku);
    TxtHaizoku->setText(m.haizoku);
    setText(TxtId, m.txtId);
    setText(TxtFurigana, m.txtFurigana);
    QLabel* grid[2][3] = {{LblKyuyoSikyu, LblKyuyoSyaho, LblKyuyoZei}, {LblSyoyoSikyu, LblSyoyoSyaho, LblSyoyoZei}};
    QLabel* gokei[3] = {LblSikyuGokei, LblSyahoGokei, LblZeiGokei};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r)
            grid[r][c]->setText(cell(m.grid[r][c]));
        gokei[c]->setText(cell(m.gokei[c]));
    }
    LabelNenkanSougaku->setText(m.nenkanSougaku);
    LabelSougakuMsg->setText(m.sougakuMsg);
    LabelNenkanSyotokuGaku->setText(m.nenkanSyotoku);
    LabelNenchoRank->setText(m.nenchoRank);
    LabelHaiguKoujo->setText(m.haiguKoujo);
    for (int i = 0; i < kKingakuCount; ++i)
        setText(TxtKingaku[i], m.in.kingaku[i]);
    QCheckBox* tokutei[2] = {CheckTokuteiJukyo_1, CheckTokuteiJukyo_2};
    for (int k = 0; k < 2; ++k) {
        setText(TxtKyojuDate[k], m.in.kyojuDate[k]);
        setText(TxtTekiyo[k], m.in.tekiyo[k]);
        for (int o = 0; o < 4; ++o)
            options(k)[o]->setChecked(m.in.jukyo[k] == o);
        tokutei[k]->setChecked(m.in.tokutei[k]);
        tokutei[k]->setEnabled(m.tokuteiEnabled[k]);
    }
    CheckHikazeiTukin->setChecked(m.in.hikazeiTukin);
    CheckSyotokuShinsei->setChecked(m.in.syotokuShinsei);
    LblToroku->setText(m.toroku());
    const QSignalBlocker block(NameList);
    NameList->setCurrentRow(m.listIndex());
}

void FrmNen0Base::fillNameList() { FillNameListWidget(NameList, model_->names()); }

// ---- the pickers ----

void FrmNen0Base::LockNameSelect(bool locked) {
    TxtId->setEnabled(!locked);
    TxtFurigana->setEnabled(!locked);
    NameList->setEnabled(!locked);
}

void FrmNen0Base::Timer1_Timer() { LockNameSelect(model_->pickersLocked()); }

void FrmNen0Base::NameList_DblClick() {
    model_->txtId = TxtId->text();
    if (!model_->profile().tenKeys)
        model_->Load();
    else if (!model_->txtId.isEmpty() && !model_->ShowStaff())
        return;  // the save failed and said why: the shown employee stays
    push();
    focusField({NenchoField::Kind::Kingaku, 0});
}

// ---- the boxes ----

QLineEdit* FrmNen0Base::fieldBox(const NenchoField& f) const {
    switch (f.kind) {
    case NenchoField::Kind::Kingaku: return TxtKingaku.value(f.index);
    case NenchoField::Kind::KyojuDate: return TxtKyojuDate.value(f.index);
    case NenchoField::Kind::Tekiyo: return TxtTekiyo.value(f.index);
    }
    return nullptr;
}

std::optional<NenchoField> FrmNen0Base::fieldOf(const QObject* w) const {
    if (int i = TxtKingaku.indexOf(w); i >= 0)
        return NenchoField{NenchoField::Kind::Kingaku, i};
    if (int i = TxtKyojuDate.indexOf(w); i >= 0)
        return NenchoField{NenchoField::Kind::KyojuDate, i};
    if (int i = TxtTekiyo.indexOf(w); i >= 0)
        return NenchoField{NenchoField::Kind::Tekiyo, i};
    return std::nullopt;
}

void FrmNen0Base::focusField(const NenchoField& f) {
    if (QLineEdit* b = fieldBox(f)) {
        // Focus that does not move still gets its handler; a window not active yet (a question
        // box just closed) enters the box as it is activated again.
        const bool already = focusWidget() == b;
        b->setFocus();
        if (already)
            fieldGotFocus(b);
    }
}

void FrmNen0Base::fieldGotFocus(QLineEdit* box) {
    if (model_->needsStaff()) {
        // The list takes the focus before the box tells why, so the box is not entered again.
        NameList->setFocus();
        ShowMsg(kMsgSelectStaff);
        return;
    }
    const std::optional<NenchoField> f = fieldOf(box);
    ui::SelectOnEntry(box, f && f->kind == NenchoField::Kind::Kingaku ? ui::Retype::ReplaceUntilTyped : ui::Retype::Anywhere);
}

void FrmNen0Base::fieldLeft(const NenchoField& f) {
    bool kept = true;
    switch (f.kind) {
    case NenchoField::Kind::Kingaku: kept = model_->KingakuLeft(f.index); break;
    case NenchoField::Kind::KyojuDate: kept = model_->KyojuDateLeft(f.index); break;
    case NenchoField::Kind::Tekiyo: return;
    }
    if (!kept) {
        // The refused text stays in its box, which gets the focus back without being entered anew.
        ui::KeepRefused(fieldBox(f));  // the correction replaces it
        return;
    }
    push();
}

bool FrmNen0Base::eventFilter(QObject* watched, QEvent* event) {
    const std::optional<NenchoField> field = fieldOf(watched);
    if (event->type() == QEvent::FocusIn)
        lastFocus_ = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // F1..F10 press their keys; F11 and F12 do nothing (the keys past the tenth are clicked only).
        if (ui::PressFunctionKey(k, 10, [this](int i) { KeyFunc_Click(i); }) || ui::FunctionKeyIndex(k) >= 0)
            return true;
        if (model_->profile().tenKeys && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) &&
            watched != NameList && !NameList->isAncestorOf(static_cast<QWidget*>(watched))) {
            NameList->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            break;
        if (field) {
            focusField(model_->profile().nextField(*field));
            return true;
        }
        if (watched == TxtFurigana) {
            model_->FuriganaEnter();
            fillNameList();
            push();
            return true;
        }
        if (watched == TxtId) {
            model_->IdEnter();
            fillNameList();
            push();
            return true;
        }
        if (watched == NameList)
            return true;
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the keys ----

void FrmNen0Base::KeyFunc_Click(int index) {
    if (!isEnabled())
        return;
    const NenchoAction a = model_->KeyFunc(index);
    if (a == NenchoAction::Print) {
        push();
        print();
        return;
    }
    if (a == NenchoAction::Close) {
        closeByKey();
        return;
    }
    if (index <= 3 && model_->shown()) {
        push();
        focusField({NenchoField::Kind::Kingaku, 0});
    }
    push();
    LockNameSelect(model_->pickersLocked());
    if (!model_->shown() && fieldOf(focusWidget())) {
        // Nobody is shown after 登録 or キャンセル: no box keeps the focus, or the next click
        // (閉じる too) would be taken by a box that sends the user to the list.
        NameList->setFocus();
    }
}

void FrmNen0Base::print() {
    sharedSettings().TinginMode = 0;
    OpenFormFor(u"FrmTingin"_s, this);
}

void FrmNen0Base::closeByKey() { CloseForm(this); }

void FrmNen0Base::changeEvent(QEvent* e) {
    // The print dialog disables the screen and takes the focus; once enabled again the keys must
    // reach the screen without a click, so the control that had the focus gets it back.
    // As with a message box closing, that is no entering of the control.
    if (e->type() == QEvent::EnabledChange && isEnabled() && lastFocus_ && lastFocus_->isVisible())
        QTimer::singleShot(0, lastFocus_, [w = lastFocus_] {
            if (w && w->isEnabled() && !w->hasFocus())
                w->setFocus(Qt::ActiveWindowFocusReason);
        });
    QWidget::changeEvent(e);
}

void FrmNen0Base::closeEvent(QCloseEvent* e) {
    // The question of unsaved changes; a save that failed keeps the window and its edits.
    if (!model_->CloseQuestion()) {
        e->ignore();
        return;
    }
    Timer1->stop();
    // By 閉じる or by the close box alike, the way back leads to the menu.
    if (!FrameClosing())
        ShowMenu();
    QWidget::closeEvent(e);
}

}  // namespace pelkan::yearend
