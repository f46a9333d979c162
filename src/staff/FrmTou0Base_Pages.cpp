// The registration screen's controls, built group by group: the search row, the name list, the
// header fields, the five tab pages and the function keys.
#include "staff/FrmTou0Base.h"

#include "common/RecordBindingView.h"
#include "platform/ui/Colors.h"
#include "platform/ui/KeyboardReach.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pelkan::staff {

namespace {

// The record's binding finds the option buttons by these names.
struct Option {
    QRadioButton** button;
    QString text;
    const char* name;
};

QGroupBox* frame(const QString& caption, std::initializer_list<Option> opts) {
    auto* g = new QGroupBox(caption);
    auto* l = new QHBoxLayout(g);
    // Option frames in a tight row: the tallest page, with five rows of them, fits the frame.
    l->setContentsMargins(6, 1, 6, 1);
    for (const auto& [ptr, text, name] : opts) {
        *ptr = new QRadioButton(text, g);
        (*ptr)->setObjectName(QString::fromLatin1(name));
        l->addWidget(*ptr);
    }
    return g;
}

QLineEdit* makeBox(const char* name, const binding::Binding<SyokuinRecord>& b) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    if (const auto* f = binding::findControl(b, e->objectName())) {
        // The limits count Shift-JIS bytes, a full-width character two; they bound typing only.
        if (f->maxLength > 0) ui::SetTypedMaxLength(e, f->maxLength, ui::LengthUnit::Cp932Bytes);
        if (f->ime == ImeMode::Disabled) e->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    return e;
}
QComboBox* combo(const char* name, bool editable) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    return c;
}

}  // namespace

// The screen is built a group at a time, top to bottom, in the order the controls were
// always made: the change snapshot reads them in that order.
void FrmTou0Base::build() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 4, 6, 4);
    top->setSpacing(3);
    top->addLayout(searchRow());

    auto* body = new QHBoxLayout;
    body->addWidget(nameListFrame());

    auto* right = new QVBoxLayout;
    right->addLayout(headerFields());
    addPages(right);
    body->addLayout(right, 1);
    top->addLayout(body);

    top->addWidget(keyStrip());
    Timer1 = new QTimer(this);
}

QLineEdit* FrmTou0Base::boundBox(const char* name) const { return makeBox(name, binder_.binding()); }

// The mode label, the hidden number last decided, and the two filters.
QHBoxLayout* FrmTou0Base::searchRow() {
    auto* head = new QHBoxLayout;
    LabelMode = new QLabel(u"新規登録"_s);
    LabelMode->setObjectName(u"LabelMode"_s);
    LabelMode->setAutoFillBackground(true);
    // The label has a place of its own: shown or hidden, the search row beside it stays put
    // (its width is set as it is shown, in the form's font, for the wider of its two texts).
    QSizePolicy keepPlace = LabelMode->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    LabelMode->setSizePolicy(keepPlace);
    Bid = new QLabel;
    Bid->setObjectName(u"Bid"_s);
    Bid->hide();
    Syozokumei = combo("Syozokumei", false);
    Haizokumei = combo("Haizokumei", false);
    head->addWidget(LabelMode);
    head->addWidget(Bid);
    head->addWidget(new QLabel(u"検　索"_s));
    head->addWidget(new QLabel(u"所属名"_s));
    head->addWidget(Syozokumei);
    head->addWidget(new QLabel(u"配属名"_s));
    head->addWidget(Haizokumei);
    head->addStretch();
    return head;
}

