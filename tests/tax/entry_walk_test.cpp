// The entry check over every year version of the tax-table editor, each opened from the menu's
// 各種登録 and the hub's "税表の登録" inside the main frame in a year it serves: the thirteen
// settings boxes, as the settings rows name them, typed into, left, stored by the page switch
// and read back, once straight and once with the window activated again halfway through the
// typing. The boxes take digits only (full-width ones as the digits they are), so other
// characters stop at typing.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "common/YearVersions.h"
#include "masters/FrmKakusyu.h"
#include "masters/MastersForms.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"
#include "support/EntryCheck.h"
#include "tax/FrmZeihyo.h"
#include "tax/ZeihyoEditor.h"
#include "zeihyo_fixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace pelkan;
using namespace pelkan::tax;
using namespace Qt::StringLiterals;
namespace entry = pelkan::test::entry;

namespace {

// The tab of the page that holds the box.
int tabOf(FrmZeihyoBase* w, QWidget* box, int page) {
    QTabWidget* tabs = (*w->SyoriTab)[page];
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(box)) return i;
    return 0;
}

class ZeihyoEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        pelkan::test::openSharedDatabases(dir_.path(), 202012);
        zeihyo_test::addEditorTables(dbs().DbKyuyo);
        masters::registerForms();
        tax::registerForms([] { return int(sharedSettings().GenzaiNendo); });
        app::registerFrmMenu();
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            entry::aMessageBoxIsUp();
            return ui::buttonAnswers(r.buttons).first();
        });
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        pelkan::test::closeSharedDatabases();
    }
    FrmZeihyoBase* openFromHub(int year) {
        sharedSettings().SyoriDate = QDate(year, 4, 1);
        sharedSettings().GenzaiNendo = qint16(year);
        auto* menu = entry::menuInTheFrame();
        if (!menu) return nullptr;
        menu->cmdhos[0]->click();
        auto* hub = entry::inTheFrame<masters::FrmKakusyu>();
        if (!hub) return nullptr;
        hub->CmdTou3[0]->click();
        QApplication::processEvents();
        return entry::inTheFrame<FrmZeihyoBase>();
    }

    QTemporaryDir dir_;
    QStringList messages;
};

