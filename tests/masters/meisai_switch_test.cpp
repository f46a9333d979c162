// The payslip item-count switch of the settings editor, driven offscreen on a delivered database.
#include "common/RecordHelpers.h"
#include "common/SchemaHelpers.h"
#include "common/SharedSettings.h"
#include "items/items_fixture.h"
#include "masters/MastersForms.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace pelkan;
using namespace pelkan::masters;
using namespace Qt::StringLiterals;

namespace {

struct MeisaiSwitch : test::ItemsDb {
    QList<ui::MsgBoxRequest> asked;
    QList<int> answers;  // given in order; Yes once they run out

    void SetUp() override {
        test::ItemsDb::SetUp();
        open(2015, 1);
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            asked << r;
            const int answer = answers.isEmpty() ? int(ui::vbYes) : answers.takeFirst();
            const QList<int> own = ui::buttonAnswers(r.buttons);
            return own.contains(answer) ? answer : own.first();
        });
    }
    void TearDown() override {
        ui::setMsgBoxHook({});
        dbs().RsWork.close();
        test::ItemsDb::TearDown();
    }
    void open(int year, int month) {
        // Columns that later versions add to the delivered settings table. The care rate is
        // filled in, as the save asks of it.
        for (const auto& [name, type] : {std::pair{u"明細24"_s, jet::FieldType::Boolean}, {u"明細数"_s, jet::FieldType::Integer},
                                         {u"介護保険料率"_s, jet::FieldType::Long}})
            if (!ExistColumn(dbs().DbKyuyo, u"事業所データ"_s, name))
                dbs().DbKyuyo.appendField(u"事業所データ"_s, test::field(name, type));
        dbs().DbKyuyo.execute(
            u"UPDATE [事業所データ] SET [仕様番号] = 250, [事業所名] = '山田商店', [郵便番号] = '100-0001', "
            u"[住所１] = '東京都千代田区', [電話番号] = '03-1234-5678', [現在年度] = ?, [現在月] = ?, [基準日数] = 21, [基準時間] = 8, [有給付与更新月] = 4, "
            u"[介護保険料率] = 445, [明細24] = False, [明細数] = Null"_s,
            {year, month});
        sharedSettings().SyoriDate = QDate(year, month, 1);
    }
    // 明細24 and 明細数 as "flag/count", Null as "-".
    QString count() {
        const QVariantList r = test::readAll(u"SELECT [明細24], [明細数] FROM [事業所データ]"_s).value(0);
        const auto text = [](const QVariant& v) { return jet::isNull(v) ? u"-"_s : v.toString(); };
        return text(r.value(0)) + u"/"_s + text(r.value(1));
    }
    qint64 items() { return CountRows(dbs().DbKyuyo, u"給与登録テーブル"_s); }
};

