// The monthly input screen's widgets: a thin view over KyuyoScreen for every year version.
#include "monthly/FrmKyu0_Parent.h"

#include "common/FormActivation.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "monthly/EntryRules.h"
#include "monthly/FrmKyuyoAuto.h"
#include "monthly/ScreenParts.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RunProgress.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace pelkan::monthly {

namespace {

constexpr int kGridLeft = 2640, kGridTop = 1500;

// The opening's reads of the settings: item count, wage rates, unit-price rules. A read that
// fails keeps what the settings held.
MonthlyContext contextNow(int& meisaiSu) {
    const SharedSettings& s = sharedSettings();
    try {
        meisaiSu = GetMeisaiCount();
    } catch (const std::exception&) {
        meisaiSu = s.MeisaiSu;
    }
    try {
        LoadWageRates();
    } catch (const std::exception&) {
    }
    try {
        LoadTankaJoken();
    } catch (const std::exception&) {
    }
    MonthlyContext c = ContextFrom(s, s.GenzaiNendo, s.GenzaiGetu);
    c.meisaiSu = meisaiSu;
    return c;
}

}  // namespace

FrmKyu0_Parent::FrmKyu0_Parent(const MonthlyProfile& profile, const QString& formName, const QString& title,
                               QWidget* parent)
    : InputForm(parent) {
    setObjectName(formName);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);

    int meisaiSu = 24;
    const MonthlyContext ctx = contextNow(meisaiSu);
    const SharedSettings& s = sharedSettings();
    screen_ = std::make_unique<KyuyoScreen>(dbs().DbKyuyo, dbs().DbSyokuin, profile, ctx,
                                            PayDays{s.GenzaiNendo, s.GenzaiGetu, s.KyuyoSikyuNiti, s.SiharaiKubun},
                                            formName, screenHooks());
    screen_->holdPeriod(PeriodOf(s));

    buildNamePicker(SearchOrder::FuriganaFirst);
    buildHeader(profile);
    buildGrid(profile, meisaiSu);
    const int resultTop = kGridTop + int(ui::pixelsToTwips(child_->height())) + 120;
    buildResults(resultTop);
    buildKeys(resultTop + 840);
    connectInputs();

    screen_->Open();
    showLayout();
    CenterForm(this);
    NameList->setFocus();
    checkOnEachActivation();
}

ScreenHooks FrmKyu0_Parent::screenHooks() {
    ScreenHooks hooks;
    // A message the batch meets is about the employee in hand: the screen shows that one whole.
    hooks.showMsg = [this](const QString& t) {
        showBeforeMessage();
        ShowMsg(t);
    };
    hooks.askYesNo = [this](const QString& t) {
        showBeforeMessage();
        return AskYesNo(t) == ui::vbYes;
    };
    hooks.askTitled = [this](const QString& title, const QString& t) {
        showBeforeMessage();
        return ui::MsgBox(t, ui::MsgButtons::YesNo, ui::MsgIcon::None, title, 2) == ui::vbYes;
    };
    // While the batch drives the screen, only the employee being done is shown, and no more often
    // than its progress window is brought up to date: filling, laying out and painting the screen
    // for every employee is not what the clerk waits for. The boxes are brought up to date once,
    // when the batch gives the screen back.
    hooks.changed = [this] {
        if (!batchRunning_)
            return push();
        if (batchShown_.isValid() && batchShown_.elapsed() < ui::RunProgress::pumpEvery())
            return;
        pushEmployee();
        batchShown_.start();
    };
    hooks.setEnabled = [this](bool on) {
        batchRunning_ = !on;
        batchShown_.invalidate();  // the first employee of a run is shown at once
        if (on) push();  // before the boxes take input again
        setEnabled(on);
    };
    return hooks;
}

// The shown employee, the processing month and the input mode, the remark.
void FrmKyu0_Parent::buildHeader(const MonthlyProfile& profile) {
    const int x0 = kGridLeft;
    buildNameRow(x0, 180);
    DispId = SunkenLabel(this, x0 + 9240, 180, 1080);
    DispId->setObjectName(QStringLiteral("DispId"));
    buildKakuteiMark(x0 + 10440, 180, 1200);
    if (profile.kyuyoTypeLabel) {
        Picture1 = new QWidget(this);
        ui::placeTwips(Picture1, x0 + 11760, 150, 1500, 375);
        LabelKyuyoType = new QLabel(Picture1);
        LabelKyuyoType->setObjectName(QStringLiteral("LabelKyuyoType"));
        LabelKyuyoType->setAlignment(Qt::AlignCenter);
        ui::placeTwips(LabelKyuyoType, 0, 30, 1500, 315);
    }
    buildAttributeRow(x0, 600);
    buildModeBox(x0 + 6600, 600);
    buildTitleRow(x0, 1020);
    buildRemark(x0 + 6600, 1020, 5880, 100, profile.bikouBytes ? ui::LengthUnit::Cp932Bytes : ui::LengthUnit::Characters);
}

