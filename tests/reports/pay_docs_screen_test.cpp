// The pay document dialog and the month password grid as the user meets them: opened from the
// menu's buttons inside the main frame.
#include "paydocs_fixture.h"

#include "app/CloseRun.h"
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/FormRegistry.h"
#include "common/MsgBox.h"
#include "platform/ui/Colors.h"
#include "reports/FrmMeisaiPassword.h"
#include "reports/FrmPrint.h"
#include "reports/MonthPasswords.h"
#include "reports/ReportsForms.h"
#include "support/EntryCheckDialogs.h"
#include "support/FrameAndMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace pelkan;
using namespace pelkan::reports;

namespace {

// The cell editor the grid has open (a closed one may wait for its deletion, hidden).
QLineEdit* openEditor(FrmMeisaiPassword* p) {
    for (QLineEdit* e : p->GridPassword->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

class PayDocScreen : public paydocs_test::PayDocDb {
protected:
    void SetUp() override {
        PayDocDb::SetUp();
        staff(1, u"青木"_s, u"一"_s, u"ｱｵｷ"_s, u"総務"_s);
        staff(2, u"石井"_s, u"二"_s, u"ｲｼｲ"_s, u"営業"_s, 0, 5);  // no bonus
        staff(3, u"石田"_s, u"三"_s, u"ｲｼﾀﾞ"_s, u"総務"_s);
        staff(4, u"上田"_s, u"四"_s, QVariant(), u"総務"_s);      // no reading
        staff(5, u"江藤"_s, u"五"_s, u"ｴﾄｳ"_s, u"総務"_s, 2);      // retired
        row(u"給与（月次）"_s, 1, 5, u"青木　一"_s, u"総務"_s, {250000}, {14850});
        row(u"給与（月次）"_s, 3, 5, u"石田　三"_s, u"総務"_s, {180000}, {9900});
        line(u"給与明細テーブル"_s, 1, u"基本給"_s);
        frame = &app::MDIFormTop::instance();
        menu = test::menuOfTheDatabases(QSize(1200, 860), reports::registerForms);
        ASSERT_TRUE(menu);
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        PayDocDb::TearDown();
    }
    // 給与処理 buttons 1 and 2, 賞与処理 buttons 1 and 2, as the kind asks.
    FrmPrint* open(int kind) {
        auto* m = qobject_cast<app::frmMenu*>(test::windowInTheFrame(u"frmMenu"_s));
        if (!m) return nullptr;
        (kind < 2 ? m->cmdkyu[1 + kind] : m->cmdsyo[kind - 1])->click();
        QApplication::processEvents();
        dlg = qobject_cast<FrmPrint*>(test::windowInTheFrame(u"FrmPrint"_s));
        if (dlg) {
            dlg->CrystalReport1.Destination = report::ReportControl::ToFile;
            dlg->CrystalReport1.PrintFileName = dir.filePath(u"dialog.pdf"_s);
        }
        return dlg;
    }
    QStringList names() const {
        QStringList l;
        for (int i = 0; i < dlg->NameList->count(); ++i) l << dlg->NameList->item(i)->text();
        return l;
    }
    void search(const QString& kana) {
        dlg->TxtFurigana->setText(kana);
        QTest::keyClick(dlg->TxtFurigana, Qt::Key_Return);
    }
    QString formula(const QString& name) const {
        for (const auto& [k, v] : dlg->lastRequest().formulas)
            if (k == name) return v;
        return u"<none>"_s;
    }

    app::MDIFormTop* frame = nullptr;
    app::frmMenu* menu = nullptr;
    FrmPrint* dlg = nullptr;
};

TEST_F(PayDocScreen, EachKindFromTheMenu) {
    // The bonus buttons work in a bonus month only.
    kyuyo().execute(u"UPDATE 事業所データ SET 賞与支給日１（月） = 5, 賞与支給日１（日） = 29"_s);
    LoadJigyosyoData();
    sharedSettings().MeisaiSu = 24;
    struct Case {
        int kind;
        const char* caption;
        bool options;
        QStringList names;
    } cases[] = {
        {0, "給与支給控除の印刷", false, {u"青木　一"_s, u"石井　二"_s, u"石田　三"_s, u"上田　四"_s}},
        {1, "給与明細書の印刷", true, {u"青木　一"_s, u"石井　二"_s, u"石田　三"_s, u"上田　四"_s}},
        {2, "賞与支給控除の印刷", false, {u"青木　一"_s, u"石田　三"_s, u"上田　四"_s}},
        {3, "賞与明細書の印刷", true, {u"青木　一"_s, u"石田　三"_s, u"上田　四"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(open(c.kind), nullptr);
        EXPECT_EQ(test::windowInTheFrame(u"frmMenu"_s), nullptr);  // the menu closed
        EXPECT_EQ(dlg->kind(), c.kind);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(dlg->TxtHelp->toPlainText().endsWith(u"\nプリンタの準備ができたら印刷をクリックして下さい｡"_s));
        EXPECT_EQ(dlg->FrameWaku->isVisible(), c.options);
        EXPECT_EQ(dlg->FrameYosi->isVisible(), c.options);
        if (c.options) {
            EXPECT_TRUE(dlg->ChkWaku[0]->isChecked());
            EXPECT_TRUE(dlg->OptionYosi[0]->isChecked());
        }
        EXPECT_FALSE(dlg->cmdPassword->isVisible());  // 24 items: no password
        EXPECT_FALSE(dlg->LabelMonthPassword->isVisible());
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(dlg->CmdSyozoku->count(), 3);
        EXPECT_EQ(dlg->CmdSyozoku->itemText(0), u"すべてを表示"_s);
        dlg->CmdCancel->click();
        QApplication::processEvents();
        EXPECT_EQ(test::windowInTheFrame(u"FrmPrint"_s), nullptr);
        EXPECT_NE(test::windowInTheFrame(u"frmMenu"_s), nullptr);  // back to the menu
    }
}

TEST_F(PayDocScreen, KanaSearchAndWhatPrints) {
    ASSERT_NE(open(KyuyoList), nullptr);
    search(u"ｲｼ"_s);
    EXPECT_EQ(names(), (QStringList{u"石井　二"_s, u"石田　三"_s}));
    dlg->CmdPrint->click();
    EXPECT_EQ(boxTexts(), QStringList{u"リスト内から印刷する職員をクリックして選択して下さい．"_s});
    EXPECT_TRUE(dlg->CmdPrint->isEnabled());

    // One name left by the search prints that employee.
    boxes.clear();
    search(u"ｲｼﾀ"_s);
    EXPECT_EQ(names(), QStringList{u"石田　三"_s});
    dlg->CmdPrint->click();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
    EXPECT_EQ(formula(u"ID"_s), u"'3'"_s);
    EXPECT_TRUE(paydocs_test::pdfText(dlg->CrystalReport1.PrintFileName).contains(u"石田三"_s));
    EXPECT_FALSE(paydocs_test::pdfText(dlg->CrystalReport1.PrintFileName).contains(u"青木"_s));

    // An empty search lists those with a reading; a department brings the whole list back.
    search(u""_s);
    EXPECT_EQ(names(), (QStringList{u"青木　一"_s, u"石井　二"_s, u"石田　三"_s}));
    search(u"ｚ'%"_s);
    EXPECT_TRUE(names().isEmpty());
    dlg->CmdSyozoku->setCurrentIndex(2);
    emit dlg->CmdSyozoku->activated(2);
    EXPECT_TRUE(dlg->TxtFurigana->text().isEmpty());
    EXPECT_EQ(names().size(), 4);
    EXPECT_TRUE(dlg->NameList->selectedItems().isEmpty());

    // 営業 has no row this month.
    boxes.clear();
    dlg->CmdPrint->click();
    EXPECT_EQ(boxTexts(), QStringList{u"印刷するﾃﾞｰﾀが見つかりません．"_s});

    // A picked employee wins over the department.
    boxes.clear();
    dlg->NameList->item(0)->setSelected(true);
    dlg->CmdPrint->click();
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(formula(u"ID"_s), u"'1'"_s);
    EXPECT_EQ(formula(u"Syozoku"_s), u"''"_s);
}

TEST_F(PayDocScreen, PayDayBeyondTheMonthAndFailures) {
    // A 31st pay day in the 30 days of April: paid on the 30th.
    kyuyo().execute(u"UPDATE 事業所データ SET 現在月 = 4, 給与支給日 = 31"_s);
    kyuyo().execute(u"UPDATE [給与（月次）] SET 計算月 = 4"_s);
    LoadJigyosyoData();
    ASSERT_NE(open(KyuyoList), nullptr);
    dlg->CmdPrint->click();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
    EXPECT_EQ(formula(u"Title"_s), u"'令和０２年０４月分　給与［令和０２年０４月３０日支給］'"_s);

    // A pay day that is not set, and a missing report file, are told; the button comes back.
    sharedSettings().KyuyoSikyuNiti = 0;
    dlg->CmdPrint->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(u"給与支給日"_s));
    EXPECT_TRUE(dlg->CmdPrint->isEnabled());
    sharedSettings().KyuyoSikyuNiti = 25;
    dlg->CmdPrint->click();
    EXPECT_EQ(boxes.size(), 1);
    kyuyo().execute(u"DROP TABLE 給与明細テーブル"_s);
    dlg->CmdPrint->click();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].text.startsWith(u"印刷できませんでした。"_s));
    EXPECT_TRUE(dlg->CmdPrint->isEnabled());
}

TEST_F(PayDocScreen, PayslipPasswordFromTheDialog) {
    thirtyItems();
    ASSERT_NE(open(KyuyoMeisai), nullptr);
    EXPECT_TRUE(dlg->cmdPassword->isVisible());
    EXPECT_EQ(dlg->LabelMonthPassword->text(), u"パスワード未設定"_s);
    EXPECT_EQ(dlg->LabelMonthPassword->palette().color(QPalette::WindowText), ui::WarningRed());

    // Without a password the print asks first; No prints nothing.
    answer = ui::vbNo;
    dlg->CmdPrint->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"パスワードが設定されていません。印刷を行いますか？"_s);
    EXPECT_EQ(boxes[0].icon, ui::MsgIcon::Question);
    EXPECT_EQ(boxes[0].title, ProductTitle);  // titled as every other box of the program
    EXPECT_EQ(boxes[0].defaultButton, 1);
    EXPECT_TRUE(dlg->lastRequest().reportFile.isEmpty());

    // The password button: the grid opens on May; a password typed there shows when it closes.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<FrmMeisaiPassword*>(QApplication::activeModalWidget());
        ASSERT_NE(p, nullptr);
        seen = true;
        EXPECT_FALSE(test::windowInTheFrame(u"FrmPrint"_s));  // the print dialog is hidden meanwhile
        EXPECT_EQ(p->GridPassword->currentRow(), 5);
        EXPECT_EQ(p->GridPassword->currentColumn(), 1);
        QLineEdit* e = openEditor(p);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e, u"  may-pass "_s);
        p->cmdOk->click();
    });
    dlg->cmdPassword->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(dlg->LabelMonthPassword->text(), u"may-pass"_s);
    EXPECT_EQ(dlg->LabelMonthPassword->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(GetMonthPassword(kyuyo(), 5), u"may-pass"_s);

    boxes.clear();
    dlg->CmdPrint->click();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(dlg->lastRequest().reportFile.endsWith(u"給与明細書（線付き）30.rpt"_s));
    EXPECT_EQ(formula(u"Password"_s), u"'　『 may-pass 』'"_s);
    EXPECT_TRUE(paydocs_test::pdfText(dlg->CrystalReport1.PrintFileName).contains(u"『may-pass』"_s));
}