TEST_F(ZeihyoEntry, EverySettingsBoxOfEveryVersionKeepsWhatIsTypedOrStopsIt) {
    QStringList versions;
    for (const YearVersion& v : yearVersions()) {
        if (v.family != u"FrmZeihyo"_s) continue;
        const int year = v.fromNengetu == 0 ? 2006 : v.fromNengetu / 100;
        SCOPED_TRACE(v.formName.toStdString());
        FrmZeihyoBase* w = openFromHub(year);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->objectName(), v.formName);
        versions << v.formName;
        std::vector<entry::Box> boxes;
        const auto add = [&](QLineEdit* box, const SettingsBox& s, const QString& table, int page, int tab) {
            entry::Box b;
            b.screen = v.formName;
            b.caption = s.label;
            b.box = box;
            // Shown on its tab; the page switch stores the row and the way back shows it again.
            b.leave = [w, box, page, tab] {
                (*w->SyoriTab)[page]->setCurrentIndex(tab);
                w->CmdEnd->setFocus();
                QApplication::processEvents();
                (void)box;
            };
            b.save = [w, page, tab] {
                (*w->CmdSyurui)[page == 0 ? 2 : 0]->click();
                (*w->CmdSyurui)[page]->click();
                (*w->SyoriTab)[page]->setCurrentIndex(tab);
            };
            b.stored = [table, column = s.column]() -> std::optional<QVariant> {
                const QVariant x = dbs().DbKyuyo.scalar(u"SELECT ["_s + column + u"] FROM ["_s + table + u"] WHERE [ID] = 1"_s);
                return x.isNull() ? std::nullopt : std::optional<QVariant>(x);
            };
            switch (s.kind) {
            case BoxKind::Yen:
                b.probes = {{u"123456789"_s, false, u"123,456,789"_s, 123456789},
                            {u"１２３４"_s, false, u"1,234"_s, 1234},
                            // The digit that would pass the column's largest amount is not taken.
                            {u"12345678901"_s, false, u"1,234,567,890"_s, 1234567890},
                            {u"-500"_s, false, u"500"_s, 500},
                            {u"abc"_s, false, {}, {}, true},
                            // A fraction of whole yen is refused, never read as its digits run together.
                            {u"1.5"_s, true, {}, {}}};
                break;
            case BoxKind::Factor:
                b.probes = {{u"１．５"_s, false, u"1.5"_s, 1.5}, {u"-2.5"_s, false, u"2.5"_s, 2.5},
                            {u"2.50"_s, false, u"2.5"_s, 2.5},
                            {u"abc"_s, false, {}, {}, true},
                            // A second decimal, which the box's one-decimal form would round away.
                            {u"2.55"_s, true, {}, {}}};
                break;
            case BoxKind::Man:
                b.probes = {{u"３８"_s, false, u"38"_s, 38},
                            {u"99999"_s, false, u"9999"_s, 9999},
                            {u"-5"_s, false, u"5"_s, 5},
                            {u"abc"_s, false, {}, {}, true},
                            // 1.5 万円 was once shown as 15: refused, naming the box.
                            {u"1.5"_s, true, {}, {}}};
                break;
            }
            boxes.push_back(b);
        };
        const QList<QLineEdit*> kyuyo = {w->TxtKoKojo, w->TxtOtuKojo, w->TxtOtuSyu, w->TxtOtuJu};
        for (int i = 0; i < kyuyo.size(); ++i)
            add(kyuyo[i], kyuyoFuyoBoxes()[i], u"給与扶養・他控除"_s, 0, tabOf(w, kyuyo[i], 0));
        for (int i = 0; i < 9; ++i)
            add((*w->TxtGaku)[i], nenchoKisoBoxes()[i], u"年調基礎・扶養等控除額"_s, 2, tabOf(w, (*w->TxtGaku)[i], 2));
        ASSERT_EQ(boxes.size(), 13u);
        // The grids' cells are walked by the test below; no other box is left out.
        entry::expectEveryScreenBoxWalked(w, boxes);
        // The year-end settings are edited on their own page.
        for (const entry::Box& b : boxes) {
            const bool nencho = b.box->objectName().startsWith(u"TxtGaku"_s);
            (*w->CmdSyurui)[nencho ? 2 : 0]->click();
            entry::check(b, messages);
            entry::checkTypedAcrossActivation(b, messages);
        }
        w->CmdEnd->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(versions, versionForms(u"FrmZeihyo"_s));
    entry::printWalked("tax-table editor: box, probes");
}

