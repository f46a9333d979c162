// The transfer dialogs opened from the menu inside the main frame: the prints drawn to PDF and
// read back, the data file written through the dialog, and the rules of both dialogs.
#include "app/CloseRun.h"
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Files.h"
#include "platform/text/Cp932.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"
#include "support/RecordedBoxes.h"
#include "support/EntryCheckDialogs.h"
#include "support/FrameAndMenu.h"
#include "support/ProgressWatch.h"
#include "transfer/forms/FrmGinkoFurikomi.h"
#include "transfer/forms/FrmGinkoSave.h"
#include "transfer/forms/FurikomiPrint.h"
#include "platform/report/LayoutCheck.h"
#include "platform/report/ReportControl.h"
#include "transfer/forms/TransferForms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

using namespace pelkan;
using namespace pelkan::transfer;
using pelkan::app::MDIFormTop;
using namespace Qt::StringLiterals;

namespace {

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(30000);
    // pdftotext spaces letters out as laid, so spaces are left out of comparisons.
    return QString::fromUtf8(p.readAllStandardOutput()).remove(u' ');
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct TransferScreens : ::testing::Test, test::RecordedBoxes {
    QTemporaryDir root;
    QString data;
    std::optional<QString> chosenFile;
    QStringList proposed;

    void SetUp() override {
        data = root.filePath(u"data"_s) + u"/"_s;
        QDir().mkpath(data);
        qputenv("XDG_DATA_HOME", root.filePath(u"xdg"_s).toUtf8());
        settings::setSettingsFolder(root.filePath(u"config"_s));
        test::openSharedDatabases(data, 202605);
        auto& d = dbs();
        d.DbKyuyo.execute(u"UPDATE [事業所データ] SET [事業所名] = 'ペルカン''s 商事', [電話番号] = '03-1111-2222', "
                          u"[給与支給日] = 25, [賞与支給日２（月）] = 5, [賞与支給日２（日）] = 30"_s);
        LoadJigyosyoData();
        // The program folder of this installation: the shipped report files, and the settings
        // the installation keeps for itself.
        const QString program = root.filePath(u"program"_s) + u"/"_s;
        QDir().mkpath(program);
        const QDir reports(QStringLiteral(TEST_DATA_DIR "/../../data/reports"));
        for (const QString& f : reports.entryList({u"*.rpt"_s}, QDir::Files))
            QFile::link(reports.absoluteFilePath(f), program + f);
        sharedSettings().AppFolder = program;
        bank(1, u"東西銀行 本店"_s, u"0001"_s, u"100"_s, u"ﾄｳｻﾞｲ"_s, u"ﾎﾝﾃﾝ"_s);
        bank(2, u"ABC銀行 駅前支店"_s, u"0123"_s, u"045"_s, u"ｴｰﾋﾞｰｼｰ"_s, u"ｴｷﾏｴ"_s);
        staff(12345, u"山田 太郎"_s, u"ﾔﾏﾀﾞ ﾀﾛｳ"_s, u"東西銀行 本店"_s, u"123"_s, 0, 1, 1);
        staff(7, u"鈴木 花子"_s, u"ｽｽﾞｷ ﾊﾅｺ"_s, u"ABC銀行 駅前支店"_s, u"7654321"_s, 1, 2, 5);
        staff(300, u"佐藤 一郎"_s, u"ｻﾄｳ ｲﾁﾛｳ"_s, u"ABC銀行 駅前支店"_s, u"0000001"_s, 0, 1, 1);
        staff(41, u"現金 払子"_s, u"ｹﾞﾝｷﾝ"_s, u""_s, u""_s, 0, 0, 0);
        pay(u"給与（月次）"_s, 12345, u"山田 太郎"_s, 5, 250000);
        pay(u"給与（月次）"_s, 7, u"鈴木 花子"_s, 5, 1);
        pay(u"給与（月次）"_s, 300, u"佐藤 一郎"_s, 5, 9999999);
        pay(u"給与（月次）"_s, 41, u"現金 払子"_s, 5, 0);
        pay(u"給与（月次）"_s, 12345, u"山田 太郎"_s, 6, 111);  // another month
        pay(u"賞与"_s, 7, u"鈴木 花子"_s, 5, 500000);
        pay(u"賞与"_s, 300, u"佐藤 一郎"_s, 5, 0);
        test::menuServicesOfTheDatabases(transfer::registerForms);
        setLogOpener([](const QString&) {});
        FrmGinkoSave::setFileChooser([this](const QString& p) {
            proposed << p;
            return chosenFile;
        });
        // Answers by a piece of the text (answers); any other box gets its default button.
        answer = 0;
        otherwise = defaultButton;
        recordBoxes();
    }
    void TearDown() override {
        stopBoxes();
        FrmGinkoSave::setFileChooser({});
        MDIFormTop::unload();
        test::closeSharedDatabases();
        settings::setSettingsFolder({});
    }

    void bank(int id, const QString& name, const QString& code, const QString& branch, const QString& kana,
              const QString& branchKana) {
        dbs().DbKihon.execute(u"INSERT INTO [銀行マスター] ([銀行ID], [銀行名], [本店コード], [支店コード], [本店フリガナ], "
                              u"[支店フリガナ]) VALUES (?, ?, ?, ?, ?, ?)"_s,
                              {id, name, code, branch, kana, branchKana});
    }
    void staff(int id, const QString& name, const QString& kana, const QString& bankName, const QString& kouza, int yokin,
               int kyuyoSikyu, int syoyoSikyu) {
        dbs().DbSyokuin.execute(u"INSERT INTO [基本情報] ([職員ID], [名字], [ﾌﾘｶﾞﾅ], [振込銀行名], [振込口座番号], [預金種別]) "
                                u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                                {id, name, kana, bankName, kouza, yokin});
        dbs().DbSyokuin.execute(u"INSERT INTO [計算区分] ([職員ID], [給与支給], [賞与支給]) VALUES (?, ?, ?)"_s,
                                {id, kyuyoSikyu, syoyoSikyu});
    }
    void pay(const QString& table, int id, const QString& name, int month, qint64 amount) {
        dbs().DbKyuyo.execute(u"INSERT INTO [%1] ([職員ID], [氏名], [計算月], [振込支給額]) VALUES (?, ?, ?, ?)"_s.arg(table),
                              {id, name, month, amount});
    }

    // The menu in the frame, then its 銀行振込依頼書 button of the salary or the bonus group.
    FrmGinkoFurikomi* openFromMenu(bool bonus) {
        app::frmMenu* menu = pelkan::test::menuInTheFrame();
        if (!menu) return nullptr;
        (bonus ? menu->cmdsyo : menu->cmdkyu)[4]->click();
        QApplication::processEvents();
        return qobject_cast<FrmGinkoFurikomi*>(test::windowInTheFrame(u"FrmGinkoFurikomi"_s));
    }
    FrmGinkoSave* openSave(bool bonus) {
        FrmGinkoFurikomi* f = openFromMenu(bonus);
        if (!f) return nullptr;
        f->cmdSave->click();
        QApplication::processEvents();
        return qobject_cast<FrmGinkoSave*>(test::windowInTheFrame(u"FrmGinkoSave"_s));
    }
    static void enterConsignor(FrmGinkoSave* s) {
        s->txtItakuCode->setText(u"123"_s);
        s->txtItakuMei->setText(u"ﾍﾟﾙｶﾝｼｮｳｼﾞ"_s);
        s->txtGinkoCode->setText(u"0001"_s);
        s->txtSitenCode->setText(u"100"_s);
        s->optFutu->setChecked(true);
        s->txtKozaNo->setText(u"1234567"_s);
    }
    QString printPdf(FrmGinkoFurikomi* f, QPushButton* button, const QString& name) {
        boxes.clear();
        f->Report1.Destination = report::ReportControl::ToFile;
        f->Report1.PrintFileName = root.filePath(name);
        button->click();
        return pdfText(f->Report1.PrintFileName);
    }
    // Focus events reach the boxes only in the active window, as on the user's desktop.
    static bool activateFrame() { return pelkan::test::activeFrame(); }
};

TEST_F(TransferScreens, SalaryTransferFileWrittenFromTheMenuWithTotalsOfTheTrailer) {
    FrmGinkoFurikomi* f = openFromMenu(false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(test::windowInTheFrame(u"frmMenu"_s), nullptr);  // the menu closed when the dialog opened
    EXPECT_EQ(f->furikomiKind(), 0);
    EXPECT_EQ(f->windowTitle(), u"銀行振込依頼書印刷"_s);
    f->cmdSave->click();  // no option needs to be chosen
    QApplication::processEvents();
    auto* s = qobject_cast<FrmGinkoSave*>(test::windowInTheFrame(u"FrmGinkoSave"_s));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(test::windowInTheFrame(u"FrmGinkoFurikomi"_s), nullptr);
    EXPECT_EQ(test::windowsInTheFrame(u"frmMenu"_s).size(), 0);  // one window at a time: the data dialog stands alone
    EXPECT_EQ(s->windowTitle(), u"銀行振込の確認"_s);
    EXPECT_EQ(s->syubetu(), 11);
    EXPECT_EQ(s->lblFurikomiDate->text(), u"振込日：　　　【給与振込】"_s);
    EXPECT_EQ(s->txtFurikomiDate->text(), u"5月25日"_s);
    EXPECT_EQ(s->lblKensu->text(), u"3"_s);
    EXPECT_EQ(s->lblKingaku->text(), u"10,250,000"_s);
    EXPECT_EQ(s->lblNotKensu->text(), u"0"_s);  // the row without a transfer is paid in cash
    EXPECT_EQ(s->lblGinko->text(), u"東西銀行 本店"_s);
    EXPECT_EQ(s->lblMessage->text(), u"内容を確認してＯＫをクリックしてください"_s);

    // First use: nothing stored, the consignor code is asked for first.
    s->cmdOk->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"委託者コードを入力してください．"_s);
    EXPECT_EQ(boxes[0].title, u"設定エラー"_s);

    enterConsignor(s);
    const QString path = root.filePath(u"FURIKOMI.txt"_s);
    chosenFile = path;
    boxes.clear();
    s->cmdOk->click();
    EXPECT_TRUE(boxes.isEmpty()) << lastText().toStdString();
    EXPECT_EQ(s->lblMessage->text(), u"正常に終了しました．"_s);
    const QByteArray file = bytesOf(path);
    ASSERT_EQ(file.size(), 120 * (3 + 3));
    const QByteArray trailer = file.mid(120 * 4, 120);
    EXPECT_EQ(trailer.left(19), QByteArray("8000003000010250000"));
    EXPECT_EQ(trailer.mid(2 - 1, 6).toInt(), s->lblKensu->text().toInt());
    EXPECT_EQ(trailer.mid(8 - 1, 12).toLongLong(), s->lblKingaku->text().remove(u',').toLongLong());
    EXPECT_EQ(file.left(3), QByteArray("111"));

    // The same name again: the overwrite question, Yes its default; No keeps the file.
    QFile::resize(path, 7);
    boxes.clear();
    answers = {{u"上書き"_s, ui::vbNo}};
    s->cmdOk->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"同じファイル名が存在します．．．上書きしますか？"_s);
    EXPECT_EQ(boxes[0].title, u"保存の警告"_s);
    EXPECT_EQ(boxes[0].buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(boxes[0].defaultButton, 1);
    EXPECT_EQ(QFileInfo(path).size(), 7);
    EXPECT_EQ(s->lblMessage->text(), u"内容を確認してＯＫをクリックしてください"_s);
    answers.clear();  // Enter takes the default
    s->cmdOk->click();
    EXPECT_EQ(bytesOf(path), file);
    EXPECT_EQ(proposed.last(), path);  // the file last written is proposed next
}

// A month the bank's file cannot hold is refused before the old file is put in question; a disk
// that cannot take the file is told with the file's name and why, the old file kept; the file
// written is the clerks' only, whatever the umask.
TEST_F(TransferScreens, ARefusedMonthAsksNothingAndAFailedWriteNamesTheFile) {
    {
        // 500 x 2,000,000,000 yen: past the trailer's twelve digits.
        jet::Transaction staffRows(dbs().DbSyokuin), payRows(dbs().DbKyuyo);
        for (int id = 1000; id < 1500; ++id) {
            staff(id, u"多額 %1"_s.arg(id), u"ﾀｶﾞｸ"_s, u"東西銀行 本店"_s, u"1234567"_s, 0, 1, 1);
            pay(u"給与（月次）"_s, id, u"多額"_s, 5, 2000000000LL);
        }
        staffRows.commit();
        payRows.commit();
    }
    FrmGinkoSave* s = openSave(false);
    ASSERT_NE(s, nullptr);
    enterConsignor(s);
    const QString path = root.filePath(u"FURIKOMI.txt"_s);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("last month");
    old.close();
    chosenFile = path;
    boxes.clear();
    s->cmdOk->click();
    ASSERT_FALSE(boxes.isEmpty());
    for (const ui::MsgBoxRequest& b : boxes) EXPECT_FALSE(b.text.contains(u"上書き"_s)) << b.text.toStdString();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const ui::MsgBoxRequest& b) {
        return b.text.contains(u"円は合計金額の12桁を超えています"_s);
    })) << lastText().toStdString();
    EXPECT_EQ(bytesOf(path), QByteArray("last month"));

    dbs().DbKyuyo.execute(u"DELETE FROM [給与（月次）] WHERE [職員ID] >= 1000"_s);
    shell::fileFaultHook() = [&](shell::FileStep step, const QString& p) {
        return step == shell::FileStep::Write && p == path ? ENOSPC : 0;
    };
    boxes.clear();
    answers = {{u"書き込めませんでした"_s, ui::vbCancel}};
    s->cmdOk->click();
    shell::fileFaultHook() = {};
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, u"同じファイル名が存在します．．．上書きしますか？"_s);  // asked once the file can be made
    EXPECT_EQ(boxes[1].text, u"ファイル 'FURIKOMI.txt' を書き込めませんでした（フォルダ '%1/'）。ディスクの空き容量が足りません。"_s.arg(root.path()));
    EXPECT_EQ(boxes[1].title, u"エラー情報"_s);
    EXPECT_EQ(bytesOf(path), QByteArray("last month"));

    answers.clear();
    const mode_t before = ::umask(022);
    s->cmdOk->click();
    ::umask(before);
    EXPECT_EQ(s->lblMessage->text(), u"正常に終了しました．"_s);
    EXPECT_EQ(bytesOf(path).left(3), QByteArray("111"));  // the new file, from its header on
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther), 0);
    EXPECT_EQ(QFileInfo(path).permissions() & QFile::ReadGroup, QFile::ReadGroup);
}

