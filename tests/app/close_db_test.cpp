// The monthly and the yearly close on delivered databases.
#include "app/Close.h"
#include "platform/db/Native.h"
#include "app/DataSwitch.h"
#include "close_fixture.h"
#include "platform/db/UseLock.h"
#include "support/DeadWriter.h"
#include "support/ProgressWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

using namespace pelkan;
using namespace pelkan::app;
using close_test::insert;

namespace {

struct MonthlyClose : close_test::CloseFixture {
    void SetUp() override {
        CloseFixture::SetUp();
        kyuyo().execute("UPDATE [勤怠登録テーブル] SET [勤怠種別] = 5 WHERE [勤怠項目番号] = 5");
        for (int id : {1, 2}) insert(kyuyo(), "給与マスター", {{"職員ID", id}, {"有給残日数", 20}});
    }
    // A row of the month: paid leave taken in 勤怠5, the remainder.
    void row(int id, int month, double taken, double remain) {
        insert(kyuyo(), "給与（月次）",
               {{"職員ID", id}, {"計算月", month}, {"計算区分", 0}, {"勤怠5", taken}, {"有給残日数", remain}});
    }
    QVariant locked(int id, int month) {
        return value("SELECT [計算区分] FROM [給与（月次）] WHERE [職員ID] = ? AND [計算月] = ?", {id, month});
    }
    QVariant master(int id, const QString& col) {
        return value("SELECT [" + col + "] FROM [給与マスター] WHERE [職員ID] = ?", {id});
    }
};

TEST_F(MonthlyClose, CarriesLeaveLocksRowsAdvancesAndCopies) {
    at(2023, 10);
    row(1, 10, 1.5, 8.5);
    row(2, 10, 2, 10);
    row(3, 10, 3, 4);  // no pay master: neither carried nor locked
    row(1, 9, 7, 7);   // another month stays as it is
    // The month's bonus is locked with it, whatever its input mode; another month's is not.
    insert(kyuyo(), "賞与", {{"職員ID", 1}, {"計算月", 10}, {"計算区分", 1}});
    insert(kyuyo(), "賞与", {{"職員ID", 3}, {"計算月", 10}, {"計算区分", 0}});
    insert(kyuyo(), "賞与", {{"職員ID", 1}, {"計算月", 7}, {"計算区分", 0}});
    QDir().mkpath(folder + "BackUp");
    QFile old(folder + "BackUp/PELKAN.MDB");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old copy");
    old.close();

    GetujiKousin(*menu);

    EXPECT_EQ(shown, QStringList());
    EXPECT_DOUBLE_EQ(master(1, "10月有給使用数").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(master(1, "有給残日数").toDouble(), 8.5);
    EXPECT_DOUBLE_EQ(master(2, "10月有給使用数").toDouble(), 2);
    EXPECT_DOUBLE_EQ(master(2, "有給残日数").toDouble(), 10);
    EXPECT_TRUE(master(1, "9月有給使用数").isNull());
    EXPECT_EQ(locked(1, 10).toInt(), -1);
    EXPECT_EQ(locked(2, 10).toInt(), -1);
    EXPECT_EQ(locked(3, 10).toInt(), 0);
    EXPECT_EQ(locked(1, 9).toInt(), 0);
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 11);
    EXPECT_FALSE(value("SELECT [年次更新] FROM [事業所データ]").toBool());
    EXPECT_EQ(sharedSettings().GenzaiGetu, 11);
    EXPECT_FALSE(test::progressWindowOpen());
    EXPECT_TRUE(kyuyo().isOpen() && syokuin().isOpen() && dbs().DbKihon.isOpen());
    EXPECT_FALSE(menu->CmdNen[6]->isEnabled());

    // The copies hold the state after the close, and open.
    for (const char* name : {"PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"})
        EXPECT_TRUE(QFileInfo::exists(folder + "BackUp/" + name)) << name;
    EXPECT_EQ(QDir(folder + "BackUp").entryList(QDir::Files).size(), 3);
    jet::Database copy = jet::Database::open(folder + "BackUp/PELKAN.MDB", true);
    EXPECT_EQ(copy.scalar("SELECT [現在月] FROM [事業所データ]").toInt(), 11);
    for (jet::Database* db : {&kyuyo(), &copy})
        EXPECT_EQ(db->scalar("SELECT Count(*) FROM [賞与] WHERE [計算区分] = True").toInt(), 2);
    EXPECT_EQ(value("SELECT [計算区分] FROM [賞与] WHERE [計算月] = 7").toInt(), 0);
    for (const char* name : {"SYOKUIN.MDB", "KIHON.MDB"})
        EXPECT_NO_THROW(jet::Database::open(folder + "BackUp/" + name, true).tableNames()) << name;
}

TEST_F(MonthlyClose, DecemberMarksTheYearInsteadOfAdvancing) {
    at(2023, 12);
    row(1, 12, 1, 5);
    GetujiKousin(*menu);
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 12);
    EXPECT_TRUE(value("SELECT [年次更新] FROM [事業所データ]").toBool());
    EXPECT_DOUBLE_EQ(master(1, "12月有給使用数").toDouble(), 1);
    EXPECT_TRUE(sharedSettings().NenjiKousinFlag);
    EXPECT_TRUE(menu->CmdNen[6]->isEnabled());
}

