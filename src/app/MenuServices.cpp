#include "app/MenuServices.h"

#include "app/FrmTaisyoku.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"

#include <QApplication>

namespace pelkan::app {

MenuServices& MenuServices::instance() {
    static MenuServices s = [] {
        MenuServices d;
        d.settings = [] { return MenuSettings{}; };
        d.setShared = [](const QString& name, int value) { SetSharedValue(name, value); };
        d.showMsg = [](const QString& text) { ShowMsg(text); };
        d.askYesNo = [](const QString& text) { return AskYesNo(text); };
        d.askQuestion = [](const QString& text) {
            return ui::MsgBox(text, ui::MsgButtons::YesNo, ui::MsgIcon::Question, QString(), 2);
        };
        d.warn = [](const QString& text) { ui::MsgBox(text, ui::MsgButtons::OKOnly, ui::MsgIcon::Exclamation); };
        d.notice = [](const QString& text) { ui::MsgBox(text); };
        d.closeWorkspaceAndQuit = [] {
            CloseWorkspace();
            QApplication::exit(0);
        };
        d.showRetirees = [](int year) {
            FrmTaisyoku list(year);
            ExecModal(&list);
        };
        return d;
    }();
    return s;
}

}  // namespace pelkan::app
