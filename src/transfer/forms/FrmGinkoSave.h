#pragma once
// The transfer data file dialog: the month's totals, the consignor data the installation keeps,
// the transfer date the user may correct, and "ＯＫ" that writes the transfer data file.
#include "transfer/forms/GinkoSaveModel.h"

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;

namespace pelkan::transfer {

class FrmGinkoSave : public QWidget, private SaveView {
    Q_OBJECT
public:
    explicit FrmGinkoSave(QWidget* parent = nullptr);

    // Fills the dialog for the kind (11 salary, 12 bonus) and the date and shows it inside the
    // frame; a month with nothing to transfer is reported and no dialog is shown.
    // Returns the dialog shown, or nullptr.
    static FrmGinkoSave* ShowFurikomi(int syubetu, const QDate& furikomiDate);

    // Tests choose the file here instead of the file dialog (nullopt: cancelled).
    using FileChooser = std::function<std::optional<QString>(const QString& proposed)>;
    static void setFileChooser(FileChooser chooser);

    int syubetu() const { return syubetu_; }

    QLabel* lblMessage;
    QGroupBox* frmItaku;
    QLineEdit* txtItakuCode;
    QLineEdit* txtItakuMei;
    QLabel* lblGinko;
    QLineEdit* txtGinkoCode;
    QLineEdit* txtSitenCode;
    QGroupBox* frmYokin;
    QRadioButton* optFutu;
    QRadioButton* optToza;
    QRadioButton* optChotiku;
    QLineEdit* txtKozaNo;
    QLabel* lblFurikomiDate;
    QLineEdit* txtFurikomiDate;
    QLabel* lblKensu;
    QLabel* lblKingaku;
    QLabel* lblNotKensu;
    QPushButton* cmdOk;
    QPushButton* cmdClose;

    void cmdOk_Click();
    void cmdClose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool fill(int syubetu, const QDate& furikomiDate);
    void setDeposit(const DepositSettings& d);
    // Leaving a box checks what was typed there, naming the box; the name is converted. False
    // when it was refused.
    bool leaveBox(QLineEdit* box);

    DepositSettings deposit() const override;
    QString dateText() const override;
    void setMessage(const QString& text) override;
    void setFocusTo(InputField field) override;
    void showTotals(const SaveTotals& totals) override;
    void setBusy(bool busy) override;
    std::optional<QString> chooseFile(const QString& proposed) override;

    int syubetu_ = KindSalary;
    int year_ = 0;
    bool busy_ = false;
};

}  // namespace pelkan::transfer
