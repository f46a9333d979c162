// Two clerks on one row of a grid master: clerk A on the window the menu's 各種登録 opens inside
// the main frame, clerk B on a grid of the same table over a connection of her own (as another
// program copy has). Whoever writes second is told, naming the row, and chooses between the
// other's row and her own value; nothing either typed is lost without a word.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "common/SharedSettings.h"
#include "masters/FrmGinko.h"
#include "masters/FrmKakusyu.h"
#include "masters/MastersForms.h"
#include "masters_fixture.h"
#include "platform/db/Database.h"
#include "platform/ui/RecordGridView.h"
#include "platform/ui/RecordsetTableModel.h"
#include "support/EntryCheck.h"
#include "support/TwoClerks.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pelkan;
namespace entry = pelkan::test::entry;

namespace {

struct Master {
    const char* form;
    int button;  // of the hub's first row
    QString table, id, name;
};

const Master kMasters[] = {
    {"FrmSyozoku", 1, u"所属マスター"_s, u"所属ID"_s, u"所属名"_s},
    {"FrmHaizoku", 2, u"配属マスター"_s, u"配属ID"_s, u"配属名"_s},
    {"FrmGinko", 3, u"銀行マスター"_s, u"銀行ID"_s, u"銀行名"_s},
};

class TwoClerksMasters : public ::testing::Test, public masters_test::Fixture {
protected:
    void SetUp() override {
        masters::registerForms();
        app::registerFrmMenu();
        sharedSettings().SyoriDate = QDate(2020, 12, 1);
        sharedSettings().GenzaiNendo = 2020;
        // The deletion's own question is answered Yes; the other clerk's question as the case says.
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            asked << r.text;
            if (r.text.endsWith(u"を削除してもよろしいですか？"_s)) return int(ui::vbYes);
            return r.buttons == ui::MsgButtons::YesNo ? (seeTheirs ? int(ui::vbYes) : int(ui::vbNo)) : int(ui::vbOK);
        });
    }
    void TearDown() override { app::MDIFormTop::unload(); }

    void fill(const Master& m) {
        kihon().execute(u"DELETE FROM ["_s + m.table + u"]"_s);
        for (const auto& [id, name] : {std::pair{1, u"総務"_s}, {2, u"営業"_s}})
            kihon().execute(u"INSERT INTO [%1] ([%2], [%3]) VALUES (?, ?)"_s.arg(m.table, m.id, m.name), {id, name});
    }
    masters::MasterGridForm* open(const Master& m) {
        auto* menu = entry::menuInTheFrame();
        if (!menu) return nullptr;
        menu->cmdhos[0]->click();
        auto* hub = entry::inTheFrame<masters::FrmKakusyu>();
        if (!hub) return nullptr;
        hub->CmdTou1[size_t(m.button)]->click();
        entry::settle();
        return entry::inTheFrame<masters::MasterGridForm>();
    }
    // Clerk A types into the cell and presses Enter, as she stores a cell.
    static void typeAndEnter(masters::MasterGridForm* w, int row, int column, const QString& text) {
        QLineEdit* editor = entry::typeIntoCell(w->grid(), row, column, text);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        entry::settle();
    }
    QVariant stored(const Master& m, int id) {
        return kihon().scalar(u"SELECT [%1] FROM [%2] WHERE [%3] = ?"_s.arg(m.name, m.table, m.id), {id});
    }
    QStringList othersQuestions() const { return test::othersQuestions(asked); }

    bool seeTheirs = false;
};

using test::GridAct;
using test::GridClerk;

