#include "monthly/KyuyoScreen.h"
#include "monthly_fixture.h"
#include "support/MonthlyProfileNames.h"

#include <functional>

using namespace pelkan;
using namespace pelkan::monthly;

namespace {

Currency dec(const char* text) { return *parseAmount(QString::fromUtf8(text)); }

// The screens of 24 lines share these rules: the 2015-on screen, the 2007-2012 one of 24 items
// and the standalone 2015 one.
const MonthlyProfile* const kLineProfiles[] = {&ProfileH27(), &Profile24Item(), &ProfileKyu0H27()};

class KyuyoScreenTest : public pelkan::test::MonthlyDb {
protected:
    void SetUp() override {
        MonthlyDb::SetUp();
        smallLayout();
        staff(7, QStringLiteral("山田"), 0, 0, 2, 2);  // spouse 控除有, two dependants
        fullMaster(7, 250000);
        staff(8, QStringLiteral("鈴木"), 0);
        fullMaster(8, 300000);
        staff(9, QStringLiteral("退職"), 0, 2);  // retired: typed in by number only
        fullMaster(9, 200000);
    }
    std::unique_ptr<KyuyoScreen> open(int month = 4, const MonthlyProfile& profile = ProfileH27()) {
        ScreenHooks h;
        h.showMsg = [this](const QString& t) { messages << t; };
        h.askYesNo = [this](const QString& t) {
            questions << t;
            return answer;
        };
        h.askTitled = [this](const QString& title, const QString& t) {
            questions << title + u'|' + t;
            return answer;
        };
        MonthlyContext ctx = ContextFrom(sharedSettings(), 2021, month);
        ctx.meisaiSu = 24;
        auto s = std::make_unique<KyuyoScreen>(kyuyo(), syokuin(), profile, ctx, PayDays{2021, month, 25, 0},
                                               QString::fromStdString(pelkan::test::profileName(profile)), h);
        s->Open();
        return s;
    }
    bool show(KyuyoScreen& s, qint32 id) {
        s.txtId = QString::number(id);
        return s.ShowStaff();
    }
    void storeRow(qint32 id, int keisanKubun, qint64 sikyu1, qint64 sikyu4 = 5000) {
        MonthlyRow r;
        r.syokuinId = id;
        r.simei = QStringLiteral("記録");
        r.keisanTuki = 4;
        r.syozoku = QStringLiteral("旧所属");
        r.keisanKubun = keisanKubun;
        r.fuyoSyaSu = 3;
        r.kintai[1] = dec("20");
        r.sikyu[1] = sikyu1;
        r.sikyu[4] = sikyu4;
        r.kojo[1] = 777;
        ASSERT_TRUE(SaveMonthlyRow(kyuyo(), r).written);
    }
    void setNencho(qint32 id, const char* value) {
        kyuyo().execute(QStringLiteral("DELETE FROM [年調] WHERE [職員ID] = ?"), {id});
        kyuyo().execute(QStringLiteral("INSERT INTO [年調] ([職員ID], [年調]) VALUES (?, ?)"),
                        {id, QString::fromUtf8(value)});
    }
    QString nencho(qint32 id) {
        return kyuyo().scalar(QStringLiteral("SELECT [年調] FROM [年調] WHERE [職員ID] = ?"), {id}).toString();
    }

    QStringList messages, questions;
    bool answer = true;
};

}  // namespace

