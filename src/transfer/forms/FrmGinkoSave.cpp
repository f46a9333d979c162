#include "transfer/forms/FrmGinkoSave.h"

#include "common/Currency.h"
#include "common/Databases.h"
#include "common/FileHelpers.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "platform/settings/Settings.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"
#include "transfer/forms/FurikomiPrint.h"
#include "transfer/forms/TransferForms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace pelkan::transfer {

namespace {

FrmGinkoSave::FileChooser& fileChooser() {
    static FrmGinkoSave::FileChooser chooser;
    return chooser;
}

QLabel* label(QWidget* parent, const QString& text, double left, double top, double width, double height = 300) {
    auto* l = new QLabel(text, parent);
    ui::placeTwips(l, left, top, width, height);
    return l;
}

QLineEdit* box(QWidget* parent, int maxLength, const QString& tip, double left, double top, double width) {
    auto* t = new QLineEdit(parent);
    // The limit bounds typing only: the name converted as it is left may be longer and is then
    // refused, never cut.
    ui::SetTypedMaxLength(t, maxLength);
    t->setToolTip(tip);
    ui::placeTwips(t, left, top, width, 330);
    return t;
}

FrmGinkoSave* openedDialog() {
    if (FrameArea()) return qobject_cast<FrmGinkoSave*>(OpenedForm(u"FrmGinkoSave"_s));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FrmGinkoSave*>(w)) return f;
    return nullptr;
}

}  // namespace

void FrmGinkoSave::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

