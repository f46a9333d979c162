// Two clerks on one employee's row of the pay master's lists (the paid-leave list and the pay-raise
// list): clerk A types into the list the pay master screen opens inside the frame, clerk B writes
// the same employee's column over a connection of her own. Whoever writes second is told, naming
// the employee as the list shows him, and chooses; nothing either typed is lost without a word.
#include "frame_paymaster.h"
#include "staff/FrmSyokyu.h"
#include "staff/FrmYukyu.h"
#include "support/EntryCheck.h"
#include "support/TwoClerks.h"

#include <QLineEdit>
#include <QTableView>
#include <functional>
#include <optional>

using namespace pelkan;
using namespace Qt::StringLiterals;
namespace entry = pelkan::test::entry;
using frame_test::settle;
using test::GridAct;
using test::GridClerk;

namespace {

struct TwoClerksLists : frame_test::PayMasterFrame {
    bool seeTheirs = false;
    QStringList othersQuestions() const { return test::othersQuestions(messages); }
};

TEST_F(TwoClerksLists, TheSecondWriteOfAnEmployeesRowIsToldNamingHimAndTheClerkChooses) {
    paymaster::FrmTou1_Parent* pm = payMasterOfThree();
    ASSERT_NE(pm, nullptr);
    dbs().DbKyuyo.execute("UPDATE [給与マスター] SET [氏名] = '青木 太郎' WHERE [職員ID] = 1");
    ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
        messages << r.text;
        if (r.text.contains(u"他の画面または他のパソコンから"_s)) return seeTheirs ? int(ui::vbYes) : int(ui::vbNo);
        return ui::buttonAnswers(r.buttons).first();
    });
    // A list opened by its key of the pay master screen: the grid, the employee's first row.
    struct List {
        const char* what, *form;
        std::function<QTableView*()> open;
        QString field;
        int column;
        QString typedByA, typedByB, named;
    };
    const List lists[] = {
        {"pay raises", "FrmSyokyu",
         [&]() -> QTableView* {
             pm->KeyFunc_Click(5);  // F6
             auto* w = qobject_cast<staff::FrmSyokyu*>(OpenedForm("FrmSyokyu"));
             return w ? w->DBGrid1 : nullptr;
         },
         u"新本給"_s, 6, u"250000"_s, u"260000"_s, u"昇給者一覧の「1　青木 太郎」"_s},
        {"paid leave", "FrmYukyu",
         [&]() -> QTableView* {
             pm->KeyFunc_Click(6);  // F7
             auto* w = qobject_cast<staff::FrmYukyu*>(OpenedForm("FrmYukyu"));
             if (!w) return nullptr;
             dbs().DbKyuyo.execute("UPDATE [給与マスター] SET [有給付与更新月] = 7");
             w->TextTuki->setText(u"7"_s);
             w->CommandJisseki->click();
             settle();
             return w->DBGrid1;
         },
         u"有給日数"_s, 2, u"10"_s, u"12"_s, u"有給更新一覧の「1　青木 太郎」"_s},
    };
    const auto run = [&](const List& l, const test::GridWriteCase& c) {
        dbs().DbKyuyo.execute(u"UPDATE [給与マスター] SET [%1] = 0 WHERE [職員ID] = 1"_s.arg(l.field));
        QTableView* view = l.open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->model()->index(0, 0).data(Qt::EditRole).toString(), u"1"_s);
        GridClerk b(dbs().DbKyuyo.name(), u"給与マスター"_s, {{l.field, {}, {}}}, u"職員ID"_s);
        const int bRow = b.grid->rowOfKey(1);
        ASSERT_GE(bRow, 0);
        seeTheirs = c.seeTheirs;
        b.seesTheirs = c.seeTheirs;
        messages.clear();
        const auto actA = [&] {
            QLineEdit* editor = entry::typeIntoCell(view, 0, l.column, l.typedByA);
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_Return);
            settle();
        };
        const auto actB = [&] { b.grid->setData(b.grid->index(bRow, 0), l.typedByB); };
        test::inOrder(c.aFirst, actA, actB);
        EXPECT_TRUE(b.refused.isEmpty()) << b.refused.join(u'|').toStdString();
        const QString now = dbs().DbKyuyo.scalar(u"SELECT [%1] FROM [給与マスター] WHERE [職員ID] = 1"_s.arg(l.field)).toString();
        const QString mine = c.aFirst ? l.typedByB : l.typedByA, theirs = c.aFirst ? l.typedByA : l.typedByB;
        EXPECT_EQ(now, c.seeTheirs ? theirs : mine);
        if (!c.aFirst) {
            // A, on the list, is asked once, naming the employee as her list shows him.
            const QStringList q = othersQuestions();
            ASSERT_EQ(q.size(), 1) << messages.join(u'|').toStdString();
            EXPECT_TRUE(q[0].startsWith(l.named + u"は、"_s)) << q[0].toStdString();
            EXPECT_TRUE(b.asked.isEmpty());
            EXPECT_EQ(view->model()->index(0, l.column).data(Qt::EditRole).toString(), now);
        } else {
            // B is asked once, with A's value as stored; A was asked nothing.
            EXPECT_TRUE(othersQuestions().isEmpty()) << messages.join(u'|').toStdString();
            ASSERT_EQ(b.asked.size(), 1);
            EXPECT_EQ(b.asked[0].stored.value(0).toString(), l.typedByA);
        }
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.what);
        for (const test::GridWriteCase& c : test::kGridWriteCases) {
            if (c.removes()) continue;  // the lists remove no employee
            SCOPED_TRACE(c.what);
            run(l, c);
            if (QWidget* w = OpenedForm(l.form)) CloseForm(w);
            settle();
        }
    }
}

}  // namespace
