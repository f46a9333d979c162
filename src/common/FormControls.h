#pragma once
// The input controls of a form as one whole: emptied together, and the snapshot of their values
// that a screen's change detection compares.
#include <QChar>
#include <QList>
#include <QString>

class QLabel;
class QWidget;

namespace pelkan {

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

}  // namespace pelkan
