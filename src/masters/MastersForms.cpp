#include "masters/MastersForms.h"

#include "common/Databases.h"
#include "common/FormHelpers.h"
#include "common/FormRegistry.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "items/ModuleMeisai.h"
#include "masters/GinkoRules.h"
#include "masters/JigyosyoRecord.h"
#include "platform/report/ReportError.h"
#include "tax/ZeihyoProfile.h"
#include "platform/ui/RecordsetTableModel.h"
#include "platform/ui/TypedLength.h"
#include "tax/FrmZeihyo.h"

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

QWidget* showFormBeside(QWidget* w, const QString& formName) {
    auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    QWidget* form = FormRegistry::create(formName, nullptr);
    if (!form) return nullptr;  // that screen is not part of this build
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (area) area->addSubWindow(form)->show();
    form->show();
    return form;
}

void closeForm(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
    else w->close();
}

namespace {
QString reportError(const std::exception& e) { return QString::fromUtf8(e.what()); }
}  // namespace

// ---- the registrations hub ----

FrmKakusyu::FrmKakusyu(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FrmKakusyu"_s);
    setWindowTitle(u"各種登録"_s);
    auto* g = new QGridLayout(this);
    const auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setMinimumSize(160, 40);
        return b;
    };
    const QStringList left = {u"事業所の登録"_s, u"部門の登録"_s, u"配属の登録"_s, u"銀行の登録"_s};
    for (int i = 0; i < 4; ++i) {
        CmdTou1[i] = button(u"CmdTou1_%1"_s.arg(i), left[i]);
        g->addWidget(CmdTou1[i], i == 0 ? 0 : i + 1, 0);
        connect(CmdTou1[i], &QPushButton::clicked, this, [this, i] { open(1, i); });
    }
    g->setRowMinimumHeight(1, 20);
    CmdTou2[0] = button(u"CmdTou2_0"_s, u"給与／勤怠の登録"_s);
    CmdTou2[1] = button(u"CmdTou2_1"_s, u"支給／控除明細の登録"_s);
    CmdTou3[0] = button(u"CmdTou3_0"_s, u"税表の登録"_s);
    g->addWidget(CmdTou2[0], 0, 1);
    g->addWidget(CmdTou2[1], 2, 1);
    g->addWidget(CmdTou3[0], 0, 2);
    for (int i = 0; i < 2; ++i) connect(CmdTou2[i], &QPushButton::clicked, this, [this, i] { open(2, i); });
    connect(CmdTou3[0], &QPushButton::clicked, this, [this] { open(3, 0); });
    CmdEnd = button(u"CmdEnd"_s, u"メニュー"_s);
    CmdEnd->setMinimumSize(100, 30);
    g->addWidget(CmdEnd, 6, 2, Qt::AlignRight);
    connect(CmdEnd, &QPushButton::clicked, this, [this] {
        leaving_ = true;
        closeForm(this);
        showFormBeside(this, u"frmMenu"_s);
    });
    setTabOrder(CmdTou1[0], CmdEnd);
    setTabOrder(CmdEnd, CmdTou2[1]);
    setTabOrder(CmdTou2[1], CmdTou2[0]);
    setTabOrder(CmdTou2[0], CmdTou3[0]);
    setTabOrder(CmdTou3[0], CmdTou1[2]);
    setTabOrder(CmdTou1[2], CmdTou1[1]);
    setTabOrder(CmdTou1[1], CmdTou1[3]);
}

QString FrmKakusyu::targetForm(int group, int index, qint16 siyouBango, const QDate& syoriDate) {
    if (group == 1) {
        static const QStringList forms = {u"FrmJigyosyo"_s, u"FrmSyozoku"_s, u"FrmHaizoku"_s, u"FrmGinko"_s};
        return forms.value(index);
    }
    if (group == 2) {
        if (index == 0) return u"FrmKyuyoKintai"_s;
        return siyouBango < 200 ? u"FrmKyuyoMeisai"_s : u"FrmKyuyoMeisai_24_ITEM"_s;
    }
    return tax::zeihyoFormForYear(syoriDate.year());
}

void FrmKakusyu::open(int group, int index) {
    const SharedSettings& s = sharedSettings();
    // The target comes first, so it is on screen before the hub goes.
    if (!showFormBeside(this, targetForm(group, index, s.SiyouBango, s.SyoriDate))) return;
    leaving_ = true;
    closeForm(this);
}

void FrmKakusyu::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    CenterForm(window());
}

void FrmKakusyu::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // While open the hub stays the active window of the program.
    if (e->type() == QEvent::ActivationChange && !leaving_ && isVisible() && !isActiveWindow()) {
        QTimer::singleShot(0, this, [this] {
            if (leaving_ || !isVisible()) return;
            QWidget* other = QApplication::activeWindow();
            if (!other) return;  // another program is active, not one of ours
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
                if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
            } else {
                activateWindow();
            }
        });
    }
}

