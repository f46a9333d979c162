// The four list prints and the 20-item editor's salary print: what P_LIST receives, and each
// report rendered to PDF with its text read back.
#include "common/FormRegistry.h"
#include "items/FrmKyuyoKintai.h"
#include "items/FrmKyuyoMeisai.h"
#include "items/ItemPrints.h"
#include "forms_fixture.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace pelkan;
using namespace pelkan::items;
using namespace pelkan::test;
using namespace Qt::StringLiterals;

namespace {

class ItemPrints : public ItemsForms {
protected:
    void SetUp() override {
        ItemsForms::SetUp();
        jet::Database& db = dbs().DbKyuyo;
        db.execute(u"UPDATE [勤怠登録テーブル] SET [勤怠項目名] = '残業', [入力区分] = 3, [表示区分] = 1, [勤怠種別] = 11 "
                   "WHERE [勤怠項目番号] = 3"_s);
        db.execute(u"UPDATE [給与登録テーブル] SET [給与登録項目名] = Null WHERE [給与登録項目番号] = 15"_s);
        db.execute(u"UPDATE [給与登録テーブル] SET [給与登録項目名] = 'O''s手当', [入力区分] = 1, [残業計算区分] = 1, "
                   "[計算式] = 'K1 * 2' WHERE [給与登録項目番号] = 4"_s);
        sharedSettings().AppFolder = QStringLiteral(TEST_DATA_DIR "/../../data/reports/");
        sharedSettings().KyuyoDbFolder = dir.path() + u"/"_s;
    }
};

Rows pList() {
    return readAll(u"SELECT [グループ番号], [グループタイトル], [数値_1], [文字列_1], [文字列_2], [文字列_3], [文字列_4], "
                   "[文字列_5], [文字列_6] FROM [P_LIST] ORDER BY [数値_1]"_s);
}

}  // namespace

TEST_F(ItemPrints, PayItemListInTheWorkTable) {
    CreatePListTable(dbs().DbKyuyo);
    dbs().DbKyuyo.execute(u"INSERT INTO [P_LIST] ([数値_1]) VALUES (999)"_s);  // left by an earlier print
    FillKyuyoTorokuList(dbs().DbKyuyo, 24);
    const Rows rows = pList();
    ASSERT_EQ(rows.size(), 40);
    EXPECT_EQ(rows[19][0].toInt(), 0);
    EXPECT_EQ(rows[19][1].toString(), u"〔支給登録〕"_s);
    EXPECT_EQ(rows[20][0].toInt(), 1);
    EXPECT_EQ(rows[20][1].toString(), u"〔控除登録〕"_s);
    EXPECT_EQ(rows[3][3].toString(), u"O's手当"_s);
    EXPECT_EQ(rows[3][4].toString(), u"入力"_s);
    EXPECT_EQ(rows[3][5].toString(), u"含む（月額固定）"_s);
    EXPECT_EQ(rows[3][6].toString(), u"K1 * 2"_s);
    for (int c = 3; c <= 6; ++c) EXPECT_EQ(rows[14][c].toString(), QString()) << c;  // item 15 has no name
    EXPECT_TRUE(jet::isNull(rows[3][7]));
}

