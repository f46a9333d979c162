#pragma once
// A form that sees every key press of its own controls before the control does (key preview).
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace pelkan::ui {

// Installs key preview on form: handler gets each key press aimed at form or one of its
// controls first, whichever control has the focus. When it returns true the key is consumed;
// otherwise the control gets the key as it would have, once. The preview belongs to form.
void installKeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler);

// Enter on a focused push button presses it, as Space does, in every window of the program,
// also on buttons that are no dialog's default candidates. A key preview that consumes the
// Enter keeps it. Installed once on the application.
void PressFocusedButtonsOnEnter();

}  // namespace pelkan::ui
