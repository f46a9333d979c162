// The closes on data the program grew itself: the monthly close whose own writes grow the file
// leaves a BackUp copy that is whole and holds the committed data row by row; a month or a year
// closed already is not closed again (its typed-back processing month aside); the yearly close
// takes last year's year-end results out of the new year, whose documents then print none.
#include "app/Close.h"
#include "app/DataSwitch.h"
#include "app/SchemaUpgrade.h"
#include "app/frmMenu.h"
#include "close_copies.h"
#include "close_fixture.h"
#include "ledgers/rules/GensenSokatu.h"
#include "ledgers/rules/Ledgers.h"
#include "platform/db/FileCopy.h"
#include "platform/db/Native.h"
#include "platform/shell/Files.h"
#include "platform/shell/HeldFile.h"
#include "support/DeadWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

using namespace pelkan;
using namespace pelkan::app;
using close_test::bytesOf;
using close_test::differences;
using close_test::insert;

namespace {

constexpr int kEmployees = 400;

qint64 pragma(jet::Database& db, const char* sql) {
    return jet::queryNative(db, QString::fromLatin1(sql)).value(0).value(0).toLongLong();
}

struct GrownClose : close_test::CloseFixture {
    // A business of kEmployees, October open, written row by row as the screens save them.
    void SetUp() override {
        CloseFixture::SetUp();
        at(2023, 10);
        kyuyo().execute("UPDATE [勤怠登録テーブル] SET [勤怠種別] = 5 WHERE [勤怠項目番号] = 5");
        jet::Transaction tx(kyuyo());
        for (int id = 1; id <= kEmployees; ++id) {
            insert(kyuyo(), "給与マスター", {{"職員ID", id}, {"有給残日数", 20}});
            for (int m = 9; m <= 10; ++m)
                insert(kyuyo(), "給与（月次）",
                       {{"職員ID", id}, {"計算月", m}, {"計算区分", m == 9 ? -1 : 0}, {"勤怠5", 1}, {"有給残日数", 19},
                        {"支給1", 250000 + id}, {"控除1", 12000 + id}, {"課税対象額", 230000 + id}, {"所得税", 5000 + id}});
        }
        tx.commit();
    }
};

TEST_F(GrownClose, AMonthWhoseCloseGrowsTheFileLeavesAWholeCopyOfTheCommittedData) {
    // Grown by its own saves: no page of the file is free for the close to reuse.
    ASSERT_EQ(pragma(kyuyo(), "PRAGMA freelist_count"), 0);
    const qint64 before = pragma(kyuyo(), "PRAGMA page_count");
    GetujiKousin(*menu);
    ASSERT_EQ(shown, QStringList());
    EXPECT_GT(pragma(kyuyo(), "PRAGMA page_count"), before);  // the lock made the rows longer
    EXPECT_EQ(value("SELECT Count(*) FROM [給与（月次）] WHERE [計算区分] = True").toInt(), 2 * kEmployees);
    EXPECT_EQ(value("SELECT [10月有給使用数] FROM [給与マスター] WHERE [職員ID] = 7").toDouble(), 1.0);
    EXPECT_EQ(differences(kyuyo().name(), folder + "BackUp/PELKAN.MDB"), QStringList());
    EXPECT_EQ(differences(syokuin().name(), folder + "BackUp/SYOKUIN.MDB"), QStringList());
    EXPECT_EQ(differences(dbs().DbKihon.name(), folder + "BackUp/KIHON.MDB"), QStringList());

    // November closes on the copy's heels: the file grows again, the copy follows.
    {
        jet::Transaction tx(kyuyo());
        for (int id = 1; id <= kEmployees; ++id)
            insert(kyuyo(), "給与（月次）", {{"職員ID", id}, {"計算月", 11}, {"計算区分", 0}, {"勤怠5", 2}, {"有給残日数", 17}, {"支給1", 260000 + id}});
        tx.commit();
    }
    GetujiKousin(*menu);
    ASSERT_EQ(shown, QStringList());
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 12);
    EXPECT_EQ(differences(kyuyo().name(), folder + "BackUp/PELKAN.MDB"), QStringList());
}

// Another clerk's start sweeps away a half-written copy that nobody holds: the close holds each of
// its copies at every write and sync, also where the engine writes the pages itself.
TEST_F(GrownClose, EachCopyIsHeldWhileItIsWritten) {
    int steps = 0;
    QStringList unheld;
    shell::fileFaultHook() = [&](shell::FileStep, const QString& path) {
        if (path.endsWith(".part")) {
            ++steps;
            if (!shell::heldByWriter(path) && !unheld.contains(path)) unheld << path;
        }
        return 0;
    };
    GetujiKousin(*menu);
    shell::fileFaultHook() = {};
    ASSERT_EQ(shown, QStringList());
    EXPECT_GT(steps, 0);
    EXPECT_EQ(unheld, QStringList());
    EXPECT_EQ(differences(kyuyo().name(), folder + "BackUp/PELKAN.MDB"), QStringList());
}