// ---- the business settings editor ----

namespace {
QLineEdit* box(QWidget* parent, const QString& name, int length, bool numeric) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    // A number box gets its digit-group commas from the program, so only typing is limited there.
    if (numeric) ui::SetTypedMaxLength(b, length);
    else b->setMaxLength(length);
    if (numeric) b->setAlignment(Qt::AlignRight);
    b->setMaximumWidth(numeric ? 24 + length * 10 : 16777215);
    return b;
}
QComboBox* combo(QWidget* parent, const QString& name, const QString& a, const QString& b) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItem(a, 0);
    c->addItem(b, 1);
    return c;
}
QWidget* row(QWidget* parent, const QList<QWidget*>& items) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* i : items) l->addWidget(i);
    l->addStretch();
    return w;
}
QLabel* label(QWidget* parent, const QString& text) { return new QLabel(text, parent); }
}  // namespace

FrmJigyosyo::FrmJigyosyo(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FrmJigyosyo"_s);
    setWindowTitle(u"事業所登録"_s);
    auto* top = new QGridLayout(this);
    SiyouNo = box(this, u"SiyouNo"_s, 3, true);
    DataVer = box(this, u"DataVer"_s, 2, true);
    CmdSave = new QPushButton(u"保存(&S)"_s, this);
    CmdPrint = new QPushButton(u"印　刷"_s, this);
    CmdEnd = new QPushButton(u"閉じる"_s, this);
    LabelMeisaiCount = label(this, u"給与明細項目数"_s);
    OptionMeisai24 = new QRadioButton(u"２４項目"_s, this);
    OptionMeisai30 = new QRadioButton(u"３０項目"_s, this);
    OptionMeisai24->setAutoFillBackground(true);
    OptionMeisai30->setAutoFillBackground(true);
    top->addWidget(row(this, {label(this, u"仕様番号"_s), SiyouNo, label(this, u"ﾃﾞｰﾀﾊﾞｰｼﾞｮﾝ"_s), DataVer,
                              LabelMeisaiCount, OptionMeisai24, OptionMeisai30, CmdSave, CmdPrint, CmdEnd}),
                   0, 0, 1, 2);

    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    top->addLayout(left, 1, 0, Qt::AlignTop);
    top->addLayout(right, 1, 1, Qt::AlignTop);
    int r = 0;
    const auto add = [&](QGridLayout* g, const QString& caption, const QList<QWidget*>& items) {
        g->addWidget(label(this, caption), r, 0);
        g->addWidget(row(this, items), r++, 1);
    };
    Jigyosyo = box(this, u"Jigyosyo"_s, 40, false);
    YubinNo = box(this, u"YubinNo"_s, 8, false);
    Jusyo1 = box(this, u"Jusyo1"_s, 40, false);
    Jusyo2 = box(this, u"Jusyo2"_s, 40, false);
    TelNo1 = box(this, u"TelNo1"_s, 6, false);
    TelNo2 = box(this, u"TelNo2"_s, 9, false);
    GenzaiNen = box(this, u"GenzaiNen"_s, 6, true);
    GenzaiTuki = box(this, u"GenzaiTuki"_s, 2, true);
    KijunNisu = box(this, u"KijunNisu"_s, 2, true);
    KijunJikan = box(this, u"KijunJikan"_s, 3, true);
    Koteituki = new QRadioButton(u"固定月"_s, this);
    Nyusyatuki = new QRadioButton(u"入社月後"_s, this);
    Koteituki->setAutoExclusive(false);
    Nyusyatuki->setAutoExclusive(false);
    connect(Koteituki, &QRadioButton::clicked, this, [this] { Koteituki->setChecked(true); Nyusyatuki->setChecked(false); });
    connect(Nyusyatuki, &QRadioButton::clicked, this, [this] { Nyusyatuki->setChecked(true); Koteituki->setChecked(false); });
    YukyuFuyo = box(this, u"YukyuFuyo"_s, 2, true);
    CmbSiharai = combo(this, u"CmbSiharai"_s, u"当月分"_s, u"前月分"_s);
    KyuyoSikyuBi = box(this, u"KyuyoSikyuBi"_s, 2, true);
    add(left, u"事業所名"_s, {Jigyosyo});
    add(left, u"郵便番号"_s, {YubinNo});
    add(left, u"住　所"_s, {Jusyo1});
    add(left, QString(), {Jusyo2});
    add(left, u"電話番号"_s, {TelNo1, label(this, u"―"_s), TelNo2});
    add(left, u"現在年度"_s, {GenzaiNen, label(this, u"年"_s), label(this, u"現在月"_s), GenzaiTuki, label(this, u"月"_s)});
    add(left, u"基準日数"_s, {KijunNisu, label(this, u"日"_s)});
    add(left, u"基準時間"_s, {KijunJikan, label(this, u"時間"_s)});
    add(left, u"有給更新選択"_s, {Koteituki, Nyusyatuki});
    add(left, u"有給付与更新月"_s, {YukyuFuyo, label(this, u"月"_s)});
    add(left, u"支払区分"_s, {CmbSiharai});
    add(left, u"給与支給日"_s, {KyuyoSikyuBi, label(this, u"日"_s)});
    for (int i = 0; i < 6; ++i) {
        SyoyoSikyuTuki[i] = box(this, u"SyoyoSikyuTuki_%1"_s.arg(i), 2, true);
        SyoyoSikyuBi[i] = box(this, u"SyoyoSikyuBi_%1"_s.arg(i), 2, true);
        add(left, u"賞与支給日"_s + QString(QChar(char16_t(0xFF11 + i))),
            {SyoyoSikyuTuki[i], label(this, u"月"_s), SyoyoSikyuBi[i], label(this, u"日"_s)});
    }
    r = 0;
    const QStringList zangyo = {u"普通残業掛率"_s, u"深夜残業掛率"_s, u"休日出勤掛率"_s, u"休出深夜掛率"_s, u"60時間超過率"_s};
    for (int i = 0; i < 5; ++i) {
        Zangyo[i] = box(this, u"Zangyo_%1"_s.arg(i), 4, true);
        add(right, zangyo[i], {Zangyo[i], label(this, u"/1000"_s)});
    }
    const QStringList zeikin = {u"労働保険掛率"_s, u"社保個人料率"_s, u"社保事業主料率"_s, u"介護保険料率"_s,
                                u"社保保険料上限額"_s, u"賞与年金料率"_s, u"年金上限額"_s, u"児童手当拠出金"_s};
    const int zlen[8] = {4, 5, 5, 4, 9, 5, 9, 4};
    for (int i = 0; i < 8; ++i) {
        Zeikin[i] = box(this, u"Zeikin_%1"_s.arg(i), zlen[i], true);
        add(right, zeikin[i], {Zeikin[i], label(this, i == 4 || i == 6 ? u"円"_s : u"/1000"_s)});
    }
    CmbSyukin = combo(this, u"CmbSyukin"_s, u"施設"_s, u"各部門別"_s);
    CmbNenCho = combo(this, u"CmbNenCho"_s, u"給与"_s, u"賞与"_s);
    add(right, u"出金区分"_s, {CmbSyukin});
    add(right, u"年末調整区分"_s, {CmbNenCho});
    TokuZeiTuki = box(this, u"TokuZeiTuki"_s, 2, true);
    TokuZeiRitu = box(this, u"TokuZeiRitu"_s, 4, true);
    TokuZeiGaku = box(this, u"TokuZeiGaku"_s, 9, true);
    NenTokuZeiRitu = box(this, u"NenTokuZeiRitu"_s, 4, true);
    NenTokuZeiGaku = box(this, u"NenTokuZeiGaku"_s, 9, true);
    add(right, u"特別減税月"_s, {TokuZeiTuki, label(this, u"月"_s)});
    add(right, u"特別減税率"_s, {TokuZeiRitu, label(this, u"/1000"_s)});
    add(right, u"特別減税上限額"_s, {TokuZeiGaku, label(this, u"円"_s)});
    add(right, u"年調特別減税率"_s, {NenTokuZeiRitu, label(this, u"/100"_s)});
    add(right, u"年調特減上限額"_s, {NenTokuZeiGaku, label(this, u"円"_s)});

    chain_ = {SiyouNo, DataVer, Jigyosyo, YubinNo, Jusyo1, Jusyo2, TelNo1, TelNo2, GenzaiNen, GenzaiTuki, KijunNisu,
              KijunJikan, nullptr, KyuyoSikyuBi};
    for (int i = 0; i < 6; ++i) chain_ << SyoyoSikyuTuki[i] << SyoyoSikyuBi[i];
    for (QLineEdit* z : Zangyo) chain_ << z;
    for (QLineEdit* z : Zeikin) chain_ << z;
    stops_ = {KijunJikan, YukyuFuyo, Zeikin[7], TokuZeiTuki, TokuZeiRitu, TokuZeiGaku, NenTokuZeiRitu, NenTokuZeiGaku};
    for (QLineEdit* b : findChildren<QLineEdit*>()) b->installEventFilter(this);
    for (QLineEdit* b : {Jigyosyo, Jusyo1, Jusyo2}) OpenIme(b);
    for (QLineEdit* b : findChildren<QLineEdit*>())
        if (b != Jigyosyo && b != Jusyo1 && b != Jusyo2 && b != TelNo2) CloseIme(b);

    connect(CmdSave, &QPushButton::clicked, this, &FrmJigyosyo::CmdSave_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmJigyosyo::CmdPrint_Click);
    connect(CmdEnd, &QPushButton::clicked, this, &FrmJigyosyo::CmdEnd_Click);
    MaximizeReportWindow(Report1);

    JigyosyoValues v;
    v.CmbSiharai = v.CmbSyukin = v.CmbNenCho = 0;
    MeisaiGroupState state;
    state.labelVisible = state.optionsVisible = false;
    try {
        jet::Recordset& rs = dbs().RsWork;
        rs = dbs().DbKyuyo.openRecordset(u"事業所データ"_s, jet::RecordsetType::Snapshot);
        if (!rs.eof()) {
            ShowJigyosyoData(rs, v);
            LoadedMeisaiSu = loadedMeisaiCount(rs);
            const QDate d = sharedSettings().SyoriDate;
            state = meisaiGroupState(d.year(), d.month(), v.SiyouNo.toInt(), LoadedMeisaiSu);
        }
        rs.close();
    } catch (const jet::JetError& e) {
        ShowMsg(u"事業所データを読み込めませんでした。\n"_s + e.text());
    }
    fromValues(v);
    if (state.changeLabel) LabelMeisaiCount->setVisible(state.labelVisible);
    if (state.changeOptions) {
        OptionMeisai24->setVisible(state.optionsVisible);
        OptionMeisai30->setVisible(state.optionsVisible);
        OptionMeisai24->setEnabled(state.optionsEnabled);
        OptionMeisai30->setEnabled(state.optionsEnabled);
    }
    mark_ = state.mark;
    connect(OptionMeisai30, &QRadioButton::clicked, this, [this] { OptionMeisai_Click(30); });
    connect(OptionMeisai24, &QRadioButton::clicked, this, [this] { OptionMeisai_Click(24); });
}

