#pragma once
// The main window frame: a title band with the two heading lines, and the MDI area in which
// the password window, the main menu and the screens open as child windows.
#include <QMainWindow>
#include <QString>
#include <optional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace jet {
class Database;
}

namespace pelkan::app {

class MDIFormTop : public QMainWindow {
    Q_OBJECT
public:
    // The frame of the run, loaded on first use (a child window brings up its frame).
    static MDIFormTop& instance();
    static bool isLoaded();
    // Height of the title band in twips, as centring reads it; reading it loads the frame.
    static double titleBandHeightTwips();
    // Unloads the frame and its children (tests; the end of the run).
    static void unload();

    QWidget* PictureLabel = nullptr;  // the title band
    QLabel* Title = nullptr;
    QLabel* Title1 = nullptr;
    QMdiArea* mdiArea() const { return mdi_; }

    // Shows a widget as a child window of the frame (ShowInFrame); the child goes when it closes.
    QMdiSubWindow* showChild(QWidget* child);
    // Puts the shared heading lines into the band, as wide as the screen.
    void showHeadings();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    MDIFormTop();
    ~MDIFormTop() override;
    QMdiArea* mdi_ = nullptr;
};

// The frame's load step: 印刷用源泉徴収簿 gets the column 計算月 when it lacks it. Returns the
// warning text when the table is missing or the column cannot be added.
std::optional<QString> EnsureKeisanTukiColumn(jet::Database& db);

}  // namespace pelkan::app
