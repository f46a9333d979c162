#pragma once
// Per-user settings of the program, stored as text under an application name, a section and a
// key: one INI file per application name in the user's configuration folder,
// <config>/Pelkan/<application>.ini (QStandardPaths::GenericConfigLocation, which follows
// XDG_CONFIG_HOME).
#include <QString>
#include <stdexcept>

namespace pelkan {

// A setting that could not be written (folder not writable, disk full).
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

// The stored text, or defaultValue when the key is not set.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// Removes one key, or the whole section when key is empty; removing what is not there is no error.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());

// The same over one INI file the caller names, such as an installation's own settings in its
// program folder, which two installations of one user do not share. found, when given, tells
// whether the key is set.
QString GetFileSetting(const QString& file, const QString& section, const QString& key, bool* found = nullptr);
void SaveFileSetting(const QString& file, const QString& section, const QString& key, const QString& value);

namespace settings {
// The folder that holds the settings files; empty restores the user's configuration folder.
void setSettingsFolder(const QString& folder);
QString settingsFolder();
QString settingsFile(const QString& appName);
}  // namespace settings

}  // namespace pelkan