// The entry check of the print dialog: its one box, the kana search, typed as a user types and
// searched by Enter; what the search used is the list it left. A search takes any text and
// finds what begins with it, a pasted hard text too.
TEST_F(PayDocScreen, TheKanaSearchBoxSearchesWhatIsTyped) {
    namespace entry = pelkan::test::entry;
    ASSERT_NE(open(KyuyoList), nullptr);
    ASSERT_TRUE(test::activeFrame());
    QStringList said;
    ui::setMsgBoxHook([&said](const ui::MsgBoxRequest& r) {
        said << r.text;
        return int(ui::vbOK);
    });
    entry::DialogBox b;
    b.screen = dlg->objectName();
    b.caption = u"ﾌﾘｶﾞﾅ"_s;
    b.box = dlg->TxtFurigana;
    b.good = u"ｲｼ"_s;
    b.leave = [this] { dlg->NameList->setFocus(); };
    b.run = [this] { QTest::keyClick(dlg->TxtFurigana, Qt::Key_Return); };
    b.used = [this]() -> std::optional<QString> { return names().join(u','); };
    b.tries = {
        {u"ｲｼ"_s, false, u"ｲｼ"_s, u"石井　二,石田　三"_s},
        {u"ｲｼﾀﾞ"_s, false, u"ｲｼﾀﾞ"_s, u"石田　三"_s},
        {u"abc"_s, false, u"abc"_s, QString()},
        {u"１２３４"_s, false, u"１２３４"_s, QString()},
        {u"-500"_s, false, u"-500"_s, QString()},
        {u"ｱ"_s.repeated(41), false, u"ｱ"_s.repeated(41), QString()},
    };
    // One employee in service filed under each hard text the rule lets in: a search pasted with
    // it lists that one alone.
    const QStringList kept = entry::keptHardTexts();
    for (int i = 0; i < kept.size(); ++i) staff(20 + i, u"貼付"_s, QString::number(i), kept[i] + u"ﾃｽﾄ"_s, u"総務"_s);
    b.takes = entry::searchFinds(b.good, u"石井　二,石田　三"_s, [](int i) { return u"貼付　%1"_s.arg(i); });
    for (const entry::Try& t : entry::hardTextTries(b)) b.tries.push_back(t);
    entry::expectEveryBoxWalked(dlg, {b});
    entry::checkDialogBox(b, said);
    entry::printWalked("pay document print dialog: box, tries");
}

