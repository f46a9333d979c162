#include "reports/FrmPrint.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SyozokuDialog.h"
#include "common/NameList.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/JetError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Screen.h"
#include "reports/FrmMeisaiPassword.h"
#include "reports/MonthPasswords.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pelkan::reports {

namespace {
const QString kPick = u"リスト内から印刷する職員をクリックして選択して下さい．"_s;
const QString kNoData = u"印刷するﾃﾞｰﾀが見つかりません．"_s;
const QString kAskNoPassword = u"パスワードが設定されていません。印刷を行いますか？"_s;
const QString kNoPassword = u"パスワード未設定"_s;
const QString kHelpReady = u"プリンタの準備ができたら印刷をクリックして下さい｡"_s;

struct KindText {
    QString caption, help;
};
KindText kindText(int kind)
{
    switch (kind) {
    case KyuyoList: return {u"給与支給控除の印刷"_s, u"給与支給控除の一覧表を印刷します｡"_s};
    case KyuyoMeisai: return {u"給与明細書の印刷"_s, u"給与明細書を印刷します｡"_s};
    case SyoyoList: return {u"賞与支給控除の印刷"_s, u"賞与支給控除の一覧表を印刷します｡"_s};
    case SyoyoMeisai: return {u"賞与明細書の印刷"_s, u"賞与明細書を印刷します｡"_s};
    }
    return {};
}

QFrame* hLine(QWidget* parent)
{
    auto* l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}
}  // namespace