// What a user types into the consignor boxes, as the keyboard and the input method deliver it:
// the name is converted into the banks' characters as it is left, and each code box refuses
// anything but digits there, naming the box and keeping the focus.
TEST_F(TransferScreens, TypedConsignorIsConvertedAndItsCodesAreCheckedWhereTyped) {
    FrmGinkoSave* s = openSave(false);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(activateFrame());
    EXPECT_TRUE(ui::isInputMethodOpen(s->txtItakuMei));
    for (QLineEdit* box : {s->txtItakuCode, s->txtGinkoCode, s->txtSitenCode, s->txtKozaNo})
        EXPECT_FALSE(ui::isInputMethodOpen(box)) << box->toolTip().toStdString();
    const auto enter = [](QLineEdit* box) {
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    };
    // Japanese text arrives as the input method's committed string.
    const auto commit = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->clear();
        QInputMethodEvent ime;
        ime.setCommitString(text);
        QApplication::sendEvent(box, &ime);
    };
    const auto type = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
    };

    struct Code {
        QLineEdit* box;
        QString bad, good, refusal;
    };
    const Code codes[] = {
        {s->txtItakuCode, u"12A"_s, u"123"_s, u"委託者コードは数字で入力してください．"_s},
        {s->txtGinkoCode, u"00A1"_s, u"0001"_s, u"取引銀行コードは数字で入力してください．"_s},
        {s->txtSitenCode, u"1-0"_s, u"100"_s, u"取引支店コードは数字で入力してください．"_s},
        {s->txtKozaNo, u"123456l"_s, u"1234567"_s, u"口座番号は数字で入力してください．"_s},
    };
    for (const Code& c : codes) {
        SCOPED_TRACE(c.refusal.toStdString());
        type(c.box, c.bad);
        boxes.clear();
        enter(c.box);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, c.refusal);
        EXPECT_EQ(boxes[0].title, u"設定エラー"_s);
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(c.box->text(), c.bad);
        type(c.box, c.good);
        boxes.clear();
        enter(c.box);
        EXPECT_TRUE(boxes.isEmpty()) << lastText().toStdString();
        EXPECT_NE(QApplication::focusWidget(), c.box);
    }

    commit(s->txtItakuMei, u"ペルカン商事"_s);
    boxes.clear();
    enter(s->txtItakuMei);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"委託者名に使えない文字「商」があります．\r\nカナ・英字・数字で入力してください．"_s);
    EXPECT_EQ(QApplication::focusWidget(), s->txtItakuMei);
    commit(s->txtItakuMei, u"ぺるかんしょうじ（カ"_s);
    boxes.clear();
    enter(s->txtItakuMei);
    EXPECT_TRUE(boxes.isEmpty()) << lastText().toStdString();
    EXPECT_EQ(s->txtItakuMei->text(), u"ﾍﾟﾙｶﾝｼﾖｳｼﾞ(ｶ"_s);

    s->optFutu->setChecked(true);
    chosenFile = root.filePath(u"typed.txt"_s);
    s->cmdOk->click();
    EXPECT_TRUE(boxes.isEmpty()) << lastText().toStdString();
    EXPECT_EQ(bytesOf(*chosenFile).left(58), QByteArray("1110") + "0000000123" + "\xCD\xDF\xD9\xB6\xDD\xBC\xD6\xB3\xBC\xDE(\xB6"
                                                  + QByteArray(28, ' ') + "0525");
    // What is kept for the next time is the converted name.
    s->cmdClose->click();
    EXPECT_EQ(GetFileSetting(DepositSettingsFile(), u"deposit"_s, u"account name"_s), u"ﾍﾟﾙｶﾝｼﾖｳｼﾞ(ｶ"_s);
}

