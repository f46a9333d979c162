// A small business's years lived through the program's own operations, on the databases the
// program made and grew itself: the pay masters saved and recalculated by their batch, every month
// entered through the monthly input (one employee typed, everyone by 一括登録) and closed by
// 月次繰越処理, the July bonus by its batch and one rate typed, a declaration in 年末調整入力 and
// the year-end calculation, 年次繰越処理, the switch to last year's data and back, a backup and a
// restore. After every close each BackUp copy holds the committed data row by row and the month
// typed back is asked about; each year's archive holds the year as it was closed and still prints
// its withholding book and slips. An older installation's data folder with its year folder is
// opened, upgraded, lived through a year and closed the same way.
#include "app/Close.h"
#include "app/MDIFormTop.h"
#include "app/MenuModel.h"
#include "app/MenuServices.h"
#include "app/Startup.h"
#include "app/frmMenu.h"
#include "backup/BackupForms.h"
#include "backup/FormBackUp.h"
#include "bonus/BonusForms.h"
#include "bonus/FrmSho0.h"
#include "bonus/FrmSyoyoAuto.h"
#include "close_copies.h"
#include "year_fixture.h"
#include "common/Databases.h"
#include "common/FileHelpers.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "ledgers/FrmTingin.h"
#include "ledgers/LedgersForms.h"
#include "masters/JigyosyoRecord.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/FrmKyuyoAuto.h"
#include "monthly/MonthlyForms.h"
#include "monthly/monthly_fixture.h"
#include "paymaster/PayMasterSession.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MessageBox.h"
#include "platform/report/ReportPreview.h"
#include "slips/forms/FormSelPrinter.h"
#include "slips/forms/SlipReport.h"
#include "slips/forms/SlipsForms.h"
#include "support/DeliveredDatabases.h"
#include "support/FrameAndMenu.h"
#include "tax/TaxTables.h"
#include "yearend/FormNenchoKeisan.h"
#include "yearend/YearendForms.h"
#include "yearend/input/FrmNen0.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace pelkan;
using close_test::differences;
using close_test::rowsOf;
using year_test::settle;
using pelkan::test::typeInto;

namespace {

constexpr int kStaff = 12;
constexpr int kJoiner = 11;   // 保留 until April, then 在職
constexpr int kLeaver = 12;   // 在職 until June, 退職 once June is closed
constexpr int kOtsuran = 10;  // taxed by the 乙欄

struct YearLived : year_test::YearInTheFrame {
    int retireeLists = 0;
    std::map<int, std::map<QString, QStringList>> archived;  // each year's archive once closed and printed

    // An older installation's data folder instead of the delivered databases (OlderFolder).
    virtual bool older() const { return false; }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(folders());
        if (older()) {
            ASSERT_NO_FATAL_FAILURE(olderFolder());
        } else {
            test::openSharedDatabases(data, 202301);
            registration();
        }
        // The set of 2020 taxes 2020 and the years after it.
        ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
        loadSettings();
        ASSERT_NO_FATAL_FAILURE(menuInTheFrame([] {
            monthly::registerForms();
            bonus::registerForms();
            yearend::registerForms();
            backup::registerForms();
            ledgers::registerForms();
            slips::registerForms();
        }));
        // The retiree list the yearly close shows is a modal window: counted here.
        app::MenuServices::instance().showRetirees = [this](int) { ++retireeLists; };
        app::MenuServices::instance().closeWorkspaceAndQuit = [this] { told << QStringLiteral("<quit>"); };
        settle();
    }
    // The rates typed in 事業所の登録 (an older layout has some of them only after the upgrade).
    void rates() {
        set(kyuyo(), QStringLiteral("事業所データ"),
            {{"労働保険掛率", 6}, {"社保個人料率", 50}, {"賞与年金料率", 92}, {"介護保険料率", 9}, {"社保保険料上限額", 5730000},
             {"年金上限額", 1500000}});
    }
    // A row written with the columns its table has: an older layout lacks some.
    static void put(jet::Database& db, const QString& table, const QVariantMap& row) {
        QStringList names, marks;
        QVariantList values;
        for (auto it = row.begin(); it != row.end(); ++it)
            if (db.hasField(table, it.key())) {
                names << u'[' + it.key() + u']';
                marks << QStringLiteral("?");
                values << it.value();
            }
        db.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')), values);
    }
    static void set(jet::Database& db, const QString& table, const QVariantMap& columns) {
        for (auto it = columns.begin(); it != columns.end(); ++it)
            if (db.hasField(table, it.key()))
                db.execute(QStringLiteral("UPDATE [%1] SET [%2] = ?").arg(table, it.key()), {it.value()});
    }

