#pragma once
// A text box's length limit as the original controls had it: it bounds what the user types or
// pastes, never what the program writes into the box. Qt's own maxLength cuts a longer text
// that the program sets (an amount given its digit-group commas, a reading made half-width)
// silently, so that the box would show, and the program store, less than it computed.
#include <QLineEdit>

namespace pelkan::ui {

// Limits typing into box to length characters; text set by the program is kept whole. An edit
// that does not lengthen an over-long text is allowed, so such a text can still be corrected.
void SetTypedMaxLength(QLineEdit* box, int length);
// The limit set above, or Qt's maxLength for a box without one.
int TypedMaxLength(const QLineEdit* box);

}  // namespace pelkan::ui
