// The pay master screens' widgets (基本データ登録): one view over PayMasterSession.
#include "paymaster/PayMasterForm.h"

#include "paymaster/FrmTou1.h"
#include "paymaster/FrmTou1_Parent.h"

#include "common/FormActivation.h"
#include "common/FormControls.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/NameList.h"
#include "common/RecordBindingView.h"
#include "common/RecordHelpers.h"
#include "common/SharedSettings.h"
#include "paymaster/FormKeisan.h"
#include "monthly/rules/Money.h"
#include "platform/db/Convert.h"
#include "platform/ui/Colors.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/FunctionKeys.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace pelkan::paymaster {

namespace {
const QString kCaption = QStringLiteral("基本データ登録");
const QString kSelectEmployee = QStringLiteral("登録する職員を選択して下さい。");
const QString kJuminZei6 = QStringLiteral("6月住民税");  // the caption of the June box

// The amount columns are long integers: the column's own conversion tells whether the typed
// amount could be stored as it is shown.
bool fitsAmountColumn(const QString& text) {
    try {
        jet::coerceToField(text, jet::FieldType::Long);
        return true;
    } catch (const jet::JetError&) {
        return false;
    }
}

// Refused where it is typed: the message, and the focus back into the box.
void refuse(QLineEdit* k, const QString& message) {
    ShowMsg(message);
    ui::KeepRefused(k);  // the box the focus was going to is never entered
}

QLabel* label(QWidget* parent, const QString& text, double l, double t, double w, double h = 300) {
    auto* lab = new QLabel(text, parent);
    ui::placeTwips(lab, l, t, w, h);
    return lab;
}
QLineEdit* box(QWidget* parent, const char* name, double l, double t, double w, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setAlignment(Qt::AlignRight);
    // Only typing is limited: a stored value longer than the box is shown, and saved, whole.
    if (maxLength > 0)
        ui::SetTypedMaxLength(e, maxLength, ui::LengthUnit::AmountCharacters);
    ui::placeTwips(e, l, t, w, 300);
    return e;
}
QLabel* value(QWidget* parent, double l, double t, double w, const char* name = nullptr) {
    auto* lab = label(parent, {}, l, t, w);
    if (name)
        lab->setObjectName(QString::fromUtf8(name));
    lab->setFrameShape(QFrame::Panel);
    lab->setFrameShadow(QFrame::Sunken);
    return lab;
}
}  // namespace

PayMasterProfile PayMasterProfile::of(bool standalone) {
    PayMasterProfile p;
    p.standalone = standalone;
    if (standalone) {
        p.formName = QStringLiteral("FrmTou1");
        p.printQuestion = QStringLiteral("保存しますか？");
    } else {
        p.formName = QStringLiteral("FrmTou1_Parent");
        p.syokyuQuestion = p.keisanQuestion = QStringLiteral("保存して計算しますか？");
        p.printQuestion = QStringLiteral("保存して印刷しますか？");
    }
    return p;
}

PayMasterForm::PayMasterForm(PayMasterProfile profile, QWidget* parent)
    : QWidget(parent), KeyFunc(this), profile_(std::move(profile)), session_(profile_.formName, false) {
    setObjectName(profile_.formName);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::resizeFormTwips(this, 15300, 9900);

    buildNameList();
    buildEmployeeHeader();
    buildPayScale();
    buildRaiseAndLeave();
    buildUnitPriceAndOvertime();
    PictureParent = new QWidget(this);
    ui::placeTwips(PictureParent, 120, 4380, 15015, 4560);
    buildFunctionKeys();
    openSession();
    showItemSetup();
    connectInputs();
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { tick(); });
    Timer1->start();
    RegisterKeisanTarget(this);
    CheckOnEachActivation(this, [this] { return itemCheck(); });
}

// The frame of the name list: the ID and フリガナ search boxes over the list, the count below.
void PayMasterForm::buildNameList() {
    Frame1 = new QGroupBox(QStringLiteral("氏名リスト　"), this);
    ui::placeTwips(Frame1, 120, 60, 3000, 3900);
    label(Frame1, QStringLiteral("職員ID"), 120, 300, 900);
    TxtId = box(Frame1, "TxtId", 1020, 300, 1800);
    label(Frame1, QStringLiteral("ﾌﾘｶﾞﾅ"), 120, 660, 900);
    TxtFurigana = box(Frame1, "TxtFurigana", 1020, 660, 1800);
    TxtFurigana->setAlignment(Qt::AlignLeft);
    NameList = new QListWidget(Frame1);
    ui::placeTwips(NameList, 120, 1020, 2760, 2760);
    label(this, QStringLiteral("登録総数"), 120, 4020, 900);
    Touroku = value(this, 1020, 4020, 900);
}

