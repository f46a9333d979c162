#include "app/DataSwitch.h"

#include "common/SharedSettings.h"

#include <QDir>
#include <QFileInfo>

namespace pelkan::app {

namespace {
bool hasFileNoCase(const QDir& dir, const QString& name) {
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString& f : files) {
        if (f.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}
}  // namespace

QString FindYearFolder(const QString& folder, int year) {
    const QDir dir(folder);
    const QString wanted = QString::number(year);
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& sub : subs) {
        if (sub.trimmed() != wanted) continue;
        const QDir d(dir.filePath(sub));
        if (hasFileNoCase(d, QStringLiteral("kihon.mdb")) && hasFileNoCase(d, QStringLiteral("syokuin.mdb")) &&
            hasFileNoCase(d, QStringLiteral("pelkan.mdb")))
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