// The entry check of the month password grid, opened by the print dialog's password button: one
// month a text, each typed into its cell as a user types; ＯＫ stores them. A password is text:
// kept as typed but for the spaces around it, twenty characters at most, the 21st refused with
// the limit named.
TEST_F(PayDocScreen, ThePasswordCellsKeepWhatIsTyped) {
    thirtyItems();
    ASSERT_NE(open(KyuyoMeisai), nullptr);
    const struct {
        int month;
        QString typed, stored;
    } tries[] = {
        {1, u"ｐａｓｓ１"_s, u"ｐａｓｓ１"_s},
        {2, u"-500"_s, u"-500"_s},
        {3, u"12345678901"_s, u"12345678901"_s},
        {4, u"x"_s.repeated(21), u"x"_s.repeated(20)},
        {6, u"漢"_s.repeated(21), u"漢"_s.repeated(20)},
        {7, u" abc "_s, u"abc"_s},
    };
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<FrmMeisaiPassword*>(QApplication::activeModalWidget());
        ASSERT_NE(p, nullptr);
        for (const auto& t : tries) {
            p->GridPassword->setCurrentCell(t.month, 1);
            QLineEdit* e = openEditor(p);
            ASSERT_NE(e, nullptr) << t.month;
            e->selectAll();
            e->del();
            pelkan::test::entry::typeKeys(e, t.typed);
        }
        p->cmdOk->click();
    });
    boxes.clear();
    dlg->cmdPassword->click();
    const QString tooLong = u"パスワードは２０文字までです．"_s;  // months 4 and 6
    EXPECT_EQ(boxTexts(), QStringList({tooLong, tooLong}));
    QStringList listing;
    for (const auto& t : tries) {
        EXPECT_EQ(GetMonthPassword(kyuyo(), t.month), t.stored) << t.month;
        listing << pelkan::test::entry::shortText(t.typed) + u" → "_s + pelkan::test::entry::shortText(t.stored);
    }
    std::printf("month password grid: パスワード\n  %s\n", listing.join(u"; "_s).toUtf8().constData());
}

