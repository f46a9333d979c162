// The employee registration screen's widgets (職員登録): one view over SyokuinRecord for every year version.
#include "staff/FrmTou0Base.h"

#include "common/FormControls.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/LoadedRow.h"
#include "common/SharedSettings.h"
#include "common/MsgBox.h"
#include "common/NameList.h"
#include "common/RecordBindingView.h"
#include "common/RecordHelpers.h"
#include "common/StaffDates.h"
#include "common/TableNames.h"
#include "platform/db/JetError.h"
#include "platform/ui/Colors.h"
#include "platform/ui/KeyboardReach.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"
#include "staff/FrmTou0_BankList.h"
#include "staff/FrmYukyu.h"
#include "staff/FrmSyokyu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace pelkan::staff {

// The mode the menu reads when the registration-list print dialog opens.

namespace {

const QString kCaption = u"職員登録"_s;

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

// How refusals name the boxes: two share the label 氏名, two 住所, and the others' labels are spaced.
void nameBoxes(QWidget* form) {
    static const char* const names[][2] = {
        {"TxtId", "職員番号"},       {"Myouji", "名字"},         {"Namae", "名前"},           {"Furigana", "ﾌﾘｶﾞﾅ"},
        {"Yuubinno", "郵便番号"},    {"Jusyo1", "住所１"},       {"Jusyo2", "住所２"},        {"Birthday", "生年月日"},
        {"Telno", "電話番号"},       {"Syozoku", "所属"},        {"Haizoku", "配属"},         {"ComboKamoku", "支払科目"},
        {"Ginkou", "振込先銀行"},    {"Kouzano", "口座番号"},    {"SyugyoYear", "就職年月日"}, {"TaisyokuYear", "退職年月日"}};
    for (const auto& [control, caption] : names)
        if (auto* w = form->findChild<QWidget*>(QString::fromLatin1(control))) ui::SetBoxCaption(w, QString::fromUtf8(caption));
}

QComboBox* combo(const char* name, bool editable) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    return c;
}

bool isNumber(const QString& t) { return ParseSyokuinId(t).has_value(); }

}  // namespace

FrmTou0Base::FrmTou0Base(StaffProfile profile, const QString& formName, QWidget* parent)
    : QWidget(parent), profile_(std::move(profile)), binder_(syokuinBinding(profile_)) {
    setObjectName(formName);
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    binder_.resolve(this);
    limitToColumns();
    nameBoxes(this);
    connectHandlers();
    // The older forms are windows of a fixed size; the latest is as large as its layout needs.
    if (profile_.widthTwips > 0) setFixedSize(ui::twipsToPixels(profile_.widthTwips), ui::twipsToPixels(profile_.heightTwips));

    // Load, in the order the lists depend on one another.
    ExceptControls = {TxtKana, NameList, Syozokumei, Haizokumei, Touroku};
    ClearControls(this, ExceptControls);
    LockNavigation(false);
    LoadedSignature = signature();
    AddNensyoFuyoColumn();
    LoadCompleted = false;
    CenterForm(this);
    LoadSyozokuList();
    LoadHaizokuList();
    LoadGinkoList();
    FillNameList();
    LoadSikyuList();
    LoadCompleted = true;
    SSTab1->setCurrentIndex(0);
    LabelMode->hide();
    TxtId->setFocus();
    ui::InstallApplicationFilter(this);
    ui::OnEntry(this, [this](QWidget* w) { entered(w); }, [this](QWidget* w) { left(w); });
    // Function keys from anywhere in the screen; the key still reaches the focused control. Set up
    // after the screen's own filter, so that the screen sees each key once.
    ui::installKeyPreview(this, [this](QKeyEvent* k) {
        if (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12) KeyFuncClick(k->key() - Qt::Key_F1);
        return false;
    });
    if (profile_.watchesChanges) Timer1->start(100);
}

FrmTou0Base::~FrmTou0Base() { qApp->removeEventFilter(this); }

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