// The grid window of the item count, embedded, or the boxes on the form itself.
void FrmKyu0_Parent::buildGrid(const MonthlyProfile& profile, int meisaiSu) {
    if (profile.gridWindow) {
        PictureParent = new QWidget(this);
        PictureParent->setObjectName(QStringLiteral("PictureParent"));
        if (meisaiSu == 30)
            child_ = new FrmKyu0_Meisai30(PictureParent);
        else
            child_ = new FrmKyu0_Meisai24(PictureParent);
        child_->move(0, 0);
        PictureParent->resize(child_->size());
        PictureParent->move(ui::twipsToPixels(kGridLeft), ui::twipsToPixels(kGridTop));
    } else {
        PictureParent = nullptr;
        child_ = new MeisaiGrid(profile.payBoxes(meisaiSu), QStringLiteral("Frame2"), this);
        child_->move(ui::twipsToPixels(kGridLeft), ui::twipsToPixels(kGridTop));
    }
    child_->KyuyoForm = this;
    child_->show();
}

// The results under the grid: 有給残日数, then the totals.
void FrmKyu0_Parent::buildResults(int top) {
    TxtYukyu = buildResult(this, QStringLiteral("有給残日数"), kGridLeft, top, 1380, top + 300);
    for (int i = KekkaSyakaiHoken; i <= KekkaGenkin; ++i)
        TxtKekka.add(i, buildResult(this, KekkaCaption(i), kGridLeft + 1440 * i, top, 1380, top + 300));
}

// The function keys, in groups of four, four and two; the form as wide as the grid needs.
void FrmKyu0_Parent::buildKeys(int top) {
    buildFunctionKeys([top](int i) { return QRect(kGridLeft + i * 1320 + (i / 4) * 240, top, 1260, 600); });
    const int width = std::max(kGridLeft + 10 * 1320 + 720, kGridLeft + int(ui::pixelsToTwips(child_->width())) + 120);
    ui::resizeFormTwips(this, width, top + 720);
    // The frame never shows the screen smaller than its layout.
    setMinimumSize(ui::twipsToPixels(width), ui::twipsToPixels(top + 720));
}

// Events of the screen's own controls.
void FrmKyu0_Parent::connectInputs() {
    connectNamePicker();
    connect(txtBikou, &QLineEdit::textEdited, this, [this](const QString& t) {
        screen_->model().state().bikou = t;
        userEdited_ = true;
    });
    connect(CmbMode, &QComboBox::activated, this, [this](int i) {
        if (screen_->locked()) {
            CmbMode->setCurrentIndex(int(screen_->model().state().mode));
            ShowMsg(screen_->LockedRefusal());
            return;
        }
        // Takes effect at the next edit and is stored by the next save.
        screen_->model().state().mode = InputMode(i);
        userEdited_ = true;
    });
    connect(ChkKakutei, &QRadioButton::clicked, this, [this] {
        // The user cannot confirm a row: the mark follows the stored row alone.
        ChkKakutei->setChecked(screen_->kakutei());
    });
    for (QWidget* w : std::initializer_list<QWidget*>{TxtFurigana, TxtId, NameList, CmbMode, txtBikou, ChkKakutei})
        w->installEventFilter(this);
    for (QLineEdit* search : {TxtId, TxtFurigana})
        ui::OnEntry(search, [this, search](QWidget*) {
            // The focus coming into a search box is a save point; the box entered anew is not.
            if (!ui::EnteredAnew(search) && commitFocusedBox())
                screen_->SaveKyuyo();
            ui::SelectOnEntry(search);
        });
    // A click brings the focus only into a box its entry keeps: one whose entry would pass the
    // focus on leaves the focus where it was, so that what is typed next is not taken elsewhere.
    for (const Family f : {Family::Kintai, Family::Sikyu, Family::Kojo})
        for (int i = 1; i <= (f == Family::Kintai ? kKintaiRows : child_->lineCount()); ++i)
            ui::TakesEntryWhen(box(f, i), [this, f, i] {
                const FocusResult to = ResolveFocus(focusRows(), int(screen_->model().state().mode), f, i);
                return to.family == f && to.index == i;
            });
}

