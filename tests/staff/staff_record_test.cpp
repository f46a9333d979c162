// The staff record: defaults, load and save of every column, refusals and delete.
#include "staff/SyokuinRecord.h"
#include "staff_fixture.h"
#include "support/CommitKill.h"

#include "platform/db/Database.h"

using namespace Qt::StringLiterals;
using namespace pelkan::staff;

namespace {

class Record : public staff_test::StaffDb {
protected:
    SyokuinRecord saved(qint32 id, const QString& myouji = u"山田"_s, const QString& namae = u"花子"_s) {
        SyokuinRecord r = InitSyokuin(id);
        r.myouji = myouji;
        r.namae = namae;
        const SaveResult res = SaveSyokuin(r, true);
        EXPECT_EQ(res.outcome, SaveOutcome::Saved) << res.message.toStdString();
        return r;
    }
    QVariant col(const QString& table, const QString& column, qint32 id) {
        return syokuin().scalar(u"SELECT ["_s + column + u"] FROM ["_s + table + u"] WHERE 職員ID = ?"_s, {id});
    }
    int rows(qint32 id) {
        int n = 0;
        for (const QString& t : {u"基本情報"_s, u"本人区分"_s, u"家族区分"_s, u"計算区分"_s})
            n += syokuin().scalar(u"SELECT COUNT(*) FROM ["_s + t + u"] WHERE 職員ID = ?"_s, {id}).toInt();
        return n;
    }
    void addNencho(qint32 id, const QString& state) {
        kyuyo().execute(u"INSERT INTO 年調 (職員ID, 年調) VALUES (?, ?)"_s, {id, state});
    }
};

TEST_F(Record, NewEmployeeDefaultsRoundTrip) {
    const SyokuinRecord r = saved(7);
    const auto back = LoadSyokuin(7);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->yokin, 1);  // neither account kind chosen: the Null shows 当座
    SyokuinRecord expected = r;
    expected.yokin = 1;
    EXPECT_EQ(*back, expected);
    EXPECT_TRUE(col(u"基本情報"_s, u"預金種別"_s, 7).isNull());
    EXPECT_EQ(col(u"計算区分"_s, u"介護保険"_s, 7).toInt(), 0);
    EXPECT_EQ(col(u"計算区分"_s, u"税金欄"_s, 7).toInt(), 1);
    EXPECT_EQ(col(u"計算区分"_s, u"賞与支給"_s, 7).toInt(), 1);
    EXPECT_EQ(col(u"基本情報"_s, u"支払科目"_s, 7).toString(), u"俸給"_s);
    EXPECT_TRUE(col(u"基本情報"_s, u"生年月日"_s, 7).isNull());
    EXPECT_TRUE(col(u"基本情報"_s, u"入職年月日"_s, 7).isNull());
    EXPECT_EQ(col(u"家族区分"_s, u"年少扶養親族"_s, 7).toInt(), 0);
}

TEST_F(Record, EveryCodeFieldRoundTrips) {
    SyokuinRecord r = saved(3);
    r.onna = false;
    r.furigana = u"やまだ　ﾀﾛｳ"_s;
    r.yokin = 1;
    r.kinmuSyubetu = 2;
    r.kinmuKeitai = 1;
    r.miseinen = r.rourei = r.kinrou = r.saigai = r.gaikoku = r.tokuKafu = true;
    r.syougai = 1;
    r.haiguu = 3;
    r.fuyou = {u"1"_s, u"1"_s, u"2"_s, u"1"_s, u"1"_s, u"0"_s, u"1"_s, u"3"_s};
    r.zaisyoku = 2;
    r.zangyo = 0;
    r.kyuyoKeisan = 3;
    r.zeikin = 2;
    r.koyou = 3;
    r.iryou = false;
    r.nenkin = false;
    r.kaigo = true;
    r.kyuyoSikyu = 4;
    r.syoyoSikyu = 5;
    r.kamoku = u"賃金"_s;
    r.ginkou = u"みなと銀行 本店"_s;
    ASSERT_EQ(SaveSyokuin(r, false).outcome, SaveOutcome::Saved);
    auto back = LoadSyokuin(3);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->furigana, u"ﾔﾏﾀﾞ ﾀﾛｳ"_s);  // stored narrowed
    back->furigana = r.furigana;
    EXPECT_EQ(*back, r);
    EXPECT_EQ(col(u"家族区分"_s, u"年少扶養親族"_s, 3).toInt(), 3);
}

