#pragma once
// Colours as the forms give them: long values &H00BBGGRR, or &H800000nn for the system colour
// number nn (button face, window text ...), taken from the application's palette.
//
// A colour the program fixes is fixed with its pair: a background with its text colour, a text
// colour with its background. The other half left to the desktop's palette would leave white
// text on a light box under a dark palette, or dark text on a dark window.
#include <QColor>

class QTableWidgetItem;
class QWidget;

namespace pelkan::ui {

QColor vbColor(qint64 value);
qint64 toVbColor(const QColor& c);  // &H00BBGGRR

// The face of the forms, behind a text colour given alone: the light grey the layouts were drawn on.
QColor FormFace();

// The red of the forms' warnings: a pure red reads too faintly on the light face.
inline QColor WarningRed() { return QColor(0xC0, 0x00, 0x00); }

// Contrast of two colours as the accessibility guidelines measure it: 1 (the same) to 21
// (black on white); 4.5 is enough for ordinary text.
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever reads better on back.
QColor ReadableTextOn(const QColor& back);

// The widget's background and text (its own background and foreground roles: the window and
// its text for a label or a form, the base and text of a box, the face and text of a button),
// painted by the widget itself; children take the pair as they take any palette.
void setColors(QWidget* w, const QColor& back, const QColor& fore);
// A background given alone: the text black or white, whichever reads on it.
void setBackColor(QWidget* w, const QColor& back);
void setBackColor(QWidget* w, qint64 value);
// A text colour given alone: on the forms' face when it is dark, on black when it is light.
void setForeColor(QWidget* w, const QColor& fore);
void setForeColor(QWidget* w, qint64 value);

// The same pairs for a cell of a grid; a cell without a colour of its own (an invalid back)
// takes the grid's pair again.
void setCellColors(QTableWidgetItem* item, const QColor& back);

}  // namespace pelkan::ui
