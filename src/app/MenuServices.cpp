#include "app/MenuServices.h"

#include <QApplication>
#include <QMessageBox>

namespace pelkan::app {

MenuServices& MenuServices::instance() {
    static MenuServices s = [] {
        MenuServices d;
        d.settings = [] { return MenuSettings{}; };
        d.setShared = [](const QString&, int) {};
        d.showMsg = [](const QString& text) {
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ハルモ"), text, QMessageBox::Ok,
                            QApplication::activeWindow());
            box.exec();
        };
        d.askYesNo = [](const QString& text) {
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ハルモ"), text,
                            QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
            box.setDefaultButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes ? 6 : 7;
        };
        d.askQuestion = [](const QString& text) {
            QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                            QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
            box.setDefaultButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes ? 6 : 7;
        };
        d.warn = [](const QString& text) {
            QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok,
                            QApplication::activeWindow());
            box.exec();
        };
        d.closeWorkspaceAndQuit = [] { QApplication::exit(0); };
        return d;
    }();
    return s;
}

}  // namespace pelkan::app
