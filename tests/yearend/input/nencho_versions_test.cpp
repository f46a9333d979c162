// The year versions of the year-end input model side by side: what 2013-2017, 2018-2019 and
// 2020 on do differently (the Enter walk, 特別減税額 and 給与特減額, the results panel, Enter in
// the ID box, 所得金額調整控除申告書), a round trip on each, and the faults none of them keeps.
#include "nencho_input_fixture.h"

#include "common/Currency.h"
#include "platform/db/Convert.h"
#include "yearend/input/NenchoProfileH25.h"

using namespace pelkan;
using namespace pelkan::yearend;
using pelkan::test::formOf;
using pelkan::test::NenchoInputDb;
using namespace Qt::StringLiterals;

namespace {

using K = NenchoField::Kind;

// Every TEST_P below runs once for each entry here. The first two tests walk their own case tables
// instead, so a new version needs a row in those tables as well as an entry here.
const NenchoInputProfile* const kVersions[] = {&ProfileH25(), &ProfileH30(), &ProfileR2()};

// Amount boxes by number, then the dates (D0, D1) and remarks (T0, T1) as the walk reaches them.
QList<NenchoField> walkOf(std::initializer_list<int> boxes) {
    // Callers pass only the amount boxes whose order differs between versions; the tail from the
    // first date on is common to all. With 16 boxes passed, the walk has 23 stops. Boxes 13 and 14
    // are in none of them.
    QList<NenchoField> w;
    for (int i : boxes)
        w << NenchoField{K::Kingaku, i};
    w << NenchoField{K::KyojuDate, 0} << NenchoField{K::Kingaku, 19} << NenchoField{K::KyojuDate, 1}
      << NenchoField{K::Kingaku, 20} << NenchoField{K::Kingaku, 12} << NenchoField{K::Tekiyo, 0}
      << NenchoField{K::Tekiyo, 1};
    return w;
}

// The walk is spelled out here by hand, so a change to a profile's order has to be repeated in
// this table on purpose. 2018-2019 and 2020 on share one order; only 2013-2017 differs.
TEST(NenchoVersions, EnterWalksTheRightColumnOfEachVersion) {
    const struct {
        const NenchoInputProfile* p;
        QList<NenchoField> walk;
        // Where Enter leads from boxes 13 and 14, which lie outside the walk. In 2013-2017 they
        // run 13 to 14 to 15 and so join the walk in its middle; in the later versions each names
        // itself.
        NenchoField after13, after14;  // the box itself: Enter stays
    } cases[] = {
        {&ProfileH25(), walkOf({0, 1, 2, 3, 4, 5, 15, 16, 6, 17, 18, 7, 8, 9, 10, 11}), {K::Kingaku, 14}, {K::Kingaku, 15}},
        {&ProfileH30(), walkOf({0, 1, 2, 16, 15, 18, 17, 6, 5, 8, 7, 3, 4, 9, 10, 11}), {K::Kingaku, 13}, {K::Kingaku, 14}},
        {&ProfileR2(), walkOf({0, 1, 2, 16, 15, 18, 17, 6, 5, 8, 7, 3, 4, 9, 10, 11}), {K::Kingaku, 13}, {K::Kingaku, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(formOf(*c.p).toStdString());
        EXPECT_EQ(c.p->enterWalk, c.walk);
        // Walked by Enter from the first box, every field once and back to the first.
        NenchoField f = c.walk[0];
        // k runs up to and including the size, so the last step checks the wrap: with 23 stops, k
        // = 23 compares with walk[23 % 23], the first box.
        for (qsizetype k = 1; k <= c.walk.size(); ++k) {
            f = c.p->nextField(f);
            EXPECT_EQ(f, c.walk[k % c.walk.size()]) << k;
        }
        // The loop above can't reach these two boxes, so they are asked for directly.
        EXPECT_EQ(c.p->nextField({K::Kingaku, 13}), c.after13);
        EXPECT_EQ(c.p->nextField({K::Kingaku, 14}), c.after14);
        // The right column stands in the order of the walk.
        EXPECT_EQ(c.p->rightColumn.size(), 13);
        // The walk starts with boxes 0, 1 and 2, which aren't in the right column; the 13 boxes
        // after them, walk[3] to walk[15], must match it one for one.
        for (qsizetype k = 0; k < c.p->rightColumn.size(); ++k)
            EXPECT_EQ(c.walk[3 + k], (NenchoField{K::Kingaku, c.p->rightColumn[k]}));
    }
}

TEST(NenchoVersions, WhatEachVersionShows) {
    const struct {
        const NenchoInputProfile* p;
        const char* name;
        bool tokugenShown, resultPanel, idSearch, syotokuShinsei;
    } cases[] = {
        {&ProfileH25(), "FrmNen0_H25", true, false, false, false},
        {&ProfileH30(), "FrmNen0_H30", false, true, true, false},
        {&ProfileR2(), "FrmNen0_R2", false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formOf(*c.p), QString::fromUtf8(c.name));
        EXPECT_EQ(c.p->caption, u"年末調整入力"_s);
        // Boxes 13 and 14 are hidden from 2018 on, but their captions are expected in every
        // version, so shown and caption are checked apart.
        EXPECT_EQ(c.p->kingakuShown[13], c.tokugenShown);
        EXPECT_EQ(c.p->kingakuShown[14], c.tokugenShown);
        EXPECT_EQ(c.p->kingakuCaption[13], u"特別減税額"_s);
        EXPECT_EQ(c.p->kingakuCaption[14], u"給与特減額"_s);
        EXPECT_EQ(c.p->resultPanel, c.resultPanel);
        EXPECT_EQ(c.p->idSearch, c.idSearch);
        EXPECT_EQ(c.p->syotokuShinsei, c.syotokuShinsei);
        EXPECT_EQ(c.p->tekiyoBytes, 80);
    }
}

class NenchoVersionDb : public NenchoInputDb, public testing::WithParamInterface<const NenchoInputProfile*> {
protected:
    // Employees 7 and 8 exist without a 年調 row. Tests that expect rows() to be 0 rely on this, so
    // a row belongs in the test that needs it, not here.
    void SetUp() override {
        NenchoInputDb::SetUp();
        useProfile(*GetParam());
        person(7, u"山田"_s);
        person(8, u"鈴木"_s);
    }
    const NenchoInputProfile& p() const { return *GetParam(); }
};

// The two amounts must survive a save in versions that hide their boxes too. They travel in
// model->in like the visible ones; a load that skipped hidden boxes would let the next save wipe
// the stored 1,500 and 2,500.
TEST_P(NenchoVersionDb, TheTwoReductionBoxesAreCarriedFromTheLoadToTheSave) {
    row(7, {{u"年調"_s, u"調整"_s}, {u"特別減税特記"_s, 1500}, {u"特別控除特記"_s, 2500}, {u"社保申告分"_s, 100}});
    show(7);
    EXPECT_EQ(model->in.kingaku[13], u"1,500"_s);
    EXPECT_EQ(model->in.kingaku[14], u"2,500"_s);
    // Changes a different box, so the save has something to write while 13 and 14 go through it
    // untouched.
    model->in.kingaku[3] = u"200"_s;
    ASSERT_TRUE(model->Save());
    EXPECT_EQ(amount(7, u"特別減税特記"_s), 1500);
    EXPECT_EQ(amount(7, u"特別控除特記"_s), 2500);
    EXPECT_EQ(amount(7, u"社保申告分"_s), 200);
    // Typed where the version shows them, they are saved and mark the row.
    if (p().kingakuShown[13]) {
        // The mark is put back to 調整 first, so that 未調整 at the end can only come from the save of
        // box 14 and not from the one before.
        kyuyo.execute(u"UPDATE [年調] SET [年調] = '調整' WHERE [職員ID] = 7"_s);
        show(7);
        model->in.kingaku[14] = u"3,000"_s;
        ASSERT_TRUE(model->Save());
        EXPECT_EQ(amount(7, u"特別控除特記"_s), 3000);
        EXPECT_EQ(nencho(7, u"年調"_s).toString(), u"未調整"_s);
    }
}

// Follows the warning through a change and back: it must appear when the typed amount moves the
// year's total away from the stored one, and go away again when the amount is taken back.
TEST_P(NenchoVersionDb, TheResultsPanelAndItsWarningFromTwoThousandEighteen) {
    // 12 × 250,000 taxable and 40,000 insurance: 3,480,000 expected as the stored total.
    months(7, 1, 12, 250000, 40000, 5000);
    // 3,480,000 is 12 × (250,000 + 40,000), so the stored total agrees with the months and no
    // warning is due at first. gokei[0] holds the taxable part alone, 12 × 250,000 = 3,000,000.
    row(7, {{u"総支払額"_s, 3480000}, {u"給与控除後"_s, 2324000}, {u"年調区分"_s, 2}, {u"配偶者控除"_s, 260000}});
    show(7);
    EXPECT_EQ(model->gokei[0], 3000000);
    const bool panel = p().resultPanel;
    EXPECT_EQ(model->nenkanSougaku, panel ? u"3,480,000"_s : QString());
    EXPECT_EQ(model->nenkanSyotoku, panel ? u"2,324,000"_s : QString());
    EXPECT_EQ(model->nenchoRank, panel ? u"Ｂ：９００万円超９５０万円以下"_s : QString());
    EXPECT_EQ(model->haiguKoujo, panel ? u"260,000"_s : QString());
    EXPECT_TRUE(model->sougakuMsg.isEmpty());
    model->in.kingaku[0] = u"1,000"_s;
    // The totals are worked out again when the box is left, not when its text is set. With 1,000
    // added the taxable total is 3,001,000, and the stored 3,480,000 no longer fits.
    model->KingakuLeft(0);
    EXPECT_EQ(model->gokei[0], 3001000);
    EXPECT_EQ(model->sougakuMsg, panel ? kMsgSougakuChanged : QString());
    model->in.kingaku[0] = u"0"_s;
    model->KingakuLeft(0);
    EXPECT_TRUE(model->sougakuMsg.isEmpty());
}

TEST_P(NenchoVersionDb, EnterInTheIdBoxListsByNumberFromTwoThousandEighteen) {
    model->Open();
    model->txtFurigana = u"ｽｽﾞ"_s;
    model->FuriganaEnter();
    ASSERT_EQ(model->names().size(), 1);
    // A number lists its one employee, text that is no number lists both, and an unknown number
    // lists nobody.
    const struct {
        const char16_t* typed;
        int listed;  // when the version searches
    } cases[] = {{u"8", 1}, {u"abc", 2}, {u"99", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        // The kana search is repeated for every case, so each starts from one listed name and a
        // filled kana box. Otherwise the list left by the previous case could pass for this one's
        // result.
        model->txtFurigana = u"ｽｽﾞ"_s;
        model->FuriganaEnter();
        model->txtId = QString::fromUtf16(c.typed);
        model->IdEnter();
        if (p().idSearch) {
            EXPECT_EQ(model->names().size(), c.listed);
            EXPECT_TRUE(model->txtFurigana.isEmpty());
            // Even a single hit isn't selected, and no employee is loaded by Enter alone.
            EXPECT_EQ(model->listIndex(), -1);
        } else {
            EXPECT_EQ(model->names().size(), 1);  // the kana search's list stays
            EXPECT_EQ(model->txtFurigana, u"ｽｽﾞ"_s);
        }
        EXPECT_FALSE(model->shown());
    }
}

TEST_P(NenchoVersionDb, TheIncomeAdjustmentColumnIsWrittenOnlyFromTwoThousandTwenty) {
    row(7, {{u"所得金額調整控除申告書"_s, -1}});
    show(7);
    EXPECT_EQ(model->in.syotokuShinsei, p().syotokuShinsei);
    // Before 2020 the tick was loaded as false, so this line changes nothing there; box 4 below
    // gives those versions a change to save as well.
    model->in.syotokuShinsei = false;
    model->in.kingaku[4] = u"5,000"_s;
    ASSERT_TRUE(model->Save());
    // Before 2020 the stored tick stays as it was.
    EXPECT_EQ(amount(7, u"所得金額調整控除申告書"_s) != 0, !p().syotokuShinsei);
}

// Stored kinds count from 1 and the options from 0, so kind 2 shows option 1 and kind 4 shows
// option 3. A kind without a balance shows none, whether the balance is 0 or Null, and so do a
// Null kind and kind 5 with 800,000 beside it. A balance of 1 yen is enough.
TEST_P(NenchoVersionDb, AStoredKindShowsOnlyWithItsBalance) {
    const struct {
        QVariant kind1, balance1, kind2, balance2;
        std::array<int, 2> jukyo;  // the option shown, -1 none
    } cases[] = {
        {2, 0, QVariant(), 800000, {-1, -1}},
        {2, 1000000, 5, 800000, {1, -1}},
        {4, 1, 1, 1, {3, 0}},
        {1, QVariant(), -1, 0, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind1.toString().toStdString() << "/" << c.balance1.toString().toStdString());
        kyuyo.execute(u"DELETE FROM [年調]"_s);
        row(7, {{u"居住区分_1"_s, c.kind1}, {u"居住借入金残高"_s, c.balance1}, {u"居住区分_2"_s, c.kind2},
                {u"増改築借入金残高"_s, c.balance2}, {u"住居特定_1"_s, 1}});
        show(7);
        EXPECT_EQ(model->in.jukyo, c.jukyo);
        // A residence's 特定取得 box is enabled exactly when a kind is shown; its tick is as stored.
        EXPECT_EQ(model->tokuteiEnabled, (std::array<bool, 2>{c.jukyo[0] >= 0, c.jukyo[1] >= 0}));
        // The stored tick is loaded even in the cases where its box is disabled, so disabling must
        // not clear it.
        EXPECT_TRUE(model->in.tokutei[0]);
    }
}

TEST_P(NenchoVersionDb, ARoundTripKeepsEveryDeclarationOfTheVersion) {
    show(7);
    // Starts from the loaded input and fills it in, so the final comparison covers the whole
    // struct, including whatever isn't set here.
    NenchoInputs typed = model->in;
    for (int i = 0; i < kKingakuCount; ++i)
        typed.kingaku[i] = formatYen(1000 * (i + 1));
    // The date is typed as H27/04/01, stored as "H27. 4. 1" and must come back in the typed form.
    typed.kyojuDate = {u"H27/04/01"_s, u"H30/12/25"_s};
    typed.tekiyo = {u"前職　株式会社"_s, u"ﾒﾓ"_s};
    // A kind is shown again only with its balance. The amounts typed above are all above zero, so
    // both options can return from the load.
    typed.jukyo = {0, 3};
    typed.tokutei = {true, false};
    typed.hikazeiTukin = true;
    // Versions before 2020 don't write this column, so a tick typed there would not come back and
    // the comparison would fail.
    typed.syotokuShinsei = p().syotokuShinsei;
    model->in = typed;
    ASSERT_TRUE(model->Save());
    EXPECT_EQ(nencho(7, u"居住開始年月日（和暦）"_s).toString(), u"H27. 4. 1"_s);
    // Empties the screen, so the values compared below can only come from the stored row.
    model->Clear();
    show(7);
    EXPECT_EQ(model->in, typed);
    EXPECT_FALSE(model->changed());
    // Each box got its own amount, 1000 × (i + 1), so two swapped columns would show up; box 13
    // must give 14,000.
    EXPECT_EQ(nencho(7, u"特別減税特記"_s).toLongLong(), 14000);
}

// ---- faults no version keeps ----

TEST_P(NenchoVersionDb, AFailedStoreKeepsTheEmployeeAndHisInput) {
    row(7, {{u"社保申告分"_s, 1000}});
    model->Open();
    model->selectEntry(0);
    model->Load();
    model->in.kingaku[3] = u"2,000"_s;
    kyuyo.renameTable(u"年調"_s, u"年調_退避"_s);  // the store fails
    const struct {
        // Each key here leads to a save once the question is answered with Yes, and so does
        // closing. None of them may go on to clear, move, print or close when that save fails.
        int key;  // -1: closing
    } cases[] = {{9}, {2}, {10}, {-1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        told.clear();
        answer = true;
        if (c.key < 0)
            EXPECT_FALSE(model->CloseQuestion());
        else
            EXPECT_EQ(model->KeyFunc(c.key), NenchoAction::None);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith(u"年調データを保存できませんでした。"_s));
        EXPECT_EQ(model->dispId, u"0000007"_s);
        EXPECT_EQ(model->in.kingaku[3], u"2,000"_s);
        EXPECT_TRUE(model->changed());
    }
    kyuyo.renameTable(u"年調_退避"_s, u"年調"_s);
    // With the table back, the same key writes the input kept through four failures, and only now
    // is the screen cleared.
    model->KeyFunc(9);
    EXPECT_EQ(amount(7, u"社保申告分"_s), 2000);
    EXPECT_FALSE(model->shown());
}

// After such a save the stored input must become the one changed() compares with. If it didn't, a
// later edit could be taken for already saved and be lost without a question.
TEST_P(NenchoVersionDb, EditsAfterASaveThatKeepsTheEmployeeAreWrittenByTheNextSave) {
    model->Open();
    answer = true;
    const struct {
        const char* what;
        int key;  // the key whose Yes saves without clearing or loading
    } cases[] = {{"印刷", 10}, {"次 移動 at the end", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kyuyo.execute(u"DELETE FROM [年調]"_s);
        // Entry 1 is employee 8, the last in the list, so the move key finds nobody further on and
        // he stays on the screen after the save.
        model->selectEntry(1);
        model->Load();
        model->in.kingaku[4] = u"1,000"_s;
        model->KeyFunc(c.key);
        EXPECT_EQ(amount(8, u"小規模共済"_s), 1000);
        EXPECT_EQ(model->dispId, u"0000008"_s);
        EXPECT_FALSE(model->changed());
        // Changed again: the next question comes and its Yes writes the new value.
        model->in.kingaku[4] = u"2,000"_s;
        EXPECT_TRUE(model->pickersLocked());
        asked.clear();
        EXPECT_TRUE(model->CloseQuestion());
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(amount(8, u"小規模共済"_s), 2000);
        // The second save must update the row the first one made, not add another.
        EXPECT_EQ(rows(), 1);
    }
}

TEST_P(NenchoVersionDb, AListClickAloneShowsNobodyAndOpensNoBox) {
    model->Open();
    model->selectEntry(0);
    EXPECT_EQ(model->txtId, u"0000007"_s);
    EXPECT_FALSE(model->shown());
    EXPECT_TRUE(model->needsStaff());
    // Whatever reached the model meanwhile: no question whose Yes would write nothing.
    model->in.hikazeiTukin = true;
    // The input differs but nobody is shown, so the key must not ask. It moves on from the
    // selected entry 0 and loads employee 8.
    model->KeyFunc(2);
    EXPECT_TRUE(asked.isEmpty());
    // A move key leaves the plain number where the version says so.
    EXPECT_EQ(model->dispId, model->profile().moveShowsPlainId ? u"8"_s : u"0000008"_s);
    EXPECT_FALSE(model->needsStaff());
    EXPECT_EQ(rows(), 0);
}

TEST_P(NenchoVersionDb, CancelAsksBeforeDroppingChangedInput) {
    const struct {
        bool answer;
        bool kept;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        show(7);
        model->in.kingaku[5] = u"40,000"_s;
        // Cleared after the load, so only what key 8 asks is counted.
        asked.clear();
        captions.clear();
        answer = c.answer;
        model->KeyFunc(8);
        EXPECT_EQ(asked, QStringList{kMsgChanged + u"\r\nキャンセルしますか？"_s});
        EXPECT_EQ(captions, QStringList{u"年末調整入力"_s});
        EXPECT_EQ(model->shown(), c.kept);
        EXPECT_EQ(model->in.kingaku[5], c.kept ? u"40,000"_s : QString());
        // Neither answer writes anything: No leaves the typed amount on the screen and Yes drops
        // it.
        EXPECT_EQ(rows(), 0);
    }
}

TEST_P(NenchoVersionDb, ARowAnotherUserHoldsIsReportedAndNeverSavedAsSuccess) {
    row(7, {{u"社保申告分"_s, 1000}});
    show(7);
    model->in.kingaku[3] = u"2,000"_s;
    // A second connection to the same file stands in for the other user. Its open transaction
    // holds the changed row, so the model's save can't get at it until the rollback.
    jet::Database other = jet::Database::open(dir.filePath(u"pelkan.mdb"_s));
    other.beginTrans();
    other.execute(u"UPDATE [年調] SET [社保申告分] = 3000 WHERE [職員ID] = 7"_s);
    model->KeyFunc(9);  // 登録 clears only once the row is written
    EXPECT_TRUE(model->shown());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(u"年調データを保存できませんでした。"_s));
    // The rollback takes the 3000 back and frees the row; the second try with the input still on
    // the screen then writes 2000.
    other.rollback();
    other.close();
    model->KeyFunc(9);
    EXPECT_FALSE(model->shown());
    EXPECT_EQ(amount(7, u"社保申告分"_s), 2000);
}

TEST_P(NenchoVersionDb, TheListsOwnQueryLeavesTheShownEmployeesRowToHisSave) {
    row(7, {{u"社保申告分"_s, 1000}});
    row(8, {{u"社保申告分"_s, 5}});
    show(7);
    model->txtFurigana = u"ｽｽ"_s;
    model->FuriganaEnter();  // selects 鈴木 in the list
    // The ID box now names employee 8 while 7 is still the one shown. The save has to go by the
    // shown employee, or 2,000 would land in the wrong row.
    EXPECT_EQ(model->txtId, u"0000008"_s);
    model->in.kingaku[3] = u"2,000"_s;
    model->KeyFunc(9);
    EXPECT_EQ(amount(7, u"社保申告分"_s), 2000);
    EXPECT_EQ(amount(8, u"社保申告分"_s), 5);
    // A kana with a quote or a wildcard is a kana like any other.
    for (const QString& kana : {u"ｽ'"_s, u"*"_s, u"ｽ%"_s}) {
        model->txtFurigana = kana;
        model->FuriganaEnter();
        EXPECT_TRUE(model->names().isEmpty()) << kana.toStdString();
    }
}

// Each test name ends in the form name of its version, such as FrmNen0_H25, so a failure names its
// version. These names must differ from one another.
INSTANTIATE_TEST_SUITE_P(Versions, NenchoVersionDb, testing::ValuesIn(kVersions),
                         [](const auto& info) { return formOf(*info.param).toStdString(); });

}  // namespace
