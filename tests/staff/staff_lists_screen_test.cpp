// The paid-leave and pay-raise lists on screen, and their prints read back from PDF.
#include "staff/FrmSyokyu.h"
#include "staff/FrmYukyu.h"
#include "staff_fixture.h"
#include "support/CommitKill.h"
#include "support/Headings.h"
#include "support/Screenshots.h"

#include "common/SharedSettings.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <vector>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pelkan::staff;

namespace {

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return u"<pdftotext failed>"_s;
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ListScreens : public staff_test::StaffDb {
protected:
    void SetUp() override {
        StaffDb::SetUp();
        auto& s = pelkan::sharedSettings();
        s.GenzaiGetu = 4;
        s.SyoriDate = QDate(2021, 4, 1);
        s.KyuyoDbFolder = dir_.path() + u'/';
        s.SyokuinDbFolder = dir_.path() + u'/';
        s.AppFolder = QDir(QStringLiteral(TEST_DATA_DIR "/../../data/reports")).absolutePath() + u'/';
        kyuyo().execute(u"UPDATE 事業所データ SET 事業所名 = 'みなと''商会'"_s);
        const struct {
            int id;
            const char* name;
            int zaisyoku, grantMonth, raiseMonth;
            double remainder;
            const char* hire;
        } people[] = {
            {1, "青木 一", 0, 4, 4, 15, "2019/9/20"},
            {2, "石井 二", 0, 4, 5, 3.5, "2020/10/1"},
            {3, "上田 三", 2, 4, 4, 1, "2011/4/1"},
            {5, "江藤 五", 0, 10, 4, 0, "2011/4/1"},
        };
        for (const auto& p : people) {
            SyokuinRecord r = InitSyokuin(p.id);
            r.myouji = QString::fromUtf8(p.name);
            r.zaisyoku = p.zaisyoku;
            r.syugyoYear = QString::fromUtf8(p.hire);
            ASSERT_TRUE(SaveSyokuin(r, true).ok());
            kyuyo().execute(u"INSERT INTO 給与マスター (職員ID, 氏名, 有給付与更新月, 昇給月, 有給日数, 有給残日数, "
                            u"[4月有給使用数], [3月有給使用数], 単価金額2, 単価金額5, 新本給) VALUES (?, ?, ?, ?, 0, ?, 1.5, 2, 200000, 250000, 210000)"_s,
                            {p.id, QString::fromUtf8(p.name), p.grantMonth, p.raiseMonth, p.remainder});
        }
        pelkan::ui::setMsgBoxHook([this](const pelkan::ui::MsgBoxRequest& r) {
            asked << r.text;
            return int(pelkan::ui::vbOK);
        });
    }
    void TearDown() override {
        pelkan::ui::setMsgBoxHook({});
        StaffDb::TearDown();
    }
    double remainder(int id) {
        return kyuyo().scalar(u"SELECT 有給残日数 FROM 給与マスター WHERE 職員ID = ?"_s, {id}).toDouble();
    }
    QStringList asked;
};

TEST_F(ListScreens, YukyuGrantsOnceAndCaps) {
    auto* f = new FrmYukyu;
    ListGrid* g = f->grid();
    ASSERT_EQ(g->rowCount(), 2);  // in service with grant month 4
    EXPECT_EQ(g->stored(0, 0).toInt(), 1);
    EXPECT_EQ(f->LblTuki[0]->text(), u"4月"_s);
    EXPECT_EQ(f->LblTuki[11]->text(), u"3月"_s);
    EXPECT_FALSE(g->flags(g->index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(g->flags(g->index(0, 2)).testFlag(Qt::ItemIsEditable));

    EXPECT_TRUE(g->setData(g->index(0, 2), 10));
    EXPECT_DOUBLE_EQ(remainder(1), 20);
    EXPECT_TRUE(g->setData(g->index(1, 2), 10));
    EXPECT_DOUBLE_EQ(remainder(2), 13.5);
    EXPECT_TRUE(g->setData(g->index(1, 2), 12));  // corrected: the difference only
    EXPECT_DOUBLE_EQ(remainder(2), 15.5);
    EXPECT_EQ(kyuyo().scalar(u"SELECT 有給日数 FROM 給与マスター WHERE 職員ID = 2"_s).toDouble(), 12);

    f->TextTuki->setText(u"13"_s);
    f->showUsage();
    EXPECT_FALSE(f->usageShown());
    EXPECT_EQ(asked.value(0), u"開始月は１から１２までの数字で入力して下さい．"_s);
    f->TextTuki->setText(u"0"_s);
    f->showUsage();
    EXPECT_TRUE(f->usageShown());
    EXPECT_EQ(f->LblTuki[0]->text(), u"12月"_s);
    EXPECT_EQ(f->grid()->rowCount(), 3);  // every grant month, in service
    f->close();
    EXPECT_FALSE(kyuyo().hasTable(u"計算区分"_s));
}

// A heading by its text, and the columns it must stand over.
struct HeadingCase {
    QString text;
    int first, last;
};

QLabel* headingOf(QWidget* screen, const QString& text) {
    for (QLabel* l : screen->findChildren<QLabel*>())
        if (l->text() == text) return l;
    return nullptr;
}

// Each heading of the list screen stands over its own columns, in the window as it opens and
// when a column is widened (columns beyond the window's width read as the grid is scrolled).
void expectHeadingsOverColumns(QWidget* screen, QTableView* grid, const std::vector<HeadingCase>& cases) {
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    QTest::qWait(20);
    pelkan::test::saveShot(screen, screen->objectName());
    for (const int widened : {0, 160}) {
        if (widened) grid->setColumnWidth(2, widened);
        QTest::qWait(20);
        for (const HeadingCase& c : cases) {
            grid->scrollTo(grid->model()->index(0, c.first));
            QTest::qWait(10);
            pelkan::test::expectHeadingOver(headingOf(screen, c.text), grid, c.first, c.last,
                                            c.text.toStdString() + " widened " + std::to_string(widened));
        }
    }
}

// 有給更新一覧's headings stand over their own columns (「有給残数」 over the remainders, not over
// the granted days a typed figure makes a grant of), the months under the year's usage.
TEST_F(ListScreens, YukyuHeadingsStandOverTheirColumns) {
    auto* f = new FrmYukyu;
    expectHeadingsOverColumns(f, f->DBGrid1,
                              {{u"職員ID"_s, 0, 0}, {u"氏　　名"_s, 1, 1}, {u"有給日数"_s, 2, 2}, {u"有給残数"_s, 3, 3},
                               {u"１年間使用実績"_s, 4, 15}, {f->LblTuki[0]->text(), 4, 4}, {f->LblTuki[11]->text(), 15, 15}});
    f->close();
}

// 昇給者一覧's headings stand over their own columns: 「新基本給」, where the raise is typed, over
// the new pay, not over the pay of today.
TEST_F(ListScreens, SyokyuHeadingsStandOverTheirColumns) {
    auto* f = new FrmSyokyu;
    ASSERT_GT(f->DBGrid1->model()->rowCount(), 0);
    expectHeadingsOverColumns(f, f->DBGrid1,
                              {{u"職員ID"_s, 0, 0}, {u"氏　　　名"_s, 1, 1}, {u"俸 給 名"_s, 2, 2}, {u"号級名"_s, 3, 3},
                               {u"経験年数"_s, 4, 4}, {u"現基本給"_s, 5, 5}, {u"新基本給"_s, 6, 6}});
    f->close();
}

TEST_F(ListScreens, YukyuCorrectionUndoesOnlyWhatTheCappedGrantAdded) {
    auto* f = new FrmYukyu;
    ListGrid* g = f->grid();
    ASSERT_EQ(g->stored(0, 0).toInt(), 1);  // remainder 15
    const struct {
        double grant, remainder;
    } steps[] = {
        {10, 20},  // 15 + 10 capped: 5 added
        {2, 17},   // the 5 taken back, 2 added
        {0, 15},
        {10, 20},
        {10, 20},  // the same grant again counts once
        {4.5, 19.5},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(g->setData(g->index(0, 2), s.grant));
        EXPECT_DOUBLE_EQ(remainder(1), s.remainder) << "grant " << s.grant;
    }
    f->close();
}

// A grant and the remainder it raises are one write: the list killed at each commit of a grant
// leaves the employee's row with both or with neither, never the days granted without the
// remainder they raise.
TEST_F(ListScreens, YukyuGrantKilledAtEachCommitLeavesBothOrNeither) {
    const auto reopen = [this] { reopenSharedDatabases(); };
    const auto granted = [this] { return kyuyo().scalar(u"SELECT 有給日数 FROM 給与マスター WHERE 職員ID = 1"_s).toDouble(); };
    const int commits = pelkan::test::killAtEachCommit(
        reopen,
        [] {
            auto* f = new FrmYukyu;
            f->grid()->setData(f->grid()->index(0, 2), 3);  // remainder 15: 18
            f->close();
        },
        [&](int k, bool ended) {
            SCOPED_TRACE(k);
            const double days = granted(), rest = remainder(1);
            if (ended) {
                EXPECT_DOUBLE_EQ(days, 3);
                EXPECT_DOUBLE_EQ(rest, 18);
            } else {
                EXPECT_TRUE((days == 0 && rest == 15) || (days == 3 && rest == 18)) << days << " / " << rest;
            }
            // The next run grants afresh.
            kyuyo().execute(u"UPDATE 給与マスター SET 有給日数 = 0, 有給残日数 = 15 WHERE 職員ID = 1"_s);
        });
    EXPECT_GE(commits, 1);
}

TEST_F(ListScreens, YukyuPrintsToPdf) {
    auto* f = new FrmYukyu;
    const QString pdf = dir_.filePath(u"yukyu.pdf"_s);
    f->Report1.Destination = report::ReportControl::ToFile;
    f->Report1.PrintFileName = pdf;
    f->print();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
    EXPECT_EQ(f->Report1.Formulas(33), u"Flag='0'"_s);
    EXPECT_EQ(f->Report1.Formulas(30), u"Jigyosyo='みなと''商会'"_s);
    const QString text = pdfText(pdf);
    for (const char* s : {"４月 有 給 更 新 一 覧 表", "みなと'商会", "青木 一", "石井 二", "4月", "3月", "15.0", "1.5", "2人"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"上田"_s));
    EXPECT_FALSE(text.contains(u"江藤"_s));
    f->close();
}

TEST_F(ListScreens, SyokyuLengthOfServiceAndPrint) {
    kyuyo().execute(u"UPDATE 給与登録テーブル SET 入力区分 = 3 WHERE 給与登録項目番号 = 5"_s);
    auto* f = new FrmSyokyu;
    ListGrid* g = f->grid();
    ASSERT_EQ(g->rowCount(), 2);  // 1 and 5; 3 is retired, 2 is raised in May
    EXPECT_EQ(g->stored(0, 4).toString(), u"１年７月"_s);
    EXPECT_EQ(g->stored(1, 4).toString(), u"１０年０月"_s);
    EXPECT_EQ(f->basePayColumn(), u"単価金額5"_s);
    EXPECT_EQ(f->Report1.Formulas(0), u"Y1={給与マスター.単価金額5}"_s);
    EXPECT_TRUE(g->flags(g->index(0, 6)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(g->flags(g->index(0, 5)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(g->setData(g->index(0, 6), 260000));
    EXPECT_EQ(kyuyo().scalar(u"SELECT 新本給 FROM 給与マスター WHERE 職員ID = 1"_s).toInt(), 260000);

    const QString pdf = dir_.filePath(u"syokyu.pdf"_s);
    f->Report1.Destination = report::ReportControl::ToFile;
    f->Report1.PrintFileName = pdf;
    f->print();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
    const QString text = pdfText(pdf);
    for (const char* s : {"４月 昇 給 者 一 覧 表", "青木 一", "江藤 五", "１年７月", "250,000", "260,000"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"上田"_s));
    f->close();
    EXPECT_FALSE(kyuyo().hasTable(u"基本情報"_s));
}

// A number refused in a list's cell (its message box taking the window's activation while it is
// up) keeps the cell's editor on the refused text, selected, once the box has closed and the
// window is active again: nothing is stored, the message comes once, and the correction typed
// then replaces the refused text and is stored.
TEST_F(ListScreens, ARefusedCellKeepsItsTextSelectedForTheCorrection) {
    kyuyo().execute(u"UPDATE 給与登録テーブル SET 入力区分 = 3 WHERE 給与登録項目番号 = 5"_s);
    const struct {
        const char* list;
        std::function<QWidget*()> open;
        int column;
        const char* caption;  // what the refusal names
        const char* stored;
    } lists[] = {
        {"有給", [] { return new FrmYukyu; }, 2, "有給日数", "有給日数"},
        {"昇給", [] { return new FrmSyokyu; }, 6, "新基本給", "新本給"},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        QWidget* f = l.open();
        auto* grid = f->findChild<QTableView*>(u"DBGrid1"_s);
        ASSERT_NE(grid, nullptr);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        pelkan::ui::setMsgBoxHook([this](const pelkan::ui::MsgBoxRequest& r) {
            asked << r.text;
            QWidget box;
            box.setWindowFlags(Qt::Dialog);
            box.resize(40, 20);
            box.show();
            box.activateWindow();
            for (int i = 0; i < 50 && !box.isActiveWindow(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
            box.hide();
            return int(pelkan::ui::vbOK);
        });
        const QModelIndex at = grid->model()->index(0, l.column);
        const QVariant before = kyuyo().scalar(u"SELECT ["_s + QString::fromUtf8(l.stored) + u"] FROM 給与マスター WHERE 職員ID = 1"_s);
        const auto type = [](QWidget* to, const QString& text) {
            for (const QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(to, &press);
            }
        };
        const auto enter = [](QWidget* to) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
            QApplication::sendEvent(to, &press);
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
        };
        const auto editor = [grid, at] { return qobject_cast<QLineEdit*>(grid->indexWidget(at)); };
        grid->setFocus();
        grid->setCurrentIndex(at);
        grid->edit(at);
        ASSERT_NE(editor(), nullptr);
        asked.clear();
        type(editor(), u"abc"_s);
        enter(editor());
        // The window manager gives the list its activation back once the box has gone.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_EQ(asked.size(), 1) << asked.join(u'|').toStdString();
        EXPECT_TRUE(asked.value(0).startsWith(u"「"_s + QString::fromUtf8(l.caption) + u"」"_s)) << asked.value(0).toStdString();
        EXPECT_EQ(kyuyo().scalar(u"SELECT ["_s + QString::fromUtf8(l.stored) + u"] FROM 給与マスター WHERE 職員ID = 1"_s), before);
        QLineEdit* held = editor();
        ASSERT_NE(held, nullptr) << "the refused cell's edit ended";
        EXPECT_EQ(held->text(), u"abc"_s);
        EXPECT_TRUE(held->hasFocus());
        EXPECT_EQ(held->selectedText(), u"abc"_s);
        type(QApplication::focusWidget(), u"12"_s);
        EXPECT_EQ(held->text(), u"12"_s);
        enter(held);
        EXPECT_EQ(asked.size(), 1) << asked.join(u'|').toStdString();
        EXPECT_EQ(kyuyo().scalar(u"SELECT ["_s + QString::fromUtf8(l.stored) + u"] FROM 給与マスター WHERE 職員ID = 1"_s).toInt(), 12);
        pelkan::ui::setMsgBoxHook({});
        f->close();
        delete f;
    }
}

}  // namespace
