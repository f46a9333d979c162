// The batch attendance registration through the real windows: while it runs the screen shows the
// employee being done; when it ends, every box of the screen shows the row of the employee shown
// last, as its model holds it, before the screen takes input again.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/FrmKyuyoAuto.h"
#include "monthly/KyuyoAuto.h"
#include "monthly/MonthlyForms.h"
#include "monthly_fixture.h"
#include "platform/ui/MessageBox.h"
#include "support/EntryCheckDialogs.h"

#include <QApplication>
#include <QTest>

using namespace pelkan;
using namespace pelkan::monthly;
namespace entry = pelkan::test::entry;

namespace {

class KyuyoAutoWindow : public pelkan::test::MonthlyDb {
protected:
    void SetUp() override {
        MonthlyDb::SetUp();
        smallLayout();
        for (int id = 1; id <= 6; ++id) {
            staff(id, QStringLiteral("月給"), 0);
            fullMaster(id, 200000 + id * 10000);
        }
        processingMonth(2021, 4);
        ui::setMsgBoxHook([](const ui::MsgBoxRequest& r) {
            return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbYes) : int(ui::vbOK);
        });
        menu = entry::menuOfMonth(entry::menuMonth(2021, 4, 24), monthly::registerForms);
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        MonthlyDb::TearDown();
    }

    app::frmMenu* menu = nullptr;
};

}  // namespace

TEST_F(KyuyoAutoWindow, ShowsWhoIsBeingDoneAndEveryBoxOfTheLastAtTheEnd) {
    menu->cmdkyu[0]->click();
    FrmKyu0_Parent* s = entry::inTheFrame<FrmKyu0_Parent>();
    ASSERT_NE(s, nullptr);
    s->KeyFunc_Click(5);  // 一括登録
    QApplication::processEvents();
    FrmKyuyoAuto* d = entry::inTheFrame<FrmKyuyoAuto>();
    ASSERT_NE(d, nullptr);
    d->TxtNisu->setText(QStringLiteral("20"));
    d->TxtJikan->setText(QStringLiteral("100"));
    QStringList seen;  // the employee numbers shown while the batch ran
    entry::runBatch(d, [&seen, s] {
        if (!s->DispId->text().isEmpty() && (seen.isEmpty() || seen.last() != s->DispId->text())) seen << s->DispId->text();
    });
    ASSERT_EQ(d->LblHelp->text(), kHelpDone);
    EXPECT_GE(seen.size(), 2) << seen.join(u' ').toStdString();
    // The screen's boxes are those of the employee it shows once the batch is over: the same as
    // when that employee is shown afresh.
    ASSERT_TRUE(s->isEnabled());
    const QString last = s->DispId->text();
    ASSERT_EQ(last.toInt(), 6);  // the last of the list
    QStringList atTheEnd;
    for (int i = 1; i <= 7; ++i) atTheEnd << s->TxtKekka[i]->text();
    EXPECT_FALSE(atTheEnd.join(QString()).isEmpty());
    s->KeyFunc_Click(0);  // 先頭移動
    s->KeyFunc_Click(3);  // 最終移動: the employee the batch ended on
    ASSERT_EQ(s->DispId->text().toInt(), last.toInt());
    QStringList afresh;
    for (int i = 1; i <= 7; ++i) afresh << s->TxtKekka[i]->text();
    EXPECT_EQ(atTheEnd, afresh);
}
