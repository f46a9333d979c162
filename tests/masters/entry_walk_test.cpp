// The entry check over the registration screens, each opened from the menu's 各種登録 and its
// hub inside the main frame: every box of the business settings editor, as its binding names
// them, and the bank master's detail boxes, typed into, left, saved the way the screen saves
// and read back from the stored row.
#include "app/MDIFormTop.h"
#include "app/frmMenu.h"
#include "common/FormRegistry.h"
#include "common/FormWindows.h"
#include "masters/FrmGinko.h"
#include "masters/FrmGinkoConvert.h"
#include "masters/FrmJigyosyo.h"
#include "masters/FrmKakusyu.h"
#include "masters/JigyosyoRecord.h"
#include "masters/GinkoRules.h"
#include "masters/MasterGridForm.h"
#include "masters/MastersForms.h"
#include "platform/ui/RecordGridView.h"
#include "masters_fixture.h"
#include "support/EntryCheck.h"
#include "platform/text/Cp932.h"
#include "support/EntryCheckDialogs.h"

#include <QApplication>
#include <QHash>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMessageBox>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pelkan;
namespace entry = pelkan::test::entry;

namespace {

class MastersEntry : public ::testing::Test, public masters_test::Fixture {
protected:
    void SetUp() override {
        masters::registerForms();
        app::registerFrmMenu();
        setJigyosyo({{u"郵便番号"_s, u"100-0001"_s}, {u"住所１"_s, u"東京都"_s}, {u"基準時間"_s, 8}});
        // The fixture's answers, each box taking the window's activation while it is up.
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            asked << r.text;
            entry::aMessageBoxIsUp();
            const QList<int> answers = ui::buttonAnswers(r.buttons);
            return answers.contains(answer) ? answer : answers.first();
        });
    }
    void TearDown() override { app::MDIFormTop::unload(); }
    // 各種登録 from the menu, then the hub's button.
    template <class W>
    W* openFromHub(int button) {
        auto* menu = entry::menuInTheFrame();
        if (!menu) return nullptr;
        menu->cmdhos[0]->click();
        auto* hub = entry::inTheFrame<masters::FrmKakusyu>();
        if (!hub) return nullptr;
        hub->CmdTou1[size_t(button)]->click();
        QApplication::processEvents();
        return entry::inTheFrame<W>();
    }
    std::function<std::optional<QVariant>()> column(jet::Database& db, const QString& sql) {
        return [&db, sql]() -> std::optional<QVariant> {
            const QVariant v = db.scalar(sql);
            return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
        };
    }
};

