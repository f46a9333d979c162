#pragma once
// A message box above every other window, another program's among them: for what a start says
// before the program has a window of its own.
#include <QString>

namespace pelkan::ui {

// OK only, no icon; answered by the tests' hook as any box is.
int MsgBoxOnTop(const QString& text, const QString& title);

}  // namespace pelkan::ui
