#include "transfer/forms/TransferForms.h"

#include "common/FormRegistry.h"
#include "common/SharedSettings.h"
#include "transfer/forms/FrmGinkoFurikomi.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace pelkan::transfer {

void registerTransferForms() {
    FormRegistry::add(QStringLiteral("FrmGinkoFurikomi"),
                      [](QWidget* parent) -> QWidget* { return new FrmGinkoFurikomi(sharedSettings().FurikomiKind, parent); });
}

QMdiArea* AreaOf(QWidget* form) {
    auto* sub = form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
    return sub ? sub->mdiArea() : nullptr;
}

void ShowInArea(QMdiArea* area, QWidget* form) {
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(form);
        sub->show();
        area->setActiveSubWindow(sub);
    }
    form->show();
}

void ShowMenuIn(QMdiArea* area) {
    if (area) {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QStringLiteral("frmMenu") && sub->isVisible()) {
                area->setActiveSubWindow(sub);
                return;
            }
    }
    if (QWidget* menu = FormRegistry::create(QStringLiteral("frmMenu"), nullptr)) ShowInArea(area, menu);
}

void CloseInArea(QWidget* form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) sub->close();
    else form->close();
}

}  // namespace pelkan::transfer
