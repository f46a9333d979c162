// The bonus input screen's widgets: a thin view over SyoyoScreen for every year version.
#include "bonus/FrmSho0.h"

#include "bonus/FrmSyoyoAuto.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "common/Databases.h"
#include "items/FormSyoKeisan.h"
#include "monthly/ScreenParts.h"
#include "platform/ui/Colors.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/FitText.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace pelkan::bonus {

namespace {

constexpr int kX0 = 2640;  // the right of the list frame
constexpr int kCol = 960;  // one line's width; ten lines a row

QString amountText(const std::optional<Currency>& v) { return v ? monthly::formatAmount(*v) : QString(); }

// The settings of the opening: item count, the bonus settings, the processing month.
SyoyoContext contextNow() {
    SharedSettings& s = sharedSettings();
    SyoyoContext c;
    try {
        c.meisaiSu = GetMeisaiCount();
    } catch (const std::exception&) {
        c.meisaiSu = s.MeisaiSu;
    }
    c.year = s.GenzaiNendo;
    c.month = s.GenzaiGetu;
    c.nenmatuChoseiKubun = s.NenmatuChoseiKubun;
    c.syoyoDates = s.SyoyoSikyuDate;
    c.dataFolder = s.KyuyoDbFolder;
    return c;
}

BonusSettings settingsNow() {
    try {
        GetSyoyoData();
    } catch (const std::exception&) {
        // Unreadable settings count as unset: the 本俸 items make the base.
    }
    const SyoyoData& d = syoyoData();
    BonusSettings b;
    b.kijun = d.SyoyoKijun;
    b.keisan = d.SyoyoKeisan;
    b.kakeritu = d.SyoyoKakeritu;
    return b;
}

}  // namespace

FrmSho0Base::FrmSho0Base(const BonusProfile& profile, const QString& formName, QWidget* parent)
    : InputForm(parent), LblSikyu(this), LblKojo(this), TxtSikyu(this), TxtKojo(this) {
    setObjectName(formName);
    setWindowTitle(u"賞与変動項目入力"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    if (!profile.closeBox)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);  // closed by 閉じる only

    SyoyoHooks hooks;
    hooks.showMsg = [](const QString& t) { ShowMsg(t); };
    hooks.askYesNo = [](const QString& t) { return AskYesNo(t) == ui::vbYes; };
    hooks.changed = [this] { push(); };
    hooks.setEnabled = [this](bool on) { setEnabled(on); };
    screen_ = std::make_unique<SyoyoScreen>(dbs().DbKyuyo, dbs().DbSyokuin, profile, contextNow(), settingsNow(), hooks);
    screen_->holdPeriod(PeriodOf(sharedSettings()));

    buildHeader();
    buildRateAndBase();
    buildLines();
    buildResults(profile);
    // Spaced in three groups: F1-F5, F6-F8, F9-F10.
    buildFunctionKeys([](int i) { return QRect(kX0 + i * 990 + (int(i >= 5) + int(i >= 8)) * 60, 7440, 960, 600); });
    ui::resizeFormTwips(this, 12765, 8265);
    setMinimumSize(ui::twipsToPixels(12765), ui::twipsToPixels(8265));
    // The earlier forms are fixed dialog windows: the frame does not let them be resized.
    if (!profile.closeBox) setMaximumSize(minimumSize());
    connectInputs();

    screen_->Open();
    showLayout();
    CenterForm(this);
    NameList->setFocus();
    ui::installKeyPreview(this, [this](QKeyEvent* k) { return previewKey(k); });
    checkOnEachActivation();
}

// The title of the bonus and the input mode, the employee picker, the shown employee.
void FrmSho0Base::buildHeader() {
    buildTitleRow(kX0, 120);
    buildModeBox(kX0 + 6600, 120);
    ChkRokkagetu = new QCheckBox(u"算定期間６ヶ月超"_s, this);
    ChkRokkagetu->setObjectName(u"ChkRokkagetu"_s);
    ui::placeTwips(ChkRokkagetu, kX0 + 7920, 5460, 2040, 315);
    buildNamePicker(SearchOrder::IdFirst);
    buildNameRow(kX0, 540);
    DispId = new QLabel(this);
    DispId->setObjectName(u"DispId"_s);
    DispId->hide();
    buildKakuteiMark(kX0 + 9240, 540, 960);
    buildAttributeRow(kX0, 960);
}

