// Two clerks on one row of the other data-bound grids: the tax-table editor of every year
// version, the pay, deduction and attendance item grids and the payslip layout tabs. Clerk A
// types into the window the menu's 各種登録 and its hub open inside the main frame; clerk B
// writes the same row over a connection of her own. Whoever writes second is told, naming the
// row as her screen knows it, and chooses; nothing either typed is lost without a word.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "common/YearVersions.h"
#include "items/FrmKyuyoKintai.h"
#include "items/FrmKyuyoMeisai.h"
#include "items/ItemsForms.h"
#include "masters/FrmKakusyu.h"
#include "masters/MastersForms.h"
#include "masters_fixture.h"
#include "platform/ui/RecordsetTableModel.h"
#include "support/EntryCheck.h"
#include "support/TwoClerks.h"
#include "tax/FrmZeihyo.h"
#include "tax/zeihyo_fixture.h"

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace pelkan;
namespace entry = pelkan::test::entry;
using test::GridAct;
using test::GridClerk;

namespace {

// The window on view: a window of its own, or one inside the frame.
template <class W>
W* onView() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<W*>(w); f && f->isVisible()) return f;
    return entry::inTheFrame<W>();
}

// The table model behind a grid, through the range a screen narrows it to.
ui::RecordsetTableModel* tableOf(QTableView* grid, int row, int* tableRow) {
    QAbstractItemModel* m = grid->model();
    QModelIndex at = m->index(row, 0);
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(m)) {
        at = proxy->mapToSource(at);
        m = proxy->sourceModel();
    }
    *tableRow = at.row();
    return qobject_cast<ui::RecordsetTableModel*>(m);
}

// A grid of a screen: the window opened from the hub and made to show the grid; the cell clerk
// A types into on its first row and the field behind it; the texts the clerks write; how the
// question names the row (%1: its key, %2: the field as stored before).
struct Grid {
    const char* what;
    std::function<QTableView*()> open;
    QString key, field;
    int column;
    QString typedByA, typedByB;
    QString named;
    bool removable;  // the screen deletes rows, and the table may lose one
};

class TwoClerksGrids : public ::testing::Test, public masters_test::Fixture {
protected:
    void SetUp() override {
        masters::registerForms();
        items::registerForms();
        tax::registerForms([] { return int(sharedSettings().GenzaiNendo); });
        app::registerFrmMenu();
        zeihyo_test::addEditorTables(kyuyo());
        year(2020);
        // The other clerk's question answered as the case says; any other box by its first button.
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            asked << r.text;
            if (r.text.contains(u"他の画面または他のパソコンから"_s)) return seeTheirs ? int(ui::vbYes) : int(ui::vbNo);
            return ui::buttonAnswers(r.buttons).first();
        });
    }
    void TearDown() override { app::MDIFormTop::unload(); }

    static void year(int y) {
        sharedSettings().SyoriDate = QDate(y, 4, 1);
        sharedSettings().GenzaiNendo = qint16(y);
    }
    // The hub's button of the menu's 各種登録.
    static QPushButton* hubButton(int group, int index) {
        auto* menu = entry::menuInTheFrame();
        if (!menu) return nullptr;
        menu->cmdhos[0]->click();
        auto* hub = entry::inTheFrame<masters::FrmKakusyu>();
        if (!hub) return nullptr;
        return group == 2 ? hub->CmdTou2[size_t(index)] : hub->CmdTou3[size_t(index)];
    }
    // 給与／勤怠の登録 (hub button 0) or 支給／控除明細の登録 (1), turned to its tab.
    template <class W>
    static W* itemScreen(int button, int tab) {
        QPushButton* b = hubButton(2, button);
        if (!b) return nullptr;
        b->click();
        entry::settle();
        auto* w = onView<W>();
        if (!w) return nullptr;
        w->SSTab1->setCurrentIndex(tab);
        entry::settle();
        return w;
    }
    static QTableView* itemGrid(int page) {
        auto* w = itemScreen<items::FrmKyuyoKintai>(0, page);
        return w ? w->DBGrid1[size_t(page)] : nullptr;
    }
    static QTableView* layoutGrid(int tab) {
        auto* w = itemScreen<items::FrmKyuyoMeisaiBase>(1, tab);
        return w ? w->DBGrid1[size_t(tab)] : nullptr;
    }
    // The primary-column rate table of the version serving the year, with two bands.
    QTableView* taxGrid(int y) {
        year(y);
        const tax::ZeihyoProfile p = tax::zeihyoProfile(tax::zeihyoVersionForYear(y), y);
        const QString& table = p.table(tax::ZeihyoGrid::KyuyoDB0);
        kyuyo().execute(u"DELETE FROM ["_s + table + u"]"_s);
        for (const auto& [id, income, rate, deduction] : {std::tuple{1, 88000, 5, 0}, {2, 167000, 10, 8000}})
            kyuyo().execute(u"INSERT INTO [%1] ([ID], [課税所得金額], [税率], [控除額]) VALUES (?, ?, ?, ?)"_s.arg(table),
                            {id, income, rate, deduction});
        QPushButton* b = hubButton(3, 0);
        if (!b) return nullptr;
        b->click();
        entry::settle();
        auto* w = onView<tax::FrmZeihyoBase>();
        return w ? w->grid(tax::ZeihyoGrid::KyuyoDB0) : nullptr;
    }
    // The item and layout names the cases write, as before either clerk wrote them.
    void nameItems() {
        for (const auto& [table, field] : {std::pair{tables::KyuyoToroku, u"給与登録項目名"_s},
                                           {tables::KintaiToroku, u"勤怠項目名"_s},
                                           {tables::KyuyoMeisai, u"印刷明細項目名"_s},
                                           {tables::SyoyoMeisai, u"印刷明細項目名"_s}})
            kyuyo().execute(u"UPDATE [%1] SET [%2] = '旧名'"_s.arg(table, field));
    }
    QVariant stored(const QString& table, const QString& key, const QString& field, const QVariant& k) {
        return kyuyo().scalar(u"SELECT [%1] FROM [%2] WHERE [%3] = ?"_s.arg(field, table, key), {k});
    }
    QStringList othersQuestions() const { return test::othersQuestions(asked); }

    bool seeTheirs = false;
};

