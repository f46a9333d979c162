// The item editor driven offscreen: an item given a name and a formula through the grid and the
// formula box, saved by closing, read back by a new opening; refused formulas and rule values;
// cursor moves that write only the codes the pick lists change to.
#include "common/FormRegistry.h"
#include "items/FrmKyuyoKintai.h"
#include "forms_fixture.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

using namespace pelkan;
using namespace pelkan::items;
using namespace pelkan::test;
using namespace Qt::StringLiterals;

namespace {

class ItemEditor : public ItemsForms {
protected:
    FrmKyuyoKintai* open() {
        auto* w = qobject_cast<FrmKyuyoKintai*>(FormRegistry::create(u"FrmKyuyoKintai"_s));
        if (w) {
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // Types text into a grid cell and presses Enter, as the user does.
    static void type(QTableView* grid, int row, int column, const QString& text) {
        const QModelIndex idx = grid->model()->index(row, column);
        grid->setFocus();
        grid->setCurrentIndex(idx);
        grid->edit(idx);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "no editor at " << row << "," << column;
        ASSERT_TRUE(grid->isAncestorOf(editor)) << editor->objectName().toStdString();
        editor->selectAll();
        editor->insert(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    static QVariant item(int number, const char* column) {
        return dbs().DbKyuyo.scalar(u"SELECT [%1] FROM [給与登録テーブル] WHERE [給与登録項目番号] = ?"_s.arg(QString::fromUtf8(column)),
                                    {number});
    }

};

}  // namespace

TEST_F(ItemEditor, ItemWithFormulaSavedAndReloaded) {
    dbs().DbKyuyo.execute(u"DELETE FROM [給与登録テーブル] WHERE [給与登録項目番号] IN (7, 8)"_s);
    QPointer<FrmKyuyoKintai> w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->model().grid(ItemPage::Kyuyo)->rowCount(), 20);
    EXPECT_EQ(w->model().grid(ItemPage::Koujo)->rowCount(), 20);
    EXPECT_TRUE(w->model().helpText().startsWith(u"給与の項目番号\r\n[1～20]は支給項目､\r\n[21～40]は控除項目です｡\r\n"_s));
    EXPECT_FALSE(w->model().helpText().endsWith(u"\n"_s));

    QTableView* grid = w->DBGrid1[0];
    type(grid, 6, 1, u"精勤手当"_s);   // item 7, added back by the opening with only its number
    type(grid, 6, 2, u"2"_s);
    type(grid, 6, 4, u"(K1 + K2) * 1.25"_s);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u" / "_s).toStdString();
    EXPECT_EQ(w->TxtSiki[0]->text(), u"(K1 + K2) * 1.25"_s);

    // The formula box of the row: a bad formula is refused there and stores nothing.
    type(grid, 7, 1, u"皆勤手当"_s);
    w->TxtSiki[0]->setFocus();
    w->TxtSiki[0]->setText(u"K1 + 基本給"_s);
    QTest::keyClick(w->TxtSiki[0], Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"計算式に誤りがあります．"_s));
    EXPECT_TRUE(jet::isNull(item(8, "計算式")));
    w->TxtSiki[0]->setText(u"K3 * 2"_s);
    QTest::keyClick(w->TxtSiki[0], Qt::Key_Return);

    // Refused cells keep the typed text in edit.
    type(grid, 7, 3, u"4"_s);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], kCodeRefused);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"4"_s);
    editor->setText(u"2"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w->CmbTitle[1]->currentText(), u"含む（変動）"_s);

    w->close();
    QApplication::processEvents();
    ASSERT_FALSE(w);

    EXPECT_EQ(item(7, "給与登録項目名").toString(), u"精勤手当"_s);
    EXPECT_EQ(item(7, "入力区分").toInt(), 2);
    EXPECT_EQ(item(7, "計算式").toString(), u"(K1 + K2) * 1.25"_s);
    EXPECT_EQ(item(8, "計算式").toString(), u"K3 * 2"_s);
    EXPECT_EQ(item(8, "残業計算区分").toInt(), 2);

    QPointer<FrmKyuyoKintai> again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->model().cellText(ItemPage::Kyuyo, 6, 1), u"精勤手当"_s);
    EXPECT_EQ(again->model().cellText(ItemPage::Kyuyo, 6, 4), u"(K1 + K2) * 1.25"_s);
    again->DBGrid1[0]->setCurrentIndex(again->DBGrid1[0]->model()->index(6, 1));
    EXPECT_EQ(again->TxtSiki[0]->text(), u"(K1 + K2) * 1.25"_s);
    EXPECT_EQ(again->Frame1->title(), u"精勤手当"_s);
    again->close();
}