TEST_F(MonthlyClose, AMonthWithoutRowsOnlySaysSo) {
    at(2023, 10);
    row(1, 9, 1, 5);
    GetujiKousin(*menu);
    EXPECT_EQ(shown, QStringList{kMsgNoMonthRows});
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 10);
    EXPECT_FALSE(QFileInfo::exists(folder + "BackUp"));
    EXPECT_FALSE(test::progressWindowOpen());
}

TEST_F(MonthlyClose, AFailureHalfWayLeavesEverythingAsBefore) {
    at(2023, 10);
    row(1, 10, 1.5, 8.5);
    row(2, 10, 2, 10);
    // The second employee's lock fails after the first has been carried and locked.
    ASSERT_NO_THROW(jet::executeNative(kyuyo(), "CREATE TRIGGER fail_second BEFORE UPDATE ON [給与（月次）] WHEN OLD.[職員ID] = 2 "
                                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    GetujiKousin(*menu);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("月次更新に失敗しました。データは更新前の状態のままです。")) << shown[0].toStdString();
    EXPECT_TRUE(master(1, "10月有給使用数").isNull());
    EXPECT_DOUBLE_EQ(master(1, "有給残日数").toDouble(), 20);
    EXPECT_EQ(locked(1, 10).toInt(), 0);
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 10);
    EXPECT_EQ(sharedSettings().GenzaiGetu, 10);
    EXPECT_FALSE(QFileInfo::exists(folder + "BackUp"));
    EXPECT_FALSE(test::progressWindowOpen());
    EXPECT_FALSE(kyuyo().inTransaction());
}