void FrmJigyosyo::OptionMeisai_Click(int count) {
    // The selection made by the first activation asks nothing.
    if (!activated_) return;
    const QString text = count == 30 ? u"給与の支給および控除明細を３０項目に拡張します。"_s
                                     : u"給与の支給および控除明細を２４項目に戻します。"_s;
    if (ui::MsgBox(text + u"\nよろしいですか？"_s, ui::MsgButtons::YesNo, ui::MsgIcon::None, windowTitle(), 2) ==
        ui::vbYes)
        MarkMeisaiOption(count);
    else
        (count == 30 ? OptionMeisai24 : OptionMeisai30)->setChecked(true);
}

bool FrmJigyosyo::ExistJanuaryKyuyo() {
    jet::Recordset rs = dbs().DbKyuyo.openRecordset(
        u"SELECT Count(*) AS レコード数 FROM [給与（月次）] WHERE [計算月] = 1"_s, jet::RecordsetType::Snapshot);
    return !rs.eof() && rs.value(u"レコード数"_s).toLongLong() > 0;
}

void FrmJigyosyo::SwitchMeisai() {
    if (!OptionMeisai24->isEnabled() || !OptionMeisai30->isEnabled()) return;
    int count = 0;
    if (OptionMeisai30->isChecked() && LoadedMeisaiSu == 24) count = 30;
    else if (OptionMeisai24->isChecked() && LoadedMeisaiSu == 30) count = 24;
    else return;
    const bool expand = count == 30;
    const QString sure = u"\nよろしいですか？"_s;
    const QString caption = windowTitle();
    bool january = false;
    try {
        january = ExistJanuaryKyuyo();
    } catch (const jet::JetError& e) {
        ShowMsg(u"１月分の給与を確かめられませんでした。\n"_s + e.text());
        return;
    }
    int answer;
    if (january)
        answer = ui::MsgBox(u"１月分の給与が存在します。\n"_s +
                                (expand ? u"明細を３０項目にすると入力された１月分の再入力が必要になります。"_s
                                        : u"明細を２４項目に戻すとと入力された１月分の再入力が必要になります。"_s) +
                                sure,
                            ui::MsgButtons::YesNo, ui::MsgIcon::Question, QString(), 2);
    else
        answer = ui::MsgBox((expand ? u"給与明細は３０項目が選択されました。"_s : u"給与明細を２４項目に戻します。"_s) + sure,
                            ui::MsgButtons::YesNo, expand ? ui::MsgIcon::Question : ui::MsgIcon::None, caption, 1);
    if (answer != ui::vbYes) return;
    answer = ui::MsgBox(
        (expand ? u"（再確認）給与明細を３０項目に拡張実行します。"_s : u"（再確認）給与明細を２４項目に戻します。"_s) + sure,
        ui::MsgButtons::YesNo, ui::MsgIcon::Question, caption, 1);
    if (answer != ui::vbYes) return;

    QApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The layout and the recorded count move together or not at all.
    QString why;
    const bool done = SwitchMeisaiCount(count, &why);
    QApplication::restoreOverrideCursor();
    if (done) {
        LoadedMeisaiSu = count;
        return;
    }
    ShowMsg(u"給与明細の項目数を切り替えられませんでした。明細と項目数は元のままです。"_s +
            (why.isEmpty() ? QString() : u"\n"_s + why));
}