// The close box is 閉じる: a code being typed is checked as leaving its box checks it, and a
// refused one keeps the window with the text; corrected, it is kept and the print dialog is back.
TEST_F(TransferScreens, TheCloseBoxChecksACodeBeingTypedAndKeepsTheSettings) {
    FrmGinkoSave* s = openSave(false);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(activateFrame());
    s->txtGinkoCode->setFocus();
    s->txtGinkoCode->selectAll();
    QTest::keyClicks(s->txtGinkoCode, u"00A1"_s);
    ASSERT_EQ(QApplication::focusWidget(), s->txtGinkoCode);
    boxes.clear();
    auto* sub = qobject_cast<QMdiSubWindow*>(s->parentWidget());
    sub->close();
    QApplication::processEvents();
    EXPECT_EQ(test::windowInTheFrame(u"FrmGinkoSave"_s), s);
    EXPECT_EQ(lastText(), u"取引銀行コードは数字で入力してください．"_s);
    EXPECT_EQ(s->txtGinkoCode->text(), u"00A1"_s);
    EXPECT_EQ(test::windowInTheFrame(u"FrmGinkoFurikomi"_s), nullptr);

    s->txtGinkoCode->setFocus();
    s->txtGinkoCode->selectAll();
    QTest::keyClicks(s->txtGinkoCode, u"0001"_s);
    boxes.clear();
    sub->close();
    QApplication::processEvents();
    EXPECT_EQ(test::windowInTheFrame(u"FrmGinkoSave"_s), nullptr);
    EXPECT_TRUE(boxes.isEmpty()) << lastText().toStdString();
    EXPECT_EQ(GetFileSetting(DepositSettingsFile(), u"deposit"_s, u"bank code"_s), u"0001"_s);
    EXPECT_NE(test::windowInTheFrame(u"FrmGinkoFurikomi"_s), nullptr);
}

