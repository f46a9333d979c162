#include "ReportFixture.h"

#include "platform/db/Database.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PrintQueue.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RunProgress.h"
#include "support/RecordedBoxes.h"
#include "support/RecordedProgress.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>
#include <functional>
#include <sys/resource.h>

using namespace report;
using namespace report::test;

namespace {

QStringList detailIds(const ReportDocument& doc) {
    QStringList ids;
    for (const auto& t : textsNamed(doc, QStringLiteral("職員ID"))) ids << t.second;
    return ids;
}

// Two database files as the program keeps them: the month's rows in the payroll database, the
// names in the staff database.
struct Databases {
    QTemporaryDir dir;
    QString payroll = dir.filePath(QStringLiteral("pelkan.mdb"));
    QString staff = dir.filePath(QStringLiteral("syokuin.mdb"));
    Databases() {
        jet::Database p = jet::Database::create(payroll);
        p.execute(QStringLiteral("CREATE TABLE 給与（月次） (職員ID LONG, 計算月 INTEGER, 所属名 TEXT(50), "
                                 "支給合計 CURRENCY, 控除3 CURRENCY, 単価 CURRENCY)"));
        jet::Database s = jet::Database::create(staff);
        s.execute(QStringLiteral("CREATE TABLE 基本情報 (職員ID LONG, 氏名 TEXT(50))"));
        for (const QVariantList& r : sampleRows()) {
            p.execute(QStringLiteral("INSERT INTO 給与（月次） (職員ID, 計算月, 所属名, 支給合計, 控除3, 単価) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {r[0], r[1], r[2], r[3], r[4], r[5]});
            if (r[1].toInt() == 4)
                s.execute(QStringLiteral("INSERT INTO 基本情報 (職員ID, 氏名) VALUES (?, ?)"), {r[0], r[6]});
        }
        p.close();
        s.close();
    }
};

}  // namespace

TEST(ReportControl, SettingsSlotsAndTextFormulas) {
    ReportControl c;
    c.setDataProvider(std::make_shared<MemoryDataProvider>(sampleColumns(), sampleRows()));
    c.ReportFileName = sampleReportPath();
    c.Formulas(0) = QStringLiteral("Title='") + QStringLiteral("山田''s 商事") + QStringLiteral("'");
    c.Formulas(1) = QStringLiteral("Kojo(3)=If {給与（月次）.控除3} <> 0 Then '減税' Else ''");
    c.Formulas(5) = QStringLiteral("Tuki='4'");
    c.WindowTitle = QStringLiteral("ハルモ");
    ReportDocument doc = c.run();
    EXPECT_EQ(doc.title, QStringLiteral("ハルモ"));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("タイトル")).first().second, QStringLiteral("山田's 商事"));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("控除3名")).first().second, QStringLiteral("減税"));
    EXPECT_EQ(detailIds(doc).size(), 65);

    // Settings stay until set again; an emptied slot sets nothing, so the report's own value holds.
    c.Formulas(1) = QString();
    c.Formulas(7) = QStringLiteral("Tuki='5'");  // a later slot of the same name wins
    c.SelectionFormula = QStringLiteral("{給与（月次）.計算月} = ToNumber({@Tuki}) and {給与（月次）.職員ID} > 100");
    doc = c.run();
    EXPECT_EQ(detailIds(doc), QStringList{QStringLiteral("0500")});
    EXPECT_EQ(textsNamed(doc, QStringLiteral("タイトル")).first().second, QStringLiteral("山田's 商事"));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("控除3名")).first().second, QString());
    EXPECT_EQ(c.Formulas(7), QStringLiteral("Tuki='5'"));
    EXPECT_EQ(c.DataFiles(3), QString());
}