FrmPrint::FrmPrint(int kind, QWidget* parent) : QDialog(parent), kind_(kind)
{
    QVBoxLayout* top = BeginSyozokuDialog(this, u"FrmPrint"_s, CmdSyozoku);

    Frame3 = new QGroupBox(u"氏名リスト    　"_s, this);
    auto* fl = new QGridLayout(Frame3);
    auto* label11 = new QLabel(u"ﾌﾘｶﾞﾅ"_s, Frame3);
    label11->setObjectName(u"Label11"_s);
    TxtFurigana = new QLineEdit(Frame3);
    NameList = new QListWidget(Frame3);
    NameList->setMinimumHeight(220);
    fl->addWidget(label11, 0, 0);
    fl->addWidget(TxtFurigana, 0, 1);
    fl->addWidget(NameList, 1, 0, 1, 2);
    top->addWidget(Frame3);

    auto* options = new QHBoxLayout;
    FrameWaku = new QGroupBox(this);
    auto* wl = new QVBoxLayout(FrameWaku);
    ChkWaku[0] = new QRadioButton(u"枠付き印刷"_s, FrameWaku);
    ChkWaku[1] = new QRadioButton(u"枠無し印刷"_s, FrameWaku);
    FrameYosi = new QGroupBox(this);
    auto* yl = new QVBoxLayout(FrameYosi);
    OptionYosi[0] = new QRadioButton(u"Ａ４用紙"_s, FrameYosi);
    OptionYosi[1] = new QRadioButton(u"Ａ５用紙"_s, FrameYosi);
    for (int i = 0; i < 2; ++i) {
        wl->addWidget(ChkWaku[i]);
        yl->addWidget(OptionYosi[i]);
    }
    options->addWidget(FrameWaku);
    options->addWidget(FrameYosi);
    top->addLayout(options);

    auto* pw = new QGridLayout;
    LineMonthPassword1 = hLine(this);
    LabelMonthPasswordTitle = new QLabel(u"処理月ﾊﾟｽﾜｰﾄﾞ"_s, this);
    LabelMonthPassword = new QLabel(this);
    // Room for the longest password, twenty full-width characters.
    LabelMonthPassword->setMinimumWidth(LabelMonthPassword->fontMetrics().horizontalAdvance(QString(20, QChar(0x3042))));
    LineMonthPassword2 = hLine(this);
    cmdPassword = new QPushButton(u"ﾊﾟｽﾜｰﾄﾞ設定"_s, this);
    pw->addWidget(LineMonthPassword1, 0, 0, 1, 3);
    pw->addWidget(LabelMonthPasswordTitle, 1, 0);
    pw->addWidget(LabelMonthPassword, 1, 1);
    pw->addWidget(cmdPassword, 1, 2);
    pw->addWidget(LineMonthPassword2, 2, 0, 1, 3);
    top->addLayout(pw);

    TxtHelp = new QPlainTextEdit(this);
    TxtHelp->setReadOnly(true);
    TxtHelp->setFixedHeight(TxtHelp->fontMetrics().lineSpacing() * 3 + 12);
    // Each help line on a line of its own.
    TxtHelp->setMinimumWidth(TxtHelp->fontMetrics().horizontalAdvance(kHelpReady) + 24);
    top->addWidget(TxtHelp);

    auto* buttons = new QHBoxLayout;
    CmdPrint = new QPushButton(u"印　　刷"_s, this);
    CmdCancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    for (QPushButton* b : {cmdPassword, CmdPrint, CmdCancel}) b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(CmdPrint);
    buttons->addWidget(CmdCancel);
    top->addLayout(buttons);

    TxtFurigana->installEventFilter(this);
    connect(CmdSyozoku, qOverload<int>(&QComboBox::activated), this, [this] {
        if (SearchMode == 1) return;
        TxtFurigana->clear();
        FillNameList();
    });
    connect(cmdPassword, &QPushButton::clicked, this, &FrmPrint::cmdPassword_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmPrint::CmdPrint_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmPrint::CmdCancel_Click);

    CenterForm(this);
    FillSyozokuCombo();
    FillNameList();
    MaximizeReportWindow(CrystalReport1);
    try {
        meisaiSu_ = GetMeisaiCount();
    } catch (const jet::JetError&) {
        meisaiSu_ = sharedSettings().MeisaiSu;  // the count read at start-up
    }

    const KindText t = kindText(kind_);
    if (!t.caption.isEmpty()) {
        setWindowTitle(t.caption);
        TxtHelp->setPlainText(t.help + u"\n"_s + kHelpReady);
    }
    switch (kind_) {
    case KyuyoList:
    case SyoyoList:
        FrameWaku->hide();
        FrameYosi->hide();
        SetMonthPasswordVisible(false);
        break;
    case KyuyoMeisai:
        ChkWaku[0]->setChecked(true);
        OptionYosi[0]->setChecked(true);
        if (meisaiSu_ == 30) {
            SetMonthPasswordVisible(true);
            ShowMonthPassword(GetMonthPassword());
        } else {
            SetMonthPasswordVisible(false);
        }
        break;
    case SyoyoMeisai:
        ChkWaku[0]->setChecked(true);
        OptionYosi[0]->setChecked(true);
        SetMonthPasswordVisible(false);
        break;
    default: SetMonthPasswordVisible(false); break;
    }
}

bool FrmPrint::eventFilter(QObject* o, QEvent* e)
{
    if (o == TxtFurigana && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SearchMode = 1;
            CmdSyozoku->setCurrentIndex(0);
            FillNameList();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmPrint::FillSyozokuCombo() { pelkan::FillSyozokuCombo(CmdSyozoku, dbs().DbKihon); }

void FrmPrint::FillNameList()
{
    NameList->clear();
    EmployeeQuery q;
    q.inServiceOnly = true;
    if (SearchMode == 1) {
        q.mode = NameListMode::Furigana;
        q.furigana = TxtFurigana->text();
    }
    if (isBonusKind(kind_)) {
        q.keepColumn = u"賞与支給"_s;
        q.keep = [](const QVariant& v) { return !v.isNull() && v.toInt() != 5; };
    }
    try {
        AddNameItems(NameList, ListEmployees(dbs().DbSyokuin, q));
    } catch (const jet::JetError& e) {
        NameList->clear();
        ShowMsg(u"職員の一覧を読み込めませんでした。\r\n"_s + e.text());
    }
    NameList->setCurrentRow(-1);
    NameList->clearSelection();
    SearchMode = 0;
}

QString FrmPrint::GetMonthPassword()
{
    try {
        return reports::GetMonthPassword(dbs().DbKyuyo, sharedSettings().GenzaiGetu);
    } catch (const jet::JetError&) {
        return {};  // shown as not set; the print asks before it goes on
    }
}

void FrmPrint::ShowMonthPassword(const QString& password)
{
    const bool set = !password.isEmpty();
    LabelMonthPassword->setText(set ? password : kNoPassword);
    ui::setForeColor(LabelMonthPassword, set ? QColor(Qt::blue) : ui::WarningRed());
}

void FrmPrint::SetMonthPasswordVisible(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{LineMonthPassword1, LineMonthPassword2, LabelMonthPasswordTitle,
                                                      LabelMonthPassword, cmdPassword})
        w->setVisible(on);
}

QWidget* FrmPrint::frameWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return this;
}

