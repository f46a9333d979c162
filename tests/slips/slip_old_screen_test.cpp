// The slips of the processing years up to 2010 as the user meets them: 年末処理 → 給与支払報告書
// inside the main frame with a processing month of those years, the pages of each selection,
// and one slip of each form written to PDF and read back.
#include "slip_screen_fixture.h"

#include "slips/forms/rep_kyuyosiharaiMeisaisyo.h"

#include <QFontMetricsF>

using namespace Qt::StringLiterals;
using namespace pelkan;
using namespace pelkan::slips;
using namespace slips_test;

namespace {

class OldSlipScreen : public SlipScreen {
protected:
    void month(int year, int m) {
        kyuyo.execute(u"UPDATE [事業所データ] SET [現在年度] = ?, [現在月] = ?"_s, {year, m});
        sharedSettings().SyoriDate = QDate(year, m, 1);
    }
    void choose(FormSelPrinter* dlg, const QString& department, bool retired) {
        dlg->CmdSyozoku->setCurrentIndex(dlg->CmdSyozoku->findText(department));
        dlg->optSelect[retired ? 1 : 0]->setChecked(true);
    }
    static void closePreview(SlipReport* d) {
        if (d && d->previewWindow()) delete d->previewWindow();
        settle();
    }
};

// Without a settings record the year captions stay empty: the sheet's sample years never print.
// (Which designer each processing month opens is in the dialog's table of all years.)
TEST_F(OldSlipScreen, NoSettingsRecordLeavesTheCaptionsEmpty) {
    add(Employee{1, u"青木"_s});
    kyuyo.execute(u"DELETE FROM [事業所データ]"_s);
    const report::ReportDocument doc = RunSlips(SlipProfileBefore2007(), kyuyo, syokuin, {}, 2006);
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(doc.pages[0].findByName(u"lblSyorinen1"_s)->text, u""_s);
    EXPECT_EQ(doc.pages[0].findByName(u"FCircle1"_s)->text, u""_s);
    EXPECT_EQ(doc.pages[0].findByName(u"F支払者名称1"_s)->text, u""_s);
}

// Current or retired staff by department (all, the department 0, one above 32767) in each
// form's year: one page per row; the form before 2007 honours the department too.
TEST_F(OldSlipScreen, PagesPerSelection) {
    for (const auto& [id, name] : {std::pair{0, u"本部"_s}, std::pair{40000, u"支店"_s}})
        kihon.execute(u"INSERT INTO [所属マスター] ([所属ID], [所属名]) VALUES (?, ?)"_s, {id, name});
    const auto retiredOf = [](Employee e) {
        e.uchidasi = 2;
        e.taisyoku = u"2008/11/30"_s;
        return e;
    };
    for (const Employee& e : {Employee{1, u"青木"_s}, Employee{2, u"石井"_s}, retiredOf(Employee{3, u"上田"_s}),
                              Employee{4, u"江藤"_s, u"四"_s, u"営業"_s}, Employee{5, u"小川"_s, u"五"_s, u"経理"_s},
                              Employee{6, u"加藤"_s, u"六"_s, u"支店"_s}, retiredOf(Employee{7, u"木村"_s, u"七"_s, u"支店"_s}),
                              Employee{8, u"工藤"_s, u"八"_s, u"本部"_s}})
        add(e);
    FormSelPrinter* dlg = open();
    ASSERT_NE(dlg, nullptr);
    const struct {
        const char* department;
        bool retired;
        int pages;
        const char* first;
    } cases[] = {
        {"すべてを一括で印刷", false, 6, "小川 五"}, {"すべてを一括で印刷", true, 2, "上田 太郎"},
        {"本部", false, 1, "工藤 八"},              {"本部", true, 0, ""},
        {"総務", false, 2, "青木 太郎"},            {"総務", true, 1, "上田 太郎"},
        {"支店", false, 1, "加藤 六"},              {"支店", true, 1, "木村 七"},
    };
    const struct {
        int year, month;
        const char* form;
    } years[] = {{2006, 12, "rep_kyuyosiharaiMeisaisyo"}, {2008, 4, "rep_kyuyosiharaiMeisaisyo_H19"},
                 {2010, 1, "rep_kyuyosiharaiMeisaisyo_H21"}};
    for (const auto& y : years) {
        month(y.year, y.month);
        SlipReport* designer = SlipDesigner(QString::fromUtf8(y.form));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(y.form) + " " + c.department + (c.retired ? " retired" : ""));
            boxes.clear();
            choose(dlg, QString::fromUtf8(c.department), c.retired);
            dlg->Command1->click();
            settle();
            if (c.pages == 0) {
                ASSERT_EQ(boxes.size(), 1);
                EXPECT_EQ(boxes[0].text, u"印刷するデータはありません。"_s);
                continue;
            }
            EXPECT_TRUE(boxes.isEmpty());
            ASSERT_NE(designer->previewWindow(), nullptr);
            const report::ReportDocument& doc = designer->previewWindow()->document();
            ASSERT_EQ(doc.pages.size(), c.pages);
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ(doc.pages.first().findByName(u"F氏名%1"_s.arg(k))->text, QString::fromUtf8(c.first)) << k;
            EXPECT_EQ(designer->Taisoku, c.retired ? 0 : -1);
        }
        EXPECT_EQ(designer->Syozoku, 40000);
        closePreview(designer);
    }
    // The oldest form's own entry takes no department: it prints them all.
    rep_kyuyosiharaiMeisaisyo& oldest = rep_kyuyosiharaiMeisaisyo::instance();
    oldest.MeShow(qint16(-1));
    ASSERT_NE(oldest.previewWindow(), nullptr);
    EXPECT_EQ(oldest.previewWindow()->document().pages.size(), 6);
    EXPECT_EQ(oldest.Syozoku, -1);
}