// The shown employee's staff header.
void PayMasterForm::buildEmployeeHeader() {
    label(this, QStringLiteral("氏　名"), 3300, 120, 900);
    TxtName = value(this, 4200, 120, 2400, "TxtName");
    label(this, QStringLiteral("所属名"), 3300, 480, 900);
    TxtSyozoku = value(this, 4200, 480, 2400, "TxtSyozoku");
    label(this, QStringLiteral("配属名"), 3300, 840, 900);
    TxtHaizoku = value(this, 4200, 840, 2400, "TxtHaizoku");
    LblKyuyo = value(this, 6720, 120, 900, "LblKyuyo");
    LblZei = value(this, 6720, 480, 900, "LblZei");
    LblZangyo = value(this, 6720, 840, 900, "LblZangyo");
    label(this, QStringLiteral("経験年数"), 7740, 120, 900);
    LabelKeiken = value(this, 8640, 120, 1200, "LabelKeiken");
}

// The pay scale's code, grade and step, and the contract hours the standalone form shows.
void PayMasterForm::buildPayScale() {
    label(this, QStringLiteral("俸給ｺｰﾄﾞ"), 3300, 1260, 900);
    CmbHokyu = new QComboBox(this);
    CmbHokyu->setObjectName(QStringLiteral("CmbHokyu"));
    ui::placeTwips(CmbHokyu, 4200, 1260, 1500, 300);
    label(this, QStringLiteral("ｺｰﾄﾞ"), 5760, 1260, 500);
    TxtHokyu = box(this, "TxtHokyu", 6300, 1260, 500, 2);
    ui::SetBoxCaption(TxtHokyu, QStringLiteral("俸給ｺｰﾄﾞ"));  // its own label reads only ｺｰﾄﾞ
    label(this, QStringLiteral("級"), 6900, 1260, 300);
    TxtKyu = box(this, "TxtKyu", 7200, 1260, 500, 1);
    label(this, QStringLiteral("号"), 7800, 1260, 300);
    TxtGo = box(this, "TxtGo", 8100, 1260, 600, 3);
    // The older layout puts each unit after its box: the label left of 級 reads ｺｰﾄﾞ.
    ui::SetBoxCaption(TxtKyu, QStringLiteral("級"));
    ui::SetBoxCaption(TxtGo, QStringLiteral("号"));
    LabelKeiyaku = label(this, QStringLiteral("契約時間"), 8900, 1260, 900);
    TextKeiyaku = box(this, "TextKeiyaku", 9800, 1260, 700, 2);
    LabelKeiyaku->hide();
    TextKeiyaku->hide();
}

// The raise month and count, and the paid leave granted and left.
void PayMasterForm::buildRaiseAndLeave() {
    label(this, QStringLiteral("昇級月"), 3300, 1680, 900);
    TxtSyokyu = box(this, "TxtSyokyu", 4200, 1680, 600, 2);
    label(this, QStringLiteral("月"), 4850, 1680, 300);
    label(this, QStringLiteral("昇級数"), 5300, 1680, 900);
    TxtSyokyuSu = box(this, "TxtSyokyuSu", 6200, 1680, 600);
    label(this, QStringLiteral("有給付与"), 7000, 1680, 900);
    TxtYukyu = box(this, "TxtYukyu", 7900, 1680, 800);
    label(this, QStringLiteral("日"), 8750, 1680, 300);
    label(this, QStringLiteral("有給残数"), 9200, 1680, 900);
    TxtYukyuZan = box(this, "TxtYukyuZan", 10100, 1680, 800);
    label(this, QStringLiteral("日"), 10950, 1680, 300);
    label(this, QStringLiteral("昇給月を０にすると昇給なしです．"), 3300, 2040, 4000);
}

