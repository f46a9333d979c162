#include "app/ProgressWindows.h"

#include "app/MDIFormTop.h"
#include "common/FormHelpers.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace pelkan::app {

namespace {


QLabel* messageLabel(QWidget* parent, const char* name, int left, int top, int width, int height, bool framed) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    ui::placeTwips(l, left, top, width, height);
    if (framed) {
        ui::setBackColor(l, 0xC0FFFF);  // light yellow
        l->setFrameShape(QFrame::Box);
        l->setLineWidth(1);
    }
    return l;
}

// Loads a progress window into the frame: fixed size, no minimise or maximise box, centred.
template <typename W>
W* load(QPointer<W>& slot, W* w, Qt::WindowFlags extra) {
    slot = w;
    QMdiSubWindow* sub = MDIFormTop::instance().showChild(w);
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | extra);
    sub->setFixedSize(sub->sizeHint());
    sub->show();
    CenterForm(w);
    return w;
}

QPointer<FrmMessage>& messageSlot() {
    static QPointer<FrmMessage> p;
    return p;
}

QPointer<formAbout>& aboutSlot() {
    static QPointer<formAbout> p;
    return p;
}

QMdiSubWindow* subOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

void closeWindow(QWidget* w) {
    if (!w)
        return;
    if (QMdiSubWindow* sub = subOf(w))
        delete sub;
    else
        delete w;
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

FrmMessage::~FrmMessage() = default;

FrmMessage& FrmMessage::instance() {
    if (!messageSlot()) {
        FrmMessage* w = load(messageSlot(), new FrmMessage, Qt::Tool);
        // It keeps the focus while it is open: activating another child hands it back.
        QMdiArea* area = MDIFormTop::instance().mdiArea();
        QObject::connect(area, &QMdiArea::subWindowActivated, w, [w, area](QMdiSubWindow* activated) {
            QMdiSubWindow* own = subOf(w);
            if (own && activated && activated != own)
                area->setActiveSubWindow(own);
        });
    }
    return *messageSlot();
}

bool FrmMessage::isLoaded() { return !messageSlot().isNull(); }

void FrmMessage::unload() { closeWindow(messageSlot().data()); }

formAbout::formAbout() {
    setObjectName(QStringLiteral("formAbout"));
    setWindowTitle(QStringLiteral("メッセージ"));
    setFixedSize(ui::twipsToPixels(5730), ui::twipsToPixels(2205));
    LabelMsg = messageLabel(this, "LabelMsg", 525, 525, 4635, 750, true);
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setObjectName(QStringLiteral("Line1_%1").arg(i));
        Line1[i]->setFrameShape(QFrame::HLine);
        ui::placeTwips(Line1[i], 240, i == 0 ? 300 : 1500, 5250, 30);
    }
}

formAbout::~formAbout() = default;

formAbout& formAbout::instance() {
    if (!aboutSlot())
        load(aboutSlot(), new formAbout, Qt::WindowFlags());
    return *aboutSlot();
}

bool formAbout::isLoaded() { return !aboutSlot().isNull(); }

void formAbout::unload() { closeWindow(aboutSlot().data()); }

}  // namespace pelkan::app
