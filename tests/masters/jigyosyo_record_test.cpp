// The settings row shown in the editor's boxes and written back.
#include "masters/JigyosyoRecord.h"
#include "masters_fixture.h"

#include <gtest/gtest.h>

using namespace pelkan;
using namespace pelkan::masters;
using namespace Qt::StringLiterals;

namespace {

struct Row {
    masters_test::Fixture f;
    JigyosyoValues shown() {
        jet::Recordset rs = f.kyuyo().openRecordset(u"事業所データ"_s, jet::RecordsetType::Snapshot);
        JigyosyoValues v;
        ShowJigyosyoData(rs, v);
        return v;
    }
    void save(const JigyosyoValues& v) { SaveJigyosyoRow(f.kyuyo(), v, {}); }
    QVariant stored(const QString& column) {
        return f.kyuyo().scalar(u"SELECT ["_s + column + u"] FROM [事業所データ]"_s);
    }
    void set(const QString& column, const QVariant& value) {
        f.kyuyo().execute(u"UPDATE [事業所データ] SET ["_s + column + u"] = ?"_s, {value});
    }
};

// One column: the stored value, what its box shows, what is typed, and what is stored then.
struct RoundTrip {
    const char* column;
    QVariant stored;
    QString shown;
    QString typed;
    QVariant storedAfter;  // invalid: Null
    QString JigyosyoValues::* box = nullptr;
    int zeikin = -1;
};

TEST(JigyosyoRecord, ColumnsShowAndStoreInTheirUnits) {
    const QList<RoundTrip> cases = {
        {"介護保険料率", 445, u"4.45"_s, u"4.45"_s, 445, nullptr, 3},
        {"介護保険料率", 445, u"4.45"_s, u"4.5"_s, 450, nullptr, 3},
        // A business without the care premium sees its 0, which the save's check takes.
        {"介護保険料率", 0, u"0.00"_s, u"0.00"_s, 0, nullptr, 3},
        {"社保個人料率", 4100, u"41"_s, u"41.25"_s, 4125, nullptr, 1},
        {"社保個人料率", 0, u""_s, u""_s, 0, nullptr, 1},
        {"賞与年金料率", 6790, u"67.9"_s, u"67.9"_s, 6790, nullptr, 5},
        {"児童拠出金", 90, u"0.9"_s, u"0.36"_s, 36, nullptr, 7},
        {"社保保険料上限額", 2000000, u"2,000,000"_s, u"1,390,000"_s, 1390000, nullptr, 4},
        {"年金上限額", 1500000, u"1,500,000"_s, u""_s, 0, nullptr, 6},
        {"労働保険掛率", 3, u"3"_s, u"9"_s, 9, nullptr, 0},
        {"特別減税上限額", QVariant(), u""_s, u"25,000"_s, 25000, &JigyosyoValues::TokuZeiGaku},
        {"特別減税上限額", 25000, u"25,000"_s, u""_s, QVariant(), &JigyosyoValues::TokuZeiGaku},
        {"年調特別減税率", 20, u"20"_s, u"abc"_s, QVariant(), &JigyosyoValues::NenTokuZeiRitu},
        {"現在年度", 2020, u"2020"_s, u"2015"_s, 2015, &JigyosyoValues::GenzaiNen},
        {"現在月", 0, u""_s, u"4"_s, 4, &JigyosyoValues::GenzaiTuki},
        {"残業超過掛率", QVariant(), u""_s, u"1500"_s, 1500, nullptr, -2},
        {"給与支給日", 25, u"25"_s, u"末日"_s, 25, &JigyosyoValues::KyuyoSikyuBi},
        {"賞与支給日４（月）", 6, u"6"_s, u""_s, QVariant(), nullptr, -3},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " typed " + c.typed.toStdString());
        Row r;
        r.set(QString::fromUtf8(c.column), c.stored);
        JigyosyoValues v = r.shown();
        QString* box = c.box ? &(v.*c.box) : c.zeikin >= 0 ? &v.Zeikin[c.zeikin] : c.zeikin == -2 ? &v.Zangyo[4] : &v.SyoyoSikyuTuki[3];
        EXPECT_EQ(*box, c.shown);
        *box = c.typed;
        r.save(v);
        const QVariant after = r.stored(QString::fromUtf8(c.column));
        if (c.storedAfter.isValid()) EXPECT_EQ(after.toLongLong(), c.storedAfter.toLongLong());
        else EXPECT_TRUE(jet::isNull(after)) << after.toString().toStdString();
        EXPECT_EQ(r.stored(u"事業所名"_s).toString(), u"山田商店"_s);  // the other columns written too
    }
}

TEST(JigyosyoRecord, TelephoneSplitsAtTheFirstHyphen) {
    const QList<std::array<QString, 3>> cases = {
        {u"03-1234-5678"_s, u"03"_s, u"1234-5678"_s},
        {u"0312345678"_s, u"0312345678"_s, u""_s},
        {u""_s, u""_s, u""_s},
    };
    for (const auto& c : cases) {
        Row r;
        r.set(u"電話番号"_s, c[0]);
        JigyosyoValues v = r.shown();
        EXPECT_EQ(v.TelNo1, c[1]);
        EXPECT_EQ(v.TelNo2, c[2]);
    }
    Row r;
    JigyosyoValues v = r.shown();
    v.TelNo1 = u" 045 "_s;
    v.TelNo2 = u"123-4567"_s;
    r.save(v);
    EXPECT_EQ(r.stored(u"電話番号"_s).toString(), u"045-123-4567"_s);
}

