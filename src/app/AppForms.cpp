#include "app/AppForms.h"

#include "app/MDIFormTop.h"
#include "app/FrmMessage.h"
#include "app/formAbout.h"
#include "app/frmStart.h"
#include "common/FormHelpers.h"
#include "common/FormRegistry.h"

namespace pelkan::app {

void RegisterAppForms() {
    // Centring a window reads the frame's title band.
    SetTitleBandHeightSource(&MDIFormTop::titleBandHeightTwips);
    FormRegistry::add(QStringLiteral("frmStart"), [](QWidget* parent) { return new frmStart(parent); });
    // The progress windows exist once: their name reaches the shared instance.
    FormRegistry::add(QStringLiteral("FrmMessage"), [](QWidget*) -> QWidget* { return &FrmMessage::instance(); });
    FormRegistry::add(QStringLiteral("formAbout"), [](QWidget*) -> QWidget* { return &formAbout::instance(); });
}

}  // namespace pelkan::app
