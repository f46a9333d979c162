#pragma once
// The pay master screens 基本データ登録: the employee list, the master's boxes, the amount grid
// and the function keys. One view over PayMasterSession, which holds the record, for both forms:
// FrmTou1_Parent, which the menu opens, and the older standalone FrmTou1; the profile says how
// they differ.
#include "common/RecordBindingView.h"
#include "paymaster/FrmTou1_Meisai.h"
#include "paymaster/PayMasterSession.h"
#include "platform/ui/ControlArray.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace pelkan::paymaster {

struct PayMasterProfile {
    QString formName;
    // FrmTou1: the 20-item grid whatever the payslip's item count, the unit-price condition as a
    // box only (any of 1..3 kept), its own layout.
    bool standalone = false;
    // The questions before the pay-raise list (F6), the batch (F8) and the print (F11) when the
    // screen was changed; an empty one is not asked.
    QString syokyuQuestion, keisanQuestion, printQuestion;
    static PayMasterProfile of(bool standalone);
};

class PayMasterForm : public QWidget, public KeisanTarget {
public:
    explicit PayMasterForm(PayMasterProfile profile, QWidget* parent = nullptr);
    const PayMasterProfile& profile() const { return profile_; }
    ~PayMasterForm() override;

    // KeisanTarget: what the batch calculation drives.
    QString formName() const override { return objectName(); }
    void setTargetEnabled(bool enabled) override { setEnabled(enabled); }
    int listIndex() const override;
    int listCount() const override { return NameList->count(); }
    void setListIndex(int i) override;
    QString lblKyuyo() const override { return LblKyuyo->text(); }
    void Keisan() override;
    void KyuyoMasterSave() override;
    void Zangyo() override;
    bool KyuyoMasterLoad() override;

    void KeyFunc_Click(int index);
    void Kingaku_GotFocus(int index);
    int Kingaku_KeyPress(int index, int keyAscii);
    void Kingaku_LostFocus(int index);
    void KingakuJuminZei6_GotFocus();
    int KingakuJuminZei6_KeyPress(int keyAscii);
    void KingakuJuminZei6_LostFocus();

    bool hasChanged() const;
    bool employeeShown() const { return session_.hasEmployee(); }
    AmountGrid* ChildForm() const { return child_; }
    PayMasterSession& session() { return session_; }

    QGroupBox* Frame1;
    QLineEdit *TxtId, *TxtFurigana;
    QListWidget* NameList;
    QLabel *Touroku, *TxtName, *TxtSyozoku, *TxtHaizoku, *LblKyuyo, *LblZei, *LblZangyo, *LabelKeiken;
    QComboBox *CmbHokyu, *ComboTanka;  // ComboTanka: null on the standalone form
    QLineEdit *TxtHokyu, *TxtKyu, *TxtGo, *TextKeiyaku;
    QLabel* LabelKeiyaku;
    QLineEdit *TxtSyokyu, *TxtSyokyuSu, *TxtYukyu, *TxtYukyuZan, *TxtTankaSansyutu;
    QLabel *ZangyoSyukei, *LabelFutu, *LabelSinya, *LabelNitiji;
    QWidget* PictureParent;
    QFrame* PictureFunction;  // the captions F1..F12 above the buttons
    ui::ControlArray<QPushButton> KeyFunc;
    QTimer* Timer1;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The rule's entries and leaves of the record's boxes and the list.
    QList<QLineEdit*> ruledBoxes() const;
    bool watchesFocus(const QWidget* w) const;
    void boxEntered(QWidget* watched);
    void boxLeft(QWidget* watched);

private:
    // The constructor's steps, a group of the form each.
    void buildNameList();
    void buildEmployeeHeader();
    void buildPayScale();
    void buildRaiseAndLeave();
    void buildUnitPriceAndOvertime();
    void buildFunctionKeys();
    void openSession();
    void showItemSetup();
    void connectInputs();
    bool ask(const QString& question);
    void pull();           // the widgets into the session's record
    void push();           // the session's record into the widgets
    void takeSnapshot();
    void fullClear();
    void clearInputs();  // the inputs emptied with the labels of the employee, nobody current
    void clearToList();  // the full clear after a cancel or a save, the focus off the record's boxes
    bool itemCheck();    // false: no item is set up, the window closes
    void fillNameList(NameListMode mode);
    void fillComboTanka();
    // What became of a save question: not asked or answered No, saved, or the save refused.
    enum class Asked { Skipped, Saved, Refused };
    // Asks the question when `when`; Yes saves. A refused save puts the user back where the
    // key or click found him, with everything typed still on the screen.
    Asked offerSave(bool when, const QString& question);
    void tick();
    bool isAmountFocusable(int i) const;
    void moveAndLoad(int index);
    void placeStandalone();
    // The item (0-based, in the session's boxes) behind grid box i.
    int slot(int box) const;
    // What the record's check of a number box says of its text; empty: it passes.
    QString leaveRefusal(const QLineEdit* box) const;

    PayMasterProfile profile_;
    PayMasterSession session_;
    binding::FormBinder<PayMasterView> binder_;
    AmountGrid* child_ = nullptr;
    QList<const QWidget*> exclude_;
    QList<const QLabel*> clearLabels_;
    QString savedSignature_;
    bool syncing_ = false;
    QPointer<QWidget> lastFocus_;   // the box the user was in before the focus last moved
    // The amount box refused for the total it makes: until it is mended, the boxes the focus
    // passes through on its way back are not blamed for that total.
    QPointer<QLineEdit> totalRefused_;
    bool stayOnList_ = false;       // the list's focus just refused a save: its click is dropped
    bool closing_ = false;          // the close was accepted: the focus its boxes lose and take is no entry
};

// Registers FrmTou1_Parent, FrmTou1 and FormKeisan with the form registry.
void registerForms();

}  // namespace pelkan::paymaster