TEST_F(TransferScreens, CancelledFileDialogWritesNothingAndClearsTheSavingLine) {
    FrmGinkoSave* s = openSave(false);
    ASSERT_NE(s, nullptr);
    enterConsignor(s);
    chosenFile.reset();
    s->cmdOk->click();
    EXPECT_NE(s->lblMessage->text(), u"保存中です"_s);
    EXPECT_TRUE(QDir(root.path()).entryList({u"*.txt"_s}).isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(TransferScreens, ADateMovedToAMonthWithoutRowsIsRefusedInTwoBoxes) {
    FrmGinkoSave* s = openSave(false);
    ASSERT_NE(s, nullptr);
    enterConsignor(s);
    chosenFile = root.filePath(u"july.txt"_s);
    s->txtFurikomiDate->setText(u"７月２５日"_s);  // full-width digits are read too
    s->cmdOk->click();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, u"振込データは存在しませんでした．"_s);
    EXPECT_EQ(boxes[0].title, u"データエラー"_s);
    EXPECT_EQ(boxes[1].text, u"データレコードの作成に失敗しました．"_s);
    EXPECT_EQ(boxes[1].title, u"エラー"_s);
    EXPECT_FALSE(QFile::exists(*chosenFile));

    // June has one row: the totals shown follow the month that is written.
    boxes.clear();
    s->txtFurikomiDate->setText(u"2026/6/25"_s);
    s->cmdOk->click();
    EXPECT_TRUE(boxes.isEmpty()) << lastText().toStdString();
    EXPECT_EQ(s->lblKensu->text(), u"1"_s);
    EXPECT_EQ(s->lblKingaku->text(), u"111"_s);
    EXPECT_EQ(bytesOf(*chosenFile).mid(120 * 2, 19), QByteArray("8000001000000000111"));
}

// A refused build tells the clerk in the program which employees and fields stopped it and
// where the list lies; a written file whose readings were cut names them too.
TEST_F(TransferScreens, TheClerkReadsWhyABuildWasRefusedAndWhichNamesWereCut) {
    dbs().DbSyokuin.execute(u"UPDATE [基本情報] SET [振込口座番号] = '12-345' WHERE [職員ID] = 300"_s);
    dbs().DbSyokuin.execute(u"UPDATE [基本情報] SET [預金種別] = Null WHERE [職員ID] = 7"_s);
    FrmGinkoSave* s = openSave(false);
    ASSERT_NE(s, nullptr);
    enterConsignor(s);
    // The two refused employees are counted among those who cannot be paid by transfer.
    EXPECT_EQ(s->lblNotKensu->text(), u"2"_s);
    chosenFile = root.filePath(u"refused.txt"_s);
    s->cmdOk->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, u"エラー"_s);
    EXPECT_TRUE(boxes[0].text.startsWith(u"データレコードの作成に失敗しました．"_s));
    // Each refused account names its employee by number and name.
    for (const QString& piece : {u"7 鈴木 花子の預金種別が普通・当座のどちらでもありません｡"_s,
                                 u"300 佐藤 一郎の口座番号が7桁以内の数字になっていません｡"_s,
                                 u"一覧は次のファイルにあります．"_s, ginkoLogPath()})
        EXPECT_TRUE(boxes[0].text.contains(piece)) << piece.toStdString() << "\n" << boxes[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(*chosenFile));
    EXPECT_EQ(s->lblNotKensu->text(), u"2"_s);
    // Nothing is being saved any more.
    EXPECT_EQ(s->lblMessage->text(), u"内容を確認してＯＫをクリックしてください"_s);

    dbs().DbSyokuin.execute(u"UPDATE [基本情報] SET [振込口座番号] = '12345' WHERE [職員ID] = 300"_s);
    dbs().DbSyokuin.execute(u"UPDATE [基本情報] SET [預金種別] = 1 WHERE [職員ID] = 7"_s);
    dbs().DbSyokuin.execute(u"UPDATE [基本情報] SET [ﾌﾘｶﾞﾅ] = 'ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾞ' WHERE [職員ID] = 7"_s);
    boxes.clear();
    s->cmdOk->click();
    EXPECT_EQ(s->lblMessage->text(), u"正常に終了しました．"_s);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(u"7 鈴木 花子のフリガナは30バイトに収まらないため「ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍ」と書きました｡"_s))
        << boxes[0].text.toStdString();
    EXPECT_EQ(bytesOf(*chosenFile).size(), 120 * (3 + 3));
}

