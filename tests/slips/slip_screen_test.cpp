// The slip dialogs as the user meets them: 年末処理 → 給与支払報告書 inside the main frame, the
// preview of the designer with its pages, and one slip written to PDF and read back.
#include "slip_screen_fixture.h"

#include "platform/report/LayoutCheck.h"
#include "platform/ui/RunProgress.h"
#include "support/FakePrinter.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QPrinter>

using namespace Qt::StringLiterals;
using namespace pelkan;
using namespace pelkan::slips;
using namespace slips_test;

namespace {

TEST_F(SlipScreen, OpensFromTheMenuAndGoesBack) {
    FormSelPrinter* dlg = open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), u"プリンタの選択"_s);
    EXPECT_EQ(test::windowInTheFrame(u"frmMenu"_s), nullptr);  // the menu closed
    ASSERT_EQ(dlg->CmdSyozoku->count(), 3);
    EXPECT_EQ(dlg->CmdSyozoku->itemText(0), u"すべてを一括で印刷"_s);
    EXPECT_EQ(dlg->CmdSyozoku->itemText(2), u"営業"_s);
    EXPECT_EQ(dlg->CmdSyozoku->currentIndex(), 0);
    EXPECT_TRUE(dlg->optSelect[0]->isChecked());
    EXPECT_EQ(dlg->optSelect[1]->text(), u"退職者"_s);
    EXPECT_EQ(dlg->LabelHelp->text(), u" Ａ４の白紙用紙に印刷します。\n\r 準備ができたら印刷を行ってください．\n\r"_s);
    EXPECT_EQ(dlg->Command1->text(), u"印　刷"_s);
    dlg->CommandCan->click();
    settle();
    EXPECT_EQ(test::windowInTheFrame(u"FormSelPrinter"_s), nullptr);
    EXPECT_NE(test::windowInTheFrame(u"frmMenu"_s), nullptr);
}

TEST_F(SlipScreen, NothingToPrintSaysSoInAPlainBox) {
    FormSelPrinter* dlg = open();
    ASSERT_NE(dlg, nullptr);
    dlg->Command1->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"印刷するデータはありません。"_s);
    EXPECT_EQ(boxes[0].title, u"Pelkan"_s);
    EXPECT_EQ(boxes[0].icon, ui::MsgIcon::None);
    EXPECT_EQ(designer().previewWindow(), nullptr);
    EXPECT_NE(test::windowInTheFrame(u"FormSelPrinter"_s), nullptr);  // the dialog stays

    // 営業 has a retired employee only: the check lets the print of its current staff through,
    // and the run, finding no slip to print, says so instead of showing an empty preview.
    Employee retired{4, u"江藤"_s, u"四"_s, u"営業"_s};
    retired.uchidasi = 2;
    retired.taisyoku = u"2020/11/30"_s;
    add(retired);
    boxes.clear();
    dlg->CmdSyozoku->setCurrentIndex(2);
    dlg->optSelect[0]->setChecked(true);
    dlg->Command1->click();
    settle();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"印刷するデータはありません。"_s);
    EXPECT_EQ(designer().previewWindow(), nullptr);
}

TEST_F(SlipScreen, OnePagePerSelectedRow) {
    // 総務: two current, one retired; 営業: one current; one employee whose department no
    // master has, printed with all departments only.
    Employee retired{3, u"上田"_s};
    retired.uchidasi = 2;
    retired.taisyoku = u"2020/11/30"_s;
    Employee other{5, u"小川"_s, u"五"_s, u"経理"_s};
    for (const Employee& e : {Employee{1, u"青木"_s}, Employee{2, u"石井"_s}, retired, Employee{4, u"江藤"_s, u"四"_s, u"営業"_s}, other})
        add(e);
    FormSelPrinter* dlg = open();
    ASSERT_NE(dlg, nullptr);
    const struct {
        int department;  // combo entry
        bool retired;
        int pages;
        QString first;  // name on the first page
    } cases[] = {
        {0, false, 4, u"小川 五"_s}, {0, true, 1, u"上田 太郎"_s}, {1, false, 2, u"青木 太郎"_s},
        {1, true, 1, u"上田 太郎"_s}, {2, false, 1, u"江藤 四"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.department * 10 + c.retired);
        dlg->CmdSyozoku->setCurrentIndex(c.department);
        dlg->optSelect[c.retired ? 1 : 0]->setChecked(true);
        dlg->Command1->click();
        settle();
        EXPECT_TRUE(boxes.isEmpty());
        ASSERT_EQ(pages(), c.pages);
        const report::Page& p = designer().previewWindow()->document().pages.first();
        EXPECT_EQ(p.orientation, QPageLayout::Landscape);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(p.findByName(u"F氏名%1"_s.arg(k))->text, c.first) << k;
    }
    EXPECT_EQ(designer().Syozoku, 2);
    EXPECT_EQ(designer().Taisoku, -1);
    // 営業 with the retired: nothing.
    dlg->CmdSyozoku->setCurrentIndex(2);
    dlg->optSelect[1]->setChecked(true);
    dlg->Command1->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"印刷するデータはありません。"_s);
    // The close tool shuts the preview.
    report::ReportPreview* w = designer().previewWindow();
    ASSERT_NE(w, nullptr);
    QAction* close = nullptr;
    for (QAction* a : w->findChild<QToolBar*>()->actions())
        if (a->text() == u" 閉じる [&E]..."_s) close = a;
    ASSERT_NE(close, nullptr);
    close->trigger();
    settle();
    EXPECT_EQ(designer().previewWindow(), nullptr);
}