TEST(ReportControl, ClearErrors) {
    ReportControl c;
    c.setDataProvider(std::make_shared<MemoryDataProvider>(sampleColumns(), sampleRows()));
    c.ReportFileName = QStringLiteral(PELKAN_SOURCE_DIR "/data/reports\\ない帳票.rpt");
    ReportError e = errorOf([&] { c.PrintReport(); });
    EXPECT_EQ(e.number(), ErrReportFileNotFound);
    EXPECT_TRUE(e.text().contains(QStringLiteral("ない帳票.rpt"))) << e.text().toStdString();

    c.ReportFileName = sampleReportPath();
    c.SelectionFormula = QStringLiteral("{給与（月次）.計算月} = 4 and and");
    e = errorOf([&] { c.setAction(1); });
    EXPECT_EQ(e.number(), ErrFormula);
    EXPECT_TRUE(e.text().contains(QStringLiteral("レコード選択式")));
    EXPECT_FALSE(c.previewWindow());

    c.SelectionFormula.clear();
    c.Formulas(2) = QStringLiteral("no name here");
    e = errorOf([&] { c.run(); });
    EXPECT_EQ(e.number(), ErrFormula);
    EXPECT_TRUE(e.text().contains(QStringLiteral("no name here")));

    c.Formulas(2) = QStringLiteral("DT7=Round({給与（月次）.単価}, ");
    e = errorOf([&] { c.run(); });
    EXPECT_TRUE(e.text().contains(QStringLiteral("DT7")));
}

TEST(ReportControl, DestinationsWindowAndFile) {
    QTemporaryDir dir;
    ReportControl c;
    c.setDataProvider(std::make_shared<MemoryDataProvider>(sampleColumns(), sampleRows()));
    c.ReportFileName = sampleReportPath();
    c.WindowTitle = QStringLiteral("ハルモ");
    c.maximizeWindow();
    EXPECT_GT(c.WindowWidth, 0);
    c.PrintReport();
    ReportPreview* w = c.previewWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ハルモ"));
    EXPECT_EQ(w->document().pages.size(), 4);
    EXPECT_EQ(w->geometry().size(), QSize(c.WindowWidth, c.WindowHeight));
    delete w;

    c.Destination = ReportControl::ToFile;
    c.PrintFileName = dir.filePath(QStringLiteral("一覧.pdf"));
    c.PrintReport();
    EXPECT_TRUE(QFile::exists(c.PrintFileName));
}

