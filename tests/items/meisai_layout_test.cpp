// The layout editors: the codes a typed cell may take on each tab (a table of cases), the two
// profiles' ranges, and a layout line changed offscreen in both editors and read back.
#include "common/FormRegistry.h"
#include "items/FrmKyuyoKintai.h"
#include "items/FrmKyuyoMeisai.h"
#include "forms_fixture.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QScrollBar>
#include <QHeaderView>

using namespace pelkan;
using namespace pelkan::items;
using namespace pelkan::test;
using namespace Qt::StringLiterals;

namespace {

class MeisaiLayout : public ItemsForms {
protected:
    void SetUp() override {
        ItemsForms::SetUp();
        jet::Database& db = dbs().DbKyuyo;
        db.execute(u"UPDATE [給与登録テーブル] SET [入力区分] = 0 WHERE [給与登録項目番号] = 5"_s);
        db.execute(u"UPDATE [給与登録テーブル] SET [給与登録項目名] = '  ' WHERE [給与登録項目番号] = 6"_s);
        db.execute(u"UPDATE [勤怠登録テーブル] SET [勤怠項目名] = '残業', [入力区分] = 0 WHERE [勤怠項目番号] = 3"_s);
    }
};

}  // namespace

TEST_F(MeisaiLayout, TypedCodesByTab) {
    struct Case {
        int tab, column;
        const char* text;
        bool accepted;
        int stored;  // -1: not a code column
    };
    const Case cases[] = {
        {0, 3, "abc", true, 0},   {0, 3, "", true, 0},      {0, 3, "95", false, -1}, {0, 3, "90", true, 90},
        {0, 3, "93", true, 93},   {0, 3, "4", true, 4},     {0, 3, "5", false, -1},  // 入力区分 0
        {0, 3, "6", false, -1},   // a blank name
        {0, 3, "25", false, -1},  // a deduction item on the pay side
        {1, 3, "25", true, 25},   {1, 3, "4", false, -1},   {0, 3, "1.5", false, -1},
        {0, 4, "3", true, 3},     {0, 4, "2", false, -1},   {0, 4, "0", true, 0},  // attendance items
        {0, 5, "5", true, 5},     {0, 5, "6", false, -1},   {0, 5, "", true, 0},
        {0, 6, "2", true, 2},     {0, 6, "5", true, 5},     {2, 5, "2", false, -1},  {2, 5, "5", false, -1},
        {2, 5, "3", true, 3},     {2, 4, "5", true, 5},     {3, 3, "21", true, 21},  {2, 6, "0", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << " column " << c.column << " '" << c.text << "'");
        const MeisaiCodeLists lists = MeisaiCodeListsFor(dbs().DbKyuyo, c.tab, 20);
        const CellCheck r = CheckMeisaiCell(lists, c.tab, c.column, QString::fromUtf8(c.text));
        EXPECT_EQ(r.accepted, c.accepted);
        if (c.accepted && c.stored >= 0) {
            EXPECT_EQ(r.stored.toInt(), c.stored);
        }
        if (!c.accepted && c.column <= LastMeisaiColumn(c.tab)) {
            EXPECT_EQ(r.message, kCodeRefused);
        }
    }
    const MeisaiCodeLists lists = MeisaiCodeListsFor(dbs().DbKyuyo, 0, 20);
    EXPECT_EQ(CheckMeisaiCell(lists, 0, 1, u"ｱｲｳｴｵｶ"_s).accepted, true);
    EXPECT_EQ(CheckMeisaiCell(lists, 0, 1, u"基本給基本給基"_s).message, kNameTooLong);
    EXPECT_EQ(CheckMeisaiCell(lists, 0, 2, u"基本給基本"_s).message, kDisplayNameTooLong);
    EXPECT_TRUE(CheckMeisaiCell(lists, 0, 2, u"基本給基"_s).accepted);
    EXPECT_FALSE(CheckMeisaiCell(lists, 0, 0, u"3"_s).accepted);
    // The attendance list offers a named item whatever its 入力区分; bonus tabs have none.
    EXPECT_TRUE(HasCode(lists.kintai, 3));
    EXPECT_TRUE(MeisaiCodeListsFor(dbs().DbKyuyo, 2, 20).kintai.isEmpty());
    // With 30 items the deduction side takes items 27-52.
    const MeisaiCodeLists thirty = MeisaiCodeListsFor(dbs().DbKyuyo, 1, 26);
    EXPECT_FALSE(HasCode(thirty.keisan, 26));
    EXPECT_TRUE(HasCode(thirty.keisan, 27));
}

