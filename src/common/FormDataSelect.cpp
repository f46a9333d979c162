#include "common/FormDataSelect.h"

#include "common/FormWindows.h"
#include "platform/ui/Twips.h"

#include <QPushButton>
#include <QTableWidget>

namespace pelkan {

FormDataSelect::FormDataSelect(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDataSelect"));
    setWindowTitle(QStringLiteral("データの選択"));
    VSFlexGrid1 = new QTableWidget(this);
    VSFlexGrid1->setObjectName(QStringLiteral("VSFlexGrid1"));
    CommandOk = new QPushButton(QStringLiteral("選択"), this);
    CommandOk->setObjectName(QStringLiteral("CommandOk"));
    CommandCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    CommandCancel->setObjectName(QStringLiteral("CommandCancel"));
    resize(ui::twipsToPixels(6000), ui::twipsToPixels(4500));
    ui::placeTwips(VSFlexGrid1, 120, 120, 5640, 3480);
    ui::placeTwips(CommandOk, 2880, 3720, 1335, 375);
    ui::placeTwips(CommandCancel, 4425, 3720, 1335, 375);
    connect(CommandCancel, &QPushButton::clicked, this, [this] {
        selected_ = false;
        reject();
    });
}

bool FormDataSelect::ShowForm(QWidget* ownerForm) {
    selected_ = false;  // loading the dialog clears the selection
    if (ownerForm) setParent(ownerForm->window(), windowFlags() | Qt::Dialog);
    ExecModal(this);
    return selected_;
}

}  // namespace pelkan