TEST(JigyosyoRecord, GrantMonthAfterJoiningIsKeptAbove20) {
    Row r;
    r.set(u"有給付与更新月"_s, 23);
    JigyosyoValues v = r.shown();
    EXPECT_EQ(v.YukyuFuyo, u"3"_s);
    EXPECT_TRUE(v.Nyusyatuki);
    EXPECT_FALSE(v.Koteituki);
    r.save(v);
    EXPECT_EQ(r.stored(u"有給付与更新月"_s).toInt(), 23);
    v.Nyusyatuki = false;
    v.Koteituki = true;
    r.save(v);
    EXPECT_EQ(r.stored(u"有給付与更新月"_s).toInt(), 3);
}

TEST(JigyosyoRecord, CodesSelectTheirEntriesAndUnknownCodesAreKept) {
    Row r;
    r.set(u"出金区分"_s, 7);
    JigyosyoValues v = r.shown();
    EXPECT_EQ(v.CmbSiharai, 1);
    EXPECT_EQ(v.CmbSyukin, -1);
    v.CmbSiharai = 0;
    r.save(v);
    EXPECT_EQ(r.stored(u"支払区分"_s).toInt(), 0);
    EXPECT_EQ(r.stored(u"出金区分"_s).toInt(), 7);
}

TEST(JigyosyoRecord, FailedUpdateThrowsAndLeavesTheRow) {
    Row r;
    JigyosyoValues v = r.shown();
    v.Jigyosyo = QString(41, u'あ');  // longer than the column holds: the column step fails alone
    v.GenzaiTuki = u"5"_s;
    r.f.kyuyo().execute(u"DROP TABLE [事業所データ]"_s);  // the row is gone under the editor
    EXPECT_THROW(SaveJigyosyoRow(r.f.kyuyo(), v, {}), jet::JetError);
}

TEST(JigyosyoRecord, CheckInputStopsAtTheFirstMissingField) {
    Row r;
    const JigyosyoValues full = [&] {
        JigyosyoValues v = r.shown();
        v.YubinNo = u"100-0001"_s;
        v.Jusyo1 = u"東京都千代田区"_s;
        v.KijunJikan = u"8"_s;
        v.Zeikin[3] = u"1.60"_s;
        return v;
    }();
    ASSERT_TRUE(CheckInput(full).ok) << CheckInput(full).message.toStdString();
    struct Case {
        std::function<void(JigyosyoValues&)> edit;
        QString message;
        JigyosyoFocus focus;
    };
    const QList<Case> cases = {
        {[](JigyosyoValues& v) { v.Jigyosyo = u"   "_s; v.YubinNo.clear(); }, u"事業所名を入力して下さい．"_s, JigyosyoFocus::Jigyosyo},
        {[](JigyosyoValues& v) { v.YubinNo.clear(); }, u"郵便番号を入力して下さい．"_s, JigyosyoFocus::YubinNo},
        {[](JigyosyoValues& v) { v.Jusyo1 = u" "_s; }, u"住所を入力して下さい．"_s, JigyosyoFocus::Jusyo1},
        {[](JigyosyoValues& v) { v.TelNo2.clear(); }, u"電話番号を入力して下さい．"_s, JigyosyoFocus::TelNo1},
        {[](JigyosyoValues& v) { v.GenzaiTuki.clear(); }, u"現在年月を入力して下さい．"_s, JigyosyoFocus::GenzaiNen},
        {[](JigyosyoValues& v) { v.KijunJikan.clear(); }, u"基準日数または，基準時間を入力して下さい．"_s, JigyosyoFocus::KijunNisu},
        {[](JigyosyoValues& v) { v.YukyuFuyo = u"0"_s; }, u"有給更新を入力して下さい．"_s, JigyosyoFocus::Unchanged},
        {[](JigyosyoValues& v) { v.YukyuFuyo = u"月"_s; }, u"有給更新を入力して下さい．"_s, JigyosyoFocus::Unchanged},
        {[](JigyosyoValues& v) { v.Koteituki = v.Nyusyatuki = false; }, u"有給更新を入力して下さい．"_s, JigyosyoFocus::Unchanged},
        // An emptied care rate would be stored as 0 without a word; 0 itself is typed.
        {[](JigyosyoValues& v) { v.Zeikin[3] = u" "_s; }, u"介護保険料率を入力して下さい．\n介護保険料のない事業所は０を入力して下さい．"_s,
         JigyosyoFocus::KaigoRitu},
    };
    for (const Case& c : cases) {
        JigyosyoValues v = full;
        c.edit(v);
        const InputCheck check = CheckInput(v);
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.focus, c.focus);
    }
    JigyosyoValues none = full;
    none.Zeikin[3] = u"0"_s;
    EXPECT_TRUE(CheckInput(none).ok);
}