// A run of many slips tells its progress in the count of employees, keeps only a few pages laid
// out while the preview pages through them, and a stop shows nothing and says so.
TEST_F(SlipScreen, ALongRunShowsItsProgressKeepsFewPagesAndStopsCleanly) {
    constexpr int kStaff = 30;
    for (int id = 1; id <= kStaff; ++id) add(Employee{id, u"職員%1"_s.arg(id)});
    FormSelPrinter* dlg = open();
    ASSERT_NE(dlg, nullptr);
    ui::RunProgress::setShowAfter(0);
    QStringList seen;
    bool stop = false;
    ui::RunProgress::setHook([&](ui::RunProgress& p) {
        if (p.window()) seen << p.window()->windowTitle() + u' ' + p.window()->findChild<QLabel*>(u"Count"_s)->text();
        if (stop && p.total() > 0) p.cancel();
    });
    report::LivePages::resetPeak();
    const qint64 before = report::LivePages::now();
    dlg->Command1->click();
    settle();
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_EQ(pages(), kStaff);
    EXPECT_TRUE(seen.contains(u"給与支払報告書 0 / %1"_s.arg(kStaff))) << seen.join(u", "_s).toStdString();
    report::ReportPreview* w = designer().previewWindow();
    for (int i = 0; i < kStaff; ++i) w->showPage(i);
    EXPECT_EQ(w->document().pages[kStaff - 1].findByName(u"F氏名1"_s)->text, u"職員%1 太郎"_s.arg(kStaff));
    EXPECT_LE(report::LivePages::peak() - before, report::PageList::kKept + 4) << "pages laid out at once";

    w->close();
    settle();
    stop = true;
    dlg->Command1->click();
    settle();
    ui::RunProgress::setHook({});
    ui::RunProgress::setShowAfter(ui::RunProgress::kShowAfterMs);
    EXPECT_EQ(designer().previewWindow(), nullptr);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.startsWith(u"給与支払報告書の作成を中止しました（"_s)) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(u" / %1 人まで作成"_s.arg(kStaff))) << boxes[0].text.toStdString();
}

// The retired on every year's designer: a December leaver within the pay limit was adjusted and
// gets the adjusted slip; one who left in November, or in December paid beyond the limit, was not
// and gets the blanks and the tax withheld. Every copy alike.
TEST_F(SlipScreen, DecemberLeaverAdjustedOrNotOnEachYearsDesigner) {
    const struct {
        int id;
        const char* taisyoku;
        qint64 pay;
        QString income, deductions, tax;
    } leavers[] = {{1, "/12/31", 3600000, u"2,400,000"_s, u"900,000"_s, u"45,600"_s},
                   {2, "/11/30", 3600000, u""_s, u""_s, u"51,000"_s},
                   {3, "/12/25", 25000000, u""_s, u""_s, u"51,000"_s}};
    for (const auto& l : leavers) {
        Employee e{l.id, u"退職%1"_s.arg(l.id)};
        e.uchidasi = 2;
        e.sousiharai = l.pay;
        add(e);
    }
    const struct {
        const SlipProfile* designer;
        int year;
    } designers[] = {{&SlipProfileR2(), 2020},  {&SlipProfileH25(), 2019}, {&SlipProfileH25(), 2015},
                     {&SlipProfileH24(), 2012}, {&SlipProfileH23(), 2011}, {&SlipProfileH21(), 2010},
                     {&SlipProfileH19(), 2008}, {&SlipProfileBefore2007(), 2006}};
    for (const auto& d : designers) {
        SCOPED_TRACE(d.designer->formName.toStdString() + " " + std::to_string(d.year));
        // A leaving counts in its own year: each year's leavers left in it.
        for (const auto& l : leavers)
            syokuin.execute(u"UPDATE [基本情報] SET [退職年月日] = ? WHERE [職員ID] = ?"_s,
                            {QString::number(d.year) + QString::fromUtf8(l.taisyoku), l.id});
        const report::ReportDocument doc = RunSlips(*d.designer, kyuyo, syokuin, {-1, 0}, d.year);
        ASSERT_EQ(doc.pages.size(), 3);
        for (int i = 0; i < 3; ++i)
            for (int k = 1; k <= 4; ++k) {
                SCOPED_TRACE(std::to_string(leavers[i].id) + " copy " + std::to_string(k));
                const report::Page& page = doc.pages[i];
                EXPECT_EQ(page.findByName(u"F氏名%1"_s.arg(k))->text, u"退職%1 太郎"_s.arg(leavers[i].id));
                EXPECT_EQ(page.findByName(u"F給与所得控除額の金額%1"_s.arg(k))->text, leavers[i].income);
                EXPECT_EQ(page.findByName(u"F所得控除の額の合計額%1"_s.arg(k))->text, leavers[i].deductions);
                EXPECT_EQ(page.findByName(u"F源泉徴収税額%1"_s.arg(k))->text, leavers[i].tax);
                EXPECT_EQ(page.findByName(u"F中途退職%1"_s.arg(k))->text, u"*"_s);
            }
    }
}

