// The entry check's table of screens: every registered form, and every dialog a screen opens
// by itself, with the walk that types into its boxes. A form with a box to type into and no
// walk fails here, so a new screen is covered by being registered; the listing shows each
// form, its boxes and where they are walked.
#include "frame_fixture.h"
#include "frame_forms.h"
#include "frame_paymaster.h"
#include "common/FormRegistry.h"
#include "common/YearVersions.h"
#include "paymaster/FrmTou1_Parent.h"
#include "reports/FrmPrintTouroku.h"
#include "staff/FrmSyokyu.h"
#include "staff/FrmYukyu.h"
#include "support/EntryCheckDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <tuple>
#include <memory>

using namespace pelkan;
using namespace Qt::StringLiterals;
namespace entry = pelkan::test::entry;

namespace {

using frame_test::Frame;
using frame_test::settle;

// The walks: of a screen's year versions (its family's forms) or of one form by its name.
struct Walk {
    const char* form;
    const char* walk;
};
const Walk kWalks[] = {
    {"FrmKyu0", "VersionScreen.EveryEntryBoxOfEveryVersionKeepsWhatIsTypedOrRefusesIt"},
    {"FrmSho0", "BonusFrame.EveryEntryBoxOfEveryVersionKeepsWhatIsTypedOrRefusesIt"},
    {"FrmNen0", "NenchoEntryWalk"},
    {"FrmTou0", "Versions.EveryLimitedBoxTakesItsBytesAndStoresThemWhole"},
    {"FrmGinkoSave", "TransferScreens.EveryBoxOfTheTransferDialogsKeepsWhatIsTypedOrRefusesIt"},
    {"FrmKyuyoAuto", "KyuyoAutoEntry.EveryBoxOfTheBatchDialogKeepsWhatIsTypedOrRefusesIt"},
    {"FrmPrint", "PayDocScreen.TheKanaSearchBoxSearchesWhatIsTyped"},
    {"frmStart", "StartupRoad.ThePasswordBoxTakesWhatIsTypedOrRefusesIt"},
    {"FormBackUp", "BackupScreen.TheFolderBoxTakesWhatIsTypedOrRefusesIt"},
    {"FrmSyoyoAuto", "SyoyoAutoEntry.EveryBoxOfTheBatchDialogKeepsWhatIsTypedOrRefusesIt"},
    {"FrmYukyu", "PayMasterFrame.ThePayMastersListsAndPrintDialogKeepWhatIsTypedOrRefuseIt"},
    {"FrmPrintTouroku", "PayMasterFrame.ThePayMastersListsAndPrintDialogKeepWhatIsTypedOrRefuseIt"},
    {"FrmMeisaiPassword", "PayDocScreen.ThePasswordCellsKeepWhatIsTyped"},
    {"FrmSyokyu", "PayMasterFrame.TheListsCellsKeepWhatIsTypedOrRefuseIt"},
    {"FrmTou0_BankList", "Versions.TheBankPickersSearchBoxSearchesWhatIsTyped"},
    {"FrmJigyosyo", "MastersEntry.EveryBoxOfTheBusinessSettingsKeepsWhatIsTypedOrRefusesIt"},
    {"FrmGinko", "MastersEntry.EveryDetailBoxOfTheBankMasterKeepsWhatIsTypedOrRefusesIt"},
    {"FrmTou1_Parent", "PayMasterEntry.EveryAmountBoxOfBothFormsKeepsWhatIsTypedOrRefusesIt"},
    {"FrmTou1", "PayMasterEntry.EveryAmountBoxOfBothFormsKeepsWhatIsTypedOrRefusesIt"},
    {"FrmZeihyo", "ZeihyoEntry.EverySettingsBoxOfEveryVersionKeepsWhatIsTypedOrStopsIt"},
    {"FrmKyuyoKintai", "ItemsEntry.EveryUnitPriceRuleBoxKeepsWhatIsTypedOrStopsIt"},
    {"FormSyoKeisan", "ItemsEntry.TheBonusFormulaMultipliersKeepWhatIsTyped"},
    {"FrmGinkoConvert", "MastersEntry.TheBankRenameDialogRenamesToWhatIsTyped"},
};

// Forms whose boxes no walk types into yet. One a line, so whoever walks one takes its line out.
const QStringList kNotWalkedYet = {
    // Registered by name only: no menu button, hub or screen opens it (the menu opens the
    // 2015 screen FrmKyu0_Parent_H27, which the monthly walk covers).
    u"FrmKyu0_H27"_s,
};

QString walkOf(const QString& form) {
    for (const Walk& w : kWalks) {
        const QString f = QString::fromUtf8(w.form);
        if (form == f || versionForms(f).contains(form)) return QString::fromUtf8(w.walk);
    }
    return {};
}

QString boxNames(QWidget* form) {
    QStringList names;
    for (QWidget* w : entry::typableBoxes(form))
        names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(u',');
}

}  // namespace

