#include "yearend/input/NenchoProfileOld.h"

using namespace Qt::StringLiterals;

namespace pelkan::yearend {

namespace {

using K = NenchoField::Kind;

NenchoField box(int i) { return {K::Kingaku, i}; }

QList<NenchoField> boxes(std::initializer_list<int> list) {
    QList<NenchoField> out;
    for (int i : list)
        out << box(i);
    return out;
}

// What every screen before 2013 shares: the fifteen boxes of 2012 under their columns, no second
// residence, no housing kinds, no results panel, no check boxes.
NenchoInputProfile pre2013() {
    NenchoInputProfile p;
    p.caption = u"年末調整入力"_s;
    const std::array<QString, 15> columns = {
        u"前職総支給額"_s, u"前職社保控除"_s, u"前職所得税"_s,   u"社保申告分"_s,   u"小規模共済"_s,
        u"生命保険控除"_s, u"個人年金控除"_s, u"損害保険控除"_s, u"長期損害保険料"_s, u"特別配偶控除"_s,
        u"特別配偶合計所得"_s, u"住宅控除"_s, u"非課税差額"_s,   u"特別減税特記"_s, u"特別控除特記"_s};
    const std::array<QString, 15> captions = {
        u"総支給額"_s,       u"社会保険料"_s,     u"所得税額"_s,           u"社保（申告分）"_s,
        u"小規模共済掛金"_s, u"生命保険料控除"_s, u"（個人年金保険料）"_s, u"地震保険料控除"_s,
        u"（旧長期損害保険料）"_s, u"配偶者特別控除"_s, u"（配偶者合計所得）"_s, u"住宅取得特別控除"_s,
        u"非　 課　 税　 額"_s, u"特別減税額"_s,  u"給与特減額"_s};
    for (int i = 0; i < 15; ++i) {
        p.kingakuColumn[i] = columns[i];
        p.kingakuCaption[i] = captions[i];
        p.kingakuShown[i] = true;
    }
    p.idSearch = false;
    p.resultPanel = false;
    p.syotokuShinsei = false;
    p.tenKeys = true;
    p.moveShowsPlainId = true;
    p.housingKinds = false;
    p.hikazeiTukin = false;
    p.keepStoredTekiyo = true;
    p.heightTwips = 7440;
    p.declarationFrame = false;
    // The order of 2012; the premium boxes the earlier years lack take no row.
    p.rightColumn = {3, 4, 5, 15, 16, 6, 17, 18, 7, 8, 9, 10, 11};
    return p;
}

NenchoInputProfile makeH24() {
    NenchoInputProfile p = pre2013();
    const QString premiums[4][2] = {{u"旧生命保険料"_s, u"（旧生命保険料）"_s},
                                    {u"新生命保険料"_s, u"（新生命保険料）"_s},
                                    {u"新個人年金保険料"_s, u"（新年金保険料）"_s},
                                    {u"介護医療保険料"_s, u"（介護医療保険料）"_s}};
    for (int k = 0; k < 4; ++k) {
        p.kingakuColumn[15 + k] = premiums[k][0];
        p.kingakuCaption[15 + k] = premiums[k][1];
        p.kingakuShown[15 + k] = true;
    }
    p.kingakuCaption[6] = u"（旧年金保険料）"_s;
    p.declarationFrame = true;
    p.enterWalk = boxes({0, 1, 2, 3, 4, 5, 15, 16, 6, 17, 18, 7, 8, 9, 10, 11});
    p.enterWalk << NenchoField{K::KyojuDate, 0} << box(12) << NenchoField{K::Tekiyo, 0} << NenchoField{K::Tekiyo, 1};
    p.enterAside = {{box(13), box(14)}, {box(14), box(15)}};
    p.tabOrder = boxes({0, 1, 2, 3, 4, 5, 15, 16, 6, 17, 18, 7, 8, 9, 10, 11});
    p.tabOrder << NenchoField{K::KyojuDate, 0} << box(12) << NenchoField{K::Tekiyo, 0} << NenchoField{K::Tekiyo, 1}
               << box(13) << box(14);
    p.kyojuDates = 1;
    p.tekiyoBytes = 50;
    p.widthTwips = 12390;
    return p;
}

NenchoInputProfile makeH21() {
    NenchoInputProfile p = pre2013();
    p.enterWalk = boxes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    p.enterWalk << NenchoField{K::KyojuDate, 0} << boxes({12, 13, 14}) << NenchoField{K::Tekiyo, 0}
                << NenchoField{K::Tekiyo, 1};
    p.tabOrder = {NenchoField{K::Tekiyo, 0}, NenchoField{K::Tekiyo, 1}};
    p.tabOrder << boxes({0, 2, 1, 3, 5, 4, 7, 8, 9, 10, 6, 11}) << NenchoField{K::KyojuDate, 0} << boxes({12, 13, 14});
    p.kyojuDates = 1;
    p.tekiyoBytes = 56;
    p.widthTwips = 12390;
    return p;
}

NenchoInputProfile makeH19() {
    NenchoInputProfile p = pre2013();
    p.enterWalk = boxes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    p.enterWalk << NenchoField{K::Tekiyo, 0} << NenchoField{K::Tekiyo, 1};
    p.tabOrder = {NenchoField{K::Tekiyo, 0}, NenchoField{K::Tekiyo, 1}};
    p.tabOrder << boxes({0, 2, 1, 3, 5, 4, 7, 8, 9, 10, 6, 11, 12, 13, 14});
    p.kyojuDates = 0;
    p.tekiyoBytes = 40;
    p.widthTwips = 11835;
    return p;
}

NenchoInputProfile makeNen0() {
    // The 2007-2008 screen under the casualty insurance captions of before.
    NenchoInputProfile p = makeH19();
    p.kingakuCaption[7] = u"損害保険料控除"_s;
    p.kingakuCaption[8] = u"（長期損害保険料）"_s;
    return p;
}

}  // namespace

const NenchoInputProfile& ProfileH24() {
    static const NenchoInputProfile p = makeH24();
    return p;
}

const NenchoInputProfile& ProfileH21() {
    static const NenchoInputProfile p = makeH21();
    return p;
}

const NenchoInputProfile& ProfileH19() {
    static const NenchoInputProfile p = makeH19();
    return p;
}

const NenchoInputProfile& ProfileNen0() {
    static const NenchoInputProfile p = makeNen0();
    return p;
}

}  // namespace pelkan::yearend
