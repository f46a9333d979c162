#include "yearend/YearendForms.h"

#include "app/FrmMessage.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "yearend/FormNenchoKeisan.h"
#include "yearend/rules/NenchoKeisan.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

namespace pelkan::yearend {

namespace {

// The progress window of the batch; its questions go to the user.
struct WindowProgress : NenchoProgress {
    void begin(const QString& message) override {
        app::FrmMessage& w = app::FrmMessage::instance();
        w.LblMsg1->setText(message);
        w.LblMsg1->setVisible(true);
        QCoreApplication::processEvents();
    }
    void line(const QString& text) override {
        app::FrmMessage::instance().LblMsg->setText(text);
        QCoreApplication::processEvents();
    }
    void end() override {
        if (app::FrmMessage::isLoaded())
            app::FrmMessage::unload();
    }
    bool rewriteLocked(const QString& question) override { return AskYesNo(question) == 6; }
};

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
    WindowProgress ui;
    const BatchResult r = NenchoKeisan(dbs().DbKyuyo, dbs().DbSyokuin, ctx, ui);
    const QString message = r.message();
    if (!message.isEmpty())
        ShowMsg(message);
}

void NenchoFlow() {
    QWidget* dialog = openDialog();
    if (!dialog)
        return;
    // The menu goes on with the calculation once the dialog is gone, whichever way it closed.
    QObject::connect(dialog, &QObject::destroyed, qApp, [] {
        if (app::frmMenu::NenchoExec)
            NenchoKeisanShared();
    }, Qt::QueuedConnection);
}

void registerYearendForms() {
    FormRegistry::add(QStringLiteral("FormNenchoKeisan"),
                      [](QWidget* parent) -> QWidget* { return new FormNenchoKeisan(parent); });
    app::MenuServices::instance().nenchoFlow = [] { NenchoFlow(); };
}

}  // namespace pelkan::yearend
