#pragma once
// The employee name lists of the record screens.
#include "common/EmployeeList.h"

#include <QtGlobal>

class QListWidget;

namespace pelkan {

// Index of the first entry of a screen's name list whose item data (Qt::UserRole) is the
// employee number; -1 when none.
int FindNameListIndex(qint32 syokuinId, const QListWidget* nameList);
// Appends an item per entry, its employee number as item data (Qt::UserRole).
void AddNameItems(QListWidget* nameList, const QList<NameEntry>& names);
// The list's entries alone, nobody selected; no selection signal is sent.
void FillNameListWidget(QListWidget* nameList, const QList<NameEntry>& names);

} // namespace pelkan
