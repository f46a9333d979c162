// The year versions of 職員登録: which one the menu opens for a processing month, and what each
// does differently, every case run against every version, each screen opened from the menu
// inside the main frame.
#include "../staff_fixture.h"
#include "app/CloseRun.h"
#include "app/MDIFormTop.h"
#include "app/MenuServices.h"
#include "app/frmMenu.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "paymaster/FrmTou1.h"
#include "platform/ui/MessageBox.h"
#include "support/EntryCheck.h"
#include "support/EntryCheckDialogs.h"
#include "support/FrameAndMenu.h"
#include "support/Screenshots.h"
#include "staff/FrmTou0_BankList.h"
#include "staff/FrmSyokyu.h"
#include "staff/FrmYukyu.h"
#include "staff/FrmTou0.h"
#include "staff/FrmTou0_H23.h"
#include "staff/FrmTou0_R2.h"
#include "staff/StaffForms.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace pelkan;
using namespace pelkan::staff;
using Version = StaffVersion;
namespace entry = pelkan::test::entry;

namespace {

constexpr Version kVersions[] = {Version::Tou0, Version::H23, Version::R2};
const char* nameOf(Version v) { return v == Version::Tou0 ? "FrmTou0" : v == Version::H23 ? "FrmTou0_H23" : "FrmTou0_R2"; }

// A processing month each version serves.
QDate monthOf(Version v) {
    return v == Version::Tou0 ? QDate(2008, 4, 1) : v == Version::H23 ? QDate(2015, 4, 1) : QDate(2021, 4, 1);
}

// The databases with two employees, the menu in the frame for a processing month.
class MenuFrame : public staff_test::StaffDb {
protected:
    void SetUp() override {
        StaffDb::SetUp();
        addTwoEmployees();
        kihon().execute(u"INSERT INTO 所属マスター (所属ID, 所属名) VALUES (1, '総務')"_s);
        pelkan::test::menuServicesOfTheDatabases(staff::registerForms);
        app::MenuServices::instance().runInstaller = [](const QString&) {};
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            asked << r.text;
            return r.buttons == ui::MsgButtons::YesNo ? answer : int(ui::vbOK);
        });
    }
    void TearDown() override {
        app::MDIFormTop::unload();
        ui::setMsgBoxHook({});
        StaffDb::TearDown();
    }
    // 職員登録 from the menu; the window the frame then holds.
    QWidget* openFromMenu(const QDate& month) {
        sharedSettings().SyoriDate = month;
        auto* menu = pelkan::test::menuInTheFrame();
        if (!menu) return nullptr;
        menu->cmdtou[0]->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* found = nullptr;
        for (QMdiSubWindow* sub : app::MDIFormTop::instance().mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName().startsWith(u"FrmTou0"_s)) found = sub->widget();
        return found;
    }
    bool menuOpen() const {
        for (QMdiSubWindow* sub : app::MDIFormTop::instance().mdiArea()->subWindowList())
            if (qobject_cast<app::frmMenu*>(sub->widget())) return true;
        return false;
    }

    QStringList asked;
    int answer = ui::vbYes;
};

TEST_F(MenuFrame, TheRegistrationButtonOpensTheVersionOfTheProcessingMonth) {
    const struct {
        QDate month;
        const char* form;
    } cases[] = {
        {QDate(2010, 12, 1), "FrmTou0"},     {QDate(2011, 1, 1), "FrmTou0_H23"}, {QDate(2020, 11, 1), "FrmTou0_H23"},
        {QDate(2020, 12, 1), "FrmTou0_R2"},  {QDate(), "FrmTou0"},  // no date: the oldest form
    };
    for (const auto& c : cases) {
        const std::string label = c.month.toString(u"yyyy-MM"_s).toStdString();
        QWidget* w = openFromMenu(c.month);
        ASSERT_NE(w, nullptr) << label;
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.form)) << label;
        auto* form = dynamic_cast<FrmTou0Base*>(w);
        ASSERT_NE(form, nullptr) << label;
        EXPECT_EQ(staffFormName(form->profile().version), QString::fromLatin1(c.form)) << label;
        EXPECT_EQ(w->windowTitle(), u"職員登録"_s);
        EXPECT_FALSE(menuOpen()) << label;
        // The close key brings the menu back.
        const int close = form->profile().keyCount - 1;
        form->KeyFunc[size_t(close)]->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(menuOpen()) << label;
    }
}

// The lists hold the open pay master through the interface the batch uses, not by a window name.
TEST_F(MenuFrame, TheListsHoldTheStandalonePayMasterWhileOpen) {
    paymaster::FrmTou1 master;
    {
        FrmSyokyu list;
        EXPECT_FALSE(master.isEnabled());
        list.close();
    }
    EXPECT_TRUE(master.isEnabled());
    {
        FrmYukyu list;
        EXPECT_FALSE(master.isEnabled());
        list.close();
    }
    EXPECT_TRUE(master.isEnabled());
}

// Every version, opened from the menu in a month it serves.
class Versions : public MenuFrame, public ::testing::WithParamInterface<Version> {
protected:
    void SetUp() override {
        MenuFrame::SetUp();
        QWidget* w = openFromMenu(monthOf(GetParam()));
        form = dynamic_cast<FrmTou0Base*>(w);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->objectName(), QString::fromLatin1(nameOf(GetParam())));
        form->Timer1->stop();  // the tests tick themselves
    }
    bool is(Version v) const { return GetParam() == v; }
    void enterId(const QString& id) {
        form->TxtId->setText(id);
        form->TxtIdLeft();
    }
    void pick(int row) {
        form->NameList->setCurrentRow(row);
        QTest::keyClick(form->NameList, Qt::Key_Return);
    }
    QVariant col(const char* table, const char* c, int id) {
        return syokuin().scalar(u"SELECT ["_s + QString::fromUtf8(c) + u"] FROM ["_s + QString::fromUtf8(table) +
                                    u"] WHERE 職員ID = ?"_s,
                                {id});
    }
    // The register key of the version's screen; the older form stores by moving on.
    void store() {
        if (is(Version::Tou0)) form->KeyFuncClick(0);
        else form->KeyFuncClick(9);
    }

    FrmTou0Base* form = nullptr;
};

INSTANTIATE_TEST_SUITE_P(AllForms, Versions, ::testing::ValuesIn(kVersions),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

TEST_P(Versions, KeysCaptionsAndWindow) {
    const struct {
        Version v;
        int keys;
        const char *f9, *f10;
        bool strip, bankPicker;
        QString kafu, tokuKafu, fuyou3;
        QSize size;  // the fixed client area: twips of the form at 15 to the pixel; empty: as the layout needs
    } rows[] = {
        {Version::Tou0, 10, "印　刷", "閉じる", false, false, u"寡夫婦"_s, u"特寡婦"_s, u"特定扶養の人数"_s, {11820 / 15, 7320 / 15}},
        {Version::H23, 12, "ｷｬﾝｾﾙ", "登　録", true, true, u"寡夫婦"_s, u"特寡婦"_s, u"（内特定扶養）"_s, {13935 / 15, 8985 / 15}},
        {Version::R2, 12, "ｷｬﾝｾﾙ", "登　録", true, true, u"寡婦"_s, u"ひとり親"_s, u"（内特定扶養）"_s, {}},
    };
    for (const auto& r : rows) {
        if (r.v != GetParam()) continue;
        for (int i = 0; i < 12; ++i) EXPECT_EQ(form->KeyFunc[size_t(i)] != nullptr, i < r.keys) << i;
        EXPECT_EQ(form->KeyFunc[8]->text(), QString::fromUtf8(r.f9));
        EXPECT_EQ(form->KeyFunc[9]->text(), QString::fromUtf8(r.f10));
        EXPECT_EQ(form->findChild<QLabel*>(u"Label35_0"_s) != nullptr, r.strip);
        EXPECT_EQ(form->CmdBankSelect != nullptr, r.bankPicker);
        QStringList frames;
        for (auto* g : form->findChildren<QGroupBox*>()) frames << g->title();
        EXPECT_TRUE(frames.contains(r.kafu)) << frames.join(u',').toStdString();
        EXPECT_TRUE(frames.contains(r.tokuKafu));
        QStringList labels;
        for (auto* l : form->findChildren<QLabel*>()) labels << l->text();
        EXPECT_TRUE(labels.contains(r.fuyou3));
        if (r.size.isValid()) {
            EXPECT_EQ(form->size(), r.size);
            EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "a window of fixed size";
        }
    }
    // F11 and F12 do nothing on the ten-key form; the screen stays.
    if (is(Version::Tou0)) {
        QTest::keyClick(form->Myouji, Qt::Key_F12);
        EXPECT_TRUE(form->isVisible());
    }
}

// On every page each control has the room its layout asks for, inside the window: nothing is
// squeezed below its size, nothing lies outside (the older forms' windows are of a fixed size).
TEST_P(Versions, EveryControlOfEveryPageHasItsRoomInsideTheWindow) {
    pick(0);
    const QRect window = form->rect();
    for (int page = 0; page < form->SSTab1->count(); ++page) {
        SCOPED_TRACE(form->SSTab1->tabText(page).toStdString());
        QTest::mouseClick(form->SSTab1, Qt::LeftButton, {}, form->SSTab1->tabRect(page).center());
        QApplication::processEvents();
        ASSERT_EQ(form->SSTab1->currentIndex(), page);
        QStringList wrong;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(form) || w->objectName().startsWith(u"qt_"_s)) continue;
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QRadioButton*>(w) &&
                !qobject_cast<QPushButton*>(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QGroupBox*>(w))
                continue;
            if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
            const QString name = w->objectName().isEmpty()
                                     ? QString::fromLatin1(w->metaObject()->className()) + u' ' + w->property("text").toString() +
                                           w->property("title").toString()
                                     : w->objectName();
            const QRect at(w->mapTo(form, QPoint(0, 0)), w->size());
            if (!window.contains(at)) wrong << name + u" outside"_s;
            const QSize least = w->minimumSizeHint();
            if (least.isValid() && (w->width() < least.width() || w->height() < least.height()))
                wrong << u"%1 %2×%3 below %4×%5"_s.arg(name).arg(w->width()).arg(w->height()).arg(least.width()).arg(least.height());
        }
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u"; "_s).toStdString();
        pelkan::test::saveShot(form, u"staff_%1_page%2"_s.arg(form->objectName()).arg(page));
    }
}

