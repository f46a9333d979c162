#pragma once
// Colours as the forms give them: long values &H00BBGGRR, or &H800000nn for the system colour
// number nn (button face, window text ...), taken from the application's palette.
#include <QColor>

class QWidget;

namespace pelkan::ui {

QColor vbColor(qint64 value);
qint64 toVbColor(const QColor& c);  // &H00BBGGRR

void setBackColor(QWidget* w, qint64 value);
void setForeColor(QWidget* w, qint64 value);

}  // namespace pelkan::ui
