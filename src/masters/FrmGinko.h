#pragma once
// The bank master, with the detail boxes of the current bank and its list print.
#include "common/RecordBindingView.h"
#include "masters/GinkoRules.h"
#include "masters/MasterGridForm.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include <QLineEdit>

namespace pelkan::masters {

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
    binding::FormBinder<GinkoDetail> binder_{ginkoBinding()};
};

}  // namespace pelkan::masters
