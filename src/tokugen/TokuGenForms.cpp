#include "tokugen/TokuGenForms.h"

#include "common/FormRegistry.h"
#include "tokugen/FrmTokuGen.h"

using namespace Qt::StringLiterals;

namespace pelkan::tokugen {

void registerForms() {
    FormRegistry::add(u"FrmTokuGen"_s, [](QWidget* parent) -> QWidget* { return new FrmTokuGen(parent); });
}

}  // namespace pelkan::tokugen