TEST_F(Record, StoredValuesShowByTheirLabels) {
    saved(5);
    // Rows from before the later columns, and odd codes.
    syokuin().execute(u"UPDATE 計算区分 SET 介護保険 = Null, 税金欄 = 9, 在職状況 = 7 WHERE 職員ID = 5"_s);
    syokuin().execute(u"UPDATE 家族区分 SET 年少扶養親族 = Null WHERE 職員ID = 5"_s);
    syokuin().execute(u"UPDATE 基本情報 SET 預金種別 = Null, 勤務形態 = 4, 性別 = Null, 支払科目 = Null, "
                      u"振込銀行名 = Null, 名前 = Null WHERE 職員ID = 5"_s);
    syokuin().execute(u"UPDATE 本人区分 SET 未成年 = Null WHERE 職員ID = 5"_s);
    const auto r = LoadSyokuin(5);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->kaigo);
    EXPECT_EQ(r->zeikin, 0);
    EXPECT_EQ(r->zaisyoku, std::nullopt);
    EXPECT_EQ(r->fuyou[7], u"0"_s);
    EXPECT_EQ(r->yokin, 1);
    EXPECT_EQ(r->kinmuKeitai, 1);
    EXPECT_EQ(r->onna, true);
    EXPECT_EQ(r->kamoku, u"俸給"_s);
    EXPECT_EQ(r->ginkou, u""_s);
    EXPECT_EQ(r->namae, u""_s);
    EXPECT_FALSE(r->miseinen);
}

TEST_F(Record, EraDatesInAndOut) {
    SyokuinRecord r = saved(9);
    struct Case {
        QString typed, birthStored, birthShown, joinStored, joinShown;
    };
    const Case cases[] = {
        {u"R2/12/1"_s, u"R02/12/01"_s, u"令和2年12月1日"_s, u"2020/12/1"_s, u"令和2年12月1日"_s},
        {u"2020/12/01"_s, u"R02/12/01"_s, u"令和2年12月1日"_s, u"2020/12/1"_s, u"令和2年12月1日"_s},
        {u"平成31年4月30日"_s, u"H31/04/30"_s, u"平成31年4月30日"_s, u"2019/4/30"_s, u"平成31年4月30日"_s},
        {u"S50/1/5"_s, u"S50/01/05"_s, u"昭和50年1月5日"_s, u"1975/1/5"_s, u"昭和50年1月5日"_s},
    };
    for (const Case& c : cases) {
        r.birthday = c.typed;
        r.syugyoYear = c.typed;
        ASSERT_EQ(SaveSyokuin(r, false).outcome, SaveOutcome::Saved) << c.typed.toStdString();
        EXPECT_EQ(col(u"基本情報"_s, u"生年月日"_s, 9).toString(), c.birthStored);
        EXPECT_EQ(col(u"基本情報"_s, u"入職年月日"_s, 9).toString(), c.joinStored);
        const auto back = LoadSyokuin(9);
        EXPECT_EQ(back->birthday, c.birthShown);
        EXPECT_EQ(back->syugyoYear, c.joinShown);
    }
    // Emptied: the birth date keeps the stored one, the joining date becomes Null.
    r.birthday.clear();
    r.syugyoYear.clear();
    ASSERT_EQ(SaveSyokuin(r, false).outcome, SaveOutcome::Saved);
    EXPECT_EQ(col(u"基本情報"_s, u"生年月日"_s, 9).toString(), u"S50/01/05"_s);
    EXPECT_TRUE(col(u"基本情報"_s, u"入職年月日"_s, 9).isNull());
}

