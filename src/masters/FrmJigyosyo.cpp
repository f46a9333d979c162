// The business settings editor's widgets over JigyosyoRecord.
#include "masters/FrmJigyosyo.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/RecordBindingView.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "items/ModuleMeisai.h"
#include "masters/FormParts.h"
#include "masters/JigyosyoRecord.h"
#include "masters/MastersForms.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Colors.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"
#include "tax/YearTables.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace pelkan::masters {

using namespace formparts;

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
    Koteituki->setObjectName(u"Koteituki"_s);
    Nyusyatuki->setObjectName(u"Nyusyatuki"_s);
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
    for (int i = 0; i < 5; ++i) {
        Zangyo[i] = box(this, u"Zangyo_%1"_s.arg(i), 4, true);
        add(right, jigyosyoCaption(Zangyo[i]->objectName()), {Zangyo[i], label(this, u"/1000"_s)});
    }
    const int zlen[8] = {4, 5, 5, 4, 9, 5, 9, 4};
    for (int i = 0; i < 8; ++i) {
        Zeikin[i] = box(this, u"Zeikin_%1"_s.arg(i), zlen[i], true);
        add(right, jigyosyoCaption(Zeikin[i]->objectName()), {Zeikin[i], label(this, i == 4 || i == 6 ? u"円"_s : u"/1000"_s)});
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

    binder_.resolve(this);
    for (QLineEdit* b : findChildren<QLineEdit*>()) b->installEventFilter(this);
    ui::OnEntry(
        this,
        [this](QWidget* w) {
            auto* b = qobject_cast<QLineEdit*>(w);
            if (const auto* f = b ? binder_.fieldOf(b) : nullptr; f && f->selectAll)
                ui::SelectOnEntry(b);
        },
        [this](QWidget* w) {
            auto* b = qobject_cast<QLineEdit*>(w);
            if (const QString message = b ? leaveCheck(b) : QString(); !message.isEmpty()) {
                ShowMsg(message);
                ui::KeepRefused(b);  // the correction replaces what was refused
            }
        });
    // Refusals name a box as its column is named, a number box by its caption.
    for (const auto& f : jigyosyoBinding())
        if (auto* b = findChild<QLineEdit*>(f.control)) {
            const QString caption = jigyosyoCaption(f.control);
            ui::SetBoxCaption(b, !caption.isEmpty() ? caption : f.control.startsWith(u"TelNo"_s) ? u"電話番号"_s : f.column);
        }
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
        rs = dbs().DbKyuyo.openRecordset(tables::Jigyosyo, jet::RecordsetType::Snapshot);
        Loaded = LoadedRow::of(rs);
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
        u"SELECT Count(*) AS レコード数 FROM [%1] WHERE [計算月] = 1"_s.arg(tables::Getuji), jet::RecordsetType::Snapshot);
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
    const bool done = items::SwitchMeisaiCount(count, &why);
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

void FrmJigyosyo::fromValues(const JigyosyoValues& v) { binder_.show(v); }

JigyosyoValues FrmJigyosyo::values() const {
    JigyosyoValues v;
    binder_.gather(v);
    return v;
}

void FrmJigyosyo::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!centred_) {
        CenterForm(this);
        centred_ = true;
        // Shown, it is as good as active: a window of its own is told of its activation later.
        Form_Activate();
    }
}

bool FrmJigyosyo::event(QEvent* e) {
    if (IsFormActivation(this, e)) Form_Activate();
    return QWidget::event(e);
}

void FrmJigyosyo::Form_Activate() {
    SiyouNo->setFocus();
    if (!activated_) {
        if (mark_) MarkMeisaiOption(mark_);
        activated_ = true;
    }
}

void FrmJigyosyo::MarkMeisaiOption(int count) {
    const QColor face = palette().color(QPalette::Button);
    const auto paint = [](QRadioButton* o, const QColor& c) { ui::setBackColor(o, c); };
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
    const auto* f = binder_.fieldOf(b);
    if (!f || !f->check) return {};
    if (const QString refused = f->check(b->text()); !refused.isEmpty()) return refused;
    // A bonus day is a day of the month beside it.
    if (const qsizetype n = std::find(SyoyoSikyuBi.begin(), SyoyoSikyuBi.end(), b) - SyoyoSikyuBi.begin(); n < 6)
        if (const QString refused = CheckBonusDay(int(n) + 1, SyoyoSikyuTuki[n]->text(), b->text()); !refused.isEmpty())
            return refused;
    if (f->tidy) b->setText(f->tidy(b->text()));
    return {};
}