FrmJigyosyo::~FrmJigyosyo() {
    try {
        sharedSettings().MeisaiSu = GetMeisaiCount();
    } catch (const std::exception&) {
    }
}

void FrmJigyosyo::fromValues(const JigyosyoValues& v) {
    const QList<std::pair<QLineEdit*, QString>> texts = {
        {SiyouNo, v.SiyouNo}, {DataVer, v.DataVer}, {Jigyosyo, v.Jigyosyo}, {YubinNo, v.YubinNo},
        {Jusyo1, v.Jusyo1}, {Jusyo2, v.Jusyo2}, {TelNo1, v.TelNo1}, {TelNo2, v.TelNo2},
        {GenzaiNen, v.GenzaiNen}, {GenzaiTuki, v.GenzaiTuki}, {KijunNisu, v.KijunNisu},
        {KijunJikan, v.KijunJikan}, {YukyuFuyo, v.YukyuFuyo}, {KyuyoSikyuBi, v.KyuyoSikyuBi},
        {TokuZeiTuki, v.TokuZeiTuki}, {TokuZeiRitu, v.TokuZeiRitu}, {TokuZeiGaku, v.TokuZeiGaku},
        {NenTokuZeiRitu, v.NenTokuZeiRitu}, {NenTokuZeiGaku, v.NenTokuZeiGaku}};
    for (const auto& [b, t] : texts) b->setText(t);
    for (int i = 0; i < 6; ++i) {
        SyoyoSikyuTuki[i]->setText(v.SyoyoSikyuTuki[i]);
        SyoyoSikyuBi[i]->setText(v.SyoyoSikyuBi[i]);
    }
    for (int i = 0; i < 5; ++i) Zangyo[i]->setText(v.Zangyo[i]);
    for (int i = 0; i < 8; ++i) Zeikin[i]->setText(v.Zeikin[i]);
    Koteituki->setChecked(v.Koteituki);
    Nyusyatuki->setChecked(v.Nyusyatuki);
    CmbSiharai->setCurrentIndex(v.CmbSiharai);
    CmbSyukin->setCurrentIndex(v.CmbSyukin);
    CmbNenCho->setCurrentIndex(v.CmbNenCho);
}

