// Each version of the tax-table editor opened by its registered name for a processing year:
// a band edited and added, the settings typed, saved by the page switch and the close button,
// and read back by the tax readers.
#include "common/Databases.h"
#include "common/FormRegistry.h"
#include "platform/ui/MessageBox.h"
#include "tax/FrmZeihyo.h"
#include "tax/TablePeriod.h"
#include "tax/TaxReaders.h"
#include "support/Headings.h"
#include "support/Screenshots.h"
#include "zeihyo_fixture.h"

#include <QPointer>
#include <QScrollBar>
#include <QTest>

using namespace pelkan;
using namespace pelkan::tax;
using zeihyo_test::ZeihyoDb;
using namespace Qt::StringLiterals;

namespace {

class ZeihyoForm : public ZeihyoDb {
protected:
    void SetUp() override {
        ZeihyoDb::SetUp();
        dbs().DbKyuyo = db_;
        tax::registerForms([this] { return year_; }, [this] { ++hubShown_; });
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            boxes_ << r.text;
            return answer_ ? answer_ : ui::buttonAnswers(r.buttons).first();
        });
    }
    void TearDown() override {
        ui::setMsgBoxHook({});
        dbs().RsWork = jet::Recordset();
        dbs().DbKyuyo = jet::Database();
    }
    FrmZeihyoBase* open(int year) {
        year_ = year;
        auto* w = qobject_cast<FrmZeihyoBase*>(FormRegistry::create(zeihyoFormForYear(year)));
        if (w) {
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }

    int year_ = 0;
    int hubShown_ = 0;
    int answer_ = 0;
    QStringList boxes_;
};

}  // namespace

