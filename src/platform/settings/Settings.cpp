#include "platform/settings/Settings.h"

#include <QDir>
#include <QFileInfo>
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

QString GetFileSetting(const QString& file, const QString& section, const QString& key, bool* found) {
    requireName(section, "section");
    requireName(key, "key");
    QSettings s(file, QSettings::IniFormat);
    const QVariant v = s.value(keyPath(section, key));
    if (found) *found = v.isValid();
    if (!v.isValid()) return {};
    // A hand-edited value with unquoted commas reads back as a list; it is still one text.
    if (v.metaType().id() == QMetaType::QStringList) return v.toStringList().join(u',');
    return v.toString();
}

void SaveFileSetting(const QString& file, const QString& section, const QString& key, const QString& value) {
    requireName(section, "section");
    requireName(key, "key");
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    s.setValue(keyPath(section, key), value);
    s.sync();
    if (s.status() != QSettings::NoError)
        throw SettingsError(QStringLiteral("設定を保存できません（%1）。").arg(s.fileName()));
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
    requireName(appName, "application");
    bool found = false;
    const QString v = GetFileSetting(settings::settingsFile(appName), section, key, &found);
    return found ? v : defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    requireName(appName, "application");
    SaveFileSetting(settings::settingsFile(appName), section, key, value);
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
