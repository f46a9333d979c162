// The bonus screen's model on the July 2021 fixture, through the shipped 2020 tables.
//
// 山田: rate 2.5 × 基準額 300,000 = 750,000 (the pay total). Employment Int(750,000 × 3 / 1000
// + 0.499) = 2,250; pension 91.5 ‰ of 750,000 = 68,625; health 49.2 ‰ = 36,900; 社会保険計
// 107,775; 課税対象額 642,225. June's taxable pay 280 thousand, two dependants: the 扶養２ bound
// 312 is the first above 280, rate 4.084 %: Int(26,228.469) = 26,228. Deductions with the
// union's 1,000 from the pay master: 135,003; net 614,997; cash below 1,000 yen: 614,000 cash,
// 997 transfer.
#include "bonus/SyoyoScreen.h"
#include "bonus_db_fixture.h"
#include "items/FormSyoKeisan.h"

namespace pelkan::test {
namespace {

using namespace bonus;

class BonusScreen : public BonusDb {
protected:
    std::unique_ptr<SyoyoScreen> open(int meisaiSu = 24, BonusSettings settings = {}) {
        SyoyoContext c;
        c.year = 2021;
        c.month = 7;
        c.meisaiSu = meisaiSu;
        c.syoyoDates = sharedSettings().SyoyoSikyuDate;
        SyoyoHooks h;
        h.showMsg = [this](const QString& t) { messages << t; };
        h.askYesNo = [this](const QString& t) {
            messages << t;
            return answer;
        };
        auto s = std::make_unique<SyoyoScreen>(kyuyo(), syokuin(), ProfileH27(), c, std::move(settings), h);
        s->Open();
        return s;
    }
    static std::optional<qint64> yenAt(const std::optional<Currency>& v) {
        return v ? std::optional<qint64>(v->toYen(Rounding::HalfAwayFromZero)) : std::nullopt;
    }
    static void show(SyoyoScreen& s, int id) {
        s.txtId = QString::number(id);
        ASSERT_TRUE(s.ShowStaff());
    }
    QStringList messages;
    bool answer = true;
};

TEST_F(BonusScreen, TitleListAndANewRowReckonedAndSaved) {
    auto s = open();
    EXPECT_EQ(s->meimoku(), QStringLiteral("令和03年07月分賞与"));
    EXPECT_EQ(s->siharai(), QStringLiteral("令和03年07月10日"));
    staff(8, "鈴木", 0, 5, 0);  // no bonus: never listed
    staff(9, "佐藤", 0, 0, 0, 2);  // retired
    s->FillNameList(NameListMode::All);
    ASSERT_EQ(s->names().size(), 1);
    EXPECT_EQ(s->names()[0].text, QStringLiteral("山田　太郎"));

    show(*s, 7);
    EXPECT_EQ(s->txtSantei, QStringLiteral("0"));
    EXPECT_EQ(yenAt(s->model().state().kijun), 300000);
    EXPECT_EQ(yenAt(s->model().state().kojo[5]), 1000);  // the pay master's deduction of item 23
    s->txtSantei = QStringLiteral("2.5");
    ASSERT_TRUE(s->RateEnter());
    EXPECT_EQ(s->txtSantei, QStringLiteral("2.500"));
    const BonusState& st = s->model().state();
    struct {
        const char* what;
        std::optional<Currency> got;
        qint64 want;
    } lines[] = {
        {"基本賞与", st.sikyu[1], 750000},  {"支給合計", st.sikyu[10], 750000}, {"健康保険", st.kojo[1], 36900},
        {"厚生年金", st.kojo[2], 68625},    {"雇用保険", st.kojo[3], 2250},     {"所得税", st.kojo[4], 26228},
        {"社会保険計", st.kojo[18], 107775}, {"課税対象額", st.kojo[19], 642225}, {"控除合計", st.kojo[20], 135003},
        {"差引支給額", st.kekka[KekkaSasihiki], 614997}, {"振込", st.kekka[KekkaFurikomi], 997},
        {"現金", st.kekka[KekkaGenkin], 614000},
    };
    for (const auto& l : lines)
        EXPECT_EQ(yenAt(l.got), l.want) << l.what;
    EXPECT_EQ(bonusRows(), 0);  // nothing is stored before the save
    s->SetBikou(QStringLiteral("夏季"));
    ASSERT_TRUE(s->SaveSyoyo());
    EXPECT_EQ(bonus(7, QStringLiteral("算定率")).toDouble(), 2.5);
    EXPECT_EQ(bonus(7, QStringLiteral("所得税")).toLongLong(), 26228);
    EXPECT_EQ(bonus(7, QStringLiteral("差引支給額")).toLongLong(), 614997);
    EXPECT_EQ(bonus(7, QStringLiteral("労働保険料")).toLongLong(), 2250);
    EXPECT_EQ(bonus(7, QStringLiteral("扶養者数")).toLongLong(), 2);
    EXPECT_EQ(bonus(7, QStringLiteral("本俸")).toLongLong(), 300000);
    EXPECT_EQ(bonus(7, QStringLiteral("備考")).toString(), QStringLiteral("夏季"));

    // Shown again: the stored row, recalculated from the present data.
    show(*s, 7);
    EXPECT_EQ(s->txtSantei, QStringLiteral("2.500"));
    EXPECT_EQ(yenAt(s->model().state().kekka[KekkaSasihiki]), 614997);
    EXPECT_EQ(s->bikou(), QStringLiteral("夏季"));
}

TEST_F(BonusScreen, ManualModesAndTypedLines) {
    auto s = open();
    show(*s, 7);
    s->txtSantei = QStringLiteral("2.5");
    s->RateEnter();
    s->SikyuLeft(4, QStringLiteral("1,234.5"));  // a typed line: rounded to the yen, totalled
    EXPECT_EQ(yenAt(s->model().state().sikyu[4]), 1235);
    EXPECT_EQ(yenAt(s->model().state().kekka[KekkaSikyuGokei]), 751235);
    s->SetMode(2);  // 手打２: the typed tax stays, nothing is reckoned from the rate
    s->KojoLeft(4, QStringLiteral("30,000"));
    EXPECT_EQ(yenAt(s->model().state().kojo[4]), 30000);
    s->txtSantei = QStringLiteral("1");
    s->RateEnter();
    EXPECT_EQ(yenAt(s->model().state().sikyu[1]), 750000);
    ASSERT_TRUE(s->SaveSyoyo());
    EXPECT_EQ(bonus(7, QStringLiteral("計算区分")).toInt(), 2);
    EXPECT_EQ(bonus(7, QStringLiteral("所得税")).toLongLong(), 30000);
}

TEST_F(BonusScreen, TheRateMustBeANumber) {
    auto s = open();
    show(*s, 7);
    // A rate past what a bonus can be (100000 months would be 25,001,000,000 yen) is refused as
    // typed and at the save, not left to overflow.
    const std::pair<const char*, QString> refused[] = {
        {"", kMsgRateNotNumeric}, {"abc", kMsgRateNotNumeric}, {"100000", kMsgRateOutOfRange},
        {"1000", kMsgRateOutOfRange}, {"-0.5", kMsgRateOutOfRange}};
    for (const auto& [text, message] : refused) {
        messages.clear();
        s->txtSantei = QString::fromUtf8(text);
        EXPECT_FALSE(s->RateEnter()) << text;
        EXPECT_FALSE(s->SaveSyoyo()) << text;
        EXPECT_EQ(messages.value(0), message) << text;
    }
    // A refused save keeps the employee on screen and stores nothing.
    s->txtId = QStringLiteral("7");
    EXPECT_FALSE(s->ShowStaff());
    EXPECT_TRUE(s->lastSaveFailed());
    EXPECT_TRUE(s->displayed());
    EXPECT_EQ(bonusRows(), 0);
}

TEST_F(BonusScreen, AnUnknownIdClearsEverythingOfTheEmployeeBefore) {
    auto s = open();
    show(*s, 7);
    s->txtSantei = QStringLiteral("2.5");
    s->RateEnter();
    s->txtId = QStringLiteral("99");
    EXPECT_FALSE(s->ShowStaff());
    EXPECT_FALSE(s->displayed());
    EXPECT_TRUE(s->txtSantei.isEmpty());
    EXPECT_FALSE(s->model().state().kijun);
    for (int k = 1; k <= 7; ++k)
        EXPECT_FALSE(s->model().state().kekka[k]) << k;
    EXPECT_TRUE(s->SaveSyoyo());  // nothing is saved afterwards
    EXPECT_EQ(bonusRows(), 1);    // 山田's row, saved when the screen moved on
}

TEST_F(BonusScreen, AConfirmedRowIsShownAsStoredAndNeverWritten) {
    kyuyo().execute(QStringLiteral("INSERT INTO [賞与] ([職員ID], [計算月], [計算区分], [算定率], [扶養者数], [支給1], [支給10], "
                                   "[控除20], [所得税]) VALUES (7, 7, -1, 1.5, 3, 450000, 450000, 50000, 9000)"));
    auto s = open();
    show(*s, 7);
    EXPECT_TRUE(s->kakutei());
    EXPECT_EQ(s->mode(), -1);
    EXPECT_EQ(s->fuyo(), 3);
    EXPECT_EQ(s->txtSantei, QStringLiteral("1.500"));
    EXPECT_EQ(yenAt(s->model().state().sikyu[1]), 450000);  // not recalculated
    EXPECT_EQ(yenAt(s->model().state().kekka[KekkaSasihiki]), 400000);
    s->SikyuLeft(1, QStringLiteral("1"));  // refused
    EXPECT_EQ(yenAt(s->model().state().sikyu[1]), 450000);
    EXPECT_TRUE(s->SaveSyoyo());
    EXPECT_EQ(bonus(7, QStringLiteral("支給1")).toLongLong(), 450000);

    // Its delete asks a question that names the lock.
    answer = false;
    s->Delete();
    EXPECT_TRUE(messages.last().contains(QStringLiteral("確定済")));
    EXPECT_EQ(bonusRows(), 1);
    answer = true;
    s->Delete();
    EXPECT_EQ(bonusRows(), 0);
    EXPECT_FALSE(s->displayed());
}

TEST_F(BonusScreen, MovesAtTheEndsOfTheList) {
    staff(8, "鈴木", 0, 1, 0);
    master(8, 200000, 0, 0);
    auto s = open();
    ASSERT_EQ(s->nameListCount(), 2);
    EXPECT_TRUE(s->Move(2));  // no selection: the first entry
    EXPECT_EQ(s->dispId, QStringLiteral("7"));
    EXPECT_FALSE(s->Move(1));
    EXPECT_EQ(messages.last(), monthly::kMsgAtFirst);
    EXPECT_TRUE(s->Move(3));
    EXPECT_EQ(s->dispId, QStringLiteral("8"));
    EXPECT_FALSE(s->Move(2));
    EXPECT_EQ(messages.last(), monthly::kMsgAtLast);
    EXPECT_EQ(bonusRows(), 2);  // every move saves the employee shown first

    // A filter that matches nobody: the first and last keys show the employee of the ID box.
    s->FillNameList(NameListMode::Furigana, QStringLiteral("ﾝ"));
    EXPECT_EQ(s->nameListCount(), 0);
    s->txtId = QStringLiteral("7");
    EXPECT_TRUE(s->Move(0));
    EXPECT_EQ(s->dispId, QStringLiteral("7"));
}

// A list that cannot be read again stays as it was, its selection too.
TEST_F(BonusScreen, AListThatCannotBeReadAgainStaysAsItWas) {
    staff(8, "鈴木", 0, 1, 0);
    auto s = open();
    ASSERT_EQ(s->nameListCount(), 2);
    s->selectEntry(1);
    syokuin().execute(QStringLiteral("DROP TABLE [計算区分]"));
    s->FillNameList(NameListMode::Furigana, QStringLiteral("ﾔ"));
    EXPECT_EQ(s->nameListCount(), 2);
    EXPECT_EQ(s->listIndex(), 1);
}

TEST_F(BonusScreen, DeductionsOfA30ItemInstallation) {
    // Register numbering of 30-item payslips: deduction items 27..52, 控除金額3 is item 29.
    line(25, "組合費", 29, 3, 0);
    auto s = open(30);
    show(*s, 7);
    EXPECT_EQ(yenAt(s->model().state().kojo[5]), 1000);
    auto s24 = open(24);
    show(*s24, 7);
    EXPECT_EQ(yenAt(s24->model().state().kojo[5]), 0);  // item 29 is 控除金額9 there
}

TEST_F(BonusScreen, FormulasFromTheSettings) {
    BonusSettings set;
    set.keisan = {2.0, 2.0};
    set.kakeritu = {0.5, QStringLiteral("1.5")};
    auto s = open(24, set);
    show(*s, 7);
    s->txtSantei = QStringLiteral("2");
    s->RateEnter();
    // Formula 1: Int(0.5 × Int(2 × 20,000 + 0.999999)) = 20,000; formula 2: 1.5 × 20,000 = 30,000.
    EXPECT_EQ(yenAt(s->model().state().sikyu[2]), 20000);
    EXPECT_EQ(yenAt(s->model().state().sikyu[3]), 30000);
    EXPECT_EQ(yenAt(s->model().state().kekka[KekkaSikyuGokei]), 650000);
}

TEST_F(BonusScreen, OverSixMonthsUsesTwelfthsInTheMonthlyMethod) {
    kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));  // no June pay: the monthly-table method
    auto s = open();
    show(*s, 7);
    s->txtSantei = QStringLiteral("10");
    s->RateEnter();
    const std::optional<qint64> six = yenAt(s->model().state().kojo[4]);
    s->SetOverSixMonths(true);
    const std::optional<qint64> twelve = yenAt(s->model().state().kojo[4]);
    ASSERT_TRUE(six && twelve);
    EXPECT_LT(*twelve, *six);
    auto again = open();
    EXPECT_TRUE(again->overSixMonths());  // kept for the bonus month
}

