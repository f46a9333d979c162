#include "yearend/YearendForms.h"

#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/ArchiveGuard.h"
#include "common/Databases.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "platform/ui/RunProgress.h"
#include "tax/LaterLaw.h"
#include "yearend/FormNenchoKeisan.h"
#include "yearend/input/FrmNen0.h"
#include "yearend/input/FrmNen0Old.h"
#include "yearend/input/FrmNen0_H25.h"
#include "yearend/rules/NenchoKeisan.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <memory>
#include <optional>

namespace pelkan::yearend {

namespace {

// A second press brings the open dialog forward and starts nothing.
QWidget* openDialog() {
    if (OpenedForm(QStringLiteral("FormNenchoKeisan"))) {
        OpenForm(QStringLiteral("FormNenchoKeisan"));
        return nullptr;
    }
    return OpenForm(QStringLiteral("FormNenchoKeisan"));
}

}  // namespace

void NenchoKeisanShared() {
    const SharedSettings& s = sharedSettings();
    NenchoContext ctx;
    ctx.year = s.GenzaiNendo;
    ctx.nenmatuChoseiKubun = s.NenmatuChoseiKubun;
    ctx.meisaiSu = s.MeisaiSu;
    ctx.tokugenRitu = s.NenchoTokugenRitu;
    ctx.tokugenJogen = s.NenchoTokugenJogen;
    ctx.resetAll = FormNenchoKeisan::ZeninExec;
    // The batch's window: the working text, the employee in hand and the count, with 中止 (the
    // batch then stores nothing); its questions go to the user.
    const auto yes = [](const QString& question) { return AskYesNo(question) == 6; };
    // Last year's data take the calculation of a late declaration, on the clerk's word.
    std::optional<ArchiveYearEndWrite> archive;
    if (ArchiveOpen()) {
        if (!yes(AskArchiveCalculation(ArchiveYear())))
            return;
        archive.emplace();
    }
    BatchResult r;
    {
        ui::RunProgress progress(QStringLiteral("メッセージダイアログ"), kNenchoProgressMessage);
        r = NenchoKeisan(dbs().DbKyuyo, dbs().DbSyokuin, ctx, &progress, {.goOnUnsettled = yes, .purge = yes});
    }
    const QString message = r.message();
    if (!message.isEmpty())
        ShowMsg(message);
}

void NenchoFlow() {
    // A year whose law differs from the rules the program holds is said before the batch starts.
    if (!OpenedForm(QStringLiteral("FormNenchoKeisan")))
        if (const QString notice = tax::LaterLawNotice(tax::LawTask::Yearend, sharedSettings().GenzaiNendo, 12);
            !notice.isEmpty())
            ShowMsg(notice);
    QWidget* dialog = openDialog();
    if (!dialog)
        return;
    // The menu goes on with the calculation once the dialog is gone, whichever way it closed.
    QObject::connect(dialog, &QObject::destroyed, qApp, [] {
        if (app::frmMenu::NenchoExec)
            NenchoKeisanShared();
    }, Qt::QueuedConnection);
}

void registerForms() {
    FormRegistry::add(QStringLiteral("FormNenchoKeisan"),
                      [](QWidget* parent) -> QWidget* { return new FormNenchoKeisan(parent); });
    app::MenuServices::instance().nenchoFlow = [] { NenchoFlow(); };
    FormRegistry::addVersion<FrmNen0_R2>();
    FormRegistry::addVersion<FrmNen0_H25>();
    FormRegistry::addVersion<FrmNen0_H30>();
    FormRegistry::addVersion<FrmNen0_H24>();
    FormRegistry::addVersion<FrmNen0_H21>();
    FormRegistry::addVersion<FrmNen0_H19>();
    FormRegistry::addVersion<FrmNen0>();
}

}  // namespace pelkan::yearend
