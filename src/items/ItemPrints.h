#pragma once
// The list prints of the item and layout editors: the work table P_LIST filled for the pay item
// list and the salary line list, and the report control set for each of the prints.
#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"

namespace pelkan::items {

enum class ItemPrint {
    Kintai,        // attendance items, KintaiTouroku.rpt
    KyuyoToroku,   // pay and deduction items through P_LIST, M_給与登録.rpt
    KyuyoMeisai,   // salary lines through P_LIST, M_給与明細.rpt
    SyoyoMeisai,   // bonus lines, SyoyoMeisai.rpt
    KyuyoMeisai20  // salary lines of the 20-item editor, read directly, KyuyoMeisai.rpt
};

// Creates P_LIST when no table is named so.
void CreatePListTable(jet::Database& db);
// Rewrites P_LIST with the pay item list (items 1..2P) or the salary line list, in one
// transaction. Errors go to the caller; P_LIST is then as it was.
void FillKyuyoTorokuList(jet::Database& db, int meisaiCount);
void FillKyuyoMeisaiList(jet::Database& db);

// Fills the work table the print needs and sets the control (data files, formulas, selection,
// report file, title); the caller runs it. Errors go to the caller.
void PrepareItemPrint(ItemPrint print, int meisaiCount, report::ReportControl& report);
// Prepares and runs the print; a failure is told to the user and the screen stays usable.
void RunItemPrint(ItemPrint print, report::ReportControl& report);

}  // namespace pelkan::items
