#pragma once
// A grid over a table that another clerk may write meanwhile: each write and removal of a row
// checks the row as stored, and the clerk is asked, the row named as her screen knows it,
// whether to see the other clerk's row or to keep her own value.
#include "platform/ui/RecordsetTableModel.h"

#include <QString>
#include <functional>

namespace pelkan {

// The row as the screen names it in the question (「給与項目の「3　基本給」」).
using OtherClerkRowName = std::function<QString(const ui::OtherClerkRow&)>;

// Turns the model's check on; the question is asked with Yes and No (Yes shows the other's row).
void AskOtherClerkOnRows(ui::RecordsetTableModel& model, OtherClerkRowName rowName);

// The common naming: `where` and the row's first two columns as the grid shows them,
// 「所属マスターの「1　総務」」; formats (by column) as the grid displays them.
QString OtherClerkRowLabel(const QString& where, const ui::OtherClerkRow& row, const QStringList& formats = {});

}  // namespace pelkan
