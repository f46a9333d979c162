#include "app/DataSwitch.h"

#include "app/ForeignData.h"
#include "app/MenuServices.h"
#include "common/SharedSettings.h"
#include "platform/shell/Files.h"
#include "platform/shell/Paths.h"

#include <QDir>
#include <QFileInfo>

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

bool acceptYearFolder(const QString& folder) {
    MenuServices& m = MenuServices::instance();
    QString name;
    try {
        const struct {
            const char* file;
            const char* word;
        } files[] = {{"pelkan.mdb", "給与"}, {"syokuin.mdb", "職員"}, {"kihon.mdb", "基本"}};
        for (const auto& db : files) {
            // The switch opens the files whatever the case of their names.
            const QStringList found = shell::listFiles(folder, QString::fromLatin1(db.file));
            const QString path = shell::joinPath(folder, found.value(0, QString::fromLatin1(db.file)));
            QString refusal = shell::foreignFileText(path);
            if (refusal.isEmpty() && QFileInfo::exists(path))
                refusal = foreignSchemaText(path, QStringLiteral("%1年のデータの%2データベース").arg(QFileInfo(QDir::cleanPath(folder)).fileName().trimmed(), QString::fromUtf8(db.word)));
            if (!refusal.isEmpty()) {
                m.warn(msgSwitchFailed(refusal));
                return false;
            }
        }
        name = businessNameOf(shell::joinPath(folder, QStringLiteral("pelkan.mdb")));
    } catch (const std::exception& e) {
        m.warn(msgSwitchFailed(QString::fromUtf8(e.what())));
        return false;
    }
    const QString ours = sharedSettings().JigyosyoMei.trimmed();
    return name == ours || m.askQuestion(otherBusinessQuestion(QStringLiteral("昨年のデータ"), name, ours, QStringLiteral("切り換えます"))) == 6;
}

}  // namespace pelkan::app