// The rate and the base amount it is taken of.
void FrmSho0Base::buildRateAndBase() {
    monthly::CaptionLabel(this, u"算定率"_s, kX0 + 6600, 960, 720);
    TxtSantei = new QLineEdit(this);
    TxtSantei->setObjectName(u"TxtSantei"_s);
    TxtSantei->setAlignment(Qt::AlignRight);
    ui::placeTwips(TxtSantei, kX0 + 7320, 930, 900, 360);
    CloseIme(TxtSantei);
    monthly::CaptionLabel(this, u"基準額"_s, kX0 + 8280, 960, 720);
    LblKijun = new QLineEdit(this);
    LblKijun->setObjectName(u"LblKijun"_s);
    LblKijun->setReadOnly(true);
    LblKijun->setAlignment(Qt::AlignRight);
    ui::setBackColor(LblKijun, QColor(0xE0, 0xE0, 0xE0));
    ui::placeTwips(LblKijun, kX0 + 9000, 930, 1080, 360);
}

// Twenty pay and twenty deduction lines, two rows of ten each, with their side captions.
void FrmSho0Base::buildLines() {
    auto lines = [this](ui::ControlArray<QLabel>& caps, ui::ControlArray<QLineEdit>& boxes, const QString& family,
                        const QString& side1, const QString& side2, int top) {
        monthly::CaptionLabel(this, side1, kX0, top, 360, 630);
        monthly::CaptionLabel(this, side2, kX0, top + 720, 360, 630);
        for (int i = 1; i <= kLines; ++i) {
            const int row = (i - 1) / 10, col = (i - 1) % 10;
            const int l = kX0 + 360 + col * kCol, t = top + row * 720;
            auto* c = new QLabel(this);
            c->setAlignment(Qt::AlignCenter);
            ui::placeTwips(c, l, t, kCol - 30, 300);
            caps.add(i, c);
            auto* b = new QLineEdit(this);
            b->setObjectName(u"%1_%2"_s.arg(family).arg(i));
            b->setAlignment(Qt::AlignRight);
            ui::placeTwips(b, l, t + 300, kCol - 30, 330);
            // A seven-digit amount with its commas is wider than the box in the screen's font.
            ui::FitTextToWidth(b);
            CloseIme(b);
            boxes.add(i, b);
            b->installEventFilter(this);
        }
    };
    lines(LblSikyu, TxtSikyu, u"TxtSikyu"_s, u"支"_s, u"給"_s, 1440);
    lines(LblKojo, TxtKojo, u"TxtKojo"_s, u"控"_s, u"除"_s, 2940);
}

// The results, the remark and what the calculation says under them.
void FrmSho0Base::buildResults(const BonusProfile& profile) {
    auto* results = new QGroupBox(this);
    ui::placeTwips(results, kX0, 4440, 7 * 1380 + 240, 840);
    for (int i = KekkaSyakaiHoken; i <= KekkaGenkin; ++i)
        TxtKekka.add(i, buildResult(results, monthly::KekkaCaption(i), 120 + 1380 * (i - 1), 60, 1320, 380));
    // The earlier forms count the remark in Shift-JIS bytes, the later in characters.
    if (profile.bikouBytes > 0)
        buildRemark(kX0, 5460, 7080, profile.bikouBytes, ui::LengthUnit::Cp932Bytes);
    else
        buildRemark(kX0, 5460, 7080, kBikouChars, ui::LengthUnit::Characters);
    monthly::CaptionLabel(this, u"税額計算"_s, kX0, 5910, 960);
    LblZeiHouhou = monthly::SunkenLabel(this, kX0 + 960, 5910, 9000);
    LblZeiHouhou->setObjectName(u"LblZeiHouhou"_s);
    LblProblem = new QLabel(this);
    LblProblem->setObjectName(u"LblProblem"_s);
    LblProblem->setWordWrap(true);
    ui::setForeColor(LblProblem, ui::WarningRed());
    ui::placeTwips(LblProblem, kX0, 6330, 9960, 1020);
}

