#pragma once
// Pictures of a screen test for a person to look at: with PELKAN_SHOTS naming a folder, a window
// or a message as the program's message box shows it is saved there as a PNG; otherwise nothing.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

namespace pelkan::test {

inline QString shotsFolder() { return qEnvironmentVariable("PELKAN_SHOTS"); }

inline void saveShot(QWidget* w, const QString& name) {
    if (shotsFolder().isEmpty() || !w)
        return;
    QApplication::processEvents();
    w->grab().save(QDir(shotsFolder()).filePath(name + QStringLiteral(".png")));
}

inline void saveMessageShot(const QString& text, const QString& name) {
    if (shotsFolder().isEmpty())
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("ハルモ"), text, QMessageBox::Ok);
    box.show();
    saveShot(&box, name);
}

}  // namespace pelkan::test
