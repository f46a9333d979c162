// The year-end input model on the December 2020 fixture: box texts and dates, the Enter walk,
// loading an employee, the totals panel, the save with its change test and the keys' questions.
#include "app/Close.h"
#include "common/ClosedPeriod.h"
#include "nencho_input_fixture.h"

#include "platform/db/Convert.h"
#include "yearend/input/NenchoProfileH25.h"
#include "support/TwoClerks.h"

using namespace pelkan;
using namespace pelkan::yearend;
using pelkan::test::formOf;
using pelkan::test::NenchoInputDb;
using namespace Qt::StringLiterals;

namespace {

TEST(NenchoInputText, AmountBoxesReadAsTheyAreLeft) {
    const struct {
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {
        {u"1234567", u"1,234,567"}, {u"abc", u"0"}, {u"", u"0"}, {u"-1500", u"-1,500"},
        {u"1,234.5", u"1,235"},     {u"-2.5", u"-3"}, {u" 12 ", u"12"}, {u"1.2.3", u"0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountText(QString::fromUtf16(c.typed)), QString::fromUtf16(c.shown)) << QString::fromUtf16(c.typed).toStdString();
}

TEST(NenchoInputText, DatesInGregorianAndEraForms) {
    const struct {
        const char16_t* typed;
        const char16_t* slash;  // empty: no day
        const char16_t* dot;
    } cases[] = {
        {u"2020/1/1", u"R2/01/01", u"R2. 1. 1"},  {u"R2/01/01", u"R2/01/01", u"R2. 1. 1"},
        {u"2019/4/30", u"H31/04/30", u"H31. 4. 30"}, {u"2019/5/1", u"R1/05/01", u"R1. 5. 1"},
        {u"H21/12/31", u"H21/12/31", u"H21. 12. 31"}, {u"2020/2/30", u"", u""},
        {u"R2/13/01", u"", u""}, {u"abc", u"", u""}, {u"", u"", u""},
    };
    for (const auto& c : cases) {
        const std::optional<QDate> d = DateOfText(QString::fromUtf16(c.typed));
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        ASSERT_EQ(d.has_value(), !QString::fromUtf16(c.slash).isEmpty());
        if (d) {
            EXPECT_EQ(EraSlashText(*d), QString::fromUtf16(c.slash));
            EXPECT_EQ(EraDotText(*d), QString::fromUtf16(c.dot));
        }
    }
}

TEST(NenchoInputText, EnterWalksTheBoxesInTheirFixedOrder) {
    using K = NenchoField::Kind;
    const QList<NenchoField> expected = {
        {K::Kingaku, 1},   {K::Kingaku, 2},   {K::Kingaku, 16},   {K::Kingaku, 15}, {K::Kingaku, 18}, {K::Kingaku, 17},
        {K::Kingaku, 6},   {K::Kingaku, 5},   {K::Kingaku, 8},    {K::Kingaku, 7},  {K::Kingaku, 3},  {K::Kingaku, 4},
        {K::Kingaku, 9},   {K::Kingaku, 10},  {K::Kingaku, 11},   {K::KyojuDate, 0}, {K::Kingaku, 19}, {K::KyojuDate, 1},
        {K::Kingaku, 20},  {K::Kingaku, 12},  {K::Tekiyo, 0},     {K::Tekiyo, 1},   {K::Kingaku, 0}};
    NenchoField f{K::Kingaku, 0};
    QList<NenchoField> walked;
    for (qsizetype i = 0; i < expected.size(); ++i)
        walked << (f = ProfileR2().nextField(f));
    EXPECT_EQ(walked, expected);
    // The hidden boxes are not on the walk.
    EXPECT_EQ(ProfileR2().nextField({K::Kingaku, 13}), (NenchoField{K::Kingaku, 13}));
}

// ---- loading ----

TEST_F(NenchoInputDb, AnEmployeeWithoutARowShowsZerosAndSavingCreatesIt) {
    person(7, u"山田"_s);
    show(7);
    EXPECT_EQ(model->dispId, u"7"_s);
    EXPECT_EQ(model->name, u"山田　太郎"_s);
    EXPECT_EQ(model->syozoku, u"総務"_s);
    EXPECT_EQ(model->haizoku, u"本社"_s);
    for (int i = 0; i < kKingakuCount; ++i)
        EXPECT_EQ(model->in.kingaku[i], u"0"_s) << i;
    EXPECT_EQ(model->in.kyojuDate, (std::array<QString, 2>{}));
    EXPECT_EQ(model->in.tekiyo, (std::array<QString, 2>{}));
    EXPECT_EQ(model->in.jukyo, (std::array<int, 2>{-1, -1}));
    EXPECT_FALSE(model->in.tokutei[0] || model->in.tokutei[1] || model->in.hikazeiTukin || model->in.syotokuShinsei);
    EXPECT_FALSE(model->tokuteiEnabled[0] || model->tokuteiEnabled[1]);
    EXPECT_EQ(model->nenkanSougaku, u"0"_s);
    EXPECT_EQ(model->nenkanSyotoku, u"0"_s);
    EXPECT_EQ(model->haiguKoujo, u"0"_s);
    EXPECT_TRUE(model->sougakuMsg.isEmpty());
    EXPECT_TRUE(model->nenchoRank.isEmpty());
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(model->grid[0][c], 0) << c;
    EXPECT_FALSE(model->changed());
    EXPECT_EQ(rows(), 0);  // a row exists only once it is saved

    ASSERT_TRUE(model->Save());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(nencho(7, u"氏名"_s).toString(), u"山田　太郎"_s);
    // A new row has never been adjusted, whatever was typed; once stored, only a change marks it.
    EXPECT_EQ(nencho(7, u"年調"_s).toString(), u"未調整"_s);
    kyuyo.execute(u"UPDATE [年調] SET [年調] = '調整' WHERE [職員ID] = 7"_s);
    ASSERT_TRUE(model->Save());
    EXPECT_EQ(nencho(7, u"年調"_s).toString(), u"調整"_s);
    EXPECT_EQ(nencho(7, u"生年年号"_s).toString(), u"S"_s);
    EXPECT_EQ(nencho(7, u"生年"_s).toString(), u"55"_s);
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(NenchoInputDb, HousingKindsShowOnlyWithABalance) {
    person(1, u"山田"_s);
    person(2, u"鈴木"_s);
    row(1, {{u"居住区分_1"_s, 2}, {u"居住借入金残高"_s, 1500000}, {u"居住区分_2"_s, -1}, {u"増改築借入金残高"_s, 800000},
            {u"住居特定_2"_s, 1}, {u"非課税備考"_s, u"1"_s}, {u"居住開始年月日"_s, u"2019-10-01 00:00:00"_s},
            {u"所得金額調整控除申告書"_s, -1}, {u"摘要欄１"_s, u"前職あり"_s}});
    row(2, {{u"居住区分_1"_s, 2}, {u"居住借入金残高"_s, 0}, {u"非課税備考"_s, u"x"_s}});
    model->Open();
    show(1);
    EXPECT_EQ(model->in.jukyo, (std::array<int, 2>{1, -1}));
    EXPECT_EQ(model->tokuteiEnabled, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(model->in.tokutei, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(model->in.kingaku[19], u"1,500,000"_s);
    EXPECT_EQ(model->in.kyojuDate[0], u"R1/10/01"_s);
    EXPECT_EQ(model->in.kyojuDate[1], QString());  // 増改築居住年月日 Null
    EXPECT_EQ(model->in.tekiyo[0], u"前職あり"_s);
    EXPECT_TRUE(model->in.hikazeiTukin);
    EXPECT_TRUE(model->in.syotokuShinsei);

    // The next employee shows nothing of the first.
    model->selectEntry(0);
    model->KeyFunc(2);
    EXPECT_EQ(model->dispId, u"0000002"_s);
    EXPECT_EQ(model->in.jukyo, (std::array<int, 2>{-1, -1}));
    EXPECT_EQ(model->tokuteiEnabled, (std::array<bool, 2>{false, false}));
    EXPECT_EQ(model->in.kyojuDate, (std::array<QString, 2>{}));
    EXPECT_EQ(model->in.tekiyo[0], QString());
    EXPECT_EQ(model->in.kingaku[20], u"0"_s);  // Null shows 0
    EXPECT_FALSE(model->in.hikazeiTukin);
    EXPECT_FALSE(model->in.syotokuShinsei);
}

TEST_F(NenchoInputDb, TheGridSumsTheYearsMonthlyAndBonusRows) {
    person(7, u"山田"_s);
    months(7, 1, 12, 250000, 40000, 5000);
    bonus(7, 6, 300000, 45000, 9000);
    bonus(7, 12, 320000, 47000, 9500);
    show(7);
    EXPECT_EQ(model->grid[0], (std::array<std::optional<qint64>, 3>{3000000, 480000, 60000}));
    EXPECT_EQ(model->grid[1], (std::array<std::optional<qint64>, 3>{620000, 92000, 18500}));
    EXPECT_EQ(model->gokei, (std::array<std::optional<qint64>, 3>{3620000, 572000, 78500}));
}

TEST_F(NenchoInputDb, ThePanelTellsWhenTheTotalPayChangedSinceTheCalculation) {
    person(7, u"山田"_s);
    months(7, 1, 10, 250000, 40000, 5000);  // 2,500,000 and 400,000
    bonus(7, 6, 100000, 0, 0);
    row(7, {{u"総支払額"_s, 3000000}, {u"給与控除後"_s, 2020000}, {u"年調区分"_s, 99}, {u"配偶者控除"_s, 380000}});
    show(7);
    EXPECT_EQ(model->nenkanSougaku, u"3,000,000"_s);
    EXPECT_EQ(model->nenkanSyotoku, u"2,020,000"_s);
    EXPECT_EQ(model->haiguKoujo, u"380,000"_s);
    EXPECT_EQ(model->nenchoRank, u"１０００万円超（配偶者控除　対象外）"_s);
    EXPECT_TRUE(model->sougakuMsg.isEmpty());

    // The previous employer's pay counts at once; another box does not refresh the panel.
    model->in.kingaku[0] = u"50000"_s;
    model->KingakuLeft(0);
    EXPECT_EQ(model->in.kingaku[0], u"50,000"_s);
    EXPECT_EQ(model->gokei[0], 2650000);
    EXPECT_EQ(model->sougakuMsg, kMsgSougakuChanged);
    model->in.kingaku[1] = u"abc"_s;
    model->in.kingaku[2] = u"1000"_s;
    model->KingakuLeft(1);
    EXPECT_EQ(model->gokei[1], 400000);
    EXPECT_EQ(model->gokei[2], 50000 + 1000);
    model->in.kingaku[2] = u"5000"_s;
    model->KingakuLeft(5);
    EXPECT_EQ(model->gokei[2], 51000);

    EXPECT_EQ(NenchoRankText(1), u"Ａ：９００万円以下"_s);
    EXPECT_EQ(NenchoRankText(4), QString());
    EXPECT_EQ(NenchoRankText(0), QString());
}

TEST_F(NenchoInputDb, AStoredTotalOfZeroNeverShowsTheMessage) {
    person(7, u"山田"_s);
    months(7, 1, 1, 250000, 40000, 5000);
    row(7, {{u"総支払額"_s, 0}});
    show(7);
    model->in.kingaku[0] = u"90000"_s;
    model->KingakuLeft(0);
    EXPECT_TRUE(model->sougakuMsg.isEmpty());
}

TEST_F(NenchoInputDb, NoStaffRecordOrNoIdShowsNobody) {
    person(7, u"山田"_s);
    months(7, 1, 1, 250000, 40000, 5000);
    show(7);
    model->txtId = u"99"_s;
    model->Load();
    EXPECT_FALSE(model->shown());
    EXPECT_TRUE(model->name.isEmpty());
    EXPECT_EQ(model->in.kingaku[0], QString());
    EXPECT_EQ(model->grid[0][0], std::nullopt);
    EXPECT_TRUE(model->Save());  // nobody shown: nothing written
    EXPECT_EQ(rows(), 0);
    model->txtId.clear();
    model->Load();
    EXPECT_TRUE(model->needsStaff());
}

// ---- the save ----

// A stored row whose declarations the tests change one at a time, on each year version that
// saves the same way.
class NenchoChangeTest : public NenchoInputDb, public testing::WithParamInterface<const NenchoInputProfile*> {
protected:
    void SetUp() override {
        NenchoInputDb::SetUp();
        useProfile(*GetParam());
        person(7, u"山田"_s);
        storedRow();
        show(7);
    }
    void storedRow() {
        row(7, {{u"年調"_s, u"調整"_s},        {u"生命保険控除"_s, 40000}, {u"住宅控除"_s, 120000},
                {u"非課税差額"_s, 0},          {u"旧生命保険料"_s, 60000}, {u"居住借入金残高"_s, 9000000},
                {u"増改築借入金残高"_s, 0},    {u"居住区分_1"_s, 1},      {u"摘要欄１"_s, u"控除"_s},
                {u"居住開始年月日"_s, u"2020-01-01 00:00:00"_s}});
    }
};

// Whatever the save stores differently marks the row 未調整, so that 変更者の計算 takes the
// employee up again; what stores the same (a separator, Null over 0, the same day) does not.
TEST_P(NenchoChangeTest, AnyStoredChangeMarksTheRow) {
    using Edit = std::function<void(NenchoInputs&)>;
    struct Edited {
        std::string what;
        Edit edit;
        bool marks;
    };
    std::vector<Edited> cases = {
        {"nothing", [](NenchoInputs&) {}, false},
        {"same amount without separators", [](NenchoInputs& in) { in.kingaku[5] = u"40000"_s; }, false},
        {"amount box emptied: nothing stored", [](NenchoInputs& in) { in.kingaku[5] = QString(); }, false},
        {"0 over a Null column", [](NenchoInputs& in) { in.kingaku[9] = u"0"_s; }, false},
        {"amount over a Null column", [](NenchoInputs& in) { in.kingaku[9] = u"10"_s; }, true},
        {"remark", [](NenchoInputs& in) { in.tekiyo[0] = u"控除あり"_s; }, true},
        {"second remark", [](NenchoInputs& in) { in.tekiyo[1] = u"追記"_s; }, true},
        {"first date, another day", [](NenchoInputs& in) { in.kyojuDate[0] = u"2020/1/2"_s; }, true},
        {"first date, same day", [](NenchoInputs& in) { in.kyojuDate[0] = u"2020/1/1"_s; }, false},
        {"first date emptied", [](NenchoInputs& in) { in.kyojuDate[0] = QString(); }, true},
        {"second date", [](NenchoInputs& in) { in.kyojuDate[1] = u"2020/3/3"_s; }, true},
        {"kind", [](NenchoInputs& in) { in.jukyo[0] = 3; }, true},
        {"特定取得", [](NenchoInputs& in) { in.tokutei = {true, false}; }, true},
        {"非課税の通勤手当", [](NenchoInputs& in) { in.hikazeiTukin = true; }, true},
        {"所得金額調整控除申告書", [](NenchoInputs& in) { in.syotokuShinsei = true; }, GetParam()->syotokuShinsei},
    };
    // Every amount of the version, one at a time.
    for (int box = 0; box < kKingakuCount; ++box)
        if (!GetParam()->kingakuColumn[box].isEmpty())
            cases.push_back({"amount box " + std::to_string(box),
                             [box](NenchoInputs& in) { in.kingaku[box] = u"12,345"_s; }, true});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kyuyo.execute(u"DELETE FROM [年調]"_s);
        storedRow();
        show(7);
        c.edit(model->in);
        ASSERT_TRUE(model->Save());
        EXPECT_EQ(nencho(7, u"年調"_s).toString(), c.marks ? u"未調整"_s : u"調整"_s);
    }
}

TEST_P(NenchoChangeTest, AnAmountThatIsNoNumberKeepsItsColumn) {
    model->in.kingaku[5] = QString();
    ASSERT_TRUE(model->Save());
    EXPECT_EQ(amount(7, u"生命保険控除"_s), 40000);
}

TEST_P(NenchoChangeTest, HousingBoxesAndTheirEraTexts) {
    using Edit = std::function<void(NenchoInputs&)>;
    const struct {
        const char* what;
        Edit edit;
        QVariant date1, era1, balance1, date2, era2, balance2;
    } cases[] = {
        {"as loaded", [](NenchoInputs&) {}, u"2020-01-01 00:00:00"_s, u"R2. 1. 1"_s, 9000000, {}, {}, 0},
        {"first date empty", [](NenchoInputs& in) { in.kyojuDate[0].clear(); }, {}, {}, 9000000, {}, {}, 0},
        {"no housing credit", [](NenchoInputs& in) { in.kingaku[11] = u"0"_s; },
         u"2020-01-01 00:00:00"_s, {}, 9000000, {}, {}, 0},
        {"era form typed", [](NenchoInputs& in) { in.kyojuDate[0] = u"H30/6/15"_s; },
         u"2018-06-15 00:00:00"_s, u"H30. 6. 15"_s, 9000000, {}, {}, 0},
        {"balances no number", [](NenchoInputs& in) { in.kingaku[19] = u"abc"_s; in.kingaku[20] = u"abc"_s; },
         u"2020-01-01 00:00:00"_s, u"R2. 1. 1"_s, {}, {}, {}, 0},
        {"second residence", [](NenchoInputs& in) { in.kyojuDate[1] = u"2020/9/1"_s; in.kingaku[20] = u"1"_s; },
         u"2020-01-01 00:00:00"_s, u"R2. 1. 1"_s, 9000000, u"2020-09-01 00:00:00"_s, u"R2. 9. 1"_s, 1},
        {"second residence without balance", [](NenchoInputs& in) { in.kyojuDate[1] = u"2020/9/1"_s; },
         u"2020-01-01 00:00:00"_s, u"R2. 1. 1"_s, 9000000, u"2020-09-01 00:00:00"_s, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show(7);
        c.edit(model->in);
        ASSERT_TRUE(model->Save());
        // Null reads as "", a day as its storage text.
        auto text = [&](const QString& column, bool date) {
            const QVariant v = nencho(7, column);
            return jet::isNull(v) ? u"Null"_s : date ? jet::dateTimeStorageText(v) : v.toString();
        };
        auto want = [](const QVariant& v) { return jet::isNull(v) ? u"Null"_s : v.toString(); };
        EXPECT_EQ(text(u"居住開始年月日"_s, true), want(c.date1));
        EXPECT_EQ(text(u"居住開始年月日（和暦）"_s, false), want(c.era1));
        EXPECT_EQ(text(u"居住借入金残高"_s, false), want(c.balance1));
        EXPECT_EQ(text(u"増改築居住年月日"_s, true), want(c.date2));
        EXPECT_EQ(text(u"増改築居住年月日（和暦）"_s, false), want(c.era2));
        EXPECT_EQ(text(u"増改築借入金残高"_s, false), want(c.balance2));
        kyuyo.execute(u"UPDATE [年調] SET [住宅控除] = 120000, [居住開始年月日] = #2020/01/01#, [居住借入金残高] = 9000000, "
                      u"[増改築居住年月日] = Null, [増改築借入金残高] = 0 WHERE [職員ID] = 7"_s);
    }
}

// A date box holding no day is refused where it is left and by the save, naming the box (the
// frame tells the two residences apart); nothing is written and the stored days stay.
TEST_P(NenchoChangeTest, ADateBoxHoldingNoDayIsRefusedAndNothingIsWritten) {
    const struct {
        int box;
        const char* typed;
        const char* names;
    } cases[] = {
        {0, "いつか", "「居住１の居住開始年月日」"},
        {1, "2020/2/30", "「住居２の居住開始年月日」"},
        {1, "abc", "「住居２の居住開始年月日」"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        show(7);
        model->in.kingaku[0] = u"5000"_s;
        model->in.kyojuDate[c.box] = QString::fromUtf8(c.typed);
        told.clear();
        EXPECT_FALSE(model->KyojuDateLeft(c.box));
        EXPECT_EQ(model->in.kyojuDate[c.box], QString::fromUtf8(c.typed));  // kept for the correction
        EXPECT_FALSE(model->Save());
        ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
        for (const QString& t : told)
            EXPECT_TRUE(t.contains(QString::fromUtf8(c.names))) << t.toStdString();
        EXPECT_TRUE(told[1].endsWith(u"保存できませんでした。"_s));
        EXPECT_EQ(amount(7, u"前職総支給額"_s), 0);
        EXPECT_EQ(jet::dateTimeStorageText(nencho(7, u"居住開始年月日"_s)), u"2020-01-01 00:00:00"_s);
        EXPECT_TRUE(jet::isNull(nencho(7, u"増改築居住年月日"_s)));
    }
}

TEST_P(NenchoChangeTest, KindsAndCheckBoxesAreStoredAsShown) {
    model->in.jukyo = {-1, 2};
    model->in.tokutei = {true, false};  // stored even while its box is disabled
    model->in.hikazeiTukin = true;
    model->in.syotokuShinsei = true;
    ASSERT_TRUE(model->Save());
    EXPECT_EQ(amount(7, u"居住区分_1"_s), -1);
    EXPECT_EQ(amount(7, u"居住区分_2"_s), 3);
    EXPECT_EQ(amount(7, u"住居特定_1"_s), 1);
    EXPECT_EQ(amount(7, u"住居特定_2"_s), 0);
    EXPECT_EQ(nencho(7, u"非課税備考"_s).toString(), u"1"_s);
    // Only the version that has the check box writes its column.
    EXPECT_EQ(amount(7, u"所得金額調整控除申告書"_s) != 0, GetParam()->syotokuShinsei);
    show(7);
    EXPECT_EQ(model->in.jukyo, (std::array<int, 2>{-1, -1}));  // no second balance: no kind shown
    EXPECT_TRUE(model->in.tokutei[0]);
    EXPECT_TRUE(model->in.hikazeiTukin);
}

INSTANTIATE_TEST_SUITE_P(Versions, NenchoChangeTest, testing::Values(&ProfileR2(), &ProfileH30(), &ProfileH25()),
                         [](const auto& info) { return formOf(*info.param).toStdString(); });

TEST_F(NenchoInputDb, RemarksAreCutToEightyBytesNeverInsideACharacter) {
    const QString wide40 = QString(40, QChar(0x3042));
    const struct {
        QString typed, kept;
    } cases[] = {
        {QString(41, QChar(0x3042)), wide40},
        {QString(79, u'a') + QChar(0x3042), QString(79, u'a')},
        {QString(78, u'a') + QChar(0x3042), QString(78, u'a') + QChar(0x3042)},
        {QString(80, u'a'), QString(80, u'a')},
        {QString(79, u'a') + u"ｱ"_s + u"x"_s, QString(79, u'a') + u"ｱ"_s},  // half-width kana is one byte
    };
    person(7, u"山田"_s);
    for (const NenchoInputProfile* p : {&ProfileR2(), &ProfileH30(), &ProfileH25()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(formOf(*p).toStdString());
            useProfile(*p);
            show(7);
            model->in.tekiyo[0] = c.typed;
            EXPECT_EQ(model->TekiyoChanged(0), c.typed != c.kept);
            EXPECT_EQ(model->in.tekiyo[0], c.kept);
            // The save cuts what reached it uncut as well.
            model->in.tekiyo[1] = c.typed;
            ASSERT_TRUE(model->Save());
            EXPECT_EQ(model->in.tekiyo[1], c.kept);
            EXPECT_EQ(nencho(7, u"摘要欄２"_s).toString(), c.kept);
        }
    }
}

TEST_F(NenchoInputDb, ARoundTripKeepsEveryDeclaration) {
    person(7, u"山田"_s);
    show(7);
    NenchoInputs typed = model->in;
    for (int i = 0; i < kKingakuCount; ++i)
        typed.kingaku[i] = formatYen(1000 * (i + 1));
    typed.kyojuDate = {u"R2/03/01"_s, u"H30/12/25"_s};
    typed.tekiyo = {u"前職　株式会社"_s, u"ﾒﾓ"_s};
    typed.jukyo = {0, 3};
    typed.tokutei = {true, true};
    typed.hikazeiTukin = typed.syotokuShinsei = true;
    model->in = typed;
    ASSERT_TRUE(model->Save());
    model->Clear();
    show(7);
    EXPECT_EQ(model->in, typed);
    EXPECT_EQ(model->tokuteiEnabled, (std::array<bool, 2>{true, true}));
}

TEST_F(NenchoInputDb, TheSaveWritesTheShownEmployeeWhateverHappenedToTheRowMeanwhile) {
    person(7, u"山田"_s);
    person(8, u"鈴木"_s);
    row(7, {{u"社保申告分"_s, 1000}});
    show(7);
    model->in.kingaku[3] = u"2,000"_s;
    // Another window deletes the row, then another employee's row is read: the screen's own copy
    // stays, and the clerk, told the row went, keeps her values.
    kyuyo.execute(u"DELETE FROM [年調] WHERE [職員ID] = 7"_s);
    LoadNenchoRows(kyuyo, 8);
    answer = false;
    ASSERT_TRUE(model->Save());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(amount(7, u"社保申告分"_s), 2000);
    asked.clear();

    // A row the calculation added after the load is updated, not added twice.
    show(8);
    row(8, {{u"年調"_s, u"調整"_s}, {u"総支払額"_s, 5}});
    model->in.kingaku[4] = u"12,000"_s;
    ASSERT_TRUE(model->Save());
    EXPECT_EQ(amount(8, u"小規模共済"_s), 12000);
    EXPECT_EQ(amount(8, u"総支払額"_s), 5);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(asked.isEmpty());  // it held nothing typed
}

TEST_F(NenchoInputDb, ANegativeOrTooLargeAmountIsRefusedWhereTypedAndAtTheSave) {
    person(7, u"山田"_s);
    const QString tooLarge = u"「生命保険料控除」の金額が大きすぎます．-2,147,483,648～2,147,483,647の範囲で入力して下さい．"_s;
    const struct {
        int box;
        QString typed;
        QString message;
    } cases[] = {
        {5, u"99,999,999,999"_s, tooLarge},
        {5, u"-50000"_s, u"「生命保険料控除」にマイナスの金額は入力できません．0以上の金額を入力して下さい．"_s},
        // The previous employer's tax and the spouse's income are declared too.
        {2, u"－１"_s, u"「所得税額」にマイナスの金額は入力できません．0以上の金額を入力して下さい．"_s},
        {10, u"-1"_s, u"「（配偶者合計所得）」にマイナスの金額は入力できません．0以上の金額を入力して下さい．"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        show(7);
        told.clear();
        model->in.kingaku[c.box] = c.typed;
        // Leaving the box tells why and keeps the text as typed.
        EXPECT_FALSE(model->KingakuLeft(c.box));
        EXPECT_EQ(model->in.kingaku[c.box], c.typed);
        EXPECT_EQ(told, QStringList{c.message});
        // A save reached without leaving the box refuses it too, and writes nothing.
        told.clear();
        EXPECT_FALSE(model->Save());
        EXPECT_EQ(told, QStringList{c.message + u"\r\n保存できませんでした。"_s});
        EXPECT_EQ(rows(), 0);
        // 登録 keeps the screen when nothing was written.
        model->KeyFunc(9);
        EXPECT_TRUE(model->shown());
        model->Clear();
    }
    // Full-width digits are the digits they are.
    show(7);
    model->in.kingaku[4] = u"１２０００"_s;
    EXPECT_TRUE(model->KingakuLeft(4));
    EXPECT_EQ(model->in.kingaku[4], u"12,000"_s);
}

TEST_F(NenchoInputDb, AFailingWriteIsToldAndLeavesTheRowAsItWas) {
    person(7, u"山田"_s);
    row(7, {{u"社保申告分"_s, 1000}});
    show(7);
    model->in.kingaku[3] = u"2,000"_s;
    // A database that lacks a column the save writes.
    kyuyo.deleteField(u"年調"_s, u"所得金額調整控除申告書"_s);
    EXPECT_FALSE(model->Save());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(u"年調データを保存できませんでした。"_s));
    EXPECT_EQ(amount(7, u"社保申告分"_s), 1000);
}

TEST_F(NenchoInputDb, ARowThatCouldNotBeReadShowsNobodyAndIsNeverOverwritten) {
    person(7, u"山田"_s);
    person(8, u"鈴木"_s);
    row(7, {{u"生命保険控除"_s, 40000}});
    show(8);
    model->in.kingaku[5] = u"1,000"_s;
    kyuyo.renameTable(u"年調"_s, u"年調_退避"_s);
    show(7);
    kyuyo.renameTable(u"年調_退避"_s, u"年調"_s);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(u"年調データを読めませんでした。"_s));
    // Neither he nor the employee shown before is on the screen, and no row is held for a save.
    EXPECT_FALSE(model->shown());
    EXPECT_TRUE(model->name.isEmpty());
    EXPECT_EQ(model->in.kingaku[5], QString());
    EXPECT_TRUE(model->Save());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(amount(7, u"生命保険控除"_s), 40000);
}

// ---- the list and the keys ----

TEST_F(NenchoInputDb, TheListByKanaAndById) {
    person(1, u"山田"_s);
    person(2, u"鈴木"_s);
    syokuin.execute(u"UPDATE [計算区分] SET [在職状況] = 2 WHERE [職員ID] = 2"_s);  // the retired are listed too
    model->Open();
    EXPECT_EQ(model->names().size(), 2);
    EXPECT_EQ(model->toroku(), u"2名"_s);
    model->txtFurigana = u"ｽｽ"_s;
    model->FuriganaEnter();
    ASSERT_EQ(model->names().size(), 1);
    EXPECT_EQ(model->names()[0].text, u"鈴木　太郎"_s);
    EXPECT_EQ(model->txtId, u"0000002"_s);
    model->txtId = u"1"_s;
    model->IdEnter();
    EXPECT_EQ(model->toroku(), u"1名"_s);
    EXPECT_TRUE(model->txtFurigana.isEmpty());
    model->txtId = u"5"_s;
    model->IdEnter();
    EXPECT_EQ(model->toroku(), u"0名"_s);
    model->txtId = u"x"_s;
    model->IdEnter();
    EXPECT_EQ(model->toroku(), u"2名"_s);
}

TEST_F(NenchoInputDb, MovesStopAtTheEndsOfTheList) {
    person(1, u"山田"_s);
    person(2, u"鈴木"_s);
    model->Open();
    model->KeyFunc(1);  // nothing selected: nowhere to go
    EXPECT_FALSE(model->shown());
    EXPECT_TRUE(told.isEmpty());
    model->KeyFunc(3);
    EXPECT_EQ(model->dispId, u"0000002"_s);
    model->KeyFunc(2);
    EXPECT_EQ(told, QStringList{kMsgAtLast});
    EXPECT_EQ(model->dispId, u"0000002"_s);
    model->KeyFunc(0);
    EXPECT_EQ(model->dispId, u"0000001"_s);
    model->KeyFunc(1);
    EXPECT_EQ(told.last(), kMsgAtFirst);
}

TEST_F(NenchoInputDb, QuestionsByKeyShownEmployeeAndChange) {
    person(1, u"山田"_s);
    person(2, u"鈴木"_s);
    const QString save = kMsgChanged + u"\r\n保存しますか？"_s;
    const QString cancel = kMsgChanged + u"\r\nキャンセルしますか？"_s;
    const QString close = kMsgChanged + u"\r\n保存して終了しますか？"_s;
    // Nobody shown, no save is offered: its Yes would write nothing. Changed input is never
    // dropped without the cancel question.
    const struct {
        int key;  // -1: closing the window
        bool shown, changed;
        QString question;  // empty: none asked
    } cases[] = {
        {2, true, true, save},    {2, true, false, {}},    {2, false, true, {}},     {2, false, false, {}},
        {8, true, true, cancel},  {8, true, false, {}},    {8, false, true, cancel}, {8, false, false, {}},
        {10, true, true, save},   {10, true, false, {}},   {10, false, true, {}},    {-1, true, true, close},
        {-1, false, true, {}},    {-1, true, false, {}},   {9, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " shown " << c.shown << " changed " << c.changed);
        kyuyo.execute(u"DELETE FROM [年調]"_s);
        model->Open();
        model->selectEntry(0);
        if (c.shown)
            model->Load();
        if (c.changed)
            model->in.kingaku[4] = u"5,000"_s;
        asked.clear();
        captions.clear();
        answer = true;
        if (c.key < 0)
            EXPECT_TRUE(model->CloseQuestion());
        else
            model->KeyFunc(c.key);
        EXPECT_EQ(asked, c.question.isEmpty() ? QStringList() : QStringList{c.question});
        if (!c.question.isEmpty()) {
            EXPECT_EQ(captions, QStringList{u"年末調整入力"_s});
        }
        // Yes saves the shown employee's edits (登録 saves without asking); a cancel drops them.
        const bool saved = c.shown && c.changed && c.key != 8;
        EXPECT_EQ(rows(), saved ? 1 : 0);
    }
}

TEST_F(NenchoInputDb, PickersLockWhileTheShownEmployeeDiffersFromItsSnapshot) {
    person(7, u"山田"_s);
    show(7);
    EXPECT_FALSE(model->pickersLocked());
    model->in.kingaku[3] = u"100"_s;
    EXPECT_TRUE(model->pickersLocked());
    model->in.kingaku[3] = u"0"_s;  // back to the loaded text
    EXPECT_FALSE(model->pickersLocked());
    model->in.jukyo[1] = 0;
    EXPECT_TRUE(model->pickersLocked());
    model->KeyFunc(9);  // 登録 saves and clears
    EXPECT_FALSE(model->pickersLocked());
    EXPECT_FALSE(model->shown());
    // Nobody shown: typing locks nothing.
    model->in.kingaku[3] = u"100"_s;
    EXPECT_TRUE(model->changed());
    EXPECT_FALSE(model->pickersLocked());
    show(7);
    model->in.tekiyo[0] = u"x"_s;
    model->KeyFunc(8);  // キャンセル drops the edits on a Yes to its question
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(model->pickersLocked());
    EXPECT_EQ(amount(7, u"居住区分_2"_s), 1);
}

TEST_F(NenchoInputDb, ABalanceOfZeroSwitchesItsKindsOffButNotTheCheckBox) {
    person(7, u"山田"_s);
    row(7, {{u"居住区分_1"_s, 3}, {u"居住借入金残高"_s, 1000}, {u"住居特定_1"_s, 1}});
    show(7);
    ASSERT_EQ(model->in.jukyo[0], 2);
    model->in.kingaku[19] = QString();
    model->KingakuLeft(19);
    EXPECT_EQ(model->in.kingaku[19], u"0"_s);
    EXPECT_EQ(model->in.jukyo[0], -1);
    EXPECT_TRUE(model->in.tokutei[0]);
    EXPECT_TRUE(model->tokuteiEnabled[0]);
    model->JukyoClicked(1, 1);
    EXPECT_EQ(model->in.jukyo[1], 1);
    EXPECT_TRUE(model->tokuteiEnabled[1]);
}

}  // namespace

// ---- two clerks on one row ----

// Two clerks with one employee's year-end row on their screens, each on a connection of her own:
// whoever saves second is told that the other saved meanwhile, and chooses.
TEST_F(NenchoInputDb, TheSecondSaveOfOneRowIsToldAndTheClerkChooses) {
    person(7, u"山田"_s);
    pelkan::test::OtherConnections other(kyuyo, syokuin);
    using Clerk = pelkan::test::Clerk<NenchoInput>;
    const pelkan::test::SaveOrder cases[] = {
        {"row, A then B, B sees A's", true, true, true},   {"row, A then B, B keeps hers", true, true, false},
        {"row, B then A, A sees B's", true, false, true},  {"row, B then A, A keeps hers", true, false, false},
        {"new, A then B, B sees A's", false, true, true},
    };
    const QString life = ProfileR2().kingakuColumn[5];
    for (const pelkan::test::SaveOrder& c : cases) {
        SCOPED_TRACE(c.what);
        kyuyo.execute(u"DELETE FROM [年調]"_s);
        if (c.storedBefore)
            row(7, {{life, 10000}, {u"年調"_s, u"調整"_s}});
        Clerk a, b;
        for (auto [one, k, s] : {std::tuple{&a, &kyuyo, &syokuin}, std::tuple{&b, &other.kyuyo, &other.syokuin}}) {
            Clerk* clerk = one;
            NenchoHooks h;
            h.ask = [ask = clerk->ask()](const QString&, const QString& t) { return ask(t); };
            clerk->screen = std::make_unique<NenchoInput>(*k, *s, ProfileR2(), h);
            clerk->screen->txtId = u"7"_s;
            clerk->screen->Load();
            ASSERT_EQ(clerk->screen->dispId, u"7"_s);
        }
        const qint64 before = c.storedBefore ? 10000 : 0;
        a.screen->in.kingaku[5] = u"50,000"_s;  // A: the life insurance deduction
        b.screen->in.tekiyo[0] = u"Bの摘要"_s;  // B: a remark
        Clerk& first = c.aFirst ? a : b;
        Clerk& second = c.aFirst ? b : a;
        second.answer = c.seeTheirs;

        ASSERT_TRUE(first.screen->Save());
        EXPECT_TRUE(first.questions.isEmpty());
        EXPECT_EQ(second.screen->Save(), !c.seeTheirs);
        ASSERT_EQ(second.questions.size(), 1);
        EXPECT_TRUE(second.questions[0].startsWith(u"山田　太郎さんの年調データは"_s)) << second.questions[0].toStdString();

        const bool aStands = c.seeTheirs == c.aFirst;
        EXPECT_EQ(nencho(7, life).toLongLong(), aStands ? 50000 : before);
        EXPECT_EQ(nencho(7, u"摘要欄１"_s).toString(), aStands ? QString() : u"Bの摘要"_s);
        if (c.seeTheirs) {
            EXPECT_EQ(second.screen->in.kingaku[5], aStands ? u"50,000"_s : u"10,000"_s);
            EXPECT_EQ(second.screen->in.tekiyo[0], aStands ? QString() : u"Bの摘要"_s);
            EXPECT_FALSE(second.screen->changed());
        } else {
            first.answer = true;
            EXPECT_FALSE(first.screen->Save());
            EXPECT_EQ(first.questions.size(), 1);
        }
    }
    // The status the other saves write (a monthly save marks 未調整) is no clerk's typing.
    kyuyo.execute(u"DELETE FROM [年調]"_s);
    row(7, {{life, 10000}, {u"年調"_s, u"調整"_s}});
    Clerk a;
    a.answer = true;
    NenchoHooks h;
    h.ask = [ask = a.ask()](const QString&, const QString& t) { return ask(t); };
    a.screen = std::make_unique<NenchoInput>(kyuyo, syokuin, ProfileR2(), h);
    a.screen->txtId = u"7"_s;
    a.screen->Load();
    other.kyuyo.execute(u"UPDATE [年調] SET [年調] = '未調整', [年税額] = 1234 WHERE [職員ID] = 7"_s);
    a.screen->in.kingaku[5] = u"20,000"_s;
    EXPECT_TRUE(a.screen->Save());
    EXPECT_TRUE(a.questions.isEmpty());
    EXPECT_EQ(nencho(7, life).toLongLong(), 20000);
}

// A year-end screen opened before another program copy closed the year: its save writes nothing,
// says so and asks nothing, and the cleared rows stay as the close left them. The December
// monthly close meanwhile ends no year-end work: the save goes on as before.
TEST_F(NenchoInputDb, ASaveAfterTheYearlyCloseWritesNothingAndAsksNothing) {
    person(7, u"山田"_s);
    kyuyo.execute(u"INSERT INTO [給与マスター] ([職員ID]) VALUES (7)"_s);
    pelkan::test::OtherConnections other(kyuyo, syokuin);
    const QString life = ProfileR2().kingakuColumn[5];
    const struct {
        const char* what;
        bool yearly;
        bool answer;
    } cases[] = {
        {"the year closed, No", true, false},
        {"the year closed, Yes", true, true},
        {"December closed, the year not: written", false, false},
    };
    const auto stored = [&] {
        return pelkan::test::rowsAsText(kyuyo, u"SELECT * FROM [年調] ORDER BY [職員ID]"_s)
               + pelkan::test::rowsAsText(kyuyo, u"SELECT [前年末課税対象額] FROM [給与マスター] ORDER BY [職員ID]"_s)
               + pelkan::test::rowsAsText(kyuyo, u"SELECT [現在年度], [現在月], [年次更新] FROM [事業所データ]"_s);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kyuyo.execute(u"DELETE FROM [年調]"_s);
        kyuyo.execute(u"DELETE FROM [給与（月次）]"_s);
        kyuyo.execute(u"UPDATE [事業所データ] SET [現在年度] = 2020, [現在月] = 12, [年次更新] = False"_s);
        months(7, 1, 12, 300000, 40000, 6000);
        row(7, {{life, 10000}, {u"年調"_s, u"調整"_s}});
        pelkan::test::Clerk<NenchoInput> b;
        b.answer = c.answer;
        QStringList toldB;
        NenchoHooks h;
        h.ask = [ask = b.ask()](const QString&, const QString& t) { return ask(t); };
        h.showMsg = [&toldB](const QString& t) { toldB << t; };
        b.screen = std::make_unique<NenchoInput>(other.kyuyo, other.syokuin, ProfileR2(), h);
        b.screen->holdPeriod(StoredPeriod(other.kyuyo));
        b.screen->txtId = u"7"_s;
        b.screen->Load();
        ASSERT_EQ(b.screen->dispId, u"7"_s);
        b.screen->in.kingaku[5] = u"50,000"_s;

        if (c.yearly) {
            app::yearlyCloseDatabase(kyuyo);
            const QString asClosed = stored();
            EXPECT_FALSE(b.screen->Save());
            ASSERT_EQ(toldB.size(), 1);
            EXPECT_TRUE(toldB[0].startsWith(u"山田　太郎さんの年調データは保存しませんでした"_s)) << toldB[0].toStdString();
            EXPECT_TRUE(toldB[0].contains(u"2020年は、この画面を開いた後に他の画面または他のパソコンで年次更新されました"_s))
                << toldB[0].toStdString();
            EXPECT_EQ(stored(), asClosed);
            EXPECT_EQ(nencho(7, life).toLongLong(), 0);
            EXPECT_FALSE(b.screen->shown());
            EXPECT_TRUE(b.screen->Save());
            EXPECT_EQ(stored(), asClosed);
        } else {
            ASSERT_EQ(app::monthlyCloseDatabase(kyuyo, 12), app::MonthlyCloseResult::Done);
            EXPECT_TRUE(b.screen->Save());
            EXPECT_TRUE(toldB.isEmpty());
            EXPECT_EQ(nencho(7, life).toLongLong(), 50000);
        }
        EXPECT_TRUE(b.questions.isEmpty());
    }
}