TEST_F(SlipScreen, OneSlipToPdfShowsItsValuesInEveryCopy) {
    Employee e{1, u"青木"_s, u"一郎"_s};
    e.sousiharai = 4567890;
    add(e);
    kyuyo.execute(u"UPDATE [年調] SET [摘要欄１] = '前年度分', [生年年号] = 'S', [生年] = '55' WHERE [職員ID] = 1"_s);
    const report::ReportDocument doc = RunSlips(SlipProfileH25(), kyuyo, syokuin, {-1, -1}, 2020);
    ASSERT_EQ(doc.pages.size(), 1);
    const QStringList texts = copyTexts(doc, u"slip.pdf"_s);
    const QString sides[] = {u"（税務署提出用）"_s, u"（市区町村提出用）"_s, u"（本人交付用）"_s, u"（市区町村提出用）"_s};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        const QString& text = texts[k];
        EXPECT_TRUE(text.contains(u"青木一郎"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"4,567,890"_s));
        EXPECT_TRUE(text.contains(u"2,400,000"_s));
        EXPECT_TRUE(text.contains(u"北海商店"_s));
        EXPECT_TRUE(text.contains(u"前年度分"_s));
        EXPECT_TRUE(text.contains(sides[k])) << text.toStdString();
        if (k % 2 == 0) EXPECT_TRUE(text.contains(u"令和2年分給与所得の源泉徴収票"_s));
        else EXPECT_TRUE(text.contains(u"給与支払報告書（個人明細書）"_s));
    }
}

// The slips go out on a printer whose driver has margins as the preview shows them: A4 landscape,
// all four copies inside what the printer prints, made as much smaller as that needs.
TEST_F(SlipScreen, TheSlipsPrintWholeOnAPrinterWithMargins) {
    add(Employee{1, u"青木"_s, u"一郎"_s});
    FormSelPrinter* dlg = open();
    ASSERT_NE(dlg, nullptr);
    dlg->Command1->click();
    settle();
    report::ReportPreview* w = designer().previewWindow();
    ASSERT_NE(w, nullptr);
    test::FakePrinter printer = test::FakePrinter::withMargins();
    test::FakePrinterInUse inUse(printer);
    QPrinter qprinter(QPrinter::HighResolution);
    ASSERT_TRUE(w->printOn(qprinter)) << (boxes.isEmpty() ? std::string() : boxes[0].text.toStdString());
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].media, QByteArray("A4"));
    EXPECT_EQ(printer.jobs[0].orientation, QPageLayout::Landscape);
    const QStringList faults = test::jobFaults(printer.jobs[0], w->document(), test::FakePrinter::kMargins);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    const QString t = pdfText(printer.jobs[0].file);
    EXPECT_EQ(t.count(u"（市区町村提出用）"_s), 2) << t.toStdString();
    EXPECT_EQ(t.count(u"青木一郎"_s), 4);
}

