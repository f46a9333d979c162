#include "yearend/input/NenchoProfileH25.h"

using namespace Qt::StringLiterals;

namespace pelkan::yearend {

namespace {

NenchoInputProfile makeH30() {
    NenchoInputProfile p = ProfileR2();
    p.syotokuShinsei = false;
    p.headerFrame = true;
    p.moveShowsPlainId = true;
    p.closeBox = false;
    return p;
}

NenchoInputProfile makeH25() {
    NenchoInputProfile p = ProfileH30();
    p.kingakuShown.fill(true);
    p.resultPanel = false;
    p.idSearch = false;
    using K = NenchoField::Kind;
    // The walk follows the right column: the part after the previous employer's three boxes changes.
    p.enterWalk.remove(3, p.rightColumn.size());
    p.rightColumn = {3, 4, 5, 15, 16, 6, 17, 18, 7, 8, 9, 10, 11};
    for (qsizetype k = 0; k < p.rightColumn.size(); ++k)
        p.enterWalk.insert(3 + k, NenchoField{K::Kingaku, p.rightColumn[k]});
    // The two boxes beside the grid are off the walk: Enter takes them on to the right column.
    p.enterAside = {{NenchoField{K::Kingaku, 13}, NenchoField{K::Kingaku, 14}},
                    {NenchoField{K::Kingaku, 14}, NenchoField{K::Kingaku, 15}}};
    return p;
}

}  // namespace

const NenchoInputProfile& ProfileH30() {
    static const NenchoInputProfile p = makeH30();
    return p;
}

const NenchoInputProfile& ProfileH25() {
    static const NenchoInputProfile p = makeH25();
    return p;
}

}  // namespace pelkan::yearend