TEST_F(ZeihyoForm, EachVersionEditsABandAndStoresItsSettings) {
    const struct {
        int year;
        const char* form;
        const char16_t* kouran;
        bool nenchoEditable;
        // The years a change in the tables without prefix is recorded for; none: nothing recorded.
        std::optional<TablePeriod> recorded;
    } cases[] = {
        {2006, "FrmZeihyo", u"給与甲欄税率表", true, TablePeriod{0, 2006}},
        {2010, "FrmZeihyo_H19", u"給与甲欄税率表", true, TablePeriod{2007, 2012}},
        {2014, "FrmZeihyo_H25", u"2013給与甲欄税率表", false, std::nullopt},
        {2015, "FrmZeihyo_H27", u"2015給与甲欄税率表", false, std::nullopt},
        {2019, "FrmZeihyo_H28", u"2017給与甲欄税率表", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const QString kouran = QString::fromUtf16(c.kouran);
        db_.execute(u"DELETE FROM [給与扶養・他控除]"_s);
        db_.execute(u"DELETE FROM ["_s + kouran + u"]"_s);  // the two oldest versions share their tables
        db_.execute(u"INSERT INTO ["_s + kouran + u"] VALUES (2, 0, 45.945, 0)"_s);
        db_.execute(u"INSERT INTO ["_s + kouran + u"] VALUES (5, 88000, 0, 0)"_s);

        if (db_.hasTable(kPeriodTable))
            db_.dropTable(kPeriodTable);
        QPointer<FrmZeihyoBase> w = open(c.year);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.form));
        EXPECT_EQ(w->windowTitle(), u"税表の登録"_s);
        // Opens on the salary page, first tab, with the empty settings row shown as zeros.
        EXPECT_FALSE((*w->CmdSyurui)[0]->isEnabled());
        EXPECT_TRUE((*w->CmdSyurui)[1]->isEnabled());
        EXPECT_EQ((*w->SyoriTab)[0]->currentIndex(), 0);
        EXPECT_EQ(w->TxtKoKojo->text(), u"0"_s);
        EXPECT_EQ(w->TxtOtuSyu->text(), u".0"_s);

        ui::RecordsetTableModel* m = w->gridModel(ZeihyoGrid::KyuyoDB0);
        EXPECT_EQ(m->table(), kouran);
        ASSERT_EQ(m->recordCount(), 2);
        EXPECT_EQ(m->key(0).toLongLong(), 2);  // in ID order

        // A value typed into a salary grid: the cell moves one column on, but not past the last.
        ui::RecordGridView* g = w->grid(ZeihyoGrid::KyuyoDB0);
        g->setFocus();
        g->setCurrentIndex(m->index(1, 0));
        QTest::keyClick(g, Qt::Key_F2);
        QWidget* ed = g->indexWidget(g->currentIndex());
        ASSERT_TRUE(ed);
        QTest::keyClicks(ed, u"98000"_s);
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid commits after the key
        EXPECT_EQ(g->currentIndex().column(), 1);
        g->setCurrentIndex(m->index(1, 2));
        QTest::keyClick(g, Qt::Key_F2);
        ed = g->indexWidget(g->currentIndex());
        ASSERT_TRUE(ed);
        QTest::keyClicks(ed, u"1500"_s);
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(g->currentIndex().column(), 2);
        EXPECT_EQ(m->data(m->index(1, 2)).toString(), u"1,500"_s);
        EXPECT_EQ(db_.hasTable(kPeriodTable), c.recorded.has_value());
        EXPECT_EQ(UnprefixedPeriod(db_), c.recorded.value_or(kDeliveredPeriod));
        // A new band in the line after the last row.
        ASSERT_TRUE(m->setData(m->index(2, 0), u"300,000"_s));

        w->TxtKoKojo->setFocus();
        w->TxtKoKojo->setText(u"31667"_s);
        w->TxtOtuSyu->setFocus();  // leaving the box formats it
        EXPECT_EQ(w->TxtKoKojo->text(), u"31,667"_s);

        // The year-end grids: editable only in the versions before 2013.
        ui::RecordsetTableModel* nenzei = w->gridModel(ZeihyoGrid::DBGrid1);
        EXPECT_EQ(nenzei->readOnly(), !c.nenchoEditable);
        EXPECT_EQ(bool(nenzei->flags(nenzei->index(0, 0)) & Qt::ItemIsEditable), c.nenchoEditable);
        if (c.nenchoEditable) {
            // A year-end band stored is recorded for the version's years as a withholding band
            // is; the step table, which serves every year, records nothing.
            const struct {
                ZeihyoGrid grid;
                bool records;
            } nenchoGrids[] = {{ZeihyoGrid::NenchoDB0, false}, {ZeihyoGrid::NenchoDB1, true}, {ZeihyoGrid::DBGrid1, true}};
            for (const auto& n : nenchoGrids) {
                SCOPED_TRACE(int(n.grid));
                if (db_.hasTable(kPeriodTable))
                    db_.dropTable(kPeriodTable);
                ui::RecordsetTableModel* ym = w->gridModel(n.grid);
                ASSERT_GT(ym->recordCount(), 0);
                ASSERT_TRUE(ym->setData(ym->index(0, 0), u"1,234"_s));
                EXPECT_EQ(db_.hasTable(kPeriodTable), n.records);
                EXPECT_EQ(UnprefixedPeriod(db_), n.records ? *c.recorded : kDeliveredPeriod);
            }
        }

        (*w->CmdSyurui)[1]->click();  // leaving the salary page stores its row
        EXPECT_FALSE((*w->CmdSyurui)[1]->isEnabled());
        EXPECT_EQ(scalar(u"SELECT [甲欄扶養控除] FROM [給与扶養・他控除] WHERE [ID] = 1"_s).toLongLong(), 31667);

        const int hub = hubShown_;
        w->CmdEnd->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        EXPECT_EQ(hubShown_, hub + 1);

        const QList<RateRow> rows = loadRateRows(db_, kouran);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[1].id, 5);
        EXPECT_EQ(rows[1].bound, 98000);
        EXPECT_EQ(rows[1].kojo, 1500);
        EXPECT_EQ(rows[2].id, 6);  // the added band follows the highest ID
        EXPECT_EQ(rows[2].bound, 300000);
        EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'|').toStdString();
    }
}

