#pragma once
// The transfer print dialog: form 1 (the report files) or form 2 (our own layout) of the request
// or the notice, and the hand-over to the data file dialog. Salary or bonus is fixed when it opens.
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "transfer/forms/FurikomiPrint.h"

#include <QWidget>

class QPushButton;
class QRadioButton;

namespace pelkan::transfer {

class FrmGinkoFurikomi : public QWidget {
    Q_OBJECT
public:
    // furikomiKind: 0 salary, 1 bonus.
    explicit FrmGinkoFurikomi(int furikomiKind, QWidget* parent = nullptr);

    int furikomiKind() const { return kind_; }

    QRadioButton* ChkIrai;
    QRadioButton* ChkTuti;
    QPushButton* CmdPrint;
    QPushButton* cmdPrint1;
    QPushButton* cmdSave;
    QPushButton* CmdCan;
    // Both forms go where it says: the preview (default) or, with ToFile, a PDF.
    report::ReportControl Report1;

    void CmdPrint_Click();
    void cmdPrint1_Click();
    void cmdSave_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    PrintChoice choice() const;
    void showDocument(report::ReportDocument doc);

    int kind_;
    bool handedOver_ = false;  // closed for the transfer data dialog, which stands in its place
};

}  // namespace pelkan::transfer
