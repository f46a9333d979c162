#include "staff/StaffProfile.h"

#include "common/YearVersions.h"

using namespace Qt::StringLiterals;

namespace pelkan::staff {

namespace {
const QString kFamily = u"FrmTou0"_s;
}  // namespace

QString staffFormName(StaffVersion version) { return versionForms(kFamily).value(int(version)); }

StaffVersion staffVersionFor(int nengetu) {
    const qsizetype at = versionForms(kFamily).indexOf(versionForm(kFamily, nengetu));
    return at > 0 ? StaffVersion(at) : StaffVersion::Tou0;
}

StaffProfile staffProfile(StaffVersion version) {
    using enum KeyAction;
    StaffProfile p;
    p.version = version;
    p.keyCaptions = {u"先頭移動"_s, u"前　移動"_s, u"次　移動"_s, u"最終移動"_s, u"削　 除"_s, u""_s,
                     u""_s,         u""_s,         u"ｷｬﾝｾﾙ"_s,    u"登　録"_s,   u"印　刷"_s, u"閉じる"_s};
    p.keys = {First, Previous, Next, Last, Delete, None, None, None, Cancel, Register, Print, Close};
    p.kafuCaption = u"寡夫婦"_s;
    p.tokuKafuCaption = u"特寡婦"_s;
    p.fuyouCaptions = {u"老人扶養の人数"_s,   u"（内同居老親等）"_s,   u"その他扶養の人数"_s, u"（内特定扶養）"_s,
                       u"特別障害者の人数"_s, u"（内同居特別障害）"_s, u"一般障害者の人数"_s, u"年少扶養の人数"_s};
    switch (version) {
    case StaffVersion::R2:
        // From the 2020 reform: 寡婦 is a woman's category, 特寡婦 became ひとり親.
        p.kafuWomenOnly = true;
        p.kafuCaption = u"寡婦"_s;
        p.tokuKafuCaption = u"ひとり親"_s;
        p.fuyouCaptions[0] = u"老人扶養の人数（７０歳以上）"_s;
        p.fuyouCaptions[2] = u"その他扶養の人数（１６歳以上７０歳未満）"_s;
        p.fuyouCaptions[7] = u"年少扶養の人数（１６歳未満）"_s;
        break;
    case StaffVersion::H23:
        p.firstStaysSelected = true;
        p.widthTwips = 13935;
        p.heightTwips = 8985;
        break;
    case StaffVersion::Tou0:
        p.widthTwips = 11820;
        p.heightTwips = 7320;
        p.keyCount = 10;
        p.keyCaptions[8] = u"印　刷"_s;
        p.keyCaptions[9] = u"閉じる"_s;
        p.keyCaptions[10] = p.keyCaptions[11] = QString();
        p.keys = {First, Previous, Next, Last, Delete, None, None, None, Print, Close, None, None};
        p.keyStrip = false;
        p.watchesChanges = false;
        p.bankPicker = false;
        p.edgeMessages = true;
        p.firstStaysSelected = true;
        p.savesBeforeKeys = true;
        p.narrowFurigana = false;
        p.twoDigitYears = true;
        p.hireDates = HireDateForm::Era;
        p.fuyouCheck = FuyouCheck::OlderOnly;
        p.fuyouImeOff = true;
        p.fuyouCaptions[3] = u"特定扶養の人数"_s;
        break;
    }
    return p;
}

}  // namespace pelkan::staff
