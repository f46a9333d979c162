// The rules of the two transfer dialogs without their windows: the print bank-name table, the
// transfer date and its era text, the date box, the entry checks and the uncounted transfers.
#include "transfer_fixture.h"

#include "common/SharedSettings.h"
#include "platform/settings/Settings.h"
#include "transfer/forms/FurikomiPrint.h"
#include "transfer/forms/GinkoSaveModel.h"

using namespace pelkan::transfer;
using transfer_test::TransferDb;

TEST_F(TransferDb, PrintBankNamesSplitAt24BytesWithoutCuttingACharacter) {
    struct Case {
        QVariant name;
        QString first, second;
    };
    const QString twelve = u"あいうえおかきくけこさし"_qs;  // 24 bytes
    const QList<Case> cases = {
        {QVariant(), u""_qs, u""_qs},
        {u"   "_qs, u""_qs, u""_qs},
        {twelve, twelve, u""_qs},
        {u"あいうえおかきくけこさA"_qs, u"あいうえおかきくけこさA"_qs, u""_qs},  // 23 bytes
        {u"Aあいうえおかきくけこさし"_qs, u"Aあいうえおかきくけこさ"_qs, u"し"_qs},  // し would end at byte 25
        {u"  "_qs + twelve + u"支店 "_qs, twelve, u"支店"_qs},
        {u"ﾐｽﾞﾎｷﾞﾝｺｳ ﾄｳｷｮｳﾁｭｳｵｳｼﾃﾝ ﾆｼ"_qs, u"ﾐｽﾞﾎｷﾞﾝｺｳ ﾄｳｷｮｳﾁｭｳｵｳｼﾃﾝ "_qs, u"ﾆｼ"_qs},  // one byte each
    };
    syokuin().execute(u"DELETE FROM [基本情報]"_qs);
    for (int i = 0; i < cases.size(); ++i) staff(i + 1, u"ｶﾅ"_qs, QString(), QVariant(), 0);
    for (int i = 0; i < cases.size(); ++i)
        syokuin().execute(u"UPDATE [基本情報] SET [振込銀行名] = ? WHERE [職員ID] = ?"_qs, {cases[i].name, i + 1});
    syokuin().execute(u"INSERT INTO [印刷用銀行名] ([職員ID], [銀行名１]) VALUES (99, 'old')"_qs);
    FillPrintBankNames(syokuin());
    EXPECT_EQ(syokuin().scalar(u"SELECT COUNT(*) FROM [印刷用銀行名]"_qs).toInt(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        jet::Recordset rs = syokuin().openRecordset(u"SELECT [銀行名１], [銀行名２] FROM [印刷用銀行名] WHERE [職員ID] = ?"_qs,
                                                    jet::RecordsetType::Snapshot, {i + 1});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs[u"銀行名１"_qs].toString(), cases[i].first);
        EXPECT_EQ(rs[u"銀行名２"_qs].toString(), cases[i].second);
    }
}

TEST(TransferDate, OfTheKindAndItsEraText) {
    PrintContext c;
    c.nendo = 2024;
    c.getu = 4;
    c.kyuyoSikyuNiti = 25;
    c.syoyoSikyuDate = {pelkan::ZeroDate(), QDate(2023, 4, 10), QDate(2024, 4, 20), pelkan::ZeroDate(),
                        pelkan::ZeroDate(), pelkan::ZeroDate()};
    EXPECT_EQ(FurikomiDateOf(c, 0), QDate(2024, 4, 25));
    EXPECT_EQ(FurikomiDateOf(c, 1), QDate(2023, 4, 10));  // the first set slot of the month; its year not compared
    // A day the month lacks is its last day, February's in a common and a leap year alike.
    const struct {
        int year, month, day;
        QDate expected;
    } days[] = {{2024, 4, 31, QDate(2024, 4, 30)}, {2027, 2, 31, QDate(2027, 2, 28)}, {2024, 2, 30, QDate(2024, 2, 29)},
                {2024, 4, 0, QDate()}};
    for (const auto& d : days) {
        c.nendo = d.year;
        c.getu = d.month;
        c.kyuyoSikyuNiti = d.day;
        EXPECT_EQ(FurikomiDateOf(c, 0), d.expected) << d.year << "/" << d.month << "/" << d.day;
    }
    EXPECT_TRUE(NoFurikomiDateMessage(c, 0).contains(u"（0日）"_qs));
    c.nendo = 2024;
    c.getu = 4;
    c.getu = 5;
    EXPECT_FALSE(FurikomiDateOf(c, 1).isValid());

    EXPECT_EQ(EraDateText(QDate(2024, 4, 25)), u"令和06年04月25日"_qs);
    EXPECT_EQ(EraDateText(QDate(2019, 5, 25)), u"令和元年05月25日"_qs);
    EXPECT_EQ(EraDateText(QDate(2019, 4, 30)), u"平成31年04月30日"_qs);
    EXPECT_EQ(TextFormula(u"IraiNin"_qs, u"O'Brien's 商店"_qs), u"IraiNin='O''Brien''s 商店'"_qs);
}

