#include "yearend/input/NenchoProfile.h"

using namespace Qt::StringLiterals;

namespace pelkan::yearend {

NenchoField NenchoInputProfile::nextField(const NenchoField& f) const {
    for (const auto& [from, to] : enterAside)
        if (from == f)
            return to;
    const qsizetype at = enterWalk.indexOf(f);
    if (at < 0)
        return f;
    return enterWalk[(at + 1) % enterWalk.size()];
}

namespace {

NenchoInputProfile makeR2() {
    NenchoInputProfile p;
    p.caption = u"年末調整入力"_s;
    p.kingakuColumn = {u"前職総支給額"_s, u"前職社保控除"_s, u"前職所得税"_s,    u"社保申告分"_s,     u"小規模共済"_s,
                       u"生命保険控除"_s, u"個人年金控除"_s, u"損害保険控除"_s,  u"長期損害保険料"_s, u"特別配偶控除"_s,
                       u"特別配偶合計所得"_s, u"住宅控除"_s, u"非課税差額"_s,    u"特別減税特記"_s,   u"特別控除特記"_s,
                       u"旧生命保険料"_s, u"新生命保険料"_s, u"新個人年金保険料"_s, u"介護医療保険料"_s,
                       u"居住借入金残高"_s, u"増改築借入金残高"_s};
    p.kingakuCaption = {u"総支給額"_s,         u"社会保険料"_s,         u"所得税額"_s,         u"社保（申告分）"_s,
                        u"小規模共済掛金"_s,   u"生命保険料控除"_s,     u"（旧年金保険料）"_s, u"地震保険料控除"_s,
                        u"（旧長期損害保険料）"_s, u"配偶者特別控除"_s, u"（配偶者合計所得）"_s, u"住宅取得特別控除"_s,
                        u"非　 課　 税　 額"_s, u"特別減税額"_s,        u"給与特減額"_s,       u"（旧生命保険料）"_s,
                        u"（新生命保険料）"_s, u"（新年金保険料）"_s,   u"（介護医療保険料）"_s, u"借入金残高"_s,
                        u"借入金残高"_s};
    p.kingakuShown.fill(true);
    p.kingakuShown[13] = p.kingakuShown[14] = false;
    using K = NenchoField::Kind;
    p.rightColumn = {16, 15, 18, 17, 6, 5, 8, 7, 3, 4, 9, 10, 11};
    for (int i : {0, 1, 2})
        p.enterWalk << NenchoField{K::Kingaku, i};
    for (int i : p.rightColumn)
        p.enterWalk << NenchoField{K::Kingaku, i};
    p.enterWalk << NenchoField{K::KyojuDate, 0} << NenchoField{K::Kingaku, 19} << NenchoField{K::KyojuDate, 1}
                << NenchoField{K::Kingaku, 20} << NenchoField{K::Kingaku, 12} << NenchoField{K::Tekiyo, 0}
                << NenchoField{K::Tekiyo, 1};
    return p;
}

}  // namespace

const NenchoInputProfile& ProfileR2() {
    static const NenchoInputProfile p = makeR2();
    return p;
}

}  // namespace pelkan::yearend
