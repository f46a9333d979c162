#include "monthly/InputForm.h"

#include "common/FormActivation.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "monthly/ScreenParts.h"
#include "platform/ui/FunctionKeys.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>

namespace pelkan::monthly {

InputForm::InputForm(QWidget* parent) : QWidget(parent), TxtKekka(this), KeyFunc(this) {}

// ---- the groups ----

void InputForm::buildNamePicker(SearchOrder order) {
    Frame1 = new QGroupBox(QStringLiteral("　     氏名リスト    　"), this);
    ui::placeTwips(Frame1, 120, 120, 2400, 8040);
    const auto search = [this](const QString& caption, const QString& name, int top) {
        CaptionLabel(Frame1, caption, 120, top + 30, 840)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* box = new QLineEdit(Frame1);
        box->setObjectName(name);
        ui::placeTwips(box, 960, top, 1320, 330);
        return box;
    };
    const bool furiganaFirst = order == SearchOrder::FuriganaFirst;
    // Made in the order they stand, which is the order the focus goes through them.
    if (furiganaFirst)
        TxtFurigana = search(QStringLiteral("ﾌﾘｶﾞﾅ"), QStringLiteral("TxtFurigana"), 330);
    TxtId = search(QStringLiteral("職員ID"), QStringLiteral("TxtId"), furiganaFirst ? 750 : 330);
    if (!furiganaFirst)
        TxtFurigana = search(QStringLiteral("ﾌﾘｶﾞﾅ"), QStringLiteral("TxtFurigana"), 750);
    OpenIme(TxtFurigana);
    CloseIme(TxtId);
    NameList = new QListWidget(Frame1);
    NameList->setObjectName(QStringLiteral("NameList"));
    ui::placeTwips(NameList, 120, 1200, 2160, 6720);
}

void InputForm::captionedRow(int x0, int top, std::initializer_list<Captioned> items) {
    for (const Captioned& c : items) {
        CaptionLabel(this, c.caption, x0 + c.left, top, c.captionWidth);
        *c.value = SunkenLabel(this, x0 + c.left + c.captionWidth, top, c.valueWidth);
    }
}

void InputForm::buildNameRow(int x0, int top) {
    captionedRow(x0, top, {{QStringLiteral("氏　名"), 0, 720, 2400, &TxtName},
                           {QStringLiteral("所属名"), 3240, 720, 2160, &TxtSyozoku},
                           {QStringLiteral("配属名"), 6240, 720, 2160, &TxtHaizoku}});
}

void InputForm::buildAttributeRow(int x0, int top) {
    captionedRow(x0, top, {{QStringLiteral("税区分"), 0, 720, 600, &LblZei},
                           {QStringLiteral("扶養者数"), 1440, 960, 600, &LblFuyo},
                           {QStringLiteral("配偶者"), 3120, 720, 840, &LblHaigu},
                           {QStringLiteral("賃金規定"), 4800, 960, 720, &LblTingin}});
}

void InputForm::buildTitleRow(int x0, int top) {
    captionedRow(x0, top, {{QStringLiteral("支払名目"), 0, 960, 2520, &LblMeimoku},
                           {QStringLiteral("支払日"), 3600, 720, 2160, &LblSiharai}});
}

void InputForm::buildModeBox(int left, int top) {
    CaptionLabel(this, QStringLiteral("入力ﾓｰﾄﾞ"), left, top, 960);
    CmbMode = new QComboBox(this);
    CmbMode->setObjectName(QStringLiteral("CmbMode"));
    CmbMode->addItems({QStringLiteral("自動計算"), QStringLiteral("手打１"), QStringLiteral("手打２")});
    ui::placeTwips(CmbMode, left + 960, top - 30, 1320, 360);
}

void InputForm::buildKakuteiMark(int left, int top, int width) {
    ChkKakutei = new QRadioButton(QStringLiteral("確定済"), this);
    ChkKakutei->setObjectName(QStringLiteral("ChkKakutei"));
    ChkKakutei->setAutoExclusive(false);
    ui::placeTwips(ChkKakutei, left, top, width, 315);
}

void InputForm::buildRemark(int left, int top, int width, int limit, ui::LengthUnit unit) {
    CaptionLabel(this, QStringLiteral("備考"), left, top, 720);
    txtBikou = new QLineEdit(this);
    txtBikou->setObjectName(QStringLiteral("txtBikou"));
    ui::SetTypedMaxLength(txtBikou, limit, unit);
    OpenIme(txtBikou);
    ui::placeTwips(txtBikou, left + 720, top - 30, width, 360);
}

QLabel* InputForm::buildResult(QWidget* parent, const QString& caption, int left, int top, int width, int valueTop) {
    CaptionLabel(parent, caption, left, top, width, 300);
    QLabel* v = SunkenLabel(parent, left, valueTop, width, 360);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return v;
}

void InputForm::buildFunctionKeys(const std::function<QRect(int)>& place) {
    const QStringList keys = {QStringLiteral("先頭移動"), QStringLiteral("前　移動"), QStringLiteral("次　移動"),
                              QStringLiteral("最終移動"), QString(),                  QStringLiteral("一括登録"),
                              QStringLiteral("ｷｬﾝｾﾙ"),    QStringLiteral("削　　除"), QString(),
                              QStringLiteral("閉じる")};
    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(QStringLiteral("F%1\n%2").arg(i + 1).arg(keys[i]), this);
        b->setObjectName(QStringLiteral("KeyFunc_%1").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        const QRect r = place(i);
        ui::placeTwips(b, r.x(), r.y(), r.width(), r.height());
        KeyFunc.add(i, b);
    }
    connect(&KeyFunc, &ui::ControlArrayBase::clicked, this, [this](int i) { KeyFunc_Click(i); });
}

bool InputForm::pressFunctionKey(const QEvent* e) {
    return ui::PressFunctionKey(e, 10, [this](int i) { KeyFunc_Click(i); });
}

// ---- the list ----

void InputForm::connectNamePicker() {
    connect(NameList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        inputScreen().selectEntry(row);
        TxtId->setText(inputScreen().txtId);
    });
    connect(NameList, &QListWidget::itemDoubleClicked, this, [this] { NameList_DblClick(); });
    connect(TxtId, &QLineEdit::textEdited, this, [this](const QString& t) { inputScreen().txtId = t; });
}

