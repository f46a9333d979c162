#pragma once
// The registration screens: the hub, the business settings editor, the department, assignment
// and bank masters and the bank rename dialog.
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"

#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QGridLayout>
#include <QTableView>
#include <QWidget>
#include <array>

namespace pelkan::ui {
class RecordsetTableModel;
}

namespace pelkan::masters {

struct JigyosyoValues;

// Registers every screen of this folder with the form registry; the hub is the form that the
// menu's button "各種登録" opens.
void registerMastersForms();

// Opens a registered form beside w (in the same MDI area when w is one of its windows).
QWidget* showFormBeside(QWidget* w, const QString& formName);
// Closes w, or the MDI sub-window that holds it.
void closeForm(QWidget* w);

class FrmKakusyu : public QWidget {
    Q_OBJECT
public:
    explicit FrmKakusyu(QWidget* parent = nullptr);
    // The form a button opens: group 1..3 (CmdTou1..3) and index, by layout number and year.
    static QString targetForm(int group, int index, qint16 siyouBango, const QDate& syoriDate);

    std::array<QPushButton*, 4> CmdTou1{};
    std::array<QPushButton*, 2> CmdTou2{};
    std::array<QPushButton*, 1> CmdTou3{};
    QPushButton* CmdEnd = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void open(int group, int index);
    bool leaving_ = false;
};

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
    int LoadedMeisaiSu = 0;
    void CmdSave_Click();
    void CmdPrint_Click();
    void CmdEnd_Click();
    void MarkMeisaiOption(int count);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void OptionMeisai_Click(int count);
    // The item-count switch that ends a save: both questions, then layout and count together.
    void SwitchMeisai();
    static bool ExistJanuaryKyuyo();
    void fromValues(const JigyosyoValues& v);
    JigyosyoValues values() const;
    QString leaveCheck(QLineEdit* box);
    QList<QLineEdit*> chain_;
    QList<QLineEdit*> stops_;
    bool activated_ = false;
    int mark_ = 0;
    bool checking_ = false;
};

// The department and assignment masters: a grid on their table and a delete button.
struct MasterProfile {
    QString caption, table, idField, nameField, idHeading, nameHeading, gridName;
};

class MasterGridForm : public QWidget {
    Q_OBJECT
public:
    MasterGridForm(const MasterProfile& profile, QWidget* parent);
    QTableView* grid() const { return grid_; }
    ui::RecordsetTableModel* model() const { return model_; }
    QLabel* Touroku;
    QPushButton *CmdDel, *cmdExit;
    void CmdDel_Click();
    void cmdExit_Click();

protected:
    MasterProfile profile_;
    QTableView* grid_;
    ui::RecordsetTableModel* model_;
    QGridLayout* layout_;
    // The current record of the grid; -1 on the new-row line or with none.
    int currentRecord() const;
};

class FrmSyozoku : public MasterGridForm {
    Q_OBJECT
public:
    explicit FrmSyozoku(QWidget* parent = nullptr);
    QTableView* DBGrid1;
};

class FrmHaizoku : public MasterGridForm {
    Q_OBJECT
public:
    explicit FrmHaizoku(QWidget* parent = nullptr);
    QTableView* DBGridHaizoku;
};

class FrmGinko : public MasterGridForm {
    Q_OBJECT
public:
    explicit FrmGinko(QWidget* parent = nullptr);
    QTableView* DBGridGinko;
    QLabel* LabelGinko;
    QLineEdit *txtHontenKana, *txtHontenCode, *txtSitenKana, *txtSitenCode;
    QPushButton *cmdConvert, *cmdPrint;
    report::ReportControl CrystalReport1;
    void cmdConvert_Click();
    void cmdPrint_Click();
    void CmdDel_Click();
    void showCurrent();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void leaveDetail(QLineEdit* box);
};

class FrmGinkoConvert : public QDialog {
    Q_OBJECT
public:
    explicit FrmGinkoConvert(QWidget* parent = nullptr);
    // Fills the dialog from the old name by the split rule (the dialog is shown by the caller).
    void fill(const QString& oldName, const QVariant& bankId);
    // Fills and shows the dialog modally; true when the bank was renamed.
    bool ShowGinkoConvert(const QString& oldName, const QVariant& bankId);
    QLabel* lblGinko;
    QLineEdit *txtGinko, *txtSiten;
    QPushButton *cmdStart, *CmdCancel;
    void cmdStart_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QVariant bankId_;
};

}  // namespace pelkan::masters
