#pragma once
// 有給更新一覧: the paid-leave grant list (grant view) and the year of usage (usage view).
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "staff/ListGrid.h"
#include "staff/StaffLists.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace pelkan::staff {

class FrmYukyu : public QWidget {
    Q_OBJECT
public:
    explicit FrmYukyu(QWidget* parent = nullptr);
    ~FrmYukyu() override;

    void layoutMonths(int start);
    void showUsage();  // 使用実績
    void print();
    bool usageShown() const { return usage_; }
    ListGrid* grid() const { return grid_.get(); }
    int startMonth() const { return start_; }

    QTableView* DBGrid1;
    QLineEdit* TextTuki;
    QPushButton *CommandJisseki, *CmdPrint, *Command1;
    QLabel* LblHelp;
    std::array<QLabel*, 12> LblTuki;
    report::ReportControl Report1;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    // The remainder a grant written now raises, stored with it.
    QList<std::pair<QString, QVariant>> grantAlongside(const QVariant& grant, const ui::RecordsetTableModel::StoredField& stored);

    std::unique_ptr<StaffAttachment> link_;
    std::unique_ptr<ListGrid> grid_;
    QHash<qint32, double> added_;  // what the last grant really added to each remainder (after the cap)
    std::optional<std::pair<qint32, double>> pending_;  // the same for the grant being written
    bool quarter_ = false;
    bool usage_ = false;
    int start_ = 1;
};

// The list prints: business name, month and title formulas, the two databases, then the run;
// a failure is told to the user.
void RunListReport(report::ReportControl& report, const QString& file, const QString& title);

}  // namespace pelkan::staff