void FrmTou0Base::connectHandlers() {
    for (int i = 0; i < profile_.keyCount; ++i)
        connect(KeyFunc[size_t(i)], &QPushButton::clicked, this, [this, i] { KeyFuncClick(i); });
    connect(Timer1, &QTimer::timeout, this, &FrmTou0Base::timerTick);
    connect(Myouji, &QLineEdit::textChanged, this, [this] { MyoujiChanged = true; });
    connect(Namae, &QLineEdit::textChanged, this, [this] { NamaeChanged = true; });
    connect(KFurikomi, &QRadioButton::toggled, this, [this](bool on) { if (on) CmbKyuSikyu->setCurrentIndex(0); });
    connect(KGenkin, &QRadioButton::toggled, this, [this](bool on) { if (on) CmbKyuSikyu->setCurrentIndex(-1); });
    connect(SFurikomi, &QRadioButton::toggled, this, [this](bool on) { if (on) CmbSyoyoSikyu->setCurrentIndex(0); });
    for (QRadioButton* b : {SGenkin, NoSyoyo})
        connect(b, &QRadioButton::toggled, this, [this](bool on) { if (on) CmbSyoyoSikyu->setCurrentIndex(-1); });
    if (CmdBankSelect)
        connect(CmdBankSelect, &QPushButton::clicked, this, [this] {
            FrmTou0_BankList picker(this);
            ExecModal(&picker);
            if (!picker.SelectBankName.isEmpty()) Ginkou->setEditText(picker.SelectBankName);
        });
    connect(SSTab1, &QTabBar::currentChanged, this, [this](int page) {
        // The focus in the page that goes is not let fall on the number box or the list, whose
        // entry would offer to save.
        if (QWidget* f = focusWidget())
            for (int i = 0; i < int(SSTab1Pages.size()); ++i)
                if (i != page && SSTab1Pages[size_t(i)]->isAncestorOf(f)) SSTab1->setFocus();
        for (int i = 0; i < int(SSTab1Pages.size()); ++i) SSTab1Pages[size_t(i)]->setVisible(i == page);
        if (page != 0) return;
        for (QComboBox* c : {Syozoku, Haizoku, ComboKamoku, Ginkou})
            if (c->lineEdit()) c->lineEdit()->setSelection(0, 0);
    });
    for (QComboBox* f : {Syozokumei, Haizokumei})
        connect(f, &QComboBox::currentIndexChanged, this, [this] {
            if (LoadCompleted) filterChanged();
        });
    connect(NameList, &QListWidget::itemDoubleClicked, this, [this] { pickSelected(); });
}

void FrmTou0Base::limitToColumns() {
    // A box its entry rules give no length takes no more than its column holds: a longer text
    // could not be stored, and the save would fail naming no box.
    for (const auto& f : binder_.binding()) {
        if (f.column.isEmpty() || f.control.isEmpty() || f.maxLength > 0) continue;
        QLineEdit* e = findChild<QLineEdit*>(f.control);
        if (auto* c = findChild<QComboBox*>(f.control); c && c->lineEdit()) e = c->lineEdit();
        if (!e) continue;
        try {
            const jet::TableDef def = dbs().DbSyokuin.tableDef(f.table);
            if (const jet::FieldDef* column = def.field(f.column); column && column->type == jet::FieldType::Text && column->size > 0)
                ui::SetTypedMaxLength(e, column->size, ui::LengthUnit::Characters);
        } catch (const jet::JetError&) {
        }
    }
}

QList<QWidget*> FrmTou0Base::pickers() const { return {TxtId, TxtKana, NameList, Syozokumei, Haizokumei}; }

void FrmTou0Base::LockNavigation(bool flag) {
    for (QWidget* w : pickers()) w->setEnabled(!flag);
}

namespace {
// A master's names into the entry combo and into its filter, which starts with "show all".
void fillMasterCombos(QComboBox* entry, QComboBox* filter, const QString& all, std::vector<ListEntry> (*read)()) {
    entry->clear();
    filter->clear();
    filter->addItem(all);
    try {
        for (const ListEntry& e : read()) {
            entry->addItem(e.text, e.id);
            filter->addItem(e.text, e.id);
        }
    } catch (const jet::JetError&) {
    }
    // The entry combo of an untouched screen stays empty: the first name added would otherwise
    // be chosen, and the screen just opened count as changed.
    entry->setCurrentIndex(-1);
    filter->setCurrentIndex(0);
}
}  // namespace