// The processing month typed back to a month that is closed: the close says so and changes
// nothing, the carry since (a pay master's remainder corrected) and the last copies stand.
TEST_F(GrownClose, AClosedMonthIsNotClosedAgain) {
    GetujiKousin(*menu);
    ASSERT_EQ(shown, QStringList());
    kyuyo().execute("UPDATE [給与マスター] SET [有給残日数] = 1 WHERE [職員ID] = 1");
    const QByteArray copy = bytesOf(folder + "BackUp/PELKAN.MDB");
    at(2023, 10);
    GetujiKousin(*menu);
    EXPECT_EQ(shown, QStringList({kMsgMonthClosed.arg(10)}));
    EXPECT_EQ(value("SELECT [有給残日数] FROM [給与マスター] WHERE [職員ID] = 1").toDouble(), 1.0);
    EXPECT_EQ(value("SELECT [現在月] FROM [事業所データ]").toInt(), 10);
    EXPECT_EQ(bytesOf(folder + "BackUp/PELKAN.MDB"), copy);

    // A row added to the closed month since is carried and locked alone.
    insert(kyuyo(), "給与マスター", {{"職員ID", 9001}, {"有給残日数", 10}});
    insert(kyuyo(), "給与（月次）", {{"職員ID", 9001}, {"計算月", 10}, {"計算区分", 0}, {"勤怠5", 2}, {"有給残日数", 8}});
    shown.clear();
    GetujiKousin(*menu);
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(value("SELECT [有給残日数] FROM [給与マスター] WHERE [職員ID] = 1").toDouble(), 1.0);
    EXPECT_EQ(value("SELECT [有給残日数] FROM [給与マスター] WHERE [職員ID] = 9001").toDouble(), 8.0);
    EXPECT_EQ(value("SELECT [計算区分] FROM [給与（月次）] WHERE [職員ID] = 9001").toInt(), -1);
}

struct YearClose : close_test::CloseFixture {
    void SetUp() override {
        CloseFixture::SetUp();
        insert(kyuyo(), "給与マスター", {{"職員ID", 1}, {"有給残日数", 20}});
        for (int m = 1; m <= 12; ++m)
            insert(kyuyo(), "給与（月次）", {{"職員ID", 1}, {"計算月", m}, {"計算区分", -1}, {"課税対象額", 300000}, {"所得税", 6000}});
    }
    QByteArray archive() {
        QByteArray all;
        for (const QString n : {"PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"}) all += bytesOf(folder + " 2023/" + n.toLower());
        return all;
    }
};

// A year typed back (or restored) after its close: the second close asks; on No it keeps the
// archive and changes nothing, on Yes the archive is put aside whole, named, and the year closed
// again.
TEST_F(YearClose, AYearWithAnArchiveIsClosedAgainOnlyWithTheArchivePutAside) {
    at(2023, 12, true);
    NenjiKousin(*menu);
    ASSERT_EQ(shown, QStringList());
    const QByteArray kept = archive();
    ASSERT_NE(kept, QByteArray());
    insert(kyuyo(), "給与（月次）", {{"職員ID", 1}, {"計算月", 1}, {"計算区分", -1}, {"課税対象額", 310000}});
    at(2023, 12, true);
    const QString own = QDir::toNativeSeparators(QDir::cleanPath(folder + " 2023"));
    QStringList asked;
    auto& m = app::MenuServices::instance();
    m.askYesNo = [&](const QString& q) {
        asked << q;
        return 7;
    };
    NenjiKousin(*menu);
    ASSERT_EQ(asked, QStringList{kAskYearArchivedAside.arg(2023).arg(own)});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], kMsgYearArchived.arg(2023).arg(own));
    EXPECT_EQ(archive(), kept);
    EXPECT_EQ(count("給与（月次）"), 1);
    EXPECT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2023);

    shown.clear();
    m.askYesNo = [](const QString&) { return 6; };
    NenjiKousin(*menu);
    EXPECT_EQ(value("SELECT [現在年度] FROM [事業所データ]").toInt(), 2024);
    const QStringList aside = QDir(folder).entryList({" 2023 退避 *"}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    ASSERT_EQ(shown, QStringList{kMsgYearArchiveAside.arg(2023).arg(QDir::toNativeSeparators(QDir::cleanPath(folder + aside[0])))});
    QByteArray before;
    for (const char* n : {"PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"}) before += bytesOf(folder + aside[0] + "/" + QString::fromLatin1(n).toLower());
    EXPECT_EQ(before, kept);
    EXPECT_NE(archive(), kept);  // the year as closed again
    EXPECT_EQ(FindYearFolder(folder, 2023), QDir::cleanPath(folder + " 2023"));
}