// The unit-price condition and the overtime figures derived from it.
void PayMasterForm::buildUnitPriceAndOvertime() {
    label(this, QStringLiteral("単価算出条件"), 3300, 2460, 1200);
    TxtTankaSansyutu = box(this, "TxtTankaSansyutu", 4500, 2460, 400, 1);
    TxtTankaSansyutu->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The standalone form has the condition box only.
    ComboTanka = nullptr;
    if (!profile_.standalone) {
        ComboTanka = new QComboBox(this);
        ui::placeTwips(ComboTanka, 5000, 2460, 1500, 300);
    }
    label(this, profile_.standalone ? QStringLiteral("残業集計") : QStringLiteral("残業集計額"), 3300, 2880, 1200);
    ZangyoSyukei = value(this, 4500, 2880, 1200, "ZangyoSyukei");
    label(this, QStringLiteral("普通残業"), 5900, 2880, 900);
    LabelFutu = value(this, 6800, 2880, 1000, "LabelFutu");
    label(this, QStringLiteral("深夜残業"), 8000, 2880, 900);
    LabelSinya = value(this, 8900, 2880, 1000, "LabelSinya");
    label(this, QStringLiteral("日時割給"), 10100, 2880, 900);
    LabelNitiji = value(this, 11000, 2880, 1000, "LabelNitiji");
    for (QLabel* l : {ZangyoSyukei, LabelFutu, LabelSinya, LabelNitiji})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The function keys: their names on a strip over the buttons.
void PayMasterForm::buildFunctionKeys() {
    static const char* const captions[12] = {"先頭移動", "前　移動", "次　移動", "最後移動", "", "昇給 ﾘｽﾄ",
                                             "有給更新", "一括計算", "ｷｬﾝｾﾙ", "登　録", "印　刷", "閉じる"};
    // The key names stand over their buttons, on a strip without a border.
    PictureFunction = new QFrame(this);
    PictureFunction->setObjectName(QStringLiteral("PictureFunction"));
    PictureFunction->setFrameShape(QFrame::NoFrame);
    ui::placeTwips(PictureFunction, 120, 9000, 15000, 270);
    for (int i = 0; i < 12; ++i) {
        auto* key = label(PictureFunction, QStringLiteral("F%1").arg(i + 1), 1250 * i, 0, 1200, 270);
        key->setAlignment(Qt::AlignCenter);
        auto* b = new QPushButton(QString::fromUtf8(captions[i]), this);
        b->setFocusPolicy(Qt::NoFocus);
        ui::placeTwips(b, 120 + 1250 * i, 9270, 1200, 450);
        KeyFunc.add(i, b);
    }
    connect(&KeyFunc, &ui::ControlArrayBase::clicked, this, [this](int i) { KeyFunc_Click(i); });
}

// The session opened, the grid of its item count embedded, the record bound and the lists filled.
void PayMasterForm::openSession() {
    session_.report = [](const QString& m) { ShowMsg(m); };
    session_.askYesNo = [](const QString& q) { return AskYesNo(q) == 6; };
    session_.Open();
    session_.ctx.anyCondition = profile_.standalone;
    // The standalone form shows 20 pay and 20 deduction items whatever the payslip's count.
    child_ = session_.ctx.setup.meisaiSu == 30 && !profile_.standalone
                 ? static_cast<AmountGrid*>(new FrmTou1_Meisai26(PictureParent))
                 : static_cast<AmountGrid*>(new FrmTou1_Meisai20(PictureParent));
    if (profile_.standalone) placeStandalone();
    child_->KyuyoForm = this;
    // A June that deducts the standing resident tax reads no June figure: none is typed.
    child_->KingakuJuminZei6->setEnabled(session_.ctx.juneJuminzei);
    child_->move(0, 0);
    child_->show();
    // The record's controls, found once: the set-up that chooses the binding is read above.
    binder_ = binding::FormBinder<PayMasterView>(payMasterBinding(session_.ctx), this);
    exclude_ = {TxtId, TxtFurigana, NameList, Touroku};
    // The pay and tax kind, the overtime flag and the years of service are the shown
    // employee's too: with nobody shown none of them may stay.
    clearLabels_ = {TxtName, TxtSyozoku, TxtHaizoku, ZangyoSyukei, LabelFutu, LabelSinya, LabelNitiji,
                    LblKyuyo, LblZei, LblZangyo, LabelKeiken};
    for (const QString& n : HokyuNames())
        CmbHokyu->addItem(n, int(CmbHokyu->count() + 1));
    fillComboTanka();
    ClearControls(this, exclude_, clearLabels_, child_);
    takeSnapshot();
    CenterForm(this);
    fillNameList(NameListMode::All);
}

// The item set-up on the grid: captions and the tints of formula and unit-price boxes.
void PayMasterForm::showItemSetup() {
    for (int i = 1; i <= child_->boxCount(); ++i) {
        const PayItem& it = session_.ctx.setup.items.value(slot(i));
        child_->LblTanka[i]->setText(it.label);
        QLineEdit* k = child_->Kingaku[i];
        // A click brings the focus only into a box that keeps it: one whose entry passes it on
        // leaves it where it was, so what is typed next goes to no other item.
        ui::TakesEntryWhen(k, [this, i] { return isAmountFocusable(i); });
        if (!it.named())
            continue;
        if (it.nyuryoku == 2) {
            ui::setBackColor(k, QColor(255, 224, 192));
        } else if (it.nyuryoku == 5 || it.nyuryoku > 8) {
            k->setText(FormatAmount(Currency::fromYen(it.nyuryoku)));
            ui::setBackColor(k, QColor(192, 255, 255));
        }
    }
}

// The input rules of the boxes, the list's moves and the drop-down lists kept with their boxes.
void PayMasterForm::connectInputs() {
    for (QLineEdit* e : ruledBoxes())
        e->installEventFilter(this);
    ui::OnEntry(this, [this](QWidget* w) { boxEntered(w); }, [this](QWidget* w) { boxLeft(w); });
    NameList->installEventFilter(this);
    NameList->viewport()->installEventFilter(this);
    CmbHokyu->installEventFilter(this);
    if (ComboTanka)
        ComboTanka->installEventFilter(this);
    // Every function key belongs to the screen, from any of its controls (the grid's boxes too),
    // before the control sees it: a drop-down list would keep F4 for itself.
    ui::installKeyPreview(this, [this](QKeyEvent* k) {
        return ui::PressFunctionKey(k, 12, [this](int i) { KeyFunc_Click(i); });
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now))
            lastFocus_ = now;
    });
    connect(NameList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            TxtId->setText(StaffIdText(NameList->item(row)->data(Qt::UserRole).toInt()));
    });
    connect(NameList, &QListWidget::itemDoubleClicked, this, [this] {
        KyuyoMasterLoad();
        child_->Kingaku[1]->setFocus();
    });
    connect(TxtTankaSansyutu, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (syncing_ || !ComboTanka)
            return;
        syncing_ = true;
        bool ok = false;
        const int code = t.toInt(&ok);
        ComboTanka->setCurrentIndex(ok ? ComboTanka->findData(code) : -1);
        syncing_ = false;
    });
    if (ComboTanka)
        connect(ComboTanka, &QComboBox::activated, this, [this](int i) {
            if (i >= 0)
                TxtTankaSansyutu->setText(QString::number(ComboTanka->itemData(i).toInt()));
        });
    connect(CmbHokyu, &QComboBox::activated, this, [this](int i) {
        TxtHokyu->setText(i >= 0 ? QString::number(CmbHokyu->itemData(i).toInt()) : QString());
    });
}