void FrmTou0Base::LoadSyozokuList() { fillMasterCombos(Syozoku, Syozokumei, u"すべてを表示"_s, &staff::LoadSyozokuList); }

void FrmTou0Base::LoadHaizokuList() { fillMasterCombos(Haizoku, Haizokumei, u"すべてを表示   "_s, &staff::LoadHaizokuList); }

void FrmTou0Base::LoadGinkoList() {
    Ginkou->clear();
    try {
        for (const ListEntry& e : staff::LoadGinkoList()) Ginkou->addItem(e.text, e.id);
    } catch (const jet::JetError&) {
    }
    Ginkou->setCurrentIndex(-1);
}

void FrmTou0Base::LoadSikyuList() {
    for (QComboBox* c : {CmbKyuSikyu, CmbSyoyoSikyu}) {
        c->clear();
        for (const QString& s : SikyuSplitEntries()) c->addItem(s);
        c->setCurrentIndex(-1);
    }
}

void FrmTou0Base::FillNameList() {
    NameListQuery q;
    if (KanaSearch) {
        q.kana = TxtKana->text();
        KanaSearch = false;
    } else {
        if (Syozokumei->currentIndex() > 0) q.syozoku = Syozokumei->currentText();
        if (Haizokumei->currentIndex() > 0) q.haizoku = Haizokumei->currentText();
    }
    NameList->clear();
    try {
        AddNameItems(NameList, staff::FillNameList(q));
    } catch (const jet::JetError&) {
    }
    Touroku->setText(QString::number(NameList->count()));
}

SyokuinRecord FrmTou0Base::recordFromControls() const {
    SyokuinRecord r;
    r.id = ParseSyokuinId(TxtId->text()).value_or(0);
    binder_.gather(r);
    if (Otoko->isChecked() || Onna->isChecked()) r.onna = Onna->isChecked();
    // 振込 without a split is told at the save, never taken for cash.
    const auto split = [](const QComboBox* c) { return c->currentIndex() < 0 ? kNoSplit : c->currentIndex() + 1; };
    if (KGenkin->isChecked()) r.kyuyoSikyu = 0;
    else if (KFurikomi->isChecked()) r.kyuyoSikyu = split(CmbKyuSikyu);
    if (SGenkin->isChecked()) r.syoyoSikyu = 0;
    else if (SFurikomi->isChecked()) r.syoyoSikyu = split(CmbSyoyoSikyu);
    else if (NoSyoyo->isChecked()) r.syoyoSikyu = 5;
    return r;
}

void FrmTou0Base::showRecord(const SyokuinRecord& r) {
    binder_.show(r);
    if (r.onna) (*r.onna ? Onna : Otoko)->setChecked(true);
    // The option first, then the split, so that the stored split wins over the option's default.
    if (r.kyuyoSikyu) {
        if (*r.kyuyoSikyu == 0) KGenkin->setChecked(true);
        else {
            KFurikomi->setChecked(true);
            CmbKyuSikyu->setCurrentIndex(*r.kyuyoSikyu - 1);
        }
    }
    if (r.syoyoSikyu) {
        if (*r.syoyoSikyu == 0) SGenkin->setChecked(true);
        else if (*r.syoyoSikyu == 5) NoSyoyo->setChecked(true);
        else {
            SFurikomi->setChecked(true);
            CmbSyoyoSikyu->setCurrentIndex(*r.syoyoSikyu - 1);
        }
    }
}

void FrmTou0Base::LoadSyokuin() {
    std::optional<SyokuinRecord> r;
    SyokuinRows rows;
    const auto id = ParseSyokuinId(TxtId->text());
    try {
        if (id) {
            rows = ReadSyokuinRows(*id, profile_);
            r = SyokuinOf(rows, *id, profile_);
        }
    } catch (const jet::JetError&) {
    }
    // Nothing of the employee shown before may stay for a later save of this one.
    const QString idText = TxtId->text();
    ClearControls(this, ExceptControls);
    TxtId->setText(idText);
    if (r) showRecord(*r);
    LoadedRows = rows;
    LoadedId = r ? *id : 0;
    MyoujiChanged = NamaeChanged = false;
    SinkiMode = false;
    LoadedSignature = signature();
}