    // ---- What the registration screens hold before the first month: the business, the items and
    // the payslip layouts of the README's first use, and the staff.
    void registration() {
        rates();
        set(kyuyo(), QStringLiteral("事業所データ"),
            {{"事業所名", "北海商店"}, {"郵便番号", "060-0001"}, {"住所１", "札幌市中央区北一条西"}, {"電話番号", "011-222-3333"},
             {"給与支給日", 25}, {"賞与支給日１（月）", 7}, {"賞与支給日１（日）", 10}, {"年末調整区分", 0}});
        auto kintai = [&](int k, const char* name, int nyuryoku, int syubetu) {
            kyuyo().execute(QStringLiteral("UPDATE [勤怠登録テーブル] SET [勤怠項目名] = ?, [表示勤怠項目名] = ?, [入力区分] = ?, "
                                           "[表示区分] = 1, [勤怠種別] = ? WHERE [勤怠項目番号] = ?"),
                            {QString::fromUtf8(name), QString::fromUtf8(name), nyuryoku, syubetu, k});
        };
        kintai(1, "出勤日数", 1, 7);
        kintai(2, "有給日数", 1, 5);
        kintai(3, "欠勤日数", 1, 8);
        // The unit prices an absence takes, as the first-use steps set them: a day at 本給 ÷ 21
        // rounded down, an hour at the overtime base ÷ 160 (the delivered rows divide by 1).
        kyuyo().execute(QStringLiteral("UPDATE [単価算出条件] SET [数値1] = 1, [数値2] = ?, [数値3] = 0, [数値4] = 1, [端数] = 2 "
                                       "WHERE [ID] = ?"),
                        {21, 1});
        kyuyo().execute(QStringLiteral("UPDATE [単価算出条件] SET [数値1] = 1, [数値2] = ?, [数値3] = 0, [数値4] = 1, [端数] = 2 "
                                       "WHERE [ID] = ?"),
                        {160, 3});
        auto item = [&](int n, const char* name, int nyuryoku) {
            kyuyo().execute(QStringLiteral("UPDATE [給与登録テーブル] SET [給与登録項目名] = ?, [入力区分] = ? "
                                           "WHERE [給与登録項目番号] = ?"),
                            {QString::fromUtf8(name), nyuryoku, n});
        };
        item(1, "本給", 3);
        item(2, "手当", 1);
        item(23, "住民税", 8);
        auto line = [&](const char* table, int m, const char* name, int keisan, int kazei, int syubetu) {
            const QString n = QString::fromUtf8(name);
            kyuyo().execute(QStringLiteral("UPDATE [%1] SET [印刷明細項目名] = ?, [表示明細項目名] = ?, [計算区分] = ?, "
                                           "[課税区分] = ?, [給与種別] = ? WHERE [明細項目] = ?")
                                .arg(QString::fromUtf8(table)),
                            {n, n, keisan, kazei, syubetu, m});
        };
        line("給与明細テーブル", 1, "本給", 1, 2, 0);
        line("給与明細テーブル", 2, "支給合計", 93, 5, 0);
        line("給与明細テーブル", 3, "手当", 2, 2, 0);
        line("給与明細テーブル", 25, "雇用保険", 90, 4, 3);
        line("給与明細テーブル", 28, "社保合計", 93, 5, 1);
        line("給与明細テーブル", 29, "課税対象", 93, 2, 0);
        line("給与明細テーブル", 30, "所得税", 92, 3, 0);
        line("給与明細テーブル", 31, "住民税", 23, 3, 0);
        line("給与明細テーブル", 32, "控除合計", 93, 5, 0);
        line("給与明細テーブル", 33, "年調精算", 0, 3, 4);
        line("賞与明細テーブル", 1, "賞与", 1, 2, 0);
        line("賞与明細テーブル", 2, "支給合計", 93, 5, 0);
        line("賞与明細テーブル", 23, "雇用保険", 90, 4, 3);
        line("賞与明細テーブル", 24, "社保合計", 93, 5, 1);
        line("賞与明細テーブル", 25, "課税対象", 93, 2, 0);
        line("賞与明細テーブル", 26, "所得税", 92, 3, 0);
        line("賞与明細テーブル", 27, "控除合計", 93, 5, 0);
        line("賞与明細テーブル", 28, "年調精算", 0, 3, 4);
        static const char* const sei[] = {"山田", "鈴木", "佐藤", "田中", "高橋", "伊藤", "渡辺", "中村", "小林", "加藤", "吉田", "山本"};
        static const char* const kana[] = {"ﾔﾏﾀﾞ", "ｽｽﾞｷ", "ｻﾄｳ", "ﾀﾅｶ", "ﾀｶﾊｼ", "ｲﾄｳ", "ﾜﾀﾅﾍﾞ", "ﾅｶﾑﾗ", "ｺﾊﾞﾔｼ", "ｶﾄｳ", "ﾖｼﾀﾞ", "ﾔﾏﾓﾄ"};
        for (int id = 1; id <= kStaff; ++id) {
            put(syokuin(), QStringLiteral("基本情報"),
                {{"職員ID", id}, {"名字", QString::fromUtf8(sei[id - 1])}, {"名前", "一郎"},
                 {"ﾌﾘｶﾞﾅ", QString::fromUtf8(kana[id - 1]) + QStringLiteral(" ｲﾁﾛｳ")}, {"性別", -1},
                 {"生年月日", QStringLiteral("%1/04/01").arg(1970 + id)}, {"郵便番号", "060-0001"}, {"住所１", "札幌市中央区"},
                 {"所属名", "営業"}, {"配属名", "本店"}, {"入職年月日", id == kJoiner ? "2023/04/01" : "2015/04/01"},
                 {"支払科目", "現金"}, {"勤務種別", 0}, {"勤務形態", 0}});
            put(syokuin(), QStringLiteral("計算区分"),
                {{"職員ID", id}, {"在職状況", id == kJoiner ? 3 : 0}, {"残業計算", 1}, {"給与計算", 0}, {"税金欄", id == kOtsuran ? 2 : 1},
                 {"雇用保険", 1}, {"医療保険", 1}, {"年金", 1}, {"介護保険", 0}, {"給与支給", 0}, {"賞与支給", 0}});
            put(syokuin(), QStringLiteral("家族区分"),
                {{"職員ID", id}, {"配偶者", id % 2}, {"老人扶養", 0}, {"同居老親等", 0}, {"その他扶養者", id == kOtsuran ? 0 : id % 3},
                 {"特定扶養者", 0}, {"特別障害者", 0}, {"同居特別障害者", 0}, {"一般障害者", 0}});
            put(syokuin(), QStringLiteral("本人区分"),
                {{"職員ID", id}, {"未成年", 0}, {"障害者", 0}, {"老年者", 0}, {"勤労学生", 0}, {"災害者", 0}, {"外国人", 0},
                 {"特寡婦", 0}, {"寡夫婦", 0}});
        }
    }