PayMasterForm::~PayMasterForm() {
    UnregisterKeisanTarget(this);
    // The grid goes with the screen; its last focus events must not reach a screen half gone.
    if (child_)
        child_->KyuyoForm = nullptr;
}

int PayMasterForm::listIndex() const {
    return NameList->currentItem() && NameList->currentItem()->isSelected() ? NameList->currentRow() : -1;
}

void PayMasterForm::setListIndex(int i) {
    NameList->setCurrentRow(i);
    if (i < 0)
        NameList->clearSelection();
}

void PayMasterForm::placeStandalone() {
    // One window of about 13,700 x 8,700 twips: the list on the left; the staff, salary-scale and
    // leave fields above the amount grid; the unit prices below it; the keys along the bottom.
    ui::resizeFormTwips(this, 14055, 9300);
    struct Spot {
        const char* caption;
        double l, t, w;
    };
    // Captions by their text, in the order they were made (the two "日" in turn).
    const auto placeCaptions = [](QWidget* parent, std::initializer_list<Spot> spots) {
        QList<Spot> todo(spots);
        for (QLabel* lab : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            for (qsizetype k = 0; k < todo.size(); ++k)
                if (!lab->text().isEmpty() && lab->text() == QString::fromUtf8(todo[k].caption)) {
                    ui::placeTwips(lab, todo[k].l, todo[k].t, todo[k].w, 300);
                    todo.removeAt(k);
                    break;
                }
    };
    ui::placeTwips(Frame1, 288, 96, 1932, 7725);
    placeCaptions(Frame1, {{"職員ID", 96, 300, 800}, {"ﾌﾘｶﾞﾅ", 96, 660, 800}});
    ui::placeTwips(TxtId, 900, 300, 930, 300);
    ui::placeTwips(TxtFurigana, 900, 660, 930, 300);
    ui::placeTwips(NameList, 96, 960, 1740, 6690);
    placeCaptions(this, {{"登録総数", 2304, 288, 900}, {"所属名", 2500, 860, 900}, {"配属名", 6700, 860, 900},
                         {"氏　名", 2500, 1790, 900}, {"俸給ｺｰﾄﾞ", 2500, 2200, 900}, {"ｺｰﾄﾞ", 5550, 2200, 500},
                         {"級", 6750, 2200, 300}, {"号", 7850, 2200, 300}, {"契約時間", 9200, 1790, 900},
                         {"昇級月", 2500, 2720, 900}, {"月", 4050, 2720, 300}, {"有給付与", 4600, 2720, 900},
                         {"日", 6350, 2720, 300}, {"昇給月を０にすると昇給なしです．", 7000, 2720, 4000},
                         {"昇級数", 2500, 3100, 900}, {"有給残数", 4600, 3100, 900}, {"日", 6350, 3100, 300},
                         {"経験年数", 7000, 3100, 900}, {"単価算出条件", 2304, 7305, 1200}, {"残業集計", 4100, 7305, 900},
                         {"普通残業", 6400, 7305, 900}, {"深夜残業", 8500, 7305, 900}, {"日時割給", 10600, 7305, 900}});
    const struct {
        QWidget* w;
        double l, t, width;
    } boxes[] = {
        {Touroku, 3300, 288, 900},      {TxtSyozoku, 3400, 860, 3000},  {TxtHaizoku, 7600, 860, 3000},
        {TxtName, 3400, 1790, 2400},    {LblKyuyo, 6000, 1790, 900},    {LblZei, 7000, 1790, 900},
        {LblZangyo, 8000, 1790, 900},   {TextKeiyaku, 10100, 1790, 700}, {CmbHokyu, 3400, 2200, 1500},
        {TxtHokyu, 5000, 2200, 500},    {TxtKyu, 6200, 2200, 500},      {TxtGo, 7200, 2200, 600},
        {TxtSyokyu, 3400, 2720, 600},   {TxtYukyu, 5500, 2720, 800},    {TxtSyokyuSu, 3400, 3100, 600},
        {TxtYukyuZan, 5500, 3100, 800}, {LabelKeiken, 7900, 3100, 1200}, {TxtTankaSansyutu, 3500, 7305, 400},
        {ZangyoSyukei, 5000, 7305, 1200}, {LabelFutu, 7300, 7305, 1000}, {LabelSinya, 9400, 7305, 1000},
        {LabelNitiji, 11500, 7305, 1000},
    };
    for (const auto& b : boxes)
        ui::placeTwips(b.w, b.l, b.t, b.width, 300);
    // The grid's boxes then stand from left 2,714, the June tax at 2,715, 3,840.
    ui::placeTwips(PictureParent, 2174, 3360, 11400, 3840);
    static const double lefts[12] = {240, 1335, 2430, 3525, 4800, 5895, 6990, 8085, 9360, 10455, 11550, 12615};
    ui::placeTwips(PictureFunction, 240, 7800, 13455, 375);
    const QList<QLabel*> keys = PictureFunction->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < 12; ++i) {
        if (i < keys.size())
            ui::placeTwips(keys[i], lefts[i] - 240, 60, 1095, 300);
        ui::placeTwips(KeyFunc[i], lefts[i], 8160, 1095, 495);
    }
}