void FrmTou0Base::InitSyokuin() {
    TxtId->setEnabled(true);
    const QString idText = TxtId->text();
    forgetShown();
    TxtId->setText(idText);
    showRecord(staff::InitSyokuin());
}

void FrmTou0Base::forgetShown() {
    ClearControls(this, ExceptControls);
    // Nobody is on show: the number entered next is decided anew and loaded, even the one
    // decided last.
    Bid->clear();
    LoadedRows.clear();
    LoadedId = 0;
}

int FrmTou0Base::askYesNo(const QString& line1, const QString& line2) {
    return ui::MsgBox(line1 + u"\r\n"_s + line2, ui::MsgButtons::YesNo, ui::MsgIcon::Question, kCaption, 2);
}

bool FrmTou0Base::CheckSameName() {
    const auto id = ParseSyokuinId(TxtId->text());
    if (!id) {
        InitSyokuin();
        return false;
    }
    bool same = false;
    try {
        same = ExistsSameName(Myouji->text(), Namae->text(), *id);
    } catch (const jet::JetError&) {
    }
    if (!same) return false;
    return AskYesNo(Myouji->text() + u"　"_s + Namae->text() + u"さんはすでに登録されています．\r\n登録を行いますか？"_s) != ui::vbYes;
}

bool FrmTou0Base::SaveSyokuin() {
    const SyokuinRecord r = recordFromControls();
    if (r.myouji.isEmpty() || r.id <= 0) Bid->clear();
    // The number typed over the one shown and not yet left: what the boxes hold belongs to
    // another employee, or to nobody.
    if (!SinkiMode && r.id > 0 && r.id != LoadedId && !r.myouji.isEmpty()) {
        ShowMsg(u"職員番号 %1 の職員データは表示されていません．職員番号を入れ直して下さい．登録されていません．"_s.arg(r.id));
        return false;
    }
    SaveResult res = staff::SaveSyokuin(r, SinkiMode, profile_, &LoadedRows);
    while (res.outcome == SaveOutcome::OtherClerk) {
        if (AskOtherClerk([](const QString& q) { return AskYesNo(q) == ui::vbYes; }, r.myouji + u"　"_s + r.namae,
                          u"職員データ"_s)
            == OtherClerkChoice::SeeTheirs) {
            TxtId->setText(QString::number(r.id));
            LoadSyokuin();
            return false;
        }
        const SyokuinRows seen = res.storedRows;
        res = staff::SaveSyokuin(r, SinkiMode, profile_, &seen);
    }
    if (!res.ok()) {
        ShowMsg(res.message);
        return false;
    }
    // Stored all the same: the dates are the clerk's to put right.
    if (res.outcome == SaveOutcome::Saved)
        if (const QString p = StaffDates{r.syugyoYear, r.taisyokuYear, r.zaisyoku}.problem(); !p.isEmpty())
            ShowMsg(u"職員番号 %1 %2　%3さん：\r\n"_s.arg(r.id).arg(r.myouji, r.namae) + p);
    if (res.outcome == SaveOutcome::Saved && SinkiMode) {
        AddNameItems(NameList, {{r.myouji + u"　"_s + r.namae, r.id}});
        Touroku->setText(QString::number(NameList->count()));
    }
    SinkiMode = false;
    LoadedRows = res.storedRows;
    LoadedId = r.id;
    LoadedSignature = signature();
    return true;
}

void FrmTou0Base::showMode(bool sinki) {
    // Room for either text in the font the form shows it in, so neither loses its last character.
    int width = 0;
    for (const QString& t : {u"修正登録"_s, u"新規登録"_s}) {
        LabelMode->setText(t);
        width = qMax(width, LabelMode->sizeHint().width());
    }
    LabelMode->setFixedWidth(width);
    LabelMode->setText(sinki ? u"新規登録"_s : u"修正登録"_s);
    QPalette pal = LabelMode->palette();
    pal.setColor(QPalette::Window, sinki ? Qt::red : Qt::green);
    pal.setColor(QPalette::WindowText, sinki ? Qt::green : Qt::red);
    LabelMode->setPalette(pal);
    LabelMode->show();
}

