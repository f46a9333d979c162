// The batch attendance registration killed right after it said it has ended: a process of its
// own runs the batch from the menu inside the frame and kills itself by SIGKILL as soon as the
// dialog reads 「一括登録を終了しました」; the rows it leaves must hold every employee.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/FrmKyuyoAuto.h"
#include "monthly/KyuyoAuto.h"
#include "monthly/MonthlyForms.h"
#include "monthly_fixture.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "support/DeadWriter.h"
#include "support/EntryCheckDialogs.h"
#include "support/KillSwitch.h"
#include "tax/TaxTables.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>

using namespace pelkan;
using namespace pelkan::monthly;
namespace entry = pelkan::test::entry;

namespace {

const char* const kChildFolder = "PELKAN_BATCH_KILL_FOLDER";
const qint32 kStaff[] = {7, 8, 9};

// The run inside the child, in the folder the parent gave it.
class KyuyoAutoKilledChild : public pelkan::test::MonthlyDb {
protected:
    void SetUp() override {
        const QString folder = qEnvironmentVariable(kChildFolder);
        if (folder.isEmpty())
            GTEST_SKIP() << "run by KyuyoAutoKill in a process of its own";
        pelkan::test::openSharedDatabases(folder, 202104);
        sharedSettings() = SharedSettings{};
        LoadJigyosyoData();
        LoadWageRates();
        LoadTankaJoken();
        smallLayout();
        ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
        staff(7, QStringLiteral("月給"), 0);
        fullMaster(7, 250000);
        staff(8, QStringLiteral("日給"), 1);
        fullMaster(8, 12000);
        staff(9, QStringLiteral("最後"), 0);
        fullMaster(9, 280000);
        processingMonth(2021, 4);
        ui::setMsgBoxHook([](const ui::MsgBoxRequest& r) { return int(r.buttons == ui::MsgButtons::YesNo ? ui::vbYes : ui::vbOK); });
        menu = entry::menuOfMonth(entry::menuMonth(2021, 4, 24), monthly::registerForms);
        ASSERT_NE(menu, nullptr);
    }

    app::frmMenu* menu = nullptr;
};

}  // namespace

TEST(KyuyoAutoKill, EveryRowIsStoredWhenTheRunIsKilledRightAfterItsLastMessage) {
    if (!qEnvironmentVariableIsEmpty(kChildFolder))
        GTEST_SKIP();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const pelkan::test::ChildRun child =
        pelkan::test::runTestsInAChild(kChildFolder, dir.path(), QStringLiteral("KyuyoAutoKilledChild.*"));
    const QString& out = child.output;
    ASSERT_TRUE(child.finished) << out.toStdString();
    ASSERT_EQ(child.status, QProcess::CrashExit) << out.toStdString();  // killed, not ended
    ASSERT_TRUE(out.contains(QStringLiteral("batch ended, killing"))) << out.toStdString();

    jet::Database kyuyo = jet::Database::open(dir.filePath(QStringLiteral("pelkan.mdb")), true);
    for (qint32 id : kStaff) {
        const QVariant v = kyuyo.scalar(QStringLiteral("SELECT [勤怠1] FROM [給与（月次）] WHERE [職員ID] = ? AND [計算月] = 4"), {id});
        EXPECT_FALSE(jet::isNull(v)) << id;
        EXPECT_DOUBLE_EQ(v.toDouble(), 20.0) << id;
    }
}

TEST_F(KyuyoAutoKilledChild, RunsTheBatchAndIsKilledRightAfterItsLastMessage) {
    const auto [s, d] = entry::batchFromMenu<FrmKyu0_Parent, FrmKyuyoAuto>(menu->cmdkyu[0], 5);  // 一括登録
    ASSERT_NE(d, nullptr);
    d->TxtNisu->setText(QStringLiteral("20"));
    d->TxtJikan->setText(QStringLiteral("160"));
    // The first look after the message, before anything else the clerk could do.
    const auto watch = pelkan::test::killWhen([d] { return d->LblHelp->text() == kHelpDone; }, "batch ended, killing");
    d->CmdRun->click();
    for (int i = 0; i < 6000; ++i)
        QTest::qWait(5);
    FAIL() << "the batch never said it had ended";
}