TEST_F(MeisaiSwitch, JanuarySwitchesTo30AndBackAfterBothQuestions) {
    auto ed = std::make_unique<FrmJigyosyo>();
    ed->show();
    ASSERT_TRUE(ed->OptionMeisai24->isEnabled() && ed->OptionMeisai30->isEnabled());
    EXPECT_TRUE(ed->OptionMeisai24->isChecked());
    EXPECT_TRUE(asked.isEmpty());

    // Declining the option's own question puts the selection back and asks nothing more.
    answers = {ui::vbNo};
    ed->OptionMeisai30->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, u"給与の支給および控除明細を３０項目に拡張します。\nよろしいですか？"_s);
    EXPECT_EQ(asked[0].title, u"事業所登録"_s);
    EXPECT_EQ(asked[0].defaultButton, 2);
    EXPECT_TRUE(ed->OptionMeisai24->isChecked());
    ed->CmdSave_Click();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(items(), 40);

    asked.clear();
    ed->OptionMeisai30->click();
    ed->CmdSave_Click();
    ASSERT_TRUE(ed->SaveOk);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[1].text, u"給与明細は３０項目が選択されました。\nよろしいですか？"_s);
    EXPECT_EQ(asked[1].title, u"事業所登録"_s);
    EXPECT_EQ(asked[1].icon, ui::MsgIcon::Question);
    EXPECT_EQ(asked[1].defaultButton, 1);
    EXPECT_EQ(asked[2].text, u"（再確認）給与明細を３０項目に拡張実行します。\nよろしいですか？"_s);
    EXPECT_EQ(count(), u"false/30"_s);
    EXPECT_EQ(items(), 52);
    EXPECT_EQ(ed->LoadedMeisaiSu, 30);

    // Once recorded, a later save asks nothing.
    asked.clear();
    ed->CmdSave_Click();
    EXPECT_TRUE(asked.isEmpty());

    // With January pay rows the first question warns, with No as the default.
    dbs().DbKyuyo.execute(u"INSERT INTO [給与（月次）] ([職員ID], [計算月]) VALUES (1, 1)"_s);
    ed->OptionMeisai24->click();
    asked.clear();
    answers = {ui::vbNo};
    ed->CmdSave_Click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, u"１月分の給与が存在します。\n明細を２４項目に戻すとと入力された１月分の再入力が必要になります。\n"
                             u"よろしいですか？"_s);
    EXPECT_EQ(asked[0].defaultButton, 2);
    EXPECT_EQ(asked[0].title, ui::ApplicationTitle);
    EXPECT_EQ(count(), u"false/30"_s);

    asked.clear();
    ed->CmdSave_Click();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].text, u"（再確認）給与明細を２４項目に戻します。\nよろしいですか？"_s);
    EXPECT_EQ(count(), u"true/24"_s);
    EXPECT_EQ(items(), 40);

    ed.reset();
    EXPECT_EQ(sharedSettings().MeisaiSu, 24);
}

TEST_F(MeisaiSwitch, OutsideJanuaryTheCountIsOnlyShown) {
    open(2015, 2);
    FrmJigyosyo ed;
    ed.show();
    EXPECT_FALSE(ed.OptionMeisai30->isEnabled());
    EXPECT_TRUE(ed.OptionMeisai24->isChecked());
    ed.OptionMeisai30->setChecked(true);
    ed.CmdSave_Click();
    EXPECT_TRUE(ed.SaveOk);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(items(), 40);
}

// A failure in the layout move or in the write of the count leaves both as they were, and says why.
TEST_F(MeisaiSwitch, FailedSwitchKeepsLayoutAndCount) {
    const char* triggers[] = {
        "CREATE TRIGGER fail_line BEFORE UPDATE ON \"給与明細テーブル\" BEGIN SELECT RAISE(ABORT, 'ディスクがいっぱいです'); END;",
        "CREATE TRIGGER fail_count BEFORE UPDATE ON \"事業所データ\" WHEN NEW.\"明細数\" = 30 "
        "BEGIN SELECT RAISE(ABORT, 'ディスクがいっぱいです'); END;"};
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        failOn(trigger);
        const test::Rows lines = test::table(u"給与明細テーブル"_s, u"明細項目"_s);
        FrmJigyosyo ed;
        ed.show();
        ed.OptionMeisai30->click();
        asked.clear();
        ed.CmdSave_Click();
        EXPECT_TRUE(ed.SaveOk);
        ASSERT_EQ(asked.size(), 3);
        EXPECT_TRUE(asked[2].text.startsWith(u"給与明細の項目数を切り替えられませんでした。"_s));
        EXPECT_TRUE(asked[2].text.contains(u"ディスクがいっぱいです"_s));
        EXPECT_EQ(count(), u"false/-"_s);
        EXPECT_EQ(items(), 40);
        EXPECT_EQ(test::table(u"給与明細テーブル"_s, u"明細項目"_s), lines);
        EXPECT_FALSE(dbs().DbKyuyo.hasTable(u"24給与明細テーブル"_s) &&
                     CountRows(dbs().DbKyuyo, u"24給与明細テーブル"_s) > 0);
        EXPECT_EQ(ed.LoadedMeisaiSu, 24);
        failOn("DROP TRIGGER IF EXISTS fail_line; DROP TRIGGER IF EXISTS fail_count;");
    }
}

}  // namespace