// Events of the screen's own controls.
void FrmSho0Base::connectInputs() {
    connectNamePicker();
    connect(TxtSantei, &QLineEdit::textEdited, this, [this](const QString& t) {
        screen_->txtSantei = t;
        rateTyped_ = true;
    });
    connect(txtBikou, &QLineEdit::textEdited, this, [this](const QString& t) { bikouEdited(t); });
    connect(CmbMode, &QComboBox::activated, this, [this](int i) {
        if (screen_->displayed() && screen_->kakutei()) {
            CmbMode->setCurrentIndex(screen_->mode());
            ShowMsg(screen_->LockedRefusal());
            return;
        }
        screen_->SetMode(i);
    });
    connect(ChkRokkagetu, &QCheckBox::clicked, this, [this](bool on) {
        if (!commitFocusedBox()) {
            ChkRokkagetu->setChecked(!on);
            return;
        }
        screen_->SetOverSixMonths(on);
        push();
    });
    connect(ChkKakutei, &QRadioButton::clicked, this, [this] {
        // The mark follows the stored row alone.
        ChkKakutei->setChecked(screen_->kakutei());
    });
    for (QWidget* w : std::initializer_list<QWidget*>{TxtFurigana, TxtId, NameList, CmbMode, txtBikou, TxtSantei, LblKijun,
                                                       ChkKakutei, ChkRokkagetu})
        w->installEventFilter(this);
    ui::OnEntry(this, [this](QWidget* w) { entered(w); }, [this](QWidget* w) { left(w); });
    // A click brings the focus only into a line its entry keeps: one whose entry passes the focus
    // on (a computed line, a total, a line without item) leaves it where it was, so that what is
    // typed next is not taken by the rate or another line.
    for (const SyoyoFamily f : {SyoyoFamily::Sikyu, SyoyoFamily::Kojo})
        for (int i = 1; i <= kLines; ++i)
            ui::TakesEntryWhen(box(f, i), [this, f, i] {
                if (!screen_->displayed())
                    return true;
                const SyoyoFocus to = screen_->ResolveFocus(f, i);
                return !to.rate && to.kojo == (f == SyoyoFamily::Kojo) && to.index == i;
            });
}

// The opened screen's line captions, title texts and list.
void FrmSho0Base::showLayout() {
    const BonusLayout& layout = screen_->layout();
    for (int i = 1; i <= kLines; ++i) {
        LblSikyu[i]->setText(layout.captions[i]);
        LblKojo[i]->setText(layout.captions[kLines + i]);
    }
    LblMeimoku->setText(screen_->meimoku());
    LblSiharai->setText(screen_->siharai());
    fillNameList();
    // Nobody is shown and no input mode is chosen until an employee is shown.
    CmbMode->setCurrentIndex(-1);
    push();
}

FrmSho0Base::~FrmSho0Base() { endBatch(); }

FrmSho0::FrmSho0(QWidget* parent) : FrmSho0Base(ProfileSho0(), kFormName, parent) {}
FrmSho0_H25::FrmSho0_H25(QWidget* parent) : FrmSho0Base(ProfileH25(), kFormName, parent) {}
FrmSho0_H27::FrmSho0_H27(QWidget* parent) : FrmSho0Base(ProfileH27(), kFormName, parent) {}

QLineEdit* FrmSho0Base::box(SyoyoFamily f, int i) const {
    return f == SyoyoFamily::Sikyu ? TxtSikyu.value(i) : TxtKojo.value(i);
}

// ---- showing the screen ----