    // ---- An installation of the older layout (the delivered databases before any upgrade, their
    // sums in 32-bit columns), as its yearly close left it: its year 2022 in the year folder
    // " 2022" with twelve closed months, the July bonus and the year-end results, the live data in
    // January 2023 with the pay masters and the year-end rows; then opened as start-up opens it.
    void olderFolder() {
        test::openSharedDatabases(data, 202212, test::Upgrade::None);
        ASSERT_FALSE(kyuyo().hasField(QStringLiteral("事業所データ"), QStringLiteral("介護保険料率")));
        test::asOlderLongColumns(kyuyo(), {QStringLiteral("印刷用源泉総括表"), QStringLiteral("部門別集計")});
        registration();
        for (int id = 1; id <= kStaff; ++id) {
            if (id == kJoiner) continue;
            const int pay = 200000 + id * 10000, tax = pay / 50, bonus = 2 * pay, bonusTax = bonus / 25;
            const QString name = QStringLiteral("%1 一郎").arg(id);
            put(kyuyo(), QStringLiteral("給与マスター"),
                {{"職員ID", id}, {"氏名", name}, {"単価金額1", pay}, {"単価算出条件", 1}, {"有給残日数", 10}});
            for (int m = 1; m <= 12; ++m)
                put(kyuyo(), QStringLiteral("給与（月次）"),
                    {{"職員ID", id}, {"氏名", name}, {"計算月", m}, {"所属名", "営業"}, {"配属名", "本店"}, {"計算区分", -1},
                     {"勤怠1", 21}, {"有給残日数", 10}, {"支給1", pay}, {"支給2", pay}, {"控除6", tax}, {"控除8", tax},
                     {"所得税", tax}, {"課税対象額", pay}, {"支給合計", pay}, {"控除合計", tax}, {"差引支給額", pay - tax},
                     {"現金支給額", pay - tax}});
            put(kyuyo(), QStringLiteral("賞与"),
                {{"職員ID", id}, {"氏名", name}, {"計算月", 7}, {"所属名", "営業"}, {"配属名", "本店"}, {"計算区分", 0},
                 {"算定率", 2}, {"支給1", bonus}, {"支給2", bonus}, {"所得税", bonusTax}, {"課税対象額", bonus},
                 {"支給合計", bonus}, {"控除合計", bonusTax}, {"差引支給額", bonus - bonusTax}, {"現金支給額", bonus - bonusTax}});
            put(kyuyo(), QStringLiteral("年調"),
                {{"職員ID", id}, {"氏名", name}, {"所属名", "営業"}, {"年調", "調整"}, {"打出区分", 0}, {"総支払額", 12 * pay + bonus},
                 {"源泉所得税計", 12 * tax + bonusTax}, {"年税額", 12 * tax}, {"差引年税額", 12 * tax},
                 {"差引超過不足額", bonusTax}});
        }
        set(kyuyo(), QStringLiteral("事業所データ"), {{"現在年度", 2022}, {"現在月", 12}, {"年次更新", -1}});
        test::closeSharedDatabases();
        const QString year = data + YearFolderName(2022) + u'/';
        QDir().mkpath(year);
        for (const char* f : {"PELKAN.MDB", "SYOKUIN.MDB", "KIHON.MDB"})
            ASSERT_TRUE(QFile::copy(data + QString::fromLatin1(f).toLower(), year + QLatin1String(f)));
        reopen();
        kyuyo().execute(QStringLiteral("DELETE FROM [給与（月次）]"));
        kyuyo().execute(QStringLiteral("DELETE FROM [賞与]"));
        set(kyuyo(), QStringLiteral("事業所データ"), {{"現在年度", 2023}, {"現在月", 1}, {"年次更新", 0}});
        test::closeSharedDatabases();
        // The start: the settings read and the three databases brought up to this version.
        reopen();
        app::LoadSettingsAndUpgrade();
        ASSERT_TRUE(kyuyo().hasField(QStringLiteral("事業所データ"), QStringLiteral("介護保険料率")));
        rates();
    }
    void reopen() {
        Databases& d = dbs();
        d.DbKyuyo = d.workspace.openDatabase(data + QStringLiteral("pelkan.mdb"));
        d.DbSyokuin = d.workspace.openDatabase(data + QStringLiteral("syokuin.mdb"));
        d.DbKihon = d.workspace.openDatabase(data + QStringLiteral("kihon.mdb"));
    }

