// What another clerk of the group puts where a close writes its copies (a link to a file of
// their choosing, a pipe, a linked folder) is refused and named: nothing is written through it,
// nothing outside the data folder changes, and the month is not closed.
#include "app/Close.h"
#include "app/DataSwitch.h"
#include "close_fixture.h"
#include "platform/db/FileCopy.h"
#include "platform/db/Native.h"
#include "support/PlantedFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pelkan;
using namespace pelkan::app;

namespace {

struct PlantedClose : close_test::CloseFixture {
    QString outside;  // another user's folder: a private letter and an empty folder
    QList<CopyItem> items;
    void SetUp() override {
        CloseFixture::SetUp();
        outside = dir.path() + "/home-a/";
        test::plantFile(outside + "letter.txt", "A's own letter", 0600);
        QDir().mkpath(outside + "empty");
        items = {{&dbs().DbKyuyo, folder, "PELKAN.MDB", {}}, {&dbs().DbSyokuin, folder, "SYOKUIN.MDB", {}}, {&dbs().DbKihon, folder, "KIHON.MDB", {}}};
    }
    void link(const QString& target, const QString& at) { test::plantLink(target, at); }
};

TEST_F(PlantedClose, ALinkOrAnotherKindOfFileWhereACopyBelongsIsRefusedNamedAndNothingIsWritten) {
    const struct Case {
        const char* name;
        const char* sub;
        const char* planted;  // under the data folder
        const char* told;     // in the refusal
        std::function<void(PlantedClose&, const QString&)> plant;
    } cases[] = {
        {"the copy's part a link to a private file", "BackUp/", "BackUp/PELKAN.MDB.part", "PELKAN.MDB.part",
         [](PlantedClose& f, const QString& at) { f.link(f.outside + "letter.txt", at); }},
        {"the part a link to a file not there yet", "BackUp/", "BackUp/SYOKUIN.MDB.part", "SYOKUIN.MDB.part",
         [](PlantedClose& f, const QString& at) { f.link(f.outside + "new.txt", at); }},
        {"the copy itself a link", "BackUp/", "BackUp/KIHON.MDB", "KIHON.MDB",
         [](PlantedClose& f, const QString& at) { f.link(f.outside + "letter.txt", at); }},
        {"the part a pipe", "BackUp/", "BackUp/PELKAN.MDB.part", "PELKAN.MDB.part",
         [](PlantedClose&, const QString& at) { test::plantPipe(at); }},
        {"the copies' folder a link to another folder", "BackUp/", "BackUp", "BackUp",
         [](PlantedClose& f, const QString& at) { f.link(f.outside + "empty", at); }},
        {"a year folder's part a link", " 2023/", " 2023/PELKAN.MDB.part", "PELKAN.MDB.part",
         [](PlantedClose& f, const QString& at) { f.link(f.outside + "letter.txt", at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder + "BackUp").removeRecursively();
        QFile::remove(folder + "BackUp");
        QDir(folder + " 2023").removeRecursively();
        c.plant(*this, folder + c.planted);
        const auto before = test::treeOf(outside);
        const auto beside = test::treeOf(folder);
        try {
            CopyDatabases(items, c.sub);
            ADD_FAILURE() << "no refusal";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.told)) << e.what();
        }
        EXPECT_EQ(test::treeOf(outside), before);
        EXPECT_EQ(test::treeOf(folder), beside);  // nothing made beside the planted thing either
        EXPECT_TRUE(kyuyo().isOpen() && syokuin().isOpen() && dbs().DbKihon.isOpen());
    }
}

// The monthly close meets the link before it locks anything: the clerk is told its name and the
// month stays open.
TEST_F(PlantedClose, TheMonthlyCloseTellsTheLinkAndClosesNothing) {
    close_test::insert(kyuyo(), "給与マスター", {{"職員ID", 1}, {"有給残日数", 20}});
    close_test::insert(kyuyo(), "給与（月次）", {{"職員ID", 1}, {"計算月", 10}, {"計算区分", 0}});
    at(2023, 10);
    link(outside + "letter.txt", folder + "BackUp/PELKAN.MDB.part");
    const auto before = test::treeOf(outside);
    GetujiKousin(*menu);
    EXPECT_EQ(test::treeOf(outside), before);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.join("\n").contains("PELKAN.MDB.part")) << shown.join("\n").toStdString();
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 10);
}

}  // namespace

namespace {

// データの選択 opens a year folder only as this business's own: one holding code of another's is
// refused naming the file, one of another business is asked about first.
TEST_F(PlantedClose, TheDataSwitchAsksAboutAnotherBusinessAndRefusesAYearFolderWithCode) {
    at(2024, 5);
    CopyDatabases(items, yearArchiveSubFolder(2023));
    const QString year = folder + " 2023/";
    frmMenu::LastYearFolder = year;
    QStringList asked;
    int answer = 7;
    MenuServices::instance().askQuestion = [&](const QString& q) {
        asked << q;
        return answer;
    };
    auto& m = MenuServices::instance();
    const int target = previousYearTarget(sharedSettings().GenzaiNengetu);

    // This business's own year opens without a question.
    ASSERT_TRUE(m.switchData(target)) << shown.join("\n").toStdString();
    EXPECT_TRUE(asked.isEmpty()) << asked.join("\n").toStdString();
    asked.clear();
    ASSERT_TRUE(m.switchData(sharedSettings().GenzaiNengetu));

    test::plantSql(year + "PELKAN.MDB", "UPDATE [事業所データ] SET [事業所名] = '丙運輸'");
    EXPECT_FALSE(m.switchData(target));
    EXPECT_EQ(asked.join("\n"), QString("昨年のデータ:｢丙運輸｣と｢山田商店｣が違います\r\n強制に切り換えますがよろしいですか？"));
    EXPECT_EQ(QFileInfo(kyuyo().name()).absolutePath(), QDir::cleanPath(folder));
    answer = 6;
    EXPECT_TRUE(m.switchData(target));
    EXPECT_EQ(sharedSettings().JigyosyoMei, "丙運輸");
    ASSERT_TRUE(m.switchData(sharedSettings().GenzaiNengetu));
    LoadJigyosyoData();

    for (const char* sql : {"CREATE TRIGGER [消す] AFTER UPDATE ON [基本情報] BEGIN DELETE FROM [基本情報]; END",
                            "CREATE VIEW [見る] AS SELECT 1"}) {
        SCOPED_TRACE(sql);
        CopyDatabases(items, yearArchiveSubFolder(2023));
        test::plantSql(year + "SYOKUIN.MDB", sql);
        shown.clear();
        asked.clear();
        EXPECT_FALSE(m.switchData(target));
        EXPECT_TRUE(asked.isEmpty());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(year + "SYOKUIN.MDB") || shown[0].contains(QDir::cleanPath(year + "SYOKUIN.MDB")))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains("消す") || shown[0].contains("見る")) << shown[0].toStdString();
        EXPECT_EQ(QFileInfo(kyuyo().name()).absolutePath(), QDir::cleanPath(folder));
    }
}

}  // namespace