class PasswordGrid : public paydocs_test::PayDocDb {
protected:
    void TearDown() override {
        delete grid;
        PayDocDb::TearDown();
    }
    void open() {
        delete grid;
        grid = new FrmMeisaiPassword;
        grid->show();
        QApplication::setActiveWindow(grid);
    }
    QStringList stored() {
        QStringList l;
        jet::Recordset rs = kyuyo().openRecordset(u"SELECT 処理月, パスワード FROM T_月次パスワード ORDER BY 処理月"_s,
                                                  jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) l << rs.value(0).toString() + u'=' + rs.value(1).toString();
        return l;
    }
    void type(int month, const QString& text) {
        grid->GridPassword->setCurrentCell(month, 1);
        auto* e = editor();
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    QLineEdit* editor() const { return openEditor(grid); }
    FrmMeisaiPassword* grid = nullptr;
};

TEST_F(PasswordGrid, LayoutAndFirstSave) {
    sharedSettings().GenzaiGetu = 12;
    open();
    EXPECT_EQ(grid->windowTitle(), u"パスワード設定"_s);
    EXPECT_EQ(grid->GridPassword->rowCount(), 13);
    EXPECT_EQ(grid->GridPassword->item(0, 0)->text(), u"処理月"_s);
    EXPECT_EQ(grid->GridPassword->item(0, 1)->text(), u"パスワード"_s);
    EXPECT_EQ(grid->GridPassword->item(0, 0)->background().color(), QColor(224, 224, 255));
    EXPECT_EQ(grid->GridPassword->item(1, 0)->text(), u"１月"_s);
    EXPECT_EQ(grid->GridPassword->item(9, 0)->text(), u"９月"_s);
    EXPECT_EQ(grid->GridPassword->item(10, 0)->text(), u"10月"_s);
    EXPECT_EQ(grid->GridPassword->columnWidth(0), 80);
    EXPECT_EQ(grid->GridPassword->columnWidth(1), 160);
    EXPECT_EQ(grid->GridPassword->currentRow(), 12);
    EXPECT_NE(editor(), nullptr);  // the current password cell is open for typing
    // Only the password cells take edits.
    for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {5, 0}})
        EXPECT_FALSE(grid->GridPassword->item(r, c)->flags() & Qt::ItemIsEditable) << r << c;
    grid->cmdOk->click();
    EXPECT_TRUE(grid->isHidden());
    QStringList twelve;
    for (int m = 1; m <= 12; ++m) twelve << QString::number(m) + u'=';
    EXPECT_EQ(stored(), twelve);
}