    // ---- The program's own operations.

    // 基本データ入力: the pay masters of `typed` typed and saved, then 計算の実行 over everyone.
    void payMasters(const QList<int>& typed) {
        told.clear();
        paymaster::PayMasterSession session;
        session.report = [this](const QString& t) { told << t; };
        session.askYesNo = [](const QString&) { return true; };
        session.Open();
        session.FillNameList(NameListMode::All);
        for (int id : typed) {
            session.view.txtId = QString::number(id);
            ASSERT_TRUE(session.KyuyoMasterLoad()) << id;
            ASSERT_FALSE(session.view.boxes.isEmpty());
            session.view.boxes[0] = QString::number(200000 + id * 10000);
            session.view.yukyuZan = QStringLiteral("10");
            session.view.tankaSansyutu = QStringLiteral("1");
            session.KyuyoMasterSave();
        }
        paymaster::BatchChoice all;
        all.option = 1;
        all.gekkyu = true;
        const paymaster::BatchOutcome o = paymaster::RunBatch(&session, all);
        EXPECT_TRUE(o.ran) << o.message.toStdString();
        EXPECT_EQ(o.saved, kStaff);
        EXPECT_EQ(toldText(), "");
        EXPECT_EQ(value(QStringLiteral("SELECT [単価金額1] FROM [給与マスター] WHERE [職員ID] = ?"), {kJoiner}).toLongLong(),
                  200000 + kJoiner * 10000);
    }

