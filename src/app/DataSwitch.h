#pragma once
// The previous-year data switch: finding the archive a yearly close left, and the texts and
// targets of the menu's data button.
#include <QString>

namespace pelkan::app {

// Full path (no trailing separator) of the sub-folder of `folder` whose trimmed name is `year`
// and which holds pelkan.mdb, syokuin.mdb and kihon.mdb; "" when there is none. The file
// names are matched without regard to case, as the databases are then opened
// (jet::databaseFilePath), so an archive in capitals is offered and opens.
QString FindYearFolder(const QString& folder, int year);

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

}  // namespace pelkan::app