// Last year's year-end results leave the new year's rows with the close: the new year's
// breakdown carries no adjustment, and its December settles nothing of last year's.
TEST_F(YearClose, TheNewYearCarriesNoYearEndResultOfTheOld) {
    QVariantMap row = {{"職員ID", 1}, {"氏名", "山田　太郎"}, {"年調", "調整"}, {"打出区分", 0}};
    for (const QString& c : nenchoResultColumns())
        if (kyuyo().hasField("年調", c)) row[c] = 12345;
    row["差引超過不足額"] = 36922;
    row["差引年税額"] = 50000;
    insert(kyuyo(), "年調", row);
    auto january = [&] {
        ledgers::fillSokatuUtiwake(kyuyo(), ledgers::LedgerContext::fromSettings(), ledgers::Scope::Whole);
        return kyuyo().scalar("SELECT [超過額] FROM [印刷用源泉総括表] WHERE [計算月] = 1 AND [給与・賞与] = 0");
    };
    at(2023, 12, true);
    ASSERT_EQ(january().toLongLong(), 36922);  // the year's own adjustment

    NenjiKousin(*menu);
    ASSERT_EQ(shown, QStringList());
    for (const QString& c : nenchoClearedColumns() + nenchoResultColumns())
        if (kyuyo().hasField("年調", c)) {
            EXPECT_EQ(value("SELECT [" + c + "] FROM [年調]").toLongLong(), 0) << c.toStdString();
        }
    EXPECT_EQ(value("SELECT [氏名] FROM [年調]").toString(), "山田　太郎");
    const QVariant excess = january();
    EXPECT_TRUE(excess.isNull() || excess.toLongLong() == 0) << excess.toString().toStdString();
    std::map<int, QString> formulas;
    EXPECT_EQ(ledgers::CalcSasihikiZeigaku(kyuyo(), ledgers::LedgerContext::fromSettings(), 0, 12, 7000, QString(),
                                           ledgers::Scope::Whole, formulas),
              7000);
}

// The archive a yearly close kept with the sums of an earlier layout: opened through データの選択
// it gets this version's layout, and a value the layout cannot hold is told with its database,
// table and column, the switch then going back to the current data.
TEST_F(YearClose, AnArchiveOpenedIsBroughtUpToThisVersion) {
    at(2023, 12, true);
    NenjiKousin(*menu);
    ASSERT_EQ(shown, QStringList());
    const QString archive = FindYearFolder(dir.path(), 2023);
    ASSERT_FALSE(archive.isEmpty());
    auto older = [&](const QVariant& sum) {
        jet::Database a = jet::Database::open(archive + "/pelkan.mdb");
        a.alterField("印刷用源泉総括表", jet::fieldOf("総支給額", jet::FieldType::Double));
        a.execute("DELETE FROM [印刷用源泉総括表]");
        a.execute("INSERT INTO [印刷用源泉総括表] ([計算月], [総支給額]) VALUES (1, ?)", {sum});
        jet::closeForGood(a);
    };
    older(2400000000.0);
    frmMenu::LastYearFolder = archive;
    menu->cmdhos[4]->click();
    ASSERT_EQ(shown, QStringList());
    ASSERT_EQ(QFileInfo(kyuyo().name()).absolutePath(), archive);
    EXPECT_EQ(kyuyo().tableDef("印刷用源泉総括表").field("総支給額")->type, jet::FieldType::Currency);
    EXPECT_EQ(value("SELECT [総支給額] FROM [印刷用源泉総括表]").toLongLong(), 2400000000LL);
    menu->cmdhos[4]->click();
    ASSERT_EQ(QFileInfo(kyuyo().name()).absolutePath() + "/", folder);

    older(1e300);
    menu->cmdhos[4]->click();
    ASSERT_EQ(shown.size(), 1);
    for (const QString named : {"pelkan.mdb", "印刷用源泉総括表", "総支給額", "オーバーフローしました。"})
        EXPECT_TRUE(shown[0].contains(named)) << named.toStdString() << "\n" << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QDir::toNativeSeparators(archive + "/"))) << shown[0].toStdString();
    EXPECT_EQ(QFileInfo(kyuyo().name()).absolutePath() + "/", folder);
}

}  // namespace
