#include "app/DataSwitch.h"

#include "common/SharedSettings.h"

namespace pelkan::app {

QString lastYearCaption(int year, bool fullWidth) {
    const QString y = QString::number(year);
    return (fullWidth ? ToFullWidthDigits(y) : y) + QStringLiteral("年データ");
}

int previousYearTarget(int n) { return (n / 100 - 1) * 100 + n % 100; }

QString askSwitchToArchive(int target) {
    return QStringLiteral("データを%1年（昨年）に切り換えます。\r\nよろしいですか？").arg(target / 100);
}

QString msgNoArchive(int n) { return QStringLiteral("%1年のデータは見つかりませんでした。").arg(n / 100 - 1); }

QString msgSwitchFailed(const QString& error) {
    return QStringLiteral("データの切り換えに失敗しました。\r\n") + error;
}

}  // namespace pelkan::app