TEST_F(KyuyoScreenTest, ShowStaffByTheCaseOfTheRow) {
    struct Case {
        const char* what;
        std::optional<int> stored;  // 計算区分 of the stored row; none: new month
        bool kakutei;
        InputMode mode;
        int fuyo;
        QString syozoku;
        qint64 sikyu1, sikyu4, kojo1;
    };
    const Case cases[] = {
        {"new month", std::nullopt, false, InputMode::Auto, 2, QStringLiteral("総務"), 250000, 0, 12000},
        {"confirmed", -1, true, InputMode::None, 2, QStringLiteral("旧所属"), 111, 5000, 777},
        {"open, automatic", 0, false, InputMode::Auto, 2, QStringLiteral("総務"), 250000, 5000, 12000},
        {"open, typed", 2, false, InputMode::Manual2, 2, QStringLiteral("総務"), 111, 5000, 777},
    };
    for (const Case& c : cases) {
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        if (c.stored)
            storeRow(7, *c.stored, 111);
        auto s = open();
        ASSERT_TRUE(show(*s, 7)) << c.what;
        const MonthlyState& st = s->model().state();
        EXPECT_EQ(s->dispId, QStringLiteral("7")) << c.what;
        EXPECT_EQ(s->storedRow(), c.stored.has_value()) << c.what;
        EXPECT_EQ(st.kakutei, c.kakutei) << c.what;
        EXPECT_EQ(st.mode, c.mode) << c.what;
        EXPECT_EQ(st.fuyo, c.fuyo) << c.what;  // the stored 3 includes the spouse
        EXPECT_EQ(st.syozoku, c.syozoku) << c.what;
        EXPECT_EQ(s->model().sikyu(1), yen(c.sikyu1)) << c.what;
        EXPECT_EQ(s->model().sikyu(4), yen(c.sikyu4)) << c.what;
        EXPECT_EQ(s->model().kojo(1), yen(c.kojo1)) << c.what;
        EXPECT_EQ(s->labelKyuyoType(), QStringLiteral("俸給(8H)")) << c.what;
    }
}

// The staff record is read as its tables stand at each showing: a column the tables lose reads
// as absent, one they gain is read from then on.
TEST_F(KyuyoScreenTest, TheStaffRecordIsReadAsItsTablesStandNow) {
    auto s = open();
    ASSERT_TRUE(show(*s, 7));
    EXPECT_EQ(s->model().state().fuyo, 2);
    syokuin().execute(QStringLiteral("DROP TABLE [家族区分]"));
    syokuin().execute(QStringLiteral("CREATE TABLE [家族区分] ([その他扶養者] SHORT, [職員ID] LONG, [配偶者] SHORT, "
                                     "[特別障害者] SHORT, [一般障害者] SHORT)"));
    for (int id : {7, 8})
        syokuin().execute(QStringLiteral("INSERT INTO [家族区分] ([職員ID], [配偶者], [その他扶養者], [特別障害者], "
                                         "[一般障害者]) VALUES (?, 0, 1, 0, 0)"),
                          {id});
    ASSERT_TRUE(show(*s, 8));
    ASSERT_TRUE(show(*s, 7));
    EXPECT_EQ(s->model().state().fuyo, 1);  // no 老人扶養 column: none counted
    syokuin().execute(QStringLiteral("ALTER TABLE [家族区分] ADD COLUMN [老人扶養] SHORT"));
    syokuin().execute(QStringLiteral("UPDATE [家族区分] SET [老人扶養] = 2"));
    ASSERT_TRUE(show(*s, 8));
    EXPECT_EQ(s->model().state().fuyo, 3);
    ASSERT_TRUE(show(*s, 7));
    EXPECT_EQ(s->model().state().fuyo, 3);
}

TEST_F(KyuyoScreenTest, AnEmployeeWhoCannotBeShownClearsTheDisplay) {
    auto s = open();
    ASSERT_TRUE(show(*s, 7));
    kyuyo().execute(QStringLiteral("DELETE FROM [給与マスター] WHERE [職員ID] = 8"));
    messages.clear();
    EXPECT_FALSE(show(*s, 8));  // no pay master: told, nothing shown
    EXPECT_TRUE(messages.filter(QStringLiteral("さんの基本データが登録されていません．")).size() == 1);
    EXPECT_TRUE(s->dispId.isEmpty());
    EXPECT_EQ(monthlyRows(7), 1);  // the one shown before was saved first
    EXPECT_FALSE(show(*s, 4711));
    s->txtId = QStringLiteral("abc");
    EXPECT_FALSE(s->ShowStaff());
    EXPECT_EQ(monthlyRows(8), 0);
}

