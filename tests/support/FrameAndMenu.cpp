#include "support/FrameAndMenu.h"

#include "app/CloseRun.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "support/Waits.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

namespace pelkan::test {

bool activeFrame(QSize size) {
    app::MDIFormTop& frame = app::MDIFormTop::instance();
    if (size.isValid())
        frame.resize(size);
    frame.show();
    // Asked of the window system, as a click into the frame asks it: a window shown meanwhile (a
    // run's progress, which shows only once the run takes a while) took the system's activation
    // and did not give it back when it closed; setting the application's active window alone
    // leaves the frame's window inactive. Asked again while waiting: a window still closing may
    // take it once more.
    return waitFor(
        [&frame] {
            if (QWindow* w = frame.windowHandle(); w && w->isActive()) return true;
            frame.activateWindow();
            QApplication::setActiveWindow(&frame);
            return false;
        },
        kWaitMs);
}

app::frmMenu* menuInTheFrame(QSize size) {
    if (!activeFrame(size))
        return nullptr;
    return qobject_cast<app::frmMenu*>(ShowMenu());
}

app::MenuSettings menuMonth(int year, int month, int meisaiSu, int bonusDay) {
    app::MenuSettings s;
    s.SyoriDate = QDate(year, month, 1);
    s.GenzaiNendo = year;
    s.GenzaiGetu = month;
    s.MeisaiSu = meisaiSu;
    s.SyoyoSikyuDate.fill(ZeroDate());
    if (bonusDay > 0) s.SyoyoSikyuDate[0] = QDate(year, month, bonusDay);
    s.GenzaiNengetu = s.DataNengetu = year * 100 + month;
    return s;
}

app::frmMenu* menuOfMonth(const app::MenuSettings& settings, const std::function<void()>& registerForms) {
    app::MenuServices::instance().runInstaller = [](const QString&) {};
    app::MenuServices::instance().settings = [settings] { return settings; };
    app::registerFrmMenu();
    if (registerForms) registerForms();
    return menuInTheFrame(QSize(1400, 900));
}

void menuServicesOfTheDatabases(const std::function<void()>& registerForms) {
    app::installMenuServices();
    app::registerFrmMenu();
    if (registerForms) registerForms();
}

app::frmMenu* menuOfTheDatabases(QSize size, const std::function<void()>& registerForms) {
    menuServicesOfTheDatabases(registerForms);
    app::MenuServices::instance().runInstaller = [](const QString&) {};
    return menuInTheFrame(size);
}

QList<QWidget*> windowsInTheFrame(const QString& name) {
    QList<QWidget*> shown;
    for (QMdiSubWindow* sub : app::MDIFormTop::instance().mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name && sub->isVisible()) shown << sub->widget();
    return shown;
}

QWidget* windowInTheFrame(const QString& name) { return windowsInTheFrame(name).value(0); }

}  // namespace pelkan::test