// The business settings editor: the texts take their characters whole up to the box's length;
// a number box takes digits (full-width ones read as the digits they are) and refuses other text
// by naming the box; a month or day box refuses what is out of its range with its own message.
TEST_F(MastersEntry, EveryBoxOfTheBusinessSettingsKeepsWhatIsTypedOrRefusesIt) {
    auto* w = openFromHub<masters::FrmJigyosyo>(0);
    ASSERT_NE(w, nullptr);
    const QString month = u"１～１２までの数値を入力して下さい．"_s, day = u"１～３１までの数値を入力して下さい．"_s;
    // The per mille rates kept in hundredths: 社保個人料率, 社保事業主料率, 介護保険料率,
    // 賞与年金料率 and 児童拠出金.
    const QStringList hundredths = {u"社保個人料率"_s, u"社保事業主料率"_s, u"介護保険料率"_s, u"賞与年金料率"_s,
                                    u"児童拠出金"_s};
    // The most characters each box takes, as the window's description gives them.
    QHash<QString, int> length = {
        {u"SiyouNo"_s, 3},    {u"DataVer"_s, 2},      {u"Jigyosyo"_s, 40},     {u"YubinNo"_s, 8},
        {u"Jusyo1"_s, 40},    {u"Jusyo2"_s, 40},      {u"TelNo1"_s, 6},        {u"TelNo2"_s, 9},
        {u"GenzaiNen"_s, 6},  {u"GenzaiTuki"_s, 2},   {u"KijunNisu"_s, 2},     {u"KijunJikan"_s, 3},
        {u"YukyuFuyo"_s, 2},  {u"KyuyoSikyuBi"_s, 2}, {u"TokuZeiTuki"_s, 2},  {u"TokuZeiRitu"_s, 4},
        {u"TokuZeiGaku"_s, 9}, {u"NenTokuZeiRitu"_s, 4}, {u"NenTokuZeiGaku"_s, 9}};
    for (int i = 0; i < 6; ++i) {
        length.insert(u"SyoyoSikyuTuki_%1"_s.arg(i), 2);
        length.insert(u"SyoyoSikyuBi_%1"_s.arg(i), 2);
    }
    for (int i = 0; i < 5; ++i) length.insert(u"Zangyo_%1"_s.arg(i), 4);
    const int zeikin[8] = {4, 5, 5, 4, 9, 5, 9, 4};
    for (int i = 0; i < 8; ++i) length.insert(u"Zeikin_%1"_s.arg(i), zeikin[i]);
    // The boxes whose text entering selects; the others keep the caret where the click put it.
    QStringList selecting = {u"SiyouNo"_s,   u"DataVer"_s,    u"Jigyosyo"_s,  u"YubinNo"_s,   u"Jusyo1"_s,
                             u"Jusyo2"_s,    u"TelNo1"_s,     u"TelNo2"_s,    u"GenzaiNen"_s, u"GenzaiTuki"_s,
                             u"KijunNisu"_s, u"KyuyoSikyuBi"_s};
    for (int i = 0; i < 6; ++i) selecting << u"SyoyoSikyuTuki_%1"_s.arg(i) << u"SyoyoSikyuBi_%1"_s.arg(i);
    for (int i = 0; i < 8; ++i) selecting << u"Zeikin_%1"_s.arg(i);
    std::vector<entry::Box> boxes;
    for (const auto& f : masters::jigyosyoBinding()) {
        auto* box = w->findChild<QLineEdit*>(f.control);
        if (!box || (f.column.isEmpty() && !f.control.startsWith(u"TelNo"_s))) continue;
        entry::Box b;
        b.screen = w->objectName();
        // A number box is named by its caption on the screen.
        const QString shown = masters::jigyosyoCaption(f.control);
        b.caption = !shown.isEmpty() ? shown : f.control.startsWith(u"TelNo"_s) ? u"電話番号"_s : f.column;
        b.box = box;
        b.leave = [w, box] { entry::clickInto(box == w->SiyouNo ? w->DataVer : w->SiyouNo, false); };  // as the user does
        b.save = [w] { w->CmdSave_Click(); };
        const QString col = f.control.startsWith(u"TelNo"_s) ? u"電話番号"_s : f.column;
        const auto read = column(kyuyo(), u"SELECT ["_s + col + u"] FROM [事業所データ]"_s);
        b.stored = read;
        EXPECT_TRUE(length.contains(f.control)) << f.control.toStdString();
        const int limit = length.value(f.control);
        b.selectsOnEntry = selecting.contains(f.control);
        if (box->alignment() & Qt::AlignRight) {
            b.typedLimit = limit;
        } else {
            b.kind = entry::Box::Kind::Text;
            b.unit = ui::LengthUnit::Characters;
            b.bytes = limit;
        }
        if (f.control.startsWith(u"TelNo"_s)) {
            // The number is stored without the spaces at the ends of its parts.
            b.probes = entry::probesOf(b);
            for (entry::Probe& p : b.probes)
                if (!p.stopped && !p.refused) p.stored = p.stored.toString().trimmed();
            // One column: the part of its box, either side of the dash.
            const bool first = f.control == u"TelNo1"_s;
            b.stored = [read, first]() -> std::optional<QVariant> {
                const auto v = read();
                if (!v) return v;
                return first ? v->toString().section(u'-', 0, 0) : v->toString().section(u'-', 1);
            };
        }
        const bool isMonth = (f.column.contains(u"月"_s) && !f.column.contains(u"掛率"_s)) || f.control == u"YukyuFuyo"_s;
        const bool isDay = f.control == u"KijunNisu"_s || f.control == u"KyuyoSikyuBi"_s ||
                           f.control.startsWith(u"SyoyoSikyuBi"_s);
        const int factor = hundredths.contains(f.column) ? 100 : 1;
        const bool amount = f.control == u"TokuZeiGaku"_s || f.control == u"NenTokuZeiGaku"_s;
        if (b.kind == entry::Box::Kind::Text) {
            // the probes of a text box
        } else if (f.control == u"GenzaiNen"_s) {
            b.probes = {{u"２０１５"_s, false, u"２０１５"_s, 2015}, {u"abc"_s, true, {}, {}}};
            b.names = u"正しい年度を入力して下さい．"_s;
            b.fix = u"2020"_s;
        } else if (isMonth || isDay) {
            b.probes = {{u"１２"_s, false, u"１２"_s, 12}, {isMonth ? u"13"_s : u"32"_s, true, {}, {}},
                        {u"-1"_s, true, {}, {}}, {u"abc"_s, true, {}, {}}};
            b.names = isMonth ? month : day;
            b.fix = u"1"_s;
        } else if (amount) {
            b.probes = {{u"123456789"_s, false, u"123,456,789"_s, 123456789},
                        {u"１２３４"_s, false, u"1,234"_s, 1234},
                        {u"12345678901"_s, false, u"123,456,789"_s, 123456789, false,
                         ui::TooLongMessage(b.caption, limit, ui::LengthUnit::AmountCharacters)},
                        {u"-500"_s, true, {}, {}},
                        {u"1.5"_s, true, {}, {}},
                        {u"abc"_s, true, {}, {}}};
        } else {
            // The layout number and data version take any number; hours, rates and caps none below 0.
            const bool signedNumber = f.control == u"SiyouNo"_s || f.control == u"DataVer"_s;
            const QString all = QString(limit + 1, u'7');
            b.probes = {{u"１２"_s, false, u"１２"_s, 12 * factor},
                        {all, false, all.left(limit), all.left(limit).toLongLong() * factor, false,
                         ui::TooLongMessage(b.caption, limit, ui::LengthUnit::AmountCharacters)},
                        signedNumber ? entry::Probe{u"-5"_s, false, u"-5"_s, -5 * factor} : entry::Probe{u"-5"_s, true, {}, {}},
                        {u"abc"_s, true, {}, {}}};
            // Fractions, as many places as the column keeps of them and one more: 労働保険掛率 5.5
            // was once shown 5.5 and stored 6, 介護保険料率 4.455 stored as 4.46.
            const int places = f.control == u"Zeikin_7"_s ? 1 : factor == 100 ? 2 : 0;
            if (places == 0 && limit < 3) {  // a box of two characters holds no digit after the point
                b.probes.push_back({u"5."_s, false, u"5."_s, 5});
            } else if (places == 0) {
                b.probes.push_back({u"5.5"_s, true, {}, {}});
                b.probes.push_back({u"5.0"_s, false, u"5.0"_s, 5});
            } else if (places == 1) {
                b.probes.push_back({u"3.6"_s, false, u"3.6"_s, 360});
                b.probes.push_back({u"3.65"_s, true, {}, {}});
            } else {
                b.probes.push_back({u"4.45"_s, false, u"4.45"_s, 445});
                b.probes.push_back({limit < 5 ? u".455"_s : u"4.455"_s, true, {}, {}});  // three places in the box's length
            }
        }
        boxes.push_back(b);
    }
    EXPECT_EQ(boxes.size(), 44u);
    entry::expectEveryScreenBoxWalked(w, boxes);
    for (const entry::Box& b : boxes) entry::check(b, asked);
    entry::printWalked("business settings: box, probes");
}