// 氏名リスト: the reading search, the list and its count.
QGroupBox* FrmTou0Base::nameListFrame() {
    auto* frameNames = new QGroupBox(u"  氏名リスト  "_s);
    frameNames->setObjectName(u"FrameNameList"_s);
    // The list as narrow as on the form, so that the record has the room.
    frameNames->setFixedWidth(ui::twipsToPixels(1932));
    auto* fl = new QGridLayout(frameNames);
    fl->setContentsMargins(4, 4, 4, 4);
    TxtKana = boundBox("TxtKana");
    NameList = new QListWidget;
    NameList->setObjectName(u"NameList"_s);
    Touroku = new QLineEdit;
    Touroku->setObjectName(u"Touroku"_s);
    Touroku->setReadOnly(true);
    Touroku->setAlignment(Qt::AlignRight);
    ui::setBackColor(Touroku, QColor(0xC0, 0xC0, 0xC0));
    QFont bold;
    bold.setBold(true);
    Touroku->setFont(bold);
    fl->addWidget(new QLabel(u"ﾌﾘｶﾞﾅ"_s), 0, 0);
    fl->addWidget(TxtKana, 0, 1);
    fl->addWidget(NameList, 1, 0, 1, 2);
    fl->addWidget(new QLabel(u"表示件数"_s), 2, 0);
    fl->addWidget(Touroku, 2, 1);
    fl->addWidget(new QLabel(u"コード順"_s), 3, 0);
    return frameNames;
}

// The number, the names, the address, the birth date, the telephone and the sex.
QGridLayout* FrmTou0Base::headerFields() {
    auto* hdr = new QGridLayout;
    TxtId = boundBox("TxtId");
    connect(TxtId, &QLineEdit::textEdited, this, [this] { IdTyped = true; });
    Myouji = boundBox("Myouji");
    Namae = boundBox("Namae");
    Furigana = boundBox("Furigana");
    // Typed full-width, stored half-width: the limit counts what is stored.
    ui::SetTypedStoredForm(Furigana, [p = profile_](const QString& t) { return StoredFurigana(t, p); });
    Yuubinno = boundBox("Yuubinno");
    Jusyo1 = boundBox("Jusyo1");
    Jusyo2 = boundBox("Jusyo2");
    Birthday = boundBox("Birthday");
    Telno = boundBox("Telno");
    hdr->addWidget(new QLabel(u"職員番号"_s), 0, 0);
    hdr->addWidget(TxtId, 0, 1);
    hdr->addWidget(new QLabel(u"氏　名"_s), 1, 0);
    hdr->addWidget(Myouji, 1, 1);
    hdr->addWidget(Namae, 1, 2);
    hdr->addWidget(new QLabel(u"ﾌﾘｶﾞﾅ"_s), 2, 0);
    hdr->addWidget(Furigana, 2, 1, 1, 2);
    hdr->addWidget(new QLabel(u"郵便番号"_s), 3, 0);
    hdr->addWidget(Yuubinno, 3, 1);
    hdr->addWidget(new QLabel(u"住　所"_s), 4, 0);
    hdr->addWidget(Jusyo1, 4, 1, 1, 2);
    hdr->addWidget(Jusyo2, 5, 1, 1, 2);
    // The birth date and the telephone at the right, the sex between, as on the form.
    hdr->addWidget(new QLabel(u"生　年　月　日"_s), 0, 4);
    hdr->addWidget(Birthday, 0, 5);
    hdr->addWidget(new QLabel(u"電　話　番　号"_s), 1, 4);
    hdr->addWidget(Telno, 1, 5);
    QGroupBox* seibetu = frame(u"性別"_s, {{&Otoko, u"男"_s, "Otoko"}, {&Onna, u"女"_s, "Onna"}});
    seibetu->setObjectName(u"Seibetu"_s);
    hdr->addWidget(seibetu, 2, 3, 2, 1);
    hdr->setVerticalSpacing(2);
    return hdr;
}

