#pragma once
// The retiree list of the yearly close: every employee who has left by the end of the year
// closed (StaffDates::leftBy), of whom the user deletes some or all (staff record, pay master
// row and year-end row).
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace jet {
class Database;
}

namespace pelkan::app {

struct Retiree {
    qint64 id = 0;
    QString name;      // 名字, a full-width space, 名前
    QString dateText;  // the retirement date as 令和03年03月31日
};

// True when someone has left by the end of the year.
bool hasRetirees(jet::Database& syokuin, int year);
// Those who have left by the end of the year, by retirement date, then reading.
QList<Retiree> loadRetirees(jet::Database& syokuin, int year);

struct PurgeResult {
    QList<qint64> deleted;
    QStringList errors;  // one line per employee whose rows could not be deleted
};
// Deletes each employee's four staff rows and the pay master and year-end rows. An employee's
// rows go together or not at all; a failure leaves that employee whole and goes on.
PurgeResult purgeRetirees(jet::Database& syokuin, jet::Database& kyuyo, const QList<qint64>& ids);

class FrmTaisyoku : public QDialog {
    Q_OBJECT
public:
    // Opens on the program's shared staff and payroll databases, listing the retirees of the
    // year closed.
    explicit FrmTaisyoku(int year, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QListWidget* lstName = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstTaisyoku = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelTaisyokuCount = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdClose = nullptr;

    int CountSelected() const;

public slots:
    void reject() override;  // the close button and Esc ask as 閉じる does

private:
    int year_;
    void load();
    void cmdDel_Click();
    void cmdClose_Click();
    void lstName_Click(int row);
    void showCount();
};

}  // namespace pelkan::app
