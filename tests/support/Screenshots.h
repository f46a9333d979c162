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
    // Only the layouts are brought up to date: handling every pending event here would deliver
    // the test's timers and activations in the middle of what it checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    w->grab().save(QDir(shotsFolder()).filePath(name + QStringLiteral(".png")));
}

inline void saveMessageShot(const QString& text, const QString& name) {
    if (shotsFolder().isEmpty())
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("ハルモ"), text, QMessageBox::Ok);
    // Laid out and painted as shown, but never put on the screen: a window the window system
    // shows takes its activation (the offscreen one ignores "without activating") and does not
    // give it back when it goes, and the screen under test, no longer active, would get no focus
    // events for the rest of the test.
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    saveShot(&box, name);
}

}  // namespace pelkan::test