// A click on another page, with an edit pending in a box of the page that goes, keeps the
// window's size and asks nothing: the focus goes to the tabs, not to the number box or the list.
TEST_P(Versions, ChangingThePageKeepsTheWindowsSizeAndAsksNothing) {
    pick(0);
    QApplication::processEvents();
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QSize size = sub->size();
    form->Kouzano->setFocus();
    QTest::keyClicks(form->Kouzano, u"12"_s);
    asked.clear();
    for (int page : {3, 2, 1, 4, 0, 3}) {
        SCOPED_TRACE(page);
        QTest::mouseClick(form->SSTab1, Qt::LeftButton, {}, form->SSTab1->tabRect(page).center());
        QApplication::processEvents();
        EXPECT_EQ(form->SSTab1->currentIndex(), page);
        EXPECT_EQ(sub->size(), size);
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), form->SSTab1);
    }
}

// The version's binding names controls the screen has and columns its tables hold; a wrong
// name would leave that field silently unshown or unsaved.
TEST_P(Versions, EveryBoundFieldHasItsControlAndColumn) {
    QStringList missing;
    for (const auto& f : syokuinBinding(form->profile())) {
        QStringList names{f.control, f.offControl};
        for (const auto& o : f.options) names << o.first;
        for (const QString& n : names)
            if (!n.isEmpty() && !form->findChild<QWidget*>(n)) missing << n;
        if (!f.column.isEmpty() && !syokuin().hasField(f.table, f.column)) missing << f.table + u'.' + f.column;
    }
    EXPECT_EQ(missing, QStringList());
}

TEST_P(Versions, ChangesLockTheListOnlyWhereWatched) {
    pick(0);
    form->Jusyo1->setFocus();
    form->Jusyo1->setText(u"東京都"_s);
    form->timerTick();
    EXPECT_EQ(form->NameList->isEnabled(), is(Version::Tou0));
    EXPECT_EQ(form->TxtId->isEnabled(), is(Version::Tou0));
}

TEST_P(Versions, TheEndsOfTheList) {
    pick(0);
    asked.clear();
    form->KeyFuncClick(1);  // 前移動 on the first
    pick(1);
    form->KeyFuncClick(2);  // 次移動 on the last
    if (is(Version::Tou0)) {
        EXPECT_EQ(asked, (QStringList{u"先頭に移動しています．"_s, u"最終に移動しています．"_s}));
    } else {
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(form->TxtId->text(), u"4"_s);  // the last loaded again
    }
}

// Every press of a function key acts, one after the other, whichever box has the focus.
TEST_P(Versions, EachFunctionKeyPressActs) {
    pick(0);
    form->Telno->setFocus();
    for (const auto& [key, id] : {std::pair{Qt::Key_F4, u"4"_s}, std::pair{Qt::Key_F1, u"2"_s},
                                  std::pair{Qt::Key_F4, u"4"_s}, std::pair{Qt::Key_F1, u"2"_s}}) {
        QTest::keyClick(form->Telno, key);
        EXPECT_EQ(form->TxtId->text(), id) << key;
    }
}

TEST_P(Versions, RegisterAndLoadBack) {
    enterId(u"7"_s);
    EXPECT_TRUE(form->SinkiMode);
    form->Myouji->setText(u"上田"_s);
    form->Namae->setText(u"三"_s);
    form->Furigana->setText(u"うえだ"_s);
    form->Birthday->setText(u"昭和45年3月5日"_s);
    form->SyugyoYear->setText(u"平成23年4月1日"_s);
    form->Fuyou[2]->setText(u"2"_s);
    form->Kaigo->setChecked(true);
    store();
    EXPECT_EQ(col("基本情報", "名字", 7).toString(), u"上田"_s);
    EXPECT_EQ(col("基本情報", "生年月日", 7).toString(), u"S45/03/05"_s);
    // How the versions write the hire date and the reading.
    EXPECT_EQ(col("基本情報", "入職年月日", 7).toString(), is(Version::Tou0) ? u"H23/04/01"_s : u"2011/4/1"_s);
    EXPECT_EQ(col("基本情報", "ﾌﾘｶﾞﾅ", 7).toString(), is(Version::Tou0) ? u"うえだ"_s : u"ｳｴﾀﾞ"_s);
    EXPECT_EQ(col("家族区分", "その他扶養者", 7).toInt(), 2);
    EXPECT_EQ(col("計算区分", "介護保険", 7).toInt(), 1);
    for (const char* t : {"基本情報", "本人区分", "家族区分", "計算区分"})
        EXPECT_EQ(syokuin().scalar(u"SELECT COUNT(*) FROM ["_s + QString::fromUtf8(t) + u"] WHERE 職員ID = 7"_s).toInt(), 1) << t;
    EXPECT_TRUE(form->NameList->findItems(u"上田　三"_s, Qt::MatchExactly).size() == 1);

    // Back on the screen as it was stored.
    form->NameList->setCurrentRow(form->NameList->count() - 1);
    QTest::keyClick(form->NameList, Qt::Key_Return);
    EXPECT_EQ(form->TxtId->text(), u"7"_s);
    EXPECT_EQ(form->Birthday->text(), u"昭和45年3月5日"_s);
    EXPECT_EQ(form->SyugyoYear->text(), u"平成23年4月1日"_s);
    EXPECT_EQ(form->Fuyou[2]->text(), u"2"_s);
    EXPECT_TRUE(form->Kaigo->isChecked());
}

// 新規登録 and 修正登録 are read whole on every version, in the font the frame shows them in.
TEST_P(Versions, TheModeLabelShowsEitherTextWhole) {
    for (const bool sinki : {true, false}) {
        if (sinki) enterId(u"7"_s);
        else pick(0);
        entry::settle();
        QLabel* mode = form->LabelMode;
        EXPECT_EQ(mode->text(), sinki ? u"新規登録"_s : u"修正登録"_s);
        EXPECT_TRUE(mode->isVisible());
        EXPECT_GE(mode->width(), mode->sizeHint().width()) << mode->text().toStdString() << " is cut";
        EXPECT_EQ(mode->visibleRegion().boundingRect(), mode->rect()) << mode->text().toStdString() << " is cut off";
        pelkan::test::saveShot(form->window(), QString::fromLatin1(nameOf(GetParam())) + (sinki ? u"_sinki"_s : u"_syusei"_s));
    }
}