TEST_F(MeisaiLayout, ProfilesAndHelpTexts) {
    EXPECT_EQ(MeisaiProfile24(30).n, 30);
    EXPECT_EQ(MeisaiProfile24(24).n, 24);
    EXPECT_EQ(MeisaiProfile24(20).n, 20);
    EXPECT_TRUE(MeisaiProfile24(30).helpText.contains(u"\r\n　[31～60]は控除項目\r\n賞与項目番号"_s));
    EXPECT_TRUE(MeisaiProfile24(24).helpText.endsWith(u"右側のコンボボックスを クリック\r\nすると登録します。"_s));
    EXPECT_EQ(MeisaiProfile20().helpText.count(u"\r\n"_s), 10);
}

TEST_F(MeisaiLayout, LineChangedInBothEditors) {
    for (const char* form : {"FrmKyuyoMeisai_24_ITEM", "FrmKyuyoMeisai"}) {
        SCOPED_TRACE(form);
        boxes.clear();
        // A layout short of lines: only the missing numbers are added, none renumbered.
        dbs().DbKyuyo.execute(u"DELETE FROM [賞与明細テーブル] WHERE [明細項目] IN (3, 40)"_s);
        auto* w = qobject_cast<FrmKyuyoMeisaiBase*>(FormRegistry::create(QString::fromLatin1(form)));
        ASSERT_TRUE(w);
        QPointer<FrmKyuyoMeisaiBase> guard = w;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(w->objectName(), QString::fromLatin1(form));
        EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT Count(*) FROM [賞与明細テーブル]"_s).toInt(), 40);
        EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [印刷明細項目名] FROM [賞与明細テーブル] WHERE [明細項目] = 4"_s).toString(), u"賞4"_s);

        // The fixture's salary layout has 48 lines; the 20-item editor still shows 20 a side.
        EXPECT_EQ(w->model().grid(0)->rowCount(), 20);
        QTableView* grid = w->DBGrid1[0];
        EXPECT_EQ(grid->currentIndex().column(), 1);
        EXPECT_EQ(w->CmbKeisan->currentText(), u"項目1"_s);

        // A typed refused code stays in edit; a good one is stored and shown in its list.
        const QModelIndex cell = grid->model()->index(1, 3);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor && grid->isAncestorOf(editor));
        editor->setText(u"95"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(boxes, QStringList{kCodeRefused});
        QApplication::processEvents();
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor && grid->isAncestorOf(editor))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " "
            << grid->currentIndex().row() << "," << grid->currentIndex().column();
        EXPECT_EQ(editor->text(), u"95"_s);
        editor->setText(u"91"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w->CmbKeisan->currentText(), u"集１"_s);

        // Entering the empty display name of line 5 fills it from the print name.
        grid->setCurrentIndex(grid->model()->index(4, 2));
        EXPECT_EQ(w->model().cellText(0, 4, 2), u"明細5"_s);
        // A print name longer than a display name holds fills it with the first four characters.
        grid->setCurrentIndex(grid->model()->index(5, 1));
        grid->model()->setData(grid->model()->index(5, 1), u"基本給手当六"_s);
        grid->model()->setData(grid->model()->index(5, 2), QString());
        grid->setCurrentIndex(grid->model()->index(5, 2));
        EXPECT_EQ(w->model().cellText(0, 5, 2), u"基本給手"_s);
        grid->setCurrentIndex(grid->model()->index(1, 1));

        // A code chosen in a list goes into the current line.
        const int i = w->CmbKazei->findData(4);
        w->CmbKazei->setCurrentIndex(i);
        Q_EMIT w->CmbKazei->activated(i);

        // Tab 2: bonus codes; the attendance list hidden only in the 24/30 editor.
        w->showTab(2);
        EXPECT_EQ(w->Label11->text(), u"賞与種別"_s);
        EXPECT_EQ(w->CmbKintai->isHidden(), QString::fromLatin1(form) == u"FrmKyuyoMeisai_24_ITEM"_s);
        EXPECT_EQ(w->CmbKyuyo->count(), 4);

        w->close();
        QApplication::processEvents();
        EXPECT_FALSE(guard);
        const Rows line = readAll(u"SELECT [計算区分], [課税区分] FROM [給与明細テーブル] WHERE [明細項目] = 2"_s);
        ASSERT_EQ(line.size(), 1);
        EXPECT_EQ(line[0][0].toInt(), 91);
        EXPECT_EQ(line[0][1].toInt(), 4);
        dbs().DbKyuyo.execute(u"UPDATE [給与明細テーブル] SET [計算区分] = 2, [課税区分] = 2 WHERE [明細項目] = 2"_s);
    }
}