// The tab strip and its five pages in one place.
void FrmTou0Base::addPages(QVBoxLayout* right) {
    SSTab1 = new QTabBar;
    SSTab1->setObjectName(u"SSTab1"_s);
    SSTab1->setExpanding(false);
    // The pages are reached from the keyboard as well as by the mouse.
    ui::PagesByKeyboard(SSTab1, this);
    auto* pageBox = new QFrame;
    pageBox->setFrameShape(QFrame::StyledPanel);
    // The pages share one place as large as the largest, hidden ones keeping their room: a
    // change of page leaves the window's size.
    auto* pageLayout = new QGridLayout(pageBox);
    int pageNo = 0;
    const auto addTab = [&](QWidget* page, const QString& caption) {
        SSTab1->addTab(caption);
        QSizePolicy keep = page->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        page->setSizePolicy(keep);
        pageLayout->addWidget(page, 0, 0);
        page->setVisible(pageNo == 0);
        SSTab1Pages[size_t(pageNo++)] = page;
    };
    addTab(kihonPage(), u"基　　本"_s);
    addTab(honinPage(), u"本人区分"_s);
    addTab(kazokuPage(), u"家族区分"_s);
    addTab(keisanPage(), u"計算区分"_s);
    addTab(kinmuPage(), u"勤務区分"_s);
    right->addWidget(SSTab1);
    right->addWidget(pageBox, 1);
}

QWidget* FrmTou0Base::kihonPage() {
    auto* p0 = new QWidget;
    auto* g0 = new QGridLayout(p0);
    Syozoku = combo("Syozoku", true);
    Haizoku = combo("Haizoku", true);
    SyugyoYear = boundBox("SyugyoYear");
    TaisyokuYear = boundBox("TaisyokuYear");
    ComboKamoku = combo("ComboKamoku", true);
    ComboKamoku->addItems({u"俸給"_s, u"賃金"_s});
    Ginkou = combo("Ginkou", true);
    CmdBankSelect = nullptr;
    if (profile_.bankPicker) {
        CmdBankSelect = new QPushButton(u"参照..."_s);
        CmdBankSelect->setObjectName(u"CmdBankSelect"_s);
    }
    Kouzano = boundBox("Kouzano");
    const QStringList caps{u"所　　属"_s, u"配　　属"_s, u"就職年月日"_s, u"退職年月日"_s, u"支 払 科 目"_s, u"振込先銀行"_s, u"口座番号"_s};
    QList<QWidget*> ws{Syozoku, Haizoku, SyugyoYear, TaisyokuYear, ComboKamoku, Ginkou, Kouzano};
    // Two columns: the department and the dates, then the pay account and the bank.
    for (int i = 0; i < ws.size(); ++i) {
        g0->addWidget(new QLabel(caps[i]), i % 4, i < 4 ? 0 : 3);
        g0->addWidget(ws[i], i % 4, i < 4 ? 1 : 4);
    }
    if (CmdBankSelect) g0->addWidget(CmdBankSelect, 1, 5);
    g0->addWidget(frame(u"預金種別"_s, {{&FutuYokin, u"普通"_s, "FutuYokin"}, {&TouzaYokin, u"当座"_s, "TouzaYokin"}}), 3, 3, 1, 3);
    g0->setColumnMinimumWidth(2, 12);
    g0->setVerticalSpacing(3);
    g0->setRowStretch(4, 1);
    return p0;
}