void FrmTou0Base::TxtIdLeft() {
    const QString t = TxtId->text();
    // The number shown typed again is read again: another copy may have saved it since. Edits
    // not saved yet stay on the screen.
    const bool again = std::exchange(IdTyped, false) && !changed();
    if ((t == Bid->text() && !again) || !isNumber(t)) {
        if (!t.trimmed().isEmpty() && !isNumber(t)) TxtId->setFocus();
        return;
    }
    TxtId->setText(ToNarrow(t).trimmed());
    const qint32 id = *ParseSyokuinId(TxtId->text());
    qint32 n = 0;
    try {
        n = CountRows(dbs().DbSyokuin, tables::KihonJoho, u"職員ID"_s, id);
    } catch (const jet::JetError&) {
    }
    if (profile_.watchesChanges) LockNavigation(true);
    if (n == 0) {
        SinkiMode = true;
        showMode(true);
        InitSyokuin();
        if (Syozokumei->currentIndex() > 0) Syozoku->setEditText(Syozokumei->currentText());
        if (Haizokumei->currentIndex() > 0) Haizoku->setEditText(Haizokumei->currentText());
    } else {
        SinkiMode = false;
        showMode(false);
        LoadSyokuin();
    }
    Bid->setText(TxtId->text());
}

QString FrmTou0Base::signature() const {
    QList<const QWidget*> apart = ExceptControls;
    apart << Birthday;
    // The birth date counts in the form the box shows once left: entering it rewrites the date
    // in its short form, which is no change.
    const QString birth = DateOnLeave(Birthday->text(), QString(), profile_.twoDigitYears).text;
    return ControlsSignature(const_cast<FrmTou0Base*>(this), apart) + birth;
}

bool FrmTou0Base::changed() const { return signature() != LoadedSignature; }

void FrmTou0Base::timerTick() {
    if (!profile_.watchesChanges) return;
    QWidget* active = focusWidget();
    if (active == Birthday) return;
    LockNavigation(active != TxtId && isNumber(TxtId->text()) && changed());
}

bool FrmTou0Base::saveQuestion() {
    if (profile_.savesBeforeKeys) return storeBeforeKey();
    if (!changed()) return true;
    if (askYesNo(u"データは変更されています。"_s, u"保存しますか？"_s) != ui::vbYes) return true;
    return SaveSyokuin();
}

void FrmTou0Base::clearScreen() {
    forgetShown();
    LockNavigation(false);
    LoadedSignature = signature();
}

void FrmTou0Base::pickSelected() {
    SinkiMode = false;
    QListWidgetItem* item = NameList->currentItem();
    if (!item) return;
    TxtId->setText(QString::number(item->data(Qt::UserRole).toInt()));
    showMode(false);
    LoadSyokuin();
    Bid->setText(TxtId->text());
}

void FrmTou0Base::moveTo(int row) {
    if (row >= 0 && row < NameList->count()) NameList->setCurrentRow(row);
    else if (row < 0) NameList->setCurrentRow(-1);
    if (QListWidgetItem* item = NameList->currentItem()) TxtId->setText(QString::number(item->data(Qt::UserRole).toInt()));
    LoadSyokuin();
    Bid->setText(TxtId->text());
}

void FrmTou0Base::deleteSelected() {
    QListWidgetItem* item = NameList->currentItem();
    if (!item) return;
    const qint32 id = item->data(Qt::UserRole).toInt();
    const QString text = item->text();
    bool has = false;
    try {
        has = ExistKyuyoData(id);
    } catch (const jet::JetError& e) {
        ShowMsg(e.text());
        return;
    }
    if (has) {
        ShowMsg(text + u"さんは給与データが存在するため削除できません。"_s);
    } else if (AskYesNo(text + u"さんを削除します．よろしいですか？"_s) == ui::vbYes) {
        QString why;
        if (!staff::DeleteSyokuin(id, &why)) {
            ShowMsg(why);
        } else {
            const auto shown = ParseSyokuinId(TxtId->text());
            if (!shown || *shown == id) {
                InitSyokuin();
                TxtId->clear();
                Bid->clear();
                LabelMode->hide();
                LoadedSignature = signature();
            }
            delete NameList->takeItem(NameList->row(item));
        }
    }
    Touroku->setText(QString::number(NameList->count()));
}