// The print button takes the designer of the processing month's year; the captions follow the
// settings record's year.
TEST_F(SlipScreen, DesignerOfTheProcessingMonth) {
    add(Employee{1, u"青木"_s});
    FormSelPrinter* dlg = open();
    ASSERT_NE(dlg, nullptr);
    const struct {
        int year, month;
        const char* form;
        bool built;
        const char* caption;
        const char* circle;
    } cases[] = {
        {2006, 12, "rep_kyuyosiharaiMeisaisyo", true, "平成18年分", "19"},
        {2007, 1, "rep_kyuyosiharaiMeisaisyo_H19", true, "平成19年分", "20"},
        {2008, 4, "rep_kyuyosiharaiMeisaisyo_H19", true, "平成20年分", "21"},
        {2010, 1, "rep_kyuyosiharaiMeisaisyo_H21", true, "平成22年分", "23"},
        {2010, 12, "rep_kyuyosiharaiMeisaisyo_H21", true, "平成22年分", "23"},
        {2011, 1, "rep_kyuyosiharaiMeisaisyo_H23", true, "平成23年分", "24"},
        {2011, 12, "rep_kyuyosiharaiMeisaisyo_H23", true, "平成23年分", "24"},
        {2012, 1, "rep_kyuyosiharaiMeisaisyo_H24", true, "平成24年分", "25"},
        {2012, 12, "rep_kyuyosiharaiMeisaisyo_H24", true, "平成24年分", "25"},
        {2013, 1, "rep_kyuyosiharaiMeisaisyo_H25", true, "平成25年分", "26"},
        {2019, 12, "rep_kyuyosiharaiMeisaisyo_H25", true, "令和1年分", "2"},
        {2020, 1, "rep_kyuyosiharaiMeisaisyo_R2", true, "令和2年分", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year * 100 + c.month);
        const QString form = QString::fromUtf8(c.form);
        kyuyo.execute(u"UPDATE [事業所データ] SET [現在年度] = ?, [現在月] = ?"_s, {c.year, c.month});
        sharedSettings().SyoriDate = QDate(c.year, c.month, 1);
        boxes.clear();
        dlg->Command1->click();
        settle();
        SlipReport* shown = SlipDesigner(form);
        if (!c.built) {
            EXPECT_EQ(shown, nullptr);
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].text, NotBuiltMessage(form));
            continue;
        }
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->previewWindow(), nullptr);
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_EQ(shown->previewWindow()->objectName(), form);
        const report::Page& p = shown->previewWindow()->document().pages.first();
        EXPECT_EQ(p.findByName(u"lblSyorinen1"_s)->text, QString::fromUtf8(c.caption));
        EXPECT_EQ(p.findByName(u"FCircle2"_s)->text, QString::fromUtf8(c.circle));
        delete shown->previewWindow();
        settle();
    }
}

TEST_F(SlipScreen, A2012SlipToPdfShowsItsRemarksAndPremiumsInEveryCopy) {
    Employee e{1, u"青木"_s, u"一郎"_s};
    add(e);
    kyuyo.execute(u"UPDATE [年調] SET [摘要欄１] = '前年度分', [旧生命保険料] = 61000, [住宅控除] = 20000, "
                  "[居住開始年月日] = '2009/04/01' WHERE [職員ID] = 1"_s);
    kyuyo.execute(u"UPDATE [事業所データ] SET [現在年度] = 2012, [現在月] = 12"_s);
    const report::ReportDocument doc = RunSlips(SlipProfileH24(), kyuyo, syokuin, {-1, -1}, 2012);
    ASSERT_EQ(doc.pages.size(), 1);
    const QStringList texts = copyTexts(doc, u"slip2012.pdf"_s);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        const QString& text = texts[k];
        EXPECT_TRUE(text.contains(u"青木一郎"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"61,000"_s));
        EXPECT_TRUE(text.contains(u"前年度分"_s));
        EXPECT_TRUE(text.contains(u"居住開始年月日H21.4.1"_s));
        if (k % 2 == 0) EXPECT_TRUE(text.contains(u"平成24年分給与所得の源泉徴収票"_s));
        else EXPECT_TRUE(text.contains(u"給与支払報告書（個人明細書）"_s));
    }
}

TEST_F(SlipScreen, A2011SlipToPdfShowsItsRemarkLinesAndNoPremiums) {
    add(Employee{1, u"青木"_s, u"一郎"_s});
    kyuyo.execute(u"UPDATE [年調] SET [摘要欄１] = '前年度分', [摘要欄２] = '', [旧生命保険料] = 61000, [前職総支給額] = 700000, "
                  "[前職所得税] = 9000, [前職社保控除] = 80000, [住宅控除] = 20000, [居住開始年月日] = '2009/04/01', "
                  "[個人年金控除] = 43000 WHERE [職員ID] = 1"_s);
    kyuyo.execute(u"UPDATE [事業所データ] SET [現在年度] = 2011, [現在月] = 12"_s);
    const report::ReportDocument doc = RunSlips(SlipProfileH23(), kyuyo, syokuin, {-1, -1}, 2011);
    ASSERT_EQ(doc.pages.size(), 1);
    const QStringList texts = copyTexts(doc, u"slip2011.pdf"_s);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        const QString& text = texts[k];
        EXPECT_TRUE(text.contains(u"青木一郎"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"前年度分前職分(700,000円)税額(9,000円)社保(80,000円)居住開始年月日H21.4.1"_s));
        EXPECT_TRUE(text.contains(u"個人年金保険料の金額43,000"_s));
        EXPECT_FALSE(text.contains(u"61,000"_s));
        EXPECT_FALSE(text.contains(u"新生命保険料"_s));
        EXPECT_TRUE(text.contains(u"北海商店"_s));
        if (k % 2 == 0) { EXPECT_TRUE(text.contains(u"平成23年分給与所得の源泉徴収票"_s)); }
    }
}

