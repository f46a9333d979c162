#pragma once
// Window long values as the forms set and read them: kept per window, as a property of the widget.
#include <QtGlobal>

class QWidget;

namespace pelkan {

// A window's long value at an index: kept per window (a property of the widget), returning
// the previous value (0 at first); the platform id says the text calls are wide-character ones.
qint32 CallSetWindowLong(QWidget* window, qint32 index, qint32 newValue);
qint32 GetWindowLongValue(const QWidget* window, qint32 index);
qint32 GetPlatformId();  // 2 (NT family: Unicode throughout), asked once and kept

}  // namespace pelkan