TEST(TransferSaveRules, DateBoxAndEntryChecks) {
    struct DateCase {
        QString text;
        QDate date;
    };
    const QList<DateCase> dates = {
        {u"5月25日"_qs, QDate(2024, 5, 25)},   {u"2024/5/25"_qs, QDate(2024, 5, 25)}, {u"５月２５日"_qs, QDate(2024, 5, 25)},
        {u"２０２４／５／２５"_qs, QDate(2024, 5, 25)}, {u"5/25"_qs, QDate(2024, 5, 25)}, {u" 令和6年5月25日 "_qs, QDate(2024, 5, 25)},
        {u"2月30日"_qs, QDate()},               {u"あした"_qs, QDate()},              {u""_qs, QDate()},
    };
    for (const DateCase& c : dates) EXPECT_EQ(ReadFurikomiDate(c.text, 2024), c.date) << c.text.toStdString();

    const DepositSettings good{u"123"_qs, u""_qs, u"0001"_qs, u"100"_qs, 4, u"1234567"_qs};
    struct Case {
        std::function<void(DepositSettings&, QString&)> change;
        QString message;
        InputField focus;
    };
    const QList<Case> cases = {
        {[](DepositSettings& d, QString&) { d.itakuCode = u"  "_qs; }, u"委託者コードを入力してください．"_qs, InputField::ItakuCode},
        {[](DepositSettings& d, QString&) { d.itakuCode = u"12A"_qs; }, u"委託者コードは数字で入力してください．"_qs, InputField::ItakuCode},
        {[](DepositSettings& d, QString&) { d.itakuCode = u"１２３"_qs; }, u"委託者コードは数字で入力してください．"_qs, InputField::ItakuCode},
        {[](DepositSettings& d, QString&) { d.itakuName = u"ペルカン商事"_qs; },
         u"委託者名に使えない文字「商」があります．\r\nカナ・英字・数字で入力してください．"_qs, InputField::ItakuMei},
        {[](DepositSettings& d, QString&) { d.bankCode = u"001"_qs; }, u"取引銀行コードは４桁で入力してください．"_qs, InputField::GinkoCode},
        {[](DepositSettings& d, QString&) { d.bankCode = u"ABCD"_qs; }, u"取引銀行コードは数字で入力してください．"_qs, InputField::GinkoCode},
        {[](DepositSettings& d, QString&) { d.branchCode = u"1O0"_qs; }, u"取引支店コードは数字で入力してください．"_qs, InputField::SitenCode},
        {[](DepositSettings& d, QString&) { d.kouzaNo = u"123456l"_qs; }, u"口座番号は数字で入力してください．"_qs, InputField::KozaNo},
        {[](DepositSettings& d, QString&) { d.itakuName = u"ぺるかん ｼｮｳｼﾞ"_qs; }, QString(), InputField::None},
        {[](DepositSettings& d, QString&) { d.branchCode = u"1000"_qs; }, u"取引支店コードは３桁で入力してください．"_qs, InputField::SitenCode},
        {[](DepositSettings& d, QString&) { d.kouzaKind = 0; }, u"預金種別を選択してください．"_qs, InputField::None},
        {[](DepositSettings& d, QString&) { d.kouzaNo = u"123456"_qs; }, u"口座番号は７桁で入力してください．"_qs, InputField::KozaNo},
        {[](DepositSettings&, QString& t) { t = u"5月32日"_qs; }, u"振込日は日付ではありません．"_qs, InputField::FurikomiDate},
        {[](DepositSettings&, QString&) {}, QString(), InputField::None},
    };
    for (const Case& c : cases) {
        DepositSettings d = good;
        QString date = u"5月25日"_qs;
        c.change(d, date);
        const InputCheck r = CheckInput(d, date, 2024);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus) << c.message.toStdString();
    }
    for (const auto& [stored, kind] : QList<std::pair<QString, int>>{
             {u"1"_qs, 1}, {u"2"_qs, 2}, {u"4"_qs, 4}, {u"3"_qs, 0}, {u"word"_qs, 0}, {u""_qs, 0}})
        EXPECT_EQ(ClassifyKind(stored), kind) << stored.toStdString();
}

