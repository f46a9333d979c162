/*
 * Checks the printing of the staff list, the pay master list and the address list. A choice, a
 * context and, for the pay master, its item names go into buildTourokuRequest, which returns a
 * report file, data files and formulas; applyRequest then loads these into a report control. The
 * first tests compare requests without a database. The Dialog tests open the print window on a
 * staff database, work its controls and inspect the last request it built, while message boxes are
 * caught by a hook. The final test prints the lists to PDF and searches their text.
 */
#include "reports/FrmPrintTouroku.h"
#include "reports/PrintTourokuModel.h"
#include "staff/SyokuinRecord.h"
#include "staff/staff_fixture.h"

#include "common/SharedSettings.h"
#include "items/ModuleMeisai.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace pelkan::reports;
namespace ui = pelkan::ui;

namespace {

// Only the staff folder ends in a backslash, so the expected paths show that the separator is
// added just where it is lacking. The quote in the business name must come out doubled in its
// formula.
TourokuContext context(int meisaiSu, QDate syori)
{
    TourokuContext c;
    c.programFolder = u"P"_s;
    c.kyuyoFolder = u"K"_s;
    c.syokuinFolder = u"S\\"_s;
    c.kihonFolder = u"M"_s;
    c.jigyosyoMei = u"オブライエン's 商店"_s;
    c.syoriDate = syori;
    c.meisaiSu = meisaiSu;
    return c;
}

// Two different things select the _H28 files: for the staff list the processing date, with 1
// January 2011 the first date tested that uses it, and for the pay master an item count of 30. The
// 30-item pay master also takes the staff database as a fifth file.
TEST(TourokuRequest, FilesAndCommonFormulasByList) {
    const QString sy = u"S\\syokuin.mdb"_s, ki = u"M\\kihon.mdb"_s, ky = u"K\\pelkan.mdb"_s;
    struct Case {
        TourokuList list;
        int meisai;
        QDate syori;
        QString report;
        QStringList files;
    } cases[] = {
        {TourokuList::Staff, 24, QDate(2010, 12, 1), u"P\\職員印刷.rpt"_s, {sy, sy, sy, sy, ki, ki, ky}},
        {TourokuList::Staff, 24, QDate(2011, 1, 1), u"P\\職員印刷_H28.rpt"_s, {sy, sy, sy, sy, ki, ki, ky}},
        {TourokuList::PayMaster, 20, QDate(2020, 1, 1), u"P\\基本データ.rpt"_s, {ky, sy, ki, ki}},
        {TourokuList::PayMaster, 24, QDate(2020, 1, 1), u"P\\基本データ.rpt"_s, {ky, sy, ki, ki}},
        {TourokuList::PayMaster, 30, QDate(2020, 1, 1), u"P\\基本データ_H28.rpt"_s, {ky, sy, ki, ki, sy}},
        {TourokuList::Address, 30, QDate(2020, 1, 1), u"P\\Jusyoroku.rpt"_s, {sy, ki, ki}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report.toStdString());
        const auto r = buildTourokuRequest(c.list, {}, context(c.meisai, c.syori));
        EXPECT_EQ(r.reportFile, c.report);
        EXPECT_EQ(r.dataFiles, c.files);
        // The formulas are read by index below, so a different count has to stop the test here.
        ASSERT_EQ(r.formulas.size(), 3);
        EXPECT_EQ(r.formulas[0], (Formula{u"ID"_s, u"''"_s}));
        EXPECT_EQ(r.formulas[1], (Formula{u"Syozoku"_s, u"''"_s}));
        EXPECT_EQ(r.formulas[2], (Formula{u"Jigyosyo"_s, u"'オブライエン''s 商店'"_s}));
    }
    // The request writes employee and department side by side; clearing the department for a
    // selected employee is left to the caller, as the dialog test shows.
    const auto chosen = buildTourokuRequest(TourokuList::Address, {42, u"営業'部"_s}, context(24, QDate(2020, 1, 1)));
    EXPECT_EQ(chosen.formulas[0].second, u"'42'"_s);
    EXPECT_EQ(chosen.formulas[1].second, u"'営業''部'"_s);
}

// The item names form one list, the first n for pay amounts and the next n for deductions, with n
// = 26 for 30 items and 20 otherwise. Each name gives a caption T and a rounded amount DT. T and
// DT count on through both halves while the database column starts again at 1: with n = 20, DT21
// reads 控除金額1.
TEST(TourokuRequest, PayMasterItemFormulas) {
    for (int meisai : {20, 24, 30}) {
        SCOPED_TRACE(meisai);
        const int n = meisai == 30 ? 26 : 20;
        PayMasterItems items;
        items.yukyuQuarterDays = true;
        for (int i = 1; i <= 2 * n; ++i) items.itemNames << u"項目"_s + QString::number(i);
        // Index 1 is the second item, hence the missing T2 and DT2 below; the later numbers do not
        // close up.
        items.itemNames[1] = u"  "_s;  // blank names get no formulas
        // Index n is the first deduction, item n + 1.
        items.itemNames[n] = u"社'保"_s;
        const auto r = buildTourokuRequest(TourokuList::PayMaster, {}, context(meisai, QDate(2020, 1, 1)), items);
        QHash<QString, QString> f;
        for (const auto& [k, v] : r.formulas) f.insert(k, v);
        // Three common formulas, the yukyuflag, and a T and DT for each name but the blank one: 82
        // for n = 20 and 106 for n = 26.
        EXPECT_EQ(r.formulas.size(), 3 + 1 + 2 * (2 * n - 1));
        EXPECT_EQ(f.value(u"yukyuflag"_s), u"2"_s);
        EXPECT_FALSE(f.contains(u"T2"_s));
        EXPECT_FALSE(f.contains(u"DT2"_s));
        EXPECT_EQ(f.value(u"T1"_s), u"'項目1'"_s);
        EXPECT_EQ(f.value(u"DT1"_s), u"Round({給与マスター.単価金額1}, 0)"_s);
        EXPECT_EQ(f.value(u"DT"_s + QString::number(n)), u"Round({給与マスター.単価金額"_s + QString::number(n) + u"}, 0)"_s);
        EXPECT_EQ(f.value(u"T"_s + QString::number(n + 1)), u"'社''保'"_s);
        EXPECT_EQ(f.value(u"DT"_s + QString::number(n + 1)), u"Round({給与マスター.控除金額1}, 0)"_s);
        EXPECT_EQ(f.value(u"DT"_s + QString::number(2 * n)), u"Round({給与マスター.控除金額"_s + QString::number(n) + u"}, 0)"_s);
        EXPECT_FALSE(f.contains(u"T"_s + QString::number(2 * n + 1)));
        // Each T comes right before its DT.
        const int t = r.formulas.indexOf(Formula{u"T1"_s, u"'項目1'"_s});
        EXPECT_EQ(r.formulas.at(t + 1).first, u"DT1"_s);
    }
}

// A pick is asked for when the kana is not blank, nothing is selected and the list does not hold
// exactly one name. An empty list counts too, not only several matches.
TEST(TourokuRequest, PickCheck) {
    struct { const char* kana; int count; bool sel; bool pick; } cases[] = {
        {"", 0, false, false}, {"  ", 3, false, false}, {"ｱ", 1, false, false}, {"ｱ", 0, false, true},
        {"ｱ", 2, false, true}, {"ｱ", 2, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(needsPickFromList(QString::fromUtf8(c.kana), c.count, c.sel), c.pick) << c.kana << c.count << c.sel;
}

// A control keeps its numbered slots between prints, so a short request after a long one must
// clear the rest. Otherwise F1 to F59 and the old data files would go into the second report.
TEST(TourokuRequest, ApplyDropsEarlierSlots) {
    report::ReportControl rc;
    TourokuPrintRequest big;
    big.reportFile = u"a.rpt"_s;
    for (int i = 0; i < 60; ++i) {
        big.formulas << Formula{u"F"_s + QString::number(i), u"''"_s};
        big.dataFiles << u"x"_s;
    }
    applyRequest(big, rc);
    EXPECT_EQ(rc.Formulas(59), u"F59=''"_s);
    TourokuPrintRequest small;
    small.reportFile = u"b.rpt"_s;
    small.formulas << Formula{u"ID"_s, u"'1'"_s};
    small.dataFiles << u"y"_s;
    applyRequest(small, rc);
    EXPECT_EQ(rc.Formulas(0), u"ID='1'"_s);
    EXPECT_EQ(rc.Formulas(1), QString());
    EXPECT_EQ(rc.Formulas(59), QString());
    EXPECT_EQ(rc.DataFiles(1), QString());
    EXPECT_EQ(rc.WindowTitle, u"ハルモ"_s);
    EXPECT_EQ(rc.WindowState, 2);
}

// The window belongs to the fixture. Tests that call no open() leave dlg null, which delete
// accepts.
class Dialog : public staff_test::StaffDb {
protected:
    void SetUp() override {
        StaffDb::SetUp();
        using pelkan::staff::InitSyokuin;
        for (auto [id, a, b, kana] : {std::tuple{2, "青木", "一", "ｱｵｷ"}, std::tuple{4, "石井", "二", "ｲｼｲ"},
                                      std::tuple{5, "石田", "三", "ｲｼﾀﾞ"}}) {
            auto r = InitSyokuin(id);
            r.myouji = QString::fromUtf8(a);
            r.namae = QString::fromUtf8(b);
            r.furigana = QString::fromUtf8(kana);
            ASSERT_TRUE(pelkan::staff::SaveSyokuin(r, true).ok());
        }
        // The department name is 総'務, doubled only for the SQL text, and employee 4 alone belongs
        // to it. Filters by department can therefore be told apart from the full list.
        kihon().execute(u"INSERT INTO 所属マスター (所属ID, 所属名) VALUES (1, '総''務')"_s);
        syokuin().execute(u"UPDATE 基本情報 SET 所属名 = '総''務' WHERE 職員ID = 4"_s);
        // The hook answers at once and records the text, so no modal box waits for a user during
        // the test.
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            asked << r.text;
            return int(ui::vbOK);
        });
        auto& s = pelkan::sharedSettings();
        s.KyuyoDbFolder = s.SyokuinDbFolder = s.KihonDbFolder = dir_.path();
        // This date puts the staff list on the _H28 report file.
        s.SyoriDate = QDate(2020, 12, 1);
        s.MeisaiSu = 24;
    }
    void TearDown() override {
        delete dlg;
        // The hook holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        ui::setMsgBoxHook({});
        StaffDb::TearDown();
    }
    void open(int mode) {
        dlg = new FrmPrintTouroku(mode);
        // Deleting on close is switched off so that dlg stays valid for the checks and TearDown
        // deletes it exactly once.
        dlg->setAttribute(Qt::WA_DeleteOnClose, false);
        dlg->show();
    }
    QStringList names() const {
        QStringList l;
        for (int i = 0; i < dlg->NameList->count(); ++i) l << dlg->NameList->item(i)->text();
        return l;
    }
    FrmPrintTouroku* dlg = nullptr;
    QStringList asked;
};

TEST_F(Dialog, FiltersAndChoice) {
    open(0);
    EXPECT_EQ(dlg->windowTitle(), u"職員登録の印刷"_s);
    EXPECT_TRUE(dlg->CmdJusyo->isVisible());
    ASSERT_EQ(dlg->CmdSyozoku->count(), 2);
    EXPECT_EQ(dlg->CmdSyozoku->itemText(0), u"すべてを表示"_s);
    EXPECT_EQ(names(), (QStringList{u"青木　一"_s, u"石井　二"_s, u"石田　三"_s}));
    EXPECT_TRUE(dlg->NameList->selectedItems().isEmpty());

    dlg->CmdSyozoku->setCurrentIndex(1);
    // Qt emits activated only for a user's pick, not for setCurrentIndex, so the signal that
    // starts the filter is sent by hand.
    emit dlg->CmdSyozoku->activated(1);
    EXPECT_EQ(names(), QStringList{u"石井　二"_s});

    // Kana with Enter returns the department box to all and keeps the kana.
    dlg->TxtFurigana->setText(u"ｲｼ"_s);
    QTest::keyClick(dlg->TxtFurigana, Qt::Key_Return);
    EXPECT_EQ(dlg->CmdSyozoku->currentIndex(), 0);
    EXPECT_EQ(dlg->TxtFurigana->text(), u"ｲｼ"_s);
    EXPECT_EQ(names(), (QStringList{u"石井　二"_s, u"石田　三"_s}));

    // Two matches and no selection: the message, nothing printed.
    dlg->CmdPrint->click();
    EXPECT_EQ(asked, QStringList{u"リスト内から印刷する職員をクリックして選択して下さい．"_s});
    EXPECT_TRUE(dlg->lastRequest().reportFile.isEmpty());
    EXPECT_TRUE(dlg->CmdPrint->isEnabled());

    // A selection prints that employee; the missing report file is told and the button comes back.
    asked.clear();
    // Row 1 of the filtered list is 石田, employee 5, which is the ID expected in the request.
    dlg->NameList->item(1)->setSelected(true);
    dlg->CmdPrint->click();
    EXPECT_TRUE(dlg->lastRequest().reportFile.endsWith(u"職員印刷_H28.rpt"_s));
    EXPECT_EQ(dlg->lastRequest().formulas[0].second, u"'5'"_s);
    EXPECT_EQ(dlg->lastRequest().formulas[1].second, u"''"_s);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(dlg->CmdPrint->isEnabled());

    // Picking a department empties the kana.
    emit dlg->CmdSyozoku->activated(1);
    EXPECT_TRUE(dlg->TxtFurigana->text().isEmpty());
}

TEST_F(Dialog, PayMasterMode) {
    // Set before the window opens; this pair of values on an attendance item leads to yukyuflag 2.
    kyuyo().execute(u"UPDATE 勤怠登録テーブル SET 勤怠種別 = 5, 入力区分 = 6 WHERE 勤怠項目番号 = 3"_s);
    open(1);
    EXPECT_EQ(dlg->windowTitle(), u"基本データの印刷"_s);
    EXPECT_FALSE(dlg->CmdJusyo->isVisible());
    EXPECT_FALSE(dlg->CmdJusyo->isEnabled());
    dlg->CmdPrint->click();
    const auto& r = dlg->lastRequest();
    EXPECT_TRUE(r.reportFile.endsWith(u"\\基本データ.rpt"_s));
    EXPECT_EQ(r.dataFiles.size(), 4);
    QHash<QString, QString> f;
    for (const auto& [k, v] : r.formulas) f.insert(k, v);
    EXPECT_EQ(f.value(u"yukyuflag"_s), u"2"_s);
    const auto items = PayMasterItems::read(kyuyo());
    // With 24 items the pay master has 20 pay and 20 deduction names.
    EXPECT_EQ(items.itemNames.size(), 40);
    // A blank first name gives no T1, so the check depends on what the delivered database holds.
    if (!items.itemNames.at(0).trimmed().isEmpty()) {
        EXPECT_EQ(f.value(u"T1"_s), textLiteral(items.itemNames.at(0)));
    }
}

}  // namespace

