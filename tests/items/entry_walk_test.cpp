// The entry check over the item screens, opened from the menu's 各種登録 and its hub inside the
// main frame: the unit-price rules of 給与／勤怠の登録, which take digits, commas and points only
// (full-width digits as the digits they are) and are stored as the screen closes; and the two
// multipliers of the bonus formula dialog that the payslip layout editor opens, stored as it
// closes.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "items/FormSyoKeisan.h"
#include "items/FrmKyuyoKintai.h"
#include "items/FrmKyuyoMeisai.h"
#include "items/ItemsForms.h"
#include "masters/FrmKakusyu.h"
#include "masters/MastersForms.h"
#include "platform/ui/MessageBox.h"
#include "support/DeliveredDatabases.h"
#include "support/EntryCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace pelkan;
using namespace Qt::StringLiterals;
namespace entry = pelkan::test::entry;

namespace {

class ItemsEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        pelkan::test::openSharedDatabases(dir_.path(), 202012);
        masters::registerForms();
        items::registerForms();
        app::registerFrmMenu();
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            entry::aMessageBoxIsUp();
            return ui::buttonAnswers(r.buttons).first();
        });
        ASSERT_NE(entry::menuInTheFrame(), nullptr);
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        pelkan::test::closeSharedDatabases();
    }
    // The window on view: a dialog of its own, or one inside the frame.
    template <class W>
    static W* find() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<W*>(w); f && f->isVisible()) return f;
        return entry::inTheFrame<W>();
    }
    // The hub's button, the hub opened from the menu when it is not on view.
    template <class W>
    static W* fromHub(int button) {
        if (!find<masters::FrmKakusyu>()) {
            auto* menu = entry::menuInTheFrame();
            if (!menu) return nullptr;
            menu->cmdhos[0]->click();
        }
        auto* hub = find<masters::FrmKakusyu>();
        if (!hub) return nullptr;
        hub->CmdTou2[size_t(button)]->click();
        QApplication::processEvents();
        return find<W>();
    }

    QTemporaryDir dir_;
    QStringList messages;
};

// A name that reads as a number is still a name: each text typed over one of the same number
// is stored and shown as typed, on the pay page and the attendance page alike.
TEST_F(ItemsEntry, NamesThatReadAsTheSameNumberAreStoredAsTyped) {
    auto* w = fromHub<items::FrmKyuyoKintai>(0);
    ASSERT_NE(w, nullptr);
    const auto typeName = [w](int page, int column, const QString& text) {
        w->showPage(page);
        QLineEdit* editor = entry::typeIntoCell(w->DBGrid1[size_t(page)], 3, column, text);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        entry::settle();
    };
    const auto stored = [](const char* sql) { return dbs().DbKyuyo.scalar(QString::fromUtf8(sql)).toString(); };
    for (const char* typed : {"10", "10.0", "010", "1E1", "10"}) {
        const QString text = QString::fromLatin1(typed);
        typeName(0, 1, text);
        EXPECT_EQ(stored("SELECT [給与登録項目名] FROM [給与登録テーブル] WHERE [給与登録項目番号] = 4"), text) << typed;
        EXPECT_EQ(w->model().cellText(items::ItemPage::Kyuyo, 3, 1), text) << typed;
        typeName(2, 2, text);
        EXPECT_EQ(stored("SELECT [表示勤怠項目名] FROM [勤怠登録テーブル] WHERE [勤怠項目番号] = 4"), text) << typed;
        EXPECT_EQ(w->model().cellText(items::ItemPage::Kintai, 3, 2), text) << typed;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u" / "_s).toStdString();
}