JigyosyoValues FrmJigyosyo::values() const {
    JigyosyoValues v;
    v.SiyouNo = SiyouNo->text();
    v.DataVer = DataVer->text();
    v.Jigyosyo = Jigyosyo->text();
    v.YubinNo = YubinNo->text();
    v.Jusyo1 = Jusyo1->text();
    v.Jusyo2 = Jusyo2->text();
    v.TelNo1 = TelNo1->text();
    v.TelNo2 = TelNo2->text();
    v.GenzaiNen = GenzaiNen->text();
    v.GenzaiTuki = GenzaiTuki->text();
    v.KijunNisu = KijunNisu->text();
    v.KijunJikan = KijunJikan->text();
    v.YukyuFuyo = YukyuFuyo->text();
    v.KyuyoSikyuBi = KyuyoSikyuBi->text();
    v.TokuZeiTuki = TokuZeiTuki->text();
    v.TokuZeiRitu = TokuZeiRitu->text();
    v.TokuZeiGaku = TokuZeiGaku->text();
    v.NenTokuZeiRitu = NenTokuZeiRitu->text();
    v.NenTokuZeiGaku = NenTokuZeiGaku->text();
    for (int i = 0; i < 6; ++i) {
        v.SyoyoSikyuTuki[i] = SyoyoSikyuTuki[i]->text();
        v.SyoyoSikyuBi[i] = SyoyoSikyuBi[i]->text();
    }
    for (int i = 0; i < 5; ++i) v.Zangyo[i] = Zangyo[i]->text();
    for (int i = 0; i < 8; ++i) v.Zeikin[i] = Zeikin[i]->text();
    v.Koteituki = Koteituki->isChecked();
    v.Nyusyatuki = Nyusyatuki->isChecked();
    v.CmbSiharai = CmbSiharai->currentIndex();
    v.CmbSyukin = CmbSyukin->currentIndex();
    v.CmbNenCho = CmbNenCho->currentIndex();
    return v;
}

