#pragma once
// A box that must show its whole text: the program's formatted amounts (2,147,483,647) can be
// wider than the box the screen's layout gives them, and a line edit would then show only the
// part around the caret, so that the user reads another number than the one stored.
#include <QLineEdit>

namespace pelkan::ui {

// From now on, whenever box's text is wider than the room inside its frame, the box draws it
// in a smaller or condensed size of its own font, never below minPixelSize; a text that fits is drawn in the
// font the box had when this was called.
void FitTextToWidth(QLineEdit* box, int minPixelSize = 8);
// Whether box's whole text lies inside the room its frame leaves.
bool TextFitsBox(const QLineEdit* box);

}  // namespace pelkan::ui
