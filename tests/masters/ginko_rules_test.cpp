// Bank names, codes and readings, and the rename of a bank with its employees.
#include "masters/GinkoRules.h"
#include "platform/db/Native.h"
#include "masters_fixture.h"

#include <gtest/gtest.h>

using namespace pelkan::masters;
using namespace Qt::StringLiterals;

namespace {

TEST(GinkoRules, SplitAtTheFirstWordOfTheList) {
    const QList<std::array<QString, 3>> cases = {
        {u"東西銀行中央支店"_s, u"東西銀行"_s, u"中央支店"_s},
        {u"東西信用金庫本店"_s, u"東西信用金庫"_s, u"本店"_s},
        {u"北金庫南銀行駅前"_s, u"北金庫南銀行"_s, u"駅前"_s},  // 銀行 is tried first
        {u"みどり信用組合本所"_s, u"みどり信用組合"_s, u"本所"_s},
        {u"山川農協西出張所"_s, u"山川農協"_s, u"西出張所"_s},
        {u"東西銀行 中央支店"_s, u"東西銀行"_s, u" 中央支店"_s},  // already split: the space stays
        {u"  東西銀行"_s, u"東西銀行"_s, u""_s},
        {u"ゆうちょ"_s, u"ゆうちょ"_s, u""_s},
    };
    for (const auto& c : cases) {
        const BankNameParts p = splitBankName(c[0]);
        EXPECT_EQ(p.bank, c[1]) << c[0].toStdString();
        EXPECT_EQ(p.branch, c[2]) << c[0].toStdString();
    }
    EXPECT_EQ(joinBankName(u"ゆうちょ"_s, u""_s), u"ゆうちょ "_s);
    const BankNameParts twice = splitBankName(u"東西銀行 中央支店"_s);
    EXPECT_EQ(joinBankName(twice.bank, twice.branch), u"東西銀行  中央支店"_s);
}

TEST(GinkoRules, CodesGetLeadingZerosAndReadingsBecomeHalfWidth) {
    const QList<std::array<QString, 3>> codes = {
        {u"1"_s, u"0000"_s, u"0001"_s}, {u"12"_s, u"000"_s, u"012"_s}, {u"7"_s, u"000"_s, u"007"_s},
        {u""_s, u"0000"_s, u""_s},      {u"12a"_s, u"0000"_s, u"12a"_s}, {u"0005"_s, u"0000"_s, u"0005"_s},
    };
    for (const auto& c : codes) EXPECT_EQ(padCode(c[0], c[1]), c[2]) << c[0].toStdString();
    // Only digits are a code, full-width ones as the digits they are; anything else is refused
    // before it could be stored.
    for (const char* ok : {"", "0012", " 7 ", "１２"}) EXPECT_TRUE(CheckCode(u"支店名のｺｰﾄﾞ"_s, QString::fromUtf8(ok)).isEmpty()) << ok;
    EXPECT_EQ(padCode(u"１２"_s, u"0000"_s), u"0012"_s);
    for (const char* bad : {"AB12", "12.5", "-1", "１２a"})
        EXPECT_EQ(CheckCode(u"支店名のｺｰﾄﾞ"_s, QString::fromUtf8(bad)), u"支店名のｺｰﾄﾞは数字で入力して下さい．"_s) << bad;
    const QList<std::array<QString, 2>> kana = {
        {u"ぎんこう"_s, u"ｷﾞﾝｺｳ"_s}, {u"ギンコウ"_s, u"ｷﾞﾝｺｳ"_s}, {u"ぱーく"_s, u"ﾊﾟ-ｸ"_s},
        {u"ＡＢＣ１２３"_s, u"ABC123"_s}, {u"ﾄｳｻﾞｲ"_s, u"ﾄｳｻﾞｲ"_s}, {u""_s, u""_s},
        {u"ちゅうおう"_s, u"ﾁﾕｳｵｳ"_s}, {u"abc"_s, u"ABC"_s},  // as the banks write them
        {u"ミツビシユーエフジエイ"_s, u"ﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ"_s}, {u"ｾﾝﾀｰ"_s, u"ｾﾝﾀ-"_s},
    };
    for (const auto& c : kana) EXPECT_EQ(toBankKana(c[0]), c[1]) << c[0].toStdString();
    // The boxes refuse what no bank reads, naming the box and the character.
    const auto* honten = pelkan::binding::findControl(ginkoBinding(), u"txtHontenKana"_s);
    const auto* siten = pelkan::binding::findControl(ginkoBinding(), u"txtSitenKana"_s);
    ASSERT_TRUE(honten && siten);
    EXPECT_EQ(honten->check(u"東西"_s), u"銀行名のﾌﾘｶﾞﾅに使えない文字「東」があります．"_s);
    EXPECT_EQ(siten->check(u"ﾁｭｳｵｳ･"_s), u"支店名のﾌﾘｶﾞﾅに使えない文字「･」があります．"_s);
    EXPECT_TRUE(siten->check(u"ちゅうおう"_s).isEmpty());
}

struct Rename : ::testing::Test {
    masters_test::Fixture f;
    void SetUp() override {
        f.kihon().execute(u"INSERT INTO [銀行マスター] ([銀行ID], [銀行名]) VALUES (1, '東西銀行中央支店')"_s);
        f.kihon().execute(u"INSERT INTO [銀行マスター] ([銀行ID], [銀行名]) VALUES (2, '南北銀行 本店')"_s);
        for (int id = 1; id <= 3; ++id)
            f.syokuin().execute(u"INSERT INTO [基本情報] ([職員ID], [振込銀行名]) VALUES (?, ?)"_s,
                                {id, id == 3 ? u"南北銀行 本店"_s : u"東西銀行中央支店"_s});
    }
    QStringList staffBanks() {
        QStringList out;
        jet::Recordset rs = f.syokuin().openRecordset(u"SELECT [振込銀行名] FROM [基本情報] ORDER BY [職員ID]"_s);
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toString();
        return out;
    }
};

TEST_F(Rename, BankAndEmployeesTakeTheNewName) {
    renameBank(f.kihon(), f.syokuin().name(), 1, u"東西銀行中央支店"_s, u"東西銀行 中央支店"_s);
    EXPECT_EQ(f.kihon().scalar(u"SELECT [銀行名] FROM [銀行マスター] WHERE [銀行ID] = 1"_s).toString(), u"東西銀行 中央支店"_s);
    EXPECT_EQ(staffBanks(), (QStringList{u"東西銀行 中央支店"_s, u"東西銀行 中央支店"_s, u"南北銀行 本店"_s}));
}

TEST_F(Rename, AFailureChangesNeitherTable) {
    // The bank's row refuses the change after the employees were rewritten: they must not move either.
    jet::executeNative(f.kihon(), "CREATE TRIGGER refuse BEFORE UPDATE ON 銀行マスター BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(renameBank(f.kihon(), f.syokuin().name(), 1, u"東西銀行中央支店"_s, u"東西銀行 中央支店"_s),
                 jet::JetError);
    EXPECT_EQ(f.kihon().scalar(u"SELECT [銀行名] FROM [銀行マスター] WHERE [銀行ID] = 1"_s).toString(), u"東西銀行中央支店"_s);
    EXPECT_EQ(staffBanks(), (QStringList{u"東西銀行中央支店"_s, u"東西銀行中央支店"_s, u"南北銀行 本店"_s}));
    // The staff database is usable again afterwards.
    jet::executeNative(f.kihon(), "DROP TRIGGER refuse");
    renameBank(f.kihon(), f.syokuin().name(), 2, u"南北銀行 本店"_s, u"南北銀行 駅前支店"_s);
    EXPECT_EQ(staffBanks().last(), u"南北銀行 駅前支店"_s);
}

TEST_F(Rename, ABankRowNoLongerAsTheWindowShowedItMovesNoEmployee) {
    // The key the window holds names no row, or a row another clerk renamed meanwhile: nothing
    // may change, and the caller hears so.
    const struct {
        const char* what;
        int id;
        const char* otherClerk;  // her statement before the rename, if any
    } cases[] = {
        {"gone", 9, nullptr},
        {"renamed by another clerk", 1, "UPDATE [銀行マスター] SET [銀行名] = '東西銀行 本店' WHERE [銀行ID] = 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherClerk) f.kihon().execute(QString::fromUtf8(c.otherClerk));
        try {
            renameBank(f.kihon(), f.syokuin().name(), c.id, u"東西銀行中央支店"_s, u"東西銀行 中央支店"_s);
            ADD_FAILURE() << "renamed";
        } catch (const jet::JetError& e) {
            EXPECT_TRUE(e.text().contains(u"「東西銀行中央支店」"_s)) << e.text().toStdString();
        }
        EXPECT_EQ(staffBanks(), (QStringList{u"東西銀行中央支店"_s, u"東西銀行中央支店"_s, u"南北銀行 本店"_s}));
        EXPECT_EQ(f.kihon().scalar(u"SELECT Count(*) FROM [銀行マスター] WHERE [銀行名] = '東西銀行 中央支店'"_s).toInt(), 0);
    }
    EXPECT_EQ(f.kihon().scalar(u"SELECT [銀行名] FROM [銀行マスター] WHERE [銀行ID] = 1"_s).toString(), u"東西銀行 本店"_s);
}

}  // namespace