// Each editor shows every column of its grids without scrolling, and its attendance list holds
// every attendance item that has a name, whatever its 入力区分.
TEST_F(MeisaiLayout, BothEditorsShowEveryColumnAndEveryAttendanceItem) {
    dbs().DbKyuyo.execute(u"UPDATE [勤怠登録テーブル] SET [勤怠項目名] = '勤怠' & [勤怠項目番号], [入力区分] = [勤怠項目番号] Mod 3"_s);
    dbs().DbKyuyo.execute(u"UPDATE [勤怠登録テーブル] SET [勤怠項目名] = Null WHERE [勤怠項目番号] = 7"_s);
    for (const char* form : {"FrmKyuyoMeisai_24_ITEM", "FrmKyuyoMeisai"}) {
        SCOPED_TRACE(form);
        auto* w = qobject_cast<FrmKyuyoMeisaiBase*>(FormRegistry::create(QString::fromLatin1(form)));
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE(t);
            w->showTab(t);
            QApplication::processEvents();
            QTableView* grid = w->DBGrid1[t];
            EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
            EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());
            if (t >= 2) continue;
            QStringList listed;
            for (int i = 1; i < w->CmbKintai->count(); ++i)
                listed << w->CmbKintai->itemText(i) + u'=' + w->CmbKintai->itemData(i).toString();
            QStringList items;
            for (int k = 1; k <= 20; ++k)
                if (k != 7) items << u"勤怠%1=%1"_s.arg(k);
            EXPECT_EQ(listed, items);
        }
        w->close();
        QApplication::processEvents();
    }
}

TEST_F(MeisaiLayout, TwentyItemLayoutMovedTo24WhenOpened) {
    dbs().DbKyuyo.execute(u"DELETE FROM [給与明細テーブル] WHERE [明細項目] > 40"_s);
    sharedSettings().SiyouBango = 200;
    sharedSettings().Meisai24Flag = false;
    auto* w = qobject_cast<FrmKyuyoMeisaiBase*>(FormRegistry::create(u"FrmKyuyoMeisai_24_ITEM"_s));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->model().errors().isEmpty()) << w->model().errors().join(u"\n"_s).toStdString();
    EXPECT_EQ(w->model().profile().n, 24);
    EXPECT_EQ(w->model().grid(1)->rowCount(), 24);
    EXPECT_EQ(w->model().cellText(1, 0, 1), u"明細21"_s);  // deduction line 1 now 25
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(dbs().DbKyuyo.hasField(u"事業所データ"_s, u"明細24"_s));
    sharedSettings().SiyouBango = 0;
}