TEST_F(Record, RefusedSavesWriteNothingAndSayWhy) {
    SyokuinRecord r = saved(4);
    r.syugyoYear = u"2020/4/1"_s;
    r.birthday = u"2000/1/2"_s;
    ASSERT_EQ(SaveSyokuin(r, false).outcome, SaveOutcome::Saved);
    addNencho(4, u"調整済"_s);

    struct Case {
        const char* what;
        std::function<void(SyokuinRecord&)> change;
        QString message;
    };
    const Case cases[] = {
        {"empty family name", [](SyokuinRecord& x) { x.myouji.clear(); }, u"職員番号と名字を入力して下さい．登録されていません．"_s},
        {"no number", [](SyokuinRecord& x) { x.id = 0; }, u"職員番号と名字を入力して下さい．登録されていません．"_s},
        {"widow with 男", [](SyokuinRecord& x) { x.onna = false; x.kafufu = true; }, u"寡婦には該当しません。"_s},
        {"unreadable birth date", [](SyokuinRecord& x) { x.birthday = u"2021/2/30"_s; }, u"正しい生年月日を入力して下さい．"_s},
        {"unreadable joining date", [](SyokuinRecord& x) { x.syugyoYear = u"あした"_s; }, u"正しい就職年月日を入力して下さい．"_s},
        {"count not a number", [](SyokuinRecord& x) { x.fuyou[2] = u"x"_s; }, u"扶養の人数は数字で入力して下さい．"_s},
    };
    for (const Case& c : cases) {
        SyokuinRecord x = r;
        x.jusyo1 = u"変更"_s;
        c.change(x);
        const SaveResult res = SaveSyokuin(x, false);
        EXPECT_EQ(res.outcome, SaveOutcome::Refused) << c.what;
        EXPECT_EQ(res.message, c.message) << c.what;
    }
    EXPECT_EQ(col(u"基本情報"_s, u"住所１"_s, 4).toString(), u""_s);
    EXPECT_EQ(col(u"基本情報"_s, u"入職年月日"_s, 4).toString(), u"2020/4/1"_s);
    EXPECT_EQ(kyuyo().scalar(u"SELECT 年調 FROM 年調 WHERE 職員ID = 4"_s).toString(), u"調整済"_s);

    // 女 with 寡婦, and ひとり親 with either sex, are saved.
    SyokuinRecord ok = r;
    ok.kafufu = true;
    EXPECT_TRUE(SaveSyokuin(ok, false).ok());
    ok.kafufu = false;
    ok.onna = false;
    ok.tokuKafu = true;
    EXPECT_TRUE(SaveSyokuin(ok, false).ok());
}

TEST_F(Record, EverySaveMarksNenchoAlsoWithNothingChanged) {
    saved(6);
    SyokuinRecord r = *LoadSyokuin(6);  // as the screen shows it
    const QString nencho = u"SELECT 年調 FROM 年調 WHERE 職員ID = 6"_s;
    addNencho(6, u"調整済"_s);
    EXPECT_EQ(SaveSyokuin(r, false).outcome, SaveOutcome::Unchanged);  // nothing written to the staff tables
    EXPECT_EQ(kyuyo().scalar(nencho).toString(), u"未調整"_s);
    kyuyo().execute(u"UPDATE 年調 SET 年調 = '調整済' WHERE 職員ID = 6"_s);
    r.telno = u"03-1234-5678"_s;
    EXPECT_EQ(SaveSyokuin(r, false).outcome, SaveOutcome::Saved);
    EXPECT_EQ(kyuyo().scalar(nencho).toString(), u"未調整"_s);
}

TEST_F(Record, FailedSaveRollsBackAllFourTables) {
    saved(8);
    // A row missing in the last table: the edit fails there and the first three are kept as stored.
    syokuin().execute(u"DELETE FROM 計算区分 WHERE 職員ID = 8"_s);
    SyokuinRecord r = InitSyokuin(8);
    r.myouji = u"変更後"_s;
    const SaveResult res = SaveSyokuin(r, false);
    EXPECT_EQ(res.outcome, SaveOutcome::Failed);
    EXPECT_FALSE(res.message.isEmpty());
    EXPECT_EQ(col(u"基本情報"_s, u"名字"_s, 8).toString(), u"山田"_s);

    // A new number that already has a row: the insert fails, nothing of it is left.
    syokuin().execute(u"INSERT INTO 家族区分 (職員ID) VALUES (12)"_s);
    SyokuinRecord n = InitSyokuin(12);
    n.myouji = u"新人"_s;
    EXPECT_EQ(SaveSyokuin(n, true).outcome, SaveOutcome::Failed);
    EXPECT_EQ(rows(12), 1);
    EXPECT_FALSE(LoadSyokuin(12));
}