    // 変動項目入力 of the month: 一括登録 over everyone in service, then one employee's absence typed.
    void enterMonth(int month) {
        // Typed into the frame as the active window: a progress window of a close gone meanwhile.
        ASSERT_TRUE(frameActive()) << activeName();
        menu()->cmdkyu[0]->click();
        auto* s = opened<monthly::FrmKyu0_Parent>();
        ASSERT_NE(s, nullptr) << toldText();
        s->KeyFunc_Click(5);
        auto* dlg = opened<monthly::FrmKyuyoAuto>();
        ASSERT_NE(dlg, nullptr);
        dlg->TxtNisu->setText(QStringLiteral("21"));
        dlg->TxtJikan->setText(QStringLiteral("168"));
        dlg->CmdRun_Click();
        ASSERT_TRUE(test::waitFor([&] { return dlg->LblHelp->text() == monthly::kHelpDone; })) << dlg->LblHelp->text().toStdString();
        dlg->CmdCan_Click();
        settle();
        ASSERT_TRUE(test::waitFor([&] { return s->isEnabled(); })) << "the screen did not come back after the batch";
        // The batch's progress window was the active one: the frame is again, as the clerk
        // clicks back into it (offscreen, nobody gives activation back).
        ASSERT_TRUE(frameActive()) << activeName();
        const qint32 who = 1 + month % 9;  // never the leaver or the joiner
        typeInto(s->TxtId, QString::number(who));
        EXPECT_EQ(s->DispId->text(), QString::number(who));
        typeInto(s->ChildForm()->TxtKintai[3], QStringLiteral("1"));
        EXPECT_EQ(s->ChildForm()->TxtKintai[3]->text(), QStringLiteral("1.0")) << toldText();
        QTest::keyClick(s->TxtId, Qt::Key_F10);
        settle();
        EXPECT_EQ(value(QStringLiteral("SELECT [勤怠3] FROM [給与（月次）] WHERE [職員ID] = ? AND [計算月] = ?"), {who, month}).toDouble(), 1.0)
            << toldText();
        // The day's absence takes a day's pay (the base over 21 days, to the nearest yen) off the
        // base pay, no more.
        const qint64 base = value(QStringLiteral("SELECT [単価金額1] FROM [給与マスター] WHERE [職員ID] = ?"), {who}).toLongLong();
        EXPECT_EQ(value(QStringLiteral("SELECT [支給1] FROM [給与（月次）] WHERE [職員ID] = ? AND [計算月] = ?"), {who, month}).toLongLong(),
                  base - (base * 2 + 21) / 42)
            << toldText();
        // Everyone in service registered by the batch, the joiner from April, the leaver to June.
        EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM [給与（月次）] WHERE [計算月] = ? AND [勤怠1] = 21"), {month}).toInt(),
                  sharedSettings().GenzaiNendo > 2023 ? kStaff - 1 : month < 4 ? kStaff - 1 : month <= 6 ? kStaff : kStaff - 1);
    }
    // The July bonus by its batch, twice the base.
    void bonus() {
        menu()->cmdsyo[0]->click();
        auto* s = opened<bonus::FrmSho0Base>();
        ASSERT_NE(s, nullptr) << toldText();
        s->KeyFunc[5]->click();
        auto* dlg = opened<bonus::FrmSyoyoAuto>();
        ASSERT_NE(dlg, nullptr);
        dlg->TxtTuki->setText(QStringLiteral("2"));
        dlg->CmdRun->click();
        ASSERT_TRUE(test::waitFor([&] { return !dlg->Jikkochu; })) << "the batch did not finish";
        dlg->CmdCan->click();
        settle();
        ASSERT_TRUE(test::waitFor([&] { return s->isEnabled(); })) << "the screen did not come back after the batch";
        ASSERT_TRUE(frameActive()) << activeName();
        // One employee's rate typed over the batch's.
        typeInto(s->TxtId, QStringLiteral("1"));
        ASSERT_EQ(s->DispId->text(), QStringLiteral("1"));
        typeInto(s->TxtSantei, QStringLiteral("2.5"));
        QTest::keyClick(s->TxtSantei, Qt::Key_F10);
        settle();
        EXPECT_EQ(opened<bonus::FrmSho0Base>(), nullptr);
        EXPECT_EQ(value(QStringLiteral("SELECT [算定率] FROM [賞与] WHERE [職員ID] = 1 AND [計算月] = 7")).toDouble(), 2.5);
        EXPECT_EQ(value(QStringLiteral("SELECT [支給1] FROM [賞与] WHERE [職員ID] = 1 AND [計算月] = 7")).toLongLong(),
                  value(QStringLiteral("SELECT [単価金額1] FROM [給与マスター] WHERE [職員ID] = 1")).toLongLong() * 5 / 2);
    }

    // 年末調整入力: the first of the list (山田) declares 40,000 of 生命保険料控除.
    void yearEndInput() {
        ASSERT_NO_FATAL_FAILURE(declare(QStringLiteral("山田"), 1, 40000));
        EXPECT_EQ(value(QStringLiteral("SELECT [生命保険控除] FROM [年調] WHERE [職員ID] = 1")).toLongLong(), 40000) << toldText();
    }

    // 月次繰越処理, as the menu runs it; then each BackUp copy against its committed database.
    void closeMonth(int year, int month) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(year).arg(month).toStdString());
        told.clear();
        app::frmMenu* m = menu();
        ASSERT_TRUE(m->cmdkyu[5]->isEnabled());
        m->cmdkyu[5]->click();
        settle();
        EXPECT_EQ(told, QStringList{app::kAskMonthlyClose});
        EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM [給与（月次）] WHERE [計算月] = ? AND [計算区分] <> True"), {month}).toInt(), 0);
        for (const auto& [db, copy] : {std::pair{&kyuyo(), "PELKAN.MDB"}, {&syokuin(), "SYOKUIN.MDB"}, {&kihon(), "KIHON.MDB"}})
            EXPECT_EQ(differences(db->name(), data + QStringLiteral("BackUp/") + QLatin1String(copy)), QStringList()) << copy;
        // The month typed back in 事業所の登録 is asked about, naming the close it would undo.
        if (month < 12) {
            masters::JigyosyoValues v;
            {
                jet::Recordset rs = kyuyo().openRecordset(QStringLiteral("事業所データ"), jet::RecordsetType::Snapshot);
                masters::ShowJigyosyoData(rs, v);
            }
            v.GenzaiNen = QString::number(year);
            v.GenzaiTuki = QString::number(month);
            const QString q = masters::SkippedClosesQuestion(kyuyo(), v);
            EXPECT_TRUE(q.contains(QStringLiteral("%1月").arg(month))) << q.toStdString();
        }
    }

    // The rows of a query on the payroll database, "a,b;c,d".
    QString rowsText(const QString& sql) {
        QStringList out;
        for (const QStringList& r : jet::queryNative(kyuyo(), sql)) out << r.join(u',');
        return out.join(u';');
    }
    // Every table of the payroll database as it stands.
    std::map<QString, QStringList> payroll() {
        std::map<QString, QStringList> all;
        for (const QString& t : kyuyo().tableNames()) all[t] = rowsOf(kyuyo(), t);
        return all;
    }

    // One year from January: its months, the bonus, the year-end calculation and the yearly close.
    void liveYear(int year, const std::function<void(int month)>& afterClose = {}) {
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(year).arg(month).toStdString());
            ASSERT_EQ(sharedSettings().GenzaiNendo, year);
            ASSERT_EQ(sharedSettings().GenzaiGetu, month);
            if (year == 2023 && month == 4)
                syokuin().execute(QStringLiteral("UPDATE [計算区分] SET [在職状況] = 0 WHERE [職員ID] = ?"), {kJoiner});
            ASSERT_NO_FATAL_FAILURE(enterMonth(month));
            if (month == 7) {
                ASSERT_NO_FATAL_FAILURE(bonus());
                // Everyone in service: the joiner in, the leaver gone.
                EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM [賞与] WHERE [計算月] = 7")).toInt(), kStaff - 1);
            }
            if (month == 12) {
                ASSERT_NO_FATAL_FAILURE(yearEndInput());
                ASSERT_NO_FATAL_FAILURE(yearEnd());
                // The declaration is among the deductions the adjustment took.
                EXPECT_EQ(value(QStringLiteral("SELECT [生命保険控除] FROM [年調] WHERE [職員ID] = 1")).toLongLong(), 40000);
                EXPECT_GT(value(QStringLiteral("SELECT [各種控除計] - [基礎・扶養等控除合計] FROM [年調] WHERE [職員ID] = 1")).toLongLong(),
                          value(QStringLiteral("SELECT [各種控除計] - [基礎・扶養等控除合計] FROM [年調] WHERE [職員ID] = 2")).toLongLong());
            }
            ASSERT_NO_FATAL_FAILURE(closeMonth(year, month));
            if (year == 2023 && month == 6) {
                syokuin().execute(QStringLiteral("UPDATE [計算区分] SET [在職状況] = 2 WHERE [職員ID] = ?"), {kLeaver});
                syokuin().execute(QStringLiteral("UPDATE [基本情報] SET [退職年月日] = #2023/06/30# WHERE [職員ID] = ?"), {kLeaver});
            }
            if (afterClose) afterClose(month);
        }
        // The joiner paid from April, the leaver up to June; the year-end adjustment settled in
        // December for everyone in service taxed by the 甲欄, the 乙欄 employee and the leaver not.
        const auto months = [&](int id) {
            return rowsText(QStringLiteral("SELECT Count(*), Min([計算月]), Max([計算月]) FROM [給与（月次）] WHERE [職員ID] = %1").arg(id));
        };
        EXPECT_EQ(months(kJoiner), year == 2023 ? QStringLiteral("9,4,12") : QStringLiteral("12,1,12"));
        EXPECT_EQ(months(kLeaver), year == 2023 ? QStringLiteral("6,1,6") : QStringLiteral("0,,"));
        for (int id = 1; id <= kStaff; ++id) {
            SCOPED_TRACE(id);
            if (id == kLeaver && year > 2023) continue;
            const QString sql = QStringLiteral("SELECT [打出区分], [年税額], [源泉所得税計] - [差引年税額] - [差引超過不足額] FROM [年調] "
                                               "WHERE [職員ID] = %1").arg(id);
            const QString adjusted = rowsText(sql);
            if (id == kOtsuran || id == kLeaver) {
                EXPECT_EQ(adjusted.section(u',', 0, 1), id == kLeaver ? QStringLiteral("2,0") : QStringLiteral("3,0"));
                continue;
            }
            EXPECT_EQ(adjusted.section(u',', 0, 0), id == kJoiner && year == 2023 ? QStringLiteral("1") : QStringLiteral("0"));
            EXPECT_GT(adjusted.section(u',', 1, 1).toLongLong(), 0);
            EXPECT_EQ(adjusted.section(u',', 2, 2), QStringLiteral("0"));
            // A refund is a negative deduction on the 年調精算 line (控除9) of December.
            EXPECT_EQ(value(QStringLiteral("SELECT [控除9] FROM [給与（月次）] WHERE [職員ID] = ? AND [計算月] = 12"), {id}).toLongLong(),
                      -value(QStringLiteral("SELECT [差引超過不足額] FROM [年調] WHERE [職員ID] = ?"), {id}).toLongLong());
        }
        // The year as the yearly close finds it; its archive must hold it so.
        const std::map<QString, QStringList> closing = payroll();
        const qint64 tax = value(QStringLiteral("SELECT Sum([所得税]) FROM [給与（月次）]")).toLongLong() +
                           value(QStringLiteral("SELECT Sum([所得税]) FROM [賞与]")).toLongLong();
        EXPECT_GT(tax, 0);
        const QString taxable = rowsText(QStringLiteral(
            "SELECT [職員ID], Sum([課税対象額]) FROM (SELECT [職員ID], [課税対象額] FROM [給与（月次）] UNION ALL "
            "SELECT [職員ID], [課税対象額] FROM [賞与]) GROUP BY [職員ID] ORDER BY [職員ID]"));
        told.clear();
        app::frmMenu* m = menu();
        ASSERT_TRUE(m->CmdNen[6]->isEnabled());
        const int listed = retireeLists;
        m->CmdNen[6]->click();
        settle();
        ASSERT_EQ(sharedSettings().GenzaiNendo, year + 1) << toldText();
        EXPECT_EQ(told, QStringList{app::kAskYearlyClose});
        EXPECT_EQ(retireeLists, listed + 1);  // the leaver's 退職年月日
        EXPECT_EQ(sharedSettings().GenzaiGetu, 1);
        EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM [給与（月次）]")).toInt(), 0);
        const QString archive = FindYearFolder(data, year);
        ASSERT_EQ(archive, QDir::cleanPath(data + YearFolderName(year)));
        {
            jet::Database a = jet::Database::open(archive + QStringLiteral("/PELKAN.MDB"), true);
            for (const auto& [table, rows] : closing)
                if (table != QStringLiteral("事業所データ")) { EXPECT_EQ(rowsOf(a, table), rows) << table.toStdString(); }
            jet::closeForGood(a);
        }
        // The new year keeps each employee's taxable total and none of the old year's results.
        EXPECT_EQ(rowsText(QStringLiteral("SELECT [職員ID], [前年末課税対象額] FROM [給与マスター] WHERE [前年末課税対象額] <> 0 "
                                           "ORDER BY [職員ID]")).toStdString(),
                  taxable.toStdString());
        EXPECT_EQ(rowsText(QStringLiteral("SELECT Count(*) FROM [年調] WHERE [年税額] <> 0 OR [差引超過不足額] <> 0 OR "
                                           "[源泉所得税計] <> 0")),
                  QStringLiteral("0"));
        // The year typed back over its archive is asked about, naming the archive.
        {
            masters::JigyosyoValues v;
            {
                jet::Recordset rs = kyuyo().openRecordset(QStringLiteral("事業所データ"), jet::RecordsetType::Snapshot);
                masters::ShowJigyosyoData(rs, v);
            }
            v.GenzaiNen = QString::number(year);
            v.GenzaiTuki = QStringLiteral("12");
            EXPECT_TRUE(masters::SkippedClosesQuestion(kyuyo(), v).contains(QDir::toNativeSeparators(archive)));
        }
        ASSERT_NO_FATAL_FAILURE(printArchive(year, tax));
        // As it stands printed (the slips' run files the department numbers of its 年調 rows).
        jet::Database printed = jet::Database::open(archive + QStringLiteral("/PELKAN.MDB"), true);
        for (const auto& [table, rows] : closing) archived[year][table] = rowsOf(printed, table);
        jet::closeForGood(printed);
    }

    // データの選択 to last year's archive: its book and slips hold the year; then back.
    void printArchive(int year, qint64 tax) {
        told.clear();
        app::frmMenu* m = menu();
        ASSERT_TRUE(m->cmdhos[4]->isVisible());
        m->cmdhos[4]->click();
        settle();
        ASSERT_EQ(QDir::cleanPath(QFileInfo(kyuyo().name()).absolutePath()).toStdString(), FindYearFolder(data, year).toStdString())
            << toldText();
        EXPECT_EQ(sharedSettings().GenzaiNendo, year);
        EXPECT_EQ(sharedSettings().GenzaiGetu, 12);
        // The closes are not offered over last year's data.
        EXPECT_FALSE(menu()->cmdkyu[5]->isEnabled());
        EXPECT_FALSE(menu()->CmdNen[6]->isEnabled());
        EXPECT_EQ(value(QStringLiteral("SELECT Sum([所得税]) FROM [給与（月次）]")).toLongLong() +
                      value(QStringLiteral("SELECT Sum([所得税]) FROM [賞与]")).toLongLong(),
                  tax);
        const int adjusted = value(QStringLiteral("SELECT Count(*) FROM [年調] WHERE [打出区分] = 0 OR [打出区分] = 1")).toInt();
        EXPECT_GT(adjusted, 0);
        // 源泉徴収簿, printed to a file from its dialog.
        told.clear();
        menu()->CmdNen[4]->click();
        auto* book = opened<ledgers::FrmTingin>();
        ASSERT_NE(book, nullptr);
        const QString pdf = root.filePath(QStringLiteral("book-%1.pdf").arg(year));
        book->CrystalReport1.Destination = report::ReportControl::ToFile;
        book->CrystalReport1.PrintFileName = pdf;
        book->CmdPrint->click();
        settle();
        EXPECT_EQ(toldText(), "");
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        EXPECT_GT(value(QStringLiteral("SELECT Count(*) FROM [印刷用源泉徴収簿]")).toInt(), 0);
        book->CmdCancel->click();
        // 給与支払報告書: a slip for each employee in service, the first of them on the first page.
        menu()->CmdNen[3]->click();
        auto* slips = opened<slips::FormSelPrinter>();
        ASSERT_NE(slips, nullptr);
        slips->optSelect[0]->setChecked(true);
        slips->Command1->click();
        settle();
        EXPECT_EQ(toldText(), "");
        slips::SlipReport* designer = slips::SlipDesigner(QStringLiteral("rep_kyuyosiharaiMeisaisyo_R2"));
        ASSERT_TRUE(designer && designer->previewWindow());
        const report::ReportDocument& doc = designer->previewWindow()->document();
        EXPECT_EQ(int(doc.pages.size()), value(QStringLiteral("SELECT Count(*) FROM [年調] WHERE [打出区分] <> 2")).toInt());
        delete designer->previewWindow();
        slips->CommandCan->click();
        menu()->cmdhos[4]->click();
        settle();
        EXPECT_EQ(QFileInfo(kyuyo().name()).absolutePath() + u'/', data);
        EXPECT_EQ(sharedSettings().GenzaiNendo, year + 1);
    }

    // バックアップ (1) or 復元 (2) through the dialog, ending with the box done.
    void backupDialog(int button, const QString& folder, const QString& done) {
        told.clear();
        ASSERT_NO_FATAL_FAILURE(YearInTheFrame::backupDialog(button, folder));
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.last(), done) << toldText();
    }
};

}  // namespace