// The opened screen's layout captions, title texts and list.
void FrmKyu0_Parent::showLayout() {
    const MonthlyLayout& layout = screen_->layout();
    for (int k = 1; k <= kKintaiRows; ++k)
        child_->LblKintai[k]->setText(layout.kintai[k].caption);
    for (int r = 1; r <= child_->lineCount(); ++r) {
        child_->LblSikyu[r]->setText(layout.payLine(r).caption);
        child_->LblKojo[r]->setText(layout.kojoLine(r).caption);
    }
    LblMeimoku->setText(screen_->meimoku());
    LblSiharai->setText(screen_->siharai());
    fillNameList();
    txtBikou->clear();
    push();
}

FrmKyu0_Parent::~FrmKyu0_Parent() {
    // The grid goes first: its box events must not reach a screen half taken down.
    if (child_)
        child_->KyuyoForm = nullptr;
}

const MonthlyProfile& FrmKyu0_Parent_H27::versionProfile() { return ProfileH27(); }
FrmKyu0_Parent_H27::FrmKyu0_Parent_H27(QWidget* parent)
    : FrmKyu0_Parent(versionProfile(), kFormName, QStringLiteral("給与変動項目入力"), parent) {}

const MonthlyProfile& FrmKyu0_H25::versionProfile() { return ProfileH25(); }
FrmKyu0_H25::FrmKyu0_H25(QWidget* parent)
    : FrmKyu0_Parent(versionProfile(), kFormName, QStringLiteral("給与変動項目入力"), parent) {}

const MonthlyProfile& FrmKyu0_H19::versionProfile() { return ProfileH19(); }
FrmKyu0_H19::FrmKyu0_H19(QWidget* parent)
    : FrmKyu0_Parent(versionProfile(), kFormName, QStringLiteral("給与変動項目入力"), parent) {}

const MonthlyProfile& FrmKyu0_24_ITEM::versionProfile() { return Profile24Item(); }
FrmKyu0_24_ITEM::FrmKyu0_24_ITEM(QWidget* parent)
    : FrmKyu0_Parent(versionProfile(), kFormName, QStringLiteral("給与変動項目入力"), parent) {}

const MonthlyProfile& FrmKyu0_H27::versionProfile() { return ProfileKyu0H27(); }
FrmKyu0_H27::FrmKyu0_H27(QWidget* parent)
    : FrmKyu0_Parent(versionProfile(), kFormName, QStringLiteral("給与変動項目入力"), parent) {}

const MonthlyProfile& FrmKyu0::versionProfile() { return ProfileKyu0(); }
FrmKyu0::FrmKyu0(QWidget* parent)
    : FrmKyu0_Parent(versionProfile(), kFormName, QStringLiteral("給与変動項目入力"), parent) {}

// ---- showing the model ----

QLineEdit* FrmKyu0_Parent::box(Family f, int i) const {
    return f == Family::Kintai ? child_->TxtKintai.value(i) : f == Family::Sikyu ? child_->TxtSikyu.value(i)
                                                                               : child_->TxtKojo.value(i);
}

QLabel* FrmKyu0_Parent::caption(Family f, int i) const {
    return f == Family::Kintai ? child_->LblKintai.value(i) : f == Family::Sikyu ? child_->LblSikyu.value(i)
                                                                               : child_->LblKojo.value(i);
}

void FrmKyu0_Parent::pushBox(Family f, int i) {
    const MonthlyState& st = screen_->model().state();
    std::optional<Currency> v;
    QString text;
    if (f == Family::Kintai) {
        v = st.kintai[i];
        if (v)
            text = FormatKintaiValue(screen_->kintaiNyuryokuKubun(i), *v);
    } else {
        v = f == Family::Sikyu ? screen_->model().sikyu(i) : screen_->model().kojo(i);
        // A tax that could not be computed is shown as none, never as a 0 that is no tax.
        const bool refusedTax = f == Family::Kojo && i == screen_->layout().syotokuZeiRow && !st.taxRefusal.isEmpty();
        if (v && !refusedTax)
            text = formatAmount(*v);
    }
    QLineEdit* b = box(f, i);
    if (b->text() != text)
        b->setText(text);
}

