#pragma once
// Where a vertical text stands, as the page draws it: what the layout check and the placing of
// a page on a printer's sheet both measure.
#include "platform/report/PageModel.h"

namespace report {

// The cells of a vertical text, one em a character in columns from the right; and how many
// columns it takes.
QRectF verticalTextCells(const PageItem& item, qsizetype* columns = nullptr);

}  // namespace report
