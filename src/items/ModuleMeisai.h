#pragma once
// The payslip item count switches between 24 and 30 lines a side, and the move of a 20-item
// salary layout to 24 items. Each runs in one transaction of the payroll database (dbs().DbKyuyo):
// it either completes or leaves every table as it was, and says which to its caller.
// The count itself is read by GetMeisaiCount (common/SharedSettings.h).
#include <QString>

namespace pelkan::items {

// Copies 給与明細テーブル and 給与登録テーブル into 24給与明細テーブル and 24給与登録テーブル,
// each only once (a backup that holds rows stays as it is). False: nothing was changed; why
// (when given) receives the engine's reason.
bool BackupMeisai24(QString* why = nullptr);
// Renumbers items and lines for 30 items and adds the amount columns. False when there was
// nothing to do (why stays empty) or on a failure (why says what failed); in both cases nothing
// was changed except a missing 明細数 column, which is added first.
bool ExpandMeisai30(QString* why = nullptr);
// Restores the 24-item layout from the backups. False: nothing was changed.
bool RevertMeisai24(QString* why = nullptr);
// One CREATE TABLE each; errors go to the caller.
void CreateKyuyoMeisai24Table();
void CreateKyuyoToroku24Table();

// The whole switch as the business settings editor asks for it, in one transaction with the
// write of 明細24 and 明細数: to 30 (backup, expand) or to 24 (revert). False: nothing changed.
bool SwitchMeisaiCount(int count, QString* why = nullptr);

// Whether opening the layout editor has to move a 20-item salary layout to 24 items.
bool NeedsExpandMeisai24(int siyouBango, bool meisai24Flag, int meisaiCount);
// Moves deduction lines 21-40 of 給与明細テーブル to 25-44, leaving 21-24 as empty pay lines,
// and marks the layout as moved (明細24 = True, also in the shared settings) in the same
// transaction, so that no later opening moves it again. False: nothing was changed.
bool ExpandMeisai24(QString* why = nullptr);

}  // namespace pelkan::items