// The batch over the screen's list: monthly pay takes the months, daily pay the days.
class BonusBatch : public BonusScreen {};

TEST_F(BonusBatch, CompleteRunSavesEveryRowWithItsRate) {
    staff(8, "鈴木", 1, 1, 0);
    master(8, 0, 0, 0, 12000);
    staff(10, "高橋", 3, 1, 0);  // annual pay: keeps the rate of its row
    master(10, 500000, 0, 0);
    auto s = open();
    SyoyoAutoRun run(s.get(), QStringLiteral("2.456"), QStringLiteral("30"), QString());
    while (run.step()) {
    }
    EXPECT_EQ(run.finish(), kAutoHelpDone);
    EXPECT_EQ(bonusRows(), 3);  // the last employee's row too
    EXPECT_EQ(bonus(7, QStringLiteral("算定率")).toDouble(), 2.46);
    EXPECT_EQ(bonus(7, QStringLiteral("支給1")).toLongLong(), 738000);
    EXPECT_EQ(bonus(8, QStringLiteral("支給1")).toLongLong(), 360000);
    EXPECT_EQ(bonus(10, QStringLiteral("算定率")).toDouble(), 0.0);
}

TEST_F(BonusBatch, AStoppedRunSaysSo) {
    staff(8, "鈴木", 0, 1, 0);
    master(8, 200000, 0, 0);
    auto s = open();
    SyoyoAutoRun run(s.get(), QStringLiteral("1"), QString(), QString());
    run.step();
    run.cancel();
    EXPECT_FALSE(run.step());
    const QString end = run.finish();
    EXPECT_NE(end, kAutoHelpDone);
    EXPECT_TRUE(end.contains(QStringLiteral("中止"))) << end.toStdString();
    EXPECT_EQ(bonusRows(), 1);
}