// A refused box keeps the focus through its message and the window's activation after it: the
// correction typed next replaces the refused text, and 仕様番号 (which chooses the year
// versions) neither takes the focus nor the keys.
TEST_F(MastersEntry, TheBusinessSettingsCorrectionAfterARefusalLandsInTheRefusedBox) {
    auto* w = openFromHub<masters::FrmJigyosyo>(0);
    ASSERT_NE(w, nullptr);
    const QString siyou = w->SiyouNo->text();
    // 基準時間 takes 200 as typed (no check); then 基準日数, clicked into, refuses 32.
    entry::clickInto(w->KijunJikan, false);
    entry::selectByKeys(w->KijunJikan);
    entry::typeKeys(w->KijunJikan, u"200"_s);
    entry::clickInto(w->KijunNisu, false);
    EXPECT_EQ(w->KijunNisu->selectedText(), w->KijunNisu->text()) << "entering 基準日数 selects its text";
    entry::typeKeys(w->KijunNisu, u"32"_s);
    asked.clear();
    QTest::keyClick(w->KijunNisu, Qt::Key_Tab);
    entry::settle();
    ASSERT_EQ(asked, QStringList{u"１～３１までの数値を入力して下さい．"_s});
    for (int i = 0; i < 2; ++i) {  // the window activated again, even twice, changes nothing
        entry::windowActivatedAgain();
        EXPECT_TRUE(w->KijunNisu->hasFocus()) << entry::focusName().toStdString();
        EXPECT_EQ(w->KijunNisu->selectedText(), u"32"_s);
        EXPECT_TRUE(w->SiyouNo->selectedText().isEmpty());
    }
    entry::typeKeys(w->KijunNisu, u"20"_s);
    EXPECT_EQ(w->KijunNisu->text(), u"20"_s);
    EXPECT_EQ(w->SiyouNo->text(), siyou);
    QTest::keyClick(w->KijunNisu, Qt::Key_Tab);
    entry::settle();
    EXPECT_EQ(asked.size(), 1) << asked.join(u'|').toStdString();
    w->CmdSave_Click();
    entry::settle();
    EXPECT_EQ(kyuyo().scalar(u"SELECT [基準日数] FROM [事業所データ]"_s).toInt(), 20);
    EXPECT_EQ(kyuyo().scalar(u"SELECT [基準時間] FROM [事業所データ]"_s).toInt(), 200);
    EXPECT_EQ(kyuyo().scalar(u"SELECT [仕様番号] FROM [事業所データ]"_s).toString(), siyou.isEmpty() ? QString() : siyou);
}