QWidget* FrmTou0Base::honinPage() {
    auto* p1 = new QWidget;
    auto* g1 = new QGridLayout(p1);
    g1->addWidget(frame(u"未成年"_s, {{&miseinen, u"該当"_s, "miseinen"}, {&NoMiseinen, u"非該当"_s, "NoMiseinen"}}), 0, 0);
    g1->addWidget(frame(u"障害者"_s, {{&syougai[0], u"特障"_s, "syougai_0"}, {&syougai[1], u"障害"_s, "syougai_1"}, {&NoSyougai, u"非該当"_s, "NoSyougai"}}),
                  0, 1);
    g1->addWidget(frame(u"老年者"_s, {{&Rourei, u"該当"_s, "Rourei"}, {&Norourei, u"非該当"_s, "Norourei"}}), 1, 0);
    g1->addWidget(frame(profile_.kafuCaption, {{&KaFufu, u"該当"_s, "KaFufu"}, {&NoKaFufu, u"非該当"_s, "NoKaFufu"}}), 1, 1);
    g1->addWidget(frame(u"勤労学生"_s, {{&Kinrou, u"該当"_s, "Kinrou"}, {&NoKinrou, u"非該当"_s, "NoKinrou"}}), 2, 0);
    g1->addWidget(frame(u"災害者"_s, {{&Saigai, u"該当"_s, "Saigai"}, {&NoSaigai, u"非該当"_s, "NoSaigai"}}), 2, 1);
    g1->addWidget(frame(u"外国人"_s, {{&Gaikoku, u"該当"_s, "Gaikoku"}, {&Nogaikoku, u"非該当"_s, "Nogaikoku"}}), 3, 0);
    g1->addWidget(frame(profile_.tokuKafuCaption, {{&TokuKaFu, u"該当"_s, "TokuKaFu"}, {&NoTokuKaFu, u"非該当"_s, "NoTokuKaFu"}}), 3, 1);
    return p1;
}

QWidget* FrmTou0Base::kazokuPage() {
    auto* p2 = new QWidget;
    auto* g2 = new QGridLayout(p2);
    g2->addWidget(frame(u"配偶者"_s, {{&Haiguu[0], u"無"_s, "Haiguu_0"}, {&Haiguu[1], u"有控無"_s, "Haiguu_1"}, {&Haiguu[2], u"控除有"_s, "Haiguu_2"}, {&Haiguu[3], u"老控除"_s, "Haiguu_3"}}),
                  0, 0, 1, 5);
    const auto& fcaps = profile_.fuyouCaptions;
    auto* disabled = new QGroupBox;
    auto* gd = new QGridLayout(disabled);
    for (int i = 0; i < 8; ++i) {
        const QByteArray name = "Fuyou" + QByteArray::number(i);
        Fuyou[size_t(i)] = boundBox(name.constData());
        Fuyou[size_t(i)]->setAlignment(Qt::AlignRight);
        QGridLayout* into = (i >= 4 && i <= 6) ? gd : g2;
        const int row = (i >= 4 && i <= 6) ? i - 4 : (i == 7 ? 5 : i + 1);
        into->setVerticalSpacing(2);
        into->addWidget(new QLabel(fcaps[size_t(i)]), row, 0);
        into->addWidget(Fuyou[size_t(i)], row, 1);
        into->addWidget(new QLabel(u"人"_s), row, 2);
    }
    g2->addWidget(disabled, 1, 4, 5, 1, Qt::AlignTop);
    // The room a page has beyond its rows goes below them and beside the counts.
    g2->setRowStretch(6, 1);
    g2->setColumnStretch(3, 1);
    return p2;
}

