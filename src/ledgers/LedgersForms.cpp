#include "ledgers/LedgersForms.h"

#include "common/FormRegistry.h"
#include "common/SharedSettings.h"
#include "ledgers/FrmGensenSokatu.h"
#include "ledgers/FrmTingin.h"

namespace pelkan::ledgers {

void registerForms()
{
    // Every opener sets the mode just before it opens the dialog.
    FormRegistry::add(QStringLiteral("FrmTingin"),
                      [](QWidget* parent) -> QWidget* { return new FrmTingin(sharedSettings().TinginMode, parent); });
    FormRegistry::add(QStringLiteral("FrmGensenSokatu"),
                      [](QWidget* parent) -> QWidget* { return new FrmGensenSokatu(parent); });
}

}  // namespace pelkan::ledgers
