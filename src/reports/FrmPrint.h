#pragma once
// Print dialog of the month's pay documents: the salary and bonus pay lists and payslips.
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "reports/PayDocModel.h"

#include <QDialog>
#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pelkan::reports {

class FrmPrint : public QDialog {
    Q_OBJECT
public:
    // kind: the PrintDocKind the menu set (0 salary list, 1 payslips, 2 bonus list, 3 bonus payslips).
    explicit FrmPrint(int kind, QWidget* parent = nullptr);

    QComboBox* CmdSyozoku = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* TxtFurigana = nullptr;
    QListWidget* NameList = nullptr;
    QPlainTextEdit* TxtHelp = nullptr;
    QGroupBox* FrameWaku = nullptr;
    std::array<QRadioButton*, 2> ChkWaku{};
    QGroupBox* FrameYosi = nullptr;
    std::array<QRadioButton*, 2> OptionYosi{};
    QLabel* LabelMonthPasswordTitle = nullptr;
    QLabel* LabelMonthPassword = nullptr;
    QFrame* LineMonthPassword1 = nullptr;
    QFrame* LineMonthPassword2 = nullptr;
    QPushButton* cmdPassword = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* CmdCancel = nullptr;
    report::ReportControl CrystalReport1;

    int kind() const { return kind_; }
    // The request of the last run that reached the report, for a look afterwards.
    const PayDocRequest& lastRequest() const { return last_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void FillSyozokuCombo();
    void FillNameList();
    QString GetMonthPassword();
    void ShowMonthPassword(const QString& password);
    void SetMonthPasswordVisible(bool on);
    void cmdPassword_Click();
    void CmdPrint_Click();
    void CmdCancel_Click();
    void run();
    QWidget* frameWindow();

    int kind_;
    int meisaiSu_ = 20;
    int SearchMode = 0;
    PayDocRequest last_;
};

}  // namespace pelkan::reports
