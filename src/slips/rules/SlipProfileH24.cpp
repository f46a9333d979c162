#include "slips/rules/SlipProfiles.h"

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

SlipProfile makeH24() {
    // The 2012 sheet is the 2013 one: same grid, boxes and captions; the remarks are one
    // plain box a size larger, and no field stands behind the boxes without one.
    SlipProfile p = SlipProfileH25();
    p.formName = u"rep_kyuyosiharaiMeisaisyo_H24"_s;
    p.hiddenFields.clear();
    for (SlipElement& e : p.layout.grid)
        if (e.name == u"F摘要"_s) e.font = {u"ＭＳ Ｐ明朝"_s, 6};
    p.fill.housingBalances = false;
    p.fill.category3JoinDate = false;
    p.fill.nullCategoryUnsettled = true;
    p.fill.socialNullAsZero = true;
    return p;
}

}  // namespace

const SlipProfile& SlipProfileH24() {
    static const SlipProfile p = makeH24();
    return p;
}

}  // namespace pelkan::slips
