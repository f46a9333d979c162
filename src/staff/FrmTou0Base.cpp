// The employee registration screen's widgets (職員登録): one view over SyokuinRecord for every year version.
#include "staff/FrmTou0Base.h"
#include "staff/FrmTou0Base_p.h"

#include "common/Databases.h"
#include "common/EmployeeList.h"
#include "common/FormControls.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "common/RecordBindingView.h"
#include "platform/db/JetError.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/FunctionKeys.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"
#include "staff/FrmTou0_BankList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <utility>

using namespace Qt::StringLiterals;

namespace pelkan::staff {

using tou0::isNumber;

namespace {

const QString kCaption = u"職員登録"_s;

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
        ui::PressFunctionKey(k, 12, [this](int i) { KeyFuncClick(i); });
        return false;
    });
    if (profile_.watchesChanges) Timer1->start(100);
}

FrmTou0Base::~FrmTou0Base() { qApp->removeEventFilter(this); }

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

int FrmTou0Base::askYesNo(const QString& line1, const QString& line2) {
    return ui::MsgBox(line1 + u"\r\n"_s + line2, ui::MsgButtons::YesNo, ui::MsgIcon::Question, kCaption, 2);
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
