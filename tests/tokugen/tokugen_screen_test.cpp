// 平成11年特別減税 as the user meets it: opened by its form name inside the main frame in June
// 1999, the grid after a salary round and a bonus round, the question, the record book.
#include "app/MDIFormTop.h"
#include "app/CloseRun.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"
#include "support/RecordedBoxes.h"
#include "support/EntryCheck.h"
#include "tokugen/FrmTokuGen.h"
#include "tokugen/TokuGenForms.h"
#include "tokugen_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

using namespace pelkan;
using namespace pelkan::tokugen;
using pelkan::app::MDIFormTop;
using namespace Qt::StringLiterals;

namespace {

// Drives the tax credit form through its buttons and check boxes against real databases in a
// temporary folder, with message boxes recorded instead of shown. SetUp creates the databases and
// fills in two employees before a test opens the form, so a test that needs other data changes it
// before calling open(). Tests then click, and compare the recorded boxes, the grid text and the
// stored rows. The recorded boxes accumulate within a test, so their indexes follow the order of
// the clicks. TearDown releases the frame before the databases are closed.
struct TokuGenScreen : ::testing::Test, test::RecordedBoxes {
    QTemporaryDir root;
    // Ends with a slash, because the tests append file names to it directly.
    QString data;

    void SetUp() override {
        data = root.filePath(u"data"_s) + u"/"_s;
        QDir().mkpath(data);
        test::openSharedDatabases(data, 199906);
        // The doubled quote is SQL escaping: the stored name is O'Neil商会, whose apostrophe the
        // record book test follows into the report.
        dbs().DbKyuyo.execute(u"UPDATE [事業所データ] SET [事業所名] = 'O''Neil商会'"_s);
        LoadJigyosyoData();
        sharedSettings().MeisaiSu = 24;
        sharedSettings().AppFolder = QStringLiteral(TEST_DATA_DIR "/../../data/reports/");
        test::menuServicesOfTheDatabases(tokugen::registerForms);
        recordBoxes();
        jet::Database& k = dbs().DbKyuyo;
        jet::Database& s = dbs().DbSyokuin;
        tokugen_test::layoutLines(k);
        tokugen_test::staff(s, {.id = 1, .sei = u"山田"_s, .kyuyoSikyu = 3});
        tokugen_test::staff(s, {.id = 2, .sei = u"鈴木"_s});
        // These three months make up the tax column: 3 x 50,000 = 150,000 for employee 1, whose
        // credit is then 30,000, and 3 x 5,000 = 15,000 for employee 2.
        for (int m = 1; m <= 3; ++m) {
            tokugen_test::monthRow(k, false, {.id = 1, .month = m, .zei = 50000});
            tokugen_test::monthRow(k, false, {.id = 2, .month = m, .zei = 5000});
        }
        // June salary tax of 8,000 is less than the 30,000 credit, so a salary round leaves 22,000
        // for the bonus round. Employee 2 gets no June row, which gives the case where a round
        // takes 0.
        tokugen_test::monthRow(k, false, {.id = 1, .month = 6, .zei = 8000});
        tokugen_test::monthRow(k, true, {.id = 1, .month = 6, .zei = 30000, .sikyu = 500000});
    }
    void TearDown() override {
        stopBoxes();
        // Unloaded while the databases are still open, so that no form outlives the data it was
        // opened on.
        MDIFormTop::unload();
        test::closeSharedDatabases();
    }

