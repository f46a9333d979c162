#pragma once
// The slip print dialog: a department (or all) and current or retired employees; the print
// brings the year-end rows up to date and hands the choice to the designer of the year.
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace pelkan::slips {

class FormSelPrinter : public QDialog {
    Q_OBJECT
public:
    explicit FormSelPrinter(QWidget* parent = nullptr);

    QComboBox* CmdSyozoku = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> optSelect{};  // 0 在職者, 1 退職者
    QLabel* LabelHelp = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* CommandCan = nullptr;

protected:
    void done(int r) override;

private:
    void FillSyozoku();
    void Command1_Click();
    void CommandCan_Click();
};

}  // namespace pelkan::slips
