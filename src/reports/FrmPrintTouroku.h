#pragma once
// Print dialog of the staff register, the pay master list and the address list.
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "reports/PrintTourokuModel.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace pelkan::reports {

class FrmPrintTouroku : public QDialog {
    Q_OBJECT
public:
    // mode 0: staff and address lists (from the registration screen); 1: pay master list.
    // The caller opens it with OpenFormFor, which keeps the caller disabled while it is open.
    explicit FrmPrintTouroku(int mode, QWidget* parent = nullptr);

    QComboBox* CmdSyozoku = nullptr;
    QLineEdit* TxtFurigana = nullptr;
    QListWidget* NameList = nullptr;
    QPlainTextEdit* TxtHelp = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* CmdJusyo = nullptr;
    QPushButton* CmdCancel = nullptr;
    report::ReportControl CrystalReport1;

    // The request of the last print, for a look after the run.
    const TourokuPrintRequest& lastRequest() const { return last_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FillSyozokuCombo();
    void FillNameList();
    void ClearReportParameters();
    void print(TourokuList list, QPushButton* button);

    int mode_;
    TourokuPrintRequest last_;
};

}  // namespace pelkan::reports