    // Opened by its form name inside the main frame, which no menu button does.
    FrmTokuGen* open() {
        // Without an active frame the result is null, as it is when the opened window is of
        // another class; callers assert on it before using the form.
        if (!pelkan::test::activeFrame())
            return nullptr;
        auto* f = qobject_cast<FrmTokuGen*>(OpenForm(u"FrmTokuGen"_s));
        QApplication::processEvents();
        return f;
    }
    // The grid's text from column 1 on, since column 0 is hidden. Indexes are therefore one less
    // than the grid's: [0] is the name, [3] the first round's deduction and [6] the remainder.
    QStringList row(FrmTokuGen* f, int r) {
        QStringList out;
        for (int c = 1; c < f->DBGrid1->columnCount(); ++c)
            out << f->DBGrid1->item(r, c)->text();
        return out;
    }
};

TEST_F(TokuGenScreen, OpensInTheFrameWithItsHeadingsAndTheCredits) {
    FrmTokuGen* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(OpenedForm(u"FrmTokuGen"_s), f);
    EXPECT_EQ(f->windowTitle(), u"平成11年特別減税"_s);
    EXPECT_TRUE(QFile::exists(data + u"平成11年度特別減税.mdb"_s));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(f->Label3->text(), u"氏　　名"_s);
    EXPECT_EQ(f->LabelTitle[1]->text(), u"旧税額表\r\n適用税額"_s);
    EXPECT_EQ(f->LabelTitle[2]->text(), u"給与特別\r\n調整控除額"_s);
    EXPECT_EQ(f->LabelTitle[5]->text(), u"３回控除額"_s);
    EXPECT_EQ(f->Label6_5->text(), u"控除残額"_s);
    EXPECT_EQ(f->CommandGenzei->text(), u"減税実行"_s);
    EXPECT_EQ(f->CommandPrint->text(), u"事績簿印刷"_s);
    EXPECT_EQ(f->CmdEnd->text(), u"終　了"_s);
    EXPECT_TRUE(f->DBGrid1->isColumnHidden(0));
    ASSERT_EQ(f->DBGrid1->rowCount(), 2);
    EXPECT_EQ(row(f, 0), (QStringList{u"山田　太郎"_s, u"150,000"_s, u"30,000"_s, u""_s, u""_s, u""_s, u"30,000"_s}));
    EXPECT_EQ(f->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(f->chkKyuyo->isChecked());
    EXPECT_FALSE(f->chkSyoyo->isChecked());
}

// Unlike a pair of radio buttons, both boxes may be off: clicking the checked one clears it and
// does not switch to the other.
TEST_F(TokuGenScreen, TheTwoBoxesExcludeEachOther) {
    FrmTokuGen* f = open();
    ASSERT_NE(f, nullptr);
    // click() emits the clicked signal as a user's click does; setChecked() would not.
    f->chkKyuyo->click();
    f->chkSyoyo->click();
    EXPECT_FALSE(f->chkKyuyo->isChecked());
    EXPECT_TRUE(f->chkSyoyo->isChecked());
    f->chkKyuyo->click();
    EXPECT_TRUE(f->chkKyuyo->isChecked());
    EXPECT_FALSE(f->chkSyoyo->isChecked());
    f->chkKyuyo->click();
    EXPECT_FALSE(f->chkKyuyo->isChecked());
    EXPECT_FALSE(f->chkSyoyo->isChecked());
}

TEST_F(TokuGenScreen, ASalaryRoundThenABonusRound) {
    FrmTokuGen* f = open();
    ASSERT_NE(f, nullptr);
    // Neither box is checked yet, so the run ends at this message without asking for confirmation.
    f->CommandGenzei->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"給与または賞与の減税かを選択してください．"_s);

    f->chkKyuyo->click();
    answer = ui::vbNo;
    f->CommandGenzei->click();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1].text, u"平成11年6月の特別減税を実行します．\n\rよろしいですか？"_s);
    EXPECT_EQ(boxes[1].buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(boxes[1].defaultButton, 2);
    // An empty cell means that no round was run; a round that ran and took nothing shows "0", as
    // employee 2 does below.
    EXPECT_EQ(row(f, 0)[3], u""_s);

    answer = ui::vbYes;
    f->CommandGenzei->click();
    EXPECT_EQ(boxes.size(), 3);
    // The round takes the smaller of the June tax and the remaining credit: 8,000 of 30,000,
    // leaving 22,000.
    EXPECT_EQ(row(f, 0), (QStringList{u"山田　太郎"_s, u"150,000"_s, u"30,000"_s, u"8,000"_s, u""_s, u""_s, u"22,000"_s}));
    EXPECT_EQ(row(f, 1)[3], u"0"_s);  // no June row: the round takes nothing

    // Checking this box also clears the salary box, so the next run is a bonus round. The answer
    // is still Yes.
    f->chkSyoyo->click();
    f->CommandGenzei->click();
    EXPECT_EQ(row(f, 0), (QStringList{u"山田　太郎"_s, u"150,000"_s, u"30,000"_s, u"8,000"_s, u"22,000"_s, u""_s, u"0"_s}));
    // The bonus tax of 30,000 less the 22,000 still owed leaves 8,000. That it equals the June
    // salary tax is a coincidence of the figures.
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [所得税] FROM [賞与] WHERE [職員ID] = 1 AND [計算月] = 6"_s).toLongLong(), 8000);
}