TEST_F(TransferScreens, BonusMenuOpensTheBonusKindAndCloseRemembersTheConsignor) {
    FrmGinkoSave* s = openSave(true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->syubetu(), 12);
    EXPECT_EQ(s->lblFurikomiDate->text(), u"振込日：　　　【賞与振込】"_s);
    EXPECT_EQ(s->txtFurikomiDate->text(), u"5月30日"_s);  // the second bonus slot's date
    EXPECT_EQ(s->lblKensu->text(), u"1"_s);
    EXPECT_EQ(s->lblKingaku->text(), u"500,000"_s);
    EXPECT_EQ(s->lblNotKensu->text(), u"1"_s);  // 賞与支給 1 and nothing to transfer
    enterConsignor(s);
    s->optChotiku->setChecked(true);
    s->cmdClose->click();
    QApplication::processEvents();
    EXPECT_EQ(test::windowInTheFrame(u"FrmGinkoSave"_s), nullptr);
    auto* f = qobject_cast<FrmGinkoFurikomi*>(test::windowInTheFrame(u"FrmGinkoFurikomi"_s));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->furikomiKind(), 1);
    EXPECT_EQ(test::windowsInTheFrame(u"frmMenu"_s).size(), 0);  // the print dialog is back in the data dialog's place
    EXPECT_EQ(GetFileSetting(DepositSettingsFile(), u"deposit"_s, u"classify"_s), u"4"_s);

    f->cmdSave->click();
    QApplication::processEvents();
    s = qobject_cast<FrmGinkoSave*>(test::windowInTheFrame(u"FrmGinkoSave"_s));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->txtItakuCode->text(), u"123"_s);
    EXPECT_EQ(s->txtItakuMei->text(), u"ﾍﾟﾙｶﾝｼﾖｳｼﾞ"_s);  // small kana kept as the bank reads them
    EXPECT_TRUE(s->optChotiku->isChecked());
    // The window's close box does what 閉じる does: it keeps the settings and brings the print
    // dialog back, not the menu.
    s->txtItakuCode->setText(u"999"_s);
    qobject_cast<QMdiSubWindow*>(s->parentWidget())->close();
    QApplication::processEvents();
    EXPECT_NE(test::windowInTheFrame(u"FrmGinkoFurikomi"_s), nullptr);
    EXPECT_EQ(GetFileSetting(DepositSettingsFile(), u"deposit"_s, u"account code"_s), u"999"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(test::windowsInTheFrame(u"frmMenu"_s).size(), 0);
}

TEST_F(TransferScreens, AMonthWithNothingToTransferShowsNoDialog) {
    dbs().DbKyuyo.execute(u"UPDATE [給与（月次）] SET [振込支給額] = 0 WHERE [計算月] = 5"_s);
    FrmGinkoFurikomi* f = openFromMenu(false);
    ASSERT_NE(f, nullptr);
    f->cmdSave->click();
    QApplication::processEvents();
    EXPECT_EQ(test::windowInTheFrame(u"FrmGinkoSave"_s), nullptr);
    EXPECT_EQ(lastText(), u"銀行に振り込むデータが存在しません．"_s);
    EXPECT_EQ(boxes.last().title, u"エラー"_s);
    EXPECT_NE(test::windowInTheFrame(u"frmMenu"_s), nullptr);
}

// Each form 1 layout and form 2, salary and bonus, drawn to PDF and read back.
TEST_F(TransferScreens, EveryFormPrintsItsKindAndMonth) {
    struct Case {
        bool bonus;
        bool notice;
        bool form2;
        QStringList expected;
        QStringList absent;
    };
    const QList<Case> cases = {
        {false, false, false,
         {u"銀行振込依頼書"_s, u"5月分給与"_s, u"東西銀行本店御中"_s, u"ペルカン's商事"_s, u"令和08年05月25日"_s, u"山田太郎"_s,
          u"ABC銀行駅前支店"_s, u"250,000"_s, u"9,999,999"_s, u"3件"_s, u"10,250,000"_s, u"1/1"_s},
         {u"現金払子"_s, u"111"_s, u"TEL"_s}},
        {true, false, false,
         {u"銀行振込依頼書"_s, u"5月分賞与"_s, u"東西銀行本店御中"_s, u"令和08年05月30日"_s, u"鈴木花子"_s, u"当座"_s, u"500,000"_s,
          u"1件"_s},
         {u"山田太郎"_s, u"佐藤一郎"_s}},
        {false, true, false,
         // The account number of an ordinary account as of a current one.
         {u"銀行振込通知書"_s, u"山田太郎様"_s, u"5月分の給与を"_s, u"¥250,000"_s, u"TEL03-1111-2222"_s, u"No.12345"_s,
          u"普通123"_s, u"普通0000001"_s},
         {u"現金払子"_s, u"¥111"_s}},
        {true, true, false, {u"銀行振込通知書"_s, u"鈴木花子様"_s, u"5月分の賞与を"_s, u"¥500,000"_s, u"当座7654321"_s},
         {u"山田太郎"_s}},
        {false, false, true,
         {u"銀行振込依頼書（給与）"_s, u"5月分給与"_s, u"東西銀行本店御中"_s, u"0123ｴｰﾋﾞｰｼｰ045ｴｷﾏｴ"_s, u"ｻﾄｳｲﾁﾛｳ"_s,
          u"小計2件"_s, u"10,000,000"_s, u"合計3件"_s, u"10,250,000"_s},
         {u"現金払子"_s}},
        {true, false, true, {u"銀行振込依頼書（賞与）"_s, u"5月分賞与"_s, u"合計1件"_s, u"500,000"_s, u"令和08年05月30日"_s},
         {u"山田太郎"_s}},
        {false, true, true, {u"銀行振込通知書（給与）"_s, u"5月分の給与を"_s, u"佐藤一郎様"_s, u"¥9,999,999"_s, u"普通0000001"_s},
         {u"現金払子"_s}},
        {true, true, true, {u"銀行振込通知書（賞与）"_s, u"5月分の賞与を"_s, u"鈴木花子様"_s, u"¥500,000"_s, u"当座7654321"_s},
         {u"山田太郎"_s}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        FrmGinkoFurikomi* f = openFromMenu(c.bonus);
        ASSERT_NE(f, nullptr);
        (c.notice ? f->ChkTuti : f->ChkIrai)->setChecked(true);
        const QString text = printPdf(f, c.form2 ? f->cmdPrint1 : f->CmdPrint, u"form%1.pdf"_s.arg(i++));
        EXPECT_TRUE(boxes.isEmpty()) << lastText().toStdString();
        for (const QString& s : c.expected) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.absent) EXPECT_FALSE(text.contains(s)) << s.toStdString();
        EXPECT_TRUE(f->CmdPrint->isEnabled() && f->cmdPrint1->isEnabled());
        f->CmdCan->click();
        QApplication::processEvents();
        EXPECT_EQ(test::windowsInTheFrame(u"frmMenu"_s).size(), 1);
    }
}

