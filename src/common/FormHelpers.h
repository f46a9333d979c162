#pragma once
// Window helpers of every screen: centring, the input method, the report window size,
// emptying the input controls and the snapshot that change detection compares, the key filter
// of amount boxes and window long values.
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace pelkan {

// Height in twips of the title band PictureLabel of MDIFormTop. The main frame installs its
// own source (reading it brings the frame up); until then the band's design height is used.
inline constexpr double TitleBandDesignHeight = 588;
void SetTitleBandHeightSource(std::function<double()> twips);
double TitleBandHeight();

// A window inside the main frame is centred in the frame's client area (the area below the
// title band that the formula below stood for with the frame maximized); a form that has no
// sub-window yet is marked, and centred so when it is shown in the frame. A window of its own
// is placed at left = (screen width - width) / 2 and
// top = (screen height - height - 2 x title band - task-bar height) / 2, in twips; the task-bar
// height is what the desktop's panels take from the screen's height. The frame never moves.
void CenterForm(QWidget* form);
inline constexpr const char* CenterOnShowProperty = "pelkanCenterOnShow";

// The input method of a window (or of the text controls of a container) on or off.
// The mode of the original call (276 is the only one used) has no counterpart here.
void OpenIme(QWidget* w, int mode = 276);
void CloseIme(QWidget* w);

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

// Empties the text boxes, check boxes, option buttons and combo boxes of form (and of the
// frames and panels inside it), and the captions of the given labels, skipping the excluded
// controls; then every text box of child, which no exclusion applies to. Windows of their own
// and the insides of grids and other compound controls are left alone.
void ClearControls(QWidget* form, const QList<const QWidget*>& excluded,
                   const QList<const QLabel*>& labels = {}, QWidget* child = nullptr);

// The values of the same controls (labels excepted) and of the child's text boxes, in a fixed
// order. Each value is followed by U+001F, a character no one types, so that 12|3 and 1|23
// never give the same snapshot.
QString ControlsSignature(QWidget* form, const QList<const QWidget*>& excluded, QWidget* child = nullptr);
inline constexpr QChar SignatureSeparator = QChar(0x1F);

// Keys an amount box takes: 8 (backspace), 44 (comma), 46 (point), 48-57 (digits).
bool IsNumericKey(int keyAscii);

// A window's long value at an index: kept per window (a property of the widget), returning
// the previous value (0 at first); the platform id says the text calls are wide-character ones.
qint32 CallSetWindowLong(QWidget* window, qint32 index, qint32 newValue);
qint32 GetWindowLongValue(const QWidget* window, qint32 index);
qint32 GetPlatformId();  // 2 (NT family: Unicode throughout), asked once and kept

}  // namespace pelkan
