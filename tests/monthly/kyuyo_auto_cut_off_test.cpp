// The batch attendance registration cut off in the middle (the program killed after two of four
// employees, as by a crash or a power loss): the next opening of the batch dialog says after how
// many of how many employees, and of which month, the last run stopped, once.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "common/BatchRunNote.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/FrmKyuyoAuto.h"
#include "monthly/MonthlyForms.h"
#include "monthly_fixture.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "support/DeadWriter.h"
#include "support/EntryCheckDialogs.h"
#include "support/KillSwitch.h"
#include "tax/TaxTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace pelkan;
using namespace pelkan::monthly;
namespace entry = pelkan::test::entry;

namespace {

const char* const kChildFolder = "PELKAN_BATCH_CUT_FOLDER";

class KyuyoAutoCutOff : public pelkan::test::MonthlyDb {
protected:
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        MonthlyDb::TearDown();
    }
    // The program started on folder: its databases made anew with four employees of April 2021,
    // or (again) those it holds; then the menu.
    void prepare(const QString& folder, bool again = false) {
        pelkan::test::closeSharedDatabases();
        sharedSettings() = SharedSettings{};
        if (again) {
            const QString f = folder + u'/';
            Databases& d = dbs();
            d.DbKyuyo = d.workspace.openDatabase(f + QStringLiteral("pelkan.mdb"));
            d.DbSyokuin = d.workspace.openDatabase(f + QStringLiteral("syokuin.mdb"));
            d.DbKihon = d.workspace.openDatabase(f + QStringLiteral("kihon.mdb"));
            SharedSettings& s = sharedSettings();
            s.KyuyoIniFolder = s.KyuyoDbFolder = s.SyokuinDbFolder = s.KihonDbFolder = f;
            LoadJigyosyoData();
            LoadWageRates();
            LoadTankaJoken();
        } else {
            pelkan::test::openSharedDatabases(folder, 202104);  // the data folders, as start-up sets them
            LoadJigyosyoData();
            LoadWageRates();
            LoadTankaJoken();
            smallLayout();
            ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
            for (int id : {7, 8, 9, 10}) {
                staff(id, QStringLiteral("職員%1").arg(id), 0);
                fullMaster(id, 250000 + id);
            }
            processingMonth(2021, 4);
        }
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            told << r.text;
            return int(r.buttons == ui::MsgButtons::YesNo ? ui::vbYes : ui::vbOK);
        });
        menu = entry::menuOfMonth(entry::menuMonth(2021, 4, 24), monthly::registerForms);
        ASSERT_NE(menu, nullptr);
    }
    // How many employees the note of the run going on says are stored.
    static int noted(const QString& folder) {
        QFile f(QDir(folder).filePath(QStringLiteral("一括登録_給与.run")));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return QString::fromUtf8(f.readAll()).split(u'\n').value(3).toInt();
    }

    // In the child: the program on the child's folder and its batch dialog from the menu, its
    // boxes filled.
    FrmKyuyoAuto* batchInTheChild() {
        prepare(qEnvironmentVariable(kChildFolder));
        FrmKyuyoAuto* d = entry::batchFromMenu<FrmKyu0_Parent, FrmKyuyoAuto>(menu->cmdkyu[0], 5).second;  // 一括登録
        EXPECT_NE(d, nullptr);
        if (d) {
            d->TxtNisu->setText(QStringLiteral("20"));
            d->TxtJikan->setText(QStringLiteral("160"));
        }
        return d;
    }
    static void waitToBeKilled() {
        for (int i = 0; i < 6000; ++i)
            QTest::qWait(5);
        FAIL() << "the batch never stored two employees";
    }

    app::frmMenu* menu = nullptr;
    QStringList told;
};

}  // namespace

// Inside the child: the batch run from the menu, killed by SIGKILL once two employees are stored.
TEST_F(KyuyoAutoCutOff, ChildRunsTheBatchAndIsKilledAfterTwo) {
    if (qEnvironmentVariableIsEmpty(kChildFolder))
        GTEST_SKIP() << "run by TheNextOpeningOfTheDialogSaysWhereTheRunStopped in a process of its own";
    FrmKyuyoAuto* d = batchInTheChild();
    ASSERT_NE(d, nullptr);
    const QString folder = qEnvironmentVariable(kChildFolder);
    const auto watch = pelkan::test::killWhen([folder] { return noted(folder) >= 2; }, "two stored, killing");
    d->CmdRun->click();
    waitToBeKilled();
}

