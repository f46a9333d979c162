#pragma once
// The pay and attendance item settings screen: three item grids, their pick lists and formula
// boxes, and the unit-price rules page. A thin view over KyuyoKintaiModel.
#include "items/KyuyoKintaiModel.h"

#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace pelkan::items {

class FrmKyuyoKintai : public QWidget {
    Q_OBJECT
public:
    explicit FrmKyuyoKintai(QWidget* parent = nullptr);

    KyuyoKintaiModel& model() { return *model_; }
    int page() const;
    void showPage(int page);
    // Writes the page's boxes into the rules and saves them; false (with its message shown)
    // when a box holds no number or the database refuses them, and when another clerk saved
    // the rules meanwhile and this clerk chose to see hers (the page shows them).
    bool saveRules();

    QTabWidget* SSTab1;
    std::array<QTableView*, 3> DBGrid1{};
    QGroupBox* Frame1;
    QPlainTextEdit* Text1;
    std::array<QLabel*, 3> HLPTitle{};
    std::array<QComboBox*, 3> CmbTitle{};
    std::array<QLineEdit*, 2> TxtSiki{};
    std::array<QLabel*, 3> LblSiki{};
    std::array<std::array<QLineEdit*, 4>, kTankaRuleCount> Suti{};  // Suti[id-1][box]
    std::array<QComboBox*, kTankaRuleCount> CmbHasu{};               // by list index, as the page numbers them
    QPushButton* CmdPrintKyuyo;
    QPushButton* CmdPrintKintai;
    QPushButton* CmdEnd;
    report::ReportControl Report1;

Q_SIGNALS:
    // A print button: the list to print (0 the pay and deduction items, 1 the attendance items).
    void printRequested(int list);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rowSync(int grid, int previousColumn);
    bool isRuleBox(const QLineEdit* e) const;
    void fillLists(bool kintai);
    void chooseCode(int list, int index);
    void formulaEdited(int box);
    void cellEdited(int grid, int row, int column, const QString& text, bool* keepEditing);
    void showRules();
    void takeRules();
    QWidget* makeRulesPage();
    void commitPending();
    int hasuList(int id) const;

    KyuyoKintaiModel* model_;
};

}  // namespace pelkan::items