TEST_F(Frame, EveryScreensBoxesAreWalkedByAnEntryCheck) {
    settings(2024, 7);
    QStringList listing;
    for (const auto& [name, make] : frame_test::everyForm()) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QWidget> form(make());
        ASSERT_NE(form, nullptr);
        const QString boxes = boxNames(form.get());
        const QString walk = walkOf(name);
        if (boxes.isEmpty()) {
            listing << name + u"\t(no box to type into)"_s;
        } else if (!walk.isEmpty()) {
            listing << name + u'\t' + boxes + u"\twalked by "_s + walk;
        } else {
            EXPECT_TRUE(kNotWalkedYet.contains(name)) << "boxes no entry check walks: " << boxes.toStdString();
            listing << name + u'\t' + boxes + u"\tnot walked yet"_s;
        }
        form.reset();
        frame_test::settle();
    }
    std::printf("entry check: form, boxes, walk\n");
    for (const QString& l : listing) std::printf("  %s\n", l.toUtf8().constData());
}

using frame_test::PayMasterFrame;

// The boxes of the windows the pay master screen opens, each opened by its key inside the frame:
// the start month of the paid-leave list (使用実績 lays the months out from it; 0 or below
// counts as 12), and the kana search of the print dialog (Enter lists what begins with it), the
// hard texts pasted into both.
TEST_F(PayMasterFrame, ThePayMastersListsAndPrintDialogKeepWhatIsTypedOrRefuseIt) {
    paymaster::FrmTou1_Parent* pm = payMasterOfThree();
    ASSERT_NE(pm, nullptr);
    pm->KeyFunc_Click(6);  // F7: the paid-leave list
    auto* yukyu = qobject_cast<staff::FrmYukyu*>(OpenedForm("FrmYukyu"));
    ASSERT_NE(yukyu, nullptr);
    using entry::Try;
    entry::DialogBox start{yukyu->objectName(), u"開始月"_s, yukyu->TextTuki, u"1"_s, {},
                           [yukyu] { yukyu->CmdPrint->setFocus(); }, [yukyu] { yukyu->CommandJisseki->click(); },
                           [yukyu]() -> std::optional<QString> { return yukyu->LblTuki[0]->text(); }};
    start.tries = {
        {u"3"_s, false, u"3"_s, u"3月"_s},
        {u"１２"_s, false, u"１２"_s, u"12月"_s},
        {u"0"_s, false, u"0"_s, u"12月"_s},
        {u"-500"_s, false, u"-500"_s, u"12月"_s},
        {u"13"_s, true, {}, {}},
        {u"abc"_s, true, {}, {}},
        {u"12345678901"_s, true, {}, {}},
    };
    start.takes = entry::takesOnly(start.good, {u"1"_s, u"1月"_s});
    for (const Try& t : entry::hardTextTries(start)) start.tries.push_back(t);
    entry::expectEveryBoxWalked(yukyu, {start});
    entry::checkDialogBox(start, messages);
    CloseForm(yukyu);
    settle();

    pm->KeyFunc_Click(10);  // F11: the pay master list
    auto* print = qobject_cast<reports::FrmPrintTouroku*>(OpenedForm("FrmPrintTouroku"));
    ASSERT_NE(print, nullptr);
    const auto listed = [print]() -> std::optional<QString> {
        QStringList l;
        for (int i = 0; i < print->NameList->count(); ++i) l << print->NameList->item(i)->text();
        return l.join(u',');
    };
    entry::DialogBox kana{print->objectName(), u"ﾌﾘｶﾞﾅ"_s, print->TxtFurigana, u"ｲｼ"_s, {},
                          [print] { print->NameList->setFocus(); },
                          [print] { QTest::keyClick(print->TxtFurigana, Qt::Key_Return); }, listed};
    kana.tries = {
        {u"ｲｼ"_s, false, u"ｲｼ"_s, u"石井　太郎,石田　太郎"_s},
        {u"ｲｼﾀﾞ"_s, false, u"ｲｼﾀﾞ"_s, u"石田　太郎"_s},
        {u"abc"_s, false, u"abc"_s, QString()},
        {u"-500"_s, false, u"-500"_s, QString()},
        {u"ｱ"_s.repeated(41), false, u"ｱ"_s.repeated(41), QString()},
    };
    // One employee filed under each hard text the rule lets in: a search pasted with it lists
    // that one alone.
    const QStringList kept = entry::keptHardTexts();
    for (int i = 0; i < kept.size(); ++i)
        dbs().DbSyokuin.execute("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ]) VALUES (?, '貼付', ?, ?)",
                                {20 + i, QString::number(i), kept[i] + u"ﾃｽﾄ"_s});
    kana.takes = entry::searchFinds(kana.good, u"石井　太郎,石田　太郎"_s, [](int i) { return u"貼付　%1"_s.arg(i); });
    for (const Try& t : entry::hardTextTries(kana)) kana.tries.push_back(t);
    entry::expectEveryBoxWalked(print, {kana});
    entry::checkDialogBox(kana, messages);
    print->CmdCancel->click();
    settle();
    entry::printWalked("pay master lists and print dialog: box, tries");
}