// The wheel over a list or the page tabs the clerk has not entered (給与支給 / 賞与支給 split by 振込 among them)
// changes nothing, on every page, and the save then stores what the row held.
TEST_P(Versions, TheWheelTurnsNoListTheClerkHasNotEntered) {
    pick(0);
    const int id = form->TxtId->text().toInt();
    form->KFurikomi->setChecked(true);
    form->SFurikomi->setChecked(true);
    form->CmbKyuSikyu->setCurrentIndex(0);
    form->CmbSyoyoSikyu->setCurrentIndex(0);
    store();
    const auto stored = [this, id] {
        QStringList row;
        for (const char* c : {"給与支給", "賞与支給", "給与計算", "税金欄", "雇用保険"}) row << col("計算区分", c, id).toString();
        for (const char* c : {"所属名", "配属名"}) row << col("基本情報", c, id).toString();
        return row.join(u'|');
    };
    ASSERT_FALSE(col("計算区分", "給与支給", id).isNull());
    for (int page = 0; page < form->SSTab1->count(); ++page) {
        form->NameList->setCurrentRow(0);
        QTest::keyClick(form->NameList, Qt::Key_Return);
        form->SSTab1->setCurrentIndex(page);
        form->TxtId->setFocus();
        entry::settle();
        entry::checkWheelWithoutFocus(form, [this] { store(); }, stored);
    }
    entry::printWalked("職員登録 under the wheel:");
}

// F1-F4 while the clerk is in 名前, and a name typed at once: the next employee's name shown in
// the box is entered anew, so what is typed replaces it and is shown and stored for him as typed,
// never joined to it. Once with nothing edited; once after an edit of the employee left (the save
// question answered Yes where the version asks it, the window activated a moment after the
// answer), which is stored for him.
TEST_P(Versions, AFunctionKeyMoveThenTypingTakesWhatIsTyped) {
    entry::RealMessageBoxes real(asked);
    const int ids[] = {2, 4};  // the rows of the list: 青木, 石井
    const char* names[] = {"一", "二"};
    for (const entry::MoveKey& k : entry::kMoveKeys)
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (edited ? " after an edit" : ""));
            for (int i = 0; i < 2; ++i)
                syokuin().execute(u"UPDATE 基本情報 SET 名前 = ? WHERE 職員ID = ?"_s, {QString::fromUtf8(names[i]), ids[i]});
            pick(k.from);
            entry::boxesAnswered(form->window());
            ASSERT_EQ(form->TxtId->text().toInt(), ids[k.from]);
            QLineEdit* in = form->Namae;
            entry::clickInto(in, false);
            in->selectAll();
            if (edited)
                entry::typeKeys(in, u"花子"_s);
            real.activateLate(edited ? 150 : 0);
            asked.clear();
            entry::KeyMove m;
            m.screen = form->objectName() + (edited ? u" (after an edit)"_s : QString());
            m.name = QString::fromUtf8(k.name);
            m.key = k.key;
            m.box = in;
            m.typed = u"三郎"_s;
            m.shown = u"三郎"_s;
            m.answered = [this] { entry::boxesAnswered(form->window()); };
            m.save = [this] { store(); };
            const int to = ids[k.to];
            m.stored = [this, to]() -> std::optional<QVariant> { return col("基本情報", "名前", to); };
            m.expected = u"三郎"_s;
            entry::checkKeyMove(m, asked);
            EXPECT_EQ(asked.filter(u"保存しますか？"_s).size(), edited && !is(Version::Tou0) ? 1 : 0)
                << asked.join(u'|').toStdString();
            EXPECT_EQ(col("基本情報", "名前", ids[k.from]).toString(), edited ? u"花子"_s : QString::fromUtf8(names[k.from]));
            real.activateLate(0);
        }
    entry::printWalked("職員登録: a function key, then typing");
}

