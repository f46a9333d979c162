#include "slips/rules/SlipProfiles.h"

#include "slips/rules/SlipSheetBefore2011.h"

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

SlipProfile makeH19() {
    SlipProfile p = MakeSlipSheetBefore2011(SlipSheetFrom2007());
    p.formName = u"rep_kyuyosiharaiMeisaisyo_H19"_s;
    // Still filled, but the sheet has no box for them any more.
    p.hiddenFields = {u"Fld夫あり"_s, u"Fld老年者"_s};
    p.fill = SlipFillBefore2011();
    return p;
}

}  // namespace

const SlipProfile& SlipProfileH19() {
    static const SlipProfile p = makeH19();
    return p;
}

}  // namespace pelkan::slips