int PayMasterForm::slot(int box) const {
    const int shown = child_->half();
    return box <= shown ? box - 1 : session_.ctx.setup.half() + (box - shown) - 1;
}

void PayMasterForm::fillComboTanka() {
    if (!ComboTanka)
        return;
    ComboTanka->clear();
    for (const auto& [text, code] : session_.view.comboTanka)
        ComboTanka->addItem(text, code);
}

void PayMasterForm::fillNameList(NameListMode mode) {
    session_.FillNameList(mode, TxtFurigana->text());
    NameList->clear();
    AddNameItems(NameList, session_.names.entries());
    NameList->setCurrentRow(-1);
    NameList->clearSelection();
    Touroku->setText(QString::number(NameList->count()));
}

void PayMasterForm::pull() {
    PayMasterView& v = session_.view;
    v.txtId = TxtId->text();
    binder_.gather(v);
    // Boxes the grid does not show (items 21..26 on the standalone form) keep their values.
    v.boxes.resize(session_.ctx.setup.boxCount());
    for (int i = 1; i <= child_->boxCount(); ++i)
        v.boxes[slot(i)] = child_->Kingaku[i]->text();
}

void PayMasterForm::push() {
    const PayMasterView& v = session_.view;
    fillComboTanka();
    // The condition's change chooses its entry in the list just filled, even when it is unchanged.
    TxtTankaSansyutu->clear();
    binder_.show(v);
    LabelKeiyaku->setVisible(v.keiyakuVisible);
    TextKeiyaku->setVisible(v.keiyakuVisible);
    for (int i = 1; i <= child_->boxCount() && slot(i) < v.boxes.size(); ++i)
        child_->Kingaku[i]->setText(v.boxes[slot(i)]);
}

void PayMasterForm::takeSnapshot() { savedSignature_ = ControlsSignature(this, exclude_, child_); }

bool PayMasterForm::hasChanged() const {
    return ControlsSignature(const_cast<PayMasterForm*>(this), exclude_, child_) != savedSignature_;
}

void PayMasterForm::fullClear() {
    totalRefused_ = nullptr;
    ClearControls(this, exclude_, clearLabels_, child_);
    takeSnapshot();
    pull();
    session_.view.genzaiSyokuinId.reset();
}

void PayMasterForm::clearToList() {
    fullClear();
    tick();  // nobody shown: the list is open again before it takes the focus
    // Nobody is shown now: no box of the record keeps the focus, or the next click (閉じる
    // too) would be taken by the box that sends the user to the list. Asked of the window, not
    // the application: after a question the window may be active again only later, and its
    // box would then take the focus back.
    if (QWidget* f = window()->focusWidget(); f && f != NameList && isAncestorOf(f) && f != TxtId && f != TxtFurigana)
        NameList->setFocus();
}

void PayMasterForm::clearInputs() {
    // The boxes empty, the name and its labels with them: nobody is shown afterwards.
    fullClear();
}

bool PayMasterForm::ask(const QString& question) {
    return ui::MsgBox(QStringLiteral("データは変更されています。\r\n") + question, ui::MsgButtons::YesNo,
                      ui::MsgIcon::Question, kCaption, 2) == ui::vbYes;
}