// F9 (キャンセル, answered Yes) and F10 (登録) while the clerk is in 名前 she edited, and a name
// typed at once: nobody is shown, so the name goes into no box of the record and nothing of it is
// stored; F9 keeps the name stored, F10 stores what was typed before it. The oldest form has
// neither key.
TEST_P(Versions, AKeyThatClearsThenTypingPutsNothingIntoTheRecord) {
    if (is(Version::Tou0)) return;
    entry::RealMessageBoxes real(asked);
    const struct {
        Qt::Key key;
        const char* name;
        const char* stored;
    } keys[] = {{Qt::Key_F9, "F9 ｷｬﾝｾﾙ", "一"}, {Qt::Key_F10, "F10 登録", "花子"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        syokuin().execute(u"UPDATE 基本情報 SET 名前 = '一' WHERE 職員ID = 2"_s);
        pick(0);
        entry::boxesAnswered(form->window());
        QLineEdit* in = form->Namae;
        entry::clickInto(in, false);
        in->selectAll();
        entry::typeKeys(in, u"花子"_s);
        asked.clear();
        entry::KeyClear c;
        c.screen = form->objectName();
        c.name = QString::fromUtf8(k.name);
        c.key = k.key;
        c.box = in;
        for (const char* name : {"Myouji", "Namae", "Furigana", "Yuubinno", "Jusyo1", "Jusyo2", "Birthday", "Telno"})
            if (auto* b = form->findChild<QLineEdit*>(QString::fromLatin1(name))) c.record << b;
        c.typed = u"三郎"_s;
        c.answered = [this] { entry::boxesAnswered(form->window()); };
        c.stored = [this] { return col("基本情報", "名前", 2).toString(); };
        c.expected = QString::fromUtf8(k.stored);
        entry::checkKeyClear(c, asked);
    }
    entry::printWalked("職員登録: a key that clears, then typing");
}

TEST_P(Versions, DatesAreCheckedWhereTyped) {
    enterId(u"8"_s);
    struct Case {
        QString typed;
        QString shown;  // empty: refused, the typed text stays and the focus comes back
    };
    // The older form reads a short year as the calendar's own; the others refuse a year 11.
    const Case cases[] = {
        {u"2011/4/1"_s, u"平成23年4月1日"_s},
        {u"H31/5/1"_s, u"令和1年5月1日"_s},
        {u"2011/2/30"_s, {}},
        {u"11/4/1"_s, is(Version::Tou0) ? u"平成23年4月1日"_s : QString()},
        {u"abc"_s, {}},
    };
    for (const Case& c : cases) {
        asked.clear();
        form->SyugyoYear->setFocus();
        form->SyugyoYear->setText(c.typed);
        form->Kouzano->setFocus();
        const std::string label = c.typed.toStdString();
        if (c.shown.isEmpty()) {
            EXPECT_EQ(asked, QStringList{u"正しい就職年月日を入力して下さい．"_s}) << label;
            EXPECT_EQ(form->SyugyoYear->text(), c.typed) << label;
        } else {
            EXPECT_TRUE(asked.isEmpty()) << label;
            EXPECT_EQ(form->SyugyoYear->text(), c.shown) << label;
        }
    }
}

// The account a transfer is paid into takes what the transfer file takes, up to seven half-width
// digits: refused where it is typed, with the focus back in the box, and refused at the save.
TEST_P(Versions, TheAccountNumberTakesDigitsOnly) {
    enterId(u"8"_s);
    form->Myouji->setText(u"口座"_s);
    const QString refusal = u"口座番号は半角の数字で入力して下さい．"_s;
    const QString tooLong = u"口座番号は７桁以内で入力して下さい．"_s;
    const struct {
        QString typed;
        QString refused;
    } cases[] = {
        {u"1234567"_s, {}},         {u""_s, {}},        {u"123-456"_s, refusal}, {u"１２３"_s, refusal},
        {u"12a"_s, refusal},        {u"  "_s, {}},      {u"47400271"_s, tooLong}, {u" 0012345 "_s, {}},
        {u"123456789012"_s, tooLong},
    };
    for (const auto& c : cases) {
        const std::string label = c.typed.toStdString();
        form->Kouzano->setFocus();
        form->Kouzano->setText(c.typed);
        asked.clear();
        form->SyugyoYear->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(asked, c.refused.isEmpty() ? QStringList() : QStringList{c.refused}) << label;
        EXPECT_EQ(QApplication::focusWidget() == form->Kouzano, !c.refused.isEmpty()) << label;
        EXPECT_EQ(form->Kouzano->text(), c.typed) << label;  // kept as typed for the user to correct
    }
    for (const auto& [typed, why] : {std::pair{u"12a"_s, refusal}, std::pair{u"47400271"_s, tooLong}}) {
        form->Kouzano->setText(typed);
        asked.clear();
        store();
        EXPECT_TRUE(asked.contains(why)) << asked.join(u'|').toStdString();
        EXPECT_EQ(syokuin().scalar(u"SELECT COUNT(*) FROM 基本情報 WHERE 職員ID = 8"_s).toInt(), 0);
    }
    form->Kouzano->setText(u"0012345"_s);
    store();
    EXPECT_EQ(col("基本情報", "振込口座番号", 8).toString(), u"0012345"_s);
}

TEST_P(Versions, DependantWarnings) {
    enterId(u"8"_s);
    form->SSTab1->setCurrentIndex(2);
    const auto leave = [this](std::initializer_list<int> counts, int box, bool spouse) {
        int i = 0;
        for (int n : counts) form->Fuyou[size_t(i++)]->setText(QString::number(n));
        (spouse ? form->Haiguu[2] : form->Haiguu[0])->setChecked(true);
        form->Fuyou[size_t(box)]->setFocus();
        asked.clear();
        form->Fuyou[size_t(box == 7 ? 0 : 7)]->setFocus();
        return asked.value(0);
    };
    const QString over = u"扶養者の人数を超えています．"_s;
    // Young dependants count against the disabled only from 2011 on; the older form compares
    // the box with 老人扶養 + その他扶養者, without the spouse.
    EXPECT_EQ(leave({0, 0, 2, 0, 0, 0, 0, 3}, 7, false), is(Version::Tou0) ? over : QString());
    EXPECT_EQ(leave({0, 0, 0, 0, 1, 0, 0, 0}, 4, true), is(Version::Tou0) ? over : QString());
    EXPECT_EQ(leave({0, 0, 0, 0, 1, 0, 0, 0}, 4, false), over);
    EXPECT_EQ(leave({1, 2, 0, 0, 0, 0, 0, 0}, 1, false), u"老人扶養の人数を超えています．"_s);
}

TEST_P(Versions, KafuOfAManIsRefusedFrom2020Only) {
    enterId(u"9"_s);
    form->Myouji->setText(u"男性"_s);
    form->Otoko->setChecked(true);
    form->KaFufu->setChecked(true);
    store();
    const bool refused = is(Version::R2);
    EXPECT_EQ(asked.contains(u"寡婦には該当しません。"_s), refused);
    EXPECT_EQ(syokuin().scalar(u"SELECT COUNT(*) FROM 基本情報 WHERE 職員ID = 9"_s).toInt(), refused ? 0 : 1);
}

// The faults of the older forms that none of the versions has.
TEST_P(Versions, DeletingAnEmployeeWithPayDataIsRefused) {
    kyuyo().execute(u"INSERT INTO [給与（月次）] (職員ID, 計算月, 支給合計, 控除合計) VALUES (4, 4, 0, 10)"_s);
    form->NameList->setCurrentRow(1);
    form->KeyFuncClick(4);
    EXPECT_EQ(asked.value(0), u"石井　二さんは給与データが存在するため削除できません。"_s);
    EXPECT_TRUE(LoadSyokuin(4));
}

TEST_P(Versions, NothingIsStoredWithoutTheUsersWord) {
    kyuyo().execute(u"INSERT INTO 年調 (職員ID, 年調) VALUES (2, '調整')"_s);
    pick(0);
    form->Telno->setText(u"0120"_s);
    // The focus going to a filter or the list stores nothing; the older form asks first.
    answer = ui::vbNo;
    asked.clear();
    form->Syozokumei->setFocus();
    form->NameList->setFocus();
    form->TxtId->setFocus();
    EXPECT_TRUE(col("基本情報", "自宅電話", 2).toString().isEmpty());
    EXPECT_EQ(asked.size(), is(Version::Tou0) ? 1 : 0) << asked.join(u'|').toStdString();
    // Unchanged, the moves and the print ask nothing and leave the settled year-end row settled;
    // the older form's print saves by itself, and every save marks the row unsettled.
    pick(0);
    form->KeyFuncClick(0);
    form->KeyFuncClick(10 - (is(Version::Tou0) ? 2 : 0));  // print, after its question or its own save
    EXPECT_EQ(kyuyo().scalar(u"SELECT 年調 FROM 年調 WHERE 職員ID = 2"_s).toString(),
              is(Version::Tou0) ? u"未調整"_s : u"調整"_s);
}

TEST_P(Versions, ANewEntryStartsFromTheDefaults) {
    syokuin().execute(u"UPDATE 計算区分 SET 介護保険 = 1, 給与計算 = 2 WHERE 職員ID = 2"_s);
    pick(0);
    EXPECT_TRUE(form->Kaigo->isChecked());
    form->KeyFuncClick(is(Version::Tou0) ? 0 : 8);  // leave the employee (cancel, or move on)
    enterId(u"12"_s);
    EXPECT_TRUE(form->NoKaigo->isChecked());
    EXPECT_TRUE(form->Gekyu->isChecked());
    EXPECT_TRUE(form->Myouji->text().isEmpty());
}

TEST_P(Versions, ATransferWithoutItsSplitIsRefused) {
    enterId(u"13"_s);
    form->Myouji->setText(u"振込"_s);
    form->KFurikomi->setChecked(true);
    form->CmbKyuSikyu->setCurrentIndex(-1);
    store();
    EXPECT_TRUE(asked.contains(u"給与の振込の端数を選択して下さい．"_s)) << asked.join(u'|').toStdString();
    EXPECT_FALSE(LoadSyokuin(13));
    EXPECT_EQ(form->NameList->count(), 2);  // the list changes only with the rows
}

TEST_P(Versions, AnIncompleteEmployeeShowsNothingOfThePreviousOne) {
    SyokuinRecord r = InitSyokuin(5);
    r.myouji = u"欠落"_s;
    ASSERT_TRUE(SaveSyokuin(r, true).ok());
    syokuin().execute(u"DELETE FROM 家族区分 WHERE 職員ID = 5"_s);
    pick(0);
    ASSERT_EQ(form->Myouji->text(), u"青木"_s);
    enterId(u"5"_s);
    EXPECT_TRUE(form->Myouji->text().isEmpty());
    // A save then cannot write 青木's values anywhere, and is undone as a whole.
    form->Myouji->setText(u"欠落二"_s);
    asked.clear();
    store();
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_EQ(col("基本情報", "名字", 2).toString(), u"青木"_s);
    EXPECT_EQ(col("基本情報", "名字", 5).toString(), u"欠落"_s);
    EXPECT_FALSE(LoadSyokuin(5));
}

// The kana search takes the readings that begin with the text; Like's wildcards and quotes
// typed into it are plain characters.
TEST_P(Versions, SearchTextsAreMatchedAsTyped) {
    syokuin().execute(u"UPDATE 基本情報 SET ﾌﾘｶﾞﾅ = 'ｱ*ｵｷ' WHERE 職員ID = 4"_s);
    const struct {
        QString kana;
        QStringList names;
    } cases[] = {
        {u"ｱ"_s, {u"青木　一"_s, u"石井　二"_s}},
        {u"ｱｵ"_s, {u"青木　一"_s}},
        {u"ｱ*"_s, {u"石井　二"_s}},
        {u"*"_s, {}},
        {u"ｱ?ｷ"_s, {}},
        {u"[ｱ]"_s, {}},
        {u"#"_s, {}},
        {u"ｱ'"_s, {}},
        {u"\"\""_s, {}},
        {u"ｲ%"_s, {}},
        {QString(), {u"青木　一"_s, u"石井　二"_s}},
    };
    for (const auto& c : cases) {
        form->TxtKana->setText(c.kana);
        QTest::keyClick(form->TxtKana, Qt::Key_Return);
        QStringList names;
        for (int i = 0; i < form->NameList->count(); ++i) names << form->NameList->item(i)->text();
        EXPECT_EQ(names, c.names) << c.kana.toStdString();
        EXPECT_EQ(form->Touroku->text(), QString::number(c.names.size())) << c.kana.toStdString();
    }
}

// Registering a shown employee marks his year-end row 未調整 also when nothing was changed.
TEST_P(Versions, RegisteringAnUnchangedEmployeeMarksTheYearEndUnsettled) {
    if (is(Version::Tou0)) GTEST_SKIP() << "the oldest form has no register key";
    kyuyo().execute(u"INSERT INTO 年調 (職員ID, 年調) VALUES (2, '調整済')"_s);
    pick(0);
    ASSERT_EQ(form->Myouji->text(), u"青木"_s);
    asked.clear();
    form->KeyFuncClick(9);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_TRUE(form->TxtId->text().isEmpty());
    EXPECT_EQ(kyuyo().scalar(u"SELECT 年調 FROM 年調 WHERE 職員ID = 2"_s).toString(), u"未調整"_s);
}


// A refused birth date keeps the box; the date typed next is shown in era form on leaving.
TEST_P(Versions, AfterARefusedBirthDateTheNextDateIsShownInEraForm) {
    pick(0);
    const auto typeAndLeave = [this](const QString& text) {
        form->Birthday->setFocus();
        QCoreApplication::processEvents();
        form->Birthday->selectAll();
        form->Birthday->del();
        entry::typeKeys(form->Birthday, text);
        form->Telno->setFocus();
        QCoreApplication::processEvents();
    };
    asked.clear();
    typeAndLeave(u"abc"_s);
    EXPECT_EQ(asked, QStringList{u"正しい生年月日を入力して下さい．"_s});
    EXPECT_EQ(form->Birthday->text(), u"abc"_s);
    EXPECT_EQ(QApplication::focusWidget(), form->Birthday);
    asked.clear();
    typeAndLeave(u"2021/4/1"_s);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(form->Birthday->text(), DateOnLeave(u"2021/4/1"_s, u"生年月日"_s, form->profile().twoDigitYears).text);
    EXPECT_TRUE(form->Birthday->text().contains(u"年"_s));
    EXPECT_EQ(QApplication::focusWidget(), form->Telno);
}

// F1 on the screen just opened, nothing touched, asks nothing (the department lists filled at
// the opening are no change) and shows the first employee; so does F3 after the birth date was
// only entered, which shows it in its short form.
TEST_P(Versions, AKeyOnAnUntouchedScreenAsksNothing) {
    ASSERT_EQ(QApplication::focusWidget(), form->TxtId) << entry::focusName().toStdString();
    asked.clear();
    QTest::keyClick(form->TxtId, Qt::Key_F1);
    entry::settle();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(form->TxtId->text(), u"2"_s);
    EXPECT_EQ(form->Myouji->text(), u"青木"_s);
    syokuin().execute(u"UPDATE 基本情報 SET 生年月日 = 'S40/01/05' WHERE 職員ID = 2"_s);
    QTest::keyClick(form->TxtId, Qt::Key_F1);
    entry::settle();
    ASSERT_FALSE(form->Birthday->text().isEmpty());
    const QString shown = form->Birthday->text();
    entry::clickInto(form->Birthday, false);
    ASSERT_NE(form->Birthday->text(), shown) << "entering shows the short form";
    asked.clear();
    QTest::keyClick(form->Birthday, Qt::Key_F3);
    entry::settle();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(form->TxtId->text(), u"4"_s);
}

// 家族区分 as a clerk types it: 1 into （内同居老親等） with no one aged 70, Enter, the warning.
// The focus is in その他扶養の人数; reached with its 2 not selected (as a window manager may leave
// it after the message), "-3" typed there reads "2-3": refused where typed, naming the box, and
// nothing is stored but what the clerk typed.
TEST_P(Versions, ACountThatIsNoNumberOfPersonsIsRefusedWhereTypedAfterTheWarning) {
    syokuin().execute(u"UPDATE 家族区分 SET 老人扶養 = 0, 同居老親等 = 0, その他扶養者 = 2 WHERE 職員ID = 2"_s);
    pick(0);
    QTest::mouseClick(form->SSTab1, Qt::LeftButton, {}, form->SSTab1->tabRect(2).center());
    entry::settle();
    QLineEdit* aged = form->Fuyou[1];
    entry::clickInto(aged, false);
    aged->selectAll();
    entry::typeKeys(aged, u"1"_s);
    asked.clear();
    QTest::keyClick(aged, Qt::Key_Return);
    entry::settle();
    EXPECT_EQ(asked, QStringList{u"老人扶養の人数を超えています．"_s});
    QLineEdit* other = form->Fuyou[2];
    ASSERT_EQ(QApplication::focusWidget(), other) << entry::focusName().toStdString();
    other->end(false);
    entry::typeKeys(other, u"-3"_s);
    ASSERT_EQ(other->text(), u"2-3"_s);
    asked.clear();
    QTest::keyClick(other, Qt::Key_Tab);
    entry::settle();
    ASSERT_EQ(asked.size(), 1) << asked.join(u'|').toStdString();
    EXPECT_TRUE(asked[0].contains(u"「その他扶養の人数」"_s)) << asked[0].toStdString();
    EXPECT_EQ(QApplication::focusWidget(), other) << entry::focusName().toStdString();
    EXPECT_EQ(other->text(), u"2-3"_s);
    store();
    entry::settle();
    EXPECT_EQ(col("家族区分", "その他扶養者", 2).toInt(), 2) << "stored over a refused count";
    // The correction, typed into the box, and the count the warning only warned of: as typed.
    other->setFocus();
    other->selectAll();
    entry::typeKeys(other, u"1"_s);
    asked.clear();
    store();
    entry::settle();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(col("家族区分", "その他扶養者", 2).toInt(), 1);
    EXPECT_EQ(col("家族区分", "同居老親等", 2).toInt(), 1);
    EXPECT_EQ(col("家族区分", "老人扶養", 2).toInt(), 0);
}

// The mode label has a place of its own: showing an employee leaves the search row where it was.
TEST_P(Versions, TheModeLabelLeavesTheSearchRowInItsPlace) {
    entry::settle();
    ASSERT_FALSE(form->LabelMode->isVisible());
    const QPoint before = form->Syozokumei->mapTo(form, QPoint());
    pick(0);
    entry::settle();
    ASSERT_TRUE(form->LabelMode->isVisible());
    EXPECT_EQ(form->LabelMode->text(), u"修正登録"_s);
    EXPECT_EQ(form->Syozokumei->mapTo(form, QPoint()), before);
    EXPECT_EQ(form->Haizokumei->mapTo(form, QPoint()).y(), before.y());
}

// The frame's close box does what the close key does: the later forms ask before the edit is
// lost and store it on Yes, the oldest stores it; the menu comes back either way, also while
// another window of the frame is open, which would keep the frame from getting it back by itself.
TEST_P(Versions, TheCloseBoxDoesWhatTheCloseKeyDoes) {
    QStringList outcome[2];
    for (int byBox = 0; byBox < 2; ++byBox) {
        SCOPED_TRACE(byBox ? "by the close box" : "by the close key");
        if (byBox) {
            form = dynamic_cast<FrmTou0Base*>(openFromMenu(monthOf(GetParam())));
            ASSERT_NE(form, nullptr);
            form->Timer1->stop();
        }
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_NE(sub, nullptr);
        QWidget* other = entry::anotherWindowBehind(form);
        pick(0);
        entry::clickInto(form->Telno, false);
        form->Telno->selectAll();
        entry::typeKeys(form->Telno, u"03-1111-000"_s + QString::number(byBox));
        asked.clear();
        if (byBox) sub->close();
        else QTest::keyClick(form->Telno, is(Version::Tou0) ? Qt::Key_F10 : Qt::Key_F12);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        entry::settle();
        const QString stored = col("基本情報", "自宅電話", 2).toString();
        EXPECT_TRUE(stored.endsWith(QString::number(byBox))) << stored.toStdString();
        outcome[byBox] << asked.join(u'|') << stored.left(stored.size() - 1) << (menuOpen() ? u"menu"_s : u"no menu"_s);
        EXPECT_TRUE(menuOpen());
        CloseForm(other);
        entry::settle();
    }
    EXPECT_EQ(outcome[0], outcome[1]);
}

// F10 in a count box while the save is refused: one message, the save's; the box's own check
// does not stack a second box over it, nor change another count behind it.
TEST_P(Versions, F10InACountBoxShowsOneMessage) {
    pick(0);
    form->Haiguu[0]->setChecked(true);
    form->Fuyou[0]->setText(u"a"_s);
    QLineEdit* box = form->Fuyou[6];
    box->setFocus();
    QCoreApplication::processEvents();
    entry::typeKeys(box, u"1"_s);
    asked.clear();
    QTest::keyClick(box, Qt::Key_F10);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList{u"扶養の人数は数字で入力して下さい．"_s});
    EXPECT_EQ(form->Fuyou[0]->text(), u"a"_s);
}

