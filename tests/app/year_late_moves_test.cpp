// The clerk's late moves past the closes, through the menu inside the frame: a late declaration
// and 年末調整計算 after December's close, in January after the yearly close, and in last year's
// data through データの選択; the December bonus typed again after its month's close; the restore of
// December's backup after the yearly close and the close made again. Every locked row is read
// before and after: no run rewrites what a close locked, and every refusal says so.
#include "app/Close.h"
#include "app/MDIFormTop.h"
#include "app/MenuModel.h"
#include "app/MenuServices.h"
#include "app/Startup.h"
#include "app/frmMenu.h"
#include "backup/BackupForms.h"
#include "backup/FormBackUp.h"
#include "bonus/BonusForms.h"
#include "bonus/FrmSho0.h"
#include "bonus/SyoyoScreen.h"
#include "close_copies.h"
#include "year_fixture.h"
#include "common/ArchiveGuard.h"
#include "common/Databases.h"
#include "common/FileHelpers.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "monthly/monthly_fixture.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"
#include "tax/TaxTables.h"
#include "support/FrameAndMenu.h"
#include "yearend/FormNenchoKeisan.h"
#include "yearend/YearendForms.h"
#include "yearend/input/FrmNen0.h"
#include "yearend/nencho_fixture.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <tuple>
#include <gtest/gtest.h>

using namespace pelkan;
using close_test::rowsOf;
using year_test::settle;
using pelkan::test::typeInto;

namespace {

struct LateMoves : year_test::YearInTheFrame {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(folders());
        test::openSharedDatabases(data, 202012);
        kyuyo().execute(QStringLiteral("UPDATE [事業所データ] SET [事業所名] = '北海商店', [賞与支給日１（月）] = 12, "
                                       "[賞与支給日１（日）] = 10, [年末調整区分] = 0"));
        for (int id : {1, 2}) {
            test::nencho_rows::staff(syokuin(), {.id = id, .sei = id == 1 ? QStringLiteral("山田") : QStringLiteral("鈴木")});
            kyuyo().execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [氏名], [有給残日数]) VALUES (?, ?, 10)"),
                            {id, QStringLiteral("職員%1").arg(id)});
            test::nencho_rows::months(kyuyo(), id, 1, 12, 300000, 40000, 6000);
            test::nencho_rows::bonus(kyuyo(), id, 12, 500000, 70000, 20000);
        }
        kyuyo().execute(QStringLiteral("UPDATE [賞与] SET [算定率] = 1.5"));
        ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
        ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2021, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
        loadSettings();
        // The bonus payslip's lines, as 各種登録 sets them.
        for (const auto& [m, name, keisan, kazei] : {std::tuple{1, "賞与", 1, 2}, {2, "支給合計", 93, 5}, {24, "社保合計", 93, 5},
                                                     {25, "課税対象", 93, 2}, {26, "所得税", 92, 3}, {27, "控除合計", 93, 5}})
            kyuyo().execute(QStringLiteral("UPDATE [賞与明細テーブル] SET [印刷明細項目名] = ?, [表示明細項目名] = ?, [計算区分] = ?, "
                                           "[課税区分] = ? WHERE [明細項目] = ?"),
                            {QString::fromUtf8(name), QString::fromUtf8(name), keisan, kazei, m});
        // The year-end difference on deduction line 18 of the layout's item count, the total on 19.
        const int base = GetMeisaiCount();
        kyuyo().execute(QStringLiteral("UPDATE [給与明細テーブル] SET [給与種別] = 4 WHERE [明細項目] = ?"), {base + 18});
        kyuyo().execute(QStringLiteral("UPDATE [給与明細テーブル] SET [計算区分] = 93, [課税区分] = 5 WHERE [明細項目] = ?"),
                        {base + 19});
        ASSERT_NO_FATAL_FAILURE(menuInTheFrame([] {
            bonus::registerForms();
            yearend::registerForms();
            backup::registerForms();
        }));
        app::MenuServices::instance().showRetirees = [](int) {};
        settle();
    }

    qint64 settled(int id) {
        return value(QStringLiteral("SELECT [控除18] FROM [給与（月次）] WHERE [職員ID] = ? AND [計算月] = 12"), {id}).toLongLong();
    }
    // 年末調整入力: the employee's 生命保険料控除 declared and saved (F10).
    void declare(int id, qint64 amount) {
        YearInTheFrame::declare(id == 1 ? QStringLiteral("山田") : QStringLiteral("鈴木"), id, amount);
    }
};

}  // namespace