TEST_F(ItemEditor, CursorMovesWriteOnlyTheCodesTheListsChangeTo) {
    const auto set = [](int item, const QVariant& nyuryoku, const QVariant& zangyo) {
        dbs().DbKyuyo.execute(u"UPDATE [給与登録テーブル] SET [入力区分] = ?, [残業計算区分] = ? WHERE [給与登録項目番号] = ?"_s,
                              {nyuryoku, zangyo, item});
    };
    set(1, 1, 0);
    set(2, 1, 2);
    set(3, QVariant(), QVariant());  // empty codes
    set(4, 15, 1);                   // a unit-price amount, shown as 単価の金額入力
    const Rows before = table(u"給与登録テーブル"_s, u"給与登録項目番号"_s);
    QPointer<FrmKyuyoKintai> w = open();
    ASSERT_TRUE(w);
    QTableView* grid = w->DBGrid1[0];
    const auto moveTo = [&](int row, int col) { grid->setCurrentIndex(grid->model()->index(row, col)); };
    moveTo(1, 2);
    EXPECT_EQ(w->CmbTitle[1]->currentText(), u"含む（変動）"_s);
    moveTo(3, 1);
    EXPECT_EQ(w->CmbTitle[0]->currentText(), u"単価の金額入力"_s);
    EXPECT_EQ(w->model().cellText(ItemPage::Kyuyo, 3, 2), u"15"_s);  // the typed kind stays
    moveTo(2, 0);
    EXPECT_EQ(grid->currentIndex().column(), 1);  // never left on the number
    // Both lists moved to their first entry, so the empty cells took its code.
    EXPECT_EQ(w->model().cellText(ItemPage::Kyuyo, 2, 2), u"0"_s);
    EXPECT_EQ(w->model().cellText(ItemPage::Kyuyo, 2, 3), u"0"_s);
    for (int row : {0, 1, 3, 2, 0}) moveTo(row, 1);

    // Choosing 単価の金額入力 writes nothing and hands the focus back to the grid.
    moveTo(1, 1);
    w->TxtSiki[0]->setFocus();
    const int unitPrice = w->CmbTitle[0]->findData(11);
    ASSERT_GE(unitPrice, 0);
    w->CmbTitle[0]->setCurrentIndex(unitPrice);
    emit w->CmbTitle[0]->activated(unitPrice);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(w->model().cellText(ItemPage::Kyuyo, 1, 2), u"1"_s);
    w->close();
    QApplication::processEvents();

    const Rows after = table(u"給与登録テーブル"_s, u"給与登録項目番号"_s);
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        if (before[i].value(0).toInt() != 3) { EXPECT_EQ(after[i], before[i]) << "item " << before[i].value(0).toInt(); }
    EXPECT_EQ(item(3, "入力区分").toInt(), 0);
    EXPECT_EQ(item(3, "残業計算区分").toInt(), 0);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u" / "_s).toStdString();
}