void FrmJigyosyo::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!activated_) {
        CenterForm(window());
        if (mark_) MarkMeisaiOption(mark_);
        activated_ = true;
    }
    SiyouNo->setFocus();
}

void FrmJigyosyo::MarkMeisaiOption(int count) {
    const QColor face = palette().color(QPalette::Button);
    const auto paint = [](QRadioButton* o, const QColor& c) {
        QPalette p = o->palette();
        p.setColor(QPalette::Window, c);
        o->setPalette(p);
    };
    QRadioButton* marked = count == 24 ? OptionMeisai24 : count == 30 ? OptionMeisai30 : nullptr;
    if (marked && marked->isHidden()) return;
    paint(OptionMeisai24, face);
    paint(OptionMeisai30, face);
    if (marked) {
        marked->setChecked(true);
        paint(marked, QColor(192, 255, 192));
    }
}

QString FrmJigyosyo::leaveCheck(QLineEdit* b) {
    if (b == GenzaiNen) return CheckNendo(b->text());
    if (b == GenzaiTuki || b == YukyuFuyo || b == TokuZeiTuki || std::ranges::count(SyoyoSikyuTuki, b))
        return CheckMonth(b->text());
    if (b == KijunNisu || b == KyuyoSikyuBi || std::ranges::count(SyoyoSikyuBi, b)) return CheckDay(b->text());
    // Every other number box (they are the right-aligned ones) refuses text that is no number.
    if (!(b->alignment() & Qt::AlignRight)) return {};
    if (const QString refused = CheckNumber(b->text()); !refused.isEmpty()) return refused;
    if (b == TokuZeiGaku || b == NenTokuZeiGaku) b->setText(FormatAmount(b->text()));
    return {};
}

bool FrmJigyosyo::eventFilter(QObject* o, QEvent* e) {
    auto* b = qobject_cast<QLineEdit*>(o);
    if (!b) return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        const qsizetype i = chain_.indexOf(b);
        if (!stops_.contains(b) && i >= 0 && i + 1 < chain_.size() && chain_[i + 1]) chain_[i + 1]->setFocus();
        return true;
    }
    if (e->type() == QEvent::FocusIn && b != KijunJikan && b != YukyuFuyo && !std::ranges::count(Zangyo, b) &&
        !stops_.contains(b))
        QTimer::singleShot(0, b, &QLineEdit::selectAll);
    if (e->type() == QEvent::FocusIn && std::ranges::count(Zeikin, b)) QTimer::singleShot(0, b, &QLineEdit::selectAll);
    if (e->type() == QEvent::FocusOut && !checking_) {
        const QString message = leaveCheck(b);
        if (!message.isEmpty()) {
            checking_ = true;
            ShowMsg(message);
            b->setFocus();
            checking_ = false;
        }
    }
    return false;
}

void FrmJigyosyo::CmdSave_Click() {
    SaveOk = false;
    // A save by its shortcut leaves no box, so a box still refused by its leave check stops it.
    if (checking_) return;
    for (QLineEdit* b : findChildren<QLineEdit*>()) {
        if (const QString refused = leaveCheck(b); !refused.isEmpty()) {
            ShowMsg(refused);
            b->setFocus();
            return;
        }
    }
    const JigyosyoValues v = values();
    const InputCheck check = CheckInput(v);
    if (!check.ok) {
        ShowMsg(check.message);
        const QHash<JigyosyoFocus, QLineEdit*> focus = {
            {JigyosyoFocus::Jigyosyo, Jigyosyo}, {JigyosyoFocus::YubinNo, YubinNo}, {JigyosyoFocus::Jusyo1, Jusyo1},
            {JigyosyoFocus::TelNo1, TelNo1},     {JigyosyoFocus::GenzaiNen, GenzaiNen}, {JigyosyoFocus::KijunNisu, KijunNisu}};
        if (QLineEdit* f = focus.value(check.focus)) f->setFocus();
        return;
    }
    jet::Recordset& rs = dbs().RsWork;
    try {
        rs = dbs().DbKyuyo.openRecordset(u"事業所データ"_s, jet::RecordsetType::Table);
        if (rs.eof()) rs.addNew();
        else rs.edit();
        SaveJigyosyoData(rs, v);
        rs.close();
        SaveOk = true;
    } catch (const jet::JetError& e) {
        // The boxes keep what was typed, so the user can try again.
        try {
            if (rs.isOpen() && rs.editMode() != jet::EditMode::None) rs.cancelUpdate();
            rs.close();
        } catch (const jet::JetError&) {
        }
        ShowMsg(u"事業所データを保存できませんでした。\n"_s + e.text());
        return;
    }
    SwitchMeisai();
}

