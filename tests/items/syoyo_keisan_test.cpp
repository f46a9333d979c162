// The bonus base and formula dialog opened from the layout editor: the editor is disabled while
// it is open, the choices are written on close and read back by the shared values.
#include "common/FormRegistry.h"
#include "common/RecordHelpers.h"
#include "items/FormSyoKeisan.h"
#include "items/FrmKyuyoKintai.h"
#include "items/FrmKyuyoMeisai.h"
#include "forms_fixture.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace pelkan;
using namespace pelkan::items;
using namespace pelkan::test;
using namespace Qt::StringLiterals;

namespace {

// Starts each test from a known set of bonus calculation rows. The test drives the real editor and
// dialog, then checks the result three ways: in the table through stored(), in the shared values
// after a reload, and in a second dialog.
class SyoyoKeisan : public ItemsForms {
protected:
    void SetUp() override {
        ItemsForms::SetUp();
        jet::Database& db = dbs().DbKyuyo;
        // The items fixture stays as delivered, before the upgrade that adds this table: made here
        // in the upgrade's layout.
        if (!ExistDaoTable(u"T_賞与計算"_s)) {
            jet::TableDef t;
            t.name = u"T_賞与計算"_s;
            t.fields = {field(u"種類"_s, jet::FieldType::Long), field(u"番号"_s, jet::FieldType::Long),
                        field(u"内容"_s, jet::FieldType::Double)};
            db.createTable(t);
        }
        // Clears a table that was already there, so the rows inserted next are the only ones.
        db.execute(u"DELETE FROM [T_賞与計算]"_s);
        // Each row starts at -1, the unset value, except (1, 3), which holds 7 so that one choice
        // is already made when the dialog opens. With (2, 2) absent, the close has to add a row as
        // well as change existing ones.
        for (auto [k, n] : {std::pair{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {3, 1}, {3, 2}})  // (2, 2) missing
            db.execute(u"INSERT INTO [T_賞与計算] VALUES (?, ?, ?)"_s, {k, n, k == 1 && n == 3 ? 7 : -1});
        db.execute(u"UPDATE [賞与明細テーブル] SET [計算区分] = 90 WHERE [明細項目] IN (4, 6)"_s);
    }
    static double stored(int kind, int number) {
        return dbs().DbKyuyo.scalar(u"SELECT [内容] FROM [T_賞与計算] WHERE [種類] = ? AND [番号] = ?"_s, {kind, number}).toDouble();
    }
};

}  // namespace

TEST_F(SyoyoKeisan, ChoicesWrittenOnCloseAndReadBack) {
    auto* editor = qobject_cast<FrmKyuyoMeisaiBase*>(FormRegistry::create(u"FrmKyuyoMeisai"_s));
    ASSERT_TRUE(editor);
    editor->show();
    editor->CommandKijun->click();
    // An active modal widget leaves this null and fails the assertion below, so the dialog has to
    // open without being modal. Otherwise it is looked up among the top-level windows.
    auto* dialog = QApplication::activeModalWidget() ? nullptr : [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<FormSyoKeisan*>(w)) return d;
        return static_cast<FormSyoKeisan*>(nullptr);
    }();
    ASSERT_TRUE(dialog);
    // Turns null when the dialog is destroyed, so the later check never touches a dangling
    // pointer.
    QPointer<FormSyoKeisan> guard = dialog;
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_EQ(dialog->LabelKijun->text(), u"賞1"_s);
    EXPECT_EQ(dialog->LabelKeisan1->text(), u"賞4"_s);
    EXPECT_EQ(dialog->LabelKeisan2->text(), u"賞6"_s);
    EXPECT_EQ(dialog->ComboKijun[0]->count(), 21);  // なし and the twenty named pay items
    // The combos count from 0 and the stored numbers from 1: index 2 shows row (1, 3), whose 7
    // selects 項目7.
    EXPECT_EQ(dialog->ComboKijun[2]->currentText(), u"項目7"_s);
    EXPECT_EQ(dialog->ComboKijun[0]->currentIndex(), -1);  // unset: no selection

    dialog->ComboKijun[0]->setCurrentIndex(dialog->ComboKijun[0]->findData(2));
    dialog->ComboKijun[1]->setCurrentIndex(0);  // なし
    dialog->ComboKeisan2->setCurrentIndex(dialog->ComboKeisan2->findData(4));
    dialog->TextKeisan1->setText(u"1.5"_s);
    dialog->TextKeisan2->setText(u"abc"_s);
    dialog->Command1->click();
    QApplication::processEvents();
    EXPECT_FALSE(guard);
    EXPECT_TRUE(editor->isEnabled());
    // The letters typed as a factor raise no message; they are stored as -1.
    EXPECT_TRUE(boxes.isEmpty());

    EXPECT_EQ(stored(1, 1), 2.0);
    // なし is stored as 0, which keeps it apart from the -1 of a combo with no selection.
    EXPECT_EQ(stored(1, 2), 0.0);
    EXPECT_EQ(stored(1, 3), 7.0);
    EXPECT_EQ(stored(1, 4), -1.0);   // left without a selection
    EXPECT_EQ(stored(2, 2), 4.0);    // inserted
    EXPECT_EQ(stored(3, 1), 1.5);
    EXPECT_EQ(stored(3, 2), -1.0);   // letters: unset

    // Reloads the shared values from the table before they are compared; a stored -1 comes back as
    // empty text.
    GetSyoyoData();
    const SyoyoData& d = syoyoData();
    EXPECT_EQ(d.SyoyoKijun[0].toDouble(), 2.0);
    EXPECT_EQ(d.SyoyoKijun[1].toDouble(), 0.0);
    EXPECT_EQ(d.SyoyoKijun[3].toString(), QString());
    EXPECT_EQ(d.SyoyoKakeritu[0].toDouble(), 1.5);
    EXPECT_EQ(d.SyoyoKakeritu[1].toString(), QString());

    auto* again = qobject_cast<FormSyoKeisan*>(FormRegistry::create(u"FormSyoKeisan"_s));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->TextKeisan1->text(), u"1.5"_s);
    EXPECT_EQ(again->ComboKijun[1]->currentIndex(), -1);  // 0 selects nothing
    again->close();
    editor->close();
}
