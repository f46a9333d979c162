#include "common/YearVersions.h"

namespace pelkan {

const QList<YearVersion>& yearVersions() {
    static const QList<YearVersion> table = {
        {QStringLiteral("FrmTou0"), 0, QStringLiteral("FrmTou0")},
        {QStringLiteral("FrmTou0"), 201101, QStringLiteral("FrmTou0_H23")},
        {QStringLiteral("FrmTou0"), 202012, QStringLiteral("FrmTou0_R2")},

        {QStringLiteral("FrmKyu0"), 0, QStringLiteral("FrmKyu0")},
        {QStringLiteral("FrmKyu0"), 200701, QStringLiteral("FrmKyu0_H19"), VersionCondition::SiyouBangoBelow200},
        {QStringLiteral("FrmKyu0"), 200701, QStringLiteral("FrmKyu0_24_ITEM"), VersionCondition::SiyouBango200With24Items},
        {QStringLiteral("FrmKyu0"), 201301, QStringLiteral("FrmKyu0_H25"), VersionCondition::Always, true},
        {QStringLiteral("FrmKyu0"), 201501, QStringLiteral("FrmKyu0_Parent_H27"), VersionCondition::Always, true},

        {QStringLiteral("FrmSho0"), 0, QStringLiteral("FrmSho0")},
        {QStringLiteral("FrmSho0"), 201301, QStringLiteral("FrmSho0_H25")},
        {QStringLiteral("FrmSho0"), 201501, QStringLiteral("FrmSho0_H27")},

        {QStringLiteral("FrmNen0"), 0, QStringLiteral("FrmNen0")},
        {QStringLiteral("FrmNen0"), 200701, QStringLiteral("FrmNen0_H19")},
        {QStringLiteral("FrmNen0"), 200901, QStringLiteral("FrmNen0_H21")},
        {QStringLiteral("FrmNen0"), 201201, QStringLiteral("FrmNen0_H24")},
        {QStringLiteral("FrmNen0"), 201301, QStringLiteral("FrmNen0_H25")},
        {QStringLiteral("FrmNen0"), 201801, QStringLiteral("FrmNen0_H30")},
        {QStringLiteral("FrmNen0"), 202001, QStringLiteral("FrmNen0_R2")},

        {QStringLiteral("rep_kyuyosiharaiMeisaisyo"), 0, QStringLiteral("rep_kyuyosiharaiMeisaisyo")},
        {QStringLiteral("rep_kyuyosiharaiMeisaisyo"), 200701, QStringLiteral("rep_kyuyosiharaiMeisaisyo_H19")},
        {QStringLiteral("rep_kyuyosiharaiMeisaisyo"), 200901, QStringLiteral("rep_kyuyosiharaiMeisaisyo_H21")},
        {QStringLiteral("rep_kyuyosiharaiMeisaisyo"), 201101, QStringLiteral("rep_kyuyosiharaiMeisaisyo_H23")},
        {QStringLiteral("rep_kyuyosiharaiMeisaisyo"), 201201, QStringLiteral("rep_kyuyosiharaiMeisaisyo_H24")},
        {QStringLiteral("rep_kyuyosiharaiMeisaisyo"), 201301, QStringLiteral("rep_kyuyosiharaiMeisaisyo_H25")},
        {QStringLiteral("rep_kyuyosiharaiMeisaisyo"), 202001, QStringLiteral("rep_kyuyosiharaiMeisaisyo_R2")},

        {QStringLiteral("FrmZeihyo"), 0, QStringLiteral("FrmZeihyo")},
        {QStringLiteral("FrmZeihyo"), 200701, QStringLiteral("FrmZeihyo_H19")},
        {QStringLiteral("FrmZeihyo"), 201301, QStringLiteral("FrmZeihyo_H25")},
        {QStringLiteral("FrmZeihyo"), 201501, QStringLiteral("FrmZeihyo_H27")},
        {QStringLiteral("FrmZeihyo"), 201601, QStringLiteral("FrmZeihyo_H28")},
    };
    return table;
}

bool conditionHolds(VersionCondition c, const VersionSettings& s) {
    switch (c) {
    case VersionCondition::Always: return true;
    case VersionCondition::SiyouBangoBelow200: return s.siyouBango < 200;
    case VersionCondition::SiyouBango200With24Items: return s.siyouBango >= 200 && s.meisaiSu == 24;
    }
    return false;
}

const YearVersion* versionFor(const QString& family, int nengetu, const VersionSettings& s) {
    int from = -1;
    for (const YearVersion& v : yearVersions())
        if (v.family == family && v.fromNengetu <= nengetu) from = v.fromNengetu;
    for (const YearVersion& v : yearVersions())
        if (v.family == family && v.fromNengetu == from && conditionHolds(v.condition, s)) return &v;
    return nullptr;
}

QString versionForm(const QString& family, int nengetu, const VersionSettings& s) {
    const YearVersion* v = versionFor(family, nengetu, s);
    return v ? v->formName : QString();
}

std::optional<VersionMonths> versionMonths(const QString& formName) {
    const YearVersion* row = nullptr;
    for (const YearVersion& v : yearVersions())
        if (v.formName == formName) row = &v;
    if (!row) return std::nullopt;
    VersionMonths m{row->fromNengetu};
    for (const YearVersion& v : yearVersions())
        if (v.family == row->family && v.fromNengetu > row->fromNengetu) {
            // The month before the next version's first (rows of a family stand oldest first).
            m.last = v.fromNengetu % 100 == 1 ? (v.fromNengetu / 100 - 1) * 100 + 12 : v.fromNengetu - 1;
            break;
        }
    return m;
}

QStringList versionForms(const QString& family) {
    QStringList forms;
    for (const YearVersion& v : yearVersions()) {
        if (v.family == family) forms << v.formName;
    }
    return forms;
}

}  // namespace pelkan