TEST_F(YearLived, TwoYearsThroughTheProgramsOwnOperations) {
    QList<int> everyone;
    for (int id = 1; id <= kStaff; ++id) everyone << id;
    ASSERT_NO_FATAL_FAILURE(payMasters(everyone));
    ASSERT_NO_FATAL_FAILURE(liveYear(2023));
    // The second year: a backup after March, April lived and then given up by the restore, and
    // lived again on the restored data.
    const QString kept = root.filePath(QStringLiteral("backup"));
    QDir().mkpath(kept);
    bool restored = false;
    ASSERT_NO_FATAL_FAILURE(liveYear(2024, [&](int month) {
        if (month == 3) backupDialog(1, kept, QStringLiteral("データの控え作成は完了しました。"));
        if (month == 4 && !restored) {
            restored = true;
            backupDialog(2, kept, QStringLiteral("データの復元は完了しました。"));
            EXPECT_EQ(sharedSettings().GenzaiGetu, 4);
            EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM [給与（月次）] WHERE [計算月] = 4")).toInt(), 0);
            enterMonth(4);
            closeMonth(2024, 4);
        }
    }));
    // The first year's archive holds the year as it stood once closed and printed: the second
    // year's closes, its backup and restore and its own archive left it alone.
    jet::Database a = jet::Database::open(FindYearFolder(data, 2023) + QStringLiteral("/PELKAN.MDB"), true);
    for (const QString& table : {QStringLiteral("給与（月次）"), QStringLiteral("賞与"), QStringLiteral("年調"), QStringLiteral("給与マスター")})
        EXPECT_EQ(rowsOf(a, table).join(u'\n').toStdString(), archived[2023][table].join(u'\n').toStdString()) << table.toStdString();
    jet::closeForGood(a);
}