TEST_F(TwoClerksGrids, TheSecondWriteOfARowIsToldNamingItAndTheClerkChooses) {
    std::vector<Grid> grids = {
        {"pay items", [] { return itemGrid(0); }, u"給与登録項目番号"_s, u"給与登録項目名"_s, 1,
         u"役職手当"_s, u"住宅手当"_s, u"給与[支給]項目の「%1　%2」"_s, false},
        {"deduction items", [] { return itemGrid(1); }, u"給与登録項目番号"_s, u"給与登録項目名"_s, 1,
         u"所得税"_s, u"住民税"_s, u"給与[控除]項目の「%1　%2」"_s, false},
        {"attendance items", [] { return itemGrid(2); }, u"勤怠項目番号"_s, u"勤怠項目名"_s, 1,
         u"出勤日数"_s, u"欠勤日数"_s, u"勤怠項目の「%1　%2」"_s, false},
        {"salary pay lines", [] { return layoutGrid(0); }, u"明細項目"_s, u"印刷明細項目名"_s, 1,
         u"基本給"_s, u"役職給"_s, u"給与[支給]明細の「%1　%2」"_s, false},
        {"salary deduction lines", [] { return layoutGrid(1); }, u"明細項目"_s, u"印刷明細項目名"_s, 1,
         u"所得税"_s, u"住民税"_s, u"給与[控除]明細の「%1　%2」"_s, false},
        {"bonus pay lines", [] { return layoutGrid(2); }, u"明細項目"_s, u"印刷明細項目名"_s, 1,
         u"賞与"_s, u"特別賞与"_s, u"賞与[支給]明細の「%1　%2」"_s, false},
        {"bonus deduction lines", [] { return layoutGrid(3); }, u"明細項目"_s, u"印刷明細項目名"_s, 1,
         u"所得税"_s, u"住民税"_s, u"賞与[控除]明細の「%1　%2」"_s, false},
    };
    // The tax tables of every year version.
    for (const YearVersion& v : yearVersions()) {
        if (v.family != u"FrmZeihyo"_s) continue;
        const int y = v.fromNengetu == 0 ? 2006 : v.fromNengetu / 100;
        grids.push_back({"tax bands", [this, y] { return taxGrid(y); }, u"ID"_s, u"控除額"_s, 2, u"1000"_s,
                         u"2000"_s, u"税表の登録（給与甲欄設定・甲欄税率表）の1行目の「88,000　5」"_s, true});
    }
    // One case; a failed one ends itself, not the others.
    const auto run = [&](const Grid& g, const test::GridWriteCase& c) {
        nameItems();
        QTableView* view = g.open();
        ASSERT_NE(view, nullptr);
        QWidget* form = view;
        while (form && !form->objectName().startsWith(u"Frm"_s)) form = form->parentWidget();
        SCOPED_TRACE(form ? form->objectName().toStdString() : std::string());
        int tableRow = -1;
        ui::RecordsetTableModel* table = tableOf(view, 0, &tableRow);
        ASSERT_NE(table, nullptr);
        const QVariant key = table->key(tableRow);
        GridClerk b(kyuyo().name(), table->table(), {{g.field, {}, {}}}, g.key);
        const int bRow = b.grid->rowOfKey(key);
        ASSERT_GE(bRow, 0);
        const QString before = stored(table->table(), g.key, g.field, key).toString();
        seeTheirs = c.seeTheirs;
        b.seesTheirs = c.seeTheirs;
        asked.clear();
        const auto actA = [&] {
            if (c.a == GridAct::Write) {
                QLineEdit* editor = entry::typeIntoCell(view, 0, g.column, g.typedByA);
                ASSERT_NE(editor, nullptr);
                QTest::keyClick(editor, Qt::Key_Return);
            } else {
                view->setFocus();
                view->selectRow(0);
                QTest::keyClick(view, Qt::Key_Delete);
            }
            entry::settle();
        };
        const auto actB = [&] {
            if (c.b == GridAct::Write) b.grid->setData(b.grid->index(bRow, 0), g.typedByB);
            else b.grid->removeRows(bRow, 1);
        };
        test::inOrder(c.aFirst, actA, actB);
        EXPECT_TRUE(b.refused.isEmpty()) << b.refused.join(u'|').toStdString();
        // The field as stored after both, none when the row is gone.
        const QVariant after = stored(table->table(), g.key, g.field, key);
        const std::optional<QString> now = after.isValid() ? std::optional(after.toString()) : std::nullopt;
        const std::optional<QString> gone, byA = g.typedByA, byB = g.typedByB;
        if (!c.aFirst) {
            // A, on the window, is asked once, about the row as her window names it.
            const QStringList q = othersQuestions();
            ASSERT_EQ(q.size(), 1) << asked.join(u'|').toStdString();
            const QString named = (g.named.contains(u"%1"_s) ? g.named.arg(key.toString(), before) : g.named) + u"は、"_s;
            EXPECT_TRUE(q[0].startsWith(named)) << q[0].toStdString();
            EXPECT_TRUE(q[0].contains(c.b == GridAct::Remove ? u"削除されています"_s : u"保存されています"_s));
            EXPECT_TRUE(b.asked.isEmpty());
            entry::settle();
            if (c.seeTheirs) {
                EXPECT_EQ(now, c.b == GridAct::Remove ? gone : byB);
                if (c.b == GridAct::Write) {
                    EXPECT_EQ(view->model()->index(0, g.column).data(Qt::EditRole).toString(), *byB);
                }
            } else if (c.a == GridAct::Write) {
                EXPECT_EQ(now, byA);
                EXPECT_EQ(view->model()->index(0, g.column).data(Qt::EditRole).toString(), *byA);
            } else {
                EXPECT_EQ(now, gone);
            }
        } else {
            // B is asked once, with A's row as stored; A was asked nothing.
            EXPECT_TRUE(othersQuestions().isEmpty()) << asked.join(u'|').toStdString();
            ASSERT_EQ(b.asked.size(), 1);
            EXPECT_EQ(b.asked[0].shown.value(0).toString(), before);
            EXPECT_EQ(b.asked[0].stored.value(0).toString(), *byA);
            EXPECT_EQ(now, c.seeTheirs ? byA : c.b == GridAct::Remove ? gone : byB);
        }
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.what);
        for (const test::GridWriteCase& c : test::kGridWriteCases) {
            if (c.removes() && !g.removable) continue;
            SCOPED_TRACE(c.what);
            run(g, c);
            app::MDIFormTop::unload();
            entry::settle();
        }
    }
}

