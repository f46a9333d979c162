// 現在年度 / 現在月 typed over the stored ones in 事業所の登録: moving the processing month past
// months whose rows no close ended asks first, naming the months and what their closes would have
// done; moving it back over closed months, later rows or a year's archive asks too, いいえ the
// default; a new installation without rows is asked nothing.
#include "common/FormRegistry.h"
#include "masters/FrmJigyosyo.h"
#include "masters/FrmKakusyu.h"
#include "masters/JigyosyoRecord.h"
#include "masters/MastersForms.h"
#include "masters_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pelkan::masters;
using namespace Qt::StringLiterals;

namespace {

// Checks the question raised when the processing year and month are typed over the stored ones,
// first as text and then through the editor that saves them. The fixture writes a stored month, a
// pay master row for employee 7, and monthly and bonus rows into a test database, then reloads the
// shared settings. Two tests hand a typed year and month straight to SkippedClosesQuestion and
// look for phrases in the text it returns, an empty text meaning that nothing is asked. The last
// test opens the editor from its hub, answers the box through a hook and reads the month back from
// the table. The data has to be stored before the question is built or the editor opened, since
// both are judged against it.
struct Row {
    int id, month;
    bool locked;
};

struct SkippedCloses : ::testing::Test {
    masters_test::Fixture f;
    // Clears the monthly, bonus and pay master tables first, so that rows of an earlier case in
    // the same test cannot add months to the next question. A locked row is stored with 計算区分 -1,
    // an open one with 0.
    void stored(int year, int month, bool yearReady, const QList<Row>& rows, bool withBonus = false) {
        f.kyuyo().execute(u"DELETE FROM [給与（月次）]"_s);
        f.kyuyo().execute(u"DELETE FROM [賞与]"_s);
        f.kyuyo().execute(u"DELETE FROM [給与マスター]"_s);
        f.setJigyosyo({{u"現在年度"_s, year}, {u"現在月"_s, month}, {u"年次更新"_s, yearReady}});
        f.kyuyo().execute(u"INSERT INTO [給与マスター] ([職員ID]) VALUES (7)"_s);  // 8 has none
        for (const Row& r : rows)
            f.kyuyo().execute(u"INSERT INTO [給与（月次）] ([職員ID], [計算月], [計算区分]) VALUES (?, ?, ?)"_s,
                              {r.id, r.month, r.locked ? -1 : 0});
        if (withBonus)
            f.kyuyo().execute(u"INSERT INTO [賞与] ([職員ID], [計算月]) VALUES (7, 7)"_s);
        // Must come after the writes above: it reloads the company data, which would otherwise
        // still hold the year and month of the case before.
        pelkan::LoadJigyosyoData();
    }
    // Fills the year and month alone, as text like the screen's boxes; the other values stay as a
    // new JigyosyoValues has them.
    static JigyosyoValues typed(int year, int month) {
        JigyosyoValues v;
        v.GenzaiNen = QString::number(year);
        v.GenzaiTuki = QString::number(month);
        return v;
    }
};

}  // namespace