// The wheel over the tabs of each page, none of them entered, turns no tab of any version: the
// clerk scrolling over the editor stays on the table she reads.
TEST_F(ZeihyoEntry, TheWheelTurnsNoTabTheClerkHasNotEntered) {
    for (const YearVersion& v : yearVersions()) {
        if (v.family != u"FrmZeihyo"_s) continue;
        SCOPED_TRACE(v.formName.toStdString());
        FrmZeihyoBase* w = openFromHub(v.fromNengetu == 0 ? 2006 : v.fromNengetu / 100);
        ASSERT_NE(w, nullptr);
        for (int page = 0; page < w->CmdSyurui->count(); ++page) {
            (*w->CmdSyurui)[page]->click();
            w->CmdEnd->setFocus();
            entry::settle();
            entry::checkWheelWithoutFocus(w);
        }
        w->CmdEnd->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    entry::printWalked("tax-table editor under the wheel:");
}

// The tables' grids of every version, each cell of a band typed into as the grid's editor takes
// it and stored when Enter leaves it: a number its column holds is kept (full-width digits as
// digits); anything else is refused with the column's caption, the editor keeping the text,
// still open and selected once the message has taken and given back the window's activation.
TEST_F(ZeihyoEntry, EveryCellOfEveryEditableGridKeepsWhatIsTypedOrRefusesIt) {
    for (const YearVersion& v : yearVersions()) {
        if (v.family != u"FrmZeihyo"_s) continue;
        const int year = v.fromNengetu == 0 ? 2006 : v.fromNengetu / 100;
        SCOPED_TRACE(v.formName.toStdString());
        const ZeihyoProfile profile = zeihyoProfile(zeihyoVersionForYear(year), year);
        // One band in each table the version edits.
        for (int g = 0; g < kZeihyoGridCount; ++g) {
            const QString table = profile.table(ZeihyoGrid(g));
            dbs().DbKyuyo.execute(u"DELETE FROM ["_s + table + u"]"_s);
            dbs().DbKyuyo.execute(u"INSERT INTO ["_s + table + u"] ([ID]) VALUES (1)"_s);
        }
        FrmZeihyoBase* w = openFromHub(year);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->objectName(), v.formName);
        std::vector<entry::Box> boxes;
        for (int g = 0; g < kZeihyoGridCount; ++g) {
            const auto id = ZeihyoGrid(g);
            ui::RecordGridView* grid = w->grid(id);
            ui::RecordsetTableModel* model = w->gridModel(id);
            if (model->readOnly()) continue;
            const jet::TableDef def = dbs().DbKyuyo.tableDef(model->table());
            const GridLayout& layout = profile.layout(id);
            for (int c = 0; c < layout.columns.size(); ++c) {
                const QString field = layout.columns[c].field;
                const jet::FieldDef* f = def.field(field);
                ASSERT_NE(f, nullptr) << field.toStdString();
                const QModelIndex at = model->index(0, c);
                entry::Box b;
                b.screen = v.formName;
                b.caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                if (b.caption.isEmpty()) b.caption = field;
                entry::asGridCell(b, grid, at, [w, id] {
                    (*w->CmdSyurui)[int(zeihyoGridPage(id))]->click();
                    (*w->SyoriTab)[int(zeihyoGridPage(id))]->setCurrentIndex(zeihyoGridTab(id));
                });
                b.stored = [table = model->table(), field]() -> std::optional<QVariant> {
                    const QVariant x = dbs().DbKyuyo.scalar(u"SELECT ["_s + field + u"] FROM ["_s + table + u"]"_s);
                    return x.isNull() ? std::nullopt : std::optional<QVariant>(x);
                };
                const bool whole = f->type != jet::FieldType::Double && f->type != jet::FieldType::Single &&
                                   f->type != jet::FieldType::Currency;
                if (f->type == jet::FieldType::Text) {
                    // A formula over the stepped pay K, as the withholding calculation reads it:
                    // kept as typed up to its column's length; one the calculation could not
                    // evaluate is refused where it is typed, naming the column.
                    const int size = f->size ? f->size : 255;
                    QString longest = u"K"_s;
                    while (longest.size() + 2 <= size) longest += u"+1"_s;
                    if (longest.size() < size) longest += u"1"_s;
                    b.probes = {{u"K*0.1-1000"_s, false, u"K*0.1-1000"_s, u"K*0.1-1000"_s},
                                {u"Int(K * 1.05)"_s, false, u"Int(K * 1.05)"_s, u"Int(K * 1.05)"_s},
                                {longest, false, longest, longest},
                                {longest + u"1"_s, true, {}, {}},
                                {u"K1*12"_s, true, {}, {}},
                                {u"K*(0.1"_s, true, {}, {}},
                                {u"abc"_s, true, {}, {}}};
                    b.fix = u"K"_s;
                } else if (isPercentColumn(b.caption)) {
                    // A rate in percent: up to the whole (100 %) is kept, past it refused where
                    // typed, naming the column.
                    b.probes = {{u"１２"_s, false, u"12"_s, 12},
                                {u"100"_s, false, u"100"_s, 100},
                                {u"101"_s, true, {}, {}},
                                {u"1000"_s, true, {}, {}},
                                {u"-1"_s, true, {}, {}},
                                {u"abc"_s, true, {}, {}}};
                    if (!whole) b.probes.push_back({u"１２．５"_s, false, u"12.5"_s, 12.5});
                    b.fix = u"1"_s;
                } else {
                    b.probes = {{u"123456789"_s, false, u"123456789"_s, 123456789},
                                {u"１２"_s, false, u"12"_s, 12},
                                {u"abc"_s, true, {}, {}}};
                    if (whole) {
                        b.probes.push_back({u"12345678901"_s, true, {}, {}});
                        b.probes.push_back({u"1.5"_s, true, {}, {}});  // a fraction is not rounded into the column
                    } else {
                        b.probes.push_back({u"１２．５"_s, false, u"12.5"_s, 12.5});
                    }
                    b.fix = u"1"_s;
                }
                boxes.push_back(b);
            }
        }
        EXPECT_FALSE(boxes.empty());
        for (const entry::Box& b : boxes) entry::check(b, messages);
        for (const entry::Box& b : boxes) entry::checkTypedAcrossActivation(b, messages);
        w->CmdEnd->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    entry::printWalked("tax-table grids: cell, probes");
}

}  // namespace
