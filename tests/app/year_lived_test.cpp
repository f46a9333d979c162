// A small business's years lived through the program's own operations, on the databases the
// program made and grew itself: the pay masters saved and recalculated by their batch, every month
// entered through the monthly input (one employee typed, everyone by 一括登録) and closed by
// 月次繰越処理, the July bonus by its batch, the year-end calculation, 年次繰越処理, the switch to
// last year's data and back, a backup and a restore. After every close each BackUp copy holds the
// committed data row by row and the month typed back is asked about; each year's archive holds the
// year as it was closed and still prints its withholding book and slips.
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
#include "common/Databases.h"
#include "common/FileHelpers.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "ledgers/rules/GensenBo.h"
#include "masters/JigyosyoRecord.h"
#include "monthly/FrmKyu0_Parent.h"
#include "monthly/FrmKyuyoAuto.h"
#include "monthly/MonthlyForms.h"
#include "paymaster/PayMasterSession.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MessageBox.h"
#include "slips/rules/SlipPrep.h"
#include "support/DeliveredDatabases.h"
#include "support/FrameAndMenu.h"
#include "tax/TaxTables.h"
#include "yearend/FormNenchoKeisan.h"
#include "yearend/YearendForms.h"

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

namespace {

constexpr int kStaff = 12;
constexpr int kJoiner = 11;   // 保留 until April, then 在職
constexpr int kLeaver = 12;   // 在職 until June, 退職 once June is closed
constexpr int kOtsuran = 10;  // taxed by the 乙欄

void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

struct YearLived : ::testing::Test {
    QTemporaryDir root;
    QString data;  // the one data folder, ending with the separator
    QStringList told;
    int retireeLists = 0;

    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        data = root.filePath(QStringLiteral("data")) + u'/';
        QDir().mkpath(data);
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("xdg")).toUtf8());
        settings::setSettingsFolder(root.filePath(QStringLiteral("config")));
        test::openSharedDatabases(data, 202301);
        sharedSettings().AppFolder = QStringLiteral(PELKAN_SOURCE_DIR "/data/reports");
        // The set of 2020 taxes 2020 and the years after it.
        ASSERT_TRUE(tax::installWithholdingSet(kyuyo(), 2020, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax")).complete());
        registration();
        LoadJigyosyoData();
        app::SetProcessingMonthNumbers();
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            told << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? int(ui::vbYes) : ui::buttonAnswers(r.buttons).first();
        });
        ASSERT_NE(test::menuOfTheDatabases(QSize(1400, 900),
                                           [] {
                                               monthly::registerForms();
                                               bonus::registerForms();
                                               yearend::registerForms();
                                               backup::registerForms();
                                           }),
                  nullptr);
        // The retiree list the yearly close shows is a modal window: counted here.
        app::MenuServices::instance().showRetirees = [this] { ++retireeLists; };
        app::MenuServices::instance().closeWorkspaceAndQuit = [this] { told << QStringLiteral("<quit>"); };
        app::frmMenu::LastYearFolder.clear();
        settle();
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        test::closeSharedDatabases();
        settings::setSettingsFolder({});
    }

    jet::Database& kyuyo() { return dbs().DbKyuyo; }
    jet::Database& syokuin() { return dbs().DbSyokuin; }
    jet::Database& kihon() { return dbs().DbKihon; }
    QVariant value(const QString& sql, const QVariantList& p = {}) { return kyuyo().scalar(sql, p); }

    // ---- What the registration screens hold before the first month: the business, the items and
    // the payslip layouts of the README's first use, and the staff.
    void registration() {
        kyuyo().execute(QStringLiteral(
            "UPDATE [事業所データ] SET [事業所名] = '北海商店', [郵便番号] = '060-0001', [住所１] = '札幌市中央区北一条西', "
            "[電話番号] = '011-222-3333', [給与支給日] = 25, [労働保険掛率] = 6, [社保個人料率] = 50, [賞与年金料率] = 92, "
            "[介護保険料率] = 9, [社保保険料上限額] = 5730000, [年金上限額] = 1500000, [賞与支給日１（月）] = 7, "
            "[賞与支給日１（日）] = 10, [年末調整区分] = 0"));
        auto kintai = [&](int k, const char* name, int nyuryoku, int syubetu) {
            kyuyo().execute(QStringLiteral("UPDATE [勤怠登録テーブル] SET [勤怠項目名] = ?, [表示勤怠項目名] = ?, [入力区分] = ?, "
                                           "[表示区分] = 1, [勤怠種別] = ? WHERE [勤怠項目番号] = ?"),
                            {QString::fromUtf8(name), QString::fromUtf8(name), nyuryoku, syubetu, k});
        };
        kintai(1, "出勤日数", 1, 7);
        kintai(2, "有給日数", 1, 5);
        kintai(3, "欠勤日数", 1, 8);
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
            syokuin().execute(QStringLiteral("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ], [性別], [生年月日], "
                                             "[郵便番号], [住所１], [所属名], [配属名], [入職年月日], [支払科目], [勤務種別]) "
                                             "VALUES (?, ?, '一郎', ?, -1, ?, '060-0001', '札幌市中央区', '営業', '本店', ?, '現金', 0)"),
                              {id, QString::fromUtf8(sei[id - 1]), QString::fromUtf8(kana[id - 1]) + QStringLiteral(" ｲﾁﾛｳ"),
                               QStringLiteral("%1/04/01").arg(1970 + id), id == kJoiner ? "2023/04/01" : "2015/04/01"});
            syokuin().execute(QStringLiteral("INSERT INTO [計算区分] ([職員ID], [在職状況], [残業計算], [給与計算], [税金欄], "
                                             "[雇用保険], [医療保険], [年金], [介護保険], [給与支給], [賞与支給]) "
                                             "VALUES (?, ?, 1, 0, ?, 1, 1, 1, 0, 0, 0)"),
                              {id, id == kJoiner ? 3 : 0, id == kOtsuran ? 2 : 1});
            syokuin().execute(QStringLiteral("INSERT INTO [家族区分] ([職員ID], [配偶者], [老人扶養], [同居老親等], [その他扶養者], "
                                             "[特定扶養者], [特別障害者], [同居特別障害者], [一般障害者]) VALUES (?, ?, 0, 0, ?, 0, 0, 0, 0)"),
                              {id, id % 2, id == kOtsuran ? 0 : id % 3});
            syokuin().execute(QStringLiteral("INSERT INTO [本人区分] ([職員ID], [未成年], [障害者], [老年者], [勤労学生], [災害者], "
                                             "[外国人], [特寡婦], [寡夫婦]) VALUES (?, 0, 0, 0, 0, 0, 0, 0, 0)"),
                              {id});
        }
    }

    // ---- The program's own operations.

    app::frmMenu* menu() {
        settle();
        return qobject_cast<app::frmMenu*>(ShowMenu());
    }
    template <class W>
    W* opened() {
        settle();
        return test::inTheFrame<W>();
    }

    // 基本データ入力: each employee's pay master typed and saved, then 計算の実行 over everyone.
    void payMasters() {
        paymaster::PayMasterSession session;
        session.report = [this](const QString& t) { told << t; };
        session.askYesNo = [](const QString&) { return true; };
        session.Open();
        session.FillNameList(NameListMode::All);
        for (int id = 1; id <= kStaff; ++id) {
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
    }

    // 変動項目入力 of the month: 一括登録 over everyone in service, then one employee's absence typed.
    void enterMonth(int month) {
        menu()->cmdkyu[0]->click();
        auto* s = opened<monthly::FrmKyu0_Parent>();
        ASSERT_NE(s, nullptr) << told.join(u'|').toStdString();
        s->KeyFunc_Click(5);
        auto* dlg = opened<monthly::FrmKyuyoAuto>();
        ASSERT_NE(dlg, nullptr);
        dlg->TxtNisu->setText(QStringLiteral("21"));
        dlg->TxtJikan->setText(QStringLiteral("168"));
        dlg->CmdRun_Click();
        QTRY_COMPARE_WITH_TIMEOUT(dlg->LblHelp->text(), monthly::kHelpDone, 20000);
        dlg->CmdCan_Click();
        settle();
        const qint32 who = 1 + month % 9;  // never the leaver or the joiner
        test_typeInto(s->TxtId, QString::number(who));
        EXPECT_EQ(s->DispId->text(), QString::number(who));
        test_typeInto(s->ChildForm()->TxtKintai[3], QStringLiteral("1"));
        QTest::keyClick(s->TxtId, Qt::Key_F10);
        settle();
        EXPECT_EQ(value(QStringLiteral("SELECT [勤怠3] FROM [給与（月次）] WHERE [職員ID] = ? AND [計算月] = ?"), {who, month}).toDouble(), 1.0);
    }
    static void test_typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // The July bonus by its batch, twice the base.
    void bonus() {
        menu()->cmdsyo[0]->click();
        auto* s = opened<bonus::FrmSho0Base>();
        ASSERT_NE(s, nullptr) << told.join(u'|').toStdString();
        s->KeyFunc[5]->click();
        auto* dlg = opened<bonus::FrmSyoyoAuto>();
        ASSERT_NE(dlg, nullptr);
        dlg->TxtTuki->setText(QStringLiteral("2"));
        dlg->CmdRun->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->Jikkochu, 20000);
        dlg->CmdCan->click();
        settle();
        QTest::keyClick(s->TxtId, Qt::Key_F10);
        settle();
    }

    // 年末調整計算 → 変更者の計算.
    void yearEnd() {
        menu()->CmdNen[1]->click();
        auto* dlg = opened<yearend::FormNenchoKeisan>();
        ASSERT_NE(dlg, nullptr) << told.join(u'|').toStdString();
        dlg->CommandHenko->click();
        settle();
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
                EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM [賞与] WHERE [計算月] = 7")).toInt(),
                          year == 2023 ? kStaff - 1 : kStaff - 1);
            }
            if (month == 12) ASSERT_NO_FATAL_FAILURE(yearEnd());
            ASSERT_NO_FATAL_FAILURE(closeMonth(year, month));
            if (year == 2023 && month == 6) {
                syokuin().execute(QStringLiteral("UPDATE [計算区分] SET [在職状況] = 2 WHERE [職員ID] = ?"), {kLeaver});
                syokuin().execute(QStringLiteral("UPDATE [基本情報] SET [退職年月日] = #2023/06/30# WHERE [職員ID] = ?"), {kLeaver});
            }
            if (afterClose) afterClose(month);
        }
        // The year as the yearly close finds it; its archive must hold it so.
        const std::map<QString, QStringList> closing = payroll();
        const qint64 tax = value(QStringLiteral("SELECT Sum([所得税]) FROM [給与（月次）]")).toLongLong() +
                           value(QStringLiteral("SELECT Sum([所得税]) FROM [賞与]")).toLongLong();
        EXPECT_GT(tax, 0);
        told.clear();
        app::frmMenu* m = menu();
        ASSERT_TRUE(m->CmdNen[6]->isEnabled());
        const int listed = retireeLists;
        m->CmdNen[6]->click();
        settle();
        ASSERT_EQ(sharedSettings().GenzaiNendo, year + 1) << told.join(u'|').toStdString();
        EXPECT_EQ(told, QStringList{app::kAskYearlyClose});
        EXPECT_EQ(retireeLists, listed + 1);  // the leaver's 退職年月日
        EXPECT_EQ(sharedSettings().GenzaiGetu, 1);
        EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM [給与（月次）]")).toInt(), 0);
        const QString archive = FindYearFolder(data, year);
        ASSERT_EQ(archive, QDir::cleanPath(data + YearFolderName(year)));
        {
            jet::Database a = jet::Database::open(archive + QStringLiteral("/PELKAN.MDB"), true);
            for (const auto& [table, rows] : closing)
                if (table != QStringLiteral("事業所データ")) EXPECT_EQ(rowsOf(a, table), rows) << table.toStdString();
            jet::closeForGood(a);
        }
        // A year closed is not archived again over its archive.
        ASSERT_NO_FATAL_FAILURE(printArchive(year, tax));
    }

    // データの選択 to last year's archive: its book and slips hold the year; then back.
    void printArchive(int year, qint64 tax) {
        told.clear();
        app::frmMenu* m = menu();
        ASSERT_TRUE(m->cmdhos[4]->isVisible());
        m->cmdhos[4]->click();
        settle();
        ASSERT_EQ(QDir::cleanPath(QFileInfo(kyuyo().name()).absolutePath()), FindYearFolder(data, year)) << told.join(u'|').toStdString();
        EXPECT_EQ(sharedSettings().GenzaiNendo, year);
        EXPECT_EQ(sharedSettings().GenzaiGetu, 12);
        QList<qint64> ids;
        for (int id = 1; id <= kStaff; ++id) ids << id;
        const ledgers::LedgerContext ctx = ledgers::LedgerContext::fromSettings();
        EXPECT_GT(ledgers::fillGensenBo(kyuyo(), syokuin(), ctx, ids), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT Sum([所得税]) FROM [給与（月次）]")).toLongLong() +
                      value(QStringLiteral("SELECT Sum([所得税]) FROM [賞与]")).toLongLong(),
                  tax);
        EXPECT_GT(value(QStringLiteral("SELECT Count(*) FROM [年調] WHERE [年調] = '調整'")).toInt(), 0);
        EXPECT_TRUE(slips::PrepareSlipPrint(kyuyo(), syokuin(), kihon(), slips::SlipSelection{}));
        menu()->cmdhos[4]->click();
        settle();
        EXPECT_EQ(QFileInfo(kyuyo().name()).absolutePath() + u'/', data);
        EXPECT_EQ(sharedSettings().GenzaiNendo, year + 1);
    }

    // バックアップ (1) or 復元 (2) through the dialog.
    void backupDialog(int button, const QString& folder, const QString& done) {
        told.clear();
        menu()->cmdhos[button]->click();
        settle();
        auto* f = opened<backup::FormBackUp>();
        ASSERT_NE(f, nullptr);
        f->txtFolder->setText(folder);
        f->CommandExec->click();
        settle();
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.last(), done) << told.join(u'|').toStdString();
        f->CommandCan->click();
        settle();
    }
};

}  // namespace

TEST_F(YearLived, TwoYearsThroughTheProgramsOwnOperations) {
    ASSERT_NO_FATAL_FAILURE(payMasters());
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
    EXPECT_FALSE(FindYearFolder(data, 2023).isEmpty());
}