TEST(ReportControl, ReadsTheAttachedDatabases) {
    Databases db;
    ReportControl c;
    c.ReportFileName = sampleReportPath();
    for (int i = 0; i <= 100; ++i) c.DataFiles(i) = QString();
    c.DataFiles(0) = db.payroll;
    c.DataFiles(1) = db.staff;
    c.Formulas(0) = QStringLiteral("Title='部門別'");
    const ReportDocument doc = c.run();
    ASSERT_EQ(doc.pages.size(), 4);
    EXPECT_EQ(detailIds(doc).size(), 65);
    EXPECT_EQ(textsNamed(doc, QStringLiteral("氏名")).first().second, QStringLiteral("佐藤 太郎"));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("総合計")).first().second, QStringLiteral("7,797,000"));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("単価")).first().second, QStringLiteral("1,235"));

    // A report over a query of its own: columns found by "table.field" or by the bare name.
    QFile f(db.dir.filePath(QStringLiteral("query.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"json({"pelkanReport": 1,
      "data": {"sql": "SELECT 給与（月次）.職員ID AS [給与（月次）.職員ID], 氏名, 支給合計 FROM 給与（月次） INNER JOIN 基本情報 ON 給与（月次）.職員ID = 基本情報.職員ID WHERE 計算月 = 4 ORDER BY 支給合計 DESC"},
      "detail": {"height": 300, "items": [
        {"type": "field", "name": "職員ID", "x": 0, "y": 0, "w": 800, "h": 300, "value": "{給与（月次）.職員ID}", "format": "0000"},
        {"type": "field", "name": "氏名", "x": 900, "y": 0, "w": 2000, "h": 300, "value": "{基本情報.氏名}"}]},
      "reportFooter": {"height": 300, "items": [
        {"type": "summary", "name": "計", "value": "{給与（月次）.支給合計}", "x": 0, "y": 0, "w": 2000, "h": 300, "format": "#,##0"}]}})json");
    f.close();
    ReportControl q;
    q.ReportFileName = f.fileName();
    q.DataFiles(0) = db.payroll;
    q.DataFiles(1) = db.staff;
    q.SelectionFormula = QStringLiteral("{給与（月次）.職員ID} < 150");
    const ReportDocument qd = q.run();
    EXPECT_EQ(detailIds(qd).mid(0, 2), (QStringList{"0149", "0148"}));
    EXPECT_EQ(textsNamed(qd, QStringLiteral("氏名")).first().second, QStringLiteral("製造 149"));
    EXPECT_EQ(detailIds(qd).size(), 55);

    // A data file named otherwise in case than the file (an archive's capitals) is read as the
    // database layer opens it.
    ASSERT_TRUE(QFile::copy(db.payroll, db.dir.filePath(QStringLiteral("ARCHIVE.MDB"))));
    c.DataFiles(0) = db.dir.filePath(QStringLiteral("archive.mdb"));
    EXPECT_EQ(c.run().pages.size(), 4);
    c.DataFiles(0) = db.payroll;

    // A data file that does not exist is named.
    c.DataFiles(1) = db.dir.filePath(QStringLiteral("kihon.mdb"));
    const ReportError e = errorOf([&] { c.run(); });
    EXPECT_EQ(e.number(), ErrDataSource);
    EXPECT_TRUE(e.text().contains(QStringLiteral("kihon.mdb")));
}

namespace {

// The sample report over thousands of April rows in three departments: about 150 pages, with
// page numbers of the whole, page totals, group breaks and a running total.
std::shared_ptr<MemoryDataProvider> manyRows() {
    QList<QVariantList> rows;
    const QStringList depts{QStringLiteral("営業部"), QStringLiteral("総務部"), QStringLiteral("製造部")};
    for (int id = 1; id <= 6000; ++id)
        rows << QVariantList{double(id), 4.0, depts[id % 3], id * 10.0, 0.0, 1000.0, QStringLiteral("職員 %1").arg(id)};
    return std::make_shared<MemoryDataProvider>(sampleColumns(), rows);
}

// The pages a document keeps, the one shown or drawn, the one being laid out and a copy in hand.
constexpr qint64 kAtOnce = PageList::kKept + 4;

struct ManyPages : ::testing::Test, pelkan::test::RecordedBoxes {
    QTemporaryDir dir;
    ReportControl c;
    void SetUp() override {
        c.setDataProvider(manyRows());
        c.ReportFileName = sampleReportPath();
        c.WindowTitle = QStringLiteral("支給一覧");
        recordBoxes();
    }
    void TearDown() override {
        stopBoxes();
        pelkan::ui::RunProgress::setHook({});
        pelkan::ui::RunProgress::setShowAfter(pelkan::ui::RunProgress::kShowAfterMs);
    }
};

}  // namespace

TEST_F(ManyPages, ARunKeepsOnlyAFewPagesLaidOutWhileWritingShowingAndWalkingThem) {
    LivePages::resetPeak();
    const qint64 before = LivePages::now();
    c.Destination = ReportControl::ToFile;
    c.PrintFileName = dir.filePath(QStringLiteral("一覧.pdf"));
    c.PrintReport();
    EXPECT_LE(LivePages::peak() - before, kAtOnce) << "pages laid out at once";
    int pages = 0;
    {
        const ReportDocument doc = c.run();
        pages = int(doc.pages.size());
        ASSERT_GT(pages, 100);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {c.PrintFileName});
        ASSERT_TRUE(info.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages: +%1\\n").arg(pages))));

        // Every page holds its number of the whole; the page totals add up to the total.
        double sum = 0;
        int n = 0;
        QStringList forward;
        for (const Page& p : doc.pages) {
            ++n;
            EXPECT_EQ(p.findByName(QStringLiteral("頁"))->text, QStringLiteral("%1 / %2").arg(n).arg(pages));
            sum += QString(p.findByName(QStringLiteral("頁計"))->text).remove(u',').toDouble();
            forward << p.texts().join(u'|');
        }
        EXPECT_EQ(sum, 6000.0 * 6001 / 2 * 10);
        EXPECT_LE(LivePages::peak() - before, kAtOnce) << "pages laid out at once";

        // A page laid out again, in any order, is the page laid out before.
        for (int i = pages - 1; i >= 0; i -= 7) EXPECT_EQ(doc.pages[i].texts().join(u'|'), forward[i]) << i;
    }
    LivePages::resetPeak();

    c.Destination = ReportControl::ToWindow;
    c.PrintReport();
    ReportPreview* w = c.previewWindow();
    ASSERT_TRUE(w);
    for (int i = 0; i < pages; i += 9) w->showPage(i);
    w->showPage(pages - 1);
    EXPECT_EQ(w->currentPage(), pages - 1);
    delete w;
    EXPECT_LE(LivePages::peak() - before, kAtOnce) << "pages laid out at once";
}

TEST_F(ManyPages, TheProgressCountsAndAStopLeavesNoFile) {
    pelkan::ui::RunProgress::setShowAfter(0);
    c.Destination = ReportControl::ToFile;
    c.PrintFileName = dir.filePath(QStringLiteral("一覧.pdf"));
    // Stopped while the rows are laid out, and again while the pages are written.
    for (const QString& stage : {QStringLiteral("レポートを作成しています"), QStringLiteral("PDF ファイルに書いています")}) {
        boxes.clear();
        QStringList seen;
        pelkan::ui::RunProgress::setHook([&](pelkan::ui::RunProgress& p) {
            if (p.what() != stage) return;
            if (p.window()) seen << p.window()->findChild<QLabel*>(QStringLiteral("Count"))->text();
            if (p.total() > 0) p.cancel();  // as soon as the whole is known
        });
        c.PrintReport();
        EXPECT_FALSE(QFile::exists(c.PrintFileName)) << stage.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "no file half written";
        ASSERT_EQ(boxes.size(), 1) << stage.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("中止しました"))) << boxes[0].text.toStdString();
        ASSERT_FALSE(seen.isEmpty());
        // The count is of the whole: rows while laying out, pages while writing.
        const QString whole = stage.startsWith(u"PDF") ? QString::number(c.run().pages.size()) : QStringLiteral("6,000");
        EXPECT_TRUE(seen.last().endsWith(QStringLiteral(" / ") + whole)) << seen.last().toStdString();
    }
    // Not stopped: the file is written whole.
    pelkan::ui::RunProgress::setHook({});
    boxes.clear();
    c.PrintReport();
    EXPECT_TRUE(QFile::exists(c.PrintFileName));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ManyPages, APrintToAPdfFileStoppedLeavesNoFile) {
    const ReportDocument doc = c.run();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("印刷.pdf")));
    pelkan::test::RecordedProgress untilThree, whole;
    untilThree.goOn = [](qint64 done, qint64) { return done < 3; };
    EXPECT_FALSE(printDocument(doc, printer, &untilThree));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(printDocument(doc, printer, &whole));
    EXPECT_TRUE(QFile::exists(printer.outputFileName()));
}

