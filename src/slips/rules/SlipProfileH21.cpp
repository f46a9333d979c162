#include "slips/rules/SlipProfiles.h"

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

SlipProfile makeH21() {
    // The 2007 sheet and rules; the third remark line also takes the housing line. The remark
    // lines print a little smaller and closer, on every copy, so that the third keeps clear of
    // the rule under the remarks.
    SlipProfile p = SlipProfileH19();
    p.formName = u"rep_kyuyosiharaiMeisaisyo_H21"_s;
    p.fill.remarkHousingLine = true;
    const struct {
        const char16_t* box;
        double top;
    } lines[] = {{u"F摘要", 2985}, {u"F前職総支給額A", 3145}, {u"F前職総支給額B", 3305}};
    for (const auto& l : lines) {
        const QString box = QString::fromUtf16(l.box);
        const SlipElement* e = p.box(box);
        for (int k = 1; k <= 4; ++k) {
            p.layout.overrides.insert(box + QString::number(k), QRectF(e->rect.left(), l.top, e->rect.width(), 160));
            p.layout.fontOverrides.insert(box + QString::number(k), SlipFont{e->font.name, 8.5});
        }
    }
    return p;
}

}  // namespace

const SlipProfile& SlipProfileH21() {
    static const SlipProfile p = makeH21();
    return p;
}

}  // namespace pelkan::slips
