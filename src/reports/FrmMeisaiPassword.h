#pragma once
// The month password dialog: the twelve passwords of the data year in a grid, saved together.
#include "reports/MonthPasswords.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

namespace pelkan::reports {

class FrmMeisaiPassword : public QDialog {
    Q_OBJECT
public:
    explicit FrmMeisaiPassword(QWidget* parent = nullptr);

    QFrame* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QTableWidget* GridPassword = nullptr;

    // The password cell of month m (1-12) as the grid shows it.
    QString passwordCell(int month) const;

private:
    void InitPasswordGrid();
    void LoadMonthPasswords();
    void SaveMonthPasswords();
    void cellBecameCurrent(int row, int column);
    void commitOpenEditor();
};

}  // namespace pelkan::reports