void FrmSho0Base::push() {
    const SyoyoScreen& s = *screen_;
    const BonusState& st = s.model().state();
    const BonusEmployee& e = s.employee();
    const bool shown = s.displayed();
    DispId->setText(s.dispId);
    if (TxtId->text() != s.txtId && !(s.txtId.isEmpty() && !shown))
        TxtId->setText(s.txtId);
    TxtName->setText(shown ? e.staff.name : QString());
    TxtSyozoku->setText(shown ? s.syozoku() : QString());
    TxtHaizoku->setText(shown ? s.haizoku() : QString());
    LblZei->setText(shown ? e.staff.zeiCaption() : QString());
    LblHaigu->setText(shown ? e.staff.haiguCaption() : QString());
    LblTingin->setText(s.lblTingin());
    LblFuyo->setText(shown && s.fuyo() ? QString::number(*s.fuyo()) : QString());
    ChkKakutei->setChecked(s.kakutei());
    CmbMode->setCurrentIndex(shown ? s.mode() : CmbMode->currentIndex());
    ChkRokkagetu->setChecked(s.overSixMonths());
    if (TxtSantei->text() != s.txtSantei)
        TxtSantei->setText(s.txtSantei);
    LblKijun->setText(shown ? amountText(st.kijun) : QString());
    if (txtBikou->text() != s.bikou())
        txtBikou->setText(s.bikou());
    // A confirmed row is shown as stored and takes no edits.
    const bool locked = s.kakutei();
    for (int i = 1; i <= kLines; ++i) {
        for (SyoyoFamily f : {SyoyoFamily::Sikyu, SyoyoFamily::Kojo}) {
            QLineEdit* b = box(f, i);
            const QString t = amountText(f == SyoyoFamily::Sikyu ? st.sikyu[i] : st.kojo[i]);
            if (b->text() != t)
                b->setText(t);
            b->setReadOnly(locked);
        }
    }
    TxtSantei->setReadOnly(locked);
    txtBikou->setReadOnly(locked);
    for (int i = 1; i <= 7; ++i)
        TxtKekka[i]->setText(amountText(st.kekka[i]));
    QStringList notes = st.problems;
    if (locked)
        notes.prepend(kMsgKakuteiLocked);
    LblZeiHouhou->setText(shown ? st.zeiHouhou : QString());
    LblProblem->setText(shown ? notes.join(u"\n"_s) : QString());
    const QSignalBlocker block(NameList);
    NameList->setCurrentRow(s.listIndex());
}

// ---- keys and closing ----

bool FrmSho0Base::previewKey(QKeyEvent* k) {
    // Neither key is consumed: the control that has the focus gets it too.
    if (!pressFunctionKey(k) && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) &&
        window()->focusWidget() != NameList)
        NameList->setFocus();
    return false;
}

void FrmSho0Base::endBatch() {
    // The batch never drives a screen that is gone.
    if (batch_)
        batch_->targetClosed();
    batch_ = nullptr;
}

void FrmSho0Base::bikouEdited(const QString& text) {
    screen_->SetBikou(text);
    if (screen_->bikou() != text) {
        // Cut where the limit falls, by whole characters.
        const QSignalBlocker block(txtBikou);
        txtBikou->setText(screen_->bikou());
    }
}

bool FrmSho0Base::commitRate() {
    if (!rateTyped_)
        return true;
    screen_->txtSantei = TxtSantei->text();
    if (!screen_->RateEnter()) {
        ui::KeepRefused(TxtSantei);  // the correction replaces it
        return false;
    }
    rateTyped_ = false;
    push();
    return true;
}

bool FrmSho0Base::commitFocusedBox() {
    if (!commitRate())
        return false;
    QWidget* w = focusWidget();
    if (int i = TxtSikyu.indexOf(w); i >= 0)
        return boxLeft(SyoyoFamily::Sikyu, i);
    if (int k = TxtKojo.indexOf(w); k >= 0)
        return boxLeft(SyoyoFamily::Kojo, k);
    return true;
}

void FrmSho0Base::openBatch() {
    endBatch();
    auto* dlg = new FrmSyoyoAuto(this, screen_.get());
    batch_ = dlg;
    ShowInFrame(dlg);
}

void FrmSho0Base::afterMove() {
    push();
    if (!screen_->displayed())
        TxtId->setFocus();
    else
        TxtSantei->setFocus();
}

void FrmSho0Base::otherKey(int index) {
    switch (index) {
    case 5:
        if (commitFocusedBox() && screen_->StartBatch()) {
            push();
            openBatch();
        }
        break;
    case 6:
    case 7:
        if (index == 6)
            screen_->Cancel();
        else
            screen_->Delete();
        rateTyped_ = false;
        push();
        leaveNobodysBoxes();
        break;
    case 9: closeSaved(); break;
    default: break;  // F5 and F9 do nothing
    }
}

void FrmSho0Base::leaveNobodysBoxes() {
    // Nobody is shown: no box of the bonus keeps the focus, or what is typed next would go into
    // the rate or a line of nobody; the number box takes it, as after a move that shows nobody.
    if (!screen_->displayed())
        TxtId->setFocus();
}

void FrmSho0Base::NameList_DblClick() {
    screen_->txtId = TxtId->text();
    screen_->ShowStaff();
    rateTyped_ = false;  // the rate box shows the employee now shown
    push();
    if (!screen_->displayed())
        TxtId->setFocus();
    else
        TxtSantei->setFocus();
}