TEST_F(ItemsEntry, EveryUnitPriceRuleBoxKeepsWhatIsTypedOrStopsIt) {
    auto* w = fromHub<items::FrmKyuyoKintai>(0);
    ASSERT_NE(w, nullptr);
    w->showPage(3);
    const QString name = w->objectName();
    std::vector<entry::Box> boxes;
    for (int id = 1; id <= items::kTankaRuleCount; ++id)
        for (int k = 0; k < 4; ++k) {
            entry::Box b;
            b.screen = name;
            b.caption = u"数値%1 (ID %2)"_s.arg(k + 1).arg(id);
            b.box = w->Suti[size_t(id - 1)][size_t(k)];
            // Closed with 閉じる, which stores the rules, and opened again from the hub.
            b.current = [id, k]() -> QLineEdit* {
                auto* f = find<items::FrmKyuyoKintai>();
                if (!f) return nullptr;
                if (f->page() != 3) f->showPage(3);  // opened again: the rules page
                return f->Suti[size_t(id - 1)][size_t(k)];
            };
            b.leave = [] { entry::leaveBy(entry::Way::Tab); };
            b.save = [] {
                find<items::FrmKyuyoKintai>()->CmdEnd->click();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                fromHub<items::FrmKyuyoKintai>(0);
            };
            b.stored = [id, k]() -> std::optional<QVariant> {
                const QVariant v = dbs().DbKyuyo.scalar(u"SELECT [数値%1] FROM [単価算出条件] WHERE [ID] = ?"_s.arg(k + 1), {id});
                return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
            };
            b.probes = {{u"173"_s, false, u"173.00"_s, 173},
                        {u"１７３"_s, false, u"173.00"_s, 173},
                        {u"12345678901"_s, false, u"12345678901.00"_s, 12345678901LL},
                        {u"2,000.5"_s, false, u"2000.50"_s, 2000.5},
                        // More decimals than the rules show are kept, never cut to two.
                        {u"173.333"_s, false, u"173.333"_s, 173.333},
                        {u"-5"_s, false, u"5.00"_s, 5},  // no minus can be typed
                        {u"abc"_s, false, {}, {}, true}};
            boxes.push_back(b);
        }
    EXPECT_EQ(boxes.size(), 24u);
    for (const entry::Box& b : boxes) entry::check(b, messages);
    entry::printWalked("unit-price rules: box, probes");
}

// A rule box is entered as every amount box is: a click into the divisor showing 1.00 selects
// it, so 160 typed is 160 (never 1.0016), and that is stored; the editing keys work in it, a
// paste taking only what the box takes.
TEST_F(ItemsEntry, ARuleBoxIsEnteredSelectedAndTakesTheEditingKeys) {
    auto* w = fromHub<items::FrmKyuyoKintai>(0);
    ASSERT_NE(w, nullptr);
    w->showPage(3);
    QLineEdit* divisor = w->Suti[3][1];  // 残業単価 of 賃金 (ID 4): 数値2
    divisor->setText(u"1.00"_s);
    entry::clickInto(w->Suti[3][0], false);
    EXPECT_TRUE(entry::clickInto(divisor, false)) << "the click left 1.00 unselected";
    entry::typeKeys(divisor, u"160"_s);
    QTest::keyClick(divisor, Qt::Key_Tab);
    entry::settle();
    EXPECT_EQ(divisor->text(), u"160.00"_s);

    const struct {
        const char* what;
        std::function<void(QLineEdit*)> keys;
        const char* shown;
    } cases[] = {
        {"Ctrl+A, then 7", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier); entry::typeKeys(e, u"7"_s); }, "7"},
        {"Ctrl+A, Ctrl+X", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier); QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier); }, ""},
        {"Ctrl+A, Ctrl+C, End, Ctrl+V",
         [](QLineEdit* e) {
             QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
             QTest::keyClick(e, Qt::Key_End);
             QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
         }, "160.00160.00"},
        {"9, then Ctrl+Z", [](QLineEdit* e) { e->end(false); entry::typeKeys(e, u"9"_s); QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier); }, "160.00"},
        {"a paste of letters",
         [](QLineEdit* e) {
             QGuiApplication::clipboard()->setText(u"abc"_s);
             e->end(false);
             QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
         }, "160.00"},
    };
    for (const auto& c : cases) {
        divisor->setText(u"160.00"_s);
        divisor->setFocus();
        entry::settle();
        c.keys(divisor);
        EXPECT_EQ(divisor->text(), QString::fromUtf8(c.shown)) << c.what;
        entry::walked() << w->objectName() + u"\t数値2 (ID 4)\t"_s + QString::fromUtf8(c.what) + u" → "_s + QString::fromUtf8(c.shown);
    }
    divisor->setText(u"160.00"_s);
    messages.clear();
    w->CmdEnd->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT [数値2] FROM [単価算出条件] WHERE [ID] = 4"_s).toDouble(), 160.0);
    entry::printWalked("unit-price rules: a click into the divisor, the editing keys");
}

