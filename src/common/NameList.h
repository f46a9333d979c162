#pragma once
// The employee name lists of the record screens.
#include <QtGlobal>

class QListWidget;

namespace pelkan {

// Index of the first entry of a screen's name list whose item data (Qt::UserRole) is the
// employee number; -1 when none.
int FindNameListIndex(qint32 syokuinId, const QListWidget* nameList);

} // namespace pelkan
