#pragma once
// What makes every window of the program look and behave like the program's own: its icon, the
// toolkit's standard dialogs and buttons in Japanese, and Enter pressing a focused button.
#include <QIcon>
#include <QString>

namespace pelkan::ui {

// The program's icon (a payslip with a yen sign on a blue tile), drawn at the usual sizes.
QIcon ProgramIcon();

// Folder of the toolkit's translation files (qtbase_ja.qm and its kin).
QString ToolkitTranslationsFolder();

// Gives the application the program's icon, makes Enter press a focused button
// (PressFocusedButtonsOnEnter) and loads the toolkit's Japanese translations, so
// the print, page set-up and file dialogs and the standard buttons speak Japanese. Run once,
// before the first window. False when the translations are not installed (the dialogs then
// stay in English; nothing else is affected).
bool InstallProgramLook();

}  // namespace pelkan::ui