// The formula boxes of the pay and deduction pages, stored into the current item as each is
// left: a formula of up to fifty characters is kept as typed; a longer one, or one the formula
// check cannot read, is refused naming the formula, the text kept and nothing stored.
TEST_F(ItemsEntry, EveryFormulaBoxKeepsWhatIsTypedOrRefusesIt) {
    auto* w = fromHub<items::FrmKyuyoKintai>(0);
    ASSERT_NE(w, nullptr);
    std::vector<entry::Box> boxes;
    for (int page = 0; page < 2; ++page) {
        QTableView* grid = w->DBGrid1[size_t(page)];
        const QVariant number = grid->model()->index(0, 0).data(Qt::EditRole);
        entry::Box b;
        b.screen = w->objectName();
        b.caption = u"計算式"_s;
        b.box = w->TxtSiki[size_t(page)];
        b.leave = [] { entry::leaveBy(entry::Way::Tab); };
        b.save = [w, page, grid] {
            w->TxtSiki[size_t(page)]->setFocus();
            QApplication::processEvents();
            grid->setFocus();
        };
        b.stored = [number]() -> std::optional<QVariant> {
            const QVariant v = dbs().DbKyuyo.scalar(u"SELECT [計算式] FROM [給与登録テーブル] WHERE [給与登録項目番号] = ?"_s, {number});
            return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
        };
        QString fifty = u"K1"_s;
        while (fifty.size() < 50) fifty += u"+1"_s;
        b.probes = {{u"(K1 + K2) * 1.25"_s, false, u"(K1 + K2) * 1.25"_s, u"(K1 + K2) * 1.25"_s},
                    {fifty, false, fifty, fifty},
                    {fifty + u'1', true, {}, {}},
                    {u"K1 +"_s, true, {}, {}}};
        b.fix = u"K1"_s;
        b.saveTellsAgain = false;  // the box is stored as it is left, and told there
        boxes.push_back(b);
        // The box of the page on view, with its first item current.
        w->showPage(page);
        grid->setCurrentIndex(grid->model()->index(0, 1));
        entry::check(b, messages);
    }
    entry::printWalked("item formula boxes: box, probes");
}

