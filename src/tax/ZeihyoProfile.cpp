#include "tax/ZeihyoProfile.h"

#include "common/YearVersions.h"
#include "tax/TaxTables.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::tax {

namespace {
const QString kFamily = u"FrmZeihyo"_s;
}  // namespace

QString zeihyoFormName(ZeihyoVersion version) { return versionForms(kFamily).value(int(version)); }

QString zeihyoFormForYear(int year) { return versionForm(kFamily, year * 100 + 1); }

ZeihyoVersion zeihyoVersionForYear(int year) {
    const qsizetype at = versionForms(kFamily).indexOf(zeihyoFormForYear(year));
    return at > 0 ? ZeihyoVersion(at) : ZeihyoVersion::Zeihyo;
}

std::optional<TablePeriod> zeihyoUnprefixedPeriod(ZeihyoVersion version) {
    if (version != ZeihyoVersion::Zeihyo && version != ZeihyoVersion::H19)
        return std::nullopt;
    // The years of the version's row in the year-version table.
    const std::optional<VersionMonths> m = versionMonths(zeihyoFormName(version));
    if (!m)
        return std::nullopt;
    return TablePeriod{m->first / 100, m->last / 100};
}

QStringList zeihyoTabCaptions(ZeihyoPage page) {
    switch (page) {
    case ZeihyoPage::Kyuyo: return {u"給与甲欄設定"_s, u"給与乙欄設定"_s};
    case ZeihyoPage::Syoyo: return {u"賞与甲欄税率表"_s, u"賞与乙欄税率表"_s};
    case ZeihyoPage::Nencho: return {u"年調計算基準額"_s, u"年調控除額"_s, u"年調年税額"_s};
    }
    return {};
}

ZeihyoPage zeihyoGridPage(ZeihyoGrid grid) {
    switch (grid) {
    case ZeihyoGrid::KyuyoDB0:
    case ZeihyoGrid::KyuyoDB1:
    case ZeihyoGrid::KyuyoDB2: return ZeihyoPage::Kyuyo;
    case ZeihyoGrid::SyoyoDB0:
    case ZeihyoGrid::SyoyoDB1: return ZeihyoPage::Syoyo;
    default: return ZeihyoPage::Nencho;
    }
}

int zeihyoGridTab(ZeihyoGrid grid) {
    switch (grid) {
    case ZeihyoGrid::KyuyoDB1:
    case ZeihyoGrid::SyoyoDB1: return 1;
    case ZeihyoGrid::DBGrid1: return 2;
    default: return 0;
    }
}

bool zeihyoGridIsSalary(ZeihyoGrid grid) { return zeihyoGridPage(grid) == ZeihyoPage::Kyuyo; }

QStringList zeihyoHintLines() {
    return {u"* の列をﾏｳｽｸﾘｯｸして入力するとﾃﾞｰﾀが追加されます．"_s,
            u"左端をﾏｳｽｸﾘｯｸしてDELキーを押すと削除されます．"_s};
}

namespace {

const QString kYen = u"#,##0"_s;
const QString kWide = u"#,###,##0"_s;

GridLayout rateLayout(const QString& title) {
    return {{{u"課税所得金額"_s, kWide}, {u"税率"_s, {}}, {u"控除額"_s, kWide}},
            {u"給与等金額"_s, u"税率（％）"_s, u"控除金額"_s},
            u"単位（円）"_s,
            title};
}

GridLayout kaisaLayout() {
    return {{{u"区分"_s, kYen}, {u"階差"_s, kYen}, {u"計算式"_s, {}}},
            {u"区分（以下）"_s, u"階差"_s, u"計　　算　　式"_s},
            u"単位（円）"_s,
            {}};
}

GridLayout syoyoKouranLayout() {
    GridLayout g{{{u"税率"_s, {}}}, {u"税率（％）"_s}, u"単位（千円）"_s, {}};
    const QString digits = u"０１２３４５６７"_s;
    for (QChar d : digits) {
        g.columns.append({u"扶養"_s + d + u"課税所得金額"_s, kWide});
        g.captions.append(u"扶養"_s + d + u"人"_s);
    }
    return g;
}

// Salary and bonus tables of a set; the prefix "" is the unprefixed set.
void setWithholding(ZeihyoProfile& p, const QString& prefix) {
    p.tables[int(ZeihyoGrid::KyuyoDB0)] = tableName(prefix, Role::KyuyoKouran);
    p.tables[int(ZeihyoGrid::KyuyoDB1)] = tableName(prefix, Role::KyuyoOtsuran);
    p.tables[int(ZeihyoGrid::KyuyoDB2)] = tableName(prefix, Role::KyuyoKojogo);
    p.tables[int(ZeihyoGrid::SyoyoDB0)] = tableName(prefix, Role::SyoyoKouran);
    p.tables[int(ZeihyoGrid::SyoyoDB1)] = tableName(prefix, Role::SyoyoOtsuran);
}

void setNencho(ZeihyoProfile& p, const QString& prefix) {
    p.tables[int(ZeihyoGrid::NenchoDB0)] = tableName({}, Role::NenchoKijun);  // one table for every year
    p.tables[int(ZeihyoGrid::NenchoDB1)] = tableName(prefix, Role::NenchoKojogo);
    p.tables[int(ZeihyoGrid::DBGrid1)] = tableName(prefix, Role::NenchoNenzei);
}

// The processing years whose sets a version shows, the year read within them: withholding and
// year-end apart, as the 2015 form keeps the 2013 year-end tables, and the 2013 form shows the
// unprefixed year-end tables before 2013.
struct SetYears {
    int withholdingFrom, withholdingTo, nenchoFrom, nenchoTo;
};

SetYears setYearsOf(ZeihyoVersion version) {
    switch (version) {
    case ZeihyoVersion::Zeihyo:
    case ZeihyoVersion::H19: return {0, 2012, 0, 2012};
    case ZeihyoVersion::H25: return {2013, 2014, 0, 2014};
    case ZeihyoVersion::H27: return {2015, 2016, 0, 2015};
    case ZeihyoVersion::H28: break;
    }
    return {2016, 9999, 2016, 9999};
}

}  // namespace

