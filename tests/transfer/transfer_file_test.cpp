// The transfer data file byte for byte: the expected records are put together here field by
// field from the record layouts, independently of the writer.
#include "transfer_fixture.h"

#include "platform/shell/Paths.h"
#include "platform/text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

using namespace pelkan::transfer;
using transfer_test::TransferDb;

namespace {

// Qt's own encoder does the conversion to code page 932, in which a half-width kana takes one byte
// and a kanji two. Widths in this file therefore have to be counted on the encoded bytes, not on
// the characters of the QString.
QByteArray sjis(const QString& s) {
    QStringEncoder enc("windows-31j");
    return enc.encode(s);
}
// Encodes first and pads afterwards, so the width is in bytes. The last argument lets
// leftJustified also cut a value that is too long, which keeps an expected record at 120 bytes;
// the cut is by plain bytes and may split a letter from its mark, so pass text that fits or that
// was already cut between letters.
QByteArray pad(const QString& s, int width) { return sjis(s).leftJustified(width, ' ', true); }
QByteArray sp(int n) { return QByteArray(n, ' '); }

// The widths add up to 120: 1 + 2 + 1 + 10 + 40 + 4 + 4 + 15 + 3 + 15 + 1 + 7 + 17. The consignor
// name therefore starts at 1-based position 15, which the header cases further down rely on. Code,
// bank, branch and account are fixed here and must agree with what the fixture's consignor()
// gives.
QByteArray header(const char* type, const char* mmdd) {
    return QByteArray("1") + type + "0" + "0000000123" + pad(u"ﾍﾟﾙｶﾝｼﾖｳｼﾞ"_qs, 40) + mmdd + "0001" + sp(15) + "100"
           + sp(15) + "1" + "1234567" + sp(17);
}
// The widths are 1 + 4 + 15 + 3 + 15 + 4 + 1 + 7 + 30 + 10 + 1 + 10 + 10 + 1 + 8 = 120. Counted
// from 0, the bank kana starts at byte 5, the branch kana at 23 and the employee's reading at 50;
// the tests below use these offsets with mid(). The const char* arguments are not padded, so they
// must be given at their full width.
QByteArray data(const char* bank, const QString& kana, const char* branch, const QString& branchKana,
                const char* kind, const char* kouza, const QString& name, const char* amount, const char* id) {
    return QByteArray("2") + bank + pad(kana, 15) + branch + pad(branchKana, 15) + sp(4) + kind + kouza + pad(name, 30)
           + amount + "0" + id + "0000000000" + sp(1) + sp(8);
}
// The count must come as six digits and the total as twelve: 1 + 6 + 12 + 101 = 120.
QByteArray trailer(const char* count, const char* total) { return QByteArray("8") + count + total + sp(101); }
QByteArray endRecord() { return QByteArray("9") + sp(119); }

// A file that cannot be opened gives an empty array, so a missing file shows up as a failed
// comparison with the expected bytes and not as an error of its own.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(TransferDb, SalaryMonthMatchesTheLayoutByteForByte) {
    // An old, longer file of the same name must leave no byte behind.
    const QString path = dir().filePath(u"FURIKOMI.DAT"_qs);
    {
        // The inner block closes the file before the writer runs. Without it the 5000 bytes could
        // still sit in QFile's buffer and be written after the new content.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    // The month of the rows is taken from the transfer date: 25 May selects month 5, and the
    // header carries the date as 0525.
    const TransferFile f = build(KindSalary, QDate(2026, 5, 25));
    WriteFurikomiFile(path, f);

    const QByteArray expected =
        header("11", "0525")
        + data("0123", u"ｴｰﾋﾞｰｼｰ"_qs, "045", u"ｴｷﾏｴ"_qs, "2", "7654321", u"ｽｽﾞｷ ﾊﾅｺ"_qs, "0000000001", "0000000007")
        + data("0123", u"ｴｰﾋﾞｰｼｰ"_qs, "045", u"ｴｷﾏｴ"_qs, "1", "0000001", u"ｻﾄｳ ｲﾁﾛｳ"_qs, "0009999999", "0000000300")
        + data("0001", u"ﾐｽﾞﾎ"_qs, "100", u"ﾎﾝﾃﾝ"_qs, "1", "0000123", u"ﾔﾏﾀﾞ ﾀﾛｳ"_qs, "0000250000", "0000012345")
        + trailer("000003", "000010250000") + endRecord();
    const QByteArray written = readAll(path);
    // Three data records plus header, trailer and end record: 6 * 120 = 720 bytes, with no line
    // ends between the records.
    EXPECT_EQ(written.size(), 120 * (3 + 3));
    // Comparing record by record first makes a failure name the record that differs. The
    // comparison of the whole file below also catches extra bytes after the last expected record.
    for (int r = 0; r < expected.size() / 120; ++r)
        EXPECT_EQ(written.mid(r * 120, 120), expected.mid(r * 120, 120)) << "record " << r + 1;
    EXPECT_EQ(written, expected);
    // 1 + 9999999 + 250000 = 10250000, the same sum as in the trailer.
    EXPECT_EQ(f.total, 10250000);
    // The half-width kana are single bytes of code page 932 (ﾔ = 0xD4).
    EXPECT_EQ(quint8(written.at(3 * 120 + 50)), 0xD4);
    // A build without findings must not open the error list for the user. The size check beside it
    // passes for an empty list as well as for one that does not exist, since QFile reports 0 for
    // both.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(QFile(ginkoLogPath()).size(), 0);
    EXPECT_FALSE(ginkoLogPath().startsWith(QDir(pelkan::shell::programFolder()).path() + u'/'));
    // Nothing but the file itself is left in the folder (no working copy).
    EXPECT_EQ(QDir(dir().path()).entryList({u"FURIKOMI*"_qs}, QDir::Files), QStringList{u"FURIKOMI.DAT"_qs});
}

TEST_F(TransferDb, BonusReadsTheBonusRowsOfTheTransferMonth) {
    // The kind decides both the table that is read and the type code in the header, 12 here
    // against 11 for salary. One row qualifies for June, which gives four records, or 4 * 120 =
    // 480 bytes.
    const TransferFile f = build(KindBonus, QDate(2026, 6, 10));
    const QByteArray expected =
        header("12", "0610")
        + data("0123", u"ｴｰﾋﾞｰｼｰ"_qs, "045", u"ｴｷﾏｴ"_qs, "2", "7654321", u"ｽｽﾞｷ ﾊﾅｺ"_qs, "0000500000", "0000000007")
        + trailer("000001", "000000500000") + endRecord();
    EXPECT_EQ(f.bytes(), expected);
    EXPECT_EQ(f.bytes().size(), 480);
}

TEST_F(TransferDb, OnlyPositiveTransfersOfTheMonthAreRead) {
    // Zero, a negative amount and Null are added beside the three rows the fixture already has for
    // May. If one of them were read, the count would rise above 3, and a negative one would also
    // lower the total.
    pay(u"給与（月次）"_qs, 8, 5, 0);
    pay(u"給与（月次）"_qs, 9, 5, -500);
    pay(u"給与（月次）"_qs, 10, 5, QVariant());
    // The reading step is checked alone first and then through build(), so the trailer's count and
    // sum are shown to come from the same rows.
    const TransferMonth m = ReadTransferMonth(kyuyo(), KindSalary, 5);
    ASSERT_EQ(m.count(), 3);
    EXPECT_EQ(m.rows.first().id, 7);
    EXPECT_EQ(m.total(), 10250000);
    const TransferFile f = build(KindSalary, QDate(2026, 5, 25));
    EXPECT_EQ(f.trailer, trailer("000003", "000010250000"));
    EXPECT_EQ(f.total, m.total());
}

// Each row that could send money to a wrong account is refused: listed with the employee, and
// no file while any finding remains.
TEST_F(TransferDb, RefusedRowsAreListedAndNoFileIsWritten) {
    // The line is the full text expected in the error list, including the level word and the
    // spaces after it. The message shown to the user is derived from it below.
    struct Case {
        const char* what;
        std::function<void(TransferDb&)> arrange;
        QString line;
    };
    const QList<Case> cases{
        {"no staff row", [](TransferDb& t) { t.pay(u"給与（月次）"_qs, 55, 5, 1000); },
         u"ERROR    55の職員データが見つかりませんでした｡ "_qs},
        {"no bank row",
         [](TransferDb& t) { t.syokuin().execute(u"UPDATE [基本情報] SET [振込銀行名] = 'なし銀行' WHERE [職員ID] = 7"_qs); },
         u"ERROR    ｽｽﾞｷ ﾊﾅｺさんの銀行マスタが見つかりませんでした｡（職員ID 7 鈴木　花子）"_qs},
        {"bank code of three digits",
         [](TransferDb& t) { t.kihon().execute(u"UPDATE [銀行マスター] SET [本店コード] = '012' WHERE [銀行ID] = 1"_qs); },
         u"ERROR    みずほ銀行 本店の銀行コードが4桁になっていません｡（職員ID 12345 山田　太郎）"_qs},
        {"branch code with a letter",
         [](TransferDb& t) { t.kihon().execute(u"UPDATE [銀行マスター] SET [支店コード] = '1A0' WHERE [銀行ID] = 1"_qs); },
         u"ERROR    みずほ銀行 本店の支店コードが3桁になっていません｡（職員ID 12345 山田　太郎）"_qs},
        {"account of eight digits",
         [](TransferDb& t) { t.syokuin().execute(u"UPDATE [基本情報] SET [振込口座番号] = '12345678' WHERE [職員ID] = 300"_qs); },
         u"ERROR    300 佐藤　一郎の口座番号が7桁以内の数字になっていません｡"_qs},
        {"account with a hyphen",
         [](TransferDb& t) { t.syokuin().execute(u"UPDATE [基本情報] SET [振込口座番号] = '123-45' WHERE [職員ID] = 300"_qs); },
         u"ERROR    300 佐藤　一郎の口座番号が7桁以内の数字になっていません｡"_qs},
        {"unknown deposit kind",
         [](TransferDb& t) { t.syokuin().execute(u"UPDATE [基本情報] SET [預金種別] = 2 WHERE [職員ID] = 7"_qs); },
         u"ERROR    7 鈴木　花子の預金種別が普通・当座のどちらでもありません｡"_qs},
        {"empty deposit kind",
         [](TransferDb& t) { t.syokuin().execute(u"UPDATE [基本情報] SET [預金種別] = Null WHERE [職員ID] = 7"_qs); },
         u"ERROR    7 鈴木　花子の預金種別が普通・当座のどちらでもありません｡"_qs},
        // Without a name the reading names him.
        {"no name",
         [](TransferDb& t) {
             // The missing name is not a finding in itself. The bad account number set next
             // provokes one, whose text then shows that the reading stands in for the name.
             t.syokuin().execute(u"UPDATE [基本情報] SET [名字] = Null, [名前] = '' WHERE [職員ID] = 300"_qs);
             t.syokuin().execute(u"UPDATE [基本情報] SET [振込口座番号] = '1234567X' WHERE [職員ID] = 300"_qs);
         },
         u"ERROR    300 ｻﾄｳ ｲﾁﾛｳの口座番号が7桁以内の数字になっていません｡"_qs},
        {"reading outside code page 932",
         [](TransferDb& t) { t.syokuin().execute(u"UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = 'ｶﾌｪé' WHERE [職員ID] = 7"_qs); },
         u"ERROR    7 鈴木　花子のフリガナに使えない文字(U+00E9)があります｡"_qs},
        {"branch kana outside code page 932",
         [](TransferDb& t) { t.kihon().execute(u"UPDATE [銀行マスター] SET [支店フリガナ] = 'ﾎﾝ€' WHERE [銀行ID] = 1"_qs); },
         u"ERROR    みずほ銀行 本店の支店フリガナに使えない文字(U+20AC)があります｡（職員ID 12345 山田　太郎）"_qs},
    };
    for (const Case& c : cases) {
        // Starts again from the fixture's data, so that a change made by an earlier case cannot
        // add a second finding and the list can be compared as a whole with a single line.
        reset();
        const QString path = dir().filePath(u"KEEP.DAT"_qs);
        {
            // A file from an earlier run lies at the target. It has to survive a refusal
            // unchanged, which the last check of the loop reads back.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        c.arrange(*this);
        try {
            // The argument is evaluated first, so when build() throws, the writer is never entered
            // and the old file is not touched.
            WriteFurikomiFile(path, build(KindSalary, QDate(2026, 5, 25)));
            ADD_FAILURE() << c.what << ": the file was written";
        } catch (const TransferError& e) {
            // The clerk is told which employee and field, and where the whole list lies.
            EXPECT_EQ(e.title(), u"エラー"_qs) << c.what;
            // mid(9) drops "ERROR" and the four spaces after it, 5 + 4 characters; the rest of the
            // list line is quoted in the message as it stands, even with a space at its end.
            EXPECT_EQ(e.message(), u"データレコードの作成に失敗しました．\r\n\r\n"_qs + c.line.mid(9) +
                                       u"\r\n\r\n一覧は次のファイルにあります．\r\n"_qs + ginkoLogPath())
                << c.what;
        }
        const QStringList lines = pelkan::text::readCp932Lines(ginkoLogPath());
        EXPECT_EQ(lines, QStringList{c.line}) << c.what;
        EXPECT_EQ(opened, QStringList{ginkoLogPath()}) << c.what;
        EXPECT_EQ(readAll(path), "old") << c.what;
    }
}

TEST_F(TransferDb, EveryRowIsCheckedSoTheListShowsAllFindings) {
    // The row for 55 is added last, yet its finding is expected before that of 12345: the findings
    // follow the employee numbers, not the order of insertion. The build must go on past the first
    // bad row for the second line to appear.
    pay(u"給与（月次）"_qs, 55, 5, 1000);
    syokuin().execute(u"UPDATE [基本情報] SET [預金種別] = 3 WHERE [職員ID] = 12345"_qs);
    EXPECT_THROW(build(KindSalary, QDate(2026, 5, 25)), TransferError);
    EXPECT_EQ(pelkan::text::readCp932Lines(ginkoLogPath()),
              (QStringList{u"ERROR    55の職員データが見つかりませんでした｡ "_qs,
                           u"ERROR    12345 山田　太郎の預金種別が普通・当座のどちらでもありません｡"_qs}));
    // A following clean build empties the list.
    syokuin().execute(u"UPDATE [基本情報] SET [預金種別] = 0 WHERE [職員ID] = 12345"_qs);
    // Both faults are repaired, the kind by setting it to 0, which is an accepted value, and the
    // row without staff data by deleting it. The list must then be emptied, or the user would read
    // findings that no longer hold.
    kyuyo().execute(u"DELETE FROM [給与（月次）] WHERE [職員ID] = 55"_qs);
    build(KindSalary, QDate(2026, 5, 25));
    EXPECT_EQ(QFile(ginkoLogPath()).size(), 0);
}

// What users type into the readings, the bank master and the consignor name: each value is
// either refused, naming the employee (or bank and employee) and the field, or written as the
// exact half-width bytes the bank reads.
TEST_F(TransferDb, AwkwardValuesAreRefusedOrWrittenAsTheBanksBytes) {
    // The members after the line have defaults, so a refused case can stop at its line, while a
    // written one leaves the line empty and goes on with position and bytes. The settings come
    // last because few cases change them.
    struct Case {
        const char* what;
        const char* sql;       // run on the database of the table it names
        QString line;          // the error list's line; empty: the file is built
        int record = 0, from = 0;  // else: the record (0 the header, 1 the first data record) and
        QByteArray bytes = {};     // the bytes from that 1-based position
        DepositSettings d = consignor();
    };
    DepositSettings wideName = consignor();
    wideName.itakuName = u"ペルカンショウジ（カ"_qs;
    DepositSettings spacedName = consignor();
    spacedName.itakuName = u"　 ﾍﾟﾙｶﾝ"_qs;
    DepositSettings lowerName = consignor();
    lowerName.itakuName = u"pelkan ｼｮｳｼﾞ"_qs;
    const QList<Case> cases{
        {"empty account", "UPDATE [基本情報] SET [振込口座番号] = Null WHERE [職員ID] = 300",
         u"ERROR    300 佐藤　一郎の口座番号が入力されていません｡"_qs},
        {"blank account", "UPDATE [基本情報] SET [振込口座番号] = '   ' WHERE [職員ID] = 300",
         u"ERROR    300 佐藤　一郎の口座番号が入力されていません｡"_qs},
        {"empty reading", "UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = Null WHERE [職員ID] = 300",
         u"ERROR    300 佐藤　一郎のフリガナが入力されていません｡"_qs},
        {"blank reading", "UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = '　 ' WHERE [職員ID] = 300",
         u"ERROR    300 佐藤　一郎のフリガナが入力されていません｡"_qs},
        {"empty bank kana", "UPDATE [銀行マスター] SET [本店フリガナ] = Null WHERE [銀行ID] = 1",
         u"ERROR    みずほ銀行 本店の本店フリガナが入力されていません｡（職員ID 12345 山田　太郎）"_qs},
        {"blank branch kana", "UPDATE [銀行マスター] SET [支店フリガナ] = ' ' WHERE [銀行ID] = 1",
         u"ERROR    みずほ銀行 本店の支店フリガナが入力されていません｡（職員ID 12345 山田　太郎）"_qs},
        {"kanji reading", "UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = '鈴木 花子' WHERE [職員ID] = 7",
         u"ERROR    7 鈴木　花子のフリガナに使えない文字「鈴」があります｡"_qs},
        {"middle dot in a reading", "UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = 'ｽｽﾞｷ・ﾊﾅｺ' WHERE [職員ID] = 7",
         u"ERROR    7 鈴木　花子のフリガナに使えない文字「・」があります｡"_qs},
        {"kanji branch kana", "UPDATE [銀行マスター] SET [支店フリガナ] = '本店' WHERE [銀行ID] = 1",
         u"ERROR    みずほ銀行 本店の支店フリガナに使えない文字「本」があります｡（職員ID 12345 山田　太郎）"_qs},
        {"full-width katakana reading", "UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = 'スズキ　ハナコ' WHERE [職員ID] = 7", {}, 1, 51,
         "\xBD\xBD\xDE\xB7\x20\xCA\xC5\xBA" + sp(22)},
        {"hiragana reading", "UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = 'すずき はなこ' WHERE [職員ID] = 7", {}, 1, 51,
         "\xBD\xBD\xDE\xB7\x20\xCA\xC5\xBA" + sp(22)},
        {"small kana", "UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = 'キョウコ ｼｮｳ' WHERE [職員ID] = 7", {}, 1, 51,
         "\xB7\xD6\xB3\xBA\x20\xBC\xD6\xB3" + sp(22)},
        {"lower-case letters", "UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = 'ｽｽﾞｷ hanako' WHERE [職員ID] = 7", {}, 1, 51,
         "\xBD\xBD\xDE\xB7 HANAKO" + sp(19)},
        {"full-width bank kana", "UPDATE [銀行マスター] SET [本店フリガナ] = 'エービーシー' WHERE [銀行ID] = 2", {}, 1, 6,
         "\xB4\xB0\xCB\xDE\xB0\xBC\xB0" + sp(8)},
        // A reading is written from its first letter: spaces before it would move it in its field.
        {"spaces before a reading", "UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = '　 ｽｽﾞｷ ﾊﾅｺ' WHERE [職員ID] = 7", {}, 1, 51,
         "\xBD\xBD\xDE\xB7\x20\xCA\xC5\xBA" + sp(22)},
        {"spaces before a bank kana", "UPDATE [銀行マスター] SET [本店フリガナ] = '  ｴｰﾋﾞｰｼｰ' WHERE [銀行ID] = 2", {}, 1, 6,
         "\xB4\xB0\xCB\xDE\xB0\xBC\xB0" + sp(8)},
        {"spaces before a branch kana", "UPDATE [銀行マスター] SET [支店フリガナ] = '　ｴｷﾏｴ' WHERE [銀行ID] = 2", {}, 1, 24,
         "\xB4\xB7\xCF\xB4" + sp(11)},
        {"spaces before the consignor name", nullptr, {}, 0, 15, "\xCD\xDF\xD9\xB6\xDD" + sp(35), spacedName},
        {"full-width consignor name", nullptr, {}, 0, 15,
         "\xCD\xDF\xD9\xB6\xDD\xBC\xD6\xB3\xBC\xDE(\xB6" + sp(28), wideName},
        {"lower-case consignor name", nullptr, {}, 0, 15, "PELKAN \xBC\xD6\xB3\xBC\xDE" + sp(28), lowerName},
    };
    for (const Case& c : cases) {
        reset();
        // The consignor cases have no statement, as their change lies in the settings passed to
        // build().
        if (c.sql) {
            const QString sql = QString::fromUtf8(c.sql);
            (sql.contains(u"銀行マスター"_qs) ? kihon() : syokuin()).execute(sql);
        }
        if (c.line.isEmpty()) {
            const TransferFile f = build(KindSalary, QDate(2026, 5, 25), c.d);
            // The first data record belongs to employee 7, who is paid through bank 2; that is why
            // the written cases change these two rows.
            const QByteArray record = c.record == 0 ? f.header : f.data.at(c.record - 1);
            // The position is 1-based and mid() counts from 0. Both sides are turned into hex so
            // that a failure shows readable byte values and not raw kana bytes.
            EXPECT_EQ(record.mid(c.from - 1, c.bytes.size()).toHex(' '), c.bytes.toHex(' ')) << c.what;
            EXPECT_EQ(record.size(), RecordSize) << c.what;
            EXPECT_TRUE(opened.isEmpty()) << c.what;
            continue;
        }
        EXPECT_THROW(build(KindSalary, QDate(2026, 5, 25), c.d), TransferError) << c.what;
        EXPECT_EQ(pelkan::text::readCp932Lines(ginkoLogPath()), QStringList{c.line}) << c.what;
    }
    // A consignor name the banks cannot read stops the header, naming the field and character.
    DepositSettings kanji = consignor();
    kanji.itakuName = u"ペルカン商事"_qs;
    try {
        build(KindSalary, QDate(2026, 5, 25), kanji);
        ADD_FAILURE() << "built";
    } catch (const TransferError& e) {
        EXPECT_EQ(e.message(), u"委託者名に使えない文字「商」があります．"_qs);
    }
}

TEST_F(TransferDb, AMonthWithoutTransfersIsADataError) {
    try {
        build(KindSalary, QDate(2026, 7, 25));
        ADD_FAILURE() << "built";
    } catch (const TransferError& e) {
        EXPECT_EQ(e.title(), u"データエラー"_qs);
        EXPECT_EQ(e.message(), u"振込データは存在しませんでした．"_qs);
        // The user is then told that the data records failed.
        ASSERT_EQ(e.boxes().size(), 2);
        EXPECT_EQ(e.boxes()[1], std::make_pair(u"エラー"_qs, u"データレコードの作成に失敗しました．"_qs));
    }
    EXPECT_TRUE(opened.isEmpty());
}

// The trailer's fields are six and twelve digits wide; what does not fit is refused, never cut.
TEST_F(TransferDb, AmountsBeyondTheirFieldsAreRefused) {
    TransferMonth big;
    // The rows are put together by hand, so no payment table is needed, and the same employee may
    // occur many times. The error text gives the sum: 101 * 9999999999 = 1009999999899, thirteen
    // digits. Each amount fits its own field, so the total alone causes the refusal.
    for (int i = 0; i < 101; ++i) big.rows.append({7, MaxAmount});
    EXPECT_THROW(MakeFurikomiData(KindSalary, consignor(), QDate(2026, 5, 25), big, syokuin(), kihon()), TransferError);
    EXPECT_EQ(pelkan::text::readCp932Lines(ginkoLogPath()),
              QStringList{u"ERROR    1009999999899円は合計金額の12桁を超えています｡"_qs});

    TransferMonth fits;
    // One row fewer gives 100 * 9999999999 = 999999999900, exactly twelve digits, the largest
    // total that equal rows of this amount can reach.
    for (int i = 0; i < 100; ++i) fits.rows.append({7, MaxAmount});
    const TransferFile f = MakeFurikomiData(KindSalary, consignor(), QDate(2026, 5, 25), fits, syokuin(), kihon());
    EXPECT_EQ(f.trailer, trailer("000100", "999999999900"));

    // One above the limit is 10000000000, eleven digits for a field of ten. This is a finding on
    // the row, so it names the employee, unlike the total's.
    TransferMonth one{KindSalary, 5, {{7, MaxAmount + 1}}};
    EXPECT_THROW(MakeFurikomiData(KindSalary, consignor(), QDate(2026, 5, 25), one, syokuin(), kihon()), TransferError);
    EXPECT_EQ(pelkan::text::readCp932Lines(ginkoLogPath()), QStringList{u"ERROR    7 鈴木　花子の振込額が10桁を超えています｡"_qs});
}

TEST(TransferRecords, HeaderFieldsAndRefusals) {
    // The consignor code 123 is filled with zeros to ten digits, and an empty name is accepted and
    // becomes 40 spaces. The other codes get no such filling: a bank code of 009 is refused in the
    // cases below.
    DepositSettings d{u"123"_qs, QString(), u"0009"_qs, u"001"_qs, 4, u"0000042"_qs};
    const QByteArray h = MakeHeaderRecord(KindSalary, d, QDate(2026, 1, 5));
    EXPECT_EQ(h, QByteArray("1110") + "0000000123" + sp(40) + "0105" + "0009" + sp(15) + "001" + sp(15) + "4"
                     + "0000042" + sp(17));
    struct Case {
        const char* what;
        std::function<void(DepositSettings&)> change;
    };
    const QList<Case> bad{
        {"code with a letter", [](DepositSettings& x) { x.itakuCode = u"12A"_qs; }},
        {"code of eleven digits", [](DepositSettings& x) { x.itakuCode = u"12345678901"_qs; }},
        {"bank code of three digits", [](DepositSettings& x) { x.bankCode = u"009"_qs; }},
        {"branch code of four digits", [](DepositSettings& x) { x.branchCode = u"0010"_qs; }},
        {"account of six digits", [](DepositSettings& x) { x.kouzaNo = u"123456"_qs; }},
        {"no account kind", [](DepositSettings& x) { x.kouzaKind = 0; }},
        {"name outside code page 932", [](DepositSettings& x) { x.itakuName = u"ｶﾌｪé"_qs; }},
    };
    for (const Case& c : bad) {
        // Each case works on a fresh copy of settings known to be accepted, so the one changed
        // member is what causes the refusal.
        DepositSettings x = d;
        c.change(x);
        EXPECT_THROW(MakeHeaderRecord(KindSalary, x, QDate(2026, 1, 5)), TransferError) << c.what;
    }
}

// A reading longer than its 30 bytes is cut between letters, never between a letter and its
// voiced mark; the file is written and the list names every reading cut.
TEST_F(TransferDb, LongReadingsAreCutBetweenLettersAndListed) {
    // Thirty letters of one byte each fill the field exactly. The last is ﾎ, which can carry
    // either mark, so adding one makes 31 bytes whose cut would fall between the letter and its
    // mark; the letter is then dropped as well and 29 remain, followed by one space.
    const QString letters30 = u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎ"_qs;
    struct Case {
        const char* what;
        QString reading;
        QString kept;  // what the field holds; the list names the reading unless it is whole
    };
    const QList<Case> cases{
        {"31 bytes, the mark last", letters30 + u"ﾞ"_qs, letters30.left(29)},
        {"31 bytes, a semi-voiced mark last", letters30 + u"ﾟ"_qs, letters30.left(29)},
        {"31 letters", letters30 + u"ﾏ"_qs, letters30},
        {"30 bytes with the mark last", letters30.left(29) + u"ﾞ"_qs, letters30.left(29) + u"ﾞ"_qs},
        {"30 letters", letters30, letters30},
    };
    for (const Case& c : cases) {
        reset();
        syokuin().execute(u"UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = ? WHERE [職員ID] = 7"_qs, {c.reading});
        const TransferFile f = build(KindSalary, QDate(2026, 5, 25));
        ASSERT_EQ(f.data.size(), 3) << c.what;
        EXPECT_EQ(f.data.at(0).mid(50, 30), pad(c.kept, 30)) << c.what;
        // Whether a finding is expected follows from the case itself: it is expected when the
        // field does not hold the whole reading. The case of 29 letters and a mark is exactly 30
        // bytes and must pass without one.
        const bool cut = c.kept != c.reading;
        const QString line = u"ERROR    7 鈴木　花子のフリガナは30バイトに収まらないため「"_qs + c.kept + u"」と書きました｡"_qs;
        EXPECT_EQ(pelkan::text::readCp932Lines(ginkoLogPath()), cut ? QStringList{line} : QStringList{}) << c.what;
        // A cut reading does not stop the build. The finding travels with the returned file, and
        // the list is still opened so that the user sees what was shortened.
        EXPECT_EQ(f.findings.size(), cut ? 1 : 0) << c.what;
        EXPECT_EQ(opened.size(), cut ? 1 : 0) << c.what;
    }
}

// A bank's fault or cut reading is told for every employee paid through it, each by his number
// and name, in the order of the month's rows.
TEST_F(TransferDb, ABanksFindingIsToldForEachOfItsEmployees) {
    // The fifteenth character is ﾃ and the one after it is ﾝ, not a voiced mark, so the field can
    // be filled to its last byte and left(15) is the expected text.
    const QString long16 = u"ｴｰﾋﾞｰｼｰｷﾞﾝｺｳﾎﾝﾃﾝﾏｴ"_qs;  // 16 bytes: its field keeps 15
    // Each employee's line names the bank as his own row has it.
    const QString seven = u"ERROR    　ａｂｃ銀行 駅前支店 の"_qs, three = u"ERROR    ABC銀行 駅前支店の"_qs;
    struct Case {
        const char* what;
        QString set;  // the change to the bank that employees 7 and 300 share
        QVariant value;
        bool written;
        QStringList lines;
    };
    const QList<Case> cases{
        {"a bank code of three digits", u"[本店コード]"_qs, u"012"_qs, false,
         {seven + u"銀行コードが4桁になっていません｡（職員ID 7 鈴木　花子）"_qs,
          three + u"銀行コードが4桁になっていません｡（職員ID 300 佐藤　一郎）"_qs}},
        {"a blank branch reading", u"[支店フリガナ]"_qs, u" "_qs, false,
         {seven + u"支店フリガナが入力されていません｡（職員ID 7 鈴木　花子）"_qs,
          three + u"支店フリガナが入力されていません｡（職員ID 300 佐藤　一郎）"_qs}},
        {"a bank reading cut to its field", u"[本店フリガナ]"_qs, long16, true,
         {seven + u"本店フリガナは15バイトに収まらないため「"_qs + long16.left(15) + u"」と書きました｡（職員ID 7 鈴木　花子）"_qs,
          three + u"本店フリガナは15バイトに収まらないため「"_qs + long16.left(15) +
              u"」と書きました｡（職員ID 300 佐藤　一郎）"_qs}},
    };
    for (const Case& c : cases) {
        reset();
        // A column name cannot be bound as a parameter, so it is put into the text with arg(),
        // while the value is bound.
        kihon().execute(u"UPDATE [銀行マスター] SET %1 = ? WHERE [銀行ID] = 2"_qs.arg(c.set), {c.value});
        try {
            const TransferFile f = build(KindSalary, QDate(2026, 5, 25));
            // The flag tells which way the case must end: reaching this line when a refusal was
            // expected fails, and so does landing in the catch when a file was expected. The list
            // is compared after both ways.
            EXPECT_TRUE(c.written) << c.what;
            ASSERT_EQ(f.data.size(), 3) << c.what;
            // Records 0 and 1 are employees 7 and 300, who share the bank. The third is paid
            // through another and keeps its own kana.
            for (int r : {0, 1}) EXPECT_EQ(f.data.at(r).mid(5, 15), pad(long16.left(15), 15)) << c.what;
        } catch (const TransferError&) {
            EXPECT_FALSE(c.written) << c.what;
        }
        EXPECT_EQ(pelkan::text::readCp932Lines(ginkoLogPath()), c.lines) << c.what;
    }
}

TEST(TransferRecords, TextFieldsCutAtWholeCharacters) {
    struct Case {
        QString value;
        int width;
        QByteArray expected;
    };
    // Widths are in bytes. 漢字か at width 5 keeps two characters of two bytes, and the odd byte
    // becomes a space. In ｶﾞｷﾞ at width 3 the letter ｷ would still fit, but its mark would not, so
    // both go. A null string gives a field of spaces.
    const QList<Case> cases{
        {u"ｱｲｳ"_qs, 5, sjis(u"ｱｲｳ"_qs) + "  "},
        {u"ABCDEFG"_qs, 4, "ABCD"},
        {u"漢字か"_qs, 5, sjis(u"漢字"_qs) + " "},  // the third character would be split
        {u"ｶﾞｷﾞ"_qs, 3, sjis(u"ｶﾞ"_qs) + " "},     // a letter keeps its mark
        {u"ﾎﾟﾝﾎﾟ"_qs, 4, sjis(u"ﾎﾟﾝ"_qs) + " "},
        {QString(), 3, "   "},
    };
    for (const Case& c : cases) EXPECT_EQ(textField(c.value, c.width), c.expected) << c.value.toStdString();
    EXPECT_EQ(zeroField(42, 7), "0000042");
    // The length must match exactly and the characters must be ASCII digits. Full-width digits
    // also count as digits in Unicode, so a check by character class alone would let them through
    // to the record.
    EXPECT_TRUE(IsDigits(u"0123"_qs, 4));
    EXPECT_FALSE(IsDigits(u"012 "_qs, 4));
    EXPECT_FALSE(IsDigits(u"０１２３"_qs, 4));
}

TEST_F(TransferDb, AFailedWriteLeavesNoWorkingFile) {
    const QString target = dir().filePath(u"out"_qs);
    // The folder makes the final step of the write fail after the data has been built correctly.
    // The file list below leaves folders out, so a working file left behind is the one thing that
    // could appear in it.
    ASSERT_TRUE(QDir().mkpath(target + u"/FURIKOMI.DAT"_qs));  // a folder where the file should go
    const TransferFile f = build(KindSalary, QDate(2026, 5, 25));
    EXPECT_THROW(WriteFurikomiFile(target + u"/FURIKOMI.DAT"_qs, f), pelkan::text::TextFileError);
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList());
    // Here the parent folder does not exist, and the failure must reach the caller as the same
    // exception type.
    EXPECT_THROW(WriteFurikomiFile(dir().filePath(u"missing/FURIKOMI.DAT"_qs), f), pelkan::text::TextFileError);
}