TEST_F(ItemEditor, RulesRefuseWhatIsNoNumberAndKeepTheOthers) {
    dbs().DbKyuyo.execute(u"DELETE FROM [単価算出条件]"_s);
    QPointer<FrmKyuyoKintai> w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT Count(*) FROM [単価算出条件]"_s).toInt(), 6);
    EXPECT_EQ(w->Suti[0][0]->text(), u"0.00"_s);
    w->showPage(3);
    EXPECT_TRUE(w->Suti[0][0]->hasFocus());

    w->Suti[0][0]->setText(u"1.5"_s);
    w->Suti[1][1]->setText(u"1,000"_s);
    w->CmbHasu[1]->setCurrentIndex(3);
    w->Suti[4][2]->setText(u"1.2.3"_s);
    w->close();
    QApplication::processEvents();
    ASSERT_TRUE(w);  // still open, nothing written
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(u"日額単価 3：俸給(10H)"_s)) << boxes[0].toStdString();
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [数値1] FROM [単価算出条件] WHERE [ID] = 1"_s).toDouble(), 0.0);

    w->Suti[4][2]->setText(QString());  // an empty box stores 0
    w->close();
    QApplication::processEvents();
    ASSERT_FALSE(w);
    const Rows rules = readAll(u"SELECT [ID], [数値1], [数値2], [数値3], [端数] FROM [単価算出条件] ORDER BY [ID]"_s);
    ASSERT_EQ(rules.size(), 6);
    EXPECT_DOUBLE_EQ(rules[0][1].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(rules[1][2].toDouble(), 1000.0);
    EXPECT_EQ(rules[1][4].toInt(), 3);
    EXPECT_EQ(rules[0][4].toInt(), -1);  // no rounding chosen
    EXPECT_DOUBLE_EQ(rules[4][3].toDouble(), 0.0);

    QPointer<FrmKyuyoKintai> again = open();
    EXPECT_EQ(again->Suti[0][0]->text(), u"1.50"_s);
    again->close();
}

// A stored rounding the list does not offer (7) is said at the close, not stored as none chosen.
TEST_F(ItemEditor, RulesSayARoundingTheListDoesNotOffer) {
    QPointer<FrmKyuyoKintai> first = open();
    ASSERT_TRUE(first);
    first->close();
    QApplication::processEvents();
    dbs().DbKyuyo.execute(u"UPDATE [単価算出条件] SET [端数] = 7 WHERE [ID] = 2"_s);
    QPointer<FrmKyuyoKintai> w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->CmbHasu[1]->currentIndex(), -1);
    boxes.clear();
    w->close();
    QApplication::processEvents();
    ASSERT_TRUE(w);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"単価算出条件の「"_s)) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(u"」の端数「7」は一覧にない値です．\n端数を選んで下さい．"_s)) << boxes[0].toStdString();
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [端数] FROM [単価算出条件] WHERE [ID] = 2"_s).toInt(), 7);
    w->CmbHasu[1]->setCurrentIndex(2);
    w->close();
    QApplication::processEvents();
    EXPECT_FALSE(w);
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [端数] FROM [単価算出条件] WHERE [ID] = 2"_s).toInt(), 2);
}

TEST_F(ItemEditor, ThirtyItemsShowTwentySixASide) {
    dbs().DbKyuyo.appendField(u"事業所データ"_s, field(u"明細24"_s, jet::FieldType::Boolean));
    dbs().DbKyuyo.appendField(u"事業所データ"_s, field(u"明細数"_s, jet::FieldType::Integer));
    dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [明細24] = True, [明細数] = 30"_s);
    QPointer<FrmKyuyoKintai> w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->model().grid(ItemPage::Kyuyo)->rowCount(), 26);
    EXPECT_EQ(w->model().cellText(ItemPage::Koujo, 0, 0), u"27"_s);
    EXPECT_TRUE(w->model().helpText().contains(u"[27～52]は控除項目です｡"_s));
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT Max([給与登録項目番号]) FROM [給与登録テーブル]"_s).toInt(), 52);
    w->close();
}

TEST_F(ItemEditor, RuleBoxesStepWithEnterAndReformat) {
    QPointer<FrmKyuyoKintai> w = open();
    ASSERT_TRUE(w);
    w->showPage(3);
    EXPECT_TRUE(w->Frame1->isHidden());
    w->Suti[1][3]->setFocus();
    QTest::keyClick(w->Suti[1][3], Qt::Key_Return);
    EXPECT_TRUE(w->CmbHasu[1]->hasFocus());
    QTest::keyClick(w->CmbHasu[1], Qt::Key_Return);
    EXPECT_TRUE(w->Suti[4][0]->hasFocus());  // rule 5 follows rule 2 on the page
    QTest::keyClicks(w->Suti[4][0], u"8-x"_s);
    QTest::keyClick(w->Suti[4][0], Qt::Key_Return);
    EXPECT_TRUE(w->Suti[4][1]->hasFocus());
    QApplication::processEvents();
    // Entered with its figure selected: 8 typed over 0.00, minus and letter dropped
    EXPECT_EQ(w->Suti[4][0]->text(), u"8.00"_s);
    w->showPage(0);
    EXPECT_FALSE(w->Frame1->isHidden());
    w->close();
}
