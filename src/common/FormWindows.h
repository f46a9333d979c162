#pragma once
// How every window of the program opens and closes inside the main frame: screens, hubs and
// lists as sub-windows of the frame at their own size, the one main menu, modal dialogs that
// hold the frame, a caller kept disabled while its dialog is open, and where a window is placed.
#include <QEvent>
#include <QString>
#include <functional>

class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace pelkan {

// The main frame installs where its sub-windows live; asking brings the frame up. Without a
// source (a test of a form on its own) forms open as windows of their own.
void SetFrameAreaSource(std::function<QMdiArea*()> source);
QMdiArea* FrameArea();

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

// Sent to a form each time its sub-window becomes the active window of the frame, as it opens or
// comes back from another window of the frame (and to a window of its own when it is
// activated), so screens run their activation checks.
QEvent::Type FormActivateEvent();
// The activation of form: FormActivateEvent, or the form, a window of its own, becoming active.
// A form inside the frame is also told of its window's activation (the frame activated again
// after a message box): that is none of its own.
bool IsFormActivation(const QWidget* form, const QEvent* e);

// True while the frame closes at the end of the run: screens closed then do not bring the
// menu back. The frame sets it.
bool FrameClosing();
void SetFrameClosing(bool closing);

// Shows form as a sub-window of the frame, sized to the form's own size; the form and its
// sub-window go when it closes. A form that asked to be centred before it had a sub-window
// is centred in the frame now. Returns the sub-window (nullptr without a frame).
QMdiSubWindow* ShowInFrame(QWidget* form);

// The open instance of a form inside the frame (one window per form), or nullptr.
QWidget* OpenedForm(const QString& formName);

// "<name> は、まだ使えません。": what a button says whose screen this build lacks.
QString NotBuiltMessage(const QString& formName);

// Opens the registered form inside the frame, or brings its open instance to the front.
// A form this build lacks is reported with NotBuiltMessage and gives nullptr.
QWidget* OpenForm(const QString& formName);

// The one main menu: shown inside the frame, loaded when it is closed, brought to the front.
// Without a frame (a form tested on its own) there is no menu to show. Once the menu has been
// shown, a frame left without any window gets the menu back (a screen closed through its close
// box, which brings nothing back by itself).
QWidget* ShowMenu();

// Closes the window that holds form. False when the form refused to close.
bool CloseForm(QWidget* form);

// Opens a dialog for caller (OpenForm) and keeps caller disabled while it is open; a dialog
// already open is brought to the front, never opened twice.
QWidget* OpenFormFor(const QString& formName, QWidget* caller);

// Keeps caller disabled while dialog is open and enables it again when dialog goes.
void DisableWhileOpen(QWidget* dialog, QWidget* caller);

// Runs a modal dialog that holds the frame (window-modal to it) and returns its result.
int ExecModal(QDialog* dialog);

// Shows a refused grid value's message, once: a second refusal raised while its box is up
// (the editor commits again when the box takes the focus) is not shown again.
void ShowRefusal(const QString& message);

}  // namespace pelkan