// The months named depend on rows as well as on the range. From October 2020 to February 2021,
// employee 7's open October row brings in October and the yearly close of 2020, while November is
// left out because its one row belongs to employee 8, who has no pay master. Going back from
// December to November names November itself as closed, so the typed month counts, but not October
// before it.
TEST_F(SkippedCloses, TheQuestionNamesTheMonthsAndTheClosesPassedOver) {
    const struct {
        const char* what;
        int year, month;
        bool yearReady;
        QList<Row> rows;
        bool bonus;
        int toYear, toMonth;
        QStringList says;  // empty: nothing is asked
        // Looked at only in cases that expect a question; where says is empty the loop moves on
        // before reaching it.
        QStringList saysNot;
    } cases[] = {
        {"a new installation started in an earlier year", 2020, 12, false, {}, false, 2023, 4, {}, {}},
        {"April open, typed July: April alone (May, June hold nothing)", 2020, 4, false, {{7, 4, false}}, false, 2020, 7,
         {u"現在年月を2020年4月から2020年7月に進めます。"_s, u"2020年4月は月次繰越処理（月次更新）をしていません。"_s,
          u"有給使用数と有給残日数は給与マスターへ繰り越されず"_s, u"確定済にならず"_s, u"BackUp フォルダへの控えも作られません"_s},
         {u"年次繰越処理"_s}},
        {"April closed, May open, typed June", 2020, 5, false, {{7, 4, true}, {7, 5, false}}, false, 2020, 6,
         {u"2020年5月は月次繰越処理"_s}, {u"2020年4月"_s}},
        {"the month as stored", 2020, 5, false, {{7, 5, false}}, false, 2020, 5, {}, {}},
        {"a month typed back over a later month's rows", 2020, 5, false, {{7, 5, false}}, false, 2020, 3,
         {u"現在年月を2020年5月から2020年3月に戻します。"_s, u"2020年5月の給与データがあります。"_s}, {u"月次繰越処理"_s}},
        {"a month typed back over closed months", 2020, 12, false, {{7, 10, true}, {7, 11, true}, {7, 12, false}}, false, 2020, 11,
         {u"現在年月を2020年12月から2020年11月に戻します。"_s, u"2020年11月は月次繰越処理（月次更新）が済んでいます。"_s,
          u"2020年12月の給与データがあります。"_s},
         {u"2020年10月"_s, u"年次繰越処理"_s}},
        {"a month typed back, nothing past it", 2020, 5, false, {{7, 2, true}}, false, 2020, 3, {}, {}},
        {"a year typed back over the rows of the year", 2021, 2, false, {{7, 1, true}}, false, 2020, 12,
         {u"現在年月を2021年2月から2020年12月に戻します。"_s, u"2021年1月は月次繰越処理（月次更新）が済んでいます。"_s,
          u"今の2021年の給与・賞与データは、2020年のデータとして扱われます。"_s},
         {u"年度のフォルダ"_s}},
        {"a new installation typed back a year", 2020, 12, false, {}, false, 2019, 4, {}, {}},
        {"a month without rows", 2020, 5, false, {{7, 4, true}}, false, 2020, 6, {}, {}},
        {"only rows no close locks (no pay master)", 2020, 10, false, {{8, 10, false}}, false, 2020, 11, {}, {}},
        {"December closed, typed January: the yearly close alone", 2020, 12, true, {{7, 12, true}}, false, 2021, 1,
         {u"2020年の年次繰越処理（年次更新）もしていません。"_s, u"年度のフォルダへ保存されず"_s, u"前年末課税対象額も記録されず"_s,
          u"2021年のデータとして扱われます"_s},
         {u"月次繰越処理"_s}},
        {"a bonus alone keeps the year", 2020, 12, true, {}, true, 2021, 1, {u"2020年の年次繰越処理"_s}, {}},
        {"October open, typed February of the next year", 2020, 10, false, {{7, 10, false}, {8, 11, false}}, false, 2021, 2,
         {u"2020年10月は月次繰越処理"_s, u"2020年の年次繰越処理"_s}, {u"2020年11月"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stored(c.year, c.month, c.yearReady, c.rows, c.bonus);
        const QString q = SkippedClosesQuestion(f.kyuyo(), typed(c.toYear, c.toMonth));
        if (c.says.isEmpty()) {
            EXPECT_TRUE(q.isEmpty()) << q.toStdString();
            continue;
        }
        EXPECT_TRUE(q.endsWith(u"このまま保存しますか？"_s)) << q.toStdString();
        for (const QString& s : c.says)
            EXPECT_TRUE(q.contains(s)) << s.toStdString() << "\n" << q.toStdString();
        for (const QString& s : c.saysNot)
            EXPECT_FALSE(q.contains(s)) << s.toStdString() << "\n" << q.toStdString();
    }
}

// A year typed back over the year's archive names the archive's folder.
TEST_F(SkippedCloses, AYearTypedBackNamesItsArchive) {
    // Stored without any rows, so the archive folder made below is what gives the question its
    // reason.
    stored(2021, 1, false, {});
    const QString archive = f.dir.path() + u"/ 2020"_s;
    ASSERT_TRUE(QDir().mkpath(archive));
    // The three files are created empty, so their presence is enough for the year to count as
    // archived.
    for (const QString& name : {u"PELKAN.MDB"_s, u"SYOKUIN.MDB"_s, u"KIHON.MDB"_s}) {
        QFile file(archive + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString q = SkippedClosesQuestion(f.kyuyo(), typed(2020, 12));
    EXPECT_TRUE(q.contains(u"2020年（年度のフォルダ '"_s + QDir::toNativeSeparators(archive) +
                           u"'）は年次繰越処理（年次更新）が済んでいます。"_s))
        << q.toStdString();
    // With the archive still in place, typing the stored year and month again asks nothing.
    EXPECT_TRUE(SkippedClosesQuestion(f.kyuyo(), typed(2021, 1)).isEmpty());
}

// The editor opened from the hub: No keeps the month and writes nothing; Yes saves it. Nothing is
// asked where nothing is passed over.
TEST_F(SkippedCloses, TheEditorAsksBeforeItSaves) {
    registerForms();
    const struct {
        const char* what;
        QList<Row> rows;
        int answer;
        bool asked;
        // Also steers the case: 6 is the month typed, so it means the save went through; 4 is the
        // stored month kept; 8 selects the typed-back setup, which brings its own rows and ignores
        // rows and answer.
        int storedAfter;
    } cases[] = {
        {"April open, No", {{7, 4, false}}, pelkan::ui::vbNo, true, 4},
        {"April open, Yes", {{7, 4, false}}, pelkan::ui::vbYes, true, 6},
        {"no rows at all", {}, pelkan::ui::vbNo, false, 6},
        {"typed back over closed months, the default answer", {}, 0, true, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool back = c.storedAfter == 8;
        if (back)
            stored(2020, 8, false, {{7, 6, true}, {7, 7, true}, {7, 8, false}});
        else
            stored(2020, 4, false, c.rows);
        QWidget* hub = pelkan::FormRegistry::create(u"FrmKakusyu"_s);
        hub->setAttribute(Qt::WA_DeleteOnClose);
        hub->show();
        static_cast<FrmKakusyu*>(hub)->CmdTou1[0]->click();
        FrmJigyosyo* ed = nullptr;
        // The click hands back no pointer, so the editor is looked up among the visible top-level
        // windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"FrmJigyosyo"_s && w->isVisible()) ed = qobject_cast<FrmJigyosyo*>(w);
        ASSERT_NE(ed, nullptr);
        ed->YubinNo->setText(u"100-0001"_s);
        ed->Jusyo1->setText(u"東京都千代田区"_s);
        ed->KijunJikan->setText(u"8"_s);
        // Only the month is changed, the year staying 2020. From April this moves forward past the
        // open April; from August it moves back over the closed June and July.
        ed->GenzaiTuki->setText(u"6"_s);
        // Boxes shown while the windows opened must not count, as the number asked during the save
        // is checked below.
        f.asked.clear();
        f.answer = c.answer;
        if (back)
            // The clerk presses Enter: the box's default button answers.
            pelkan::ui::setMsgBoxHook([&](const pelkan::ui::MsgBoxRequest& r) {
                // This hook has to record the text itself for the checks below. The default button
                // is counted from 1 and the list from 0, so a default of 2 picks entry 1. The hook
                // is not put back within the loop, which is why this case comes last.
                f.asked << r.text;
                return pelkan::ui::buttonAnswers(r.buttons).value(r.defaultButton - 1);
            });
        ed->CmdSave_Click();
        EXPECT_EQ(ed->SaveOk, c.storedAfter == 6);
        EXPECT_EQ(f.asked.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(f.asked.value(0).contains(back ? u"2020年6月、2020年7月は月次繰越処理（月次更新）が済んでいます。"_s
                                                       : u"2020年4月は月次繰越処理"_s))
                << f.asked.value(0).toStdString();
        }
        // Read from the table rather than the screen, where the box may still show the typed 6
        // after a refusal.
        EXPECT_EQ(f.kyuyo().scalar(u"SELECT [現在月] FROM [事業所データ]"_s).toInt(), c.storedAfter);
        // An editor left open here could be the one the next case's search finds.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* e = qobject_cast<FrmJigyosyo*>(w))
                delete e;  // without the save its close makes
            else
                w->close();
        }
        QApplication::processEvents();
    }
}