void FrmPrint::cmdPassword_Click()
{
    QWidget* shown = frameWindow();
    shown->hide();
    {
        FrmMeisaiPassword dlg(shown->window() != shown ? shown->window() : nullptr);
        dlg.exec();
    }
    shown->show();
    ShowMonthPassword(GetMonthPassword());
    CmdPrint->setFocus();
}

void FrmPrint::CmdCancel_Click()
{
    CloseForm(this);
}

void FrmPrint::done(int r)
{
    // By ｷｬﾝｾﾙ, by the close box or by Esc alike, the way back leads to the menu.
    if (!FrameClosing()) ShowMenu();
    QDialog::done(r);
}

void FrmPrint::CmdPrint_Click()
{
    clearReportParameters(CrystalReport1);
    CmdPrint->setEnabled(false);
    // Every way out of the run gives the button back.
    try {
        run();
    } catch (const jet::JetError& e) {
        ShowMsg(u"印刷できませんでした。\r\n"_s + e.text());
    }
    CmdPrint->setEnabled(true);
}

void FrmPrint::run()
{
    const PayDocContext ctx = PayDocContext::fromSettings();
    // The bonus documents print no salary date, so only the salary ones need the pay day.
    if (!isBonusKind(kind_)) {
        if (const RunDate d = payMonthDate(ctx); !d.ok()) {
            ShowMsg(d.error);
            return;
        }
    }
    if (kind_ == SyoyoList) {
        if (const RunDate d = bonusDate(ctx); !d.ok()) {
            ShowMsg(d.error);
            return;
        }
    }

    PayDocScreenState state;
    state.kana = TxtFurigana->text();
    for (int i = 0; i < NameList->count(); ++i) state.listIds << NameList->item(i)->data(Qt::UserRole).toLongLong();
    if (const QList<QListWidgetItem*> sel = NameList->selectedItems(); !sel.isEmpty())
        state.selectedId = sel.first()->data(Qt::UserRole).toLongLong();
    state.departmentIndex = CmdSyozoku->currentIndex();
    state.departmentText = CmdSyozoku->currentText();
    const std::optional<PayDocChoice> choice = payDocChoice(state);
    if (!choice) {
        ShowMsg(kPick);
        return;
    }
    if (!payDocRowsExist(dbs().DbKyuyo, kind_, *choice, ctx.genzaiGetu)) {
        ShowMsg(kNoData);
        return;
    }
    QString password;
    if (kind_ == KyuyoMeisai) {
        password = GetMonthPassword();
        if (password.isEmpty()
            && ui::MsgBox(kAskNoPassword, ui::MsgButtons::YesNo, ui::MsgIcon::Question, ProductTitle, 1) != ui::vbYes)
            return;
    }
    PayDocContext runCtx = ctx;
    runCtx.meisaiSu = meisaiSu_;
    const PayDocItems items = PayDocItems::read(dbs().DbKyuyo, kind_);
    last_ = buildPayDocRequest(kind_, *choice, runCtx, items, ChkWaku[0]->isChecked(), OptionYosi[0]->isChecked(),
                               password);
    applyRequest(last_, CrystalReport1);
    CrystalReport1.PrintReport();
}

}  // namespace pelkan::reports
