#include "app/AppForms.h"

#include "app/MDIFormTop.h"
#include "app/FrmMessage.h"
#include "app/formAbout.h"
#include "app/frmMenu.h"
#include "app/frmStart.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"

namespace pelkan::app {

void RegisterAppForms() {
    // Centring a window reads the frame's title band.
    SetTitleBandHeightSource(&MDIFormTop::titleBandHeightTwips);
    // Every window opens inside the frame; asking for its area brings the frame up.
    SetFrameAreaSource([] { return MDIFormTop::instance().mdiArea(); });
    FormRegistry::add(QStringLiteral("frmStart"), [](QWidget* parent) { return new frmStart(parent); });
    // The progress windows exist once: their name reaches the shared instance.
    FormRegistry::add(QStringLiteral("FrmMessage"), [](QWidget*) -> QWidget* { return &FrmMessage::instance(); });
    FormRegistry::add(QStringLiteral("formAbout"), [](QWidget*) -> QWidget* { return &formAbout::instance(); });
}

void registerForms() {
    RegisterAppForms();
    registerFrmMenu();
}

}  // namespace pelkan::app
