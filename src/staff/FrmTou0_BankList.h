#pragma once
// 振込先銀行一覧: the modal bank picker. After it closes, SelectBankName holds the chosen
// 銀行名, or is empty when the user cancelled.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pelkan::staff {

class FrmTou0_BankList : public QDialog {
    Q_OBJECT
public:
    explicit FrmTou0_BankList(QWidget* parent = nullptr);
    QString SelectBankName;

    void SearchBank(const QString& text);
    void choose();

    QLabel* Label1;
    QLineEdit* TextSearch;
    QPushButton* CmdSearch;
    QTableWidget* GridBank;
    QPushButton* CmdOk;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    bool activated_ = false;
};

}  // namespace pelkan::staff