TEST_F(KyuyoScreenTest, BrowsingWritesOnlyWhatChanged) {
    for (const MonthlyProfile* p : kLineProfiles) {
        SCOPED_TRACE(pelkan::test::profileName(p));
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        kyuyo().execute(QStringLiteral("DELETE FROM [年調]"));
        auto s = open(4, *p);
        ASSERT_TRUE(show(*s, 7));
        ASSERT_TRUE(show(*s, 8));  // a new month's row is stored when the user moves on
        EXPECT_EQ(monthlyRows(7), 1);
        EXPECT_EQ(monthlyRows(8), 0);

        setNencho(7, "調整");
        ASSERT_TRUE(show(*s, 7));
        ASSERT_TRUE(show(*s, 8));
        EXPECT_EQ(nencho(7), QStringLiteral("調整"));  // shown and left: nothing written

        ASSERT_TRUE(show(*s, 7));
        s->model().state().kintai[4] = dec("10.3");  // overtime typed
        s->model().KintaiEdited(4);
        EXPECT_TRUE(s->hasUnsavedChanges());
        ASSERT_TRUE(show(*s, 8));
        EXPECT_EQ(nencho(7), QStringLiteral("未調整"));
        EXPECT_DOUBLE_EQ(monthly(7, 4, QStringLiteral("勤怠4")).toDouble(), 10.3);

        // Shown again, the row reads back with the same amounts and needs no write.
        ASSERT_TRUE(show(*s, 7));
        const MonthlyRow again = s->model().BuildRow();
        EXPECT_FALSE(s->hasUnsavedChanges());
        EXPECT_EQ(again.kintai[4], dec("10.3"));
        EXPECT_EQ(monthly(7, 4, QStringLiteral("支給合計")).toLongLong(), again.sikyuGokei);
        EXPECT_EQ(monthly(7, 4, QStringLiteral("差引支給額")).toLongLong(), again.sasihiki);
    }
}

TEST_F(KyuyoScreenTest, ConfirmedRowChangesOnlyAfterTheForcedEdit) {
    for (const MonthlyProfile* p : kLineProfiles) {
        SCOPED_TRACE(pelkan::test::profileName(p));
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        storeRow(7, -1, 111);
        setNencho(7, "調整");
        auto s = open(4, *p);
        ASSERT_TRUE(show(*s, 7));
        s->model().state().sikyu[4] = yen(9000);
        s->model().SikyuEdited();
        EXPECT_FALSE(s->hasUnsavedChanges());
        ASSERT_TRUE(show(*s, 8));
        EXPECT_EQ(monthly(7, 4, QStringLiteral("支給4")).toInt(), 5000);
        EXPECT_EQ(nencho(7), QStringLiteral("調整"));

        ASSERT_TRUE(show(*s, 7));
        answer = false;
        s->ForcedEdit();
        EXPECT_TRUE(s->kakutei());  // No leaves the lock
        answer = true;
        s->ForcedEdit();
        EXPECT_EQ(questions.last(), kForcedEditTitle + u'|' + kAskForcedEdit);
        EXPECT_FALSE(s->kakutei());
        s->model().state().mode = InputMode::Auto;  // a mode picked during the forced edit
        s->model().state().sikyu[4] = yen(9000);
        s->model().SikyuEdited();
        ASSERT_TRUE(s->Move(2));  // F3: saved, still confirmed
        EXPECT_EQ(monthly(7, 4, QStringLiteral("支給4")).toInt(), 9000);
        EXPECT_EQ(monthly(7, 4, QStringLiteral("計算区分")).toInt(), -1);
        EXPECT_EQ(monthly(7, 4, QStringLiteral("扶養者数")).toInt(), 3);
        ASSERT_TRUE(show(*s, 7));
        EXPECT_TRUE(s->kakutei());
        EXPECT_EQ(s->model().state().fuyo, 2);
    }
}

TEST_F(KyuyoScreenTest, CancelAndDelete) {
    for (const MonthlyProfile* p : kLineProfiles) {
        SCOPED_TRACE(pelkan::test::profileName(p));
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        questions.clear();
        answer = true;
        auto s = open(4, *p);
        ASSERT_TRUE(show(*s, 8));
        s->Cancel();
        EXPECT_EQ(questions.last(), QStringLiteral("鈴木　太郎さんの入力をキャンセルします。\r\nよろしいですか？"));
        EXPECT_FALSE(s->displayed());
        ASSERT_TRUE(show(*s, 7));
        EXPECT_EQ(monthlyRows(8), 0);  // cancelled before a save point: no row

        storeRow(8, -1, 111);
        ASSERT_TRUE(show(*s, 8));
        answer = false;
        s->Delete();
        EXPECT_TRUE(questions.last().contains(QStringLiteral("確定済")));
        EXPECT_EQ(monthlyRows(8), 1);
        answer = true;
        s->Delete();
        EXPECT_EQ(monthlyRows(8), 0);
        EXPECT_FALSE(s->displayed());
        const qsizetype asked = questions.size();
        s->Delete();  // nobody shown: nothing asked
        EXPECT_EQ(questions.size(), asked);
        // The row deleted is the shown employee's, whatever the ID box holds by then.
        ASSERT_TRUE(show(*s, 7));
        ASSERT_TRUE(show(*s, 8));
        ASSERT_EQ(monthlyRows(7), 1);
        s->txtId = QStringLiteral("7");
        s->Delete();
        EXPECT_EQ(monthlyRows(7), 1);
        EXPECT_EQ(monthlyRows(8), 0);
    }
}