QWidget* FrmTou0Base::keisanPage() {
    auto* p3 = new QWidget;
    auto* g3 = new QGridLayout(p3);
    // Four rows: the frames of four options two to a row, those of two options four to a row,
    // so that the tallest page stays within the form's fixed size.
    g3->addWidget(frame(u"在職状況"_s, {{&Zaisyoku[0], u"在職"_s, "Zaisyoku_0"}, {&Zaisyoku[1], u"休職"_s, "Zaisyoku_1"}, {&Zaisyoku[2], u"退職"_s, "Zaisyoku_2"}, {&Zaisyoku[3], u"保留"_s, "Zaisyoku_3"}}),
                  0, 0, 1, 2);
    g3->addWidget(frame(u"残業計算"_s, {{&Zangyo, u"有"_s, "Zangyo"}, {&NoZangyo, u"無"_s, "NoZangyo"}}), 2, 0);
    g3->addWidget(frame(u"給与計算"_s, {{&Gekyu, u"月給"_s, "Gekyu"}, {&Nikyu, u"日給"_s, "Nikyu"}, {&Jikyu, u"時給"_s, "Jikyu"}, {&Nenpou, u"年俸"_s, "Nenpou"}}),
                  0, 2, 1, 2);
    g3->addWidget(frame(u"雇用計算"_s, {{&Koyou, u"有"_s, "Koyou"}, {&NoKoyou, u"無"_s, "NoKoyou"}, {&Kourei, u"高齢"_s, "Kourei"}, {&SaiKoyou, u"労災"_s, "SaiKoyou"}}),
                  1, 0, 1, 2);
    g3->addWidget(frame(u"健康保険"_s, {{&Iryou, u"有"_s, "Iryou"}, {&NoIryou, u"無"_s, "NoIryou"}}), 2, 1);
    g3->addWidget(frame(u"年金"_s, {{&Nenkin, u"有"_s, "Nenkin"}, {&NoNenkin, u"無"_s, "NoNenkin"}}), 2, 2);
    g3->addWidget(frame(u"介護保険"_s, {{&Kaigo, u"有"_s, "Kaigo"}, {&NoKaigo, u"無"_s, "NoKaigo"}}), 2, 3);
    g3->addWidget(frame(u"税金欄"_s, {{&Kouran, u"甲欄"_s, "Kouran"}, {&Oturan, u"乙欄"_s, "Oturan"}, {&TaZei, u"他"_s, "TaZei"}}), 1, 2, 1, 2);
    QGroupBox* kyu = frame(u"給与支給方法"_s, {{&KGenkin, u"現金"_s, "KGenkin"}, {&KFurikomi, u"振込"_s, "KFurikomi"}});
    CmbKyuSikyu = combo("CmbKyuSikyu", false);
    kyu->layout()->addWidget(CmbKyuSikyu);
    QGroupBox* syo = frame(u"賞与支給方法"_s, {{&SGenkin, u"現金"_s, "SGenkin"}, {&SFurikomi, u"振込"_s, "SFurikomi"}, {&NoSyoyo, u"無"_s, "NoSyoyo"}});
    CmbSyoyoSikyu = combo("CmbSyoyoSikyu", false);
    syo->layout()->addWidget(CmbSyoyoSikyu);
    g3->addWidget(kyu, 3, 0, 1, 2);
    g3->addWidget(syo, 3, 2, 1, 2);
    g3->setVerticalSpacing(3);
    g3->setRowStretch(4, 1);
    return p3;
}

QWidget* FrmTou0Base::kinmuPage() {
    auto* p4 = new QWidget;
    auto* g4 = new QVBoxLayout(p4);
    g4->addWidget(frame(u"勤務種別"_s, {{&Jokin, u"常勤"_s, "Jokin"}, {&HiJokin, u"非常勤"_s, "HiJokin"}, {&Syokutaku, u"嘱託"_s, "Syokutaku"}}));
    g4->addWidget(frame(u"勤務形態"_s, {{&Syukin, u"主勤"_s, "Syukin"}, {&Jukin, u"従勤"_s, "Jukin"}}));
    g4->addStretch();
    return p4;
}

// The function keys, with their names above them where the version shows them.
QFrame* FrmTou0Base::keyStrip() {
    auto* strip = new QFrame;
    strip->setObjectName(u"PictureFunction"_s);
    auto* sl = new QGridLayout(strip);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setVerticalSpacing(0);
    for (int i = 0; i < profile_.keyCount; ++i) {
        if (profile_.keyStrip) {
            auto* l = new QLabel(u"F%1"_s.arg(i + 1));
            l->setObjectName(u"Label35_%1"_s.arg(i));
            sl->addWidget(l, 0, i);
        }
        KeyFunc[size_t(i)] = new QPushButton(profile_.keyCaptions[size_t(i)]);
        KeyFunc[size_t(i)]->setObjectName(u"KeyFunc_%1"_s.arg(i));
        KeyFunc[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        sl->addWidget(KeyFunc[size_t(i)], 1, i);
    }
    return strip;
}

}  // namespace pelkan::staff
