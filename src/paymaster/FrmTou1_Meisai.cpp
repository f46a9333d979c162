#include "paymaster/FrmTou1_Meisai.h"

#include "paymaster/PayMasterForm.h"
#include "platform/ui/Colors.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/FitText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"

#include <QKeyEvent>

namespace pelkan::paymaster {

AmountGrid::AmountGrid(int half, const QString& formName, QWidget* parent)
    : QWidget(parent), Kingaku(this), LblTanka(this), half_(half) {
    setObjectName(formName);
    setWindowFlag(Qt::FramelessWindowHint);
    setFont(ui::vbFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));  // the boxes and captions take it
    const int perRow = half == 26 ? 13 : 10;
    const double tops[4] = {1275, 1905, 2835, 3465};
    ui::resizeFormTwips(this, half == 26 ? 15015 : 14895, 4560);
    for (int i = 1; i <= 2 * half; ++i) {
        const int row = (i - 1) / perRow, col = (i - 1) % perRow;
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Kingaku_%1").arg(i));
        box->setAlignment(Qt::AlignRight);
        ui::SetTypedMaxLength(box, 10, ui::LengthUnit::AmountCharacters);  // the amount with its commas is shown whole
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        ui::placeTwips(box, 540 + 1080 * col, tops[row], 1095, 330);
        ui::FitTextToWidth(box);  // an amount wider than the box is drawn whole
        Kingaku.add(i, box);
        auto* label = new QLabel(this);
        label->setAlignment(Qt::AlignCenter);
        ui::placeTwips(label, 540 + 1080 * col, tops[row] - 315, 1095, 330);
        ui::setBackColor(label, i <= half ? QColor(192, 192, 255) : QColor(255, 192, 192));
        LblTanka.add(i, label);
        ui::SetBoxCaption(box, label);  // a refusal names the item the caption above shows
    }
    auto* june = new QLabel(QStringLiteral("6月住民税"), this);
    ui::placeTwips(june, 540, 480, 1095, 300);
    ui::setBackColor(june, QColor(192, 255, 192));
    KingakuJuminZei6 = new QLineEdit(this);
    KingakuJuminZei6->setObjectName(QStringLiteral("KingakuJuminZei6"));
    KingakuJuminZei6->setAlignment(Qt::AlignRight);
    ui::SetTypedMaxLength(KingakuJuminZei6, 10, ui::LengthUnit::AmountCharacters);
    KingakuJuminZei6->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui::placeTwips(KingakuJuminZei6, 1620, 480, 1095, 300);
    ui::FitTextToWidth(KingakuJuminZei6);
    KingakuJuminZei6->installEventFilter(this);
    ui::OnEntry(
        KingakuJuminZei6, [this](QWidget*) { if (KyuyoForm) KyuyoForm->KingakuJuminZei6_GotFocus(); },
        [this](QWidget*) { if (KyuyoForm) KyuyoForm->KingakuJuminZei6_LostFocus(); });
    for (int x = 0; x < 4; ++x) {
        auto* side = new QLabel(QStringList{"支", "給", "控", "除"}[x], this);
        ui::placeTwips(side, 240, tops[x], 300, 330);
    }

    connect(&Kingaku, &ui::ControlArrayBase::gotFocus, this, [this](int i) {
        // A focus event of a box that no longer holds the focus is dropped.
        if (KyuyoForm && window()->focusWidget() == Kingaku.value(i))
            KyuyoForm->Kingaku_GotFocus(i);
    });
    connect(&Kingaku, &ui::ControlArrayBase::lostFocus, this, [this](int i) {
        if (KyuyoForm)
            KyuyoForm->Kingaku_LostFocus(i);
    });
    // The function keys never get here: the screen takes them from every control of its own.
    connect(&Kingaku, &ui::ControlArrayBase::keyPress, this, [this](int i, QKeyEvent* e, bool* discard) {
        if (KyuyoForm && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
            *discard = KyuyoForm->Kingaku_KeyPress(i, 13) == 0;
    });
    for (int i = 1; i <= 2 * half; ++i)
        Kingaku[i]->clear();
}

bool AmountGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == KingakuJuminZei6 && KyuyoForm) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
                return KyuyoForm->KingakuJuminZei6_KeyPress(13) == 0;
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pelkan::paymaster