PayMasterForm::Asked PayMasterForm::offerSave(bool when, const QString& question) {
    if (!when || !ask(question))
        return Asked::Skipped;
    KyuyoMasterSave();
    if (session_.lastOutcome().ok)
        return Asked::Saved;
    // The refusal has been told; the user goes back to where he was to mend it.
    if (QPointer<QWidget> back = lastFocus_; back && back != NameList)
        QTimer::singleShot(0, back, [back] { back->setFocus(); });
    return Asked::Refused;
}

bool PayMasterForm::KyuyoMasterLoad() {
    pull();
    if (!session_.KyuyoMasterLoad())
        return false;
    totalRefused_ = nullptr;
    push();
    takeSnapshot();
    return true;
}

void PayMasterForm::KyuyoMasterSave() {
    pull();
    session_.KyuyoMasterSave();
    if (session_.showedOtherClerk()) {
        push();
        takeSnapshot();
    } else if (session_.lastOutcome().ok) {
        takeSnapshot();  // what the batch calculated is stored: nothing left to ask about
    }
}

void PayMasterForm::Keisan() {
    pull();
    session_.Keisan();
    push();
}

void PayMasterForm::Zangyo() {
    pull();
    session_.Zangyo();
    ZangyoSyukei->setText(session_.view.syukei);
    LabelFutu->setText(session_.view.futu);
    LabelSinya->setText(session_.view.sinya);
    LabelNitiji->setText(session_.view.nitiji);
}

QString PayMasterForm::leaveRefusal(const QLineEdit* box) const {
    const auto* f = binder_.fieldOf(box);
    return f && f->check ? f->check(box->text()) : QString();
}

bool PayMasterForm::isAmountFocusable(int i) const { return session_.ctx.setup.items.value(slot(i)).enterable(); }

void PayMasterForm::Kingaku_GotFocus(int index) {
    if (closing_)
        return;
    if (TxtName->text().trimmed().isEmpty()) {
        NameList->setFocus();
        ShowMsg(kSelectEmployee);
        return;
    }
    if (isAmountFocusable(index)) {
        ui::SelectOnEntry(child_->Kingaku[index], ui::Retype::ReplaceUntilTyped);
        return;
    }
    const int L = child_->boxCount();
    for (int j = index; j <= L; ++j)
        if (isAmountFocusable(j)) {
            child_->Kingaku[j]->setFocus();
            return;
        }
    if (index != 1)
        child_->Kingaku[1]->setFocus();
}

int PayMasterForm::Kingaku_KeyPress(int index, int keyAscii) {
    if (keyAscii == 13) {
        if (index < child_->boxCount() - 1)
            child_->Kingaku[index + 1]->setFocus();
        return 0;
    }
    return keyAscii;
}

void PayMasterForm::Kingaku_LostFocus(int index) {
    if (TxtName->text().trimmed().isEmpty())
        return;
    QLineEdit* k = child_->Kingaku[index];
    const QString caption = child_->LblTanka[index]->text();
    if (const auto n = ReadAmount(k->text())) {
        if (!fitsAmountColumn(k->text()))
            return refuse(k, monthly::AmountRangeMessage(caption));
        const QString typed = k->text();
        k->setText(FormatAmount(*n));
        // Each amount fits its column but the figures they make together may not: refused
        // where it was typed, the figures left as they were.
        if (totalRefused_ && totalRefused_ != k)
            return;  // the refused box keeps the figures as they were
        pull();
        if (const QString total = OverflowingTotal(session_.view, session_.ctx); !total.isEmpty()) {
            k->setText(typed);
            totalRefused_ = k;
            return refuse(k, monthly::TotalRangeMessage(caption, total));
        }
        totalRefused_ = nullptr;
    } else if (!caption.isEmpty()) {
        // Refused where it is typed, so that it is never stored as 0 unnoticed.
        if (!k->text().trimmed().isEmpty())
            return refuse(k, monthly::NotNumericMessage(caption));
        k->setText(QStringLiteral("0"));
    }
    Zangyo();
}

void PayMasterForm::KingakuJuminZei6_GotFocus() {
    if (closing_)
        return;
    if (TxtName->text().trimmed().isEmpty()) {
        ShowMsg(kSelectEmployee);
        NameList->setFocus();
        return;
    }
    ui::SelectOnEntry(child_->KingakuJuminZei6, ui::Retype::ReplaceUntilTyped);
}

int PayMasterForm::KingakuJuminZei6_KeyPress(int keyAscii) {
    if (keyAscii == 13) {
        child_->Kingaku[1]->setFocus();
        return 0;
    }
    return keyAscii;
}

void PayMasterForm::KingakuJuminZei6_LostFocus() {
    if (TxtName->text().trimmed().isEmpty())
        return;
    QLineEdit* k = child_->KingakuJuminZei6;
    if (const auto n = ReadAmount(k->text())) {
        if (!fitsAmountColumn(k->text()))
            return refuse(k, monthly::AmountRangeMessage(kJuminZei6));
        k->setText(FormatAmount(*n));
    } else if (!k->text().trimmed().isEmpty()) {
        refuse(k, monthly::NotNumericMessage(kJuminZei6));
    } else {
        k->setText(QStringLiteral("0"));
    }
}

