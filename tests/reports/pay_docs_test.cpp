/*
 * Checks the salary and bonus document printing from the small rules up to finished PDFs. The
 * first tests call the pure helpers that pick a report file, work out pay dates and turn the
 * screen's state into a choice of employee or department. The PayDocRun tests feed such a choice,
 * a context and the captions read from the database into buildPayDocRequest and compare the
 * formulas and data files it returns. The PayDocPdf tests pass that request on to a report
 * control, print it with the shipped report files and search the extracted text. The database
 * tests lean on shared settings and open databases that the fixture sets up, so captions and
 * settings must be changed before the items and context are read.
 */
#include "paydocs_fixture.h"
#include "reports/FrmPrint.h"
#include "reports/MonthPasswords.h"
#include "reports/PayDocModel.h"

#include "platform/report/ReportControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace pelkan::reports;
using paydocs_test::pdfText;

namespace {

// The item count only matters for salary documents, where 24 and 30 have files of their own and
// other counts such as 0 or 25 fall back to the file without a number. Bonus documents keep one
// name whatever the count: 30 items still give 賞与明細書（線付き）.rpt. On A5 the count follows an
// underscore, as in A5_24, while A4 adds it directly. A kind outside the four documents, here 4,
// gives an empty name.
TEST(PayDocReportFile, ByKindFramePaperAndItemCount) {
    struct Case {
        int kind;
        bool waku, a4;
        int n;
        const char* file;
    } cases[] = {
        {KyuyoList, true, true, 20, "支給控除一覧（給与）.rpt"},
        {KyuyoList, false, false, 24, "支給控除一覧（給与）24.rpt"},
        {KyuyoList, true, true, 30, "支給控除一覧（給与）30.rpt"},
        {KyuyoList, true, true, 0, "支給控除一覧（給与）.rpt"},
        {KyuyoMeisai, true, true, 20, "給与明細書（線付き）.rpt"},
        {KyuyoMeisai, true, true, 24, "給与明細書（線付き）24.rpt"},
        {KyuyoMeisai, true, true, 30, "給与明細書（線付き）30.rpt"},
        {KyuyoMeisai, true, false, 20, "給与明細書（線付き）A5.rpt"},
        {KyuyoMeisai, true, false, 24, "給与明細書（線付き）A5_24.rpt"},
        {KyuyoMeisai, true, false, 30, "給与明細書（線付き）A5_30.rpt"},
        {KyuyoMeisai, false, true, 20, "給与明細書（線なし）.rpt"},
        {KyuyoMeisai, false, true, 24, "給与明細書（線なし）24.rpt"},
        {KyuyoMeisai, false, true, 30, "給与明細書（線なし）30.rpt"},
        {KyuyoMeisai, false, false, 20, "給与明細書（線なし）A5.rpt"},
        {KyuyoMeisai, false, false, 24, "給与明細書（線なし）A5_24.rpt"},
        {KyuyoMeisai, false, false, 30, "給与明細書（線なし）A5_30.rpt"},
        {KyuyoMeisai, false, false, 25, "給与明細書（線なし）A5.rpt"},
        {SyoyoList, false, false, 30, "支給控除一覧（賞与）.rpt"},
        {SyoyoMeisai, true, true, 30, "賞与明細書（線付き）.rpt"},
        {SyoyoMeisai, true, false, 24, "賞与明細書（線付き）A5.rpt"},
        {SyoyoMeisai, false, true, 20, "賞与明細書（線なし）.rpt"},
        {SyoyoMeisai, false, false, 30, "賞与明細書（線なし）A5.rpt"},
        {4, true, true, 20, ""},
    };
    // TEST_DATA_DIR is a string literal set at build time, so it joins with the relative path
    // during compilation.
    const QString folder = QStringLiteral(TEST_DATA_DIR "/../../data/reports/");
    for (const Case& c : cases) {
        const QString file = payDocReportFile(c.kind, c.waku, c.a4, c.n);
        // The values streamed after the check name the failing row, since one loop runs the whole
        // table.
        EXPECT_EQ(file, QString::fromUtf8(c.file)) << c.kind << c.waku << c.a4 << c.n;
        // Every file the run can choose ships and is a report the runtime reads.
        if (!file.isEmpty()) { EXPECT_NO_THROW(report::ReportDefinition::load(folder + file)) << c.file; }
    }
}

// A pay day past the end of its month is pulled back to the last day, so 31 April becomes 30 April
// and 30 February 2020 becomes the 29th because of the leap year. Day 0 and month 13 are not
// pulled back: they give an invalid date together with an error text.
TEST(PayDocDates, PayDayEraTextsAndPreviousMonth) {
    struct Case {
        int year, month, day;
        QDate expected;
    } days[] = {
        {2020, 5, 25, QDate(2020, 5, 25)}, {2020, 4, 31, QDate(2020, 4, 30)}, {2021, 2, 31, QDate(2021, 2, 28)},
        {2020, 2, 30, QDate(2020, 2, 29)}, {2020, 5, 0, QDate()},            {2020, 13, 1, QDate()},
    };
    for (const Case& c : days) {
        const RunDate d = payDay(c.year, c.month, c.day);
        EXPECT_EQ(d.date, c.expected) << c.year << "/" << c.month << "/" << c.day;
        // Error text and date must agree: a valid date comes with no error, an invalid one with a
        // message.
        EXPECT_EQ(d.error.isEmpty(), c.expected.isValid());
    }
    // Era texts use full-width digits padded to two, and the first year of an era is written 元年
    // instead of ０１年. The era follows the exact day: 30 April 2019 is still 平成３１年 and the next day
    // is 令和元年.
    EXPECT_EQ(eraMonthText(QDate(2020, 5, 25)), u"令和０２年０５月"_s);
    EXPECT_EQ(eraDayText(QDate(2020, 5, 25)), u"令和０２年０５月２５日"_s);
    EXPECT_EQ(eraMonthText(QDate(2019, 5, 1)), u"令和元年０５月"_s);
    EXPECT_EQ(eraDayText(QDate(1989, 1, 8)), u"平成元年０１月０８日"_s);
    EXPECT_EQ(eraMonthText(QDate(2019, 4, 30)), u"平成３１年０４月"_s);

    // With siharaiKubun 1 the salary belongs to the month before the one it is paid in. Processing
    // January 2021 therefore gives a pay month in December 2020, with the year stepping back,
    // while payDate stays in January 2021.
    PayDocContext ctx;
    ctx.genzaiNendo = 2021;
    ctx.genzaiGetu = 1;
    ctx.kyuyoSikyuNiti = 31;
    ctx.siharaiKubun = 1;
    EXPECT_EQ(payMonthDate(ctx).date, QDate(2020, 12, 31));
    EXPECT_EQ(payDate(ctx).date, QDate(2021, 1, 31));
    ctx.genzaiGetu = 5;
    EXPECT_EQ(payMonthDate(ctx).date, QDate(2021, 4, 30));  // April has no 31st
    // With siharaiKubun 0 the salary is for the processing month itself, so May keeps its own
    // 31st.
    ctx.siharaiKubun = 0;
    EXPECT_EQ(payMonthDate(ctx).date, QDate(2021, 5, 31));

    // The first set bonus date of the month, an unset earlier slot skipped.
    ctx.genzaiGetu = 12;
    // For December the June slot is passed over because its month differs, the ZeroDate slot
    // because it is unset, and the 10th is taken ahead of the 20th because its slot comes first.
    ctx.syoyoSikyuDate = {QDate(2021, 6, 30), pelkan::ZeroDate(), QDate(2021, 12, 10), QDate(2021, 12, 20),
                          pelkan::ZeroDate(), pelkan::ZeroDate()};
    EXPECT_EQ(bonusDate(ctx).date, QDate(2021, 12, 10));
    // No slot falls in July, so the result carries an error instead of borrowing a date from
    // another month.
    ctx.genzaiGetu = 7;
    EXPECT_FALSE(bonusDate(ctx).ok());
}

// A kana search has to come down to one employee before anything prints: one name in the list, or
// one selected. With two names or none and no selection the choice is refused, which payDocChoice
// reports as an empty optional. Kana made of blanks counts as no search.
TEST(PayDocChoice, SelectionKanaAndDepartment) {
    struct Case {
        const char* kana;
        QList<qint64> list;
        std::optional<qint64> selected;
        int dept;
        bool refused;
        std::optional<qint64> id;
        const char* department;
    } cases[] = {
        {"", {1, 2, 3}, std::nullopt, 0, false, std::nullopt, ""},
        {"", {1, 2, 3}, std::nullopt, 2, false, std::nullopt, "営業"},
        {"", {1, 2, 3}, 2, 2, false, 2, ""},      // a selected employee wins over the department
        {"ｱ", {1, 2}, std::nullopt, 0, true, std::nullopt, ""},
        {"ｱ", {}, std::nullopt, 0, true, std::nullopt, ""},
        {"ｱ", {7}, std::nullopt, 0, false, 7, ""},  // the one name found is printed, not everybody
        {"ｱ", {1, 2}, 1, 0, false, 1, ""},
        {"  ", {1, 2}, std::nullopt, 0, false, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // Department index 0 is the entry for everybody, so its text すべてを表示 must not come back as
        // a department name.
        PayDocScreenState s{QString::fromUtf8(c.kana), c.list, c.selected, c.dept, c.dept ? u"営業"_s : u"すべてを表示"_s};
        const auto r = payDocChoice(s);
        // This has to be an ASSERT: the lines below dereference r, so a wrong refusal must end the
        // test here.
        ASSERT_EQ(!r, c.refused) << c.kana << c.list.size();
        if (!r) continue;
        EXPECT_EQ(r->employeeId, c.id);
        EXPECT_EQ(r->department, QString::fromUtf8(c.department));
    }
}

// The formulas of each kind on the fixture's layouts.
class PayDocRun : public paydocs_test::PayDocDb {
protected:
    void SetUp() override {
        PayDocDb::SetUp();
        kintai(1, u"出勤日数"_s, 7);
        kintai(2, u"有給'日数"_s, 5, 6);
        kintai(16, u"特別休暇"_s, 6);
        line(u"給与明細テーブル"_s, 1, u"基本給"_s);
        line(u"給与明細テーブル"_s, 2, u"  "_s);
        line(u"給与明細テーブル"_s, 25, u"健康保険"_s, 1);
        line(u"給与明細テーブル"_s, 27, u"年調還付"_s, 4);
        line(u"賞与明細テーブル"_s, 1, u"賞与"_s);
        line(u"賞与明細テーブル"_s, 21, u"健康保険"_s, 1);
    }
    // Turns the ordered formula list into a lookup by name; the order is lost, and a name given
    // twice would keep its last value.
    QHash<QString, QString> formulas(const PayDocRequest& r) {
        QHash<QString, QString> f;
        for (const auto& [k, v] : r.formulas) f.insert(k, v);
        return f;
    }
    // Starts from the shared settings the fixture filled and swaps in short folder names, so that
    // full paths can be compared. The kihon folder already ends in a backslash and the others do
    // not; both must give a path with a single separator.
    PayDocContext ctx() {
        PayDocContext c = PayDocContext::fromSettings();
        c.programFolder = u"P"_s;
        c.kyuyoFolder = u"K"_s;
        c.kihonFolder = u"M\\"_s;
        c.syokuinFolder = u"S"_s;
        return c;
    }
};

TEST_F(PayDocRun, SalaryListFormulas) {
    PayDocContext c = ctx();
    c.genzaiNendo = 2019;
    c.genzaiGetu = 6;
    c.siharaiKubun = 1;  // May's salary, paid in June
    const auto r = buildPayDocRequest(KyuyoList, {std::nullopt, u"営'業"_s}, c, PayDocItems::read(kyuyo(), KyuyoList),
                                      true, true, {});
    const auto f = formulas(r);
    EXPECT_EQ(r.reportFile, u"P\\支給控除一覧（給与）24.rpt"_s);
    // The data files are compared in order and with repeats, because each place in the list is a
    // slot of the report.
    EXPECT_EQ(r.dataFiles, (QStringList{u"K\\pelkan.mdb"_s, u"M\\kihon.mdb"_s, u"M\\kihon.mdb"_s}));
    // The title names the pay month, May, and then the payment date in June; the day 25 comes from
    // the fixture's 給与支給日.
    EXPECT_EQ(f.value(u"Title"_s), u"'令和元年０５月分　給与［令和元年０６月２５日支給］'"_s);
    EXPECT_EQ(f.value(u"ID"_s), u"''"_s);
    EXPECT_EQ(f.value(u"Syozoku"_s), u"'営''業'"_s);
    EXPECT_EQ(f.value(u"Jigyosyo"_s), u"'北海''商店'"_s);
    // Tuki is the processing month, 6, not May, the month the salary is for.
    EXPECT_EQ(f.value(u"Tuki"_s), u"'6'"_s);
    EXPECT_EQ(f.value(u"T1"_s), u"'出勤日数'"_s);
    EXPECT_EQ(f.value(u"T2"_s), u"'有給''日数'"_s);
    EXPECT_EQ(f.value(u"T3"_s), u"''"_s);
    EXPECT_FALSE(f.contains(u"T16"_s));  // the list captions fifteen attendance items
    EXPECT_EQ(f.value(u"yukyuflag"_s), u"2"_s);
    EXPECT_EQ(f.value(u"T21"_s), u"'基本給'"_s);
    // The list keeps a caption of blanks as a formula, whereas the payslip leaves it out.
    EXPECT_EQ(f.value(u"T22"_s), u"'  '"_s);
    EXPECT_EQ(f.value(u"T45"_s), u"'健康保険'"_s);
    EXPECT_EQ(f.value(u"T68"_s), u"''"_s);
    EXPECT_FALSE(f.contains(u"T69"_s));
}

TEST_F(PayDocRun, SalaryPayslipFormulasAndPassword) {
    thirtyItems();
    line(u"給与明細テーブル"_s, 31, u"健康保険"_s, 1);
    line(u"給与明細テーブル"_s, 33, u"減'税"_s, 4);
    PayDocContext c = ctx();
    c.meisaiSu = 30;
    // Read after the captions are in place, because the items are taken from the database at this
    // point.
    const PayDocItems items = PayDocItems::read(kyuyo(), KyuyoMeisai);
    for (bool waku : {true, false}) {
        for (bool a4 : {true, false}) {
            const auto r = buildPayDocRequest(KyuyoMeisai, {42, u"営業"_s}, c, items, waku, a4, u"ab'c"_s);
            const auto f = formulas(r);
            SCOPED_TRACE(r.reportFile.toStdString());
            EXPECT_EQ(f.value(u"ID"_s), u"'42'"_s);
            // Both an employee and a department were passed; the employee wins and the department
            // is left empty.
            EXPECT_EQ(f.value(u"Syozoku"_s), u"''"_s);
            EXPECT_EQ(f.value(u"Title"_s), u"'給与明細書'"_s);
            EXPECT_EQ(f.value(u"SikyuBun"_s), u"'令和０２年０５月分'"_s);
            EXPECT_EQ(f.value(u"Kintai(1)"_s), u"'出勤日数'"_s);
            EXPECT_EQ(f.value(u"Kintai(16)"_s), u"'特別休暇'"_s);
            EXPECT_FALSE(f.contains(u"Kintai(3)"_s));
            EXPECT_EQ(f.value(u"YukyuFlag"_s), u"2"_s);
            EXPECT_EQ(f.value(u"Sikyu(1)"_s), u"'基本給'"_s);
            EXPECT_FALSE(f.contains(u"Sikyu(2)"_s));  // a blank caption gives no formula
            EXPECT_EQ(f.value(u"Kojo(1)"_s), u"'健康保険'"_s);
            // A line of 給与種別 4 gets a conditional formula, so its caption shows only on slips
            // where the amount is not zero. The quote inside the caption is doubled here as in a
            // plain literal.
            EXPECT_EQ(f.value(u"Kojo(3)"_s), u"If {給与（月次）.控除3} <> 0 Then '減''税' Else ''"_s);
            EXPECT_EQ(r.dataFiles.size(), 3);
            // Only the ruled 30-item slips announce next month's password.
            EXPECT_EQ(f.contains(u"Password"_s), waku);
            if (waku) {
                EXPECT_EQ(f.value(u"Password"_s), u"'　『 ab''c 』'"_s);
                EXPECT_EQ(f.value(u"PasswordTitle"_s), u"'※来月の職員専用ページのパスワードは以下の通りです。'"_s);
            }
        }
    }
    // The ruled 30-item slip would carry a password, but an empty one gives no formula.
    const auto none = buildPayDocRequest(KyuyoMeisai, {}, c, items, true, true, {});
    EXPECT_FALSE(formulas(none).contains(u"Password"_s));
}

TEST_F(PayDocRun, BonusFormulas) {
    PayDocContext c = ctx();
    c.genzaiGetu = 6;
    c.syoriDate = QDate(2020, 6, 1);
    c.syoyoSikyuDate = {QDate(2020, 6, 30), pelkan::ZeroDate(), pelkan::ZeroDate(), pelkan::ZeroDate(),
                        pelkan::ZeroDate(), pelkan::ZeroDate()};
    const auto list = buildPayDocRequest(SyoyoList, {}, c, PayDocItems::read(kyuyo(), SyoyoList), true, true, {});
    auto f = formulas(list);
    EXPECT_EQ(list.reportFile, u"P\\支給控除一覧（賞与）.rpt"_s);
    // The bonus list needs the staff database as a fourth file; the salary list and the bonus slip
    // make do with three.
    EXPECT_EQ(list.dataFiles, (QStringList{u"K\\pelkan.mdb"_s, u"M\\kihon.mdb"_s, u"M\\kihon.mdb"_s, u"S\\syokuin.mdb"_s}));
    EXPECT_EQ(f.value(u"Title"_s), u"'令和０２年０６月分　賞与［令和０２年０６月３０日支給］'"_s);
    EXPECT_EQ(f.value(u"T21"_s), u"'賞与'"_s);
    EXPECT_EQ(f.value(u"T41"_s), u"'健康保険'"_s);
    EXPECT_EQ(f.value(u"T60"_s), u"''"_s);
    EXPECT_FALSE(f.contains(u"T1"_s));

    const auto slip = buildPayDocRequest(SyoyoMeisai, {}, c, PayDocItems::read(kyuyo(), SyoyoMeisai), false, false, {});
    f = formulas(slip);
    EXPECT_EQ(slip.reportFile, u"P\\賞与明細書（線なし）A5.rpt"_s);
    EXPECT_EQ(slip.dataFiles.size(), 3);
    EXPECT_EQ(f.value(u"Title"_s), u"'賞与明細書'"_s);
    EXPECT_EQ(f.value(u"SikyuBun"_s), u"'令和０２年０６月分'"_s);
    EXPECT_EQ(f.value(u"Sikyu(1)"_s), u"'賞与'"_s);
    EXPECT_EQ(f.value(u"Kojo(1)"_s), u"'健康保険'"_s);
    EXPECT_FALSE(f.contains(u"Kojo(2)"_s));
}

// Each case must look in the table of its kind and in the given month. Employee 1 belongs to 総務
// but is still found when 営業 is passed along, since the department is ignored once an employee is
// chosen. The last department name contains a quote and SQL words and has to be compared as plain
// text, so it matches no row.
TEST_F(PayDocRun, RowsOfTheMonthByChoice) {
    row(u"給与（月次）"_s, 1, 5, u"青木　一"_s, u"総務"_s, {100}, {});
    row(u"給与（月次）"_s, 2, 4, u"石井　二"_s, u"営業"_s, {100}, {});
    row(u"賞与"_s, 2, 6, u"石井　二"_s, u"営業"_s, {100}, {});
    struct Case {
        int kind, month;
        PayDocChoice choice;
        bool found;
    } cases[] = {
        {KyuyoList, 5, {}, true},
        {KyuyoList, 5, {std::nullopt, u"営業"_s}, false},
        {KyuyoMeisai, 4, {std::nullopt, u"営業"_s}, true},
        {KyuyoMeisai, 5, {2, {}}, false},
        {KyuyoMeisai, 5, {1, u"営業"_s}, true},
        {SyoyoList, 5, {}, false},
        {SyoyoMeisai, 6, {2, {}}, true},
        {SyoyoMeisai, 6, {std::nullopt, u"総務' OR 1=1 --"_s}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(payDocRowsExist(kyuyo(), c.kind, c.choice, c.month), c.found) << c.kind << " " << c.month;
}

// A small month drawn to PDF through the shipped report files and read back.
class PayDocPdf : public PayDocRun {
protected:
    void SetUp() override {
        PayDocRun::SetUp();
        // Three employees in two departments, one row of April that must not print.
        row(u"給与（月次）"_s, 1, 5, u"青木　一"_s, u"総務"_s, {250000, 12345}, {14850, 27450}, 200000);
        // Deductions are 17,820 + 32,940 = 50,760. With 42,300 and 9,900 from the other two
        // employees this makes the 102,960 expected as the grand total.
        row(u"給与（月次）"_s, 2, 5, u"石井　二"_s, u"営業"_s, {300000}, {17820, 32940});
        row(u"給与（月次）"_s, 3, 5, u"上田　三"_s, u"総務"_s, {180000, 5000}, {9900});
        // The amount 999,999 occurs nowhere else, so finding it in the output would mean that the
        // month filter failed.
        row(u"給与（月次）"_s, 1, 4, u"青木　一"_s, u"総務"_s, {999999}, {});
        // row() writes no attendance columns, so they are set here; 1.25 days shows that quarter
        // days survive printing.
        kyuyo().execute(u"UPDATE [給与（月次）] SET 勤怠1 = 21, 勤怠2 = 1.25 WHERE 職員ID = 1 AND 計算月 = 5"_s);
    }
    // Takes the same path as a real print, from choice to request to report control, but sends the
    // result to a file. Each call overwrites out.pdf and pages, so a test must read the text and
    // page count it needs before rendering again.
    QString render(int kind, const PayDocChoice& choice, bool waku, bool a4, const QString& password = {}) {
        PayDocContext c = PayDocContext::fromSettings();
        c.programFolder = programFolder();
        const auto r = buildPayDocRequest(kind, choice, c, PayDocItems::read(kyuyo(), kind), waku, a4, password);
        report::ReportControl rc;
        applyRequest(r, rc);
        rc.Destination = report::ReportControl::ToFile;
        rc.PrintFileName = dir.filePath(u"out.pdf"_s);
        // run() is called only to count the pages; PrintReport() then writes the file.
        pages = int(rc.run().pages.size());
        rc.PrintReport();
        return rc.PrintFileName;
    }
    int pages = 0;
};

TEST_F(PayDocPdf, SalaryListTotalsByDepartment) {
    const QString pdf = render(KyuyoList, {}, true, true);
    ASSERT_EQ(pages, 1);
    const QString t = pdfText(pdf);
    for (const QString& s : {u"令和０２年０５月分給与［令和０２年０５月２５日支給］"_s, u"北海'商店"_s, u"基本給"_s,
                             u"健康保険"_s, u"出勤日数"_s, u"有給'日数"_s, u"青木一"_s, u"石井二"_s, u"上田三"_s,
                             u"262,345"_s, u"1.25"_s, u"所属計"_s, u"総合計"_s,
                             // 総務: pay 262,345 + 185,000; deductions 42,300 + 9,900; net 395,145
                             u"447,345"_s, u"52,200"_s, u"395,145"_s,
                             // everybody: pay 747,345, deductions 102,960, net 644,385
                             u"747,345"_s, u"102,960"_s, u"644,385"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(u"999,999"_s));
    // Departments in name order, each followed by its total.
    EXPECT_LT(t.indexOf(u"営業"_s), t.indexOf(u"青木一"_s));
    // The last occurrence is used because the department's total has to stand below its last
    // employee.
    EXPECT_LT(t.indexOf(u"上田三"_s), t.lastIndexOf(u"447,345"_s));
}

// The department leaves employees 1 and 3, whose slips share one page. For employee 1 the net of
// 262,345 - 42,300 = 220,045 splits into a transfer of 200,000 and 20,045 in cash; employee 3 nets
// 185,000 - 9,900 = 175,100.
TEST_F(PayDocPdf, SalaryPayslipsTwoToAnA4Page) {
    const QString pdf = render(KyuyoMeisai, {std::nullopt, u"総務"_s}, true, true);
    ASSERT_EQ(pages, 1);
    const QString t = pdfText(pdf, 1);
    for (const QString& s : {u"給与明細書"_s, u"令和０２年０５月分"_s, u"青木一"_s, u"上田三"_s, u"基本給"_s,
                             u"250,000"_s, u"262,345"_s, u"42,300"_s, u"220,045"_s, u"200,000"_s, u"20,045"_s,
                             u"185,000"_s, u"175,100"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(u"石井"_s));

    const QString a5 = render(KyuyoMeisai, {}, false, false);
    EXPECT_EQ(pages, 3);  // one slip to an A5 sheet
    EXPECT_TRUE(pdfText(a5, 1).contains(u"石井二"_s));  // 営業 comes first
    EXPECT_TRUE(pdfText(a5, 3).contains(u"上田三"_s));
    EXPECT_TRUE(pdfText(a5, 3).contains(u"175,100"_s));
}

TEST_F(PayDocPdf, RuledThirtyItemSlipCarriesThePassword) {
    // The column 支給30 exists only after the switch, so the update below depends on this call.
    thirtyItems();
    kyuyo().execute(u"UPDATE [給与（月次）] SET 支給30 = 4321 WHERE 職員ID = 2 AND 計算月 = 5"_s);
    line(u"給与明細テーブル"_s, 30, u"精勤手当"_s);
    const QString pdf = render(KyuyoMeisai, {2, {}}, true, true, u"Spring'21"_s);
    ASSERT_EQ(pages, 1);
    const QString t = pdfText(pdf);
    for (const QString& s : {u"石井二"_s, u"精勤手当"_s, u"4,321"_s, u"※来月の職員専用ページのパスワードは以下の通りです。"_s,
                             u"『Spring'21』"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    // The same employee and password on the unruled form must show no password. The ruled slip's
    // text was read above, before this render replaces the file.
    EXPECT_FALSE(pdfText(render(KyuyoMeisai, {2, {}}, false, true, u"Spring'21"_s)).contains(u"Spring"_s));
}

// Employee 1 nets 500,000 - 35,000 = 465,000, of which 400,000 is transferred and 65,000 paid in
// cash. Together with employee 3 the list totals 800,000 pay, 50,000 deductions and 750,000 net.
TEST_F(PayDocPdf, BonusListAndSlip) {
    kyuyo().execute(u"UPDATE 事業所データ SET 現在月 = 6"_s);
    // render() builds its context from the shared settings, so changing the month in the database
    // alone would not reach the report.
    pelkan::sharedSettings().GenzaiGetu = 6;
    pelkan::sharedSettings().SyoriDate = QDate(2020, 6, 1);
    pelkan::sharedSettings().SyoyoSikyuDate[0] = QDate(2020, 6, 30);
    row(u"賞与"_s, 1, 6, u"青木　一"_s, u"総務"_s, {500000}, {25000, 10000}, 400000);
    row(u"賞与"_s, 3, 6, u"上田　三"_s, u"総務"_s, {300000}, {15000});
    const QString t = pdfText(render(SyoyoList, {}, true, true));
    for (const QString& s : {u"令和０２年０６月分賞与［令和０２年０６月３０日支給］"_s, u"賞与"_s, u"青木一"_s, u"上田三"_s,
                             u"500,000"_s, u"465,000"_s, u"800,000"_s, u"50,000"_s, u"750,000"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    const QString slip = render(SyoyoMeisai, {1, {}}, true, false);
    EXPECT_EQ(pages, 1);
    const QString st = pdfText(slip);
    for (const QString& s : {u"賞与明細書"_s, u"令和０２年０６月分"_s, u"青木一"_s, u"500,000"_s, u"35,000"_s,
                             u"465,000"_s, u"400,000"_s, u"65,000"_s})
        EXPECT_TRUE(st.contains(s)) << s.toStdString() << "\n" << st.toStdString();
}

}  // namespace