FrmGinkoSave::FrmGinkoSave(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FrmGinkoSave"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"銀行振込の確認"_s);
    setFixedSize(ui::twipsToPixels(6600), ui::twipsToPixels(6900));

    lblMessage = label(this, QString(), 240, 120, 6100, 360);
    lblMessage->setObjectName(u"lblMessage"_s);

    frmItaku = new QGroupBox(u"委託者情報"_s, this);
    ui::placeTwips(frmItaku, 240, 540, 6100, 3200);
    label(frmItaku, u"コード"_s, 200, 330, 1400);
    txtItakuCode = box(frmItaku, 10, u"委託者コードの入力してください"_s, 1700, 300, 1900);
    label(frmItaku, u"名　称"_s, 200, 730, 1400);
    txtItakuMei = box(frmItaku, ItakuMeiLength, u"委託者名を入力してください"_s, 1700, 700, 4200);
    label(frmItaku, u"取引銀行名"_s, 200, 1130, 1400);
    lblGinko = label(frmItaku, QString(), 1700, 1130, 4200);
    label(frmItaku, u"取引銀行ｺｰﾄﾞ"_s, 200, 1530, 1400);
    txtGinkoCode = box(frmItaku, 4, u"取引銀行コードを４桁で入力してください"_s, 1700, 1500, 900);
    label(frmItaku, u"取引支店ｺｰﾄﾞ"_s, 3000, 1530, 1400);
    txtSitenCode = box(frmItaku, 3, u"取引支店コードを３桁で入力してください"_s, 4400, 1500, 800);
    frmYokin = new QGroupBox(u"預金種別"_s, frmItaku);
    frmYokin->setToolTip(u"預金種別を選択してください"_s);
    ui::placeTwips(frmYokin, 200, 1900, 5700, 650);
    optFutu = new QRadioButton(u"普通"_s, frmYokin);
    optToza = new QRadioButton(u"当座"_s, frmYokin);
    optChotiku = new QRadioButton(u"貯蓄預金"_s, frmYokin);
    ui::placeTwips(optFutu, 300, 270, 1200, 330);
    ui::placeTwips(optToza, 1800, 270, 1200, 330);
    ui::placeTwips(optChotiku, 3300, 270, 1800, 330);
    label(frmItaku, u"口座番号"_s, 200, 2730, 1400);
    txtKozaNo = box(frmItaku, 7, u"口座番号を入力してください"_s, 1700, 2700, 1400);

    lblFurikomiDate = label(this, QString(), 240, 3880, 4000);
    txtFurikomiDate = box(this, 20, u"振り込み日が違う場合修正してください"_s, 4300, 3850, 2000);
    // Named as the dialog's own refusals name them.
    ui::SetBoxCaption(txtItakuCode, u"委託者コード"_s);
    ui::SetBoxCaption(txtItakuMei, u"委託者名"_s);
    ui::SetBoxCaption(txtGinkoCode, u"取引銀行コード"_s);
    ui::SetBoxCaption(txtSitenCode, u"取引支店コード"_s);
    ui::SetBoxCaption(txtKozaNo, u"口座番号"_s);
    ui::SetBoxCaption(txtFurikomiDate, u"振込日"_s);

    auto* sums = new QGroupBox(u"集計情報"_s, this);
    ui::placeTwips(sums, 240, 4300, 6100, 1650);
    label(sums, u"支給方法（振込）"_s, 200, 280, 3000);
    const QStringList heads = {u"振込合計件数"_s, u"振込合計金額"_s, u"うち振込不可"_s};
    const QStringList units = {u"件"_s, u"円"_s, u"件"_s};
    QLabel* values[3];
    for (int i = 0; i < 3; ++i) {
        label(sums, heads[i], 400, 620 + i * 320, 1800);
        values[i] = label(sums, QString(), 2200, 620 + i * 320, 2600);
        values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label(sums, units[i], 4900, 620 + i * 320, 400);
    }
    lblKensu = values[0];
    lblKingaku = values[1];
    lblNotKensu = values[2];

    cmdOk = new QPushButton(u"ＯＫ"_s, this);
    cmdClose = new QPushButton(u"閉じる"_s, this);
    ui::placeTwips(cmdOk, 2300, 6150, 1900, 500);
    ui::placeTwips(cmdClose, 4440, 6150, 1900, 500);

    QWidget* order[] = {txtItakuCode, txtItakuMei, txtGinkoCode, txtSitenCode, optFutu, optToza, optChotiku,
                        txtKozaNo,    txtFurikomiDate, cmdOk, cmdClose};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    for (QLineEdit* t : {txtItakuCode, txtItakuMei, txtGinkoCode, txtSitenCode, txtKozaNo, txtFurikomiDate}) {
        t->installEventFilter(this);
        ui::OnEntry(t, {}, [this, t](QWidget*) { leaveBox(t); });
    }
    // Codes and numbers are typed without the input method; the name in half-width kana.
    for (QLineEdit* t : {txtItakuCode, txtGinkoCode, txtSitenCode, txtKozaNo}) CloseIme(t);
    OpenIme(txtItakuMei);

    CenterForm(this);
    lblNotKensu->clear();
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

FrmGinkoSave* FrmGinkoSave::ShowFurikomi(int syubetu, const QDate& furikomiDate) {
    FrmGinkoSave* open = openedDialog();
    FrmGinkoSave* f = open ? open : new FrmGinkoSave;
    bool filled = false;
    try {
        filled = f->fill(syubetu, furikomiDate);
    } catch (const jet::JetError& e) {
        ui::MsgBox(e.text(), ui::MsgButtons::OKOnly, ui::MsgIcon::Critical, u"エラー"_s);
    }
    if (!filled) {
        if (!open) delete f;
        return nullptr;
    }
    if (open) {
        ShowInFrame(open);
    } else {
        ShowInFrame(f);
    }
    return f;
}

bool FrmGinkoSave::fill(int syubetu, const QDate& furikomiDate) {
    const TransferMonth month = ReadTransferMonth(dbs().DbKyuyo, syubetu, furikomiDate.month());
    if (month.count() == 0) {
        ui::MsgBox(MsgNoData, ui::MsgButtons::OKOnly, ui::MsgIcon::None, u"エラー"_s);
        return false;
    }
    setDeposit(LoadDepositSettings());
    syubetu_ = syubetu;
    year_ = furikomiDate.year();
    showTotals(TotalsOf(month, dbs().DbKyuyo, dbs().DbSyokuin, dbs().DbKihon));
    lblFurikomiDate->setText(u"振込日："_s + KindCaption(syubetu));
    txtFurikomiDate->setText(FurikomiDateText(furikomiDate));
    lblGinko->setText(OwnBankName(dbs().DbKihon).value_or(QString()));
    setMessage(MsgPrompt);
    return true;
}

void FrmGinkoSave::setDeposit(const DepositSettings& d) {
    txtItakuCode->setText(d.itakuCode);
    txtItakuMei->setText(d.itakuName);
    txtGinkoCode->setText(d.bankCode);
    txtSitenCode->setText(d.branchCode);
    txtKozaNo->setText(d.kouzaNo);
    // None chosen is a state of its own: the group lets go of the checked button first.
    for (QRadioButton* o : {optFutu, optToza, optChotiku}) o->setAutoExclusive(false);
    optFutu->setChecked(d.kouzaKind == 1);
    optToza->setChecked(d.kouzaKind == 2);
    optChotiku->setChecked(d.kouzaKind == 4);
    for (QRadioButton* o : {optFutu, optToza, optChotiku}) o->setAutoExclusive(true);
}

DepositSettings FrmGinkoSave::deposit() const {
    DepositSettings d;
    d.itakuCode = KeptTyped(InputField::ItakuCode, txtItakuCode->text());
    d.itakuName = KeptTyped(InputField::ItakuMei, txtItakuMei->text());
    d.bankCode = KeptTyped(InputField::GinkoCode, txtGinkoCode->text());
    d.branchCode = KeptTyped(InputField::SitenCode, txtSitenCode->text());
    d.kouzaKind = optFutu->isChecked() ? 1 : optToza->isChecked() ? 2 : optChotiku->isChecked() ? 4 : 0;
    d.kouzaNo = KeptTyped(InputField::KozaNo, txtKozaNo->text());
    return d;
}

QString FrmGinkoSave::dateText() const { return txtFurikomiDate->text(); }
void FrmGinkoSave::setMessage(const QString& text) { lblMessage->setText(text); }

void FrmGinkoSave::setFocusTo(InputField field) {
    switch (field) {
    case InputField::ItakuCode: txtItakuCode->setFocus(); break;
    case InputField::ItakuMei: txtItakuMei->setFocus(); break;
    case InputField::GinkoCode: txtGinkoCode->setFocus(); break;
    case InputField::SitenCode: txtSitenCode->setFocus(); break;
    case InputField::KozaNo: txtKozaNo->setFocus(); break;
    case InputField::FurikomiDate: txtFurikomiDate->setFocus(); break;
    case InputField::None: break;
    }
}

void FrmGinkoSave::showTotals(const SaveTotals& t) {
    lblKensu->setText(QString::number(t.count));
    lblKingaku->setText(formatYen(t.total));
    lblNotKensu->setText(QString::number(t.notTransferable));
}

void FrmGinkoSave::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

std::optional<QString> FrmGinkoSave::chooseFile(const QString& proposed) {
    if (fileChooser()) return fileChooser()(proposed);
    const QString path = QFileDialog::getSaveFileName(this, u"銀行振込データ作成"_s, proposed,
                                                      u"ﾃｷｽﾄﾌｧｲﾙ(*.txt);;すべてのﾌｧｲﾙ(*.*)"_s, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

void FrmGinkoSave::cmdOk_Click() {
    RunOk(*this, syubetu_, year_, dbs().DbKyuyo, dbs().DbSyokuin, dbs().DbKihon);
}

void FrmGinkoSave::cmdClose_Click() { CloseForm(this); }

void FrmGinkoSave::closeEvent(QCloseEvent* e) {
    if (FrameClosing()) return QWidget::closeEvent(e);
    // By 閉じる or by the close box alike: the box being typed is checked as leaving it is (a
    // refusal keeps the window), the consignor settings are kept and the print dialog comes back.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget()); box && isAncestorOf(box) && !leaveBox(box)) {
        e->ignore();
        return;
    }
    try {
        SaveDepositSettings(deposit());
    } catch (const SettingsError& err) {
        ShowMsg(u"委託者情報を記憶できませんでした。\r\n"_s + err.message());
    }
    QWidget::closeEvent(e);
    OpenForm(u"FrmGinkoFurikomi"_s);
}

bool FrmGinkoSave::leaveBox(QLineEdit* box) {
    const InputField field = box == txtItakuCode   ? InputField::ItakuCode
                             : box == txtItakuMei  ? InputField::ItakuMei
                             : box == txtGinkoCode ? InputField::GinkoCode
                             : box == txtSitenCode ? InputField::SitenCode
                             : box == txtKozaNo    ? InputField::KozaNo
                                                   : InputField::None;
    // A window closing takes the focus from its box: nothing is being left there to check.
    if (field == InputField::None || !box->isVisible()) return true;
    // The text is kept as the bank will read it; only what even then fails is refused.
    const QString kept = KeptTyped(field, box->text());
    if (const QString refused = CheckTyped(field, kept); !refused.isEmpty()) {
        ui::MsgBox(refused, ui::MsgButtons::OKOnly, ui::MsgIcon::None, u"設定エラー"_s);
        QTimer::singleShot(0, box, [box] { ui::KeepRefused(box); });
        return false;
    }
    if (kept != box->text()) box->setText(kept);
    return true;
}

bool FrmGinkoSave::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on and is not typed; from the date it goes to ＯＫ without pressing it.
            QWidget* next = watched == txtItakuCode    ? static_cast<QWidget*>(txtItakuMei)
                            : watched == txtItakuMei   ? static_cast<QWidget*>(txtGinkoCode)
                            : watched == txtGinkoCode  ? static_cast<QWidget*>(txtSitenCode)
                            : watched == txtSitenCode  ? static_cast<QWidget*>(txtKozaNo)
                            : watched == txtKozaNo     ? static_cast<QWidget*>(txtFurikomiDate)
                                                       : static_cast<QWidget*>(cmdOk);
            next->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace pelkan::transfer