// The slip from 2018 printed: the count under 16 in the dependants' row of every copy, and the
// empty rows of the names the form carries.
TEST_F(SlipScreen, A2018SlipToPdfShowsTheCountUnder16AndTheRowsOfTheNames) {
    jet::FieldDef under16;  // as the staff screen adds it
    under16.name = u"年少扶養親族"_s;
    under16.type = jet::FieldType::Long;
    syokuin.appendField(u"家族区分"_s, under16);
    add(Employee{1, u"青木"_s, u"一郎"_s});
    syokuin.execute(u"UPDATE [家族区分] SET [年少扶養親族] = 2 WHERE [職員ID] = 1"_s);
    const report::ReportDocument doc = RunSlips(SlipProfileH25(), kyuyo, syokuin, {-1, -1}, 2018);
    ASSERT_EQ(doc.pages.size(), 1);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(doc.pages.first().findByName(u"F16歳未満%1"_s.arg(k))->text, u"2"_s) << k;
    const QStringList texts = copyTexts(doc, u"slip2018.pdf"_s);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        for (const char* shown : {"青木一郎", "16歳未満", "扶養親族の数", "非居住者である", "（源泉・特別）控除対象配偶者",
                                  "16歳未満の", "住宅借入金等特別控除の額"})
            EXPECT_TRUE(texts[k].contains(QString::fromUtf8(shown))) << shown << "\n" << texts[k].toStdString();
    }
}

// The slips from 2016 printed: an employee with premiums of every kind and two housing loans
// finds them in the lower rows of every copy, read back from the page and from the PDF, and the
// remarks without the loans.
TEST_F(SlipScreen, TheLowerRowsFilledOnTheSlipsFrom2016) {
    add(Employee{1, u"青木"_s, u"一郎"_s});
    kyuyo.execute(u"UPDATE [年調] SET [新生命保険料] = 80000, [旧生命保険料] = 60000, [介護医療保険料] = 12000, "
                  "[新個人年金保険料] = 50000, [個人年金控除] = 40000, [長期損害保険料] = 10000, [特別配偶合計所得] = 500000, "
                  "[社保申告分] = 15000, [住宅控除] = 30000, [居住開始年月日] = '2015/04/01', [居住借入金残高] = 12345678, "
                  "[居住区分_1] = 1, [増改築居住年月日] = '2016/10/01', [増改築借入金残高] = 800000, [居住区分_2] = 2, "
                  "[摘要欄１] = '扶養控除等申告書提出', [基礎控除額] = 480000 WHERE [職員ID] = 1"_s);
    const struct {
        int year;
        const SlipProfile* designer;
        const char* file;
    } cases[] = {{2016, &SlipProfileH25(), "slip2016.pdf"}, {2017, &SlipProfileH25(), "slip2017.pdf"},
                 {2018, &SlipProfileH25(), "slip2018.pdf"}, {2020, &SlipProfileR2(), "slip2020.pdf"}};
    const struct {
        const char* box;
        const char* text;
    } boxes[] = {{"F新生命保険料", "80,000"}, {"F旧生命保険料", "60,000"}, {"F介護医療保険料", "12,000"},
                 {"F新個人年金保険料", "50,000"}, {"F旧個人年金保険料", "40,000"}, {"F住宅借入金等特別控除適用数", "2"},
                 {"F居住開始年1", "27"}, {"F居住開始月1", "4"}, {"F居住開始日1", "1"}, {"F住宅借入金等特別控除区分1", "住"},
                 {"F住宅借入金等年末残高1", "12,345,678"}, {"F居住開始年2", "28"}, {"F居住開始月2", "10"},
                 {"F住宅借入金等特別控除区分2", "増"}, {"F住宅借入金等年末残高2", "800,000"}, {"F住宅借入金等特別控除可能額", ""},
                 {"F配偶者の合計所得", "500,000"}, {"F国民年金保険料等の金額", "15,000"}, {"F長期損害保険料の金額", "10,000"},
                 {"F摘要", "扶養控除等申告書提出"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const report::ReportDocument doc = RunSlips(*c.designer, kyuyo, syokuin, {-1, -1}, c.year);
        ASSERT_EQ(doc.pages.size(), 1);
        const report::Page& page = doc.pages.first();
        for (int k = 1; k <= 4; ++k)
            for (const auto& b : boxes) {
                const report::PageItem* it = page.findByName(QString::fromUtf8(b.box) + QString::number(k));
                ASSERT_NE(it, nullptr) << b.box << k;
                EXPECT_EQ(it->text, QString::fromUtf8(b.text)) << b.box << k;
            }
        const report::PageItem* basic = page.findByName(u"F基礎控除の額1"_s);
        EXPECT_EQ(basic ? basic->text : u"-"_s, c.year >= 2020 ? u"480,000"_s : u"-"_s);
        const QStringList texts = copyTexts(doc, QString::fromUtf8(c.file));
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            for (const char* shown : {"80,000", "60,000", "12,345,678", "800,000", "500,000", "15,000", "生命保険料の", "金額の内訳",
                                      "扶養控除等申告書提出"})
                EXPECT_TRUE(texts[k].contains(QString::fromUtf8(shown))) << shown << "\n" << texts[k].toStdString();
            EXPECT_EQ(texts[k].contains(u"（源泉・特別）"_s), c.year >= 2018) << texts[k].toStdString();
            EXPECT_FALSE(texts[k].contains(u"居住開始年月日H"_s)) << texts[k].toStdString();
        }
    }
}