namespace {

// A disk that fills: no file of this process may grow past bytes while it lives (the signal
// that would end the process is ignored, so each write past the limit fails as on a full disk).
struct DiskThatFills {
    rlimit before {};
    void (*signalBefore)(int) = nullptr;
    explicit DiskThatFills(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before);
        signalBefore = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~DiskThatFills() {
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, signalBefore);
    }
};

}  // namespace

// A print to a PDF file on a disk that fills is told, and leaves no broken file as if it were good;
// the export to a file, the same.
TEST_F(ManyPages, APrintToAPdfFileOnADiskThatFillsIsToldAndLeavesNoFile) {
    const ReportDocument doc = c.run();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("印刷.pdf")));
    const struct {
        const char* way;
        std::function<bool()> write;
    } ways[] = {
        {"printed to a file", [&] { return printDocument(doc, printer); }},
        {"exported", [&] { return writePdf(doc, dir.filePath(QStringLiteral("出力.pdf"))); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        QString told;
        {
            DiskThatFills full(16 * 1024);
            try {
                w.write();
            } catch (const ReportError& e) {
                told = e.text();
            }
        }
        EXPECT_TRUE(told.contains(QStringLiteral("を書けません"))) << told.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "no broken file left";
    }
    // With room the same print writes its file, the pages of its range only.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    ASSERT_TRUE(printDocument(doc, printer));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {printer.outputFileName()});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages: +2\\n"))));
}

// A queue that refuses jobs (cupsreject) is told before anything is sent, naming the printer and
// the queue's own words; nothing is printed.
TEST_F(ManyPages, AQueueThatRefusesJobsIsToldAndNothingIsSent) {
    const ReportDocument doc = c.run();
    QStringList asked;
    setQueueStateSource([&](const QString& name) {
        asked << name;
        return QueueState{false, false, QStringLiteral("not accepting jobs")};
    });
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(QString());
    QString told;
    pelkan::test::RecordedProgress progress;
    try {
        printDocument(doc, printer, &progress);
    } catch (const ReportError& e) {
        told = e.text();
    }
    setQueueStateSource({});
    ASSERT_EQ(asked, QStringList{printer.printerName()});
    EXPECT_EQ(told, QStringLiteral("プリンタ「%1」は印刷を受け付けていません（not accepting jobs）。何も印刷していません。\r\n"
                                   "プリンタの管理者に受付を再開してもらうか、ほかのプリンタを選んでください。")
                        .arg(printer.printerName()));
    EXPECT_TRUE(progress.steps.empty()) << "no page was drawn";
}

// The print system's reasons in the clerk's words: what the state already says (paused, none)
// is left out, a reason without words is shown as given, each said once.
TEST(PrintQueue, TheStateReasonsAreToldInTheClerksWords) {
    const struct {
        const char* keywords;
        const char* told;
    } cases[] = {
        {"none", ""},
        {"paused", ""},
        {"", ""},
        {"media-empty-error", "用紙切れ"},
        {"paused,media-jam-error,toner-low-warning", "紙詰まり、トナー残量わずか"},
        {"media-empty-error,media-needed-error", "用紙切れ"},
        {"offline-report", "オフライン"},
        {"spool-area-full", "spool-area-full"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stateReasonsText(QString::fromUtf8(c.keywords)), QString::fromUtf8(c.told)) << c.keywords;
}

// Each job is named by its document, not by the window's caption that several documents share.
TEST_F(ManyPages, AJobIsNamedByItsDocument) {
    const ReportDocument doc = c.run();
    EXPECT_EQ(doc.title, QStringLiteral("支給一覧"));
    EXPECT_EQ(doc.jobName, ReportDefinition::load(sampleReportPath()).title);
    ASSERT_FALSE(doc.jobName.isEmpty());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("印刷.pdf")));
    ASSERT_TRUE(printDocument(doc, printer));
    EXPECT_EQ(printer.docName(), doc.jobName);
}

