#pragma once
// What the two progress windows share: their labels, and the slot that loads a window once into
// the frame, shows it again afresh and hides it on unload. Private to the progress windows.
#include "app/MDIFormTop.h"
#include "common/FormWindows.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Twips.h"

#include <QApplication>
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

namespace progress {

inline QLabel* messageLabel(QWidget* parent, const char* name, int left, int top, int width, int height, bool framed) {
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
    QPointer<QMdiSubWindow> before;  // the window active when it was loaded, active again on unload
};

inline QMdiSubWindow* subOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

// Loads a progress window into the frame: fixed size, no minimise or maximise box, centred.
template <typename W>
W& load(WindowSlot<W>& slot, Qt::WindowFlags extra, const std::function<void(W*)>& built = {}) {
    if (slot.w && slot.loaded) return *slot.w;
    QMdiArea* area = MDIFormTop::instance().mdiArea();
    if (QMdiSubWindow* active = area->activeSubWindow(); active && active != subOf(slot.w)) slot.before = active;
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
        area->setActiveSubWindow(sub);
    }
    CenterForm(slot.w);
    return *slot.w;
}

template <typename W>
void unloadWindow(WindowSlot<W>& slot) {
    if (!slot.w || !slot.loaded) return;
    slot.loaded = false;
    QMdiSubWindow* sub = subOf(slot.w);
    if (sub)
        sub->hide();
    else
        slot.w->hide();
    // The window it came over has the activation and the keys back (the menu its shortcuts).
    if (QMdiSubWindow* back = slot.before; back && back->isVisible() && back->mdiArea()) {
        back->mdiArea()->setActiveSubWindow(back);
        // As a window activated again gives its focus back: no entry into the box, no leave.
        QWidget* now = QApplication::focusWidget();
        if (QWidget* w = back->widget(); w && !(now && back->isAncestorOf(now))) {
            QWidget* f = w->focusWidget();
            (f && f->isVisible() && f->isEnabled() ? f : w)->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    slot.before = nullptr;
}

}  // namespace progress
}  // namespace pelkan::app