TEST_F(KyuyoScreenTest, ListAndMoves) {
    auto s = open();
    ASSERT_EQ(s->names().size(), 2);  // the retired employee is not listed
    EXPECT_EQ(s->names()[0].text, QStringLiteral("山田　太郎"));
    EXPECT_TRUE(show(*s, 9));         // but is shown when typed in
    EXPECT_FALSE(s->Move(1));         // F2 with nothing selected: saved, nothing else
    EXPECT_EQ(s->dispId, QStringLiteral("9"));
    EXPECT_FALSE(messages.contains(kMsgAtFirst));
    ASSERT_TRUE(s->Move(2));          // F3 with nothing selected: the first entry
    EXPECT_EQ(s->dispId, QStringLiteral("7"));
    EXPECT_FALSE(s->Move(1));
    EXPECT_TRUE(messages.contains(kMsgAtFirst));
    ASSERT_TRUE(s->Move(3));
    EXPECT_EQ(s->dispId, QStringLiteral("8"));
    EXPECT_FALSE(s->Move(2));
    EXPECT_TRUE(messages.contains(kMsgAtLast));
    s->selectEntry(0);
    EXPECT_EQ(s->txtId, QStringLiteral("0000007"));

    s->FillNameList(NameListMode::Furigana, QStringLiteral("ﾀ"));
    EXPECT_EQ(s->names().size(), 2);
    s->FillNameList(NameListMode::Furigana, QStringLiteral("ﾀ*"));  // typed wildcards are plain characters
    EXPECT_TRUE(s->names().isEmpty());
    EXPECT_EQ(s->dispId, QStringLiteral("8"));  // the shown employee stays
}

// A list that cannot be read again is left empty; the employee shown stays.
TEST_F(KyuyoScreenTest, AListThatCannotBeReadAgainIsLeftEmpty) {
    auto s = open();
    ASSERT_EQ(s->names().size(), 2);
    ASSERT_TRUE(show(*s, 7));
    syokuin().execute(QStringLiteral("DROP TABLE [計算区分]"));
    s->FillNameList(NameListMode::Furigana, QStringLiteral("ﾀ"));  // both, were it readable
    EXPECT_TRUE(s->names().isEmpty());
    EXPECT_EQ(s->dispId, QStringLiteral("7"));
}

TEST(MonthlyTitles, PayMonthAndPayDate) {
    struct Case {
        PayDays days;
        const char* meimoku;
        const char* siharai;
    };
    const Case cases[] = {
        {{2020, 1, 10, 1}, "令和01年12月分給与", "令和02年01月10日"},
        {{2020, 1, 10, 0}, "令和02年01月分給与", "令和02年01月10日"},
        {{2019, 5, 25, 1}, "平成31年04月分給与", "令和01年05月25日"},
        // A pay day the month lacks is the month's last day, as the pay list dates it.
        {{2027, 2, 31, 0}, "令和09年02月分給与", "令和09年02月28日"},
        {{2024, 2, 30, 0}, "令和06年02月分給与", "令和06年02月29日"},
        {{2020, 3, 31, 1}, "令和02年02月分給与", "令和02年03月31日"},
        {{2021, 4, 31, 0}, "令和03年04月分給与", "令和03年04月30日"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeimokuText(c.days), QString::fromUtf8(c.meimoku));
        EXPECT_EQ(SiharaiText(c.days), QString::fromUtf8(c.siharai));
    }
}