// Ten-digit transfers and an eleven-digit total, the longest business name and telephone number
// the settings take and a bank name as long as its column holds print whole inside their boxes,
// clear of the frames and of each other, on both request forms and both notices, of the report
// files and of the program's own layout.
TEST_F(TransferScreens, LargeAmountsAndLongestNamesStayInsideTheFrames) {
    dbs().DbKyuyo.execute(u"UPDATE [給与（月次）] SET [振込支給額] = 9999999999 WHERE [職員ID] = 300 AND [計算月] = 5"_s);
    dbs().DbKyuyo.execute(u"UPDATE [給与（月次）] SET [振込支給額] = 8888888888 WHERE [職員ID] = 12345 AND [計算月] = 5"_s);
    dbs().DbKyuyo.execute(u"UPDATE [賞与] SET [振込支給額] = 9999999999 WHERE [職員ID] = 7"_s);
    const QString business = u"社会福祉法人北海道東日本福祉会特別養護老人ホームきたのもりさくら苑本部総務経理課"_s;
    ASSERT_EQ(business.size(), 40);
    const QString bankName = QString(u"鬮"_s).repeated(50);
    dbs().DbKihon.execute(u"UPDATE [銀行マスター] SET [銀行名] = ? WHERE [銀行ID] = 1"_s, {bankName});
    dbs().DbSyokuin.execute(u"UPDATE [基本情報] SET [振込銀行名] = ? WHERE [職員ID] = 12345"_s, {bankName});
    for (int kind : {0, 1})
        for (PrintChoice choice : {PrintChoice::Irai, PrintChoice::Tuti}) {
            SCOPED_TRACE(kind * 10 + int(choice));
            PrintContext c = CurrentPrintContext();
            c.furikomiKind = kind;
            c.jigyosyoMei = business;
            c.telNo = u"099999-999999999"_s;
            report::ReportControl rc;
            ASSERT_EQ(PrepareForm1(rc, choice, c, dbs().DbSyokuin, dbs().DbKihon), QString());
            const report::ReportDocument doc = rc.run();
            ASSERT_FALSE(doc.pages.isEmpty());
            const report::ReportDocument form2 = MakeForm2(dbs().DbKyuyo, dbs().DbSyokuin, dbs().DbKihon, 5,
                                                           choice == PrintChoice::Irai ? 0 : 1, kind, c);
            for (const report::ReportDocument* d : {&doc, &form2}) {
                const QStringList faults = report::printedFaults(*d, report::PrintedCheck::AlsoTextsMeeting);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
                // The requester whole, in its two lines.
                const report::Page first = d->pages.first();
                const report::PageItem* requester = first.findByName(u"依頼人"_s);
                const report::PageItem* rest = first.findByName(u"依頼人２"_s);
                ASSERT_TRUE(requester && rest);
                EXPECT_TRUE((requester->text + rest->text).contains(business))
                    << requester->text.toStdString() << "|" << rest->text.toStdString();
            }
            QStringList texts;
            for (const report::Page& p : doc.pages) texts << p.texts();
            EXPECT_TRUE(texts.contains(kind == 0 ? u"18,888,888,888"_s : u"9,999,999,999"_s) || choice == PrintChoice::Tuti)
                << texts.join(u'|').toStdString();
        }
}

TEST_F(TransferScreens, PrintsRefusedWithoutABankOrAChoice) {
    FrmGinkoFurikomi* f = openFromMenu(false);
    ASSERT_NE(f, nullptr);
    for (QPushButton* b : {f->CmdPrint, f->cmdPrint1}) {
        boxes.clear();
        b->click();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, u"振込依頼書または、振込通知書を選択してください．"_s);
        EXPECT_EQ(boxes[0].title, u"ハルモ"_s);
        EXPECT_TRUE(b->isEnabled());
    }
    // The notice's telephone text does not stay for a later request.
    f->ChkTuti->setChecked(true);
    printPdf(f, f->CmdPrint, u"notice.pdf"_s);
    f->ChkIrai->setChecked(true);
    EXPECT_FALSE(printPdf(f, f->CmdPrint, u"request.pdf"_s).contains(u"TEL"_s));

    dbs().DbKihon.execute(u"DELETE FROM [銀行マスター]"_s);
    dbs().DbSyokuin.execute(u"INSERT INTO [基本情報] ([職員ID]) VALUES (999)"_s);
    boxes.clear();
    f->CmdPrint->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"［各種登録］［銀行登録］を行って下さい．"_s);
    // The work table keeps the rows of the last print.
    EXPECT_EQ(dbs().DbSyokuin.scalar(u"SELECT COUNT(*) FROM [印刷用銀行名]"_s).toInt(), 4);
}

// The request from its click to its last page in one window, counting the staff while their
// bank names are made; 中止 then leaves the names of the last print, prints nothing and says so.
TEST_F(TransferScreens, RequestPrintsInOneWindowAndAStopKeepsTheBankNames) {
    FrmGinkoFurikomi* f = openFromMenu(false);
    ASSERT_NE(f, nullptr);
    f->ChkIrai->setChecked(true);
    const QString staff = dbs().DbSyokuin.scalar(u"SELECT COUNT(*) FROM [基本情報]"_s).toString();
    const QString caption = f->windowTitle() + u" | "_s;
    {
        test::ProgressWatch watch;
        EXPECT_TRUE(printPdf(f, f->CmdPrint, u"request.pdf"_s).contains(u"銀行振込依頼書"_s));
        EXPECT_TRUE(watch.showed(f->windowTitle(), staff + u" / "_s + staff)) << watch.listing().toStdString();
        EXPECT_TRUE(std::all_of(watch.shown.begin(), watch.shown.end(), [&](const QString& l) { return l.startsWith(caption); }))
            << watch.listing().toStdString();
    }
    const QVariant names = dbs().DbSyokuin.scalar(u"SELECT COUNT(*) FROM [印刷用銀行名] WHERE [銀行名１] <> ''"_s);
    dbs().DbSyokuin.execute(u"UPDATE [基本情報] SET [振込銀行名] = '改名銀行'"_s);
    QFile::remove(f->Report1.PrintFileName);
    {
        test::ProgressWatch watch;
        watch.stopAt(1);
        f->CmdPrint->click();
        EXPECT_TRUE(watch.stopped()) << watch.listing().toStdString();
    }
    EXPECT_EQ(lastText(), u"印刷の準備を中止しました。作業表は元のままで、何も印刷していません。"_s);
    EXPECT_EQ(dbs().DbSyokuin.scalar(u"SELECT COUNT(*) FROM [印刷用銀行名] WHERE [銀行名１] <> ''"_s), names);
    EXPECT_EQ(dbs().DbSyokuin.scalar(u"SELECT COUNT(*) FROM [印刷用銀行名] WHERE [銀行名１] = '改名銀行'"_s).toInt(), 0);
    EXPECT_FALSE(QFile::exists(f->Report1.PrintFileName));
    EXPECT_TRUE(f->CmdPrint->isEnabled());
}

