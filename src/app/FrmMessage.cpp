#include "app/FrmMessage.h"

#include "app/ProgressSlot.h"

namespace pelkan::app {

using namespace progress;

namespace {

WindowSlot<FrmMessage>& messageSlot() {
    static WindowSlot<FrmMessage> s;
    return s;
}

}  // namespace

FrmMessage::FrmMessage() {
    setObjectName(QStringLiteral("FrmMessage"));
    setWindowTitle(QStringLiteral("メッセージダイアログ"));
    setFixedSize(ui::twipsToPixels(6360), ui::twipsToPixels(1860));
    LblMsg = messageLabel(this, "LblMsg", 288, 288, 5868, 876, false);
    LblMsg1 = messageLabel(this, "LblMsg1", 192, 1248, 5964, 492, true);
    LblMsg1->hide();
}

void FrmMessage::reset() {
    LblMsg->clear();
    LblMsg1->clear();
    LblMsg1->hide();
}

FrmMessage::~FrmMessage() = default;

FrmMessage& FrmMessage::instance() {
    return load<FrmMessage>(messageSlot(), Qt::Tool, [](FrmMessage* w) {
        // It keeps the focus while it is open: activating another child hands it back.
        QMdiArea* area = MDIFormTop::instance().mdiArea();
        QObject::connect(area, &QMdiArea::subWindowActivated, w, [w, area](QMdiSubWindow* activated) {
            QMdiSubWindow* own = subOf(w);
            if (own && messageSlot().loaded && activated && activated != own)
                area->setActiveSubWindow(own);
        });
    });
}

bool FrmMessage::isLoaded() { return messageSlot().w && messageSlot().loaded; }

void FrmMessage::unload() { unloadWindow(messageSlot()); }

}  // namespace pelkan::app