// The entry check over every box of the version's screen a user types into, header and pages,
// each page shown by a click on its tab and each box entered by a click. Limits: the bytes the
// entry rules give (a full-width character two), else the characters the column holds; dates
// are shown in era form and stored in the version's form; the account takes digits only; a
// dependant count takes a whole number of persons. After a refusal the correction is typed
// where the focus is, saved and read back.
TEST_P(Versions, EveryBoxOfEveryPageKeepsWhatIsTypedOrRefusesIt) {
    entry::RealMessageBoxes real(asked);  // shown and answered by a key, as the user meets them
    // An employee without dependants: a count typed over the counts it belongs to is warned of.
    syokuin().execute(u"UPDATE 家族区分 SET 老人扶養 = 0, 同居老親等 = 0, その他扶養者 = 0, 特定扶養者 = 0, 特別障害者 = 0, "
                      u"同居特別障害者 = 0, 一般障害者 = 0, 年少扶養親族 = 0 WHERE 職員ID = 2"_s);
    syokuin().execute(u"UPDATE 基本情報 SET 振込口座番号 = '1234567' WHERE 職員ID = 2"_s);
    pick(0);
    ASSERT_EQ(form->Myouji->text(), u"青木"_s);
    const auto columnSize = [this](const QString& table, const QString& column) {
        const jet::TableDef def = syokuin().tableDef(table);
        const jet::FieldDef* f = def.field(column);
        return f ? f->size : -1;
    };
    const auto showPage = [this](int page) {
        if (page < 0 || form->SSTab1->currentIndex() == page) return;
        QTest::mouseClick(form->SSTab1, Qt::LeftButton, {}, form->SSTab1->tabRect(page).center());
        entry::settle();
    };
    const bool era = is(Version::Tou0);  // the oldest form stores the hire dates in era form
    enum class Kind { Text, Birth, Hire, Account, Count };
    const char* over = "扶養者の人数を超えています．";
    const char* older = is(Version::Tou0) ? over : "";
    const struct {
        const char* control;
        const char* caption;  // the box's name in the listing and in a refusal
        const char* table;
        const char* column;
        int bytes;  // the entry rules' limit in Shift-JIS bytes; 0: none, the column bounds the box
        int page;   // -1: above the tabs
        Kind kind;
        const char* warned = "";  // a dependant count: the warning a 2 typed over the others' 0 brings
    } rows[] = {
        {"Myouji", "名字", "基本情報", "名字", 8, -1, Kind::Text},
        {"Namae", "名前", "基本情報", "名前", 8, -1, Kind::Text},
        {"Furigana", "ﾌﾘｶﾞﾅ", "基本情報", "ﾌﾘｶﾞﾅ", 30, -1, Kind::Text},
        {"Yuubinno", "郵便番号", "基本情報", "郵便番号", 0, -1, Kind::Text},
        {"Jusyo1", "住所１", "基本情報", "住所１", 40, -1, Kind::Text},
        {"Jusyo2", "住所２", "基本情報", "住所２", 40, -1, Kind::Text},
        {"Birthday", "生年月日", "基本情報", "生年月日", 18, -1, Kind::Birth},
        {"Telno", "電話番号", "基本情報", "自宅電話", 18, -1, Kind::Text},
        {"Syozoku", "所属", "基本情報", "所属名", 0, 0, Kind::Text},
        {"Haizoku", "配属", "基本情報", "配属名", 0, 0, Kind::Text},
        {"SyugyoYear", "就職年月日", "基本情報", "入職年月日", 0, 0, Kind::Hire},
        {"TaisyokuYear", "退職年月日", "基本情報", "退職年月日", 0, 0, Kind::Hire},
        {"ComboKamoku", "支払科目", "基本情報", "支払科目", 0, 0, Kind::Text},
        {"Ginkou", "振込先銀行", "基本情報", "振込銀行名", 0, 0, Kind::Text},
        {"Kouzano", "口座番号", "基本情報", "振込口座番号", 0, 0, Kind::Account},
        {"Fuyou0", "老人扶養の人数", "家族区分", "老人扶養", 0, 2, Kind::Count},
        {"Fuyou1", "内同居老親等", "家族区分", "同居老親等", 0, 2, Kind::Count, "老人扶養の人数を超えています．"},
        {"Fuyou2", "その他扶養の人数", "家族区分", "その他扶養者", 0, 2, Kind::Count},
        // The oldest form holds 特定扶養 and 年少扶養 against 老人扶養 + その他扶養 too.
        {"Fuyou3", is(Version::Tou0) ? "特定扶養の人数" : "内特定扶養", "家族区分", "特定扶養者", 0, 2, Kind::Count, older},
        {"Fuyou4", "特別障害者の人数", "家族区分", "特別障害者", 0, 2, Kind::Count, over},
        {"Fuyou5", "内同居特別障害", "家族区分", "同居特別障害者", 0, 2, Kind::Count, "特別障害者の人数を超えています．"},
        {"Fuyou6", "一般障害者の人数", "家族区分", "一般障害者", 0, 2, Kind::Count, over},
        {"Fuyou7", "年少扶養の人数", "家族区分", "年少扶養親族", 0, 2, Kind::Count, older},
    };
    std::vector<entry::Box> boxes;
    std::vector<int> pages;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.control);
        const QString table = QString::fromUtf8(r.table), column = QString::fromUtf8(r.column);
        const int size = columnSize(table, column);
        ASSERT_NE(size, -1) << "no column " << r.column;
        QLineEdit* box = form->findChild<QLineEdit*>(QString::fromLatin1(r.control));
        if (auto* c = form->findChild<QComboBox*>(QString::fromLatin1(r.control))) box = c->lineEdit();
        ASSERT_NE(box, nullptr);
        entry::Box b;
        b.screen = form->objectName();
        b.caption = QString::fromUtf8(r.caption);
        b.box = box;
        b.kind = entry::Box::Kind::Text;
        if (r.bytes > 0) {
            // What the limit lets through fits the column whole.
            ASSERT_LE(r.bytes, size);
            b.bytes = r.bytes;
        } else {
            b.bytes = size;
            b.unit = ui::LengthUnit::Characters;
        }
        // The boxes the entry rules select on entering (not the lists, nor the account box).
        b.selectsOnEntry = r.page != 0 || r.kind == Kind::Hire;
        QLineEdit* away = box == form->Telno ? form->Jusyo1 : form->Telno;
        b.leave = [away] { entry::clickInto(away, false); };
        b.save = [this, page = r.page, showPage] {
            if (is(Version::Tou0)) QTest::mouseClick(form->KeyFunc[0], Qt::LeftButton);  // stores by moving on
            else QTest::mouseClick(form->KeyFunc[9], Qt::LeftButton);                     // 登録
            entry::settle();
            pick(0);
            showPage(page);
        };
        b.stored = [this, table, column]() -> std::optional<QVariant> {
            return col(table.toUtf8().constData(), column.toUtf8().constData(), 2);
        };
        const QString x18(18, u'x'), kanji9(9, u'漢');
        switch (r.kind) {
        case Kind::Text:
            // The later forms store the reading narrowed to half-width, full-width signs and
            // spaces with it.
            if (box == form->Furigana && !is(Version::Tou0)) {
                b.probes = entry::probesOf(b);
                for (entry::Probe& p : b.probes)
                    if (p.stored.toString() == u"～－"_s) p.stored = u"~-"_s;
                    else if (p.stored.toString() == u"　A "_s) p.stored = u" A "_s;
                // The limit counts what is stored: a name typed full-width that the bank's
                // 30 bytes hold is taken whole, one letter more is refused as it is typed.
                const QString name = u"ガブリエラ　キャサリン　ウィリアムズ　ブラウニング"_s;
                const QString stored = u"ｶﾞﾌﾞﾘｴﾗ ｷｬｻﾘﾝ ｳｨﾘｱﾑｽﾞ ﾌﾞﾗｳﾆﾝｸﾞ"_s;
                ASSERT_EQ(ui::TextLength(stored, ui::LengthUnit::Cp932Bytes), 30);
                b.probes.push_back({name, false, name, stored});
                b.probes.push_back({name + u"ス"_s, false, name, stored, false,
                                    ui::TooLongMessage(b.caption, 30, ui::LengthUnit::Cp932Bytes)});
            }
            break;
        case Kind::Birth:
            b.names = u"生年月日"_s;
            b.probes = {{u"2021/4/1"_s, false, u"令和3年4月1日"_s, u"R03/04/01"_s},
                        {x18, true, x18, {}},                    // 18 bytes, no date
                        {kanji9, true, kanji9, {}},              // nine full-width characters are 18 bytes
                        {u"abc"_s, true, {}, {}}};
            b.fix = u"1965/1/5"_s;
            b.fixStored = u"S40/01/05"_s;
            break;
        case Kind::Hire:
            b.names = b.caption;
            b.probes = {{u"2011/4/1"_s, false, u"平成23年4月1日"_s, era ? u"H23/04/01"_s : u"2011/4/1"_s},
                        {u"H31/5/1"_s, false, u"令和1年5月1日"_s, era ? u"R01/05/01"_s : u"2019/5/1"_s},
                        {u"2011/2/30"_s, true, {}, {}},
                        {u"abc"_s, true, {}, {}}};
            b.fix = u"2012/5/6"_s;
            b.fixStored = era ? u"H24/05/06"_s : u"2012/5/6"_s;
            break;
        case Kind::Account:
            b.names = b.caption;
            // As many digits as the transfer file takes, not one more: a ゆうちょ number of
            // eight digits is refused here, not on pay day.
            b.probes = {{u"0012345"_s, false, u"0012345"_s, u"0012345"_s},
                        {u"47400271"_s, true, {}, {}},
                        {u"１２３"_s, true, {}, {}},
                        {u"12a"_s, true, {}, {}},
                        {u"123-456"_s, true, {}, {}}};
            b.fix = u"7654321"_s;
            b.fixStored = u"7654321"_s;
            break;
        case Kind::Count: {
            b.names = u"「"_s + b.caption + u"」"_s;
            // A text that is no count of persons is refused, no number at all included; a count
            // over the others' is warned of and kept.
            b.probes = {{u"abc"_s, true, {}, {}},
                        {u"0-3"_s, true, {}, {}},
                        {u"２"_s, false, u"２"_s, 2, false, QString::fromUtf8(r.warned)},
                        {u"1.5"_s, true, {}, {}},
                        {u"-1"_s, true, {}, {}},
                        {u"12345678901"_s, true, {}, {}},
                        {u"0"_s, false, u"0"_s, 0}};
            b.fix = u"0"_s;
            b.fixStored = 0;
            break;
        }
        }
        boxes.push_back(b);
        pages.push_back(r.page);
    }
    const QList<QPair<QWidget*, QString>> apart = {{form->TxtKana, u"the kana search box: it searches, stores nothing"_s},
                                                   {form->TxtId, u"the employee number: it picks the employee (its own cases)"_s}};
    entry::expectEveryScreenBoxWalked(form, boxes, apart);
    for (size_t i = 0; i < boxes.size(); ++i) {
        showPage(pages[i]);
        entry::check(boxes[i], asked);
    }
    entry::printWalked("staff registration: box, probes");
}