void FrmTou0Base::filterChanged() {
    LabelMode->hide();
    TxtId->clear();
    Bid->clear();
    FillNameList();
    InitSyokuin();
    LoadedSignature = signature();
}

bool FrmTou0Base::storeBeforeKey() {
    // Nothing to store without a number and a family name: the key goes on.
    if (Myouji->text().isEmpty() || !isNumber(TxtId->text())) {
        Bid->clear();
        return true;
    }
    return SaveSyokuin();
}

void FrmTou0Base::offerSaveOnLeave() {
    // The older form once stored whatever was shown when the focus went to the list, a filter
    // or the number box; now it asks, and only when something was changed.
    if (profile_.watchesChanges || asking_ || Myouji->text().isEmpty() || !isNumber(TxtId->text()) || !changed()) return;
    asking_ = true;
    if (askYesNo(u"データは変更されています。"_s, u"保存しますか？"_s) == ui::vbYes) SaveSyokuin();
    else LoadedSignature = signature();  // declined: not asked again for these values
    asking_ = false;
}

void FrmTou0Base::KeyFuncClick(int index) {
    const KeyAction action = profile_.action(index);
    switch (action) {
    case KeyAction::First:
    case KeyAction::Previous:
    case KeyAction::Next:
    case KeyAction::Last: {
        const NameMove move = action == KeyAction::First      ? NameMove::First
                              : action == KeyAction::Previous ? NameMove::Previous
                              : action == KeyAction::Next     ? NameMove::Next
                                                              : NameMove::Last;
        const int n = NameList->count();
        const int cur = NameList->currentRow();
        // The older form says so at either end of the list instead of loading the same again.
        if (profile_.edgeMessages) {
            if (const ListEdge edge = StepThrough(move, cur, n, ListEnds::Tell).edge; edge != ListEdge::None) {
                ShowMsg(ListEdgeMessage(edge));
                return;
            }
        }
        const ListEnds ends = profile_.firstStaysSelected ? ListEnds::Stay : ListEnds::Unselect;
        if (saveQuestion()) moveTo(StepThrough(move, cur, n, ends).target);
        break;
    }
    case KeyAction::Delete:
        deleteSelected();
        break;
    case KeyAction::Cancel:
        // Edits are never dropped without the user's word.
        if (changed() && askYesNo(u"データは変更されています。"_s, u"キャンセルしますか？"_s) != ui::vbYes) break;
        clearScreen();
        break;
    case KeyAction::Register:
        if (!isNumber(TxtId->text())) break;
        if (SaveSyokuin()) clearScreen();
        break;
    case KeyAction::Print:
        if (!saveQuestion()) break;
        sharedSettings().TourokuPrintMode = 0;  // the staff list
        OpenFormFor(u"FrmPrintTouroku"_s, this);
        break;
    case KeyAction::Close:
        CloseForm(this);  // a refused save keeps the screen open
        break;
    case KeyAction::None:
        break;
    }
}

void FrmTou0Base::closeEvent(QCloseEvent* event) {
    // The close key and the close box alike: the older form stores the shown employee first,
    // the later ones ask.
    if (profile_.savesBeforeKeys && !storeBeforeKey()) {
        event->ignore();
        return;
    }
    if (profile_.watchesChanges && changed() && isNumber(TxtId->text()) &&
        askYesNo(u"データは変更されています。"_s, u"保存して終了しますか？"_s) == ui::vbYes && !SaveSyokuin()) {
        // The save was refused: the typed values stay on screen for the user to correct.
        event->ignore();
        return;
    }
    Timer1->stop();
    // By the close key or by the close box alike, the way back leads to the menu.
    if (!FrameClosing()) ShowMenu();
    event->accept();
}

