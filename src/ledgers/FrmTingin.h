#pragma once
// The ledger print dialog: the year-end registration list (mode 0), the withholding book with
// its year-end list (mode 1) and the wage ledger (mode 2), for one department, employed or
// other staff, and one or every listed employee.
#include "ledgers/rules/Ledgers.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/RunProgress.h"

#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pelkan::ledgers {

class FrmTingin : public QDialog {
    Q_OBJECT
public:
    // mode: the TinginMode its opener set.
    explicit FrmTingin(int mode, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> OptionKubun{};
    QGroupBox* FrameWaku = nullptr;
    std::array<QRadioButton*, 2> ChkSel{};
    QGroupBox* Frame3 = nullptr;
    QListWidget* NameList = nullptr;
    QLineEdit* TxtHelp = nullptr;
    QComboBox* CmdSyozoku = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* CmdCancel = nullptr;
    report::ReportControl CrystalReport1;

    int mode() const { return mode_; }
    // Where the run starts: the list's employees and its selection, as the print reads them.
    ListChoice listChoice() const;

protected:
    void done(int r) override;

private:
    void LoadSyozokuCombo();
    void LoadNameList();
    void ChkSel_Click();
    void CmdPrint_Click();
    void CmdCancel_Click();
    void PrintNenchoTouroku();
    void PrintGensenBo(ui::RunProgress& run);
    void MakeTinginDaicho(ui::RunProgress& run);

    int mode_;
};

}  // namespace pelkan::ledgers