void InputForm::fillNameList() { FillNameListWidget(NameList, inputScreen().names()); }

void InputForm::refillByFurigana() {
    inputScreen().FillNameList(NameListMode::Furigana, TxtFurigana->text());
    fillNameList();
    NameList->setFocus();
    if (NameList->count() > 0)
        NameList->setCurrentRow(0);
}

// ---- keys, the activation and closing ----

void InputForm::KeyFunc_Click(int index) {
    if (!isEnabled())
        return;
    if (index < 0 || index > 3)
        return otherKey(index);
    if (!commitFocusedBox())
        return;
    inputScreen().Move(index);
    afterMove();
}

bool InputForm::setupCheck() {
    const QString refusal = inputScreen().SetupRefusal();
    if (refusal.isEmpty())
        return true;
    ShowMsg(refusal);
    closeByKey();  // without saving: the set-up is missing
    return false;
}

void InputForm::checkOnEachActivation() {
    CheckOnEachActivation(
        this, [this] { return setupCheck(); },
        [this] {
            if (const QString notice = inputScreen().OpeningNotice(); !notice.isEmpty())
                ShowMsg(notice);
        });
}

void InputForm::closeSaved() {
    if (!commitFocusedBox() || !inputScreen().saveShown())
        return;  // the edits stay on the screen
    inputScreen().dispId.clear();
    closeByKey();
}

void InputForm::closeByKey() {
    closingByKey_ = true;
    ShowMenu();
    CloseForm(this);
}

void InputForm::closeEvent(QCloseEvent* e) {
    if (!closingByKey_) {
        // The close box is 閉じる: the box being typed is checked, the row saved, and a refusal
        // keeps the window open with the edits; the way back leads to the menu, also while the
        // batch dialog is still open in the frame.
        if (!commitFocusedBox() || !inputScreen().saveShown()) {
            e->ignore();
            return;
        }
        inputScreen().dispId.clear();
        if (!FrameClosing())
            ShowMenu();
    }
    letGo();
    QWidget::closeEvent(e);
}

}  // namespace pelkan::monthly
