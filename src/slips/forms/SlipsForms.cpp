#include "slips/forms/SlipsForms.h"

#include "common/FormRegistry.h"
#include "slips/forms/FormSelPrinter.h"
#include "slips/forms/FrmGensenPrint.h"

namespace pelkan::slips {

void registerForms() {
    FormRegistry::add(QStringLiteral("FormSelPrinter"), [](QWidget* parent) -> QWidget* { return new FormSelPrinter(parent); });
    FormRegistry::add(QStringLiteral("FrmGensenPrint"), [](QWidget* parent) -> QWidget* { return new FrmGensenPrint(parent); });
}

}  // namespace pelkan::slips