// An その他 count below 0 prints an empty box, and the employee is named once the pages are up.
TEST_F(OldSlipScreen, OtherDependantsBelowZeroAreNamed) {
    add(Employee{1, u"青木"_s});
    add(Employee{2, u"石井"_s});
    syokuin.execute(u"UPDATE [家族区分] SET [その他扶養者] = 1, [特定扶養者] = 2 WHERE [職員ID] = 2"_s);
    month(2008, 4);
    FormSelPrinter* dlg = open();
    ASSERT_NE(dlg, nullptr);
    dlg->Command1->click();
    settle();
    SlipReport* designer = SlipDesigner(u"rep_kyuyosiharaiMeisaisyo_H19"_s);
    ASSERT_NE(designer->previewWindow(), nullptr);
    const report::ReportDocument& doc = designer->previewWindow()->document();
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(doc.pages[0].findByName(u"F扶養家族の数その他人1"_s)->text, u"1"_s);
    EXPECT_EQ(doc.pages[1].findByName(u"F扶養家族の数その他人3"_s)->text, u""_s);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(u"職員ID 2　石井 太郎"_s)) << boxes[0].text.toStdString();
    EXPECT_FALSE(boxes[0].text.contains(u"青木"_s));
}

// One slip of each form to PDF, read back per copy.
TEST_F(OldSlipScreen, OneSlipOfEachFormToPdf) {
    add(Employee{1, u"青木"_s, u"一郎"_s});
    syokuin.execute(u"UPDATE [基本情報] SET [性別] = -1 WHERE [職員ID] = 1"_s);
    kyuyo.execute(u"UPDATE [年調] SET [総支払額] = 1234567, [摘要欄１] = '前年度分', [摘要欄２] = '', [前職総支給額] = 700000, "
                  "[前職所得税] = 9000, [前職社保控除] = 80000, [住宅控除] = 200000, [年税額] = 150000, "
                  "[居住開始年月日] = ?, [特別減税額] = 12345, [特減差引年税額] = 33255, [生年年号] = 'S', [生年] = '55' "
                  "WHERE [職員ID] = 1"_s,
                  {QDate(2008, 3, 15)});
    const struct {
        const SlipProfile* p;
        int year;
        const char* heading;
        QStringList present, absent;
    } forms[] = {
        {&SlipProfileBefore2007(), 2006, "平成18年分", {u"年調定率控除額12,345円"_s, u"損害保険料"_s}, {u"居住開始年月日"_s, u"200,000"_s}},
        {&SlipProfileH19(), 2008, "平成20年分", {u"住宅借入金等特別控除可能額200,000円"_s, u"地震保険料"_s}, {u"居住開始年月日"_s}},
        {&SlipProfileH21(), 2010, "平成22年分", {u"住宅借入金等特別控除可能額200,000円"_s, u"居住開始年月日H20.3.15"_s}, {u"年調定率控除額"_s}},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.p->formName.toStdString());
        kyuyo.execute(u"UPDATE [事業所データ] SET [現在年度] = ?, [現在月] = 12"_s, {f.year});
        const report::ReportDocument doc = RunSlips(*f.p, kyuyo, syokuin, {}, f.year);
        ASSERT_EQ(doc.pages.size(), 1);
        // The woman with a spouse is marked 夫あり only where the form has the box.
        const report::PageItem* husband = doc.pages[0].findByName(u"F夫あり3"_s);
        EXPECT_EQ(husband ? husband->text : u"-"_s, f.p == &SlipProfileBefore2007() ? u"*"_s : u"-"_s);
        const QStringList texts = copyTexts(doc, f.p->formName + u".pdf"_s);
        const QString sides[] = {u"（税務署提出用）"_s, u"（市区町村提出用）"_s, u"（本人交付用）"_s, u"（市区町村提出用）"_s};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            const QString& text = texts[k];
            for (const QString& t : {u"青木一郎"_s, u"1,234,567"_s, u"150,000"_s, u"北海商店"_s, u"札幌市中央区1-1"_s, sides[k],
                                     u"前年度分前職分(700,000円)税額(9,000円)社保(80,000円)"_s})
                EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
            for (const QString& t : f.present) EXPECT_TRUE(text.contains(t)) << t.toStdString();
            for (const QString& t : f.absent) EXPECT_FALSE(text.contains(t)) << t.toStdString();
            if (k % 2 == 0) EXPECT_TRUE(text.contains(QString::fromUtf8(f.heading) + u"給与所得の源泉徴収票"_s));
            else EXPECT_TRUE(text.contains(u"給与支払報告書（個人明細書）"_s));
        }
    }
}

