#pragma once
// The previous-year data switch: finding the archive a yearly close left, and the texts and
// targets of the menu's data button.
#include "common/FileHelpers.h"

#include <QString>

namespace pelkan::app {

using pelkan::FindYearFolder;

// Caption of the data button offering the archive: "2023年データ" after a search,
// "２０２３年データ" (full-width) after a return from the archive.
QString lastYearCaption(int year, bool fullWidth);
inline const QString kCaptionCurrentData = QStringLiteral("現在データ");

// The same month one year earlier, yyyymm.
int previousYearTarget(int genzaiNengetu);

QString askSwitchToArchive(int targetNengetu);
inline const QString kAskReturnToCurrent = QStringLiteral("データを現在の処理に戻します。\r\nよろしいですか？");
QString msgNoArchive(int genzaiNengetu);
QString msgSwitchFailed(const QString& error);

// Whether the year folder may be opened as this business's last year: its databases plain files
// holding no code of another's (refused with a warning naming the file), and of this business
// (another's is asked about, as the forced restore asks). False after it has told the clerk.
bool acceptYearFolder(const QString& folder);

}  // namespace pelkan::app
