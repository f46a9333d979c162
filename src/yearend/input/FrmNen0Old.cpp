#include "yearend/input/FrmNen0Old.h"

#include "monthly/ScreenParts.h"
#include "common/FormWindows.h"
#include "platform/ui/Twips.h"
#include "yearend/input/NenchoProfileOld.h"

using namespace Qt::StringLiterals;

namespace pelkan::yearend {

namespace {

using monthly::CaptionLabel;

constexpr int kRow = 360;   // one line of boxes
constexpr int kBoxH = 315;
constexpr int kXm = 2640;   // right of the name list
constexpr int kTop = 120;
constexpr int kColumnH = 6480;  // the name list and the 2012 declaration frame
constexpr int kCapW = 1140, kColW = 1260;  // the totals table

QLabel* leftCaption(QWidget* parent, const QString& text, double l, double t, double w) {
    QLabel* c = CaptionLabel(parent, text, l, t, w);
    c->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return c;
}

// A control of the built screen moved into its place on this one.
void put(QWidget* w, QWidget* parent, double l, double t, double width, double height = kBoxH) {
    if (w->parentWidget() != parent)
        w->setParent(parent);
    ui::placeTwips(w, l, t, width, height);
    w->setVisible(true);
}

QGroupBox* frame(QWidget* parent, const QString& name, double l, double t, double w, double h) {
    auto* f = new QGroupBox(parent);
    f->setObjectName(name);
    ui::placeTwips(f, l, t, w, h);
    return f;
}

}  // namespace

FrmNen0Pre2013::FrmNen0Pre2013(const NenchoInputProfile& profile, const QString& formName, QWidget* parent)
    : FrmNen0Base(profile, formName, parent), LblKingaku(this) {
    arrange();
}

FrmNen0_H24::FrmNen0_H24(QWidget* parent) : FrmNen0Pre2013(ProfileH24(), kFormName, parent) {}
FrmNen0_H21::FrmNen0_H21(QWidget* parent) : FrmNen0Pre2013(ProfileH21(), kFormName, parent) {}
FrmNen0_H19::FrmNen0_H19(QWidget* parent) : FrmNen0Pre2013(ProfileH19(), kFormName, parent) {}
FrmNen0::FrmNen0(QWidget* parent) : FrmNen0Pre2013(ProfileNen0(), kFormName, parent) {}

// The controls are those of the shared view; what the later years add stays hidden and the rest
// moves into the frames of these years.
void FrmNen0Pre2013::arrange() {
    const NenchoInputProfile& p = model().profile();
    Timer1->stop();  // nothing to lock: these years save before every load
    for (QLabel* c : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (c->objectName().isEmpty())
            c->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{findChild<QWidget*>(u"Frame5"_s), findChild<QWidget*>(u"Frame6"_s),
                                                       CheckHikazeiTukin, CheckSyotokuShinsei})
        if (w)
            w->hide();

    const bool ownFrame = p.declarationFrame;
    const int right = p.widthTwips - 120;
    const int midW = (ownFrame ? 7800 : right) - kXm;
    const int bottom = kTop + kColumnH;

    ui::placeTwips(Frame3, 120, kTop, 2400, kColumnH);
    ui::placeTwips(NameList, 120, 1200, 2160, kColumnH - 1680);
    ui::placeTwips(LblToroku, 120, kColumnH - 420, 2160, 300);
    placeHeaderFrame({420, 1260, 210, kRow, kBoxH, midW});

    // The totals table, 特別減税額 and 給与特減額, the remarks.
    Frame2 = frame(this, u"Frame2"_s, kXm, 1740, midW, bottom - 1740);
    const int gx = 120, gy = 240;
    CaptionLabel(Frame2, u"区　　分"_s, gx, gy, kCapW);
    const QStringList heads = {u"総支給額"_s, u"社会保険料"_s, u"所得税額"_s};
    const QStringList rows = {u"給与・手当等"_s, u"賞与等"_s, u"前職分"_s, u"合計額"_s};
    QLabel* cells[4][3] = {{LblKyuyoSikyu, LblKyuyoSyaho, LblKyuyoZei},
                           {LblSyoyoSikyu, LblSyoyoSyaho, LblSyoyoZei},
                           {nullptr, nullptr, nullptr},
                           {LblSikyuGokei, LblSyahoGokei, LblZeiGokei}};
    for (int c = 0; c < 3; ++c)
        CaptionLabel(Frame2, heads[c], gx + kCapW + c * kColW, gy, kColW);
    for (int r = 0; r < 4; ++r) {
        const int y = gy + (r + 1) * kRow;
        leftCaption(Frame2, rows[r], gx, y, kCapW);
        for (int c = 0; c < 3; ++c) {
            QWidget* w = cells[r][c] ? static_cast<QWidget*>(cells[r][c]) : TxtKingaku[c];
            put(w, Frame2, gx + kCapW + c * kColW, y, kColW - 30);
        }
    }
    int y = gy + 5 * kRow + 120;
    for (int i : {13, 14}) {
        LblKingaku.add(i, leftCaption(Frame2, p.kingakuCaption[i], gx, y, kCapW));
        put(TxtKingaku[i], Frame2, gx + kCapW, y, kColW - 30);
        y += kRow;
    }
    for (int k = 0; k < 2; ++k) {
        leftCaption(Frame2, k == 0 ? u"摘要欄１"_s : u"摘要欄２"_s, gx, y, kCapW);
        put(TxtTekiyo[k], Frame2, gx + kCapW, y, 3 * kColW - 30);
        y += kRow;
    }

    // The declarations: in Frame4 at the right in 2012, else in the right part of Frame2.
    QWidget* decl = Frame2;
    int dx = 5280, dy = gy, capW = 2040, boxW = 1560, pitch = kRow;
    Frame4 = nullptr;
    if (ownFrame) {
        Frame4 = frame(this, u"Frame4"_s, 7920, kTop, right - 7920, kColumnH);
        decl = Frame4;
        dx = 120;
        capW = 2280;
        boxW = 1680;
        pitch = 380;
    }
    CaptionLabel(decl, u"保険料控除／配特控除の申告"_s, dx, dy, capW + boxW);
    QList<NenchoField> rowsOfDecl;
    using K = NenchoField::Kind;
    for (int i : p.rightColumn)
        if (p.kingakuShown[i])
            rowsOfDecl << NenchoField{K::Kingaku, i};
    if (p.kyojuDates > 0)
        rowsOfDecl << NenchoField{K::KyojuDate, 0};
    rowsOfDecl << NenchoField{K::Kingaku, 12};
    dy += pitch;
    for (const NenchoField& f : rowsOfDecl) {
        const bool date = f.kind == K::KyojuDate;
        QLabel* c = leftCaption(decl, date ? u"居住開始年月日"_s : p.kingakuCaption[f.index], dx, dy, capW);
        if (!date)
            LblKingaku.add(f.index, c);
        put(fieldBox(f), decl, dx + capW, dy, boxW);
        dy += pitch;
    }

    // Ten buttons in groups of four, four and two; the later years' F11 and F12 are not here.
    KeyFunc[8]->setText(u"印　刷"_s);
    KeyFunc[9]->setText(u"閉じる"_s);
    for (int i = 0; i < 12; ++i) {
        if (i >= 10) {
            KeyFunc[i]->hide();
            continue;
        }
        ui::placeTwips(KeyFunc[i], 120 + i * 1110 + (i / 4) * 240, bottom + 150, 1080, 540);
    }

    // Tab order: the pickers, then the boxes in this version's order.
    QWidget* prev = NameList;
    setTabOrder(TxtId, TxtFurigana);
    setTabOrder(TxtFurigana, NameList);
    for (const NenchoField& f : p.tabOrder) {
        QLineEdit* b = fieldBox(f);
        setTabOrder(prev, b);
        prev = b;
    }

    setFixedSize(ui::twipsToPixels(p.widthTwips), ui::twipsToPixels(p.heightTwips));
    CenterForm(this);
}

}  // namespace pelkan::yearend
