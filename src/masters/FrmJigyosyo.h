#pragma once
// The editor of the business settings record.
#include "common/LoadedRow.h"
#include "common/RecordBindingView.h"
#include "masters/JigyosyoRecord.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>

namespace pelkan::masters {

struct JigyosyoValues;

class FrmJigyosyo : public QWidget {
    Q_OBJECT
public:
    explicit FrmJigyosyo(QWidget* parent = nullptr);
    ~FrmJigyosyo() override;

    QLineEdit *SiyouNo, *DataVer, *Jigyosyo, *YubinNo, *Jusyo1, *Jusyo2, *TelNo1, *TelNo2;
    QLineEdit *GenzaiNen, *GenzaiTuki, *KijunNisu, *KijunJikan, *YukyuFuyo, *KyuyoSikyuBi;
    std::array<QLineEdit*, 6> SyoyoSikyuTuki{}, SyoyoSikyuBi{};
    std::array<QLineEdit*, 5> Zangyo{};
    std::array<QLineEdit*, 8> Zeikin{};
    QLineEdit *TokuZeiTuki, *TokuZeiRitu, *TokuZeiGaku, *NenTokuZeiRitu, *NenTokuZeiGaku;
    QRadioButton *Koteituki, *Nyusyatuki, *OptionMeisai24, *OptionMeisai30;
    QComboBox *CmbSiharai, *CmbSyukin, *CmbNenCho;
    QLabel* LabelMeisaiCount;
    QPushButton *CmdSave, *CmdPrint, *CmdEnd;
    report::ReportControl Report1;

    bool SaveOk = false;
    // The settings row as loaded (or last saved), for the save to see another clerk's change.
    LoadedRow Loaded;
    int LoadedMeisaiSu = 0;
    void CmdSave_Click();
    void CmdPrint_Click();
    void CmdEnd_Click();
    void MarkMeisaiOption(int count);
    // Every activation: the focus into SiyouNo; the first one also marks the item-count option.
    void Form_Activate();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void OptionMeisai_Click(int count);
    // The item-count switch that ends a save: both questions, then layout and count together.
    void SwitchMeisai();
    static bool ExistJanuaryKyuyo();
    void fromValues(const JigyosyoValues& v);
    JigyosyoValues values() const;
    QString leaveCheck(QLineEdit* box);
    binding::FormBinder<JigyosyoValues> binder_{jigyosyoBinding()};
    bool activated_ = false;
    bool centred_ = false;
    int mark_ = 0;
    bool leaving_ = false;  // saved and on the way back: the close asks nothing more
};

}  // namespace pelkan::masters