// 口座番号 as a clerk types it: clicked into on its page, letters typed, left by Tab. Once the
// message has closed and the window is active again, the refused text is selected in the box,
// so the number typed next replaces it, and the save stores it as typed.
TEST_P(Versions, ARefusedAccountNumberIsReplacedByTheCorrectionTyped) {
    pick(0);
    QTest::mouseClick(form->SSTab1, Qt::LeftButton, {}, form->SSTab1->tabRect(0).center());
    entry::settle();
    QLineEdit* box = form->Kouzano;
    entry::clickInto(box, false);
    ASSERT_EQ(QApplication::focusWidget(), box) << entry::focusName().toStdString();
    entry::typeKeys(box, u"12ab"_s);
    asked.clear();
    QTest::keyClick(box, Qt::Key_Tab);
    entry::settle();
    EXPECT_EQ(asked, QStringList{u"口座番号は半角の数字で入力して下さい．"_s});
    entry::windowActivatedAgain();
    EXPECT_EQ(QApplication::focusWidget(), box) << entry::focusName().toStdString();
    EXPECT_EQ(box->selectedText(), u"12ab"_s);
    entry::typeKeys(box, u"0012345"_s);
    EXPECT_EQ(box->text(), u"0012345"_s);
    asked.clear();
    QTest::keyClick(box, is(Version::Tou0) ? Qt::Key_F1 : Qt::Key_F10);  // the oldest form stores by moving on
    entry::settle();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(col("基本情報", "振込口座番号", 2).toString(), u"0012345"_s);
}