void FrmSho0Base::TxtSantei_KeyPress(int& keyAscii) {
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    screen_->txtSantei = TxtSantei->text();
    const bool ok = screen_->RateEnter();
    if (ok)
        rateTyped_ = false;
    push();
    TxtSantei->setFocus();
    if (ok)
        TxtSantei->selectAll();
    else
        ui::KeepRefused(TxtSantei);  // the refused text selected: the correction replaces it
}

bool FrmSho0Base::refuseLocked(const QKeyEvent* k) {
    // The keys that would change the text: characters, backspace, delete, cut and paste; Enter,
    // Tab, Escape, the moves and copy go on as ever.
    const QChar c = k->text().isEmpty() ? QChar() : k->text().at(0);
    const bool edits = c.unicode() >= 0x20 || c == u'\b' || c.unicode() == 0x16 || c.unicode() == 0x18 ||
                       k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->matches(QKeySequence::Paste) ||
                       k->matches(QKeySequence::Cut);
    if (!edits || !screen_->displayed() || !screen_->kakutei())
        return false;
    ShowMsg(screen_->LockedRefusal());
    return true;
}

std::optional<SyoyoFamily> FrmSho0Base::familyOf(const QObject* w, int& i) const {
    if ((i = TxtSikyu.indexOf(w)) >= 0)
        return SyoyoFamily::Sikyu;
    if ((i = TxtKojo.indexOf(w)) >= 0)
        return SyoyoFamily::Kojo;
    return std::nullopt;
}

void FrmSho0Base::entered(QWidget* watched) {
    int i = 0;
    if (const std::optional<SyoyoFamily> family = familyOf(watched, i)) {
        boxGotFocus(*family, i);
    } else if (watched == TxtId || watched == TxtSantei) {
        ui::SelectOnEntry(static_cast<QLineEdit*>(watched));
    } else if (watched == TxtFurigana) {
        if (!ui::EnteredAnew(TxtFurigana) && commitFocusedBox())
            screen_->SaveSyoyo();
        ui::SelectOnEntry(TxtFurigana);
    } else if (watched == LblKijun) {
        TxtSantei->setFocus();
    }
}

void FrmSho0Base::left(QWidget* watched) {
    int i = 0;
    if (const std::optional<SyoyoFamily> family = familyOf(watched, i))
        boxLeft(*family, i);
    else if (watched == TxtSantei)
        commitRate();
}

bool FrmSho0Base::eventFilter(QObject* watched, QEvent* event) {
    int i = 0;
    const std::optional<SyoyoFamily> family = familyOf(watched, i);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((family || watched == TxtSantei || watched == txtBikou) && refuseLocked(k))
            return true;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (!enter)
            break;
        if (family) {
            boxEnter(*family, i);
            return true;
        }
        if (watched == TxtId || watched == NameList) {
            NameList_DblClick();
            return true;
        }
        if (watched == TxtSantei) {
            int key = 13;
            TxtSantei_KeyPress(key);
            return true;
        }
        if (watched == TxtFurigana) {
            refillByFurigana();
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the pay and deduction boxes ----

void FrmSho0Base::boxGotFocus(SyoyoFamily f, int i) {
    const SyoyoFocus to = screen_->ResolveFocus(f, i);
    QLineEdit* target = to.rate ? TxtSantei : box(to.kojo ? SyoyoFamily::Kojo : SyoyoFamily::Sikyu, to.index);
    if (target != box(f, i))
        ui::PassFocus(target);  // the box passed over was not edited: it is not left
    if (to.select)
        ui::SelectOnEntry(target, to.rate ? ui::Retype::Anywhere : ui::Retype::ReplaceUntilTyped);
}

bool FrmSho0Base::boxLeft(SyoyoFamily f, int i) {
    if (!screen_->displayed())
        return true;
    const QString text = box(f, i)->text();
    if (const QString refusal = screen_->AmountRefusal(f, i, text); !refusal.isEmpty()) {
        // The row keeps what it held; the typed text stays for the user to mend.
        ShowMsg(refusal);
        ui::KeepRefused(box(f, i));  // the correction replaces it
        return false;
    }
    if (f == SyoyoFamily::Sikyu)
        screen_->SikyuLeft(i, text);
    else
        screen_->KojoLeft(i, text);
    push();
    return true;
}

void FrmSho0Base::boxEnter(SyoyoFamily f, int i) {
    box(f, i < kLines ? i + 1 : 1)->setFocus();
}

}  // namespace pelkan::bonus
