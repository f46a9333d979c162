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
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FillSyozokuCombo();
    void FillNameList();
    void ClearReportParameters();
    void print(TourokuList list, QPushButton* button);
    void setCallerEnabled(bool on);

    int mode_;
    TourokuPrintRequest last_;
};

// The mode for a dialog opened now: 1 when the active window is a pay master screen.
int tourokuModeFromCaller();

}  // namespace pelkan::reports