// A stored text longer than its box (written by an older version or by hand) is shown and
// saved again whole: the box's length limits typing only.
TEST_F(MastersEntry, AStoredNameLongerThanItsBoxIsShownAndSavedWhole) {
    const QString name(45, u'商');
    setJigyosyo({{u"事業所名"_s, name}});
    auto* w = openFromHub<masters::FrmJigyosyo>(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Jigyosyo->text(), name);
    w->CmdSave_Click();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(kyuyo().scalar(u"SELECT [事業所名] FROM [事業所データ]"_s).toString(), name);
}

// A business name is typed as a clerk types it, a character at a time as the input method gives
// it: one that code page 932 cannot hold is refused as it is typed, naming the box and the
// character, and never reaches the record, whose name the backup record and the ini must write.
TEST_F(MastersEntry, ABusinessNameTakesOnlyWhatItsFilesCanHold) {
    auto* w = openFromHub<masters::FrmJigyosyo>(0);
    ASSERT_NE(w, nullptr);
    entry::clickInto(w->Jigyosyo, false);
    entry::selectByKeys(w->Jigyosyo);
    const auto type = [&](const QString& text) {
        for (char32_t c : text.toUcs4()) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&c, 1));
            QApplication::sendEvent(w->Jigyosyo, &key);
        }
        entry::settle();
    };
    asked.clear();
    type(u"株式会社𠮷"_s);
    EXPECT_EQ(asked, QStringList{u"事業所名に使えない文字(U+20BB7)があります．"_s});
    EXPECT_EQ(w->Jigyosyo->text(), u"株式会社"_s);
    EXPECT_TRUE(w->Jigyosyo->hasFocus()) << entry::focusName().toStdString();
    asked.clear();
    type(u"吉野家😀"_s);
    EXPECT_EQ(asked, QStringList{u"事業所名に使えない文字(U+1F600)があります．"_s});
    asked.clear();
    entry::pasteKeys(w->Jigyosyo, u"\t本店\r\n"_s);  // a cell copied from a sheet
    EXPECT_EQ(w->Jigyosyo->text(), u"株式会社吉野家本店"_s);
    entry::clickInto(w->SiyouNo, false);
    w->CmdSave_Click();
    entry::settle();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    const QString stored = kyuyo().scalar(u"SELECT [事業所名] FROM [事業所データ]"_s).toString();
    EXPECT_EQ(stored, u"株式会社吉野家本店"_s);
    EXPECT_EQ(text::firstUnmappable(stored), -1);
}

