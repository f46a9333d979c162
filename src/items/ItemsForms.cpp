#include "items/ItemsForms.h"

#include "common/FormRegistry.h"
#include "items/FormSyoKeisan.h"
#include "items/FrmKyuyoKintai.h"
#include "items/FrmKyuyoMeisai.h"

using namespace Qt::StringLiterals;

namespace pelkan::items {

void registerForms() {
    FormRegistry::add(u"FrmKyuyoKintai"_s, [](QWidget* p) -> QWidget* { return new FrmKyuyoKintai(p); });
    FormRegistry::add(u"FrmKyuyoMeisai_24_ITEM"_s, [](QWidget* p) -> QWidget* { return new FrmKyuyoMeisai_24_ITEM(p); });
    FormRegistry::add(u"FrmKyuyoMeisai"_s, [](QWidget* p) -> QWidget* { return new FrmKyuyoMeisai(p); });
    FormRegistry::add(u"FormSyoKeisan"_s, [](QWidget* p) -> QWidget* { return new FormSyoKeisan(p); });
}

}  // namespace pelkan::items
