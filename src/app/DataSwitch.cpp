#include "app/DataSwitch.h"

#include "common/SharedSettings.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>

namespace pelkan::app {

namespace {
// As the switch will open it: the name matched without regard to case.
bool hasDatabase(const QDir& dir, const QString& name) {
    return QFileInfo(jet::databaseFilePath(dir.filePath(name))).isFile();
}
}  // namespace

QString FindYearFolder(const QString& folder, int year) {
    const QDir dir(folder);
    const QString wanted = QString::number(year);
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& sub : subs) {
        if (sub.trimmed() != wanted) continue;
        const QDir d(dir.filePath(sub));
        if (hasDatabase(d, QStringLiteral("kihon.mdb")) && hasDatabase(d, QStringLiteral("syokuin.mdb")) &&
            hasDatabase(d, QStringLiteral("pelkan.mdb")))
            return QDir::cleanPath(d.absolutePath());
    }
    return {};
}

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