// Inside the child: the same run killed the moment the second employee's row is committed,
// while the third is still to be shown.
TEST_F(KyuyoAutoCutOff, ChildRunsTheBatchAndIsKilledAtTheSecondCommit) {
    if (qEnvironmentVariableIsEmpty(kChildFolder))
        GTEST_SKIP() << "run by TheNextOpeningOfTheDialogSaysWhereTheRunStopped in a process of its own";
    FrmKyuyoAuto* d = batchInTheChild();
    ASSERT_NE(d, nullptr);
    d->CmdRun->click();
    // Made after the run's own watch, so told after it.
    int saved = 0;
    const RowSavedWatch kill([&saved] {
        if (++saved < 2)
            return;
        std::fputs("two stored, killing\n", stdout);
        std::fflush(stdout);
        ::kill(::getpid(), SIGKILL);
    });
    waitToBeKilled();
}

TEST_F(KyuyoAutoCutOff, TheNextOpeningOfTheDialogSaysWhereTheRunStopped) {
    if (!qEnvironmentVariableIsEmpty(kChildFolder))
        GTEST_SKIP();
    for (const char* killed : {"ChildRunsTheBatchAndIsKilledAfterTwo", "ChildRunsTheBatchAndIsKilledAtTheSecondCommit"}) {
        SCOPED_TRACE(killed);
        QTemporaryDir cut;
        ASSERT_TRUE(cut.isValid());
        const pelkan::test::ChildRun child = pelkan::test::runTestsInAChild(
            kChildFolder, cut.path(), QStringLiteral("KyuyoAutoCutOff.") + QString::fromLatin1(killed));
        const QString& out = child.output;
        ASSERT_TRUE(child.finished) << out.toStdString();
        ASSERT_EQ(child.status, QProcess::CrashExit) << out.toStdString();  // killed, not ended
        ASSERT_TRUE(out.contains(QStringLiteral("two stored, killing"))) << out.toStdString();
        {
            // What the note says is what is stored: two whole rows, the others none.
            jet::Database k = jet::Database::open(QDir(cut.path()).filePath(QStringLiteral("pelkan.mdb")), true);
            EXPECT_EQ(k.scalar(QStringLiteral("SELECT Count(*) FROM [給与（月次）] WHERE [計算月] = 4 AND [勤怠1] = 20")).toInt(), 2);
            k.close();
        }

        // The next start of the program on the same data folder, and its batch dialog.
        prepare(cut.path(), true);
        for (int opening = 0; opening < 2; ++opening) {
            SCOPED_TRACE(opening);
            told.clear();
            const auto [s, d] = entry::batchFromMenu<FrmKyu0_Parent, FrmKyuyoAuto>(menu->cmdkyu[0], 5);
            ASSERT_NE(d, nullptr);
            QTest::qWait(20);
            const QStringList cutOff = told.filter(QStringLiteral("前回の一括登録"));
            if (opening == 0) {
                ASSERT_EQ(cutOff.size(), 1) << told.join(u'|').toStdString();
                EXPECT_TRUE(cutOff[0].startsWith(QStringLiteral("前回の一括登録（2021年4月分 給与）は、4人中2人まで登録したところで中断しています")))
                    << cutOff[0].toStdString();
            } else {
                EXPECT_TRUE(cutOff.isEmpty()) << "told once";
            }
            d->close();
            s->close();
            QApplication::processEvents();
        }
        app::MDIFormTop::unload();
    }
}

// A run that ends, whether done or stopped by the clerk, leaves nothing to be told.
TEST_F(KyuyoAutoCutOff, ARunThatEndsLeavesNoNote) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    prepare(folder.path());
    const auto [s, d] = entry::batchFromMenu<FrmKyu0_Parent, FrmKyuyoAuto>(menu->cmdkyu[0], 5);
    ASSERT_NE(d, nullptr);
    d->TxtNisu->setText(QStringLiteral("20"));
    d->TxtJikan->setText(QStringLiteral("160"));
    bool seen = false;
    ASSERT_TRUE(entry::runBatch(d, [&] { seen = seen || noted(folder.path()) >= 0; }));
    EXPECT_TRUE(seen) << "the run keeps its note while it goes on";
    EXPECT_EQ(noted(folder.path()), -1);
    EXPECT_EQ(TakeCutOffRun(folder.path(), QStringLiteral("給与")), QString());
}
