#include "common/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;

namespace {

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CommonFileHelpers, NameParts) {
    const struct {
        const char* path;
        const char* fileName;
        const char* baseName;
        const char* parent;
    } cases[] = {
        {"/data/kyuyo/pelkan.mdb", "pelkan.mdb", "pelkan", "/data/kyuyo"},
        {"/data/kyuyo/backup.2019.mdb", "backup.2019.mdb", "backup.2019", "/data/kyuyo"},
        {"/data/kyuyo/", "kyuyo", "kyuyo", "/data"},
        {"/data", "data", "data", "/"},
        {"給与.mdb", "給与.mdb", "給与", ""},
        {"/", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(FileNameOf(path), QString::fromUtf8(c.fileName));
        EXPECT_EQ(BaseNameOf(path), QString::fromUtf8(c.baseName));
        EXPECT_EQ(ParentFolderOf(path), QString::fromUtf8(c.parent));
    }
    EXPECT_EQ(JoinPath(QStringLiteral("/data/"), QStringLiteral("pelkan.mdb")), QStringLiteral("/data/pelkan.mdb"));
    EXPECT_EQ(JoinPath(QStringLiteral("/data"), QStringLiteral("pelkan.mdb")), QStringLiteral("/data/pelkan.mdb"));
    EXPECT_EQ(JoinPath(QStringLiteral("/data/"), QStringLiteral("/BackUp/")), QStringLiteral("/data/BackUp/"));
}

TEST(CommonFileHelpers, ExistenceAndFolders) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString file = JoinPath(tmp.path(), QStringLiteral("a.txt"));
    writeFile(file, "x");
    EXPECT_TRUE(ExistFile(file));
    EXPECT_FALSE(ExistFolder(file));
    EXPECT_TRUE(ExistFolder(tmp.path()));
    EXPECT_FALSE(ExistFile(tmp.path()));
    EXPECT_FALSE(ExistFile(QString()));

    EXPECT_EQ(FolderPathOf(tmp.path() + QStringLiteral("/./")), QDir::cleanPath(tmp.path()));
    EXPECT_EQ(FolderPathOf(JoinPath(tmp.path(), QStringLiteral("missing"))), QString());
    EXPECT_EQ(FolderPathOf(file), QString());
}

TEST(CommonFileHelpers, CopyFileIfExist) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString src = JoinPath(tmp.path(), QStringLiteral("src.mdb"));
    const QString dst = JoinPath(tmp.path(), QStringLiteral("dst.mdb"));
    const QString missing = JoinPath(tmp.path(), QStringLiteral("missing.mdb"));

    EXPECT_FALSE(CopyFileIfExist(missing, dst, true));
    EXPECT_FALSE(QFile::exists(dst));

    writeFile(src, "new");
    EXPECT_TRUE(CopyFileIfExist(src, dst, false));
    EXPECT_EQ(readFile(dst), QByteArray("new"));

    writeFile(dst, "old");
    EXPECT_FALSE(CopyFileIfExist(src, dst, false));
    EXPECT_EQ(readFile(dst), QByteArray("old"));
    EXPECT_TRUE(CopyFileIfExist(src, dst, true));
    EXPECT_EQ(readFile(dst), QByteArray("new"));

    // Into a folder named with a trailing separator; into a folder that does not exist.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("BackUp")));
    EXPECT_TRUE(CopyFileIfExist(src, JoinPath(tmp.path(), QStringLiteral("BackUp/")), false));
    EXPECT_EQ(readFile(JoinPath(tmp.path(), QStringLiteral("BackUp/src.mdb"))), QByteArray("new"));
    EXPECT_FALSE(CopyFileIfExist(src, JoinPath(tmp.path(), QStringLiteral("none/x.mdb")), true));
    // Onto itself.
    EXPECT_FALSE(CopyFileIfExist(src, src, true));
    EXPECT_EQ(readFile(src), QByteArray("new"));
}

TEST(CommonFileHelpers, FindExecutablePathFollowsTheDesktopDefault) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString config = JoinPath(tmp.path(), QStringLiteral("config"));
    const QString data = JoinPath(tmp.path(), QStringLiteral("data"));
    QDir().mkpath(config);
    QDir().mkpath(JoinPath(data, QStringLiteral("applications")));
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME"), oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());

    const QString log = JoinPath(tmp.path(), QStringLiteral("GinkoLog.txt"));
    EXPECT_EQ(FindExecutablePath(QStringLiteral("GinkoLog.txt"), tmp.path()), QString());  // no file
    writeFile(log, "log");
    writeFile(JoinPath(config, QStringLiteral("mimeapps.list")),
              "[Default Applications]\ntext/plain=missing.desktop;viewer.desktop;\n");
    const QString program = JoinPath(tmp.path(), QStringLiteral("viewer"));
    writeFile(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(JoinPath(data, QStringLiteral("applications/viewer.desktop")),
              "[Desktop Entry]\nType=Application\nExec=" + program.toUtf8() + " %f\n");
    EXPECT_EQ(FindExecutablePath(QStringLiteral("GinkoLog.txt"), tmp.path()), program);

    for (const auto& [name, old] : {std::pair{"XDG_CONFIG_HOME", oldConfig}, std::pair{"XDG_DATA_HOME", oldData}}) {
        if (old.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, old);
    }
}

}  // namespace
