#include "monthly/FrmKyu0_Meisai.h"

#include "platform/ui/Colors.h"
#include "platform/ui/FitText.h"
#include "platform/ui/FunctionKeys.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"

#include <QApplication>
#include <QKeyEvent>

namespace pelkan::monthly {

namespace {

constexpr int kBoxW = 1095, kBoxH = 330, kStepX = 1110, kCaptionH = 300, kRowH = 690, kBlockGap = 150;
constexpr int kLeft = 600, kTop = 240;

int charCodeOf(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return 13;
    return e->text().isEmpty() ? 0 : e->text().at(0).unicode();
}

}  // namespace

MeisaiGrid::MeisaiGrid(int p, const QString& formName, QWidget* parent)
    : QWidget(parent), TxtKintai(this), TxtSikyu(this), TxtKojo(this), LblKintai(this), LblSikyu(this),
      LblKojo(this), p_(p) {
    setObjectName(formName);
    setWindowFlag(Qt::FramelessWindowHint);
    const int perRow = p == 30 ? 10 : p / 2;  // two lines of pay and of deductions up to 24
    const int payRows = p / perRow;
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));

    int top = kTop;
    struct Block {
        const char* side[2];
        ui::ControlArray<QLineEdit>* boxes;
        ui::ControlArray<QLabel>* labels;
        int count, perRow, maxLength;
        QColor caption;
    };
    const Block blocks[3] = {
        {{"勤", "怠"}, &TxtKintai, &LblKintai, 20, 10, 5, QColor(255, 255, 192)},
        {{"支", "給"}, &TxtSikyu, &LblSikyu, p, perRow, 10, QColor(192, 192, 255)},
        {{"控", "除"}, &TxtKojo, &LblKojo, p, perRow, 10, QColor(255, 192, 192)},
    };
    int width = 0;
    for (const Block& b : blocks) {
        const int rows = b.count / b.perRow;
        for (int i = 1; i <= b.count; ++i) {
            const int row = (i - 1) / b.perRow, c = (i - 1) % b.perRow;
            auto* label = new QLabel(Frame2);
            label->setAlignment(Qt::AlignCenter);
            label->setFrameShape(QFrame::Box);
            ui::setBackColor(label, b.caption);
            ui::placeTwips(label, kLeft + kStepX * c, top + kRowH * row, kBoxW, kCaptionH);
            b.labels->add(i, label);
            auto* box = new QLineEdit(Frame2);
            box->setAlignment(Qt::AlignRight);
            // Limits typing only: the amount the screen formats (123,456,789) is shown whole.
            ui::SetTypedMaxLength(box, b.maxLength, ui::LengthUnit::AmountCharacters);
            ui::setInputMethodOpen(box, false);
            ui::placeTwips(box, kLeft + kStepX * c, top + kRowH * row + kCaptionH, kBoxW, kBoxH);
            // A nine-digit amount with its commas is wider than the box in the screen's font.
            ui::FitTextToWidth(box);
            b.boxes->add(i, box);
            ui::SetBoxCaption(box, label);  // a refusal names the item the caption above shows
        }
        for (int s = 0; s < 2; ++s) {
            auto* side = new QLabel(QString::fromUtf8(b.side[s]), Frame2);
            side->setAlignment(Qt::AlignCenter);
            ui::placeTwips(side, 180, top + (rows * kRowH) / 2 - 330 + 330 * s, 330, 330);
        }
        width = std::max(width, kLeft + kStepX * b.perRow);
        top += rows * kRowH + kBlockGap;
    }
    (void)payRows;
    ui::placeTwips(Frame2, 0, 0, width + 120, top + 60);
    ui::resizeFormTwips(this, width + 120, top + 60);

    wire(TxtKintai, &GridHost::TxtKintai_GotFocus, &GridHost::TxtKintai_KeyPress, &GridHost::TxtKintai_LostFocus);
    wire(TxtSikyu, &GridHost::TxtSikyu_GotFocus, &GridHost::TxtSikyu_KeyPress, &GridHost::TxtSikyu_LostFocus);
    wire(TxtKojo, &GridHost::TxtKojo_GotFocus, &GridHost::TxtKojo_KeyPress, &GridHost::TxtKojo_LostFocus);
    clearAll();
}

void MeisaiGrid::clearAll() {
    for (auto* arr : {&LblKintai, &LblSikyu, &LblKojo})
        for (QLabel* l : arr->members())
            l->clear();
    for (auto* arr : {&TxtKintai, &TxtSikyu, &TxtKojo})
        for (QLineEdit* b : arr->members())
            b->clear();
}

void MeisaiGrid::wire(ui::ControlArrayBase& boxes, void (GridHost::*got)(int), void (GridHost::*key)(int, int&),
                      void (GridHost::*lost)(int)) {
    connect(&boxes, &ui::ControlArrayBase::gotFocus, this, [this, got](int i) {
        if (KyuyoForm)
            (KyuyoForm->*got)(i);
    });
    connect(&boxes, &ui::ControlArrayBase::lostFocus, this, [this, lost](int i) {
        if (KyuyoForm)
            (KyuyoForm->*lost)(i);
    });
    connect(&boxes, &ui::ControlArrayBase::keyPress, this, [this, key](int i, QKeyEvent* e, bool* discard) {
        if (!KyuyoForm)
            return;
        if (ui::PressFunctionKey(e, 12, [this](int f) { KyuyoForm->KeyFunc_Click(f); })) {
            *discard = true;
            return;
        }
        int code = charCodeOf(e);
        if (code == 0)
            return;
        const int before = code;
        (KyuyoForm->*key)(i, code);
        // A key the screen cancelled never reaches the box; a replaced key is typed instead.
        if (code == 0) {
            *discard = true;
        } else if (code != before) {
            *discard = true;
            if (auto* box = qobject_cast<QLineEdit*>(focusWidget()))
                box->insert(QString(QChar(code)));
        }
    });
}

}  // namespace pelkan::monthly