TEST_F(Record, DeleteRemovesEveryRowOrNone) {
    saved(10);
    saved(11, u"佐藤"_s, u"一郎"_s);
    addNencho(10, u"未調整"_s);
    kyuyo().execute(u"INSERT INTO [給与（月次）] (職員ID, 計算月, 支給合計, 控除合計) VALUES (10, 4, 0, 0)"_s);
    EXPECT_FALSE(ExistKyuyoData(10));
    kyuyo().execute(u"INSERT INTO [給与（月次）] (職員ID, 計算月, 支給合計, 控除合計) VALUES (11, 4, 0, 500)"_s);
    EXPECT_TRUE(ExistKyuyoData(11));

    QString why;
    ASSERT_TRUE(DeleteSyokuin(10, &why)) << why.toStdString();
    EXPECT_EQ(rows(10), 0);
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM 年調 WHERE 職員ID = 10"_s).toInt(), 0);
    EXPECT_EQ(kyuyo().scalar(u"SELECT COUNT(*) FROM [給与（月次）] WHERE 職員ID = 10"_s).toInt(), 1);
    EXPECT_EQ(rows(11), 4);

    // A read-only staff database: the delete fails whole and says so.
    pelkan::dbs().DbSyokuin.close();
    pelkan::dbs().DbSyokuin = jet::Database::open(dir_.filePath(u"syokuin.mdb"_s), true);
    EXPECT_FALSE(DeleteSyokuin(11, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(rows(11), 4);
}

// The save and the delete killed at each of their commit points, the databases then read
// again: new staff rows never stand under a year-end row still 調整, and the delete takes the
// employee and his year-end row together or neither.
TEST_F(Record, KilledAtEachCommitTheStaffRowsAndTheYearEndRowAgree) {
    saved(6);
    addNencho(6, u"調整"_s);
    const auto reopen = [this] { reopenSharedDatabases(); };
    const auto mark = [this] { return kyuyo().scalar(u"SELECT 年調 FROM 年調 WHERE 職員ID = 6"_s); };
    SyokuinRecord r = *LoadSyokuin(6);
    r.telno = u"03-1234-5678"_s;
    const int saveCommits = pelkan::test::killAtEachCommit(reopen, [&] { SaveSyokuin(r, false); }, [&](int k, bool) {
        SCOPED_TRACE(k);
        if (col(u"基本情報"_s, u"自宅電話"_s, 6).toString() == r.telno) {
            EXPECT_EQ(mark().toString(), u"未調整"_s);
        }
    });
    EXPECT_EQ(col(u"基本情報"_s, u"自宅電話"_s, 6).toString(), r.telno);
    EXPECT_GE(saveCommits, 1);

    kyuyo().execute(u"UPDATE 年調 SET 年調 = '調整' WHERE 職員ID = 6"_s);
    const int deleteCommits = pelkan::test::killAtEachCommit(reopen, [] { DeleteSyokuin(6); }, [&](int k, bool) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rows(6) == 0, mark().isNull());
    });
    EXPECT_EQ(rows(6), 0);
    EXPECT_GE(deleteCommits, 1);
}

TEST_F(Record, IdsAndSameNames) {
    EXPECT_EQ(ParseSyokuinId(u"１２３"_s), 123);
    EXPECT_EQ(ParseSyokuinId(u" 45 "_s), 45);
    EXPECT_EQ(ParseSyokuinId(u"12a"_s), std::nullopt);
    EXPECT_EQ(ParseSyokuinId(u""_s), std::nullopt);
    EXPECT_EQ(ParseSyokuinId(u"99999999999"_s), std::nullopt);
    saved(1, u"田中"_s, u"一"_s);
    EXPECT_TRUE(ExistsSameName(u"田中"_s, u"一"_s, 2));
    EXPECT_FALSE(ExistsSameName(u"田中"_s, u"一"_s, 1));
    EXPECT_FALSE(ExistsSameName(u"田中'"_s, u"一"_s, 2));
}

