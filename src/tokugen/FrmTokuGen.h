#pragma once
// 平成11年特別減税: the credits of the 1999 special reduction in a read-only grid, a round run over
// the processing month's salary or bonus, and the record book. No menu entry opens it; it is
// opened by its form name.
#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace pelkan::tokugen {

class FrmTokuGen : public QWidget {
    Q_OBJECT
public:
    explicit FrmTokuGen(QWidget* parent = nullptr);
    ~FrmTokuGen() override;

    QTableWidget* DBGrid1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkKyuyo = nullptr;
    QCheckBox* chkSyoyo = nullptr;
    QPushButton* CommandGenzei = nullptr;
    QPushButton* CommandPrint = nullptr;
    QPushButton* CmdEnd = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QLabel*, 6> LabelTitle{};  // 1..5
    QLabel* Label6_5 = nullptr;
    report::ReportControl Report1;

    jet::Database DbTokuGen;

    void CommandGenzei_Click();
    void CommandPrint_Click();
    void CmdEnd_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void refreshGrid();
};

}  // namespace pelkan::tokugen