// A data folder of the older layout with its year folder: opened and upgraded as start-up does,
// its year 2022 opened through データの選択 (upgraded too) prints its book and slips with the sums
// the older release stored; then 2023 lived and closed on the upgraded data, its archive printed.
struct OlderFolder : YearLived {
    bool older() const override { return true; }
};

TEST_F(OlderFolder, IsUpgradedLivedClosedAndBothYearsPrint) {
    EXPECT_EQ(sharedSettings().GenzaiNendo, 2023);
    qint64 tax2022 = 0;
    for (int id = 1; id <= kStaff; ++id)
        if (id != kJoiner) tax2022 += 12 * ((200000 + id * 10000) / 50) + 2 * (200000 + id * 10000) / 25;
    ASSERT_NO_FATAL_FAILURE(printArchive(2022, tax2022));
    {
        jet::Database a = jet::Database::open(FindYearFolder(data, 2022) + QStringLiteral("/PELKAN.MDB"), true);
        EXPECT_TRUE(a.hasField(QStringLiteral("事業所データ"), QStringLiteral("介護保険料率")));
        EXPECT_EQ(a.tableDef(QStringLiteral("印刷用源泉総括表")).field(QStringLiteral("総支給額"))->type, jet::FieldType::Currency);
        jet::closeForGood(a);
    }
    // The older masters recalculated by 計算の実行, the joiner's typed first.
    ASSERT_NO_FATAL_FAILURE(payMasters({kJoiner}));
    ASSERT_NO_FATAL_FAILURE(liveYear(2023));
}