// The bank master's detail boxes, stored as each is left: the codes take digits (full-width ones
// as the digits they are) and are shown and stored with their leading zeros; the readings are
// stored in the banks' half-width characters, whole, and a character no bank reads is refused.
TEST_F(MastersEntry, EveryDetailBoxOfTheBankMasterKeepsWhatIsTypedOrRefusesIt) {
    kihon().execute(u"INSERT INTO [銀行マスター] ([銀行ID], [銀行名]) VALUES (1, 'みずほ銀行')"_s);
    auto* w = openFromHub<masters::FrmGinko>(3);
    ASSERT_NE(w, nullptr);
    w->DBGridGinko->setCurrentIndex(w->DBGridGinko->model()->index(0, 1));
    std::vector<entry::Box> boxes;
    for (const auto& f : masters::ginkoBinding()) {
        auto* box = w->findChild<QLineEdit*>(f.control);
        ASSERT_NE(box, nullptr) << f.control.toStdString();
        entry::Box b;
        b.screen = w->objectName();
        b.caption = f.column;
        b.box = box;
        b.leave = [] { entry::leaveBy(entry::Way::Tab); };
        // Leaving the box stores it; leaving it again is the save.
        b.save = [w, box] {
            box->setFocus();
            QApplication::processEvents();
            w->cmdPrint->setFocus();
            QApplication::processEvents();
        };
        b.stored = column(kihon(), u"SELECT ["_s + f.column + u"] FROM [銀行マスター] WHERE [銀行ID] = 1"_s);
        const int limit = ui::TypedMaxLength(box);
        if (f.column.endsWith(u"コード"_s)) {
            const QString zeros(limit, u'0');
            const auto padded = [&zeros](const QString& d) { return (zeros + d).right(zeros.size()); };
            const QString all = QString(limit + 1, u'7');
            // Both code boxes are labelled ｺｰﾄﾞ: the refusal names the frame as well.
            b.names = f.column.startsWith(u"本店"_s) ? u"銀行名のｺｰﾄﾞ"_s : u"支店名のｺｰﾄﾞ"_s;
            b.typedNames = b.names;
            b.probes = {{u"1"_s, false, padded(u"1"_s), padded(u"1"_s)},
                        {u"１２"_s, false, padded(u"12"_s), padded(u"12"_s)},
                        {all, false, all.left(limit), all.left(limit), false, ui::TooLongMessage(b.names, limit, ui::LengthUnit::AmountCharacters)},
                        {u"-5"_s, true, {}, {}},
                        {u"abc"_s, true, {}, {}}};
            b.fix = u"1"_s;
        } else {
            const QString many = QString(limit + 1, u'ｱ');
            b.names = f.column.startsWith(u"本店"_s) ? u"銀行名のﾌﾘｶﾞﾅ"_s : u"支店名のﾌﾘｶﾞﾅ"_s;
            b.typedNames = b.names;
            b.probes = {{u"みずほ"_s, false, u"ﾐｽﾞﾎ"_s, u"ﾐｽﾞﾎ"_s},
                        {many, false, many.left(limit), many.left(limit), false, ui::TooLongMessage(b.names, limit, ui::LengthUnit::Characters)},
                        {u"漢字"_s, true, {}, {}}};
            b.fix = u"ｱ"_s;
        }
        boxes.push_back(b);
    }
    EXPECT_EQ(boxes.size(), 4u);
    for (const entry::Box& b : boxes) entry::check(b, asked);
    entry::printWalked("bank master: box, probes");
}