TEST_F(Record, NameListMatchesLiterally) {
    saved(1, u"青木"_s, u"一"_s);
    saved(2, u"石井"_s, u"二"_s);
    saved(3, u"上田"_s, u"三"_s);
    syokuin().execute(u"UPDATE 基本情報 SET ﾌﾘｶﾞﾅ = 'ｱｵｷ', 所属名 = '総務', 配属名 = '本社' WHERE 職員ID = 1"_s);
    syokuin().execute(u"UPDATE 基本情報 SET ﾌﾘｶﾞﾅ = '*ｲｼｲ', 所属名 = '総務', 配属名 = '支店' WHERE 職員ID = 2"_s);
    syokuin().execute(u"UPDATE 基本情報 SET ﾌﾘｶﾞﾅ = Null, 所属名 = '営業' WHERE 職員ID = 3"_s);
    const auto ids = [](const QList<pelkan::NameEntry>& l) {
        QList<qint32> out;
        for (const auto& e : l) out << e.id;
        return out;
    };
    EXPECT_EQ(ids(FillNameList({})), (QList<qint32>{1, 2, 3}));
    EXPECT_EQ(FillNameList({}).front().text, u"青木　一"_s);
    EXPECT_EQ(ids(FillNameList({u""_s, {}, {}})), (QList<qint32>{1, 2}));
    EXPECT_EQ(ids(FillNameList({u"ｱ"_s, u"営業"_s, {}})), (QList<qint32>{1}));
    EXPECT_EQ(ids(FillNameList({u"*"_s, {}, {}})), (QList<qint32>{2}));
    EXPECT_EQ(ids(FillNameList({u"?"_s, {}, {}})), (QList<qint32>{}));
    EXPECT_EQ(ids(FillNameList({std::nullopt, u"総務"_s, {}})), (QList<qint32>{1, 2}));
    EXPECT_EQ(ids(FillNameList({std::nullopt, u"総務"_s, u"支店"_s})), (QList<qint32>{2}));
    EXPECT_EQ(ids(FillNameList({std::nullopt, u"総*"_s, {}})), (QList<qint32>{}));
}

}  // namespace

// Two clerks with one employee on their screens: the second save finds the first one's record,
// writes nothing and gives it back, in either order; saved over it knowingly, the record is hers.
TEST_F(Record, TheSecondSaveOfOneEmployeeFindsTheFirstOnesRecord) {
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A then B" : "B then A");
        syokuin().execute(u"DELETE FROM [基本情報] WHERE 職員ID = 7"_s);
        for (const QString& t : {u"本人区分"_s, u"家族区分"_s, u"計算区分"_s})
            syokuin().execute(u"DELETE FROM ["_s + t + u"] WHERE 職員ID = 7"_s);
        saved(7);
        const SyokuinRows loaded = ReadSyokuinRows(7);
        const std::optional<SyokuinRecord> shown = SyokuinOf(loaded, 7);
        ASSERT_TRUE(shown);
        SyokuinRecord a = *shown, b = *shown;
        a.telno = u"03-1111-1111"_s;  // A: the telephone
        b.jusyo1 = u"東京都港区"_s;   // B: the address
        const SyokuinRecord& first = aFirst ? a : b;
        const SyokuinRecord& second = aFirst ? b : a;
        ASSERT_EQ(SaveSyokuin(first, false, staffProfile(StaffVersion::R2), &loaded).outcome, SaveOutcome::Saved);
        const SaveResult res = SaveSyokuin(second, false, staffProfile(StaffVersion::R2), &loaded);
        ASSERT_EQ(res.outcome, SaveOutcome::OtherClerk);
        ASSERT_TRUE(res.stored);
        EXPECT_EQ(res.stored->telno, first.telno);
        EXPECT_EQ(res.stored->jusyo1, first.jusyo1);
        EXPECT_EQ(LoadSyokuin(7), res.stored);  // nothing of the second written
        // Kept over the record she has now been told of: hers stands whole.
        const SaveResult again = SaveSyokuin(second, false, staffProfile(StaffVersion::R2), &res.storedRows);
        ASSERT_EQ(again.outcome, SaveOutcome::Saved);
        EXPECT_EQ(again.stored, LoadSyokuin(7));
        EXPECT_EQ(LoadSyokuin(7)->telno, second.telno);
        EXPECT_EQ(LoadSyokuin(7)->jusyo1, second.jusyo1);
    }
}