TEST_F(TransferScreens, EnterMovesThroughTheBoxesWithoutPressingOk) {
    FrmGinkoSave* s = openSave(false);
    ASSERT_NE(s, nullptr);
    QWidget* order[] = {s->txtItakuCode, s->txtItakuMei, s->txtGinkoCode, s->txtSitenCode, s->txtKozaNo, s->txtFurikomiDate,
                        s->cmdOk};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        SCOPED_TRACE(i);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(order[i], &press);
        EXPECT_EQ(s->focusWidget(), order[i + 1]);
    }
    EXPECT_TRUE(boxes.isEmpty());
}

// The entry check over both transfer dialogs: each box of the data file dialog typed as a user
// types, and the hard texts pasted, left, and ＯＫ pressed; what the written header holds of the
// box is read back.
TEST_F(TransferScreens, EveryBoxOfTheTransferDialogsKeepsWhatIsTypedOrRefusesIt) {
    namespace entry = pelkan::test::entry;
    FrmGinkoFurikomi* print = openFromMenu(false);
    ASSERT_NE(print, nullptr);
    entry::expectEveryBoxWalked(print, {});
    print->cmdSave->click();
    QApplication::processEvents();
    auto* s = qobject_cast<FrmGinkoSave*>(test::windowInTheFrame(u"FrmGinkoSave"_s));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(activateFrame());
    enterConsignor(s);
    QStringList said;
    ui::setMsgBoxHook([&said](const ui::MsgBoxRequest& r) {
        said << r.text;
        return ui::buttonAnswers(r.buttons).at(r.defaultButton - 1);
    });
    const QString path = root.filePath(u"walk.txt"_s);
    chosenFile = path;
    // The header's bytes from..to (counted from 1), as the bank reads them.
    const auto header = [path](int from, int to) {
        return [path, from, to]() -> std::optional<QString> {
            const QByteArray file = bytesOf(path);
            if (file.size() < 120) return std::nullopt;
            return text::decodeCp932(file.mid(from - 1, to - from + 1));
        };
    };
    const auto run = [s, path] {
        QFile::remove(path);
        s->cmdOk->click();
    };
    const auto leaveTo = [](QLineEdit* next) { return [next] { entry::clickInto(next, false); }; };
    const auto spaced = [](const QString& t) { return t.leftJustified(40, u' '); };
    using entry::Try;
    // A code box: digits only, its length as the bank takes it; full-width digits are the digits they show.
    const auto code = [](int length, const QString& full, const QString& half, const QString& used) {
        std::vector<Try> t;
        t.push_back({full, false, half, used});
        t.push_back({u"abc"_s.left(length), true, {}, {}});
        t.push_back({u"-500"_s.left(length), true, {}, {}});
        return t;
    };
    std::vector<entry::DialogBox> boxes;
    const auto add = [&](QLineEdit* box, const QString& caption, const QString& good, std::vector<Try> tries, QLineEdit* next,
                         int from, int to) {
        entry::DialogBox b;
        b.screen = s->objectName();
        b.caption = caption;
        b.box = box;
        b.good = good;
        b.tries = std::move(tries);
        b.leave = leaveTo(next);
        b.run = run;
        b.used = header(from, to);
        boxes.push_back(std::move(b));
    };
    std::vector<Try> itakuCode = entry::overLimit(10, ui::LengthUnit::Characters, u'9', u"委託者コード"_s);
    for (Try t : code(10, u"１２３"_s, u"123"_s, u"0000000123"_s)) itakuCode.push_back(t);
    add(s->txtItakuCode, u"委託者コード"_s, u"123"_s, itakuCode, s->txtItakuMei, 5, 14);
    std::vector<Try> itakuMei = entry::overLimit(40, ui::LengthUnit::Characters, u'ｱ', u"委託者名"_s, spaced);
    itakuMei.push_back({QString(40, u'漢'), true, {}, {}});
    // Full-width kana become the banks' half-width ones, a voiced mark a character of its own:
    // a name that then needs more than the header's 40 is refused, not cut.
    itakuMei.push_back({QString(20, u'ペ'), false, u"ﾍﾟ"_s.repeated(20), u"ﾍﾟ"_s.repeated(20)});
    itakuMei.push_back({QString(21, u'ペ'), true, {}, {}});
    itakuMei.push_back({u"abc"_s, false, u"ABC"_s, spaced(u"ABC"_s)});
    itakuMei.push_back({u"-500"_s, false, u"-500"_s, spaced(u"-500"_s)});
    add(s->txtItakuMei, u"委託者名"_s, u"ﾍﾟﾙｶﾝ"_s, itakuMei, s->txtGinkoCode, 15, 54);
    std::vector<Try> ginko = entry::overLimit(4, ui::LengthUnit::Characters, u'1', u"取引銀行コード"_s);
    for (Try t : code(4, u"０００１"_s, u"0001"_s, u"0001"_s)) ginko.push_back(t);
    add(s->txtGinkoCode, u"取引銀行コード"_s, u"0001"_s, ginko, s->txtSitenCode, 59, 62);
    std::vector<Try> siten = entry::overLimit(3, ui::LengthUnit::Characters, u'2', u"取引支店コード"_s);
    for (Try t : code(3, u"１００"_s, u"100"_s, u"100"_s)) siten.push_back(t);
    add(s->txtSitenCode, u"取引支店コード"_s, u"100"_s, siten, s->txtKozaNo, 78, 80);
    std::vector<Try> kouza = entry::overLimit(7, ui::LengthUnit::Characters, u'3', u"口座番号"_s);
    for (Try t : code(7, u"７６５４３２１"_s, u"7654321"_s, u"7654321"_s)) kouza.push_back(t);
    kouza.push_back({u"12345678901"_s, false, u"1234567"_s, u"1234567"_s, ui::TooLongMessage(u"口座番号"_s, 7, ui::LengthUnit::Characters)});
    add(s->txtKozaNo, u"口座番号"_s, u"1234567"_s, kouza, s->txtFurikomiDate, 97, 103);
    const std::vector<Try> date = {
        {u"５月２０日"_s, false, u"５月２０日"_s, u"0520"_s},
        {u"2026/5/21"_s, false, u"2026/5/21"_s, u"0521"_s},
        {u"abc"_s, true, {}, {}},
        {u"-500"_s, true, {}, {}},
        {u"12345678901"_s, true, {}, {}},
    };
    add(s->txtFurikomiDate, u"振込日"_s, u"5月25日"_s, date, s->txtItakuCode, 55, 58);
    // The hard texts pasted into each box: a code or the date takes none of them; the consignor's
    // name keeps what the banks' characters hold, and the header holds it trimmed as the
    // consignor's settings keep it; the rest is refused.
    const int limits[] = {10, 40, 4, 3, 7, 20};
    const entry::Taken goods[] = {{u"123"_s, u"0000000123"_s}, {}, {u"0001"_s, u"0001"_s}, {u"100"_s, u"100"_s},
                                  {u"1234567"_s, u"1234567"_s}, {u"5月25日"_s, u"0525"_s}};
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i].limit = limits[i];
        boxes[i].takes = entry::takesOnly(boxes[i].good, goods[i]);
    }
    boxes[1].takes = [spaced](const QString& t) -> std::optional<entry::Taken> {
        const QHash<QString, QString> banks = {
            {u"ﾍﾟﾙｶﾝ"_s, u"ﾍﾟﾙｶﾝ"_s}, {u"ｶﾞﾊﾟ"_s, u"ｶﾞﾊﾟ"_s}, {u"AB"_s, u"AB"_s}, {u"　A "_s, u" A "_s}};
        if (!banks.contains(t)) return std::nullopt;
        return entry::Taken{banks[t], spaced(banks[t].trimmed())};
    };
    for (entry::DialogBox& b : boxes)
        for (const Try& t : entry::hardTextTries(b)) b.tries.push_back(t);
    entry::expectEveryBoxWalked(s, boxes);
    for (const entry::DialogBox& b : boxes) entry::checkDialogBox(b, said);
    entry::printWalked("bank transfer dialogs: box, tries");
}

}  // namespace

