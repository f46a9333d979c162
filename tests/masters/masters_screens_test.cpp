// The registration screens opened offscreen: a value entered, saved and read back; the prints.
#include "common/FormRegistry.h"
#include "masters/MastersForms.h"
#include "masters_fixture.h"
#include "platform/ui/RecordsetTableModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace pelkan::masters;
using namespace Qt::StringLiterals;

namespace {

template <class W>
W* openedForm(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return qobject_cast<W*>(w);
    return nullptr;
}

void closeAll() {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::processEvents();
}

// The box entered and left as the user passes through it: the focus comes into it in its
// window, active on the screen, and goes on by Tab.
void leave(QWidget* box) {
    QWidget* window = box->window();
    if (!window->isActiveWindow()) {
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Screens : ::testing::Test {
    masters_test::Fixture f;
    void SetUp() override { pelkan::masters::registerForms(); }
    void TearDown() override { closeAll(); }
    // The hub's first button, as the user opens the settings editor.
    static FrmJigyosyo* openEditorFromHub() {
        QWidget* hub = pelkan::FormRegistry::create(u"FrmKakusyu"_s);
        hub->setAttribute(Qt::WA_DeleteOnClose);
        hub->show();
        static_cast<FrmKakusyu*>(hub)->CmdTou1[0]->click();
        return openedForm<FrmJigyosyo>(u"FrmJigyosyo"_s);
    }
};

TEST(Hub, ChoosesTheWindowByLayoutNumberAndYear) {
    struct Case { int group, index, siyou, year; const char* form; };
    const QList<Case> cases = {
        {1, 0, 200, 2020, "FrmJigyosyo"}, {1, 3, 200, 2020, "FrmGinko"},
        {2, 1, 199, 2020, "FrmKyuyoMeisai"}, {2, 1, 200, 2020, "FrmKyuyoMeisai_24_ITEM"},
        {2, 1, -5, 2020, "FrmKyuyoMeisai"}, {3, 0, 200, 2006, "FrmZeihyo"}, {3, 0, 200, 2007, "FrmZeihyo_H19"},
        {3, 0, 200, 2012, "FrmZeihyo_H19"}, {3, 0, 200, 2014, "FrmZeihyo_H25"}, {3, 0, 200, 2015, "FrmZeihyo_H27"},
        {3, 0, 200, 2016, "FrmZeihyo_H28"}, {3, 0, 200, 2030, "FrmZeihyo_H28"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrmKakusyu::targetForm(c.group, c.index, qint16(c.siyou), QDate(c.year, 4, 1)),
                  QString::fromUtf8(c.form));
}

TEST_F(Screens, SettingsEditorSavesThroughTheHubAndReadsBack) {
    auto* ed = openEditorFromHub();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(openedForm<FrmKakusyu>(u"FrmKakusyu"_s), nullptr);
    EXPECT_EQ(ed->Zeikin[3]->text(), u"4.45"_s);
    EXPECT_EQ(ed->TelNo2->text(), u"1234-5678"_s);

    ed->Jigyosyo->setText(u"   "_s);
    ed->CmdEnd_Click();
    EXPECT_EQ(f.asked.value(0), u"事業所名を入力して下さい．"_s);
    EXPECT_FALSE(ed->SaveOk);
    EXPECT_EQ(openedForm<FrmKakusyu>(u"FrmKakusyu"_s), nullptr);

    ed->Jigyosyo->setText(u"山田商店 本社"_s);
    ed->YubinNo->setText(u"100-0001"_s);
    ed->Jusyo1->setText(u"東京都千代田区"_s);
    ed->KijunJikan->setText(u"8"_s);
    // An emptied care rate is asked for, the focus in its box, not stored as 0.
    ed->Zeikin[3]->clear();
    ed->CmdSave_Click();
    EXPECT_EQ(f.asked.last(), u"介護保険料率を入力して下さい．\n介護保険料のない事業所は０を入力して下さい．"_s);
    EXPECT_EQ(ed->focusWidget(), ed->Zeikin[3]);
    EXPECT_EQ(f.kyuyo().scalar(u"SELECT [介護保険料率] FROM [事業所データ]"_s).toInt(), 445);
    ed->Zeikin[3]->setText(u"4.5"_s);
    ed->KijunNisu->setText(u"32"_s);
    leave(ed->KijunNisu);
    EXPECT_EQ(f.asked.last(), u"１～３１までの数値を入力して下さい．"_s);
    ed->KijunNisu->setText(u"21"_s);
    ed->NenTokuZeiGaku->setText(u"2000000"_s);
    leave(ed->NenTokuZeiGaku);
    EXPECT_EQ(ed->NenTokuZeiGaku->text(), u"2,000,000"_s);
    ed->CmdEnd_Click();
    EXPECT_TRUE(ed->SaveOk);
    QApplication::processEvents();
    EXPECT_NE(openedForm<FrmKakusyu>(u"FrmKakusyu"_s), nullptr);
    EXPECT_EQ(pelkan::sharedSettings().JigyosyoMei, u"山田商店 本社"_s);
    EXPECT_EQ(f.kyuyo().scalar(u"SELECT [介護保険料率] FROM [事業所データ]"_s).toInt(), 450);

    FrmJigyosyo again;
    EXPECT_EQ(again.Jigyosyo->text(), u"山田商店 本社"_s);
    EXPECT_EQ(again.Zeikin[3]->text(), u"4.50"_s);
    EXPECT_EQ(again.NenTokuZeiGaku->text(), u"2,000,000"_s);
}

// A bonus day its month never has is refused where it is typed, naming the box; 2/29 is a day
// of February (its leap years have it). Today's fault: 2/30 was stored without a word.
TEST_F(Screens, SettingsEditorRefusesABonusDayItsMonthNeverHas) {
    auto* ed = openEditorFromHub();
    ASSERT_NE(ed, nullptr);
    const auto typed = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
    };
    const struct {
        const char *month, *day, *refusal;  // refusal empty: the day is taken
    } cases[] = {
        {"2", "30", "「賞与支給日２」の2月に30日はありません．１～２９までの日を入力して下さい．"},
        {"4", "31", "「賞与支給日２」の4月に31日はありません．１～３０までの日を入力して下さい．"},
        {"2", "29", ""},
        {"6", "30", ""},
        {"", "31", ""},  // no month yet: the day alone is a day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month + std::string("/") + c.day);
        ed->SyoyoSikyuBi[1]->clear();  // the day refused before is corrected first, as the clerk must
        f.asked.clear();
        typed(ed->SyoyoSikyuTuki[1], QString::fromLatin1(c.month));
        typed(ed->SyoyoSikyuBi[1], QString::fromLatin1(c.day));
        leave(ed->SyoyoSikyuBi[1]);
        if (*c.refusal) {
            ASSERT_EQ(f.asked.size(), 1) << f.asked.join(u'|').toStdString();
            EXPECT_EQ(f.asked[0], QString::fromUtf8(c.refusal));
            EXPECT_EQ(QApplication::focusWidget(), ed->SyoyoSikyuBi[1]);  // kept for the correction
        } else {
            EXPECT_TRUE(f.asked.isEmpty()) << f.asked.join(u'|').toStdString();
        }
    }
    // The month changed under a day it lacks: the save is refused at that day and stores nothing.
    ed->Jigyosyo->setText(u"山田商店"_s);
    ed->YubinNo->setText(u"100-0001"_s);
    ed->Jusyo1->setText(u"東京都千代田区"_s);
    ed->KijunJikan->setText(u"8"_s);
    typed(ed->SyoyoSikyuTuki[1], u"6"_s);
    typed(ed->SyoyoSikyuBi[1], u"30"_s);
    ed->CmdSave_Click();
    ASSERT_TRUE(ed->SaveOk);
    const QVariant stored = f.kyuyo().scalar(u"SELECT [賞与支給日２（月）] FROM [事業所データ]"_s);
    f.asked.clear();
    typed(ed->SyoyoSikyuTuki[1], u"2"_s);
    leave(ed->SyoyoSikyuTuki[1]);
    EXPECT_TRUE(f.asked.isEmpty());  // the day may be corrected next
    ed->CmdSave_Click();
    EXPECT_FALSE(ed->SaveOk);
    EXPECT_EQ(f.asked.value(0), u"「賞与支給日２」の2月に30日はありません．１～２９までの日を入力して下さい．"_s);
    EXPECT_EQ(f.kyuyo().scalar(u"SELECT [賞与支給日２（月）] FROM [事業所データ]"_s), stored);
    ed->SyoyoSikyuBi[1]->clear();  // the window closes with the others
}

TEST_F(Screens, SettingsEditorEnterLeadsThroughTheBoxesAndStopsAtTheEndOfEachRun) {
    auto* ed = openEditorFromHub();
    ASSERT_NE(ed, nullptr);
    const struct {
        const char *from, *to;  // to == from: Enter keeps the focus
    } cases[] = {
        {"SiyouNo", "DataVer"},          {"TelNo1", "TelNo2"},          {"TelNo2", "GenzaiNen"},
        {"KijunNisu", "KijunJikan"},     {"KijunJikan", "KijunJikan"},  {"YukyuFuyo", "YukyuFuyo"},
        {"KyuyoSikyuBi", "SyoyoSikyuTuki_0"}, {"SyoyoSikyuTuki_2", "SyoyoSikyuBi_2"},
        {"SyoyoSikyuBi_5", "Zangyo_0"},  {"Zangyo_4", "Zeikin_0"},      {"Zeikin_6", "Zeikin_7"},
        {"Zeikin_7", "Zeikin_7"},        {"TokuZeiGaku", "TokuZeiGaku"},
    };
    for (const auto& c : cases) {
        auto* from = ed->findChild<QLineEdit*>(QString::fromLatin1(c.from));
        ASSERT_NE(from, nullptr) << c.from;
        from->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(from, &enter);
        ASSERT_NE(ed->focusWidget(), nullptr) << c.from;
        EXPECT_EQ(ed->focusWidget()->objectName(), QString::fromLatin1(c.to)) << c.from;
    }
}

TEST_F(Screens, SettingsEditorThatCannotStoreSaysSoAndKeepsTheBoxes) {
    FrmJigyosyo ed;
    ed.YubinNo->setText(u"100-0001"_s);
    ed.Jusyo1->setText(u"東京都"_s);
    ed.KijunJikan->setText(u"8"_s);
    ed.Jigyosyo->setText(u"新しい名前"_s);
    f.kyuyo().execute(u"DROP TABLE [事業所データ]"_s);
    ed.CmdSave_Click();
    EXPECT_FALSE(ed.SaveOk);
    ASSERT_FALSE(f.asked.isEmpty());
    EXPECT_TRUE(f.asked.last().startsWith(u"事業所データを保存できませんでした。"_s));
    EXPECT_EQ(ed.Jigyosyo->text(), u"新しい名前"_s);
}

TEST_F(Screens, SettingsSheetPrintsToPdf) {
    FrmJigyosyo ed;
    ed.YubinNo->setText(u"100-0001"_s);
    ed.Jusyo1->setText(u"東京都千代田区"_s);
    ed.KijunJikan->setText(u"8"_s);
    const QString pdf = f.dir.filePath(u"jigyosyo.pdf"_s);
    ed.Report1.Destination = report::ReportControl::ToFile;
    ed.Report1.PrintFileName = pdf;
    ed.CmdPrint_Click();
    ASSERT_TRUE(f.asked.isEmpty()) << f.asked.join(u'\n').toStdString();
    const QString text = pdfText(pdf);
    for (const QString& s : {u"事業所登録内容"_s, u"山田商店"_s, u"東京都千代田区"_s, u"03-1234-5678"_s, u"4.45"_s,
                             u"2,000,000"_s, u"1 / 1"_s,
                             // a year is a year, not an amount: no thousands separator
                             u"2020年12月"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

TEST_F(Screens, DepartmentAndAssignmentMastersEditAndDeleteTheTopRow) {
    for (const auto& [form, table] : {std::pair{u"FrmSyozoku"_s, u"所属マスター"_s}, {u"FrmHaizoku"_s, u"配属マスター"_s}}) {
        std::unique_ptr<QWidget> w(pelkan::FormRegistry::create(form));
        auto* m = static_cast<MasterGridForm*>(w.get());
        w->show();
        EXPECT_EQ(m->Touroku->text(), u"0"_s);
        m->model()->setData(m->model()->index(0, 0), u"10"_s);
        m->model()->setData(m->model()->index(0, 1), u"総務部"_s);
        w.reset(pelkan::FormRegistry::create(form));
        m = static_cast<MasterGridForm*>(w.get());
        w->show();
        EXPECT_EQ(m->Touroku->text(), u"1"_s);
        EXPECT_EQ(m->model()->data(m->model()->index(0, 1)).toString(), u"総務部"_s);
        f.answer = pelkan::ui::vbNo;
        m->CmdDel_Click();
        EXPECT_EQ(f.asked.last(), u"総務部を削除してもよろしいですか？"_s);
        EXPECT_EQ(f.kihon().scalar(u"SELECT Count(*) FROM ["_s + table + u"]"_s).toInt(), 1);
        f.answer = pelkan::ui::vbYes;
        m->grid()->setCurrentIndex(m->model()->index(0, 1));
        m->CmdDel_Click();
        EXPECT_EQ(f.kihon().scalar(u"SELECT Count(*) FROM ["_s + table + u"]"_s).toInt(), 0);
        EXPECT_EQ(m->Touroku->text(), u"1"_s);  // taken at opening
    }
}

TEST_F(Screens, BankMasterStoresCodesAndReadingsAndRenames) {
    f.kihon().execute(u"INSERT INTO [銀行マスター] ([銀行ID], [銀行名]) VALUES (1, '東西銀行中央支店')"_s);
    f.syokuin().execute(u"INSERT INTO [基本情報] ([職員ID], [振込銀行名]) VALUES (7, '東西銀行中央支店')"_s);
    auto g = std::make_unique<FrmGinko>();
    g->show();
    EXPECT_EQ(g->LabelGinko->text(), u"東西銀行中央支店"_s);
    g->txtHontenCode->setText(u"1"_s);
    leave(g->txtHontenCode);
    g->txtSitenCode->setText(u"12"_s);
    leave(g->txtSitenCode);
    // A reading no bank reads is refused where it is typed and never stored.
    g->txtSitenKana->setText(u"中央"_s);
    leave(g->txtSitenKana);
    EXPECT_EQ(f.asked.value(f.asked.size() - 1), u"支店名のﾌﾘｶﾞﾅに使えない文字「中」があります．"_s);
    EXPECT_TRUE(jet::isNull(f.kihon().scalar(u"SELECT [支店フリガナ] FROM [銀行マスター]"_s)));
    g->txtSitenKana->setText(u"ちゅうおう"_s);
    leave(g->txtSitenKana);
    EXPECT_EQ(g->txtHontenCode->text(), u"0001"_s);
    g = std::make_unique<FrmGinko>();
    g->show();
    EXPECT_EQ(g->txtHontenCode->text(), u"0001"_s);
    EXPECT_EQ(g->txtSitenCode->text(), u"012"_s);
    EXPECT_EQ(g->txtSitenKana->text(), u"ﾁﾕｳｵｳ"_s);
    g->txtHontenCode->clear();
    leave(g->txtHontenCode);
    EXPECT_TRUE(jet::isNull(f.kihon().scalar(u"SELECT [本店コード] FROM [銀行マスター]"_s)));

    FrmGinkoConvert dialog;
    dialog.fill(g->LabelGinko->text(), 1);
    EXPECT_EQ(dialog.txtGinko->text(), u"東西銀行"_s);
    EXPECT_EQ(dialog.txtSiten->text(), u"中央支店"_s);
    f.answer = pelkan::ui::vbCancel;
    dialog.cmdStart_Click();
    EXPECT_EQ(f.kihon().scalar(u"SELECT [銀行名] FROM [銀行マスター]"_s).toString(), u"東西銀行中央支店"_s);
    f.answer = pelkan::ui::vbOK;
    dialog.cmdStart_Click();
    EXPECT_EQ(f.asked.last(), u"銀行登録および振込先銀行を\n東西銀行中央支店から東西銀行 中央支店に変更します．\nよろしいですか？"_s);
    EXPECT_EQ(f.kihon().scalar(u"SELECT [銀行名] FROM [銀行マスター]"_s).toString(), u"東西銀行 中央支店"_s);
    EXPECT_EQ(f.syokuin().scalar(u"SELECT [振込銀行名] FROM [基本情報]"_s).toString(), u"東西銀行 中央支店"_s);

    // The new-row line cannot be deleted; the top written row can.
    g->grid()->setCurrentIndex(g->model()->index(1, 1));
    g->CmdDel_Click();
    EXPECT_EQ(f.asked.last(), u"を削除することはできません。"_s);
}

TEST_F(Screens, BankGridFollowsEditedIdsForTheBoxesAndTheRename) {
    f.kihon().execute(u"INSERT INTO [銀行マスター] ([銀行ID], [銀行名], [本店コード]) VALUES (1, '東西銀行中央支店', '0001')"_s);
    f.kihon().execute(u"INSERT INTO [銀行マスター] ([銀行ID], [銀行名], [本店コード]) VALUES (2, '南北銀行 本店', '0002')"_s);
    f.syokuin().execute(u"INSERT INTO [基本情報] ([職員ID], [振込銀行名]) VALUES (7, '東西銀行中央支店')"_s);
    auto g = std::make_unique<FrmGinko>();
    g->show();
    // The two IDs are changed in the grid: 東西 takes 3, then 南北 takes the 1 that 東西 had.
    pelkan::ui::RecordsetTableModel* m = g->model();
    ASSERT_TRUE(m->setData(m->index(0, 0), u"3"_s));
    ASSERT_TRUE(m->setData(m->index(1, 0), u"1"_s));
    const struct {
        int row;
        const char *name, *code;
    } rows[] = {{1, "南北銀行 本店", "0002"}, {0, "東西銀行中央支店", "0001"}};
    for (const auto& r : rows) {
        g->grid()->setCurrentIndex(m->index(r.row, 1));
        EXPECT_EQ(g->LabelGinko->text(), QString::fromUtf8(r.name));
        EXPECT_EQ(g->txtHontenCode->text(), QString::fromUtf8(r.code)) << r.name;
    }
    // A box left on 東西's row writes 東西's row.
    g->txtSitenCode->setText(u"5"_s);
    leave(g->txtSitenCode);
    EXPECT_EQ(f.kihon().scalar(u"SELECT [支店コード] FROM [銀行マスター] WHERE [銀行ID] = 3"_s).toString(), u"005"_s);
    EXPECT_TRUE(jet::isNull(f.kihon().scalar(u"SELECT [支店コード] FROM [銀行マスター] WHERE [銀行ID] = 1"_s)));

    // The rename of 東西 changes its row and its employee together.
    f.answer = pelkan::ui::vbOK;
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<FrmGinkoConvert*>(QApplication::activeModalWidget())) d->cmdStart_Click();
    });
    g->cmdConvert_Click();
    EXPECT_EQ(f.kihon().scalar(u"SELECT [銀行名] FROM [銀行マスター] WHERE [銀行ID] = 3"_s).toString(), u"東西銀行 中央支店"_s);
    EXPECT_EQ(f.kihon().scalar(u"SELECT [銀行名] FROM [銀行マスター] WHERE [銀行ID] = 1"_s).toString(), u"南北銀行 本店"_s);
    EXPECT_EQ(f.syokuin().scalar(u"SELECT [振込銀行名] FROM [基本情報]"_s).toString(), u"東西銀行 中央支店"_s);
    EXPECT_EQ(g->LabelGinko->text(), u"東西銀行 中央支店"_s);
}

TEST_F(Screens, BankListPrintsToPdf) {
    f.kihon().execute(u"INSERT INTO [銀行マスター] VALUES (1, '東西銀行 中央支店', '0001', '012', 'ﾄｳｻﾞｲ', 'ﾁｭｳｵｳ')"_s);
    f.kihon().execute(u"INSERT INTO [銀行マスター] VALUES (2, '南北信用金庫 本店', '1234', '001', 'ﾅﾝﾎﾞｸ', 'ﾎﾝﾃﾝ')"_s);
    FrmGinko g;
    const QString pdf = f.dir.filePath(u"bank.pdf"_s);
    g.CrystalReport1.Destination = report::ReportControl::ToFile;
    g.CrystalReport1.PrintFileName = pdf;
    g.cmdPrint_Click();
    ASSERT_TRUE(f.asked.isEmpty()) << f.asked.join(u'\n').toStdString();
    const QString text = pdfText(pdf);
    for (const QString& s : {u"銀行登録一覧表"_s, u"東西銀行 中央支店"_s, u"南北信用金庫 本店"_s, u"0001"_s, u"ﾁｭｳｵｳ"_s,
                             u"2件"_s, u"1 / 1"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

}  // namespace
