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

#include <functional>

namespace pelkan::app {

struct ProgressWindowAccess {
    template <typename W>
    static W* make() { return new W; }
    template <typename W>
    static void reset(W* w) { w->reset(); }
};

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

// A progress window once built stays in the frame: unloading hides it, and loading it again
// shows it afresh (labels as built), so a batch that writes many progress texts does not
// rebuild the window for each of them.
template <typename W>
struct WindowSlot {
    QPointer<W> w;
    bool loaded = false;
};

WindowSlot<FrmMessage>& messageSlot() {
    static WindowSlot<FrmMessage> s;
    return s;
}

WindowSlot<formAbout>& aboutSlot() {
    static WindowSlot<formAbout> s;
    return s;
}

QMdiSubWindow* subOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

// Loads a progress window into the frame: fixed size, no minimise or maximise box, centred.
template <typename W>
W& load(WindowSlot<W>& slot, Qt::WindowFlags extra, const std::function<void(W*)>& built = {}) {
    if (slot.w && slot.loaded) return *slot.w;
    if (!slot.w) {
        W* w = ProgressWindowAccess::make<W>();
        slot.w = w;
        QMdiSubWindow* sub = MDIFormTop::instance().showChild(w);
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | extra);
        sub->setFixedSize(sub->sizeHint());
        if (built) built(w);
    } else {
        ProgressWindowAccess::reset(slot.w.data());
    }
    slot.loaded = true;
    QMdiSubWindow* sub = subOf(slot.w);
    if (sub) {
        sub->show();
        sub->raise();
        MDIFormTop::instance().mdiArea()->setActiveSubWindow(sub);
    }
    CenterForm(slot.w);
    return *slot.w;
}

template <typename W>
void unloadWindow(WindowSlot<W>& slot) {
    if (!slot.w || !slot.loaded) return;
    slot.loaded = false;
    if (QMdiSubWindow* sub = subOf(slot.w))
        sub->hide();
    else
        slot.w->hide();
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

void formAbout::reset() { LabelMsg->clear(); }

formAbout& formAbout::instance() { return load<formAbout>(aboutSlot(), Qt::WindowFlags()); }

bool formAbout::isLoaded() { return aboutSlot().w && aboutSlot().loaded; }

void formAbout::unload() { unloadWindow(aboutSlot()); }

}  // namespace pelkan::app