// From the menu's button: the progress window counts the copies of the closed month; 中止 there
// rolls the whole close back, the month's rows, the month and the old copies as before it.
TEST_F(MonthlyClose, ProgressCountsTheCopiesAndStopRollsTheCloseBack) {
    at(2023, 10);
    row(1, 10, 1.5, 8.5);
    row(2, 10, 2, 10);
    QDir().mkpath(folder + "BackUp");
    QFile old(folder + "BackUp/PELKAN.MDB");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old copy");
    old.close();
    const QString title = "メッセージダイアログ";
    {
        test::ProgressWatch watch;
        watch.stopAt(1);
        menu->cmdkyu[5]->click();
        ASSERT_TRUE(watch.stopped());
        EXPECT_TRUE(watch.showed(title, "1 / 3")) << watch.listing().toStdString();
        EXPECT_TRUE(watch.shown.first().contains(kMsgMonthlyRunning)) << watch.listing().toStdString();
    }
    ASSERT_EQ(shown, QStringList{"月次更新を中止しました（控え 1 / 3 まで作成）。データは更新前の状態のままです。"});
    EXPECT_TRUE(master(1, "10月有給使用数").isNull());
    EXPECT_DOUBLE_EQ(master(1, "有給残日数").toDouble(), 20);
    EXPECT_EQ(locked(1, 10).toInt(), 0);
    EXPECT_EQ(locked(2, 10).toInt(), 0);
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 10);
    EXPECT_EQ(sharedSettings().GenzaiGetu, 10);
    EXPECT_FALSE(kyuyo().inTransaction());
    EXPECT_EQ(QDir(folder + "BackUp").entryList(QDir::Files), QStringList{"PELKAN.MDB"});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old copy");
    old.close();
    EXPECT_FALSE(test::progressWindowOpen());

    // Run again to its end, the count through the last copy.
    shown.clear();
    {
        test::ProgressWatch watch;
        menu->cmdkyu[5]->click();
        EXPECT_TRUE(watch.showed(title, "3 / 3")) << watch.listing().toStdString();
    }
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(locked(1, 10).toInt(), -1);
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 11);
    EXPECT_EQ(QDir(folder + "BackUp").entryList(QDir::Files).size(), 3);
}

struct YearlyClose : close_test::CloseFixture {
    void SetUp() override {
        CloseFixture::SetUp();
        for (int id : {1, 2}) insert(kyuyo(), "給与マスター", {{"職員ID", id}, {"前年末課税対象額", 123}});
        for (int m = 1; m <= 12; ++m)
            insert(kyuyo(), "給与（月次）", {{"職員ID", 1}, {"計算月", m}, {"課税対象額", 300000}});
        insert(kyuyo(), "給与（月次）", {{"職員ID", 2}, {"計算月", 1}});  // no taxable amount at all
        insert(kyuyo(), "賞与", {{"職員ID", 1}, {"計算月", 7}, {"課税対象額", 500000}});
        for (int id : {1, 9})  // 9 has no pay master: its year-end row keeps its amounts
            insert(kyuyo(), "年調", {{"職員ID", id}, {"年調", "調整済"}, {"前職総支給額", 1000}, {"年税額", 2000},
                                     {"介護医療保険料", 3000}, {"非課税備考", "通勤"}, {"年調区分", 1}});
        insert(kyuyo(), "T_月次パスワード", {{"処理月", 12}, {"パスワード", "1234"}});
    }
    QVariant nencho(int id, const QString& col) {
        return value("SELECT [" + col + "] FROM [年調] WHERE [職員ID] = ?", {id});
    }
};

TEST_F(YearlyClose, TotalsClearsAdvancesAndArchives) {
    at(2023, 12, true);
    NenjiKousin(*menu);

    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(value("SELECT [前年末課税対象額] FROM [給与マスター] WHERE [職員ID] = 1").toInt(), 4100000);
    EXPECT_EQ(value("SELECT [前年末課税対象額] FROM [給与マスター] WHERE [職員ID] = 2").toInt(), 0);
    EXPECT_EQ(count("給与（月次）"), 0);
    EXPECT_EQ(count("賞与"), 0);
    EXPECT_EQ(count("T_月次パスワード"), 0);
    for (const char* c : {"前職総支給額", "年税額", "介護医療保険料", "年調区分"}) EXPECT_EQ(nencho(1, c).toInt(), 0) << c;
    EXPECT_TRUE(nencho(1, "非課税備考").isNull());
    EXPECT_EQ(nencho(1, "年調").toString(), "調整済");
    EXPECT_EQ(nencho(9, "前職総支給額").toInt(), 1000);
    EXPECT_EQ(nencho(9, "非課税備考").toString(), "通勤");
    EXPECT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2024);
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 1);
    EXPECT_FALSE(value("SELECT [年次更新] FROM [事業所データ]").toBool());
    EXPECT_EQ(sharedSettings().GenzaiNengetu, 202401);
    EXPECT_EQ(sharedSettings().DataNengetu, 202401);
    EXPECT_EQ(retireeLists, 0);
    EXPECT_FALSE(test::progressWindowOpen());
    EXPECT_FALSE(menu->CmdNen[6]->isEnabled());

    // The archive holds the year as it was, and the switch finds it.
    const QString archive = FindYearFolder(dir.path(), 2023);
    ASSERT_FALSE(archive.isEmpty());
    EXPECT_EQ(QFileInfo(archive).fileName(), " 2023");
    jet::Database old = jet::Database::open(archive + "/pelkan.mdb", true);
    EXPECT_EQ(old.scalar("SELECT Count(*) FROM [給与（月次）]").toInt(), 13);
    EXPECT_EQ(old.scalar("SELECT [現在年度] FROM [事業所データ]").toInt(), 2023);
    EXPECT_TRUE(menu->cmdhos[4]->isVisibleTo(menu.get()));
    EXPECT_EQ(menu->cmdhos[4]->text(), "2023年データ");
}

