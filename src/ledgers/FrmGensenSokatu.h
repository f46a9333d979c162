#pragma once
// The withholding summary dialog: the individual check list and the breakdown, for the whole
// business or a page a department.
#include "ledgers/rules/GensenSokatu.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/RunProgress.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pelkan::ledgers {

class FrmGensenSokatu : public QDialog {
    Q_OBJECT
public:
    explicit FrmGensenSokatu(QWidget* parent = nullptr);

    QGroupBox* FrameWaku = nullptr;
    std::array<QRadioButton*, 2> ChkSel{};
    QCheckBox* CheckBumon = nullptr;
    QLineEdit* TxtHelp = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* CmdCancel = nullptr;
    report::ReportControl CrystalReport1;

protected:
    void done(int r) override;

private:
    void CmdPrint_Click();
    void CmdCancel_Click();
    void ClearSokatuReport();
    void PrintKobetuCheck(ui::RunProgress& run);
    void PrintSokatuUtiwake(ui::RunProgress& run, Scope scope);
};

}  // namespace pelkan::ledgers
