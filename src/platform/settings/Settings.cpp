#include "platform/settings/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace pelkan {
namespace {

QString& folderOverride() {
    static QString f;
    return f;
}

void requireName(const QString& name, const char* what) {
    if (name.isEmpty())
        throw SettingsError(QStringLiteral("設定の%1が指定されていません。").arg(QString::fromLatin1(what)));
}

QString keyPath(const QString& section, const QString& key) { return section + u'/' + key; }

}  // namespace

SettingsError::SettingsError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

namespace settings {

void setSettingsFolder(const QString& folder) { folderOverride() = folder; }

QString settingsFolder() {
    if (!folderOverride().isEmpty()) return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pelkan");
}

QString settingsFile(const QString& appName) {
    QString name = appName;
    name.replace(u'/', u'_').replace(u'\\', u'_');  // the name is a file name here
    return settingsFolder() + u'/' + name + QStringLiteral(".ini");
}

}  // namespace settings

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
    requireName(appName, "application");
    requireName(section, "section");
    requireName(key, "key");
    QSettings s(settings::settingsFile(appName), QSettings::IniFormat);
    const QVariant v = s.value(keyPath(section, key));
    if (!v.isValid()) return defaultValue;
    // A hand-edited value with unquoted commas reads back as a list; it is still one text.
    if (v.metaType().id() == QMetaType::QStringList) return v.toStringList().join(u',');
    return v.toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    requireName(appName, "application");
    requireName(section, "section");
    requireName(key, "key");
    QDir().mkpath(settings::settingsFolder());
    QSettings s(settings::settingsFile(appName), QSettings::IniFormat);
    s.setValue(keyPath(section, key), value);
    s.sync();
    if (s.status() != QSettings::NoError)
        throw SettingsError(QStringLiteral("設定を保存できません（%1）。").arg(s.fileName()));
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    requireName(appName, "application");
    requireName(section, "section");
    QSettings s(settings::settingsFile(appName), QSettings::IniFormat);
    s.remove(key.isEmpty() ? section : keyPath(section, key));
    s.sync();
    if (s.status() != QSettings::NoError)
        throw SettingsError(QStringLiteral("設定を削除できません（%1）。").arg(s.fileName()));
}

}  // namespace pelkan