// The remarks of the sheets from 2016 hold their three lines, the two remarks and the previous
// employer, at the size they print and above the rule of the premiums' row.
TEST_F(SlipScreen, TheRemarksFrom2016HoldTheirThreeLines) {
    add(Employee{1, u"青木"_s, u"一郎"_s});
    kyuyo.execute(u"UPDATE [年調] SET [摘要欄１] = '前年度分', [摘要欄２] = '扶養控除等申告書提出', [前職総支給額] = 700000, "
                  "[前職所得税] = 9000, [前職社保控除] = 80000 WHERE [職員ID] = 1"_s);
    for (const auto& [designer, year] : {std::pair{&SlipProfileH25(), 2016}, std::pair{&SlipProfileH25(), 2018},
                                         std::pair{&SlipProfileR2(), 2020}}) {
        SCOPED_TRACE(year);
        const report::ReportDocument doc = RunSlips(*designer, kyuyo, syokuin, {-1, -1}, year);
        ASSERT_EQ(doc.pages.size(), 1);
        const report::Page& page = doc.pages.first();
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(k);
            const report::PageItem* remarks = page.findByName(u"F摘要%1"_s.arg(k));
            ASSERT_NE(remarks, nullptr);
            EXPECT_EQ(remarks->text.count(u'\n') + 1, 3) << remarks->text.toStdString();
            const double lines = 3 * QFontMetricsF(report::qfontInTwips(remarks->font)).lineSpacing();
            EXPECT_LE(lines, remarks->rect.height());
            // The rule under the remarks: the first one below their top across their start.
            double rule = 1e9;
            for (const report::PageItem& l : page.items)
                if (l.kind == report::PageItem::Kind::Line && l.line.y1() == l.line.y2() && l.line.y1() > remarks->rect.top() &&
                    std::min(l.line.x1(), l.line.x2()) <= remarks->rect.left() && std::max(l.line.x1(), l.line.x2()) > remarks->rect.left())
                    rule = std::min(rule, l.line.y1());
            EXPECT_LE(remarks->rect.top() + lines, rule - 20);
        }
    }
}

// The 2020 form printed: the basic deduction, the income adjustment and the ひとり親 mark in
// every copy, 寡夫 nowhere.
TEST_F(SlipScreen, A2020SlipToPdfShowsTheNewBoxesInEveryCopy) {
    Employee e{1, u"青木"_s, u"一郎"_s};
    e.sousiharai = 9500000;
    add(e);
    kyuyo.execute(u"UPDATE [年調] SET [基礎控除額] = 480000, [所得金額調整控除額] = 150000 WHERE [職員ID] = 1"_s);
    syokuin.execute(u"UPDATE [本人区分] SET [特寡婦] = -1 WHERE [職員ID] = 1"_s);
    const report::ReportDocument doc = RunSlips(SlipProfileR2(), kyuyo, syokuin, {-1, -1}, 2020);
    ASSERT_EQ(doc.pages.size(), 1);
    const report::Page& page = doc.pages.first();
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(page.findByName(u"F基礎控除の額%1"_s.arg(k))->text, u"480,000"_s);
        EXPECT_EQ(page.findByName(u"F所得金額調整控除額%1"_s.arg(k))->text, u"150,000"_s);
        EXPECT_EQ(page.findByName(u"Fひとり親%1"_s.arg(k))->text, u"*"_s);
        EXPECT_EQ(page.findByName(u"F寡婦%1"_s.arg(k))->text, u""_s);
        EXPECT_EQ(page.findByName(u"F寡夫%1"_s.arg(k)), nullptr);
    }
    const QStringList texts = copyTexts(doc, u"slip2020.pdf"_s);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        const QString& text = texts[k];
        EXPECT_TRUE(text.contains(u"青木一郎"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"9,500,000"_s));
        EXPECT_TRUE(text.contains(u"基礎控除の額480,000"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"所得金額調整控除額150,000"_s));
        EXPECT_TRUE(text.contains(u"ひとり親"_s));
        EXPECT_FALSE(text.contains(u"寡夫"_s));
        EXPECT_FALSE(text.contains(u"一般"_s));
        if (k % 2 == 0) { EXPECT_TRUE(text.contains(u"令和2年分給与所得の源泉徴収票"_s)); }
    }
}