// The multipliers are stored as the numbers typed; a text that is no number leaves the
// multiplier unset (−1), as the dialog has no message of its own.
TEST_F(ItemsEntry, TheBonusFormulaMultipliersKeepWhatIsTyped) {
    const auto dialog = []() -> items::FormSyoKeisan* {
        if (auto* d = find<items::FormSyoKeisan>()) return d;
        // The layout editor of the installation's layout number, from the hub.
        auto* editor = find<items::FrmKyuyoMeisaiBase>();
        if (!editor) editor = fromHub<items::FrmKyuyoMeisaiBase>(1);
        if (!editor) return nullptr;
        editor->CommandKijun->click();
        QApplication::processEvents();
        return find<items::FormSyoKeisan>();
    };
    ASSERT_NE(dialog(), nullptr);
    std::vector<entry::Box> boxes;
    for (int k = 1; k <= 2; ++k) {
        entry::Box b;
        b.screen = u"FormSyoKeisan"_s;
        b.caption = u"計算式%1"_s.arg(k);
        b.box = k == 1 ? dialog()->TextKeisan1 : dialog()->TextKeisan2;
        b.current = [dialog, k]() -> QLineEdit* {
            items::FormSyoKeisan* d = dialog();
            return d ? (k == 1 ? d->TextKeisan1 : d->TextKeisan2) : nullptr;
        };
        b.leave = [] { entry::leaveBy(entry::Way::Tab); };
        b.save = [dialog] {
            dialog()->Command1->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        b.stored = [k]() -> std::optional<QVariant> {
            const QVariant v = dbs().DbKyuyo.scalar(u"SELECT [内容] FROM [T_賞与計算] WHERE [種類] = 3 AND [番号] = ?"_s, {k});
            return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
        };
        b.probes = {{u"1.5"_s, false, u"1.5"_s, 1.5}, {u"２．５"_s, false, u"２．５"_s, 2.5}, {u"abc"_s, false, u"abc"_s, -1}};
        boxes.push_back(b);
    }
    for (const entry::Box& b : boxes) entry::check(b, messages);
    entry::printWalked("bonus formula dialog: box, probes");
}

// The names in the three item grids of 給与／勤怠の登録, each stored as its cell is left: at most
// six characters, full-width or half-width, else refused with the screen's message and the text
// kept in the cell's editor, open and selected once the message has taken and given back the
// window's activation; the attendance display name takes what its column holds.
// The wheel over the pick lists beside the item and layout grids, the unit-price rules' rounding
// lists and the page tabs, none of them entered, changes nothing on any page: the item, attendance
// and layout tables keep what they held.
TEST_F(ItemsEntry, TheWheelTurnsNoListTheClerkHasNotEntered) {
    const auto stored = [] {
        QStringList sums;
        for (const char* q : {"SELECT Sum([入力区分]) + 10 * Sum([残業計算区分]) FROM [給与登録テーブル]",
                              "SELECT Sum([入力区分]) + 10 * Sum([勤怠種別]) + 100 * Sum([表示区分]) FROM [勤怠登録テーブル]",
                              "SELECT Sum([計算区分]) + 100 * Sum([勤怠]) + 1000 * Sum([課税区分]) + 10000 * Sum([給与種別]) "
                              "FROM [給与明細テーブル]",
                              "SELECT Sum([端数]) FROM [単価算出条件]"})
            sums << dbs().DbKyuyo.scalar(QString::fromUtf8(q)).toString();
        return sums.join(u'|');
    };
    const QString before = stored();
    auto* k = fromHub<items::FrmKyuyoKintai>(0);
    ASSERT_NE(k, nullptr);
    for (int page = 0; page < k->SSTab1->count(); ++page) {
        k->showPage(page);
        k->SSTab1->setFocus();
        entry::settle();
        if (QTableView* grid = page < int(k->DBGrid1.size()) ? k->DBGrid1[size_t(page)] : nullptr) {
            grid->setCurrentIndex(grid->model()->index(0, 2));
            grid->setFocus();
            entry::settle();
        }
        entry::checkWheelWithoutFocus(k, {}, {});
        EXPECT_EQ(k->page(), page);
    }
    CloseForm(k);
    entry::settle();
    EXPECT_EQ(stored(), before) << "the wheel changed what was stored";
    auto* m = fromHub<items::FrmKyuyoMeisaiBase>(1);
    ASSERT_NE(m, nullptr);
    for (int tab = 0; tab < m->SSTab1->count(); ++tab) {
        m->SSTab1->setCurrentIndex(tab);
        QTableView* grid = m->DBGrid1[size_t(tab)];
        grid->setCurrentIndex(grid->model()->index(0, 2));
        grid->setFocus();
        entry::settle();
        entry::checkWheelWithoutFocus(m, {}, {});
        EXPECT_EQ(m->SSTab1->currentIndex(), tab);
    }
    CloseForm(m);
    entry::settle();
    EXPECT_EQ(stored(), before) << "the wheel changed what was stored";
    entry::printWalked("item screens under the wheel:");
}

TEST_F(ItemsEntry, EveryNameCellOfTheItemGridsKeepsWhatIsTypedOrRefusesIt) {
    auto* w = fromHub<items::FrmKyuyoKintai>(0);
    ASSERT_NE(w, nullptr);
    const int half = w->model().grid(items::ItemPage(1))->index(0, 0).data(Qt::EditRole).toInt() - 1;
    const struct {
        int page;
        int column;
        const char* table;
        const char* key;
        const char* field;
        int length;          // characters it takes
        const char* refusal; // what the refusal says; empty: the column's caption
    } cells[] = {
        {0, 1, "給与登録テーブル", "給与登録項目番号", "給与登録項目名", 6, "漢字で６文字以内で入力して下さい．"},
        {1, 1, "給与登録テーブル", "給与登録項目番号", "給与登録項目名", 6, "漢字で６文字以内で入力して下さい．"},
        {2, 1, "勤怠登録テーブル", "勤怠項目番号", "勤怠項目名", 6, "漢字で６文字以内で入力して下さい．"},
        {2, 2, "勤怠登録テーブル", "勤怠項目番号", "表示勤怠項目名", 50, ""},
    };
    std::vector<entry::Box> boxes;
    for (const auto& c : cells) {
        QTableView* grid = w->DBGrid1[size_t(c.page)];
        QAbstractItemModel* model = grid->model();
        const QModelIndex at = model->index(0, c.column);
        entry::Box b;
        b.screen = w->objectName();
        b.caption = model->headerData(c.column, Qt::Horizontal, Qt::DisplayRole).toString();
        b.names = QString::fromUtf8(c.refusal);
        entry::asGridCell(b, grid, at, [w, page = c.page] {
            if (w->page() != page) w->showPage(page);
        });
        const int number = c.page == 1 ? half + 1 : 1;
        b.stored = [c, number]() -> std::optional<QVariant> {
            const QVariant v = dbs().DbKyuyo.scalar(u"SELECT ["_s + QString::fromUtf8(c.field) + u"] FROM ["_s +
                                                    QString::fromUtf8(c.table) + u"] WHERE ["_s + QString::fromUtf8(c.key) +
                                                    u"] = ?"_s, {number});
            return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
        };
        b.probes = {{QString(c.length, u'漢'), false, QString(c.length, u'漢'), QString(c.length, u'漢')},
                    {QString(c.length, u'ｱ'), false, QString(c.length, u'ｱ'), QString(c.length, u'ｱ')},
                    {QString(c.length + 1, u'x'), true, {}, {}}};
        // Names that read as one number, each typed over the one before: a name, kept as typed.
        for (const QString& n : {u"10"_s, u"10.0"_s, u"010"_s, u"1E1"_s}) b.probes.push_back({n, false, n, n});
        // The names a clerk pastes: the length is the cell's own check as it is left.
        b.kind = entry::Box::Kind::Text;
        b.bytes = c.length;
        b.unit = ui::LengthUnit::Characters;
        for (entry::Probe h : entry::hardTextProbes(b, false)) {
            // A name is kept without the spaces around it, shown as it is stored.
            if (h.shown == u"　A "_s) h.shown = u"A"_s, h.stored = u"A"_s;
            b.probes.push_back(h);
        }
        b.fix = u"本給"_s;
        boxes.push_back(b);
    }
    for (const entry::Box& b : boxes) entry::check(b, messages);
    for (const entry::Box& b : boxes) entry::checkTypedAcrossActivation(b, messages);
    entry::printWalked("item grids: cell, probes");
}

// The names in the four grids of the payslip layout editor, each stored as its cell is left: a
// print name of six characters and a display name of four, full-width or half-width, else
// refused with the screen's message and the text kept in the cell.
TEST_F(ItemsEntry, EveryNameCellOfTheLayoutGridsKeepsWhatIsTypedOrRefusesIt) {
    // The editor of 20 items below layout number 200, the one of 24 or 30 items from it on.
    for (const qint16 siyou : {qint16(199), qint16(200)}) {
        sharedSettings().SiyouBango = siyou;
        auto* w = fromHub<items::FrmKyuyoMeisaiBase>(1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), siyou < 200 ? u"FrmKyuyoMeisai"_s : u"FrmKyuyoMeisai_24_ITEM"_s);
        std::vector<entry::Box> boxes;
        for (int tab = 0; tab < 4; ++tab)
            for (const int column : {1, 2}) {
                QTableView* grid = w->DBGrid1[size_t(tab)];
                QAbstractItemModel* model = grid->model();
                const int length = column == 1 ? 6 : 4;
                entry::Box b;
                b.screen = w->objectName();
                b.caption = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
                b.names = column == 1 ? u"漢字で６文字以内で入力して下さい．"_s : u"漢字で４文字以内で入力して下さい．"_s;
                entry::asGridCell(b, grid, model->index(0, column), [w, tab] {
                    if (w->SSTab1->currentIndex() != tab) w->SSTab1->setCurrentIndex(tab);
                });
                const QString table = items::IsBonusTab(tab) ? u"賞与明細テーブル"_s : u"給与明細テーブル"_s;
                const QString field = column == 1 ? u"印刷明細項目名"_s : u"表示明細項目名"_s;
                const QVariant number = model->index(0, 0).data(Qt::EditRole);
                b.stored = [table, field, number]() -> std::optional<QVariant> {
                    const QVariant v = dbs().DbKyuyo.scalar(u"SELECT ["_s + field + u"] FROM ["_s + table + u"] WHERE [明細項目] = ?"_s,
                                                            {number});
                    return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
                };
                b.probes = {{QString(length, u'漢'), false, QString(length, u'漢'), QString(length, u'漢')},
                            {QString(length, u'ｱ'), false, QString(length, u'ｱ'), QString(length, u'ｱ')},
                            {QString(length + 1, u'x'), true, {}, {}}};
                b.fix = u"本給"_s;
                boxes.push_back(b);
            }
        for (const entry::Box& b : boxes) entry::check(b, messages);
        for (const entry::Box& b : boxes) entry::checkTypedAcrossActivation(b, messages);
        w->CmdEnd->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    entry::printWalked("payslip layout grids: cell, probes");
}

}  // namespace

namespace {

// The item number stands centred in its column on the three item pages, the name beside it not.
TEST_F(ItemsEntry, TheItemNumberIsCentredOnEveryItemPage) {
    auto* w = fromHub<items::FrmKyuyoKintai>(0);
    ASSERT_NE(w, nullptr);
    for (QTableView* grid : w->DBGrid1) {
        SCOPED_TRACE(grid->objectName().toStdString());
        ASSERT_GT(grid->model()->rowCount(), 0);
        const auto align = [grid](int column) {
            return Qt::Alignment(grid->model()->index(0, column).data(Qt::TextAlignmentRole).toInt());
        };
        EXPECT_EQ(align(0) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_NE(align(1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
}

}  // namespace