// The year's taxable pay carried into the pay master is the exact sum of the amounts as stored
// (a file may hold fractions of a yen), rounded once to the yen with a half to the even
// neighbour. Summed in binary floating point and rounded to the yen, 3 and 4 would be a yen off
// each way (7,659,668.500000002 → 7,659,669; 8,382,303.499999999 → 8,382,303).
TEST_F(YearlyClose, EachEmployeesTaxablePayIsTheExactSumToTheYen) {
    const struct {
        int id;
        QStringList months;  // 課税対象額 of January, February, … as stored
        const char* bonus;   // of the July bonus; none: no bonus row
        qint64 carried;
    } cases[] = {
        {3,
         {"430880.99", "669406.82", "699752.7", "396229.67", "531422.69", "958330.66", "528134.77", "760566.74",
          "422709.57", "416575.16", "630912.56", "714746.17"},
         "500000",
         7659668},  // 7,659,668.50: the even yen
        {4,
         {"553216.67", "979894.95", "635116.91", "745338.65", "732612.6", "888901.47", "771182.13", "494676.81",
          "810889.97", "408234.65", "934246.47", "427992.22"},
         nullptr,
         8382304},  // 8,382,303.50: the even yen
        // The largest total the column holds: twelve of 178,956,970.6249 = 2,147,483,647.4988.
        {5, QStringList(12, "178956970.6249"), nullptr, 2147483647},
        // A bonus alone, its fraction under a half.
        {6, {}, "1000000.4999", 1000000},
    };
    for (const auto& c : cases) {
        insert(kyuyo(), "給与マスター", {{"職員ID", c.id}, {"前年末課税対象額", 123}});
        // Written past the engine's whole-number field, as another program may have left them.
        for (int m = 0; m < c.months.size(); ++m)
            jet::executeNative(kyuyo(), QStringLiteral("INSERT INTO [給与（月次）] ([職員ID], [計算月], [課税対象額]) VALUES (%1, %2, %3)")
                                            .arg(c.id)
                                            .arg(m + 1)
                                            .arg(c.months[m]));
        if (c.bonus)
            jet::executeNative(kyuyo(), QStringLiteral("INSERT INTO [賞与] ([職員ID], [計算月], [課税対象額]) VALUES (%1, 7, %2)")
                                            .arg(c.id)
                                            .arg(QString::fromLatin1(c.bonus)));
    }
    at(2023, 12, true);
    NenjiKousin(*menu);
    EXPECT_EQ(shown, QStringList());
    for (const auto& c : cases)
        EXPECT_EQ(value("SELECT [前年末課税対象額] FROM [給与マスター] WHERE [職員ID] = ?", {c.id}).toLongLong(), c.carried)
            << c.id;
    EXPECT_EQ(value("SELECT [前年末課税対象額] FROM [給与マスター] WHERE [職員ID] = 1").toInt(), 4100000);
}

