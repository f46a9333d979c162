// The year-end input model under the profiles of the tax years before 2013: the columns each
// version owns and keeps, its change test, remark widths and residence date, the saves of the
// ten-button bar, and the faults these screens must not have.
#include "nencho_input_fixture.h"

#include "platform/db/Convert.h"
#include "yearend/input/NenchoProfileOld.h"

using namespace pelkan;
using namespace pelkan::yearend;
using namespace Qt::StringLiterals;

namespace {

// The profile is held as a function pointer, so a test can fetch the profile with profile() and
// can also compare the pointer itself, as in v.profile == ProfileH24, to pick what it expects of
// that version.
struct Version {
    const char* name;
    const NenchoInputProfile& (*profile)();
};
const Version kVersions[] = {
    {"FrmNen0_H24", ProfileH24}, {"FrmNen0_H21", ProfileH21}, {"FrmNen0_H19", ProfileH19}, {"FrmNen0", ProfileNen0}};

class Pre2013 : public pelkan::test::NenchoInputDb {
protected:
    // Switches the model to a profile and opens it again, so one test can run through several
    // versions on the same database. Rows already in the tables stay; a test that needs a fresh 年調
    // row deletes it first.
    void use(const NenchoInputProfile& p) {
        useProfile(p);
        model->Open();
    }
    QString text(int id, const QString& column) { return nencho(id, column).toString(); }
    // text() gives an empty string for Null and for an empty text alike, so a check that a column
    // was left unwritten has to go through here.
    bool isNull(int id, const QString& column) { return jet::isNull(nencho(id, column)); }
};

// ---- what each version reads and writes ----

// Every column a screen before 2013 might touch, filled as a later year's screen and the
// calculation leave them.
const QList<std::pair<QString, QVariant>> kFullRow = {
    {u"年調"_s, u"調整"_s},
    {u"生命保険控除"_s, 40000},
    {u"住宅控除"_s, 100000},
    {u"旧生命保険料"_s, 61000},
    {u"新生命保険料"_s, 62000},
    {u"新個人年金保険料"_s, 63000},
    {u"介護医療保険料"_s, 64000},
    {u"居住開始年月日"_s, u"2009-12-12 00:00:00"_s},
    {u"居住開始年月日（和暦）"_s, u"H21. 12. 12"_s},
    {u"増改築居住年月日"_s, u"2015-03-01 00:00:00"_s},
    {u"増改築居住年月日（和暦）"_s, u"H27. 3. 1"_s},
    {u"居住借入金残高"_s, 9000000},
    {u"増改築借入金残高"_s, 800000},
    {u"居住区分_1"_s, 1},
    {u"居住区分_2"_s, 2},
    {u"住居特定_1"_s, 1},
    {u"住居特定_2"_s, 1},
    {u"非課税備考"_s, u"1"_s},
    {u"所得金額調整控除申告書"_s, -1},
    {u"総支払額"_s, 4100000},
    {u"年税額"_s, 88000},
    {u"摘要欄１"_s, u"前職あり"_s},
};

// Stores a row with the later years' columns filled, edits boxes this version may not own, saves,
// and compares column by column. A column the profile does not own must come out as it went in, or
// opening an old year would destroy data entered elsewhere.
TEST_F(Pre2013, EachVersionWritesOnlyItsOwnColumns) {
    const QStringList premiums = {u"旧生命保険料"_s, u"新生命保険料"_s, u"新個人年金保険料"_s, u"介護医療保険料"_s};
    const QStringList residence = {u"居住開始年月日"_s, u"居住開始年月日（和暦）"_s};
    person(7, u"山田"_s);
    for (const Version& v : kVersions) {
        SCOPED_TRACE(v.name);
        kyuyo.execute(u"DELETE FROM [年調]"_s);
        row(7, kFullRow);
        // The values are read back from the table instead of taken from kFullRow, so that the
        // comparison after the save is between two values that came through the same database
        // conversion.
        QHash<QString, QVariant> before;
        for (const auto& kv : kFullRow)
            before[kv.first] = nencho(7, kv.first);
        use(v.profile());
        show(7);
        // What the version shows of the row.
        EXPECT_EQ(model->in.kingaku[5], u"40,000"_s);
        EXPECT_EQ(model->in.tekiyo[0], u"前職あり"_s);
        const bool h24 = v.profile == ProfileH24;
        const bool dated = v.profile().kyojuDates > 0;
        // A version without the premium boxes shows 0 here although 61000 is stored, so an unowned
        // amount is neither shown nor, as checked below, overwritten by that 0.
        EXPECT_EQ(model->in.kingaku[15], h24 ? u"61,000"_s : u"0"_s);
        EXPECT_EQ(model->in.kyojuDate[0], dated ? u"H21/12/12"_s : QString());
        EXPECT_EQ(model->in.kyojuDate[1], QString());
        EXPECT_FALSE(model->in.hikazeiTukin || model->in.syotokuShinsei || model->in.tokutei[0]);

        // Every box the later years have is edited too: only the owned columns may follow.
        for (int i = 15; i <= 20; ++i)
            model->in.kingaku[i] = u"1"_s;
        // This box belongs to all four versions. Going from 40,000 to 50,000 guarantees a real
        // change, which is why 年調 is expected to turn from 調整 to 未調整 in each pass.
        model->in.kingaku[5] = u"50,000"_s;
        // Two dates are set although no version here shows the second one: the stored 増改築居住年月日 of
        // 2015 is not in the owned list and must survive.
        model->in.kyojuDate = {u"2010/1/1"_s, u"2011/1/1"_s};
        model->in.jukyo = {3, 3};
        model->in.tokutei = {false, false};
        model->in.hikazeiTukin = model->in.syotokuShinsei = false;
        ASSERT_TRUE(model->Save());
        EXPECT_EQ(amount(7, u"生命保険控除"_s), 50000);
        EXPECT_EQ(text(7, u"年調"_s), u"未調整"_s);
        for (const auto& [column, value] : before.asKeyValueRange()) {
            // Ownership is worked out per version: the four premiums for 2012, the residence date
            // and its era text where the profile has a date box, and two columns common to all.
            // Extending what a profile writes means extending this condition too.
            const bool owned = (h24 && premiums.contains(column)) || (dated && residence.contains(column)) ||
                               column == u"生命保険控除"_s || column == u"年調"_s;
            if (!owned) {
                EXPECT_EQ(nencho(7, column), value) << column.toStdString();
            }
        }
        for (const QString& c : premiums) {
            if (h24) {
                EXPECT_EQ(amount(7, c), 1) << c.toStdString();
            }
        }
        if (dated) {
            EXPECT_EQ(jet::toDateTime(nencho(7, u"居住開始年月日"_s)).toDateTime().date(), QDate(2010, 1, 1));
            // 2010 is Heisei 22, stored without zero padding, unlike the H21/12/12 form in the
            // box. The text is expected because kFullRow has a housing amount of 100000; with 0 it
            // would be Null, as TheResidenceDateAndItsEraText shows.
            EXPECT_EQ(text(7, u"居住開始年月日（和暦）"_s), u"H22. 1. 1"_s);
        }
    }
}

// The counterpart for an employee without a 年調 row: the save has to add one, fill the name and
// birth date from the staff record, and leave the columns of other years Null instead of 0 or
// empty.
TEST_F(Pre2013, ANewRowGetsTheVersionsColumnsAndNullElsewhere) {
    person(7, u"山田"_s, u"S45/01/23"_s);
    for (const Version& v : kVersions) {
        SCOPED_TRACE(v.name);
        kyuyo.execute(u"DELETE FROM [年調]"_s);
        use(v.profile());
        show(7);
        for (int i = 0; i <= 14; ++i)
            EXPECT_EQ(model->in.kingaku[i], u"0"_s) << i;
        ASSERT_TRUE(model->Save());
        ASSERT_TRUE(model->Save());  // held after the first: updated, not added again
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(text(7, u"氏名"_s), u"山田　太郎"_s);
        // The birth date S45/01/23 is split over columns: the era letter goes to 生年年号 and the year
        // within the era to 生年.
        EXPECT_EQ(text(7, u"生年年号"_s), u"S"_s);
        EXPECT_EQ(text(7, u"生年"_s), u"45"_s);
        EXPECT_EQ(amount(7, u"特別控除特記"_s), 0);
        // The amount check is paired with a Null check because the column must hold a real 0 in a
        // new row.
        EXPECT_FALSE(isNull(7, u"特別控除特記"_s));
        EXPECT_EQ(text(7, u"年調"_s), u"未調整"_s);
        // The premium columns tell the versions apart: 2012 writes its untouched box as a value,
        // the three older ones leave the column Null.
        EXPECT_EQ(isNull(7, u"旧生命保険料"_s), v.profile != ProfileH24);
        for (const char16_t* c : {u"居住開始年月日", u"居住開始年月日（和暦）", u"増改築居住年月日", u"居住借入金残高",
                                  u"居住区分_1", u"住居特定_1", u"非課税備考"})
            EXPECT_TRUE(isNull(7, QString::fromUtf16(c))) << QString::fromUtf16(c).toStdString();
    }
}

// ---- the change test ----

// Whatever the save stores differently marks the row 未調整, in every version.
TEST_F(Pre2013, AnyStoredChangeMarksTheRow) {
    using Edit = std::function<void(NenchoInputs&)>;
    // Each case names an edit and says whether it marks the row; the remaining members narrow that
    // to the versions having the box concerned. A case for a box the version lacks still runs, and
    // then expects no mark.
    const struct {
        const char* what;
        Edit edit;
        bool marks;
        bool datedOnly;  // the case needs the residence-date box
        bool refused = false;  // the save refuses it where there is a date box: nothing is written
        int box = -1;          // the amount box the case needs
    } cases[] = {
        {"nothing", [](NenchoInputs&) {}, false, false},
        {"same amount, separators", [](NenchoInputs& in) { in.kingaku[5] = u"40000"_s; }, false, false},
        {"amount over the stored amount", [](NenchoInputs& in) { in.kingaku[5] = u"50,000"_s; }, true, false},
        {"special reduction", [](NenchoInputs& in) { in.kingaku[14] = u"10"_s; }, true, false, false, 14},
        {"no number: nothing stored", [](NenchoInputs& in) { in.kingaku[5] = u"abc"_s; }, false, false},
        {"amount over a stored Null", [](NenchoInputs& in) { in.kingaku[9] = u"10"_s; }, true, false, false, 9},
        {"0 over a stored Null", [](NenchoInputs& in) { in.kingaku[9] = u"0"_s; }, false, false},
        {"remark", [](NenchoInputs& in) { in.tekiyo[0] = u"前職なし"_s; }, true, false},
        {"remark over a stored Null", [](NenchoInputs& in) { in.tekiyo[1] = u"追記"_s; }, true, false},
        {"premium", [](NenchoInputs& in) { in.kingaku[16] = u"70,000"_s; }, true, false, false, 16},
        {"date, same day in era form", [](NenchoInputs& in) { in.kyojuDate[0] = u"H21/12/12"_s; }, false, true},
        {"date, another day", [](NenchoInputs& in) { in.kyojuDate[0] = u"2009/12/13"_s; }, true, true},
        {"date, no day", [](NenchoInputs& in) { in.kyojuDate[0] = u"abc"_s; }, false, true, true},
        {"date emptied", [](NenchoInputs& in) { in.kyojuDate[0] = QString(); }, true, true},
    };
    person(7, u"山田"_s);
    for (const Version& v : kVersions) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(v.name) + ": " + c.what);
            kyuyo.execute(u"DELETE FROM [年調]"_s);
            // The row starts as 調整, so a mark is visible as a change. 特別配偶控除 is stored as Null on
            // purpose, for the cases that tell an amount typed over Null from a mere 0.
            row(7, {{u"年調"_s, u"調整"_s},
                    {u"生命保険控除"_s, 40000},
                    {u"特別控除特記"_s, 0},
                    {u"特別配偶控除"_s, QVariant()},
                    {u"摘要欄１"_s, u"前職あり"_s},
                    {u"居住開始年月日"_s, u"2009-12-12 00:00:00"_s}});
            use(v.profile());
            show(7);
            c.edit(model->in);
            // A refusal is expected only where the version has a date box. Elsewhere the same bad
            // text is ignored and the save succeeds.
            ASSERT_EQ(model->Save(), !(c.refused && v.profile().kyojuDates > 0));
            // All three conditions must hold. For example, "premium" edits box 16, so it marks the
            // row only if the profile names a column for box 16; "date, another day" marks it only
            // if kyojuDates is above 0.
            const bool marks = c.marks && (!c.datedOnly || v.profile().kyojuDates > 0) &&
                               (c.box < 0 || !v.profile().kingakuColumn[c.box].isEmpty());
            EXPECT_EQ(text(7, u"年調"_s), marks ? u"未調整"_s : u"調整"_s);
        }
    }
    // A date over a stored Null is a change too.
    kyuyo.execute(u"UPDATE [年調] SET [年調] = '調整', [居住開始年月日] = Null"_s);
    // The row is the one left by the last pass of the loop; the UPDATE above puts its mark and its
    // date back to a known state before this profile loads it.
    use(ProfileH21());
    show(7);
    model->in.kyojuDate[0] = u"2010/1/1"_s;
    ASSERT_TRUE(model->Save());
    EXPECT_EQ(text(7, u"年調"_s), ProfileH21().kyojuDates > 0 ? u"未調整"_s : u"調整"_s);
}

