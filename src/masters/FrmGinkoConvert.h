#pragma once
// The bank rename dialog.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

namespace pelkan::masters {

class FrmGinkoConvert : public QDialog {
    Q_OBJECT
public:
    explicit FrmGinkoConvert(QWidget* parent = nullptr);
    // Fills the dialog from the old name by the split rule (the dialog is shown by the caller).
    void fill(const QString& oldName, const QVariant& bankId);
    // Fills and shows the dialog modally; true when the bank was renamed.
    bool ShowGinkoConvert(const QString& oldName, const QVariant& bankId);
    QLabel* lblGinko;
    QLineEdit *txtGinko, *txtSiten;
    QPushButton *cmdStart, *CmdCancel;
    void cmdStart_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QVariant bankId_;
};

}  // namespace pelkan::masters