void FrmJigyosyo::CmdPrint_Click() {
    CmdSave_Click();
    const SharedSettings& s = sharedSettings();
    Report1.ReportFileName = s.AppFolder + u"Jigyosyo.rpt"_s;
    Report1.DataFiles(0) = s.KyuyoDbFolder + u"pelkan.mdb"_s;
    Report1.WindowTitle = ProductTitle;
    try {
        Report1.PrintReport();
    } catch (const std::exception& e) {
        ShowMsg(u"事業所登録を印刷できませんでした。\n"_s + reportError(e));
    }
}

void FrmJigyosyo::CmdEnd_Click() {
    CmdSave_Click();
    if (!SaveOk) return;
    showFormBeside(this, u"FrmKakusyu"_s);
    closeForm(this);
    LoadJigyosyoData();
}

// ---- the department, assignment and bank masters ----

MasterGridForm::MasterGridForm(const MasterProfile& p, QWidget* parent) : QWidget(parent), profile_(p) {
    setWindowTitle(p.caption);
    layout_ = new QGridLayout(this);
    layout_->addWidget(new QLabel(p.idHeading, this), 0, 0);
    layout_->addWidget(new QLabel(p.nameHeading, this), 0, 1);
    model_ = new ui::RecordsetTableModel(dbs().DbKihon, p.table,
                                     {{p.idField, p.table == u"銀行マスター"_s ? u"##0"_s : QString(), p.idHeading},
                                      {p.nameField, QString(), p.nameHeading}},
                                     p.idField, this);
    grid_ = new tax::ZeihyoGridView(model_, false, this);
    grid_->setObjectName(p.gridName);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setColumnWidth(0, 80);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMinimumSize(420, 300);
    layout_->addWidget(grid_, 1, 0, 1, 2);
    connect(model_, &ui::RecordsetTableModel::refused, this, [](const QString& m) { ShowMsg(m); });
    Touroku = new QLabel(this);
    Touroku->setObjectName(u"Touroku"_s);
    CmdDel = new QPushButton(p.table == u"銀行マスター"_s ? u"削　除"_s : u"削除(&D)"_s, this);
    cmdExit = new QPushButton(p.table == u"銀行マスター"_s ? u"閉じる"_s : u"閉じる(&E)"_s, this);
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
    static_cast<tax::ZeihyoGridView*>(grid_)->commitPending();
    // Any written row may be deleted, the top one on screen included.
    const int r = currentRecord();
    if (r < 0) return;
    const QString name = model_->data(model_->index(r, 1)).toString();
    if (AskYesNo(name + u"を削除してもよろしいですか？"_s) != ui::vbYes) return;
    model_->removeRows(r, 1);
}

void MasterGridForm::cmdExit_Click() {
    static_cast<tax::ZeihyoGridView*>(grid_)->commitPending();
    showFormBeside(this, u"FrmKakusyu"_s);
    closeForm(this);
}

FrmSyozoku::FrmSyozoku(QWidget* parent)
    : MasterGridForm({u"所属マスター"_s, u"所属マスター"_s, u"所属ID"_s, u"所属名"_s, u"所属ｺｰﾄﾞ"_s,
                      u"所　　　　属　　　　名"_s, u"DBGrid1"_s},
                     parent) {
    setObjectName(u"FrmSyozoku"_s);
    DBGrid1 = grid_;
}

FrmHaizoku::FrmHaizoku(QWidget* parent)
    : MasterGridForm({u"配属マスター"_s, u"配属マスター"_s, u"配属ID"_s, u"配属名"_s, u"配属ｺｰﾄﾞ"_s,
                      u"配　　　　属　　　　名"_s, u"DBGridHaizoku"_s},
                     parent) {
    setObjectName(u"FrmHaizoku"_s);
    DBGridHaizoku = grid_;
}

