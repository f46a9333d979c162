#pragma once
// The one set-up of a screen test inside the program's frame: the main frame on view and the
// active window, the menu in it, and the windows it then shows.
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "support/Waits.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

namespace pelkan::test {

// The main frame shown (at size, when one is given) and made the active window, as the clerk
// finds it after the password window; false when it did not become active within kWaitMs.
bool activeFrame(QSize size = {});

// The active frame and the one menu in it, from which a test opens its screens as the clerk
// does; nullptr when the frame did not become active.
app::frmMenu* menuInTheFrame(QSize size = {});

// The menu's settings for a processing month of meisaiSu payslip items, with a bonus paid on
// bonusDay of that month when one is given: the month a test opens its screen for.
app::MenuSettings menuMonth(int year, int month, int meisaiSu, int bonusDay = 0);

// The menu inside the main frame (1,400 x 900) for the month of settings (menuMonth), the
// installer stood down and the forms of the screens to be opened registered by registerForms:
// where a test opens its screens as the user does. Null when the frame could not be made active.
app::frmMenu* menuOfMonth(const app::MenuSettings& settings, const std::function<void()>& registerForms);

// The menu on the program's own services over the databases the test opened, with the forms of
// registerForms registered, not shown yet: the test brings it up (menuInTheFrame) once it has set
// the month up.
void menuServicesOfTheDatabases(const std::function<void()>& registerForms);

// The menu inside the main frame (at size, when one is given) on the program's own services over
// the databases the test opened, the installer stood down and the forms of registerForms
// registered. Null when the frame could not be made active.
app::frmMenu* menuOfTheDatabases(QSize size, const std::function<void()>& registerForms);

// The visible windows of the frame whose form is named name (its objectName), in the frame's order.
QList<QWidget*> windowsInTheFrame(const QString& name);
// The first of them; nullptr when the frame shows none.
QWidget* windowInTheFrame(const QString& name);

// The visible window of type W the frame shows; one closed a moment ago may not be gone yet.
template <class W>
W* inTheFrame() {
    for (QMdiSubWindow* sub : app::MDIFormTop::instance().mdiArea()->subWindowList())
        if (auto* w = dynamic_cast<W*>(sub->widget()); w && w->isVisible())
            return w;
    return nullptr;
}

}  // namespace pelkan::test
