#include "platform/settings/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;

namespace {
const QString App = QStringLiteral("ハルモ");

// Every test writes into a configuration folder of its own, found the way the user's is.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        settings::setSettingsFolder({});
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", oldConfig); }
    QTemporaryDir dir;
    QByteArray oldConfig;
};
}  // namespace

TEST_F(SettingsTest, TextsComeBackExactly) {
    const QString values[] = {
        QStringLiteral("C:\\Users\\給与\\Backup\\"),
        QStringLiteral("0001234"),          // stays text, leading zeros kept
        QStringLiteral("1,2,3"),            // commas are no list
        QStringLiteral("@Variant(x)"),      // Qt's own markers are not interpreted
        QStringLiteral("  spaced  "),
        QStringLiteral("ﾊﾙﾓ ｶﾌﾞｼｷｶﾞｲｼｬ"),
        QString(),
    };
    int i = 0;
    for (const QString& v : values) {
        const QString key = QString::number(++i);
        SaveSetting(App, QStringLiteral("deposit"), key, v);
        EXPECT_EQ(GetSetting(App, QStringLiteral("deposit"), key, QStringLiteral("default")), v) << v.toStdString();
    }
    // The file lies under the product name in the user's configuration folder.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Pelkan/ハルモ.ini"))));
}

TEST_F(SettingsTest, MissingKeyGivesTheDefault) {
    EXPECT_EQ(GetSetting(App, "Backup", "Folder"), QString());
    EXPECT_EQ(GetSetting(App, "Backup", "Folder", "D:\\"), "D:\\");
    SaveSetting(App, "Backup", "Folder", "E:\\BK\\");
    EXPECT_EQ(GetSetting("他のアプリ", "Backup", "Folder", "none"), "none");  // names are separate files
    EXPECT_EQ(GetSetting(App, "backup2", "Folder", "none"), "none");
}

TEST_F(SettingsTest, DeleteKeyOrSection) {
    SaveSetting(App, "Kijun", "1", "3");
    SaveSetting(App, "Kijun", "2", "4");
    SaveSetting(App, "Keisan", "1", "5");
    DeleteSetting(App, "Kijun", "1");
    EXPECT_EQ(GetSetting(App, "Kijun", "1", "-"), "-");
    EXPECT_EQ(GetSetting(App, "Kijun", "2", "-"), "4");
    DeleteSetting(App, "Kijun");
    EXPECT_EQ(GetSetting(App, "Kijun", "2", "-"), "-");
    EXPECT_EQ(GetSetting(App, "Keisan", "1", "-"), "5");
    EXPECT_NO_THROW(DeleteSetting(App, "Nothing", "x"));
}

TEST_F(SettingsTest, HandEditedListIsOneText) {
    const QString folder = dir.filePath("other");
    settings::setSettingsFolder(folder);
    SaveSetting(App, "deposit", "name", "x");
    QFile f(settings::settingsFile(App));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[deposit]\nname=a,b\n");
    f.close();
    EXPECT_EQ(GetSetting(App, "deposit", "name"), "a,b");
    settings::setSettingsFolder({});
}

TEST_F(SettingsTest, UnwritableFolderIsAnError) {
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings::setSettingsFolder(dir.filePath("file/sub"));  // a file stands where the folder should be
    EXPECT_THROW(SaveSetting(App, "Backup", "Folder", "x"), SettingsError);
    settings::setSettingsFolder({});
    EXPECT_THROW(SaveSetting(App, "", "Folder", "x"), SettingsError);
}
