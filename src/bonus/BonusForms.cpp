#include "bonus/BonusForms.h"

#include "bonus/FrmSho0.h"
#include "common/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace pelkan::bonus {

void registerForms() {
    FormRegistry::addVersion<FrmSho0>();
    FormRegistry::addVersion<FrmSho0_H25>();
    FormRegistry::addVersion<FrmSho0_H27>();
}

}  // namespace pelkan::bonus
