#pragma once
// The data-selection dialog. No screen opens it; its select button has no action.
#include <QDialog>

class QPushButton;
class QTableWidget;

namespace pelkan {

class FormDataSelect : public QDialog {
public:
    explicit FormDataSelect(QWidget* parent = nullptr);
    // Shows the dialog modally over ownerForm and returns the selection flag.
    bool ShowForm(QWidget* ownerForm);
    bool selected() const { return selected_; }

    QTableWidget* VSFlexGrid1;
    QPushButton* CommandOk;
    QPushButton* CommandCancel;

private:
    bool selected_ = false;
};

}  // namespace pelkan