TEST_F(TokuGenScreen, ARefusedRunSaysWhyAndChangesNothing) {
    // Changed before the form opens. The refusal comes as the second box, after the first has been
    // answered, and the first round's cell must stay empty rather than become "0".
    dbs().DbKyuyo.execute(u"UPDATE [給与明細テーブル] SET [給与種別] = 0"_s);
    FrmTokuGen* f = open();
    ASSERT_NE(f, nullptr);
    f->chkKyuyo->click();
    f->CommandGenzei->click();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].text.contains(u"減税・還付の項目がありません"_s)) << boxes[1].text.toStdString();
    EXPECT_EQ(row(f, 0)[3], u""_s);
}

TEST_F(TokuGenScreen, TheRecordBookCarriesTheNameAsData) {
    FrmTokuGen* f = open();
    ASSERT_NE(f, nullptr);
    // Sent to a file, so the test needs neither a printer nor a preview window.
    f->Report1.Destination = report::ReportControl::ToFile;
    f->Report1.PrintFileName = root.filePath(u"book.pdf"_s);
    f->CommandPrint->click();
    EXPECT_TRUE(boxes.isEmpty()) << (boxes.isEmpty() ? "" : boxes[0].text.toStdString());
    // The quote stays doubled inside the formula's quoted literal; the drawn page below must show
    // it single again.
    EXPECT_EQ(f->Report1.Formulas(0), u"Jigyosyo='O''Neil商会'"_s);
    EXPECT_EQ(f->Report1.DataFiles(0), data + u"平成11年度特別減税.mdb"_s);
    EXPECT_EQ(f->Report1.DataFiles(1), f->Report1.DataFiles(0));
    EXPECT_TRUE(QFile::exists(root.filePath(u"book.pdf"_s)));
    // Runs the report again as a document, so its texts can be compared without reading the PDF.
    const report::ReportDocument doc = f->Report1.run();
    ASSERT_FALSE(doc.pages.isEmpty());
    const QStringList texts = doc.pages[0].texts();
    EXPECT_TRUE(texts.contains(u"O'Neil商会"_s));
    EXPECT_TRUE(texts.contains(u"山田　太郎"_s));
    EXPECT_TRUE(texts.contains(u"30,000"_s));
}

// 終了 and the close box alike bring the menu back, also while another window of the frame is
// open, which would keep the frame from getting it back by itself.
TEST_F(TokuGenScreen, EndAndTheCloseBoxBringTheMenuBack) {
    for (int byBox = 0; byBox < 2; ++byBox) {
        SCOPED_TRACE(byBox ? "by the close box" : "by 終了");
        FrmTokuGen* f = open();
        ASSERT_NE(f, nullptr);
        // A second window is left open in the frame, so the menu's return cannot depend on the
        // frame becoming empty.
        QWidget* other = pelkan::test::entry::anotherWindowBehind(f);
        if (byBox)
            qobject_cast<QMdiSubWindow*>(f->parentWidget())->close();  // what the title bar's close box does
        else
            f->CmdEnd->click();
        QApplication::processEvents();
        EXPECT_EQ(OpenedForm(u"FrmTokuGen"_s), nullptr);
        EXPECT_NE(OpenedForm(u"frmMenu"_s), nullptr);
        // The menu and the other window are closed before the next pass; a menu left over from the
        // first would satisfy the second pass's check by itself.
        CloseForm(OpenedForm(u"frmMenu"_s));
        CloseForm(other);
        QApplication::processEvents();
    }
}

}  // namespace