void FrmKyu0_Parent::pushEmployee() {
    DispId->setText(screen_->dispId);
    if (TxtId->text() != screen_->txtId)
        TxtId->setText(screen_->txtId);
    TxtName->setText(screen_->displayed() ? screen_->model().employee().staff.name : QString());
}

void FrmKyu0_Parent::push() {
    const MonthlyState& st = screen_->model().state();
    const bool shown = screen_->displayed();
    const StaffData& staff = screen_->model().employee().staff;
    pushEmployee();
    TxtSyozoku->setText(shown ? st.syozoku : QString());
    TxtHaizoku->setText(shown ? st.haizoku : QString());
    LblZei->setText(shown ? staff.zeiCaption() : QString());
    LblHaigu->setText(shown ? staff.haiguCaption() : QString());
    LblTingin->setText(screen_->lblTingin());
    LblFuyo->setText(shown && st.fuyo ? QString::number(*st.fuyo) : QString());
    ChkKakutei->setChecked(st.kakutei);
    CmbMode->setCurrentIndex(int(st.mode));
    if (txtBikou->text() != st.bikou)
        txtBikou->setText(st.bikou);
    if (LabelKyuyoType)
        LabelKyuyoType->setText(screen_->labelKyuyoType());
    for (int k = 1; k <= kKintaiRows; ++k)
        pushBox(Family::Kintai, k);
    for (int r = 1; r <= child_->lineCount(); ++r) {
        pushBox(Family::Sikyu, r);
        pushBox(Family::Kojo, r);
    }
    // A row a close locked takes no entry: nothing typed could be stored (refuseLocked says why).
    const bool locked = screen_->locked();
    for (const Family f : {Family::Kintai, Family::Sikyu, Family::Kojo})
        for (int i = 1; i <= (f == Family::Kintai ? kKintaiRows : child_->lineCount()); ++i)
            box(f, i)->setReadOnly(locked);
    txtBikou->setReadOnly(locked);
    for (int i = 1; i <= 7; ++i)
        TxtKekka[i]->setText(st.kekka[i] ? formatAmount(*st.kekka[i]) : QString());
    const int yukyuRow = screen_->layout().yukyuRow;
    TxtYukyu->setText(st.yukyu ? FormatKintaiValue(screen_->kintaiNyuryokuKubun(yukyuRow), *st.yukyu) : QString());
    const QSignalBlocker block(NameList);
    NameList->setCurrentRow(screen_->listIndex());
}

void FrmKyu0_Parent::showBeforeMessage() {
    if (batchRunning_) {
        push();
        batchShown_.start();
    }
}

void FrmKyu0_Parent::letGo() { UnregisterKyuyoAutoTarget(&*screen_); }

// ---- keys ----

bool FrmKyu0_Parent::commitFocusedBox() {
    // The screen's own box with the focus, also while a message box or another window is active.
    QWidget* w = focusWidget();
    if (!w || !child_->isAncestorOf(w))
        return true;
    if (int i = child_->TxtKintai.indexOf(w); i >= 0)
        TxtKintai_LostFocus(i);
    else if (int j = child_->TxtSikyu.indexOf(w); j >= 0)
        return amountLostFocus(Family::Sikyu, j);
    else if (int k = child_->TxtKojo.indexOf(w); k >= 0)
        return amountLostFocus(Family::Kojo, k);
    return true;
}

void FrmKyu0_Parent::afterMove() {
    userEdited_ = false;
    push();
}

void FrmKyu0_Parent::otherKey(int index) {
    switch (index) {
    case 5:
        if (!commitFocusedBox() || !screen_->SaveKyuyo())
            break;
        if (screen_->profile().batchClearsScreen) {
            // The employee leaves the screen: no later save would write what stayed on it.
            screen_->ClearScreen();
            userEdited_ = false;
            push();
            txtBikou->clear();
        }
        // Closed, the dialog leaves this screen in front: its last employee is saved at the next save point.
        ReturnWhenClosed(OpenForm(QStringLiteral("FrmKyuyoAuto")), this);
        break;
    case 6:
        screen_->Cancel();
        userEdited_ = false;
        push();
        if (!screen_->displayed())
            txtBikou->clear();
        break;
    case 7:
        screen_->Delete();
        push();
        break;
    case 9: closeSaved(); break;
    default: break;  // F5, F9, F11 and F12 do nothing
    }
}