TEST_F(TransferDb, ConsignorSettingsRoundTripTrimmed) {
    pelkan::settings::setSettingsFolder(dir().filePath(u"config"_qs));
    pelkan::sharedSettings().AppFolder = dir().filePath(u"program"_qs) + u"/"_qs;
    EXPECT_EQ(LoadDepositSettings().kouzaKind, 0);
    EXPECT_TRUE(LoadDepositSettings().itakuCode.isEmpty());
    SaveDepositSettings({u" 123 "_qs, u"ﾍﾟﾙｶﾝ"_qs, u"0001"_qs, u"100"_qs, 2, u"1234567"_qs});
    // Kept as the installation's own where the clerk can write, not in the program folder (which
    // she may not write) nor in the user's settings of every installation.
    EXPECT_TRUE(DepositSettingsFile().startsWith(dir().filePath(u"config/installations/program-"_qs))) << DepositSettingsFile().toStdString();
    EXPECT_TRUE(DepositSettingsFile().endsWith(u"/deposit.ini"_qs));
    EXPECT_FALSE(QFile::exists(dir().filePath(u"program/deposit.ini"_qs)));
    EXPECT_EQ(pelkan::GetFileSetting(DepositSettingsFile(), u"deposit"_qs, u"account code"_qs), u" 123 "_qs);
    EXPECT_EQ(pelkan::GetSetting(u"ハルモ"_qs, u"deposit"_qs, u"account code"_qs, u"none"_qs), u"none"_qs);
    const DepositSettings d = LoadDepositSettings();
    EXPECT_EQ(d.itakuCode, u"123"_qs);
    EXPECT_EQ(d.kouzaKind, 2);
    SaveDepositSettings({});
    EXPECT_EQ(pelkan::GetFileSetting(DepositSettingsFile(), u"deposit"_qs, u"classify"_qs), u""_qs);
    EXPECT_EQ(LoadDepositSettings().itakuCode, u""_qs);
    // Those an installation kept in its program folder are read on there, and left for its other clerks.
    QFile::remove(DepositSettingsFile());
    QDir().mkpath(dir().filePath(u"program"_qs));
    pelkan::SaveFileSetting(dir().filePath(u"program/deposit.ini"_qs), u"deposit"_qs, u"account code"_qs, u"777"_qs);
    EXPECT_EQ(LoadDepositSettings().itakuCode, u"777"_qs);
    EXPECT_EQ(pelkan::GetFileSetting(DepositSettingsFile(), u"deposit"_qs, u"account code"_qs), u"777"_qs);
    EXPECT_EQ(pelkan::GetFileSetting(dir().filePath(u"program/deposit.ini"_qs), u"deposit"_qs, u"account code"_qs), u"777"_qs);
    pelkan::sharedSettings().AppFolder.clear();
    pelkan::settings::setSettingsFolder({});
}

TEST_F(TransferDb, NotTransferableCountsPaymentCodesOtherThanCash) {
    struct Row {
        int id;
        QVariant amount, code;
    };
    const QList<Row> rows = {
        {501, 0, 2},         // by transfer, nothing this month: counted
        {502, 0, 0},         // cash
        {503, -10, 1},       // counted
        {504, QVariant(), 1},  // an empty amount is not taken
        {505, 0, QVariant()},  // an empty code
        {506, 0, QVariant()},  // no 計算区分 row at all (left out below)
        {507, 100, 1},       // something to transfer
    };
    for (const Row& r : rows) {
        pay(u"給与（月次）"_qs, r.id, 5, r.amount);
        pay(u"賞与"_qs, r.id, 5, r.amount);
        if (r.id != 506)
            syokuin().execute(u"INSERT INTO [計算区分] ([職員ID], [給与支給], [賞与支給]) VALUES (?, ?, ?)"_qs,
                              {r.id, r.code, r.id == 502 ? QVariant(5) : r.code});
    }
    EXPECT_EQ(CountNotTransferable(kyuyo(), syokuin(), KindSalary, 5), 2);
    EXPECT_EQ(CountNotTransferable(kyuyo(), syokuin(), KindBonus, 5), 3);  // 賞与支給 5 counts as well
    EXPECT_EQ(CountNotTransferable(kyuyo(), syokuin(), KindSalary, 6), 0);
}