ZeihyoProfile zeihyoProfile(ZeihyoVersion version, int year) {
    ZeihyoProfile p;
    p.version = version;
    p.processingYear = year;

    const bool older = version == ZeihyoVersion::Zeihyo || version == ZeihyoVersion::H19;
    const SetYears y = setYearsOf(version);
    setWithholding(p, taxYearOf(std::clamp(year, y.withholdingFrom, y.withholdingTo)).withholding);
    setNencho(p, taxYearOf(std::clamp(year, y.nenchoFrom, y.nenchoTo)).nencho);

    p.nenchoReadOnly = !older;
    p.showHint = older;
    p.firstTabEveryTime = !older;
    // The bonus page of the oldest version first shows its 乙欄 tab, the year-end pages of the
    // older two their yearly tax tab.
    p.initialTab = older ? std::array<int, 3>{0, version == ZeihyoVersion::Zeihyo ? 1 : 0, 2}
                         : std::array<int, 3>{0, 0, 0};
    p.factorLeaveFormat =
        (version == ZeihyoVersion::H25 || version == ZeihyoVersion::H27) ? u"###.#"_s : u"###.0"_s;

    auto& g = p.grids;
    g[int(ZeihyoGrid::KyuyoDB0)] = rateLayout(u"甲欄税率表"_s);
    g[int(ZeihyoGrid::KyuyoDB2)] = {{{u"控除後給与等金額"_s, kYen}, {u"掛率"_s, u"##0"_s}, {u"控除額"_s, kYen}},
                                    {u"給与等金額"_s, u"税率（％）"_s, u"控除金額"_s},
                                    u"単位（円）"_s,
                                    u"甲欄所得控除の額"_s};
    const bool otsuRates = version == ZeihyoVersion::H27 || version == ZeihyoVersion::H28;
    g[int(ZeihyoGrid::KyuyoDB1)] = otsuRates ? rateLayout(u"乙欄税率表"_s) : kaisaLayout();
    g[int(ZeihyoGrid::SyoyoDB0)] = syoyoKouranLayout();
    g[int(ZeihyoGrid::SyoyoDB1)] = {{{u"税率"_s, {}}, {u"課税所得金額"_s, kWide}},
                                    {u"税率（％）"_s, u"課税所得金額"_s},
                                    u"単位（千円）"_s,
                                    {}};
    g[int(ZeihyoGrid::NenchoDB0)] = {{{u"収入金額"_s, kYen}, {u"階差"_s, kYen}},
                                     {u"収入金額(千円)"_s, u"階差(円)"_s},
                                     {},
                                     u"計算基準額"_s};
    g[int(ZeihyoGrid::NenchoDB1)] = {{{u"基準額"_s, kYen}, {u"率"_s, {}}, {u"控除額"_s, kYen}},
                                     {u"基準額（千円）"_s, u"率（％）"_s, u"控除額（円）"_s},
                                     {},
                                     u"所得控除後の給与金額"_s};
    GridLayout nenzei{{{u"課税対象額"_s, kYen}, {u"税率"_s, {}}, {u"控除額"_s, kYen}},
                      {u"課税給与額(千円)以下"_s, u"税率（％）"_s, u"控除額（円）"_s},
                      {},
                      {}};
    if (version == ZeihyoVersion::Zeihyo) {
        nenzei.captions = {u"課税給与額（以下）"_s, u"税率（％）"_s, u"控除額"_s};
        nenzei.unit = u"（単位　千円）"_s;
    }
    g[int(ZeihyoGrid::DBGrid1)] = nenzei;
    return p;
}

}  // namespace pelkan::tax