void PayMasterForm::moveAndLoad(int index) {
    if (offerSave(hasChanged(), QStringLiteral("保存しますか？")) == Asked::Refused)
        return;
    const std::optional<NameMove> move = NameMoveOfKey(index);
    const int target = move ? StepThrough(*move, listIndex(), NameList->count(), ListEnds::Stay).target : -1;
    if (target >= 0) {
        setListIndex(target);
        TxtId->setText(QString::number(NameList->item(target)->data(Qt::UserRole).toInt()));
    }
    KyuyoMasterLoad();
    child_->Kingaku[1]->setFocus();
}

void PayMasterForm::KeyFunc_Click(int index) {
    switch (index) {
    case 0: case 1: case 2: case 3: moveAndLoad(index); break;
    case 5:
        switch (offerSave(!profile_.syokyuQuestion.isEmpty() && hasChanged(), profile_.syokyuQuestion)) {
        case Asked::Refused: return;
        case Asked::Saved: takeSnapshot(); break;
        case Asked::Skipped: break;
        }
        OpenForm(QStringLiteral("FrmSyokyu"));
        break;
    case 6:
        if (offerSave(hasChanged(), QStringLiteral("保存しますか？")) == Asked::Refused)
            return;
        session_.UpdateYukyuFuyoTuki();
        OpenForm(QStringLiteral("FrmYukyu"));
        break;
    case 7: {
        switch (offerSave(!profile_.keisanQuestion.isEmpty() && hasChanged(), profile_.keisanQuestion)) {
        case Asked::Refused: return;
        case Asked::Saved: takeSnapshot(); break;
        case Asked::Skipped: break;
        }
        OpenForm(QStringLiteral("FormKeisan"));
        break;
    }
    case 8:
        if (hasChanged() && !ask(QStringLiteral("キャンセルしますか？")))
            break;
        clearToList();
        break;
    case 9:
        if (!employeeShown())
            break;
        KyuyoMasterSave();
        if (session_.lastOutcome().ok)  // a refused save keeps the screen for correction
            clearToList();
        break;
    case 10:
        switch (offerSave(employeeShown() && hasChanged(), profile_.printQuestion)) {
        case Asked::Refused: return;
        case Asked::Saved: fullClear(); break;
        case Asked::Skipped: break;
        }
        sharedSettings().TourokuPrintMode = 1;  // the pay master list
        OpenFormFor(QStringLiteral("FrmPrintTouroku"), this);
        break;
    case 11:
        CloseForm(this);  // a refused save keeps the screen
        break;
    default: break;
    }
}

void PayMasterForm::tick() {
    bool flag = true;
    // The window's own focus: while a message box is up the application has none to tell.
    if (employeeShown() && window()->focusWidget() != TxtId)
        flag = !hasChanged();
    Frame1->setEnabled(flag);
    NameList->setEnabled(flag);
}

bool PayMasterForm::itemCheck() {
    for (int i = 1; i <= child_->boxCount(); ++i)
        if (!child_->LblTanka[i]->text().isEmpty())
            return true;
    // Without a registered item there is nothing to keep here.
    ShowMsg(QStringLiteral("[各種登録]［給与登録］を設定して下さい．"));
    ShowMenu();
    CloseForm(this);
    return false;
}

void PayMasterForm::closeEvent(QCloseEvent* e) {
    if (offerSave(employeeShown() && hasChanged(), QStringLiteral("保存して終了しますか？")) == Asked::Refused) {
        e->ignore();
        return;
    }
    closing_ = true;
    Timer1->stop();
    if (child_)
        child_->KyuyoForm = nullptr;
    // By 閉じる or by the close box alike, the way back leads to the menu.
    if (!FrameClosing())
        ShowMenu();
    e->accept();
}

QList<QLineEdit*> PayMasterForm::ruledBoxes() const {
    return {TxtId, TxtFurigana, TxtSyokyu, TxtSyokyuSu, TxtYukyu, TxtYukyuZan, TxtHokyu, TxtKyu, TxtGo, TextKeiyaku, TxtTankaSansyutu};
}

bool PayMasterForm::watchesFocus(const QWidget* w) const {
    // Compared as widgets: w may be any control of the form, not only a box.
    const QList<QLineEdit*> boxes = ruledBoxes();
    return w == NameList || std::find(boxes.cbegin(), boxes.cend(), w) != boxes.cend();
}