// Follows a typed date through both steps the user triggers, leaving the box and then saving, and
// checks the box, the messages and the two stored columns after them.
TEST_F(Pre2013, TheResidenceDateAndItsEraText) {
    person(7, u"山田"_s);
    const struct {
        const char16_t* typed;
        qint64 housing;
        const char16_t* left;     // the box once left
        const char16_t* stored;   // yyyy/MM/dd; empty: Null
        const char16_t* era;      // empty: Null
        bool refused = false;
    } cases[] = {
        {u"2009/12/12", 0, u"H21/12/12", u"2009/12/12", u""},
        {u"2009/12/12", 100000, u"H21/12/12", u"2009/12/12", u"H21. 12. 12"},
        {u"H24/3/5", 1, u"H24/03/05", u"2012/03/05", u"H24. 3. 5"},
        // Refused where it is left and by the save, naming the box: the stored day stays.
        {u"abc", 100000, u"abc", u"2008/08/08", u"", true},
        {u"2012/2/30", 100000, u"2012/2/30", u"2008/08/08", u"", true},
        {u"", 100000, u"", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        kyuyo.execute(u"DELETE FROM [年調]"_s);
        // The stored day differs from all the typed ones, so finding 2008/08/08 afterwards proves
        // that a refused save wrote nothing.
        row(7, {{u"居住開始年月日"_s, u"2008-08-08 00:00:00"_s}});
        use(ProfileH24());
        show(7);
        // Box 11 is the housing amount, which decides the era text: with 0 the day is stored but
        // its era text stays Null, while 1 is already enough to have it written.
        model->in.kingaku[11] = QString::number(c.housing);
        model->in.kyojuDate[0] = QString::fromUtf16(c.typed);
        told.clear();
        // An accepted date is rewritten in era form with two-digit month and day, H24/3/5 becoming
        // H24/03/05. An empty box is accepted as it is, and a refused text stays as typed so the
        // user can correct it.
        EXPECT_EQ(model->KyojuDateLeft(0), !c.refused);
        EXPECT_EQ(model->in.kyojuDate[0], QString::fromUtf16(c.left));
        EXPECT_EQ(model->Save(), !c.refused);
        const QString refusal = u"「居住開始年月日」が日付ではありません．年月日を入力して下さい．"_s;
        // Two messages are expected in this order because told is cleared before both steps: the
        // first comes from leaving the box, the second from the save, which repeats it and adds
        // that nothing was saved.
        const QStringList refusals = {refusal, refusal + u"\r\n保存できませんでした。"_s};
        EXPECT_EQ(told, c.refused ? refusals : QStringList());
        const QVariant d = nencho(7, u"居住開始年月日"_s);
        EXPECT_EQ(jet::isNull(d) ? QString() : jet::toDateTime(d).toDateTime().toString(u"yyyy/MM/dd"_s),
                  QString::fromUtf16(c.stored));
        EXPECT_EQ(text(7, u"居住開始年月日（和暦）"_s), QString::fromUtf16(c.era));
    }
}

// ---- the remarks ----

TEST_F(Pre2013, TypedRemarksAreCutToTheVersionsWidthByWholeCharacters) {
    const QString kanji = u"漢"_s;
    // Widths count a kanji as two bytes and half-width characters as one. With 56 bytes, an a
    // followed by 35 kanji keeps 27 of them: 1 + 54 = 55, and one more would make 57. The last
    // byte stays unused.
    const struct {
        const NenchoInputProfile& (*profile)();
        QString typed;
        QString kept;
    } cases[] = {
        {ProfileH24, kanji.repeated(24) + u"abc"_s, kanji.repeated(24) + u"ab"_s},  // 51 bytes
        {ProfileH24, kanji.repeated(26), kanji.repeated(25)},
        {ProfileH24, u"a"_s.repeated(51), u"a"_s.repeated(50)},
        {ProfileH24, kanji.repeated(25), kanji.repeated(25)},
        {ProfileH21, kanji.repeated(29), kanji.repeated(28)},
        {ProfileH21, kanji.repeated(27) + u"abc"_s, kanji.repeated(27) + u"ab"_s},  // 57 bytes
        {ProfileH21, u"a"_s + kanji.repeated(35), u"a"_s + kanji.repeated(27)},    // 71: never half a character
        {ProfileH19, kanji.repeated(30), kanji.repeated(20)},                      // 60 pasted
        {ProfileNen0, kanji.repeated(19) + u"abc"_s, kanji.repeated(19) + u"ab"_s},
        {ProfileNen0, u"ｱ"_s.repeated(41), u"ｱ"_s.repeated(40)},                   // half-width kana count one
    };
    person(7, u"山田"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        use(c.profile());
        show(7);
        model->in.tekiyo[0] = c.typed;
        // The return value tells whether anything was cut, so a text that exactly fills the width,
        // such as 25 kanji in 50 bytes, has to give false.
        EXPECT_EQ(model->TekiyoChanged(0), c.kept != c.typed);
        EXPECT_EQ(model->in.tekiyo[0], c.kept);
    }
}

TEST_F(Pre2013, AStoredLongerRemarkIsShownKeptAndUnchangedUntilEdited) {
    // 56 bytes stored by the 2009-2011 screen, 50 by 2012: both over the narrower widths.
    const QString stored = u"漢"_s.repeated(28);
    person(7, u"山田"_s);
    for (const Version& v : kVersions) {
        SCOPED_TRACE(v.name);
        kyuyo.execute(u"DELETE FROM [年調]"_s);
        row(7, {{u"年調"_s, u"調整"_s}, {u"摘要欄１"_s, stored}, {u"生命保険控除"_s, 0}});
        use(v.profile());
        show(7);
        EXPECT_EQ(model->in.tekiyo[0], stored);
        // The save does not shorten a remark nobody touched. Cutting here would lose text stored
        // by a wider version and also mark the row as changed just for having been looked at.
        ASSERT_TRUE(model->Save());
        EXPECT_EQ(text(7, u"摘要欄１"_s), stored);
        EXPECT_EQ(text(7, u"年調"_s), u"調整"_s);
        // An edit of the remark is cut to the width and then counts.
        model->in.tekiyo[0] = u"x"_s + stored;
        model->TekiyoChanged(0);
        ASSERT_TRUE(model->Save());
        // The x takes one byte and whole kanji fill the rest, so a width of 50 keeps (50 - 1) / 2
        // = 24 kanji, 56 keeps 27 and 40 keeps 19.
        EXPECT_EQ(text(7, u"摘要欄１"_s), u"x"_s + u"漢"_s.repeated((v.profile().tekiyoBytes - 1) / 2));
        EXPECT_EQ(text(7, u"年調"_s), u"未調整"_s);
    }
}

// ---- totals ----

TEST_F(Pre2013, TheTotalsRowAddsThePreviousEmployer) {
    person(7, u"山田"_s);
    months(7, 1, 12, 250000, 36000, 4000);
    bonus(7, 6, 500000, 72000, 20000);
    bonus(7, 12, 500000, 72000, 20000);
    for (const Version& v : kVersions) {
        SCOPED_TRACE(v.name);
        use(v.profile());
        show(7);
        // Row 0 of the grid is the salary, 12 x 250,000, and row 1 the bonuses, 2 x 500,000.
        EXPECT_EQ(model->grid[0][0], 3000000);
        EXPECT_EQ(model->grid[1][0], 1000000);
        model->in.kingaku[0] = u"1200000"_s;
        // Leaving the box both puts in the separators and adds up again, so the totals below may
        // be read only after this call.
        model->KingakuLeft(0);
        EXPECT_EQ(model->in.kingaku[0], u"1,200,000"_s);
        // 3,000,000 + 1,000,000 + 1,200,000 from the previous employer. The second total, 432,000
        // + 144,000 = 576,000, is unaffected because only box 0 was filled.
        EXPECT_EQ(model->gokei[0], 5200000);
        EXPECT_EQ(model->gokei[1], 36000 * 12 + 144000);
        EXPECT_TRUE(model->nenkanSougaku.isEmpty());  // no results panel before 2013
    }
    // Nobody with pay: zeros in all six sums.
    person(8, u"鈴木"_s);
    show(8);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(model->grid[r][c], 0);
}

// ---- the keys ----

TEST_F(Pre2013, TheTenKeysSaveWithoutAskingAndTheRowStaysHeld) {
    // KeyFunc takes a zero-based index, so 2 is F3, 8 is F9 and 9 is F10. The steps build on one
    // another: the employee shown and the rows stored by one key are the starting point of the
    // next.
    person(1, u"山田"_s);
    person(2, u"鈴木"_s);
    row(1, {{u"年調"_s, u"調整"_s}, {u"生命保険控除"_s, 40000}});
    use(ProfileH21());
    EXPECT_EQ(model->KeyFunc(2), NenchoAction::None);  // 次　移動 right after opening: the first
    EXPECT_EQ(model->dispId, u"1"_s);
    model->in.kingaku[5] = u"50,000"_s;
    // Even with an unsaved edit the list and ID box stay usable, since moving on saves without a
    // question.
    EXPECT_FALSE(model->pickersLocked());
    // 印刷 saves first; what is typed afterwards reaches the next save.
    EXPECT_EQ(model->KeyFunc(8), NenchoAction::Print);
    EXPECT_EQ(amount(1, u"生命保険控除"_s), 50000);
    model->in.kingaku[6] = u"12,000"_s;
    EXPECT_EQ(model->KeyFunc(2), NenchoAction::None);
    EXPECT_EQ(amount(1, u"個人年金控除"_s), 12000);
    EXPECT_EQ(rows(), 1);  // 鈴木 shown, not yet stored
    EXPECT_EQ(model->dispId, u"2"_s);
    EXPECT_EQ(model->KeyFunc(2), NenchoAction::None);
    EXPECT_EQ(told, QStringList{kMsgAtLast});
    // The move finds no next employee, but the save comes before that is known, so 鈴木 now has a
    // row.
    EXPECT_EQ(rows(), 2);  // the save before the message
    // F5 to F8 do nothing, not even the save; F10 closes and the closing saves.
    model->in.kingaku[3] = u"7"_s;
    for (int k = 4; k <= 7; ++k)
        EXPECT_EQ(model->KeyFunc(k), NenchoAction::None);
    // The row exists since the save before, so this 0 shows that the typed 7 has not been written
    // yet.
    EXPECT_EQ(amount(2, u"社保申告分"_s), 0);
    EXPECT_EQ(model->KeyFunc(9), NenchoAction::Close);
    // KeyFunc only reports Close; the saving is done by CloseQuestion, whose true result lets the
    // screen close.
    EXPECT_TRUE(model->CloseQuestion());
    EXPECT_EQ(amount(2, u"社保申告分"_s), 7);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(text(1, u"年調"_s), u"未調整"_s);
}

// Covers the way through the list, where selectEntry names the next employee and ShowStaff saves
// the shown one before loading. The amounts are therefore checked under employee 1 after employee
// 2 has appeared.
TEST_F(Pre2013, ShowStaffSavesTheShownEmployeeBeforeLoadingTheNext) {
    person(1, u"山田"_s);
    person(2, u"鈴木"_s);
    use(ProfileNen0());
    model->selectEntry(0);
    ASSERT_TRUE(model->ShowStaff());
    model->in.kingaku[7] = u"30,000"_s;  // 損害保険料控除
    model->in.kingaku[8] = u"5,000"_s;   // （長期損害保険料）
    model->selectEntry(1);
    ASSERT_TRUE(model->ShowStaff());
    EXPECT_EQ(model->dispId, u"0000002"_s);
    EXPECT_EQ(amount(1, u"損害保険控除"_s), 30000);
    EXPECT_EQ(amount(1, u"長期損害保険料"_s), 5000);
    model->selectEntry(0);
    ASSERT_TRUE(model->ShowStaff());
    EXPECT_EQ(model->in.kingaku[7], u"30,000"_s);
    EXPECT_EQ(model->in.kingaku[8], u"5,000"_s);
    // Nothing in the ID box: no save, no load.
    model->txtId.clear();
    // False means that nothing was done: the employee shown before stays on the screen.
    EXPECT_FALSE(model->ShowStaff());
    EXPECT_EQ(model->dispId, u"0000001"_s);
}

// ---- mended faults ----

TEST_F(Pre2013, AFailedSaveStopsTheMovePrintAndCloseKeepingTheInput) {
    person(1, u"山田"_s);
    person(2, u"鈴木"_s);
    row(1, {{u"生命保険控除"_s, 40000}});
    use(ProfileH19());
    model->KeyFunc(0);
    model->in.kingaku[5] = u"50,000"_s;
    // Dropping a column the save needs makes every later save in this test fail, while the loaded
    // employee remains in the model.
    kyuyo.deleteField(u"年調"_s, u"摘要欄２"_s);  // a column this version writes
    for (int key : {2, 3, 8, 9}) {
        SCOPED_TRACE(key);
        told.clear();
        const NenchoAction a = model->KeyFunc(key);
        if (key == 9)
            EXPECT_FALSE(model->CloseQuestion());
        else
            EXPECT_EQ(a, NenchoAction::None);
        // One message per key also holds for F10, where both KeyFunc and CloseQuestion ran, so the
        // failing save is tried only once.
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith(u"年調データを保存できませんでした。"_s));
        EXPECT_EQ(model->dispId, u"1"_s);
        EXPECT_EQ(model->in.kingaku[5], u"50,000"_s);
    }
    model->selectEntry(1);
    EXPECT_FALSE(model->ShowStaff());
    EXPECT_EQ(model->dispId, u"1"_s);
    // The old amount is still stored, so a failed save has not written part of its columns.
    EXPECT_EQ(amount(1, u"生命保険控除"_s), 40000);
}