// Nine-digit amounts in every amount box of every year's slip: each prints whole inside its
// box, smaller where it must, and its last digit keeps clear of the rule at its right.
TEST_F(SlipScreen, NineDigitAmountsFitTheirBoxesOnEveryYearsSlip) {
    const QString nine = u"999,999,999"_s;
    for (const SlipProfile* p : {&SlipProfileR2(), &SlipProfileH25From2018(), &SlipProfileH25From2016(), &SlipProfileH25(),
                                 &SlipProfileH24(), &SlipProfileH23(), &SlipProfileH21(), &SlipProfileH19(),
                                 &SlipProfileBefore2007()}) {
        SCOPED_TRACE(p->formName.toStdString() + (p->fill.housingRows ? " from 2016" : ""));
        SlipValues v;
        int amounts = 0;
        for (const SlipElement& e : p->layout.grid)
            if (e.kind == SlipElement::Kind::Box && e.format == u"#,##0"_s) {
                v.insert(e.field, qint64(999999999));
                ++amounts;
            }
        ASSERT_GT(amounts, 8);
        report::PageDesigner d(QPageSize::A4, QPageLayout::Landscape);
        SlipPainter(*p).drawPage(d, v);
        const report::ReportDocument doc = d.takeDocument();
        const report::Page& page = doc.pages.first();
        int seen = 0;
        for (const report::PageItem& it : page.items) {
            if (it.kind != report::PageItem::Kind::Text || it.text != nine) continue;
            ++seen;
            const double ink = QFontMetricsF(report::qfontInTwips(it.font)).horizontalAdvance(it.text);
            EXPECT_LE(ink, it.rect.width() + 1) << it.name.toStdString();
            const double from = it.align == report::HAlign::Right ? it.rect.right() - ink : it.rect.left();
            const double to = from + ink, mid = it.rect.center().y();
            for (const report::PageItem& l : page.items) {
                if (l.kind != report::PageItem::Kind::Line || l.line.x1() != l.line.x2()) continue;
                if (std::min(l.line.y1(), l.line.y2()) > mid || std::max(l.line.y1(), l.line.y2()) < mid) continue;
                const double half = l.lineWidth * 20 / 2, x = l.line.x1();
                EXPECT_FALSE(x + half > from - 20 && x - half < to + 20)
                    << it.name.toStdString() << " ends at " << to << ", rule " << l.name.toStdString() << " at " << x;
            }
        }
        EXPECT_EQ(seen, amounts * 4);
    }
}