// The bank picker, opened by 参照... as the user opens it: its search box searches what is typed
// (* and ? its own wildcards, # and ' themselves), and lists nothing of a text no bank holds; a
// pasted hard text finds the bank named with it.
TEST_P(Versions, TheBankPickersSearchBoxSearchesWhatIsTyped) {
    namespace entry = pelkan::test::entry;
    if (!form->CmdBankSelect) GTEST_SKIP() << "this form has no bank picker";
    kihon().execute(u"INSERT INTO 銀行マスター (銀行ID, 銀行名, 本店コード, 支店コード, 本店フリガナ, 支店フリガナ) "
                    u"VALUES (1, 'みなと銀行 本店', '0005', '001', 'ﾐﾅﾄ', 'ﾎﾝﾃﾝ')"_s);
    kihon().execute(u"INSERT INTO 銀行マスター (銀行ID, 銀行名, 本店コード, 支店コード, 本店フリガナ, 支店フリガナ) "
                    u"VALUES (2, 'あおば銀行 駅前', '0002', '010', 'ｱｵﾊﾞ', 'ｴｷﾏｴ')"_s);
    // One bank named after each hard text the rule lets in: a search pasted with it lists that one
    // alone, but for the spaces around a search, which it drops.
    const QStringList kept = entry::keptHardTexts();
    const auto filed = [&kept](int i) { return u"貼付"_s + kept[i] + u"銀行"_s; };
    QStringList said;
    ui::setMsgBoxHook([&said](const ui::MsgBoxRequest& r) {
        said << r.text;
        return int(ui::vbOK);
    });
    bool walked = false;
    QTimer::singleShot(0, form, [&] {
        auto* picker = qobject_cast<staff::FrmTou0_BankList*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        const auto names = [picker] {
            QStringList l;
            for (int r = 0; r < picker->GridBank->rowCount(); ++r) l << picker->GridBank->item(r, 1)->text();
            return l.join(u',');
        };
        entry::DialogBox b;
        b.screen = picker->objectName();
        b.caption = u"検索"_s;
        b.box = picker->TextSearch;
        b.good = u"みなと"_s;
        b.leave = [picker] { picker->GridBank->setFocus(); };
        b.run = [picker] { picker->CmdSearch->click(); };
        b.used = [names]() -> std::optional<QString> { return names(); };
        b.tries = {
            {u"みなと"_s, false, u"みなと"_s, u"みなと銀行 本店"_s},
            {u"ｴｷ"_s, false, u"ｴｷ"_s, u"あおば銀行 駅前"_s},
            {u"abc"_s, false, u"abc"_s, QString()},
            {u"０００５"_s, false, u"０００５"_s, QString()},
            {u"-500"_s, false, u"-500"_s, QString()},
            {u"12345678901"_s, false, u"12345678901"_s, QString()},
            {u"*"_s, false, u"*"_s, u"あおば銀行 駅前,みなと銀行 本店"_s},  // the picker's own wildcard
            {u"#"_s, false, u"#"_s, QString()},
            {u"銀行'"_s, false, u"銀行'"_s, QString()},
            {u"銀"_s.repeated(41), false, u"銀"_s.repeated(41), QString()},
        };
        const auto finds = entry::searchFinds(b.good, u"みなと銀行 本店"_s, filed);
        b.takes = [finds, filed, &kept](const QString& t) -> std::optional<entry::Taken> {
            if (t == u"　A "_s) return entry::Taken{t, filed(kept.indexOf(u"AB"_s)) + u","_s + filed(kept.indexOf(t))};
            return finds(t);
        };
        entry::expectEveryBoxWalked(picker, {b});
        entry::checkDialogBox(b, said);
        for (int i = 0; i < kept.size(); ++i)
            kihon().execute(u"INSERT INTO 銀行マスター (銀行ID, 銀行名, 本店コード, 支店コード) VALUES (?, ?, ?, '001')"_s,
                            {10 + i, filed(i), u"%1"_s.arg(100 + i, 4, 10, QChar(u'0'))});
        b.tries = entry::hardTextTries(b);
        entry::checkDialogBox(b, said);
        entry::printWalked("bank picker: box, tries");
        walked = true;
        picker->cmdCancel->click();
    });
    form->SSTab1->setCurrentIndex(0);
    form->CmdBankSelect->click();
    EXPECT_TRUE(walked);
    ui::setMsgBoxHook({});
}

}  // namespace

