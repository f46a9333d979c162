#pragma once
// A text box's length limit as the original controls had it: it bounds what the user types or
// pastes, never what the program writes into the box. Qt's own maxLength cuts a longer text
// that the program sets (an amount given its digit-group commas, a reading made half-width)
// silently, so that the box would show, and the program store, less than it computed.
#include <QLineEdit>

namespace pelkan::ui {

// How a limit counts a text: by characters, or by its width in Shift-JIS (code page 932)
// bytes, a full-width character counting two.
enum class LengthUnit { Characters, Cp932Bytes };

// Limits typing into box to length characters (or bytes); text set by the program is kept
// whole. An edit that does not lengthen an over-long text is allowed, so such a text can still
// be corrected.
void SetTypedMaxLength(QLineEdit* box, int length, LengthUnit unit = LengthUnit::Characters);
// The limit set above, or Qt's maxLength for a box without one.
int TypedMaxLength(const QLineEdit* box);
// The unit of that limit (characters for a box without one).
LengthUnit TypedLengthUnit(const QLineEdit* box);
// The length of text as the unit counts it; a character code page 932 cannot hold counts one
// byte, as it would be written "?".
int TextLength(const QString& text, LengthUnit unit);

}  // namespace pelkan::ui
