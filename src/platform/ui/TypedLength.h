#pragma once
// What a clerk may type or paste into a text box, one rule for every box of the program:
// - a character code page 932 cannot hold is refused, the box and the character named, since
//   the program's files (the ini, the backup record, the bank file) and its printed forms are
//   code page 932 and would lose it;
// - control characters (TAB, line breaks) are taken out before the box shows them, so a one-line
//   box shows what it stores;
// - a text longer than the box's limit is refused, the box and the limit named, never cut.
// These bound what the user types or pastes, never what the program writes into the box: an
// amount given its digit-group commas, a reading made half-width, a stored text are kept whole.
// Every line edit is guarded as it is first shown; a box's limit is set with SetTypedMaxLength.
#include <QLineEdit>
#include <functional>

class QLabel;

namespace pelkan::ui {

// How a limit counts a text: by characters (code points, a character beyond the basic plane
// counting one), by its width in code page 932 bytes (a full-width character counting two),
// or as an amount's characters, a digit-group comma the program writes counting none.
enum class LengthUnit { Characters, Cp932Bytes, AmountCharacters };

// Limits typing into box to length characters (or bytes); 0 leaves it unlimited. An edit that
// does not lengthen an over-long text is allowed, so such a text can still be corrected.
void SetTypedMaxLength(QLineEdit* box, int length, LengthUnit unit = LengthUnit::Characters);
// The limit counts box's text as stored(text) gives it, a box whose text is stored converted
// (a reading typed full-width and stored half-width) being bounded by what it stores.
void SetTypedStoredForm(QLineEdit* box, std::function<QString(const QString&)> stored);
// The limit set above (0: none).
int TypedMaxLength(const QLineEdit* box);
// The unit of that limit (characters for a box without one).
LengthUnit TypedLengthUnit(const QLineEdit* box);
// The length of text as the unit counts it; a character code page 932 cannot hold counts one
// byte, as it would be written "?".
int TextLength(const QString& text, LengthUnit unit);

// Puts the rule above on box (done for every line edit as it is first shown); idempotent. A
// validator the box had is kept and asked after the rule.
void GuardTypedText(QLineEdit* box);

// How refusals name a box: the caption given here, else the label whose buddy it is, else the
// caption of its grid column, else the label beside it (left of it, or above it), else its
// object name. Labels are sought in the box's own window only: for a form inside the frame, its
// sub-window.
void SetBoxCaption(QWidget* box, const QString& caption);
// The caption is what label shows when the box refuses (a grid of boxes whose captions change).
void SetBoxCaption(QWidget* box, const QLabel* label);
QString BoxCaption(const QLineEdit* box);

// "住所１に使えない文字(U+1F600)があります．"
QString UnusableCharacterMessage(const QString& caption, char32_t character);
// "名字は半角８文字までです．" (a byte limit), "事業所名は４０文字までです．" (characters).
QString TooLongMessage(const QString& caption, int length, LengthUnit unit);

// How a refusal is told (after the refused edit, from the event loop); by default a message box.
void SetTypedTextTeller(std::function<void(const QString&)> teller);

}  // namespace pelkan::ui
