#include "transfer/forms/TransferForms.h"

#include "common/FormRegistry.h"
#include "common/SharedSettings.h"
#include "transfer/forms/FrmGinkoFurikomi.h"


namespace pelkan::transfer {

void registerForms() {
    FormRegistry::add(QStringLiteral("FrmGinkoFurikomi"),
                      [](QWidget* parent) -> QWidget* { return new FrmGinkoFurikomi(sharedSettings().FurikomiKind, parent); });
}

}  // namespace pelkan::transfer