namespace {

// Two installations of one user (two program folders, one user's settings): each keeps its own
// consignor, and the file of each carries it. An installation that has only the values an earlier
// version kept per user takes them over once; the next installation does not get them too.
TEST_F(TransferScreens, EachInstallationKeepsItsOwnConsignor) {
    const auto installation = [&](const QString& name) {
        const QString program = root.filePath(name) + u"/"_s;
        QDir().mkpath(program);
        sharedSettings().AppFolder = program;
    };
    const auto writeFile = [&](const QString& name) {
        FrmGinkoSave* s = openSave(true);
        EXPECT_NE(s, nullptr);
        if (!s) return QByteArray();
        chosenFile = root.filePath(name);
        s->cmdOk->click();
        const QByteArray header = bytesOf(*chosenFile).left(120);
        s->cmdClose->click();
        QApplication::processEvents();
        MDIFormTop::unload();
        return header;
    };
    // The values an earlier version left in the user's settings.
    for (const auto& [key, value] : {std::pair{u"account code"_s, u"777"_s}, std::pair{u"account name"_s, u"ﾌﾙｲ"_s},
                                     std::pair{u"bank code"_s, u"0009"_s}, std::pair{u"subbank code"_s, u"009"_s},
                                     std::pair{u"classify"_s, u"1"_s}, std::pair{u"account no"_s, u"7777777"_s},
                                     std::pair{u"LastAccess"_s, root.filePath(u"old.txt"_s)}})
        SaveSetting(u"ハルモ"_s, u"deposit"_s, key, value);

    installation(u"first"_s);
    EXPECT_EQ(LastAccessPath(), root.filePath(u"old.txt"_s));  // the file last written, taken over
    EXPECT_EQ(GetSetting(u"ハルモ"_s, u"deposit"_s, u"LastAccess"_s, u"none"_s), u"none"_s);
    FrmGinkoSave* s = openSave(true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->txtItakuCode->text(), u"777"_s);  // taken over
    EXPECT_EQ(s->txtGinkoCode->text(), u"0009"_s);
    EXPECT_EQ(GetSetting(u"ハルモ"_s, u"deposit"_s, u"account code"_s, u"none"_s), u"none"_s);
    s->txtItakuCode->setText(u"1111"_s);
    s->txtGinkoCode->setText(u"0001"_s);
    s->txtSitenCode->setText(u"100"_s);
    s->cmdClose->click();
    QApplication::processEvents();
    MDIFormTop::unload();

    installation(u"second"_s);
    s = openSave(true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->txtItakuCode->text(), u""_s);  // neither the first's nor the user's old values
    EXPECT_EQ(s->txtGinkoCode->text(), u""_s);
    enterConsignor(s);
    s->txtItakuCode->setText(u"2222"_s);
    s->txtGinkoCode->setText(u"0123"_s);
    s->txtSitenCode->setText(u"045"_s);
    s->cmdClose->click();
    QApplication::processEvents();
    MDIFormTop::unload();

    // Each installation's bonus file goes out with its own consignor and bank.
    installation(u"first"_s);
    QByteArray header = writeFile(u"first.txt"_s);
    EXPECT_EQ(header.mid(4, 10), QByteArray("0000001111"));
    EXPECT_EQ(header.mid(58, 4), QByteArray("0001"));
    EXPECT_EQ(header.mid(77, 3), QByteArray("100"));
    EXPECT_EQ(header.mid(96, 7), QByteArray("7777777"));
    installation(u"second"_s);
    header = writeFile(u"second.txt"_s);
    EXPECT_EQ(header.mid(4, 10), QByteArray("0000002222"));
    EXPECT_EQ(header.mid(58, 4), QByteArray("0123"));
    EXPECT_EQ(header.mid(77, 3), QByteArray("045"));
    EXPECT_EQ(header.mid(96, 7), QByteArray("1234567"));

    // Each proposes the file it wrote itself last, and keeps its own list of refused transfers:
    // one installation's run never empties the list another's message names.
    const struct {
        const char* installation;
        const char* file;
    } last[] = {{"first", "first.txt"}, {"second", "second.txt"}};
    QStringList logs;
    for (const auto& c : last) {
        installation(QString::fromUtf8(c.installation));
        proposed.clear();
        chosenFile = std::nullopt;
        FrmGinkoSave* again = openSave(true);
        ASSERT_NE(again, nullptr);
        again->cmdOk->click();
        ASSERT_FALSE(proposed.isEmpty()) << c.installation;
        EXPECT_EQ(proposed.last(), root.filePath(QString::fromUtf8(c.file))) << c.installation;
        again->cmdClose->click();
        QApplication::processEvents();
        MDIFormTop::unload();
        logs << ginkoLogPath();
        EXPECT_FALSE(ginkoLogPath().startsWith(sharedSettings().AppFolder)) << c.installation;  // not in the program folder
    }
    EXPECT_NE(logs[0], logs[1]);
}

}  // namespace