// Every text a slip prints, filled as full as the year-end row allows, stays inside its box, off
// the rules and apart from the texts beside it: captions, unit marks, amounts, and the amounts in
// text at the head of the remarks.
TEST_F(SlipScreen, NothingPrintedCrossesARuleOnEveryYearsSlip) {
    for (const SlipProfile* p : {&SlipProfileR2(), &SlipProfileH25From2018(), &SlipProfileH25From2016(), &SlipProfileH25(),
                                 &SlipProfileH24(), &SlipProfileH23(), &SlipProfileH21(), &SlipProfileH19(),
                                 &SlipProfileBefore2007()}) {
        SCOPED_TRACE(p->formName.toStdString() + (p->fill.spouse2018 ? " 2018" : p->fill.housingRows ? " 2016" : ""));
        SlipValues v;
        for (const SlipElement& e : p->layout.grid) {
            if (e.kind != SlipElement::Kind::Box) continue;
            if (e.format == u"#,##0"_s) v.insert(e.field, qint64(999999999));
            else v.insert(e.field, u"*"_s);
        }
        // The amounts the fill writes as text, at their widest.
        for (const char* f : {"Fld国民年金保険料等の金額", "Fld住宅借入金等特別控除可能額"}) v.insert(QString::fromUtf8(f), u"99,999,999"_s);
        v.insert(u"Fld年調特別減税額"_s, u"9,999,999円"_s);
        v.insert(u"Fldlbl年調特別減税額"_s, u"年調定率控除額"_s);
        for (const char* f : {"Fld中途年", "Fld中途月", "Fld中途日", "Fld生年月日年", "Fld生年月日月", "Fld生年月日日", "Fld16歳未満"})
            v.insert(QString::fromUtf8(f), u"12"_s);
        for (const char* f : {"Fld扶養家族の数特定人", "Fld扶養家族の数老人人", "Fld扶養家族の数その他人", "Fld障害者の数特別人",
                              "Fld障害者の数その他人", "Fld扶養家族の数老人内", "Fld障害者の数特別内"})
            v.insert(QString::fromUtf8(f), qint64(9));
        for (int k = 1; k <= 2; ++k) {
            v.insert(u"lblSyorinen%1"_s.arg(k), u"令和10年分"_s);
            v.insert(u"FCircle%1"_s.arg(k), u"11"_s);
        }
        report::PageDesigner d(QPageSize::A4, QPageLayout::Landscape);
        SlipPainter(*p).drawPage(d, v);
        const QStringList faults = report::printedFaults(d.takeDocument(), report::PrintedCheck::AlsoTextsMeeting);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// The selection of each year's designer on one set of rows: four departments (none found, 0, 5,
// above 32767) with every print category, 打出区分 Null included.
TEST_F(SlipScreen, PagesPerSelectionOfEachYearsDesigner) {
    const qint32 departments[] = {40000, 0, -1, 5};  // of ids 1-5, 6-10, 11-15, 16-20
    const QVariant categories[] = {0, 1, 2, 3, QVariant()};
    for (int id = 1; id <= 20; ++id) {
        add(Employee{id, u"職員%1"_s.arg(id)});
        kyuyo.execute(u"UPDATE [年調] SET [所属ID] = ?, [打出区分] = ? WHERE [職員ID] = ?"_s,
                      {departments[(id - 1) / 5], categories[(id - 1) % 5], id});
    }
    const struct {
        qint32 syozoku;
        int taisoku;
        QList<int> ids;  // in print order
    } cases[] = {
        {-1, -1, {11, 12, 14, 6, 7, 9, 16, 17, 19, 1, 2, 4}},
        {0, -1, {6, 7, 9}},
        {5, -1, {16, 17, 19}},
        {40000, -1, {1, 2, 4}},
        {-1, 0, {13, 8, 18, 3}},
        {0, 0, {8}},
        {5, 0, {18}},
        {40000, 0, {3}},
        {40000, 1, {3}},
        {7, -1, {}},
    };
    for (const SlipProfile* p : {&SlipProfileH25(), &SlipProfileH24(), &SlipProfileH23()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(p->formName.toStdString() + " " + std::to_string(c.syozoku) + " " + std::to_string(c.taisoku));
            const report::ReportDocument doc = RunSlips(*p, kyuyo, syokuin, {c.syozoku, c.taisoku}, 2012);
            QList<int> ids;
            for (const report::Page& page : doc.pages) {
                const QString name = page.findByName(u"F氏名1"_s)->text;
                ids << QStringView(name).sliced(2, name.indexOf(u' ') - 2).toInt();
                EXPECT_EQ(page.findByName(u"F氏名4"_s)->text, name);
            }
            EXPECT_EQ(ids, c.ids);
        }
    }
}

TEST_F(SlipScreen, LayoutChoiceChecksAndPrintsNothing) {
    // Opened by no button: through its form name, inside the frame.
    auto* dlg = qobject_cast<FrmGensenPrint*>(OpenForm(u"FrmGensenPrint"_s));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), u"給与支払報告書"_s);
    EXPECT_EQ(dlg->ComboSyozoku->itemText(0), u"すべての所属"_s);
    EXPECT_EQ(dlg->ComboSyozoku->itemData(0).toInt(), -1);
    for (QRadioButton* b : dlg->layouts()) EXPECT_EQ(b->isEnabled(), b == dlg->OptionA5_1) << b->text().toStdString();
    dlg->OptionA4_1->click();  // disabled: stays unselected
    dlg->CommandPrint->click();
    dlg->OptionA5_1->click();
    dlg->CommandPrint->click();
    dlg->OptionTaisyoku->click();
    dlg->CommandPrint->click();
    dlg->CommandServer->click();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, u"様式の選択を設定してください。"_s);
    EXPECT_EQ(boxes[1].text, u"在職または退職を選択してください。"_s);
    for (const auto& b : boxes) {
        EXPECT_EQ(b.title, u"給与支払報告書"_s);
        EXPECT_EQ(b.icon, ui::MsgIcon::Information);
    }
    EXPECT_EQ(designer().previewWindow(), nullptr);
    dlg->CommandCancel->click();
    settle();
    EXPECT_NE(test::windowInTheFrame(u"frmMenu"_s), nullptr);
}

}  // namespace