TEST_F(Pre2013, AnIdThatIsNoNumberShowsNobodyAndReachesNoQuery) {
    person(7, u"山田"_s);
    row(7, {{u"生命保険控除"_s, 40000}});
    use(ProfileH24());
    for (const char16_t* id : {u"7 OR 1=1", u"7; DELETE FROM 年調", u"0x7", u"abc"}) {
        SCOPED_TRACE(QString::fromUtf16(id).toStdString());
        model->txtId = QString::fromUtf16(id);
        // True although nobody is found: unlike an empty ID box, such an ID counts as a request
        // that was carried out, and it leaves the screen without an employee and its boxes empty.
        ASSERT_TRUE(model->ShowStaff());
        EXPECT_FALSE(model->shown());
        EXPECT_TRUE(model->in.kingaku[5].isEmpty());
    }
    // The row and its amount are checked after all four texts, since any of them taken as part of
    // a statement could have shown, changed or deleted it.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(amount(7, u"生命保険控除"_s), 40000);
}

TEST_F(Pre2013, ALoadThatFailsLeavesNoRowForTheNextSave) {
    person(1, u"山田"_s);
    person(2, u"鈴木"_s);
    row(1, {{u"生命保険控除"_s, 40000}});
    row(2, {{u"生命保険控除"_s, 90000}});
    use(ProfileH24());
    model->KeyFunc(0);
    ASSERT_EQ(model->dispId, u"1"_s);
    // Renaming the table makes the load fail while its rows are kept for the checks at the end.
    kyuyo.renameTable(u"年調"_s, u"年調_退避"_s);
    model->selectEntry(1);
    // Called directly because ShowStaff would first save the shown employee, fail at that on the
    // missing table, and never reach the load.
    model->Load();  // the step after the save of the shown employee
    // The table is back before the saves below; otherwise they would fail for want of a table and
    // prove nothing about a row still held.
    kyuyo.renameTable(u"年調_退避"_s, u"年調"_s);
    // Whatever is typed now, no save writes it into anybody's row.
    model->in.kingaku[5] = u"1"_s;
    // The results of both saves are ignored on purpose: what counts is that the 40000 and 90000
    // stored for the two employees are untouched by the typed 1.
    model->Save();
    model->KeyFunc(8);
    EXPECT_EQ(amount(1, u"生命保険控除"_s), 40000);
    EXPECT_EQ(amount(2, u"生命保険控除"_s), 90000);
    EXPECT_FALSE(told.isEmpty());  // the user hears why
}

}  // namespace