// Each write of one clerk after the other's on the same row, both ways round, each answer.
TEST_F(TwoClerksMasters, TheSecondWriteOfARowIsToldAndTheClerkChooses) {
    for (const Master& m : kMasters) {
        SCOPED_TRACE(m.form);
        for (const test::GridWriteCase& c : test::kGridWriteCases) {
            SCOPED_TRACE(c.what);
            fill(m);
            masters::MasterGridForm* w = open(m);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->objectName().startsWith(QString::fromLatin1(m.form)));
            GridClerk b(kihon().name(), m.table, {{m.id, {}, {}}, {m.name, {}, {}}}, m.id);
            seeTheirs = c.seeTheirs;
            b.seesTheirs = c.seeTheirs;
            asked.clear();
            const auto actA = [&] {
                if (c.a == GridAct::Write) {
                    typeAndEnter(w, 0, 1, u"人事"_s);
                } else {
                    w->grid()->setCurrentIndex(w->model()->index(0, 1));
                    QTest::mouseClick(w->CmdDel, Qt::LeftButton);
                    entry::settle();
                }
            };
            const auto actB = [&] {
                if (c.b == GridAct::Write) b.grid->setData(b.grid->index(0, 1), u"経理"_s);
                else b.grid->removeRows(0, 1);
            };
            test::inOrder(c.aFirst, actA, actB);
            EXPECT_TRUE(b.refused.isEmpty()) << b.refused.join(u'|').toStdString();
            const QVariant name = stored(m, 1);
            if (!c.aFirst) {
                // A, on the window, is asked once, about the row as her window shows it.
                const QStringList q = othersQuestions();
                ASSERT_EQ(q.size(), 1) << asked.join(u'|').toStdString();
                const QString window = w->windowTitle();
                EXPECT_TRUE(q[0].startsWith(window + u"の「1　総務」は、"_s)) << q[0].toStdString();
                EXPECT_TRUE(q[0].contains(c.b == GridAct::Remove ? u"削除されています"_s : u"保存されています"_s)) << q[0].toStdString();
                EXPECT_TRUE(q[0].endsWith(c.b == GridAct::Remove ? u"削除された後の内容を表示しますか？"_s
                                                             : u"他で保存された内容を表示しますか？"_s))
                    << q[0].toStdString();
                EXPECT_TRUE(b.asked.isEmpty());
                entry::settle();
                const QString top = w->model()->data(w->model()->index(0, 1)).toString();
                if (c.seeTheirs) {
                    // Her window shows what B left; B's stands in the table.
                    EXPECT_EQ(name, c.b == GridAct::Remove ? QVariant() : QVariant(u"経理"_s));
                    EXPECT_EQ(top, c.b == GridAct::Remove ? u"営業"_s : u"経理"_s);
                } else if (c.a == GridAct::Write) {
                    EXPECT_EQ(name.toString(), u"人事"_s);
                    EXPECT_EQ(top, u"人事"_s);
                } else {
                    EXPECT_TRUE(jet::isNull(name));
                    EXPECT_EQ(top, u"営業"_s);
                }
            } else {
                // B is asked once, with A's row as stored; A was asked nothing.
                EXPECT_TRUE(othersQuestions().isEmpty()) << asked.join(u'|').toStdString();
                ASSERT_EQ(b.asked.size(), 1);
                EXPECT_EQ(b.asked[0].shown.value(1).toString(), u"総務"_s);
                EXPECT_EQ(b.asked[0].stored.value(1).toString(), u"人事"_s);
                EXPECT_EQ(b.asked[0].deleting, c.b == GridAct::Remove);
                if (c.seeTheirs) {
                    EXPECT_EQ(name.toString(), u"人事"_s);
                    EXPECT_EQ(b.grid->data(b.grid->index(0, 1)).toString(), u"人事"_s);
                } else {
                    EXPECT_EQ(name, c.b == GridAct::Remove ? QVariant() : QVariant(u"経理"_s));
                }
            }
            EXPECT_EQ(stored(m, 2).toString(), u"営業"_s);  // the other row is nobody's business
            app::MDIFormTop::unload();
        }
    }
}

// A clerk's own writes, one after another, and writes to a row nobody else touched ask nothing.
TEST_F(TwoClerksMasters, OwnWritesAskNothing) {
    for (const Master& m : kMasters) {
        SCOPED_TRACE(m.form);
        fill(m);
        masters::MasterGridForm* w = open(m);
        ASSERT_NE(w, nullptr);
        GridClerk b(kihon().name(), m.table, {{m.id, {}, {}}, {m.name, {}, {}}}, m.id);
        asked.clear();
        for (const QString& name : {u"人事"_s, u"人事課"_s, u"人事部"_s}) typeAndEnter(w, 0, 1, name);
        typeAndEnter(w, 0, 0, u"5"_s);
        b.grid->setData(b.grid->index(1, 1), u"営業部"_s);  // B on the other row
        typeAndEnter(w, 0, 1, u"人事一課"_s);
        EXPECT_TRUE(othersQuestions().isEmpty()) << asked.join(u'|').toStdString();
        EXPECT_TRUE(b.asked.isEmpty());
        EXPECT_EQ(stored(m, 5).toString(), u"人事一課"_s);
        EXPECT_EQ(stored(m, 2).toString(), u"営業部"_s);
        app::MDIFormTop::unload();
    }
}

// The bank's detail boxes write the row the grid shows: a box left after another clerk saved
// the row asks as a cell does, and the boxes show her row when she looks.
TEST_F(TwoClerksMasters, TheBanksDetailBoxesAreCheckedAsItsCells) {
    const Master& m = kMasters[2];
    for (const bool look : {true, false}) {
        SCOPED_TRACE(look ? "A sees B's" : "A keeps hers");
        fill(m);
        auto* w = static_cast<masters::FrmGinko*>(open(m));
        ASSERT_NE(w, nullptr);
        jet::Database other = jet::Database::open(kihon().name());
        other.execute(u"UPDATE [銀行マスター] SET [本店コード] = '0009' WHERE [銀行ID] = 1"_s);
        other.close();
        seeTheirs = look;
        asked.clear();
        entry::clickInto(w->txtHontenCode, false);
        w->txtHontenCode->selectAll();
        entry::typeKeys(w->txtHontenCode, u"1"_s);
        w->txtSitenCode->setFocus();
        entry::settle();
        const QStringList q = othersQuestions();
        ASSERT_EQ(q.size(), 1) << asked.join(u'|').toStdString();
        EXPECT_TRUE(q[0].startsWith(u"銀行マスターの「1　総務」は、"_s)) << q[0].toStdString();
        const QString code = kihon().scalar(u"SELECT [本店コード] FROM [銀行マスター] WHERE [銀行ID] = 1"_s).toString();
        EXPECT_EQ(code, look ? u"0009"_s : u"0001"_s);
        EXPECT_EQ(w->txtHontenCode->text(), code);
        // Her next box is her own write over the row as she now knows it: no question.
        asked.clear();
        entry::typeKeys(w->txtSitenCode, u"2"_s);
        w->txtSitenKana->setFocus();
        entry::settle();
        EXPECT_TRUE(othersQuestions().isEmpty()) << asked.join(u'|').toStdString();
        EXPECT_EQ(kihon().scalar(u"SELECT [支店コード] FROM [銀行マスター] WHERE [銀行ID] = 1"_s).toString(), u"002"_s);
        app::MDIFormTop::unload();
    }
}

}  // namespace
