#include "support/FrameAndMenu.h"

#include "app/CloseRun.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"

#include <QApplication>
#include <QTest>

namespace pelkan::test {

bool activeFrame(QSize size) {
    app::MDIFormTop& frame = app::MDIFormTop::instance();
    if (size.isValid())
        frame.resize(size);
    frame.show();
    QApplication::setActiveWindow(&frame);
    return QTest::qWaitForWindowActive(&frame);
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

}  // namespace pelkan::test