namespace {

// The memory the process holds now, in bytes.
qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> f = statm.readAll().split(' ');
    return f.size() > 1 ? f[1].toLongLong() * 4096 : -1;
}

}  // namespace

// A run stopped while its screen prepares the report (its work tables, before any document)
// gives back what the preparation took once it has ended, as a finished document does.
TEST(ReportMemory, ARunStoppedInItsPreparationGivesBackItsMemory) {
    if (residentBytes() < 0) GTEST_SKIP() << "no /proc/self/statm to read the process's memory";
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps what is freed in its quarantine";
#endif
    pelkan::ui::RunProgress::setShowAfter(60 * 60 * 1000);
    qint64 held = 0, after = 0;
    std::unique_ptr<char[]> last;  // outlives the run, as the program's other memory does
    {
        pelkan::ui::RunProgress run(QStringLiteral("賃金台帳"), QStringLiteral("作業表を作っています"));
        // The preparation's rows: many small blocks, freed again but for the last, which keeps
        // the heap from shrinking by itself.
        std::vector<std::unique_ptr<char[]>> rows;
        for (int i = 0; i < 160 * 1024; ++i) {
            rows.emplace_back(new char[1000]);
            std::memset(rows.back().get(), 1, 1000);
        }
        last = std::move(rows.back());
        rows.clear();
        held = residentBytes();
        run.cancel();
        EXPECT_FALSE(run.advance());
    }  // the run ends here, stopped
    after = residentBytes();
    pelkan::ui::RunProgress::setShowAfter(pelkan::ui::RunProgress::kShowAfterMs);
    EXPECT_LT(after, held - 100 * 1024 * 1024) << "held " << held / (1024 * 1024) << " MB, after " << after / (1024 * 1024) << " MB";
}
