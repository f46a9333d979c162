#pragma once
// One window serves the department, assignment and bank masters.
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

class QCloseEvent;

namespace pelkan::ui {
class RecordsetTableModel;
}

namespace pelkan::masters {

// The department and assignment masters: a grid on their table and a delete button.
struct MasterProfile {
    QString caption, table, idField, nameField, idHeading, nameHeading, gridName;
};

class MasterGridForm : public QWidget {
    Q_OBJECT
public:
    MasterGridForm(const MasterProfile& profile, QWidget* parent);
    QTableView* grid() const { return grid_; }
    ui::RecordsetTableModel* model() const { return model_; }
    QLabel* Touroku;
    QPushButton *CmdDel, *cmdExit;
    void CmdDel_Click();
    void cmdExit_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    MasterProfile profile_;
    bool leaving_ = false;  // 閉じる has shown the hub already
    QTableView* grid_;
    ui::RecordsetTableModel* model_;
    QGridLayout* layout_;
    // The current record of the grid; -1 on the new-row line or with none.
    int currentRecord() const;
};

}  // namespace pelkan::masters