bool FrmJigyosyo::eventFilter(QObject* o, QEvent* e) {
    auto* b = qobject_cast<QLineEdit*>(o);
    if (!b) return QWidget::eventFilter(o, e);
    const auto field = [this, b] { return binder_.fieldOf(b); };
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        if (const auto* f = field(); f && !f->enterTo.isEmpty())
            if (auto* next = findChild<QLineEdit*>(f->enterTo)) next->setFocus();
        return true;
    }
    return false;
}

void FrmJigyosyo::CmdSave_Click() {
    SaveOk = false;
    // A save by its shortcut leaves no box, so a box still refused by its leave check stops it.
    for (QLineEdit* b : findChildren<QLineEdit*>()) {
        if (const QString refused = leaveCheck(b); !refused.isEmpty()) {
            ShowMsg(refused);
            ui::KeepRefused(b);
            return;
        }
    }
    const JigyosyoValues v = values();
    const InputCheck check = CheckInput(v);
    if (!check.ok) {
        ShowMsg(check.message);
        const QHash<JigyosyoFocus, QLineEdit*> focus = {
            {JigyosyoFocus::Jigyosyo, Jigyosyo}, {JigyosyoFocus::YubinNo, YubinNo}, {JigyosyoFocus::Jusyo1, Jusyo1},
            {JigyosyoFocus::TelNo1, TelNo1},     {JigyosyoFocus::GenzaiNen, GenzaiNen}, {JigyosyoFocus::KijunNisu, KijunNisu},
            {JigyosyoFocus::KaigoRitu, Zeikin[3]}};
        if (QLineEdit* f = focus.value(check.focus)) f->setFocus();
        return;
    }
    try {
        // Moving the processing month by hand passes by the closes: said before anything is written.
        if (const QString q = SkippedClosesQuestion(dbs().DbKyuyo, v);
            !q.isEmpty() && ui::MsgBox(q, ui::MsgButtons::YesNo, ui::MsgIcon::Exclamation, ProductTitle, 2) != ui::vbYes) {
            GenzaiTuki->setFocus();
            return;
        }
        JigyosyoSave saved = SaveJigyosyoRow(dbs().DbKyuyo, v, Loaded);
        while (saved.otherClerk) {
            if (AskOtherClerk([](const QString& q) { return AskYesNo(q) == ui::vbYes; }, QString(), u"事業所データ"_s) ==
                OtherClerkChoice::SeeTheirs) {
                // The boxes show the row as stored now; nothing typed here is written.
                JigyosyoValues theirs;
                theirs.CmbSiharai = theirs.CmbSyukin = theirs.CmbNenCho = 0;
                jet::Recordset rs = dbs().DbKyuyo.openRecordset(tables::Jigyosyo, jet::RecordsetType::Snapshot);
                Loaded = LoadedRow::of(rs);
                if (!rs.eof()) ShowJigyosyoData(rs, theirs);
                fromValues(theirs);
                return;
            }
            saved = SaveJigyosyoRow(dbs().DbKyuyo, v, saved.stored);
        }
        Loaded = saved.stored;
        SaveOk = true;
    } catch (const jet::JetError& e) {
        // The boxes keep what was typed, so the user can try again.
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
    leaving_ = true;
    showFormBeside(this, u"FrmKakusyu"_s);
    closeForm(this);
    const int year = sharedSettings().SyoriDate.year();
    LoadJigyosyoData();
    // A processing year typed here has its tax tables before the hub's tax-table editor shows
    // them; one still missing for want of its import file is said where it is read.
    if (const int now = sharedSettings().SyoriDate.year(); now != year) {
        for (const QString& name : tax::installersOfYear(now)) {
            const tax::InstallResult r = tax::runInstaller(name, dbs().DbKyuyo, tax::defaultProgramFolder());
            if (r.failed()) ShowMsg(u"税表の登録に失敗しました。\r\n"_s + tax::installProblems(r));
        }
    }
}

void FrmJigyosyo::closeEvent(QCloseEvent* e) {
    // The close box is 閉じる: the same checks and save, a refusal keeps the window open with
    // what was typed, and the way back leads to the hub (not when the program itself ends).
    if (!leaving_) {
        CmdSave_Click();
        if (!SaveOk) {
            e->ignore();
            return;
        }
        leaving_ = true;
        if (!FrameClosing()) {
            showFormBeside(this, u"FrmKakusyu"_s);
            LoadJigyosyoData();
        }
    }
    QWidget::closeEvent(e);
}

}  // namespace pelkan::masters