TEST_F(PasswordGrid, EditTrimLimitAndClose) {
    kyuyo().execute(u"INSERT INTO T_月次パスワード (処理月, パスワード) VALUES (3, 'march')"_s);
    kyuyo().execute(u"INSERT INTO T_月次パスワード (処理月, パスワード) VALUES (13, 'stray')"_s);
    open();
    EXPECT_EQ(grid->passwordCell(3), u"march"_s);
    type(1, u"  o'ne \"1\" "_s);
    type(2, u"   "_s);
    type(4, u"abcdefghijklmnopqrstU"_s);  // the 21st character is refused
    QLineEdit* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), u"abcdefghijklmnopqrst"_s);
    EXPECT_EQ(grid->GridPassword->item(4, 1)->background().color(), QColor(255, 255, 192));
    QTest::keyClick(e, Qt::Key_Backspace);
    grid->cmdOk->click();  // the open editor is taken in first
    QStringList expected{u"1=o'ne \"1\""_s, u"2="_s, u"3=march"_s, u"4=abcdefghijklmnopqrs"_s};
    for (int m = 5; m <= 12; ++m) expected << QString::number(m) + u'=';
    expected << u"13=stray"_s;
    EXPECT_EQ(stored(), expected);

    // Closing from the title bar keeps the table as it was.
    open();
    EXPECT_EQ(grid->passwordCell(1), u"o'ne \"1\""_s);
    type(6, u"june"_s);
    grid->close();
    EXPECT_EQ(stored(), expected);
}

TEST_F(PasswordGrid, FailedSaveStoresNothingAndKeepsTheGrid) {
    // A narrower table than the upgrade makes: its text holds five characters, so May's write
    // fails after April's.
    kyuyo().execute(u"DROP TABLE T_月次パスワード"_s);
    kyuyo().execute(u"CREATE TABLE T_月次パスワード (処理月 LONG, パスワード TEXT(5))"_s);
    kyuyo().execute(u"INSERT INTO T_月次パスワード (処理月, パスワード) VALUES (1, 'old')"_s);
    open();
    type(1, u"new"_s);
    type(5, u"toolong"_s);
    grid->cmdOk->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.startsWith(u"パスワードを保存できませんでした。"_s));
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->passwordCell(1), u"new"_s);
    EXPECT_EQ(grid->passwordCell(5), u"toolong"_s);
    EXPECT_EQ(stored(), QStringList{u"1=old"_s});
}

}  // namespace