FrmGinko::FrmGinko(QWidget* parent)
    : MasterGridForm({u"銀行マスター"_s, u"銀行マスター"_s, u"銀行ID"_s, u"銀行名"_s, u"銀行ｺｰﾄﾞ"_s,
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
    setTabOrder(grid_, txtHontenKana);
    setTabOrder(txtHontenKana, txtHontenCode);
    setTabOrder(txtHontenCode, txtSitenKana);
    setTabOrder(txtSitenKana, txtSitenCode);
    for (QLineEdit* b : {txtHontenKana, txtHontenCode, txtSitenKana, txtSitenCode}) b->installEventFilter(this);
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
    QList<QLineEdit*> boxes = {txtHontenKana, txtHontenCode, txtSitenKana, txtSitenCode};
    LabelGinko->clear();
    for (QLineEdit* b : boxes) b->clear();
    if (r < 0) return;
    LabelGinko->setText(model_->storedValue(r, 1).toString());
    try {
        jet::Recordset rs = dbs().DbKihon.openRecordset(u"SELECT * FROM [銀行マスター] WHERE [銀行ID] = ?"_s,
                                                        jet::RecordsetType::Snapshot, {model_->key(r)});
        if (rs.eof()) return;
        const QStringList columns = {u"本店フリガナ"_s, u"本店コード"_s, u"支店フリガナ"_s, u"支店コード"_s};
        for (int i = 0; i < 4; ++i) boxes[i]->setText(rs.value(columns[i]).toString());
    } catch (const jet::JetError& e) {
        ShowMsg(u"銀行マスターを読み込めませんでした。\n"_s + e.text());
    }
}

void FrmGinko::leaveDetail(QLineEdit* b) {
    // A code of letters is refused where it is typed and never stored.
    if (b == txtHontenCode || b == txtSitenCode) {
        if (const QString refused = CheckCode(b->text()); !refused.isEmpty()) {
            ShowMsg(refused);
            QTimer::singleShot(0, b, [b] { b->setFocus(); });
            return;
        }
    }
    if (b == txtHontenCode) b->setText(padCode(b->text(), u"0000"_s));
    else if (b == txtSitenCode) b->setText(padCode(b->text(), u"000"_s));
    else b->setText(toHalfWidthKana(b->text()));
    const QModelIndex cur = grid_->currentIndex();
    const auto id = cur.isValid() ? numberOf(model_->data(model_->index(cur.row(), 0), Qt::EditRole).toString())
                                  : std::nullopt;
    if (!id) return;
    const QString column = b == txtHontenKana   ? u"本店フリガナ"_s
                           : b == txtHontenCode ? u"本店コード"_s
                           : b == txtSitenKana  ? u"支店フリガナ"_s
                                                : u"支店コード"_s;
    try {
        if (jet::isNull(dbs().DbKihon.scalar(u"SELECT [銀行ID] FROM [銀行マスター] WHERE [銀行ID] = ?"_s, {*id})))
            return;  // a row not yet written
        jet::Recordset rs = dbs().DbKihon.openRecordset(u"SELECT * FROM [銀行マスター] WHERE [銀行ID] = ?"_s,
                                                        jet::RecordsetType::Dynaset, {*id});
        rs.edit();
        rs.setValue(column, b->text().isEmpty() ? QVariant() : QVariant(b->text()));
        rs.update();
    } catch (const jet::JetError& e) {
        // The user must know the box was not stored.
        ShowMsg(u"「"_s + column + u"」を保存できませんでした。\n"_s + e.text());
    }
}

bool FrmGinko::eventFilter(QObject* o, QEvent* e) {
    auto* b = qobject_cast<QLineEdit*>(o);
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return QWidget::eventFilter(o, e);
        const QList<QWidget*> chain = {grid_, txtHontenKana, txtHontenCode, txtSitenKana, txtSitenCode, grid_};
        const qsizetype i = chain.indexOf(static_cast<QWidget*>(o));
        if (i >= 0) chain[i + 1]->setFocus();
        return i >= 0;
    }
    if (b && e->type() == QEvent::FocusIn && b == txtHontenKana) {
        const QModelIndex cur = grid_->currentIndex();
        if (!cur.isValid() || model_->data(model_->index(cur.row(), 1)).toString().isEmpty())
            QTimer::singleShot(0, grid_, [this] { grid_->setFocus(); });
    }
    if (b && e->type() == QEvent::FocusOut) leaveDetail(b);
    return QWidget::eventFilter(o, e);
}

void FrmGinko::CmdDel_Click() {
    static_cast<tax::ZeihyoGridView*>(grid_)->commitPending();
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
    static_cast<tax::ZeihyoGridView*>(grid_)->commitPending();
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
    static_cast<tax::ZeihyoGridView*>(grid_)->commitPending();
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

// ---- the bank rename ----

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
    return exec() == QDialog::Accepted;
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
        if (!jet::isNull(dbs().DbKihon.scalar(u"SELECT [銀行ID] FROM [銀行マスター] WHERE [銀行名] = ?"_s, {newName})) &&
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

void registerMastersForms() {
    FormRegistry::add(u"FrmKakusyu"_s, [](QWidget* p) -> QWidget* { return new FrmKakusyu(p); });
    FormRegistry::add(u"FrmJigyosyo"_s, [](QWidget* p) -> QWidget* { return new FrmJigyosyo(p); });
    FormRegistry::add(u"FrmSyozoku"_s, [](QWidget* p) -> QWidget* { return new FrmSyozoku(p); });
    FormRegistry::add(u"FrmHaizoku"_s, [](QWidget* p) -> QWidget* { return new FrmHaizoku(p); });
    FormRegistry::add(u"FrmGinko"_s, [](QWidget* p) -> QWidget* { return new FrmGinko(p); });
}

}  // namespace pelkan::masters
