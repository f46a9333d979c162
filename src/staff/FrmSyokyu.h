#pragma once
// 昇給者一覧: the employees whose raise month is the processing month, with their length of
// service (rewritten on every opening) and a column for the new base pay.
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "staff/ListGrid.h"
#include "staff/StaffLists.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace pelkan::staff {

class FrmSyokyu : public QWidget {
    Q_OBJECT
public:
    explicit FrmSyokyu(QWidget* parent = nullptr);
    ~FrmSyokyu() override;
    void print();
    ListGrid* grid() const { return grid_.get(); }
    QString basePayColumn() const { return basePay_; }

    QTableView* DBGrid1;
    QPushButton *CmdPrint, *CmdEnd;
    QLabel* LblHelp;
    report::ReportControl Report1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<StaffAttachment> link_;
    std::unique_ptr<ListGrid> grid_;
    QString basePay_ = QStringLiteral("単価金額2");
};

}  // namespace pelkan::staff