void FrmKyu0_Parent::NameList_DblClick() {
    if (!isEnabled() && !screen_->loading())
        return;
    screen_->txtId = TxtId->text();
    screen_->ShowStaff();
    userEdited_ = false;
    push();
    if (!screen_->displayed())
        TxtId->setFocus();
}

bool FrmKyu0_Parent::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (pressFunctionKey(k))
            return true;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == txtBikou && !k->text().isEmpty()) {
            int key = k->text().at(0).unicode();
            if (refuseLocked(key))
                return true;
        }
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && watched != NameList)
            NameList->setFocus();
        if (enter && watched == TxtId) {
            NameList_DblClick();
            return true;
        }
        if (enter && watched == NameList) {
            NameList_DblClick();
            return true;
        }
        if (enter && watched == TxtFurigana) {
            refillByFurigana();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == ChkKakutei) {
            screen_->ForcedEdit();
            push();
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the grid's boxes ----

FocusRows FrmKyu0_Parent::focusRows() const {
    FocusRows r;
    const MonthlyLayout& l = screen_->layout();
    for (int k = 1; k <= kKintaiRows; ++k)
        r.kintaiLabelled << !child_->LblKintai[k]->text().isEmpty();
    for (int i = 1; i <= child_->lineCount(); ++i) {
        r.sikyuLabelled << !child_->LblSikyu[i]->text().isEmpty();
        r.kojoLabelled << !child_->LblKojo[i]->text().isEmpty();
        r.sikyuKeisan << l.payLine(i).keisan;
        r.kojoKeisan << l.kojoLine(i).keisan;
    }
    return r;
}

void FrmKyu0_Parent::focusBox(Family f, int i, bool select) {
    QLineEdit* b = box(f, i);
    if (!b)
        return;
    if (focusWidget() != b)
        b->setFocus();
    if (select)
        ui::SelectOnEntry(b, ui::Retype::ReplaceUntilTyped);
}

void FrmKyu0_Parent::gotFocus(Family f, int i) {
    const FocusResult to = ResolveFocus(focusRows(), int(screen_->model().state().mode), f, i);
    if (to.family == Family::Kintai && to.select)
        kintaiOldText_ = box(to.family, to.index)->text();
    if (to.family == f && to.index == i) {
        if (to.select)
            ui::SelectOnEntry(box(f, i), ui::Retype::ReplaceUntilTyped);
        return;
    }
    // The box passed over was no stop of the user's: it is not left, and its leave's chain (and
    // the messages that chain may bring) does not run again for it.
    ui::PassFocus(box(to.family, to.index));
    if (to.select)
        ui::SelectOnEntry(box(to.family, to.index), ui::Retype::ReplaceUntilTyped);
}

void FrmKyu0_Parent::TxtKintai_GotFocus(int index) { gotFocus(Family::Kintai, index); }
void FrmKyu0_Parent::TxtSikyu_GotFocus(int index) { gotFocus(Family::Sikyu, index); }
void FrmKyu0_Parent::TxtKojo_GotFocus(int index) { gotFocus(Family::Kojo, index); }

bool FrmKyu0_Parent::refuseLocked(int& keyAscii) {
    // The keys that would change the text: characters, backspace, cut and paste; Enter, Tab,
    // Escape and copy go on as ever.
    const bool edits = keyAscii >= 0x20 || keyAscii == 0x08 || keyAscii == 0x16 || keyAscii == 0x18;
    if (!edits || !screen_->locked())
        return false;
    keyAscii = 0;
    ShowMsg(screen_->LockedRefusal());
    return true;
}

void FrmKyu0_Parent::TxtKintai_KeyPress(int index, int& keyAscii) {
    if (refuseLocked(keyAscii) || keyAscii != 13)
        return;
    keyAscii = 0;
    QLineEdit* b = box(Family::Kintai, index);
    const int kubun = screen_->kintaiNyuryokuKubun(index);
    b->setText(FormatKintai(kubun, b->text()));
    const QString message = CheckKintaiEnter(kubun, b->text());
    if (!message.isEmpty()) {
        ShowMsg(message);
        if (message != kMsgNotNumeric)
            b->setText(kintaiOldText_);
        ui::KeepRefused(b);  // the correction replaces it
        return;
    }
    focusBox(Family::Kintai, index < kKintaiRows ? index + 1 : 1, false);
}

void FrmKyu0_Parent::amountKeyPress(Family f, int index, int& keyAscii) {
    if (refuseLocked(keyAscii) || keyAscii != 13)
        return;
    keyAscii = 0;
    QLineEdit* b = box(f, index);
    if (const std::optional<Currency> v = parseAmount(b->text())) {
        if (!fitsLongColumn(*v) && !caption(f, index)->text().isEmpty()) {
            refuseOutOfRange(f, index);
            return;
        }
        focusBox(f, index < child_->lineCount() ? index + 1 : 1, false);
        return;
    }
    ShowMsg(kMsgNotNumeric);
    ui::KeepRefused(b);
}

void FrmKyu0_Parent::TxtSikyu_KeyPress(int index, int& keyAscii) { amountKeyPress(Family::Sikyu, index, keyAscii); }
void FrmKyu0_Parent::TxtKojo_KeyPress(int index, int& keyAscii) { amountKeyPress(Family::Kojo, index, keyAscii); }

void FrmKyu0_Parent::TxtKintai_LostFocus(int index) {
    if (!screen_->displayed() || caption(Family::Kintai, index)->text().isEmpty())
        return;
    QLineEdit* b = box(Family::Kintai, index);
    // The figure the box shows once formatted is the one stored and paid, whatever key left it.
    const std::optional<Currency> v = parseAmount(FormatKintai(screen_->kintaiNyuryokuKubun(index), b->text()));
    MonthlyState& st = screen_->model().state();
    const std::optional<Currency> held = st.kintai[index];
    if (held == v.value_or(Currency()))
        return pushBox(Family::Kintai, index);  // the figure held: nothing to compute or say again
    st.kintai[index] = v.value_or(Currency());
    userEdited_ = true;
    screen_->model().KintaiEdited(index);  // the paid-leave question may open a box
    if (refuseOverflowingTotal(Family::Kintai, index, [&] {
            st.kintai[index] = held;
            screen_->model().KintaiEdited(index);
        }))
        return;
    push();
}

bool FrmKyu0_Parent::refuseOverflowingTotal(Family f, int index, const std::function<void()>& undo) {
    const QString total = screen_->model().OverflowingTotal();
    if (total.isEmpty())
        return false;
    // Each amount fits its box but the total they make does not: refused where it was typed,
    // the row back to what it held and the typed text left for the correction.
    QLineEdit* b = box(f, index);
    const QString typed = b->text();
    undo();
    push();
    b->setText(typed);
    ShowMsg(TotalRangeMessage(caption(f, index)->text(), total));
    ui::KeepRefused(b);
    return true;
}

bool FrmKyu0_Parent::refuseOutOfRange(Family f, int index) {
    // The box the focus was going to never takes it: the refused box keeps the focus.
    ShowMsg(AmountRangeMessage(caption(f, index)->text()));
    ui::KeepRefused(box(f, index));
    return false;
}

bool FrmKyu0_Parent::amountLostFocus(Family f, int index) {
    if (!screen_->displayed())
        return true;
    MonthlyState& st = screen_->model().state();
    auto& line = (f == Family::Sikyu ? st.sikyu : st.kojo)[index];
    const std::optional<Currency> held = line;
    if (!caption(f, index)->text().isEmpty()) {
        const Currency v = parseAmount(box(f, index)->text()).value_or(Currency());
        if (!fitsLongColumn(v))
            return refuseOutOfRange(f, index);  // the row keeps what it held
        if (held == yen(v.toYen(Rounding::HalfAwayFromZero))) {
            pushBox(f, index);  // the amount held: nothing to compute or say again
            return true;
        }
        line = yen(v.toYen(Rounding::HalfAwayFromZero));
        userEdited_ = true;
    }
    const auto chain = [this, f] {
        if (f == Family::Sikyu)
            screen_->model().SikyuEdited();
        else
            screen_->model().KojoEdited();
    };
    chain();
    if (refuseOverflowingTotal(f, index, [&] {
            (f == Family::Sikyu ? st.sikyu : st.kojo)[index] = held;
            chain();
        }))
        return false;
    push();
    return true;
}

void FrmKyu0_Parent::TxtSikyu_LostFocus(int index) { amountLostFocus(Family::Sikyu, index); }
void FrmKyu0_Parent::TxtKojo_LostFocus(int index) { amountLostFocus(Family::Kojo, index); }

}  // namespace pelkan::monthly