// The unit-price rules are written as the item screen closes: a rule another clerk saved since
// the page showed them is asked about, and the clerk chooses; the rules she then sees are hers
// to store without a question.
TEST_F(TwoClerksGrids, TheUnitPriceRulesAnotherClerkSavedAreAskedAboutAsTheScreenCloses) {
    const auto rule = [this] {
        return kyuyo().scalar(u"SELECT [数値1] FROM [%1] WHERE [ID] = 1"_s.arg(tables::TankaSansyutu)).toDouble();
    };
    for (const bool look : {true, false}) {
        SCOPED_TRACE(look ? "A sees B's" : "A keeps hers");
        kyuyo().execute(u"UPDATE [%1] SET [数値1] = 1 WHERE [ID] = 1"_s.arg(tables::TankaSansyutu));
        auto* w = itemScreen<items::FrmKyuyoKintai>(0, 3);  // the unit-price rules
        ASSERT_NE(w, nullptr);
        QLineEdit* box = w->Suti[0][0];
        jet::Database other = jet::Database::open(kyuyo().name());
        other.execute(u"UPDATE [%1] SET [数値1] = 7 WHERE [ID] = 1"_s.arg(tables::TankaSansyutu));
        other.close();
        seeTheirs = look;
        asked.clear();
        entry::clickInto(box, false);
        box->selectAll();
        entry::typeKeys(box, u"3"_s);
        QTest::mouseClick(w->CmdEnd, Qt::LeftButton);
        entry::settle();
        const QStringList q = othersQuestions();
        ASSERT_EQ(q.size(), 1) << asked.join(u'|').toStdString();
        EXPECT_TRUE(q[0].startsWith(u"単価算出条件は、"_s)) << q[0].toStdString();
        EXPECT_EQ(rule(), look ? 7.0 : 3.0);
        EXPECT_EQ(onView<items::FrmKyuyoKintai>() != nullptr, look);  // she is shown the other clerk's rules
        if (look) {
            EXPECT_EQ(box->text(), u"7.00"_s);
            asked.clear();
            QTest::mouseClick(w->CmdEnd, Qt::LeftButton);
            entry::settle();
            EXPECT_TRUE(othersQuestions().isEmpty()) << asked.join(u'|').toStdString();
            EXPECT_EQ(onView<items::FrmKyuyoKintai>(), nullptr);
            EXPECT_EQ(rule(), 7.0);
        }
        app::MDIFormTop::unload();
        entry::settle();
    }
}