TEST_F(YearlyClose, TheRetireeListOnlyWhenSomeoneRetired) {
    insert(syokuin(), "基本情報", {{"職員ID", 1}, {"名字", "山田"}, {"名前", "太郎"}, {"退職年月日", "未定"}});
    at(2023, 12, true);
    NenjiKousin(*menu);
    EXPECT_EQ(retireeLists, 0);

    syokuin().execute("UPDATE [基本情報] SET [退職年月日] = '2023/3/31'");
    at(2024, 12, true);
    NenjiKousin(*menu);
    EXPECT_EQ(retireeLists, 1);
    EXPECT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2025);
}

TEST_F(YearlyClose, TheNewYearsTaxTablesAreInstalled) {
    at(2019, 12, true);
    installed.clear();
    NenjiKousin(*menu);
    EXPECT_EQ(installed, QStringList({"CreateZeihyo2020"}));
    // 2019 is taxed by the 2017 set, which the close makes sure of beside the 2020 set.
    at(2018, 12, true);
    installed.clear();
    NenjiKousin(*menu);
    EXPECT_EQ(installed, QStringList({"CreateZeihyo2017", "CreateZeihyo2020"}));

    // A failing installer of such a year ends the program after its message.
    int quit = 0;
    MenuServices::instance().closeWorkspaceAndQuit = [&] { ++quit; };
    MenuServices::instance().runInstaller = [](const QString&) { throw std::runtime_error("disk full"); };
    at(2014, 12, true);
    NenjiKousin(*menu);
    EXPECT_EQ(quit, 1);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), "2015年の税表登録に失敗しました。\n\rハルモの再起動後、再登録を行います。");
}

TEST_F(YearlyClose, AMissingImportFileIsAFailedRegistrationInTheYearsThatNeedIt) {
    // The test program's folder holds no import files, so the new year's tables stay missing.
    MenuServices::instance().runInstaller = realInstaller;
    int quit = 0;
    MenuServices::instance().closeWorkspaceAndQuit = [&] { ++quit; };
    const struct {
        int from;
        bool ends;
    } cases[] = {{2015, true}, {2016, false}, {2019, true}};
    for (const auto& c : cases) {
        quit = 0;
        shown.clear();
        at(c.from, 12, true);
        NenjiKousin(*menu);
        EXPECT_EQ(quit, c.ends ? 1 : 0) << c.from;
        const QString failed = QStringLiteral("%1年の税表登録に失敗しました。\n\rハルモの再起動後、再登録を行います。").arg(c.from + 1);
        EXPECT_EQ(shown.contains(failed), c.ends) << c.from << " " << shown.join(" / ").toStdString();
    }
}

TEST_F(YearlyClose, AFailureHalfWayLeavesEverythingAsBefore) {
    // The second employee's total does not fit the column: found after the first is written.
    insert(kyuyo(), "給与（月次）", {{"職員ID", 2}, {"計算月", 2}, {"課税対象額", 2000000000}});
    insert(kyuyo(), "賞与", {{"職員ID", 2}, {"計算月", 7}, {"課税対象額", 2000000000}});
    at(2023, 12, true);
    NenjiKousin(*menu);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("年次更新に失敗しました。データは更新前の状態のままです。")) << shown[0].toStdString();
    EXPECT_EQ(value("SELECT [前年末課税対象額] FROM [給与マスター] WHERE [職員ID] = 1").toInt(), 123);
    EXPECT_EQ(count("給与（月次）"), 14);
    EXPECT_EQ(count("賞与"), 2);
    EXPECT_EQ(count("T_月次パスワード"), 1);
    EXPECT_EQ(nencho(1, "年税額").toInt(), 2000);
    EXPECT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2023);
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 12);
    EXPECT_EQ(sharedSettings().GenzaiNengetu, 202312);
    EXPECT_TRUE(kyuyo().isOpen() && syokuin().isOpen() && dbs().DbKihon.isOpen());
    EXPECT_FALSE(test::progressWindowOpen());
}

