#pragma once
// The layout-choice dialog of a slip print: layout, employees and department are checked, and
// nothing further is printed (only the recipient's A5 layout can be chosen).
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace pelkan::slips {

class FrmGensenPrint : public QDialog {
    Q_OBJECT
public:
    explicit FrmGensenPrint(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;  // 印刷の選択
    QComboBox* ComboSyozoku = nullptr;
    QRadioButton* OptionZaisyoku = nullptr;
    QRadioButton* OptionTaisyoku = nullptr;
    QRadioButton* OptionA4_1 = nullptr;
    QRadioButton* OptionA4_2 = nullptr;
    QRadioButton* OptionA4_3 = nullptr;
    QRadioButton* OptionA5_1 = nullptr;
    QRadioButton* OptionA5_2 = nullptr;
    QRadioButton* OptionA5_3 = nullptr;
    QPushButton* CommandPrint = nullptr;
    QPushButton* CommandServer = nullptr;
    QPushButton* CommandCancel = nullptr;

    // The layout options as one list, positions 0 to 5.
    std::array<QRadioButton*, 6> layouts() const;

protected:
    void done(int r) override;

private:
    void CommandPrint_Click();
    void CommandCancel_Click();
};

}  // namespace pelkan::slips
