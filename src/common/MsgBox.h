#pragma once
// The product's message and question boxes, and closing the database workspace at the end.
#include "common/Databases.h"
#include "platform/ui/MessageBox.h"

#include <QString>

namespace pelkan {

// The title of every box of ShowMsg and AskYesNo.
inline const QString ProductTitle = QStringLiteral("ハルモ");

// The prompt with an OK button, no icon, titled ProductTitle; returns when it is closed.
void ShowMsg(const QString& prompt);

// The prompt with Yes and No, No the default (Enter answers No), no icon, titled ProductTitle.
// Returns ui::vbYes (6) or ui::vbNo (7); only 6 confirms.
int AskYesNo(const QString& prompt);

// Closes the database workspace and with it the three databases.
inline void CloseWorkspace() { dbs().workspace.close(); }

}  // namespace pelkan
