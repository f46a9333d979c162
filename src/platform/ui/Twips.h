#pragma once
// Positions and sizes of the forms are given in twips; on screen one pixel is 15 twips (the
// 96 dots per inch the forms were laid out for).
#include <QPointF>
#include <QRect>
#include <QSize>

class QWidget;

namespace pelkan::ui {

inline constexpr int TwipsPerPixel = 15;

int twipsToPixels(double twips);  // rounded to the nearest pixel
double pixelsToTwips(int pixels);
QRect twipsRect(double left, double top, double width, double height);

// A control at twips geometry inside its parent.
void placeTwips(QWidget* w, double left, double top, double width, double height);

// The window that a form's Left/Top/Width/Height speak of: the MDI sub-window that holds the
// form, or the form itself (its frame, for a top-level window).
QWidget* formWindow(QWidget* form);
QSize formSizePixels(QWidget* form);        // outer size, frame included
void moveFormPixels(QWidget* form, QPoint topLeft);  // in the parent's (MDI area's) or the screen's coordinates
void moveFormTwips(QWidget* form, double left, double top);
void resizeFormTwips(QWidget* form, double width, double height);

}  // namespace pelkan::ui