TEST_F(ItemPrints, SalaryLineListInTheWorkTable) {
    CreatePListTable(dbs().DbKyuyo);
    dbs().DbKyuyo.execute(u"DROP TABLE [P_LIST]"_s);  // may be missing; the print makes it
    FillKyuyoMeisaiList(dbs().DbKyuyo);
    const Rows rows = pList();
    ASSERT_EQ(rows.size(), 48);
    EXPECT_EQ(rows[23][1].toString(), u"〔支給明細〕"_s);
    EXPECT_EQ(rows[24][1].toString(), u"〔控除明細〕"_s);
    const struct {
        int line;
        const char16_t *keisan, *kintai, *kazei, *syubetu;
    } cases[] = {
        {3, u"項目3", u"残業", u"課税", u"労働保険"},       // 勤怠 3 is a named attendance item
        {4, u"O's手当", u"単価を転記", u"課税", u"減税・還付"},
        {22, u"入力", u"", u"課税", u"減税・還付"},         // 勤怠 2: an unnamed attendance item
        {23, u"自動計算", u"残業", u"課税", u"一般（雇用保険対象外）"},
        {24, u"", u"単価を転記", u"課税", u"一般"},           // item 15 without a name
        {45, u"不集", u"", u"控除項目（一般）", u"労働保険"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QVariantList& r = rows[c.line - 1];
        EXPECT_EQ(r[2].toInt(), c.line);
        EXPECT_EQ(r[3].toString(), u"明細%1"_s.arg(c.line));
        EXPECT_EQ(r[5].toString(), QString::fromUtf16(c.keisan));
        EXPECT_EQ(r[6].toString(), QString::fromUtf16(c.kintai));
        EXPECT_EQ(r[7].toString(), QString::fromUtf16(c.kazei));
        EXPECT_EQ(r[8].toString(), QString::fromUtf16(c.syubetu));
    }
    // A line not in use lists only its number and display name.
    dbs().DbKyuyo.execute(u"UPDATE [給与明細テーブル] SET [印刷明細項目名] = Null WHERE [明細項目] = 5"_s);
    FillKyuyoMeisaiList(dbs().DbKyuyo);
    const Rows again = pList();
    EXPECT_EQ(again[4][5].toString(), QString());
    EXPECT_EQ(again.size(), 48);
}

TEST_F(ItemPrints, EachListRenderedToPdf) {
    CreatePListTable(dbs().DbKyuyo);
    const struct {
        ItemPrint print;
        QStringList expected;
    } cases[] = {
        {ItemPrint::KyuyoToroku, {u"給与登録項目一覧"_s, u"〔支給登録〕"_s, u"〔控除登録〕"_s, u"O's手当"_s, u"含む（月額固定）"_s, u"K1*2"_s}},
        {ItemPrint::Kintai, {u"勤怠項目一覧"_s, u"残業"_s, u"時・分"_s, u"表示する"_s, u"超過残業"_s}},
        {ItemPrint::KyuyoMeisai, {u"給与明細項目一覧"_s, u"〔支給明細〕"_s, u"〔控除明細〕"_s, u"明細48"_s, u"自動計算"_s, u"単価を転記"_s}},
        {ItemPrint::SyoyoMeisai, {u"賞与明細項目一覧"_s, u"〔支給明細〕"_s, u"賞40"_s, u"O's手当"_s}},
        {ItemPrint::KyuyoMeisai20, {u"給与明細項目一覧"_s, u"明細40"_s, u"自動計算"_s, u"残業"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.print));
        report::ReportControl r;
        PrepareItemPrint(c.print, 24, r);
        EXPECT_EQ(r.WindowTitle, u"ハルモ"_s);
        r.Destination = report::ReportControl::ToFile;
        r.PrintFileName = dir.filePath(u"list%1.pdf"_s.arg(int(c.print)));
        ASSERT_NO_THROW(r.PrintReport());
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, r.PrintFileName, u"-"_s});
        ASSERT_TRUE(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(u"\\s"_s));
        for (const QString& e : c.expected) EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.left(400).toStdString();
        if (c.print == ItemPrint::KyuyoMeisai20) {
            EXPECT_FALSE(text.contains(u"明細41"_s));
        }
    }
}

TEST_F(ItemPrints, PrintButtonsOfTheScreens) {
    CreatePListTable(dbs().DbKyuyo);
    auto* items = qobject_cast<FrmKyuyoKintai*>(FormRegistry::create(u"FrmKyuyoKintai"_s));
    ASSERT_TRUE(items);
    items->Report1.Destination = report::ReportControl::ToFile;
    items->Report1.PrintFileName = dir.filePath(u"items.pdf"_s);
    items->CmdPrintKyuyo->click();
    EXPECT_TRUE(QFileInfo::exists(items->Report1.PrintFileName));
    EXPECT_TRUE(items->Report1.ReportFileName.endsWith(u"M_給与登録.rpt"_s));
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT Count(*) FROM [P_LIST]"_s).toInt(), 40);
    items->close();

    auto* layout = qobject_cast<FrmKyuyoMeisaiBase*>(FormRegistry::create(u"FrmKyuyoMeisai"_s));
    ASSERT_TRUE(layout);
    layout->Report1.Destination = report::ReportControl::ToFile;
    layout->Report1.PrintFileName = dir.filePath(u"layout.pdf"_s);
    layout->CmdSyoyo->click();
    EXPECT_TRUE(layout->Report1.ReportFileName.endsWith(u"SyoyoMeisai.rpt"_s));
    EXPECT_EQ(layout->Report1.DataFiles(3), QString());
    // A report file that is missing is told, and the screen stays.
    sharedSettings().AppFolder = dir.path() + u"/"_s;
    layout->CmdKyuyo->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"印刷できませんでした．"_s));
    layout->close();
    QApplication::processEvents();
}