// The tax-table editor's settings row is stored as its page is left: a row another clerk saved
// (or made) since the page loaded it is asked about, and the clerk chooses; the row she then
// sees is hers to store without a question.
TEST_F(TwoClerksGrids, TheTaxSettingsRowAnotherClerkSavedIsAskedAboutAsThePageIsLeft) {
    const QString& table = tables::KyuyoFuyo;
    const QString column = tax::kyuyoFuyoBoxes()[0].column;
    // A whole row, every box holding a value, with the first box's value given.
    const auto insert = [&](jet::Database& db, int first) {
        QStringList columns;
        for (const tax::SettingsBox& b : tax::kyuyoFuyoBoxes()) columns << u'[' + b.column + u']';
        db.execute(u"INSERT INTO [%1] ([ID], %2) VALUES (1, ?, 31667, 2.5, 1.5)"_s.arg(table, columns.join(u", "_s)), {first});
    };
    const auto stored = [&] {
        return kyuyo().scalar(u"SELECT [%1] FROM [%2] WHERE [ID] = 1"_s.arg(column, table)).toLongLong();
    };
    for (const bool rowBefore : {true, false}) {
        for (const bool look : {true, false}) {
            SCOPED_TRACE(rowBefore ? "the row stored before" : "no row before");
            SCOPED_TRACE(look ? "A sees B's" : "A keeps hers");
            kyuyo().execute(u"DELETE FROM [%1]"_s.arg(table));
            if (rowBefore) insert(kyuyo(), 31667);
            year(2020);
            QPushButton* hub = hubButton(3, 0);
            ASSERT_NE(hub, nullptr);
            hub->click();
            entry::settle();
            auto* w = onView<tax::FrmZeihyoBase>();
            ASSERT_NE(w, nullptr);
            jet::Database other = jet::Database::open(kyuyo().name());
            if (rowBefore) other.execute(u"UPDATE [%1] SET [%2] = 35000 WHERE [ID] = 1"_s.arg(table, column));
            else insert(other, 35000);
            other.close();
            seeTheirs = look;
            asked.clear();
            entry::clickInto(w->TxtKoKojo, false);
            w->TxtKoKojo->selectAll();
            entry::typeKeys(w->TxtKoKojo, u"40000"_s);
            QTest::mouseClick((*w->CmdSyurui)[2], Qt::LeftButton);  // 年末調整: the salary row is stored
            entry::settle();
            const QStringList q = othersQuestions();
            ASSERT_EQ(q.size(), 1) << asked.join(u'|').toStdString();
            EXPECT_TRUE(q[0].startsWith(table + u"は、"_s)) << q[0].toStdString();
            EXPECT_EQ(stored(), look ? 35000 : 40000);
            EXPECT_EQ(kyuyo().scalar(u"SELECT Count(*) FROM [%1]"_s.arg(table)).toLongLong(), 1);
            EXPECT_EQ(w->TxtKoKojo->isEnabled(), look);  // the salary page stays while she looks
            if (look) {
                EXPECT_EQ(w->TxtKoKojo->text(), u"35,000"_s);
                asked.clear();
                QTest::mouseClick((*w->CmdSyurui)[2], Qt::LeftButton);
                entry::settle();
                EXPECT_TRUE(othersQuestions().isEmpty()) << asked.join(u'|').toStdString();
                EXPECT_FALSE(w->TxtKoKojo->isEnabled());
                EXPECT_EQ(stored(), 35000);
            }
            app::MDIFormTop::unload();
            entry::settle();
        }
    }
}

}  // namespace
