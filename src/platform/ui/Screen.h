#pragma once
// The screen as the forms measure it, in twips: its size, the part the desktop's panels take
// (the task bar of the original platform), the arithmetic of centring a window, and the report
// window over the whole screen.
#include <QPointF>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace pelkan::ui {

// The screen a widget is on (the primary screen when it is on none).
QScreen* screenOf(const QWidget* w);
QSize screenSizePixels(const QScreen* s);
// Height in pixels that the desktop's panels take from the screen (whole height minus the
// available height); a panel at the left or right edge takes none.
int panelHeightPixels(const QScreen* s);

struct CenterMetrics {
    double screenWidth = 0;   // twips
    double screenHeight = 0;  // twips
    double windowWidth = 0;   // twips
    double windowHeight = 0;  // twips
    double titleBandHeight = 0;  // twips, counted twice
    double taskbarPixels = 0;
    double twipsPerPixelY = 15;
};
// left = (screen width - window width) / 2;
// top = (screen height - window height - 2 x title band - task bar pixels x twips per pixel) / 2;
// in single precision, as the forms computed it.
QPointF centeredPositionTwips(const CenterMetrics& m);

}  // namespace pelkan::ui

namespace pelkan {

// The report preview window over the whole screen: 0, 0, the screen's width and height in pixels.
QRect ReportWindowRect();
template <class Report>
void MaximizeReportWindow(Report& report) {
    const QRect r = ReportWindowRect();
    if constexpr (requires { report.setWindowGeometry(r); }) {
        report.setWindowGeometry(r);
    } else {
        report.WindowTop = r.top();
        report.WindowLeft = r.left();
        report.WindowWidth = r.width();
        report.WindowHeight = r.height();
    }
}

}  // namespace pelkan