namespace {

// Each list's report file drawn to a PDF and read back as text.
TEST_F(Dialog, ListsRenderToPdf) {
    syokuin().execute(u"UPDATE 基本情報 SET 住所１ = '札幌市中央区', 生年月日 = '1980/05/06' WHERE 職員ID = 4"_s);
    // Inserts the pay master row only when it is lacking, so the update below has one row to work
    // on. Its 123456.4 must print as 123,456 because the amount formulas round to whole numbers.
    if (!scalar(kyuyo(), u"SELECT COUNT(*) FROM 給与マスター WHERE 職員ID = 4"_s).toInt())
        kyuyo().execute(u"INSERT INTO 給与マスター (職員ID) VALUES (4)"_s);
    kyuyo().execute(u"UPDATE 給与マスター SET 単価金額1 = 123456.4, 控除金額1 = 7890 WHERE 職員ID = 4"_s);
    // The delivered pay master holds 20 amounts a side; the 30-item layout reads the 26 that the
    // switch to it makes.
    QString why;
    ASSERT_TRUE(pelkan::items::SwitchMeisaiCount(30, &why)) << why.toStdString();
    PayMasterItems items;
    // One list of names serves both layouts: the first deduction is item 21 with 20 a side and
    // item 27 with 26, so both carry the deduction caption.
    for (int i = 1; i <= 52; ++i) items.itemNames << (i == 1 ? u"基本給"_s : i == 27 || i == 21 ? u"社'保"_s : QString());
    struct Case {
        TourokuList list;
        int meisai;
        QStringList expected;
    } cases[] = {
        {TourokuList::Address, 24, {u"住所録"_s, u"郵便番号"_s, u"4石井二"_s, u"札幌市中央区"_s}},
        {TourokuList::Staff, 24, {u"職員登録一覧表"_s, u"ﾌﾘｶﾞﾅ"_s, u"4石井二ｲｼｲ1980/05/06総'務"_s}},
        {TourokuList::PayMaster, 24, {u"基本データ一覧表"_s, u"基本給"_s, u"社'保"_s, u"4石井二123,456"_s, u"7,890"_s}},
        {TourokuList::PayMaster, 30, {u"基本データ一覧表"_s, u"基本給"_s, u"社'保"_s, u"4石井二123,456"_s, u"7,890"_s}},
    };
    // pdftotext spaces the letters out as laid, so spaces are left out of the comparison.
    const auto squeeze = [](QString s) { return s.remove(QRegularExpression(u"[\\s　]"_s)); };
    for (const Case& c : cases) {
        TourokuContext ctx = TourokuContext::fromSettings();
        ctx.programFolder = QStringLiteral(TEST_DATA_DIR "/../../data/reports");
        ctx.jigyosyoMei = u"北海'商店"_s;
        ctx.meisaiSu = c.meisai;
        report::ReportControl rc;
        // The department leaves only employee 4, so 青木 must be absent and each list fits on one
        // page, found as 1/1.
        const auto req = buildTourokuRequest(c.list, {std::nullopt, u"総'務"_s}, ctx, items);
        SCOPED_TRACE(req.reportFile.toStdString());
        applyRequest(req, rc);
        rc.Destination = report::ReportControl::ToFile;
        rc.PrintFileName = dir_.filePath(u"out.pdf"_s);
        try {
            rc.PrintReport();
        } catch (const jet::JetError& e) {
            // A report that cannot be printed is recorded as a failure and the loop goes on, so
            // the other lists are still checked.
            ADD_FAILURE() << e.text().toStdString();
            continue;
        }
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, rc.PrintFileName, u"-"_s});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString text = squeeze(QString::fromUtf8(p.readAllStandardOutput()));
        for (const QString& s : c.expected + QStringList{u"北海'商店"_s, u"1/1"_s})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(u"青木"_s)) << text.toStdString();
    }
}

}  // namespace