// With the program's own message boxes shown for real and answered by a key: 内同居老親等 typed
// over 老人扶養 is told 「老人扶養の人数を超えています．」 as it is left, by Tab, Enter, Shift+Tab
// or a click; once the box is answered, the count box the focus reached is entered with its
// text selected, so 1 typed there replaces what it showed and is stored as 1.
TEST_P(Versions, AfterADependantWarningTheCountBoxReachedTakesWhatIsTyped) {
    entry::RealMessageBoxes real(asked);
    for (const entry::Way way : entry::kWays) {
        SCOPED_TRACE(entry::wayName(way).toStdString());
        syokuin().execute(u"UPDATE 家族区分 SET 老人扶養 = 1, 同居老親等 = 0, その他扶養者 = 0 WHERE 職員ID = 2"_s);
        pick(0);
        entry::boxesAnswered(form->window());
        ASSERT_EQ(form->Myouji->text(), u"青木"_s);
        QTest::mouseClick(form->SSTab1, Qt::LeftButton, {}, form->SSTab1->tabRect(2).center());
        entry::settle();
        QLineEdit* roushin = form->Fuyou[1];
        if (!entry::clickInto(roushin, false)) entry::selectByKeys(roushin);
        entry::typeKeys(roushin, u"2"_s);
        QLineEdit* reached = way == entry::Way::BackTab ? form->Fuyou[0] : form->Fuyou[2];
        asked.clear();
        entry::leaveBy(way, form->Fuyou[2]);
        entry::boxesAnswered(form->window());
        EXPECT_EQ(asked, QStringList{u"老人扶養の人数を超えています．"_s});
        ASSERT_EQ(QApplication::focusWidget(), reached) << entry::focusName().toStdString();
        EXPECT_EQ(reached->selectedText(), reached->text()) << "the count box reached after the warning is not entered";
        entry::typeKeys(reached, u"1"_s);
        const QString typed = reached->text();
        EXPECT_EQ(typed, u"1"_s);
        asked.clear();
        store();
        entry::boxesAnswered(form->window());
        EXPECT_EQ(col("家族区分", way == entry::Way::BackTab ? "老人扶養" : "その他扶養者", 2).toInt(), 1) << asked.join(u'|').toStdString();
        entry::walked() << form->objectName() + u"\tdependant warning, left by "_s + entry::wayName(way) + u"\tfocus "_s +
                               reached->objectName() + u", 1 → "_s + typed;
    }
    entry::printWalked("staff registration: the count box after a dependant warning");
}

// 名字 and 名前 typed in kanji as the input method delivers them: the reading composed, then the
// kanji committed in its place; what was committed is shown and stored.
TEST_P(Versions, KanjiFromTheInputMethodIsStoredAsCommitted) {
    pick(0);
    ASSERT_EQ(form->Myouji->text(), u"青木"_s);
    const struct {
        QLineEdit* box;
        QString reading, kanji;
        const char* column;
    } names[] = {{form->Myouji, u"やまだ"_s, u"山田"_s, "名字"}, {form->Namae, u"はなこ"_s, u"花子"_s, "名前"}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.column);
        if (!entry::clickInto(n.box, false)) entry::selectByKeys(n.box);
        QInputMethodEvent composing(n.reading, {});
        QApplication::sendEvent(n.box, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(n.kanji);
        QApplication::sendEvent(n.box, &committed);
        EXPECT_EQ(n.box->text(), n.kanji);
    }
    entry::clickInto(form->Telno, false);
    EXPECT_EQ(form->Myouji->text(), u"山田"_s);
    EXPECT_EQ(form->Namae->text(), u"花子"_s);
    asked.clear();
    store();
    entry::settle();
    EXPECT_EQ(col("基本情報", "名字", 2).toString(), u"山田"_s) << asked.join(u'|').toStdString();
    EXPECT_EQ(col("基本情報", "名前", 2).toString(), u"花子"_s);
    entry::walked() << form->objectName() + u"\t名字, 名前 by the input method\tやまだ → 山田, はなこ → 花子"_s;
    entry::printWalked("staff registration: kanji from the input method");
}

// 職員番号 entered again after the key that stored, cleared or moved from him: the screen shows
// him as stored, his number box open, and the register key that follows writes nothing over him.
TEST_P(Versions, AnEmployeeEnteredAgainIsShownAsStored) {
    for (const qint32 id : {98, 99}) {
        SyokuinRecord r = InitSyokuin(id);
        r.myouji = u"黒木"_s;
        r.namae = QString::number(id);
        r.furigana = u"ｸﾛｷ"_s;
        r.jusyo1 = u"東京都"_s;
        r.syozoku = u"総務"_s;
        r.birthday = u"昭和45年3月5日"_s;
        r.zeikin = 2;
        r.fuyou[2] = u"2"_s;
        ASSERT_TRUE(SaveSyokuin(r, true, form->profile()).ok());
    }
    form->FillNameList();
    const auto stored = [this] { return LoadSyokuin(98, form->profile()); };
    const auto enter98 = [this] {
        entry::clickInto(form->TxtId, false);
        form->TxtId->selectAll();
        entry::typeKeys(form->TxtId, u"98"_s);
        QTest::keyClick(form->TxtId, Qt::Key_Return);
        entry::settle();
    };
    const struct {
        Qt::Key key;
        const char* name;
        bool stores;
    } keys[] = {{Qt::Key_F10, "F10 登録", true}, {Qt::Key_F9, "F9 ｷｬﾝｾﾙ", false}, {Qt::Key_F3, "F3 次移動", true},
                {Qt::Key_F1, "F1 先頭移動", true}};
    for (const auto& k : keys) {
        const KeyAction action = form->profile().action(k.key - Qt::Key_F1);
        if (action == KeyAction::Print || action == KeyAction::Close) continue;  // the oldest form's F9, F10
        SCOPED_TRACE(k.name);
        syokuin().execute(u"UPDATE 基本情報 SET 住所２ = NULL WHERE 職員ID = 98"_s);
        enter98();
        ASSERT_TRUE(stored());
        EXPECT_EQ(form->recordFromControls(), *stored());
        entry::clickInto(form->Jusyo2, false);
        entry::typeKeys(form->Jusyo2, u"AAA"_s);
        QTest::keyClick(form->Jusyo2, k.key);
        entry::boxesAnswered(form->window());
        form->timerTick();  // the screen's watch, stopped here, opens the list again
        // The older form stores before it moves; the others ask, answered Yes.
        EXPECT_EQ(col("基本情報", "住所２", 98).toString(), k.stores ? u"AAA"_s : QString());
        const std::optional<SyokuinRecord> before = stored();
        ASSERT_TRUE(before);

        enter98();
        form->timerTick();
        EXPECT_EQ(form->recordFromControls(), *before);
        EXPECT_EQ(form->Jusyo1->text(), u"東京都"_s);
        EXPECT_EQ(form->LabelMode->text(), u"修正登録"_s);
        EXPECT_TRUE(form->TxtId->isEnabled());
        EXPECT_FALSE(form->SinkiMode);
        store();
        entry::boxesAnswered(form->window());
        EXPECT_EQ(stored(), before);
    }
}

// A number typed over the employee shown, a key pressed before the box is left: his values are
// never written under that number, nor his own changed.
TEST_P(Versions, ANumberTypedOverTheShownEmployeeTakesNothingOfHim) {
    SyokuinRecord other = InitSyokuin(98);
    other.myouji = u"黒木"_s;
    other.jusyo1 = u"大阪府"_s;
    ASSERT_TRUE(SaveSyokuin(other, true, form->profile()).ok());
    pick(0);
    ASSERT_EQ(form->Myouji->text(), u"青木"_s);
    const auto aoki = LoadSyokuin(2, form->profile());
    entry::clickInto(form->TxtId, false);
    form->TxtId->selectAll();
    entry::typeKeys(form->TxtId, u"98"_s);
    asked.clear();
    QTest::keyClick(form->TxtId, is(Version::Tou0) ? Qt::Key_F1 : Qt::Key_F10);
    entry::boxesAnswered(form->window());
    // The older form asks again to save as the box is entered once more: refused again.
    EXPECT_GE(asked.filter(u"職員番号 98 の職員データは表示されていません"_s).size(), 1) << asked.join(u'|').toStdString();
    const auto kuroki = LoadSyokuin(98, form->profile());
    ASSERT_TRUE(kuroki);
    EXPECT_EQ(kuroki->myouji, u"黒木"_s);
    EXPECT_EQ(kuroki->jusyo1, u"大阪府"_s);
    EXPECT_EQ(LoadSyokuin(2, form->profile()), aoki);
}