void PayMasterForm::boxEntered(QWidget* watched) {
    if (!watchesFocus(watched))
        return;
    // The list's focus empties the inputs on the menu's form; on the older form entering the ID
    // or kana box does, and the list's focus does nothing.
    if (watched == NameList) {
        if (profile_.standalone)
            return;
        if (offerSave(ReadNumber(TxtId->text()) && hasChanged(), QStringLiteral("登録しますか？")) == Asked::Refused) {
            stayOnList_ = true;
            QTimer::singleShot(0, this, [this] { stayOnList_ = false; });
            return;
        }
        clearInputs();
        return;
    }
    if (watched == TxtId || watched == TxtFurigana) {
        if (offerSave(employeeShown() && hasChanged(), QStringLiteral("登録しますか？")) != Asked::Refused &&
            profile_.standalone) {
            clearInputs();
            ui::SelectOnEntry(static_cast<QLineEdit*>(watched));
        }
        return;
    }
    // Every box of the record is entered with its figure selected, so what is typed replaces it,
    // also where a click brought the focus; the condition number takes one digit in its place.
    if (watched != TxtId && watched != TxtFurigana)
        if (auto* e = qobject_cast<QLineEdit*>(watched))
            ui::SelectOnEntry(e, e == TxtTankaSansyutu ? ui::Retype::Anywhere : ui::Retype::ReplaceUntilTyped);
}

void PayMasterForm::boxLeft(QWidget* watched) {
    if (!watchesFocus(watched))
        return;
    // A number box of the record refuses, where it is left, what its save would refuse; a
    // message box or list taking the focus is no leave.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && edit != TxtSyokyu)
        if (const QString refused = leaveRefusal(edit); !refused.isEmpty()) {
            refuse(edit, refused);
            return;
        }
    if (watched == TxtYukyu || watched == TxtYukyuZan) {
        auto* e = static_cast<QLineEdit*>(watched);
        if (const auto n = ReadNumber(e->text()))
            e->setText(QString::number(*n, 'f', session_.ctx.quarterDays ? 2 : 1));
    } else if (watched == TxtSyokyu) {
        // 0 means no raise; 1..12 name the month of the raise (full-width digits as digits).
        const auto m = ReadNumber(TxtSyokyu->text());
        if (!TxtSyokyu->text().trimmed().isEmpty() && (!m || *m != std::floor(*m) || *m < 0 || *m > 12)) {
            ShowMsg(QStringLiteral("１～１２の数字を入力してください．"));
            ui::KeepRefused(TxtSyokyu);
        }
    } else if (watched == TxtHokyu) {
        const auto code = ReadNumber(TxtHokyu->text());
        CmbHokyu->setCurrentIndex(code && *code != 0 ? CmbHokyu->findData(int(*code)) : -1);
    }
}

bool PayMasterForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NameList->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (stayOnList_)
            return true;  // the focus that came with this click already refused the save
        if (m->button() == Qt::LeftButton && m->modifiers() == Qt::NoModifier) {
            if (offerSave(employeeShown() && hasChanged(), QStringLiteral("登録しますか？")) == Asked::Refused)
                return true;
            fullClear();
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == NameList && enter) {
            KyuyoMasterLoad();
            child_->Kingaku[1]->setFocus();
            return true;
        }
        if (watched == TxtTankaSansyutu) {
            const QString t = k->text();
            if (!(t == u"1" || t == u"2" || t == u"3"))
                return true;
            // A condition the employee's list does not offer would price his overtime by a rule
            // the screen never shows: refused as it is typed, the number shown kept.
            if (ComboTanka)
                if (const QString refused = TankaRefusal(session_.view.comboTanka, t.toInt()); !refused.isEmpty()) {
                    refuse(TxtTankaSansyutu, refused);
                    return true;
                }
            return false;
        }
        if (!enter)
            return false;
        if (watched == TxtId) {
            if (const auto n = ReadNumber(TxtId->text())) {
                const int i = *n >= -2147483648.0 && *n <= 2147483647.0
                                  ? FindNameListIndex(qint32(jet::roundHalfEven(*n)), NameList) : -1;
                setListIndex(i);
                if (i >= 0)
                    KyuyoMasterLoad();
            }
            return true;
        }
        if (watched == TxtFurigana) {
            fillNameList(NameListMode::Furigana);
            if (NameList->count() > 0)
                setListIndex(0);
            return true;
        }
        QWidget* next = watched == TxtYukyu ? TxtYukyuZan
                      : watched == TxtHokyu ? TxtKyu
                      : watched == TxtKyu ? TxtGo
                      : watched == TxtGo ? (child_->KingakuJuminZei6->isEnabled() ? static_cast<QWidget*>(child_->KingakuJuminZei6)
                                                                                  : child_->Kingaku[1])
                      : nullptr;
        if (next)
            next->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void registerForms() {
    FormRegistry::add(QStringLiteral("FrmTou1_Parent"), [](QWidget* p) -> QWidget* {
        return new FrmTou1_Parent(p);
    });
    FormRegistry::add(QStringLiteral("FrmTou1"), [](QWidget* p) -> QWidget* { return new FrmTou1(p); });
    FormRegistry::add(QStringLiteral("FormKeisan"), [](QWidget* p) -> QWidget* { return new FormKeisan(p); });
}

}  // namespace pelkan::paymaster