// Another clerk with one of the databases open: the close is refused and changes nothing, no
// archive included; once that clerk has closed it, the close runs.
TEST_F(YearlyClose, RefusedWhileAnotherClerkHasTheDataOpen) {
    at(2023, 12, true);
    for (const char* file : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) {
        SCOPED_TRACE(file);
        shown.clear();
        jet::Database other = jet::Database::open(folder + file);
        NenjiKousin(*menu);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(kMsgYearlyInUse)) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QString(file) + "' は他のユーザーが使用中です。（フォルダ '" + folder + "'）"))
            << shown[0].toStdString();
        EXPECT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2023);
        EXPECT_EQ(count("給与（月次）"), 13);
        EXPECT_TRUE(FindYearFolder(dir.path(), 2023).isEmpty());
        EXPECT_TRUE(kyuyo().isOpen() && syokuin().isOpen() && dbs().DbKihon.isOpen());
        EXPECT_FALSE(test::progressWindowOpen());
        EXPECT_TRUE(other.isOpen());
    }
    shown.clear();
    NenjiKousin(*menu);
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2024);
    EXPECT_FALSE(FindYearFolder(dir.path(), 2023).isEmpty());
    // The close let the data go again: another clerk opens them.
    EXPECT_NO_THROW(jet::Database::open(folder + "pelkan.mdb").close());
}

// Another workstation's program was killed in the middle of a save into each database: the
// close plays the journal back into its file before it archives the file, so the archive's
// copies are whole and hold the year as it was.
TEST_F(YearlyClose, TheHotJournalOfADeadWriterIsPlayedBackBeforeTheArchive) {
    at(2023, 12, true);
    for (const char* file : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"})
        ASSERT_TRUE(test::killWriterInTheMiddleOfASave(folder + file)) << file;
    NenjiKousin(*menu);
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2024);
    const QString archive = FindYearFolder(dir.path(), 2023);
    ASSERT_FALSE(archive.isEmpty());
    for (const char* file : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(test::integrityOf(archive + "/" + file), "ok 0");
        EXPECT_EQ(test::integrityOf(folder + file), "ok 0");
        EXPECT_FALSE(QFile::exists(folder + file + "-journal"));
    }
    jet::Database old = jet::Database::open(archive + "/pelkan.mdb", true);
    EXPECT_EQ(old.scalar("SELECT Count(*) FROM [給与（月次）]").toInt(), 13);
}

// A use-lock file that another user left (mode 0644): the close of a clerk who is another user
// replaces it once nobody holds it; where the folder keeps it (sticky), the message names it
// and its owner and nothing is changed.
TEST_F(YearlyClose, ALockFileOfAnotherUserIsReplacedOrNamed) {
    at(2023, 12, true);
    if (::geteuid() != 0) GTEST_SKIP() << "needs another user: run as root";
    test::shareWithEveryone(folder);
    for (const char* file : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"})
        ASSERT_EQ(::chown(QFile::encodeName(folder + file).constData(), test::kOtherUser, test::kOtherUser), 0);
    test::closeSharedDatabases();
    jet::closeParkedConnections();
    const QString lock = folder + "syokuin.mdb-lock";
    QFile made(lock);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    ::chmod(QFile::encodeName(lock).constData(), 0644);
    auto closeAsOther = [&] {
        return test::asAnotherClerk([&] {
            Databases& d = dbs();
            d.DbKyuyo = d.workspace.openDatabase(folder + "pelkan.mdb");
            d.DbSyokuin = d.workspace.openDatabase(folder + "syokuin.mdb");
            d.DbKihon = d.workspace.openDatabase(folder + "kihon.mdb");
            shown.clear();
            NenjiKousin(*menu);
            const int year = value("SELECT [現在年度] FROM [事業所データ]").toInt();
            if (year == 2024 && shown.isEmpty()) return 0;
            const QString named = kMsgYearlyRefused + "ロックファイル 'syokuin.mdb-lock' はほかのユーザー（root）のファイルで、書き込みできません。";
            return year == 2023 && shown.size() == 1 && shown[0].startsWith(named) ? 1 : 2;
        });
    };
    ::chmod(QFile::encodeName(dir.path()).constData(), 01777);
    EXPECT_EQ(closeAsOther(), 1);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    EXPECT_EQ(closeAsOther(), 0);
    Databases& d = dbs();
    d.DbKyuyo = d.workspace.openDatabase(folder + "pelkan.mdb");
    d.DbSyokuin = d.workspace.openDatabase(folder + "syokuin.mdb");
    d.DbKihon = d.workspace.openDatabase(folder + "kihon.mdb");
    EXPECT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2024);
}

