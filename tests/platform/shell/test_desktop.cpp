#include "platform/shell/Desktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan::shell;

namespace {
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// A desktop of its own: XDG folders in a temporary folder with one text viewer installed.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"})
            saved << qMakePair(QByteArray(v), qgetenv(v));
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", dir.filePath("etc").toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        // The system's MIME database stays reachable behind the test's own folder.
        qputenv("XDG_DATA_DIRS", (dir.filePath("share") + ":/usr/local/share:/usr/share").toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        viewer = dir.filePath("bin/viewer");
        writeFile(viewer, "#!/bin/sh\n", true);
        writeFile(dir.filePath("share/applications/viewer.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=\"" + viewer.toUtf8() + "\" --view %f\n");
        writeFile(dir.filePath("share/applications/other.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %U\n");
        writeFile(dir.filePath("config/mimeapps.list"),
                  "[Default Applications]\ntext/plain=missing.desktop;viewer.desktop;\n"
                  "[Added Associations]\ntext/csv=other.desktop;\n");
        log = dir.filePath("work/GinkoLog.txt");
        writeFile(log, "エラー一覧\r\n");
    }
    void TearDown() override {
        for (const auto& [k, v] : saved) v.isNull() ? qunsetenv(k.constData()) : qputenv(k.constData(), v);
    }
    QTemporaryDir dir;
    QList<QPair<QByteArray, QByteArray>> saved;
    QString viewer, log;
};
}  // namespace

TEST_F(DesktopTest, RegisteredProgramOfAFile) {
    EXPECT_EQ(mimeTypeOf(log), "text/plain");
    EXPECT_EQ(defaultDesktopEntryFromFiles("text/plain"), "viewer.desktop");  // an uninstalled entry is passed over
    EXPECT_EQ(findExecutableFor("GinkoLog.txt", dir.filePath("work")), viewer);
    EXPECT_EQ(openCommandFor(log), (QStringList{viewer, "--view", log}));
    // A type without an association of its own takes its parent's (text/x-log is text/plain).
    EXPECT_EQ(defaultDesktopEntryFromFiles("text/x-log"), "viewer.desktop");
    EXPECT_EQ(defaultDesktopEntryFromFiles("text/csv"), "other.desktop");
    EXPECT_EQ(defaultDesktopEntryFromFiles("application/x-pelkan-nothing"), "");
    EXPECT_EQ(findExecutableFor("missing.txt", dir.filePath("work")), "");  // the file must exist
}

TEST_F(DesktopTest, AssociationsOfTheSystemCacheAndRemovals) {
    writeFile(dir.filePath("share/applications/mimeinfo.cache"), "[MIME Cache]\napplication/x-pelkan-test=other.desktop;\n");
    EXPECT_EQ(defaultDesktopEntryFromFiles("application/x-pelkan-test"), "other.desktop");
    writeFile(dir.filePath("config/mimeapps.list"), "[Removed Associations]\napplication/x-pelkan-test=other.desktop;\n");
    EXPECT_EQ(defaultDesktopEntryFromFiles("application/x-pelkan-test"), "");
}

TEST_F(DesktopTest, ShortcutFiles) {
    const QString app = dir.filePath("Pelkan App.desktop");
    ASSERT_TRUE(writeDesktopShortcut(app, "ハルモ", viewer, "給与計算", dir.filePath("work")));
    QFile f(app);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("Type=Application\n"));
    EXPECT_TRUE(text.contains("Name=ハルモ\n"));
    EXPECT_TRUE(text.contains("Comment=給与計算\n"));
    EXPECT_TRUE(text.contains("Exec=\"" + viewer + "\"\n"));
    EXPECT_TRUE(text.contains("Path=" + dir.filePath("work") + "\n"));
    EXPECT_TRUE(QFileInfo(app).isExecutable());

    const QString doc = dir.filePath("log.desktop");
    ASSERT_TRUE(writeDesktopShortcut(doc, "Log", log, "", ""));
    QFile g(doc);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QString docText = QString::fromUtf8(g.readAll());
    EXPECT_TRUE(docText.contains("Type=Link\n"));
    EXPECT_TRUE(docText.contains("URL=file://" + log + "\n"));
    EXPECT_FALSE(writeDesktopShortcut(dir.filePath("no/folder/x.desktop"), "x", viewer, "", ""));
}