// A band's rate typed past the whole (1000 %) or below nothing is refused in its cell, naming
// the column; the band keeps its rate.
TEST_F(ZeihyoForm, ARateTypedPastTheWholeIsRefusedWhereTyped) {
    db_.execute(u"DELETE FROM [2017給与甲欄税率表]"_s);
    db_.execute(u"INSERT INTO [2017給与甲欄税率表] VALUES (2, 0, 45.945, 0)"_s);
    QPointer<FrmZeihyoBase> w = open(2019);
    ASSERT_TRUE(w);
    ui::RecordsetTableModel* m = w->gridModel(ZeihyoGrid::KyuyoDB0);
    ui::RecordGridView* g = w->grid(ZeihyoGrid::KyuyoDB0);
    const auto type = [&](const QString& text) {
        boxes_.clear();
        g->setFocus();
        g->setCurrentIndex(m->index(0, 1));
        QTest::keyClick(g, Qt::Key_F2);
        QWidget* ed = g->indexWidget(g->currentIndex());
        EXPECT_TRUE(ed);
        if (!ed) return;
        QTest::keyClicks(ed, text);
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    for (const QString& rate : {u"1000"_s, u"-1"_s, u"100.5"_s}) {
        SCOPED_TRACE(rate.toStdString());
        type(rate);
        EXPECT_EQ(boxes_, QStringList{u"「税率（％）」には０～１００の数値を入力して下さい．"_s});
        EXPECT_DOUBLE_EQ(db_.scalar(u"SELECT [税率] FROM [2017給与甲欄税率表]"_s).toDouble(), 45.945);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    type(u"40.84"_s);
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(db_.scalar(u"SELECT [税率] FROM [2017給与甲欄税率表]"_s).toDouble(), 40.84);
    w->close();
}

TEST_F(ZeihyoForm, FailedSettingsStoreSaysSoAndKeepsTheTypedValues) {
    QPointer<FrmZeihyoBase> w = open(2020);
    ASSERT_TRUE(w);
    (*w->CmdSyurui)[2]->click();
    ASSERT_TRUE((*w->TxtGaku)[3]->isEnabled());
    // Typing past what the column holds is refused where it is typed.
    (*w->TxtGaku)[3]->setFocus();
    (*w->TxtGaku)[3]->selectAll();
    QTest::keyClicks((*w->TxtGaku)[3], u"40000"_s);
    EXPECT_EQ((*w->TxtGaku)[3]->text(), u"4000"_s);
    // Enter goes round the nine boxes.
    (*w->TxtGaku)[8]->setFocus();
    QTest::keyClick((*w->TxtGaku)[8], Qt::Key_Return);
    EXPECT_TRUE((*w->TxtGaku)[0]->hasFocus());

    (*w->TxtGaku)[5]->setText(QString());
    (*w->CmdSyurui)[0]->click();
    ASSERT_EQ(boxes_.size(), 1);
    EXPECT_TRUE(boxes_[0].contains(u"老年者に当たる人がいる"_s)) << boxes_[0].toStdString();
    EXPECT_FALSE((*w->CmdSyurui)[2]->isEnabled());  // still on the year-end page
    EXPECT_EQ((*w->TxtGaku)[3]->text(), u"4000"_s);

    answer_ = ui::vbNo;  // closing: the user keeps the window and the values
    w->CmdEnd->click();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(hubShown_, 0);

    (*w->TxtGaku)[5]->setText(u"50"_s);
    w->CmdEnd->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(hubShown_, 1);
    EXPECT_EQ(scalar(u"SELECT [控除3] FROM [年調基礎・扶養等控除額] WHERE [ID] = 1"_s).toInt(), 4000);
    EXPECT_EQ(scalar(u"SELECT [控除5] FROM [年調基礎・扶養等控除額] WHERE [ID] = 1"_s).toInt(), 50);
}

// Every grid's headings of every version stand over their own columns and are read whole: the
// 年調年税額 grid's 「税率（％）」 over its rates, the bonus grid's 扶養７人 on view.
TEST_F(ZeihyoForm, EveryGridsHeadingsStandOverTheirColumnsAndAreReadWhole) {
    for (const int year : {2006, 2010, 2014, 2015, 2019}) {
        QPointer<FrmZeihyoBase> w = open(year);
        ASSERT_TRUE(w);
        SCOPED_TRACE(w->objectName().toStdString());
        for (int id = 0; id < kZeihyoGridCount; ++id) {
            const auto g = ZeihyoGrid(id);
            (*w->CmdSyurui)[int(zeihyoGridPage(g))]->click();
            (*w->SyoriTab)[int(zeihyoGridPage(g))]->setCurrentIndex(zeihyoGridTab(g));
            QTest::qWait(20);
            ui::RecordGridView* grid = w->grid(g);
            ASSERT_TRUE(grid->isVisible()) << id;
            pelkan::test::saveShot(w, w->objectName() + QStringLiteral("_grid%1").arg(id));
            EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << id << ": columns stand beyond the grid's width";
            const QStringList captions = w->editor().profile().layout(g).captions;
            for (int c = 0; c < captions.size(); ++c) {
                const std::string label = std::to_string(id) + " " + captions[c].toStdString();
                QLabel* heading = nullptr;
                for (QLabel* l : grid->parentWidget()->findChildren<QLabel*>())
                    if (l->text() == captions[c] && l->isVisible()) heading = l;
                pelkan::test::expectHeadingOver(heading, grid, c, c, label);
            }
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
