// The entry check's table of screens: every registered form, and every dialog a screen opens
// by itself, with the walk that types into its boxes. A form with a box to type into and no
// walk fails here, so a new screen is covered by being registered; the listing shows each
// form, its boxes and where they are walked.
#include "frame_fixture.h"
#include "app/FrmTaisyoku.h"
#include "bonus/FrmSyoyoAuto.h"
#include "common/FormDataSelect.h"
#include "common/FormRegistry.h"
#include "common/YearVersions.h"
#include "reports/FrmMeisaiPassword.h"
#include "support/EntryCheckDialogs.h"
#include "transfer/forms/FrmGinkoSave.h"

#include <QStringList>
#include <memory>

using namespace pelkan;
using namespace Qt::StringLiterals;
namespace entry = pelkan::test::entry;

namespace {

using frame_test::Frame;

// The walks: of a screen's year versions (its family's forms) or of one form by its name.
struct Walk {
    const char* form;
    const char* walk;
};
const Walk kWalks[] = {
    {"FrmKyu0", "VersionScreen.EveryEntryBoxOfEveryVersionKeepsWhatIsTypedOrRefusesIt"},
    {"FrmSho0", "BonusFrame.EveryEntryBoxOfEveryVersionKeepsWhatIsTypedOrRefusesIt"},
    {"FrmNen0", "NenchoEntryWalk"},
    {"FrmTou0", "Versions.EveryLimitedBoxTakesItsBytesAndStoresThemWhole"},
    {"FrmGinkoSave", "TransferScreens.EveryBoxOfTheTransferDialogsKeepsWhatIsTypedOrRefusesIt"},
    {"FrmKyuyoAuto", "KyuyoAutoEntry.EveryBoxOfTheBatchDialogKeepsWhatIsTypedOrRefusesIt"},
    {"FrmPrint", "PayDocScreen.TheKanaSearchBoxSearchesWhatIsTyped"},
    {"frmStart", "StartupRoad.ThePasswordBoxTakesWhatIsTypedOrRefusesIt"},
    {"FormBackUp", "BackupScreen.TheFolderBoxTakesWhatIsTypedOrRefusesIt"},
    {"FrmSyoyoAuto", "SyoyoAutoEntry.EveryBoxOfTheBatchDialogKeepsWhatIsTypedOrRefusesIt"},
};

// Forms whose boxes no walk types into yet. One a line, so whoever walks one takes its line out.
const QStringList kNotWalkedYet = {
    u"FrmKyu0_H27"_s,
    u"FrmTou1"_s,
    u"FrmTou1_Parent"_s,
    u"FrmZeihyo"_s,
    u"FrmZeihyo_H19"_s,
    u"FrmZeihyo_H25"_s,
    u"FrmZeihyo_H27"_s,
    u"FrmZeihyo_H28"_s,
    u"FrmJigyosyo"_s,
    u"FrmGinko"_s,
    u"FrmHaizoku"_s,
    u"FrmSyozoku"_s,
    u"FrmKyuyoKintai"_s,
    u"FrmKakusyu"_s,
    u"FormSyoKeisan"_s,
    u"FrmTou0_BankList"_s,
    u"FrmPrintTouroku"_s,
    u"FrmMeisaiPassword"_s,
    u"FrmYukyu"_s,
    u"FrmSyokyu"_s,
};

QString walkOf(const QString& form) {
    for (const Walk& w : kWalks) {
        const QString f = QString::fromUtf8(w.form);
        if (form == f || versionForms(f).contains(form)) return QString::fromUtf8(w.walk);
    }
    return {};
}

QString boxNames(QWidget* form) {
    QStringList names;
    for (QWidget* w : entry::typableBoxes(form))
        names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(u',');
}

}  // namespace

TEST_F(Frame, EveryScreensBoxesAreWalkedByAnEntryCheck) {
    settings(2024, 7);
    // The dialogs a screen opens itself, outside the registry, made as their screens make them.
    std::vector<std::pair<QString, std::function<QWidget*()>>> forms;
    for (const QString& name : FormRegistry::names())
        forms.emplace_back(name, [name] { return FormRegistry::create(name); });
    forms.emplace_back(u"FrmGinkoSave"_s, [] { return new transfer::FrmGinkoSave; });
    forms.emplace_back(u"FrmSyoyoAuto"_s, [] { return new bonus::FrmSyoyoAuto(nullptr, nullptr); });
    forms.emplace_back(u"FrmMeisaiPassword"_s, [] { return new reports::FrmMeisaiPassword; });
    forms.emplace_back(u"FrmTaisyoku"_s, [] { return new app::FrmTaisyoku; });
    forms.emplace_back(u"FormDataSelect"_s, [] { return new FormDataSelect; });
    QStringList listing;
    for (const auto& [name, make] : forms) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QWidget> form(make());
        ASSERT_NE(form, nullptr);
        const QString boxes = boxNames(form.get());
        const QString walk = walkOf(name);
        if (boxes.isEmpty()) {
            listing << name + u"\t(no box to type into)"_s;
        } else if (!walk.isEmpty()) {
            listing << name + u'\t' + boxes + u"\twalked by "_s + walk;
        } else {
            EXPECT_TRUE(kNotWalkedYet.contains(name)) << "boxes no entry check walks: " << boxes.toStdString();
            listing << name + u'\t' + boxes + u"\tnot walked yet"_s;
        }
        form.reset();
        frame_test::settle();
    }
    std::printf("entry check: form, boxes, walk\n");
    for (const QString& l : listing) std::printf("  %s\n", l.toUtf8().constData());
}