// The 2009-2010 slip as laid out: on every copy the printed line of each remark, at the size it
// prints, stays clear of the next line and of the rule under the remarks.
TEST_F(OldSlipScreen, RemarkLinesOf2010KeepClearOfTheRuleBelow) {
    add(Employee{1, u"青木"_s, u"一郎"_s});
    kyuyo.execute(u"UPDATE [年調] SET [摘要欄１] = '前年度分', [摘要欄２] = '扶養控除等申告書提出', [前職総支給額] = 700000, "
                  "[前職所得税] = 9000, [前職社保控除] = 80000, [住宅控除] = 200000, [居住開始年月日] = ? WHERE [職員ID] = 1"_s,
                  {QDate(2008, 3, 15)});
    kyuyo.execute(u"UPDATE [事業所データ] SET [現在年度] = 2010, [現在月] = 12"_s);
    const report::ReportDocument doc = RunSlips(SlipProfileH21(), kyuyo, syokuin, {}, 2010);
    ASSERT_EQ(doc.pages.size(), 1);
    const report::Page& page = doc.pages.first();
    const auto printed = [](const report::PageItem& it) {
        const double h = QFontMetricsF(report::qfontInTwips(it.font)).height();
        return std::pair{it.rect.center().y() - h / 2, it.rect.center().y() + h / 2};
    };
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const report::PageItem* second = page.findByName(u"F前職総支給額A%1"_s.arg(k));
        const report::PageItem* third = page.findByName(u"F前職総支給額B%1"_s.arg(k));
        ASSERT_TRUE(second && third);
        EXPECT_FALSE(third->text.isEmpty());
        // The rule under the remarks: the first horizontal rule below the third line across its start.
        double rule = 1e9, half = 0;
        for (const report::PageItem& l : page.items) {
            if (l.kind != report::PageItem::Kind::Line || l.line.y1() != l.line.y2()) continue;
            const double y = l.line.y1(), x1 = std::min(l.line.x1(), l.line.x2()), x2 = std::max(l.line.x1(), l.line.x2());
            if (y > third->rect.top() && y < rule && x1 <= third->rect.left() && x2 > third->rect.left()) {
                rule = y;
                half = l.lineWidth * 20 / 2;
            }
        }
        ASSERT_LT(rule, 1e9);
        EXPECT_GE(rule - half - printed(*third).second, 20) << "third line ends at " << printed(*third).second << ", rule at " << rule;
        EXPECT_LE(printed(*second).second, printed(*third).first + 15);
    }
}

}  // namespace