TEST(JigyosyoRecord, LeaveChecks) {
    EXPECT_EQ(CheckDay(u"32"_s), u"１～３１までの数値を入力して下さい．"_s);
    EXPECT_EQ(CheckDay(u"0"_s), u"１～３１までの数値を入力して下さい．"_s);
    EXPECT_TRUE(CheckDay(u"31"_s).isEmpty());
    EXPECT_EQ(CheckDay(u"末"_s), u"１～３１までの数値を入力して下さい．"_s);  // letters are no day either
    EXPECT_EQ(CheckMonth(u"13"_s), u"１～１２までの数値を入力して下さい．"_s);
    EXPECT_EQ(CheckMonth(u"ab"_s), u"１～１２までの数値を入力して下さい．"_s);
    EXPECT_TRUE(CheckMonth(u""_s).isEmpty());
    EXPECT_TRUE(CheckMonth(u" "_s).isEmpty());
    EXPECT_TRUE(CheckNumber(u"x"_s, u"41.25"_s).isEmpty());
    EXPECT_TRUE(CheckNumber(u"x"_s, u"2,000,000"_s).isEmpty());
    EXPECT_EQ(CheckNumber(u"基準時間"_s, u"4l"_s), u"「基準時間」には数値を入力して下さい．"_s);
    EXPECT_TRUE(CheckNumber(u"仕様番号"_s, u"-1"_s).isEmpty());
    EXPECT_EQ(CheckNumber(u"基準時間"_s, u"-1"_s, true), u"「基準時間」には０以上の数値を入力して下さい．"_s);
    EXPECT_EQ(CheckNendo(u"ことし"_s), u"正しい年度を入力して下さい．"_s);
    EXPECT_TRUE(CheckNendo(u"2015"_s).isEmpty());
    EXPECT_EQ(FormatAmount(u"2000000"_s), u"2,000,000"_s);
    EXPECT_EQ(FormatAmount(u"二百万"_s), u"二百万"_s);
}

TEST(JigyosyoRecord, ItemCountGroupFollowsMonthYearAndLayout) {
    struct Case {
        int year, month, siyou, loaded;
        bool label, options, enabled;
        int mark;
    };
    const QList<Case> cases = {
        {2015, 1, 250, 24, true, true, true, 24},  {2015, 1, 250, 30, true, true, true, 30},
        {2015, 2, 250, 24, true, true, false, 24}, {2015, 2, 250, 30, true, true, false, 30},
        {2015, 1, 150, 24, false, false, false, 0}, {2014, 1, 250, 30, true, true, false, 24},
        {2015, 1, 199, 30, false, false, false, 0}, {2016, 1, 200, 20, true, false, false, 0},
    };
    for (const Case& c : cases) {
        const MeisaiGroupState s = meisaiGroupState(c.year, c.month, c.siyou, c.loaded);
        SCOPED_TRACE(c.year * 100 + c.month);
        EXPECT_EQ(s.labelVisible, c.label);
        EXPECT_EQ(s.optionsVisible, c.options);
        EXPECT_EQ(s.optionsEnabled, c.enabled);
        EXPECT_EQ(s.mark, c.mark);
    }
}

}  // namespace

// Two clerks with the settings in their editors, each on a connection of her own: the second
// save finds the first one's row and writes nothing, in either order; saved knowingly over the
// row she was told of, the row is hers.
TEST(JigyosyoTwoClerks, TheSecondSaveFindsTheFirstOnesRow) {
    Row r;
    jet::Database other = jet::Database::open(r.f.kyuyo().name());
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A then B" : "B then A");
        r.set(u"事業所名"_s, u"本社"_s);
        r.set(u"住所１"_s, u"大阪府"_s);
        const LoadedRow loaded = ReadJigyosyoRow(r.f.kyuyo());
        JigyosyoValues a = r.shown(), b = a;
        a.Jigyosyo = u"新本社"_s;       // A: the name
        b.Jusyo1 = u"東京都港区"_s;    // B: the address
        jet::Database& firstDb = aFirst ? r.f.kyuyo() : other;
        jet::Database& secondDb = aFirst ? other : r.f.kyuyo();
        const JigyosyoValues& first = aFirst ? a : b;
        const JigyosyoValues& second = aFirst ? b : a;
        ASSERT_FALSE(SaveJigyosyoRow(firstDb, first, loaded).otherClerk);
        const JigyosyoSave s = SaveJigyosyoRow(secondDb, second, loaded);
        ASSERT_TRUE(s.otherClerk);
        EXPECT_EQ(r.shown().Jigyosyo, first.Jigyosyo);
        EXPECT_EQ(r.shown().Jusyo1, first.Jusyo1);
        ASSERT_FALSE(SaveJigyosyoRow(secondDb, second, s.stored).otherClerk);
        EXPECT_EQ(r.shown().Jigyosyo, second.Jigyosyo);
        EXPECT_EQ(r.shown().Jusyo1, second.Jusyo1);
    }
    other.close();
}