// The cells the two lists open to the user, typed as a user types into a cell's editor and
// committed by Enter; the pay master row then holds what was typed, or the cell was refused by
// its column's name and the row kept what it held.
TEST_F(PayMasterFrame, TheListsCellsKeepWhatIsTypedOrRefuseIt) {
    paymaster::FrmTou1_Parent* pm = payMasterOfThree();
    ASSERT_NE(pm, nullptr);
    struct Cell {
        QString typed;
        bool refused;
        QString stored;
    };
    const auto walk = [this](QWidget* list, QTableView* grid, int column, const QString& field,
                             const std::vector<Cell>& cells) {
        QStringList outcomes;
        for (const Cell& c : cells) {
            SCOPED_TRACE((field + u' ' + c.typed).toStdString());
            const QVariant before = dbs().DbKyuyo.scalar(u"SELECT [%1] FROM [給与マスター] WHERE [職員ID] = 1"_s.arg(field));
            const QModelIndex at = grid->model()->index(0, column);
            grid->setFocus();
            grid->setCurrentIndex(at);
            grid->edit(at);
            settle();
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            editor->del();
            entry::typeKeys(editor, c.typed);
            messages.clear();
            QTest::keyClick(editor, Qt::Key_Return);
            settle();
            const QVariant after = dbs().DbKyuyo.scalar(u"SELECT [%1] FROM [給与マスター] WHERE [職員ID] = 1"_s.arg(field));
            if (c.refused) {
                ASSERT_EQ(messages.size(), 1) << "taken without a word";
                EXPECT_TRUE(messages[0].contains(grid->model()->headerData(column, Qt::Horizontal).toString()))
                    << messages[0].toStdString();
                EXPECT_EQ(after, before);
                // The frame's window comes back after the message: the refused cell is still in
                // edit on what was typed, selected for the correction; Escape then drops it.
                list->window()->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(list->window()));
                settle();
                auto* held = qobject_cast<QLineEdit*>(grid->indexWidget(at));
                ASSERT_NE(held, nullptr) << "the refused cell's edit ended";
                EXPECT_EQ(held->text(), c.typed);
                EXPECT_TRUE(held->hasFocus());
                EXPECT_EQ(held->selectedText(), c.typed);
                QTest::keyClick(held, Qt::Key_Escape);
                settle();
                outcomes << c.typed + u" refused"_s;
            } else {
                EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
                EXPECT_EQ(QString::number(after.toDouble(), 'g', 15), c.stored);
                outcomes << c.typed + u" → "_s + c.stored;
            }
        }
        entry::walked() << list->objectName() + u'\t' + field + u'\t' + outcomes.join(u"; "_s);
    };
    // The days granted, a day count with its fraction, in the usage view of the paid-leave list
    // (F7 has set the grant months from the hire dates these employees lack: one is given).
    pm->KeyFunc_Click(6);  // F7
    auto* yukyu = qobject_cast<staff::FrmYukyu*>(OpenedForm("FrmYukyu"));
    ASSERT_NE(yukyu, nullptr);
    dbs().DbKyuyo.execute("UPDATE [給与マスター] SET [有給付与更新月] = 7");
    yukyu->TextTuki->setText(u"7"_s);
    yukyu->CommandJisseki->click();
    settle();
    walk(yukyu, yukyu->DBGrid1, 2, u"有給日数"_s,
         {{u"3"_s, false, u"3"_s}, {u"１．５"_s, false, u"1.5"_s}, {u"abc"_s, true, {}}, {u"-500"_s, false, u"-500"_s}});
    CloseForm(yukyu);
    settle();
    // The new base pay: whole yen of a LONG column.
    pm->KeyFunc_Click(5);  // F6
    auto* syokyu = qobject_cast<staff::FrmSyokyu*>(OpenedForm("FrmSyokyu"));
    ASSERT_NE(syokyu, nullptr);
    walk(syokyu, syokyu->DBGrid1, 6, u"新本給"_s,
         {{u"250000"_s, false, u"250000"_s},
          {u"２５００００"_s, false, u"250000"_s},
          {u"-500"_s, false, u"-500"_s},
          {u"abc"_s, true, {}},
          {u"12345678901"_s, true, {}}});
    CloseForm(syokyu);
    settle();
    entry::printWalked("pay master lists' cells: list, column, tries");
}