// Every reader of the processing month agrees after each close and the switch to the earlier
// year and back: the settings, the menu's view of them, the heading and the open data's row.
TEST_F(YearlyClose, TheProcessingMonthAgreesThroughClosesAndTheSwitch) {
    auto agrees = [&](int current, int open) {
        SCOPED_TRACE(testing::Message() << current << " / " << open);
        const SharedSettings& s = sharedSettings();
        const MenuSettings m = MenuServices::instance().settings();
        EXPECT_EQ(s.GenzaiNengetu, current);
        EXPECT_EQ(m.GenzaiNengetu, current);
        // An earlier year's data is marked by its year (the switch's target month), not its month.
        const int data = current == open ? open : open / 100 * 100 + current % 100;
        EXPECT_EQ(s.DataNengetu, data);
        EXPECT_EQ(m.DataNengetu, data);
        EXPECT_EQ(NengetuOf(s.SyoriDate), open);
        EXPECT_EQ(NengetuOf(m.SyoriDate), open);
        EXPECT_EQ(s.GenzaiNendo * 100 + s.GenzaiGetu, open);
        EXPECT_EQ(s.Title1, ProcessingMonthHeading(QDate(open / 100, open % 100, 1)));
        EXPECT_EQ(value("SELECT [現在年度] * 100 + [現在月] FROM [事業所データ]").toInt(), open);
    };
    at(2023, 11);
    GetujiKousin(*menu);
    agrees(202312, 202312);
    GetujiKousin(*menu);  // December marks the year instead of advancing
    agrees(202312, 202312);
    NenjiKousin(*menu);
    agrees(202401, 202401);
    ASSERT_EQ(shown, QStringList());

    frmMenu::LastYearFolder = FindYearFolder(dir.path(), 2023);
    ASSERT_FALSE(frmMenu::LastYearFolder.isEmpty());
    menu->cmdhos[4]->click();
    agrees(202401, 202312);
    menu->cmdhos[4]->click();
    agrees(202401, 202401);
}

}  // namespace

// The yearly close counts its archive and its employees and offers no 中止: the archive is
// written before the year's transaction, and what follows the commit belongs to the new year.
TEST_F(YearlyClose, ProgressCountsTheArchiveAndTheEmployeesWithoutAStop) {
    at(2023, 12, true);
    const QString title = "メッセージダイアログ";
    {
        test::ProgressWatch watch;
        watch.stopAt(1);
        menu->CmdNen[6]->click();
        EXPECT_FALSE(watch.stopped());
        EXPECT_TRUE(watch.refused());
        EXPECT_TRUE(watch.showed(title, "3 / 3")) << watch.listing().toStdString();
        EXPECT_TRUE(watch.showed(title, "2 / 2")) << watch.listing().toStdString();
    }
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(value("SELECT [前年末課税対象額] FROM [給与マスター] WHERE [職員ID] = 1").toInt(), 4100000);
    EXPECT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2024);
    EXPECT_FALSE(test::progressWindowOpen());
}