TEST_F(LateMoves, NoRunRewritesALockedRowAndTheRestoreBehindAYearlyCloseHasAWayOn) {
    // December settled, then closed: its pay and bonus rows locked as its BackUp copy holds them.
    ASSERT_NO_FATAL_FAILURE(yearEnd());
    const qint64 december = settled(1);
    ASSERT_NE(december, 0) << toldText();
    told.clear();
    menu()->cmdkyu[5]->click();
    settle();
    ASSERT_EQ(told, QStringList{app::kAskMonthlyClose});
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM [賞与] WHERE [計算区分] <> True")).toInt(), 0);
    const QStringList locked = rowsOf(kyuyo(), QStringLiteral("給与（月次）"));
    const QStringList lockedBonus = rowsOf(kyuyo(), QStringLiteral("賞与"));

    // The December bonus typed again: the confirmed row takes no typing.
    told.clear();
    menu()->cmdsyo[0]->click();
    auto* b = opened<bonus::FrmSho0Base>();
    ASSERT_NE(b, nullptr) << toldText();
    ASSERT_TRUE(frameActive()) << activeName();
    typeInto(b->TxtId, QStringLiteral("1"));
    ASSERT_EQ(b->DispId->text(), QStringLiteral("1"));
    EXPECT_TRUE(b->TxtSantei->isReadOnly());
    EXPECT_TRUE(b->LblProblem->text().contains(bonus::kMsgKakuteiLocked)) << b->LblProblem->text().toStdString();
    typeInto(b->TxtSantei, QStringLiteral("3"));
    QTest::keyClick(b->TxtSantei, Qt::Key_F10);
    settle();
    EXPECT_EQ(rowsOf(kyuyo(), QStringLiteral("賞与")), lockedBonus);
    if (auto* open = opened<bonus::FrmSho0Base>()) open->parentWidget()->close();  // F10 closes it
    settle();

    // A late declaration after December's close: the year-end row takes it, December does not,
    // and the clerk is told the difference and where to settle it.
    ASSERT_NO_FATAL_FAILURE(declare(1, 50000));
    told.clear();
    ASSERT_NO_FATAL_FAILURE(yearEnd());
    EXPECT_EQ(rowsOf(kyuyo(), QStringLiteral("給与（月次）")), locked);
    EXPECT_EQ(close_test::differences(kyuyo().name(), data + QStringLiteral("BackUp/PELKAN.MDB")),
              QStringList{QStringLiteral("年調")});
    const qint64 after = value(QStringLiteral("SELECT [差引超過不足額] FROM [年調] WHERE [職員ID] = 1")).toLongLong();
    EXPECT_GT(after, -december);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().contains(QStringLiteral("2020年12月分の給与は月次更新で確定済のため"))) << toldText();
    EXPECT_TRUE(told.last().contains(QStringLiteral("2021年1月以降の給与"))) << toldText();
    EXPECT_TRUE(told.last().contains(QStringLiteral("（1）: 12月分の精算"))) << toldText();

    // December's backup, then the yearly close.
    const QString kept = root.filePath(QStringLiteral("backup"));
    QDir().mkpath(kept);
    ASSERT_NO_FATAL_FAILURE(backupDialog(1, kept));
    told.clear();
    menu()->CmdNen[6]->click();
    settle();
    ASSERT_EQ(sharedSettings().GenzaiNendo, 2021) << toldText();
    const QString archive = FindYearFolder(data, 2020);
    ASSERT_FALSE(archive.isEmpty());

    // 年末調整計算 in January: nothing of the year is paid yet; the rows that would go are named,
    // and on No none goes.
    const int nenchoRows = value(QStringLiteral("SELECT Count(*) FROM [年調]")).toInt();
    ASSERT_EQ(nenchoRows, 2);
    told.clear();
    yes = [](const QString& q) { return !q.contains(QStringLiteral("削除しますか？")); };
    ASSERT_NO_FATAL_FAILURE(yearEnd());
    EXPECT_EQ(told.filter(QStringLiteral("年調データの次の職員（2人）の行を削除します")).size(), 1) << toldText();
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM [年調]")).toInt(), nenchoRows);
    yes = [](const QString&) { return true; };

    // Last year's data through データの選択: typing is refused, saying why; the late declaration is
    // asked and its calculation too, and December stays as closed.
    told.clear();
    menu()->cmdhos[4]->click();
    settle();
    ASSERT_TRUE(ArchiveOpen()) << toldText();
    const QStringList archived = rowsOf(kyuyo(), QStringLiteral("給与（月次）"));
    EXPECT_EQ(archived, locked);
    try {
        kyuyo().execute(QStringLiteral("UPDATE [賞与] SET [算定率] = 3 WHERE [職員ID] = 1"));
        ADD_FAILURE() << "the archive's bonus took a write";
    } catch (const jet::JetError& e) {
        EXPECT_EQ(e.text(), ArchiveRefusal(2020));
    }
    EXPECT_EQ(rowsOf(kyuyo(), QStringLiteral("賞与")), lockedBonus);
    told.clear();
    ASSERT_NO_FATAL_FAILURE(declare(2, 60000));
    EXPECT_EQ(told.filter(AskArchiveDeclaration(2020)).size(), 1) << toldText();
    EXPECT_EQ(value(QStringLiteral("SELECT [生命保険控除] FROM [年調] WHERE [職員ID] = 2")).toLongLong(), 60000);
    told.clear();
    ASSERT_NO_FATAL_FAILURE(yearEnd());
    EXPECT_EQ(told.filter(AskArchiveCalculation(2020)).size(), 1) << toldText();
    EXPECT_TRUE(told.last().contains(QStringLiteral("（2）: 12月分の精算"))) << toldText();
    EXPECT_EQ(rowsOf(kyuyo(), QStringLiteral("給与（月次）")), locked);
    menu()->cmdhos[4]->click();
    settle();
    ASSERT_FALSE(ArchiveOpen());
    const QStringList archiveNencho = [&] {
        jet::Database a = jet::Database::open(archive + QStringLiteral("/PELKAN.MDB"), true);
        const QStringList r = rowsOf(a, QStringLiteral("年調"));
        jet::closeForGood(a);
        return r;
    }();

    // The restore of December's backup says the year was closed since; the close made again
    // puts the archive aside whole, named, and archives the year anew.
    told.clear();
    ASSERT_NO_FATAL_FAILURE(backupDialog(2, kept));
    const QStringList question = told.filter(QStringLiteral("を復元します"));
    ASSERT_EQ(question.size(), 1) << toldText();
    EXPECT_TRUE(question[0].contains(QStringLiteral("2020年は、このバックアップの後に年次更新されています"))) << question[0].toStdString();
    EXPECT_TRUE(question[0].endsWith(QStringLiteral("\r\nよろしいですか？"))) << question[0].toStdString();
    ASSERT_EQ(sharedSettings().GenzaiNendo, 2020) << toldText();
    ASSERT_TRUE(menu()->CmdNen[6]->isEnabled());
    EXPECT_EQ(rowsOf(kyuyo(), QStringLiteral("給与（月次）")), locked);
    told.clear();
    menu()->CmdNen[6]->click();
    settle();
    ASSERT_EQ(sharedSettings().GenzaiNendo, 2021) << toldText();
    const QStringList aside = QDir(data).entryList({QStringLiteral(" 2020 退避 *")}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1) << toldText();
    EXPECT_EQ(told.filter(QStringLiteral("'%1'").arg(QDir::toNativeSeparators(QDir::cleanPath(data + aside[0])))).size(), 1)
        << toldText();
    {
        jet::Database a = jet::Database::open(data + aside[0] + QStringLiteral("/PELKAN.MDB"), true);
        EXPECT_EQ(rowsOf(a, QStringLiteral("年調")), archiveNencho);
        jet::closeForGood(a);
    }
    EXPECT_EQ(FindYearFolder(data, 2020), archive);
}