// Rows a close locked are shown as stored: the run computes nothing for them and says what it
// left, never that it computed every employee. Today's fault: 「上記算定率で計算し，終了しました．」
// over a month whose rows it could not store.
TEST_F(BonusBatch, LockedRowsAreLeftAndTheEndSaysSo) {
    const struct {
        const char* what;
        bool suzukiLocked;
        const char* end;
    } cases[] = {{"every row locked", true, "2人とも確定済のため，何も保存していません．"},
                 {"one row locked", false, "2人中1人を計算し保存しました．確定済の1人は保存していません．"}};
    staff(8, "鈴木", 0, 1, 0);
    master(8, 200000, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
        for (const int id : {7, 8})
            if (id == 7 || c.suzukiLocked)
                kyuyo().execute(QStringLiteral("INSERT INTO [賞与] ([職員ID], [計算月], [計算区分], [算定率], [扶養者数], [支給1], "
                                               "[支給10], [所得税]) VALUES (?, 7, -1, 1.5, 3, 450000, 450000, 9000)"),
                                {id});
        auto s = open();
        SyoyoAutoRun run(s.get(), QStringLiteral("2"), QString(), QString());
        while (run.step()) {
        }
        EXPECT_EQ(run.finish(), QString::fromUtf8(c.end));
        EXPECT_EQ(s->txtSantei, c.suzukiLocked ? QStringLiteral("1.500") : QStringLiteral("2.000"));  // 鈴木, shown last
        EXPECT_EQ(bonus(7, QStringLiteral("支給1")).toLongLong(), 450000);
        EXPECT_EQ(bonus(7, QStringLiteral("計算区分")).toInt(), -1);
        EXPECT_EQ(bonus(8, QStringLiteral("支給1")).toLongLong(), c.suzukiLocked ? 450000 : 400000);
    }
}

TEST(BonusRates, RateTexts) {
    EXPECT_EQ(AutoRateText(QStringLiteral("2.456")), QStringLiteral("2.46"));
    EXPECT_EQ(AutoRateText(QStringLiteral("2.5")), QStringLiteral("2.50"));
    EXPECT_EQ(AutoRateText(QStringLiteral("x")), QString());
    EXPECT_EQ(FormatRate(QStringLiteral("1.2345")), QStringLiteral("1.235"));
    EXPECT_EQ(FormatRate(QStringLiteral("3")), QStringLiteral("3.000"));
    EXPECT_EQ(FormatRate(QStringLiteral("x")), QStringLiteral("x"));
}

}  // namespace
}  // namespace pelkan::test