// The grids of the department, assignment and bank masters, each cell of a row typed into as the
// grid's editor takes it and stored when Enter leaves it: a code takes what its column holds
// (full-width digits as digits), a name its column's length; anything else is refused with the
// column's heading, the editor keeping the typed text, open and selected once the message has
// taken and given back the window's activation, and nothing stored.
TEST_F(MastersEntry, EveryCellOfTheMasterGridsKeepsWhatIsTypedOrRefusesIt) {
    const struct {
        int button;
        const char* table;
    } masters[] = {{1, "所属マスター"}, {2, "配属マスター"}, {3, "銀行マスター"}};
    for (const auto& m : masters) {
        const QString table = QString::fromUtf8(m.table);
        SCOPED_TRACE(m.table);
        jet::TableDef def = kihon().tableDef(table);
        const QString id = def.fields.value(0).name, name = def.fields.value(1).name;
        kihon().execute(u"DELETE FROM ["_s + table + u"]"_s);
        kihon().execute(u"INSERT INTO ["_s + table + u"] (["_s + id + u"], ["_s + name + u"]) VALUES (1, '本社')"_s);
        auto* w = openFromHub<masters::MasterGridForm>(m.button);
        ASSERT_NE(w, nullptr);
        auto* grid = static_cast<ui::RecordGridView*>(w->grid());
        ui::RecordsetTableModel* model = w->model();
        std::vector<entry::Box> boxes;
        for (int c = 0; c < 2; ++c) {
            const QModelIndex at = model->index(0, c);
            const QString field = c == 0 ? id : name;
            entry::Box b;
            b.screen = w->objectName();
            b.caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            entry::asGridCell(b, grid, at);
            b.stored = column(kihon(), u"SELECT ["_s + field + u"] FROM ["_s + table + u"]"_s);
            const jet::FieldDef* f = def.field(field);
            ASSERT_NE(f, nullptr);
            if (f->type == jet::FieldType::Text) {
                const int size = f->size ? f->size : 255;
                b.probes = {{QString(size, u'漢'), false, QString(size, u'漢'), QString(size, u'漢')},
                            {QString(size + 1, u'x'), true, {}, {}}};
                // The names a clerk pastes: the length is the cell's own check as it is left.
                b.kind = entry::Box::Kind::Text;
                b.bytes = size;
                b.unit = ui::LengthUnit::Characters;
                b.typedNames = QString(b.caption).remove(QChar(0x3000));  // the heading as it reads
                for (entry::Probe h : entry::hardTextProbes(b, false)) {
                    // A name is kept without the spaces around it, shown as it is stored.
                    if (h.shown == u"　A "_s) h.shown = u"A"_s, h.stored = u"A"_s;
                    b.probes.push_back(h);
                }
                b.fix = u"本社"_s;
            } else {
                b.probes = {{u"123456789"_s, false, u"123456789"_s, 123456789},
                            {u"１２"_s, false, u"12"_s, 12},
                            {u"12345678901"_s, true, {}, {}},
                            {u"abc"_s, true, {}, {}}};
                b.fix = u"1"_s;
            }
            boxes.push_back(b);
        }
        for (const entry::Box& b : boxes) entry::check(b, asked);
        for (const entry::Box& b : boxes) entry::checkTypedAcrossActivation(b, asked);
        w->cmdExit->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    entry::printWalked("master grids: cell, probes");
}

// The same refusal met through the program's real message box (its own event loop, the
// activation it takes and the one given back once it is answered by Enter): one message, the
// code cell's editor still on the refused text, selected, nothing stored; the correction typed
// then replaces it and is stored.
TEST_F(MastersEntry, ARefusedCodeKeepsItsCellThroughARealMessageBox) {
    kihon().execute(u"DELETE FROM [所属マスター]"_s);
    kihon().execute(u"INSERT INTO [所属マスター] ([所属ID], [所属名]) VALUES (1, '本社')"_s);
    auto* w = openFromHub<masters::MasterGridForm>(1);
    ASSERT_NE(w, nullptr);
    QWidget* frame = &app::MDIFormTop::instance();
    auto* grid = static_cast<ui::RecordGridView*>(w->grid());
    const QModelIndex at = w->model()->index(0, 0);
    ui::setMsgBoxHook({});
    QStringList shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            shown << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answer.start(50);
    grid->setFocus();
    grid->setCurrentIndex(at);
    grid->edit(at);
    QLineEdit* editor = qobject_cast<QLineEdit*>(grid->indexWidget(at));
    ASSERT_NE(editor, nullptr);
    entry::typeKeys(editor, u"abc"_s);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QApplication::sendEvent(editor, &enter);
    QElapsedTimer waited;
    waited.start();
    while (shown.isEmpty() && waited.elapsed() < test::kWaitMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The window manager gives the frame its activation back (the offscreen platform has none).
    entry::settle();
    if (!QTest::qWaitForWindowActive(frame, 1000)) frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    entry::settle();
    answer.stop();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().contains(u"所属ｺｰﾄﾞ"_s)) << shown.first().toStdString();
    EXPECT_EQ(kihon().scalar(u"SELECT [所属ID] FROM [所属マスター]"_s).toInt(), 1);
    QLineEdit* held = qobject_cast<QLineEdit*>(grid->indexWidget(at));
    ASSERT_EQ(held, editor) << "the refused cell's edit ended; the focus is in " << entry::focusName(grid).toStdString();
    EXPECT_TRUE(held->hasFocus()) << entry::focusName(grid).toStdString();
    EXPECT_EQ(held->text(), u"abc"_s);
    EXPECT_EQ(held->selectedText(), u"abc"_s);
    entry::typeKeys(qobject_cast<QLineEdit*>(QApplication::focusWidget()), u"7"_s);
    EXPECT_EQ(held->text(), u"7"_s);
    QApplication::sendEvent(held, &enter);
    entry::settle();
    EXPECT_EQ(kihon().scalar(u"SELECT [所属ID] FROM [所属マスター]"_s).toInt(), 7);
    EXPECT_EQ(shown.size(), 1);
    w->cmdExit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The bank rename dialog, opened by 変換 of the bank master: its two boxes take any text up to
// their 20 characters, and the bank and its employees are renamed to what the boxes show (the
// branch box of a name already split keeps the space before the branch, so the bank part's
// rename joins with a second one). The hard texts pasted into each box: what the text rule lets
// in is the name stored, in the bank's row and the employee's alike.
TEST_F(MastersEntry, TheBankRenameDialogRenamesToWhatIsTyped) {
    kihon().execute(u"INSERT INTO [銀行マスター] ([銀行ID], [銀行名]) VALUES (1, 'みずほ銀行 本店')"_s);
    syokuin().execute(u"INSERT INTO [基本情報] ([職員ID], [名字], [振込銀行名]) VALUES (7, '山田', 'みずほ銀行 本店')"_s);
    auto* w = openFromHub<masters::FrmGinko>(3);
    ASSERT_NE(w, nullptr);
    QStringList said;
    ui::setMsgBoxHook([&said](const ui::MsgBoxRequest& r) {
        if (r.buttons != ui::MsgButtons::OKCancel) said << r.text;
        return int(ui::vbOK);  // the rename's questions answered OK
    });
    const auto names = [this]() -> std::optional<QString> {
        return kihon().scalar(u"SELECT [銀行名] FROM [銀行マスター] WHERE [銀行ID] = 1"_s).toString() + u'|' +
               syokuin().scalar(u"SELECT [振込銀行名] FROM [基本情報] WHERE [職員ID] = 7"_s).toString();
    };
    const QString twenty(20, u'銀');
    struct Part {
        const char* caption;
        QLineEdit* masters::FrmGinkoConvert::*box;
        std::vector<entry::Try> tries;
        // What the bank and the employee are renamed to for a text the box shows.
        std::function<QString(const QString&)> renamed;
    };
    Part parts[] = {
        {"銀行名", &masters::FrmGinkoConvert::txtGinko,
         {{u"あおば銀行"_s, false, u"あおば銀行"_s, u"あおば銀行  本店|あおば銀行  本店"_s},
          {twenty + u'x', false, twenty, twenty + u"  本店|"_s + twenty + u"  本店"_s, u"銀行名は２０文字までです．"_s},
          {u"ABC１２３-5"_s, false, u"ABC１２３-5"_s, u"ABC１２３-5  本店|ABC１２３-5  本店"_s}},
         [](const QString& s) { return s + u"  本店|"_s + s + u"  本店"_s; }},
        {"支店名", &masters::FrmGinkoConvert::txtSiten,
         {{u"駅前"_s, false, u"駅前"_s, u"みずほ銀行 駅前|みずほ銀行 駅前"_s},
          {twenty + u'x', false, twenty, u"みずほ銀行 "_s + twenty + u"|みずほ銀行 "_s + twenty, u"支店名は２０文字までです．"_s},
          {u"12345678901"_s, false, u"12345678901"_s, u"みずほ銀行 12345678901|みずほ銀行 12345678901"_s}},
         [](const QString& s) { return u"みずほ銀行 "_s + s + u"|みずほ銀行 "_s + s; }},
    };
    for (Part& p : parts) {
        entry::DialogBox hard;
        hard.caption = QString::fromUtf8(p.caption);
        hard.good = p.tries.front().shown;
        hard.limit = 20;
        hard.takes = [&p](const QString& s) -> std::optional<entry::Taken> { return entry::Taken{s, p.renamed(s)}; };
        for (const entry::Try& t : entry::hardTextTries(hard)) p.tries.push_back(t);
    }
    for (const Part& p : parts) {
        for (const entry::Try& t : p.tries) {
            SCOPED_TRACE(t.typed.toStdString());
            // Each try renames from the same bank.
            kihon().execute(u"UPDATE [銀行マスター] SET [銀行名] = 'みずほ銀行 本店' WHERE [銀行ID] = 1"_s);
            syokuin().execute(u"UPDATE [基本情報] SET [振込銀行名] = 'みずほ銀行 本店' WHERE [職員ID] = 7"_s);
            w->model()->refresh();
            w->DBGridGinko->setCurrentIndex(w->DBGridGinko->model()->index(0, 1));
            bool walked = false;
            QTimer::singleShot(0, w, [&] {
                auto* d = qobject_cast<masters::FrmGinkoConvert*>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr);
                entry::DialogBox b;
                b.screen = d->objectName();
                b.caption = QString::fromUtf8(p.caption);
                b.box = d->*p.box;
                b.good = t.stopped ? p.tries.front().shown : t.shown;
                b.leave = [d, &p] { entry::clickInto(p.box == &masters::FrmGinkoConvert::txtGinko ? d->txtSiten : d->txtGinko, false); };
                b.run = [d] { d->cmdStart->click(); };
                b.used = names;
                b.tries = {t};
                EXPECT_EQ(entry::typableBoxes(d), (QList<QWidget*>{d->txtGinko, d->txtSiten}));
                entry::checkDialogBox(b, said);
                walked = true;
                if (d->isVisible()) d->CmdCancel->click();
            });
            w->cmdConvert->click();
            EXPECT_TRUE(walked);
        }
    }
    ui::setMsgBoxHook({});
    entry::printWalked("bank rename dialog: box, tries");
}

}  // namespace