void FrmTou0Base::leaveDate(QLineEdit* box, const QString& caption) {
    const DateLeave l = DateOnLeave(box->text(), caption, profile_.twoDigitYears);
    box->setText(l.text);
    if (!l.message.isEmpty()) {
        QApplication::beep();
        ShowMsg(l.message);
        ui::KeepRefused(box);
    }
}

void FrmTou0Base::leaveFuyou(int index) {
    QLineEdit* left = Fuyou[size_t(index)];
    if (const QString why = CheckFuyouCount(left->text(), profile_.fuyouCaptions[size_t(index)]); !why.isEmpty()) {
        ShowMsg(why);
        ui::KeepRefused(left);
        return;
    }
    std::array<QString, 8> counts;
    for (size_t i = 0; i < 8; ++i) counts[i] = Fuyou[i]->text();
    const QString msg = CheckFuyou(counts, index, Haiguu[0]->isChecked(), profile_.fuyouCheck);
    for (size_t i = 0; i < 8; ++i)
        if (Fuyou[i]->text() != counts[i]) Fuyou[i]->setText(counts[i]);
    if (!msg.isEmpty()) ShowMsg(msg);
}

void FrmTou0Base::entered(QWidget* w) {
    if (w == TxtId || w == NameList || w == Syozokumei || w == Haizokumei) offerSaveOnLeave();
    if (w == TxtId) SinkiMode = false;
    if ((w == Myouji || w == Namae) && TxtId->text().trimmed().isEmpty()) {
        QTimer::singleShot(0, TxtId, qOverload<>(&QWidget::setFocus));
        return;
    }
    if (w == Birthday) Birthday->setText(DateOnEnter(Birthday->text(), profile_.twoDigitYears));
    if (const auto* f = binder_.fieldOf(w)) {
        if (f->ime == ImeMode::Hiragana || f->ime == ImeMode::HalfKatakana) OpenIme(w);
        else if (f->ime == ImeMode::Off) CloseIme(w);
        if (f->selectAll)
            if (auto* e = qobject_cast<QLineEdit*>(w)) ui::SelectOnEntry(e);
    }
}

void FrmTou0Base::left(QWidget* w) {
    if (w == TxtId) TxtIdLeft();
    else if (w == Myouji || w == Namae) {
        QLineEdit* other = w == Myouji ? Namae : Myouji;
        if ((MyoujiChanged || NamaeChanged) && !other->text().trimmed().isEmpty() && CheckSameName()) {
            InitSyokuin();
            TxtId->clear();
        }
    } else if (w == Birthday) leaveDate(Birthday, u"生年月日"_s);
    else if (w == SyugyoYear) leaveDate(SyugyoYear, u"就職年月日"_s);
    else if (w == TaisyokuYear) leaveDate(TaisyokuYear, u"退職年月日"_s);
    else if (w == Kouzano) {
        if (const QString why = CheckKouzano(Kouzano->text()); !why.isEmpty()) {
            ShowMsg(why);
            ui::KeepRefused(Kouzano);  // the correction replaces what was refused
        }
    } else
        for (int i = 0; i < 8; ++i)
            if (w == Fuyou[size_t(i)]) leaveFuyou(i);
}

bool FrmTou0Base::eventFilter(QObject* watched, QEvent* event) {
    // The screen's own controls only (the filter sits on the application).
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !isAncestorOf(w)) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) return false;
        if (w == TxtKana) {
            KanaSearch = true;
            FillNameList();
            NameList->setFocus();
            if (NameList->count() > 0) NameList->setCurrentRow(0);
            return true;
        }
        if (w == NameList) {
            pickSelected();
            return true;
        }
        // The option buttons have no rule of Enter: the key reaches them.
        if (const auto* f = qobject_cast<QAbstractButton*>(w) ? nullptr : binder_.fieldOf(w)) {
            if (!f->enterTo.isEmpty())
                if (QWidget* next = findChild<QWidget*>(f->enterTo)) next->setFocus();
            return !f->passEnter;
        }
    }
    return false;
}

}  // namespace pelkan::staff
