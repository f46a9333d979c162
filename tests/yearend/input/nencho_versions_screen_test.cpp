// 年末調整入力 of 2013-2019 as the user meets it: the menu's 年末処理 opens the version of the
// processing month inside the main frame; each version shows its own boxes and panel, walks its
// own right column and saves what was typed; the questions and the box gate of every version.
#include "nencho_screen_fixture.h"

#include "support/EntryCheck.h"
#include "platform/db/Convert.h"
#include "yearend/input/NenchoProfileH25.h"
#include "yearend/input/NenchoProfileOld.h"

#include <algorithm>

using namespace pelkan;
using namespace pelkan::yearend;
using namespace Qt::StringLiterals;

namespace {

class NenchoVersionScreen : public test::NenchoInputScreen, public testing::WithParamInterface<int> {
protected:
    int processingMonth() const override { return GetParam(); }
};

// The month's version, opened from the menu; refused by name while it is not built.
using NenchoMenuRouting = NenchoVersionScreen;

TEST_P(NenchoMenuRouting, TheMenuOpensTheVersionOfTheProcessingMonth) {
    // The form of the month and the profile its thin class runs.
    static const QHash<int, std::pair<QString, const NenchoInputProfile*>> want = {
        {201212, {u"FrmNen0_H24"_s, &ProfileH24()}}, {201301, {u"FrmNen0_H25"_s, &ProfileH25()}},
        {201712, {u"FrmNen0_H25"_s, &ProfileH25()}}, {201801, {u"FrmNen0_H30"_s, &ProfileH30()}},
        {201912, {u"FrmNen0_H30"_s, &ProfileH30()}}, {202001, {u"FrmNen0_R2"_s, &ProfileR2()}},
    };
    const QString name = want.value(GetParam()).first;
    ASSERT_EQ(formName(), name);
    FrmNen0Base* s = openFromMenu();
    if (!FormRegistry::has(name)) {
        EXPECT_EQ(messages, QStringList{NotBuiltMessage(name)});
        return;
    }
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), name);
    EXPECT_EQ(&s->model().profile(), want.value(GetParam()).second);
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(s->parentWidget())->mdiArea(), frame->mdiArea());
    EXPECT_FALSE(menuShown());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    // 閉じる: F10 on the ten keys of the years before 2013, F12 after.
    s->KeyFunc[s->model().profile().tenKeys ? 9 : 11]->click();
    QTest::qWait(10);
    EXPECT_TRUE(menuShown());
}

INSTANTIATE_TEST_SUITE_P(Months, NenchoMenuRouting, testing::Values(201212, 201301, 201712, 201801, 201912, 202001));

TEST_P(NenchoVersionScreen, EachVersionShowsItsBoxesWalksItsColumnAndSavesWhatWasTyped) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    const NenchoInputProfile& p = s->model().profile();
    ASSERT_EQ(s->objectName(), formName());
    EXPECT_EQ(s->windowTitle(), u"年末調整入力"_s);
    EXPECT_EQ(s->TxtKingaku[13]->isVisible(), p.kingakuShown[13]);
    EXPECT_EQ(s->TxtKingaku[14]->isVisible(), p.kingakuShown[14]);
    for (QLabel* l : {s->LabelNenkanSougaku, s->LabelNenkanSyotokuGaku, s->LabelHaiguKoujo, s->LabelNenchoRank})
        EXPECT_EQ(l->isVisible(), p.resultPanel) << l->objectName().toStdString();
    EXPECT_FALSE(s->CheckSyotokuShinsei->isVisible());
    // The right column stands top to bottom in the version's order.
    for (qsizetype k = 1; k < p.rightColumn.size(); ++k)
        EXPECT_LT(s->TxtKingaku[p.rightColumn[k - 1]]->y(), s->TxtKingaku[p.rightColumn[k]]->y()) << k;

    pick(s, 0);
    ASSERT_EQ(s->DispId->text(), u"0000007"_s);
    EXPECT_EQ(QApplication::focusWidget(), s->TxtKingaku[0]);
    ASSERT_NO_FATAL_FAILURE(typeAlongTheWalk(p));
    EXPECT_EQ(QApplication::focusWidget(), s->TxtKingaku[0]);
    // The fourth box of the walk is the right column's first.
    EXPECT_EQ(s->TxtKingaku[p.rightColumn[0]]->text(), u"4,000"_s);
    EXPECT_EQ(s->LblSikyuGokei->text(), u"3,001,000"_s);
    if (p.kingakuShown[13]) {
        // Off the walk: reached by a click, Enter goes 13 → 14 → 15.
        s->TxtKingaku[13]->setFocus();
        QCoreApplication::processEvents();
        type(s->TxtKingaku[13], u"300"_s);
        QTest::keyClick(s->TxtKingaku[13], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), s->TxtKingaku[14]);
        QTest::keyClick(s->TxtKingaku[14], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), s->TxtKingaku[15]);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_TRUE(s->DispId->text().isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(nencho(u"前職総支給額"_s).toLongLong(), 1000);
    EXPECT_EQ(nencho(p.kingakuColumn[p.rightColumn[0]]).toLongLong(), 4000);
    EXPECT_EQ(nencho(u"特別減税特記"_s).toLongLong(), p.kingakuShown[13] ? 300 : 0);
    EXPECT_EQ(nencho(u"摘要欄２"_s).toString(), u"前職あり"_s);

    pick(s, 0);
    EXPECT_EQ(s->TxtKingaku[p.rightColumn[0]]->text(), u"4,000"_s);
    EXPECT_EQ(s->TxtKyojuDate[1]->text(), u"H30/06/15"_s);
    EXPECT_TRUE(pickersEnabled(s));
}

TEST_P(NenchoVersionScreen, EnterInTheIdBox) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    s->TxtFurigana->setText(u"ﾔﾏ"_s);
    s->TxtId->setFocus();
    s->TxtId->setText(u"99"_s);
    QTest::keyClick(s->TxtId, Qt::Key_Return);
    const bool search = s->model().profile().idSearch;
    EXPECT_EQ(s->LblToroku->text(), search ? u"0名"_s : u"1名"_s);
    EXPECT_EQ(s->TxtFurigana->text(), search ? QString() : u"ﾔﾏ"_s);
    EXPECT_TRUE(s->DispId->text().isEmpty());
}

TEST_P(NenchoVersionScreen, ABoxAfterAMereListClickSendsTheUserToTheList) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    s->NameList->setCurrentRow(0);
    ASSERT_EQ(s->TxtId->text(), u"0000007"_s);
    s->TxtKingaku[3]->setFocus();
    EXPECT_EQ(messages, QStringList{u"職員を選択して下さい。"_s});
    EXPECT_EQ(QApplication::focusWidget(), s->NameList);
}

TEST_P(NenchoVersionScreen, CancelWithChangedInputAsksFirst) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    pick(s, 0);
    QTest::keyClicks(s->TxtKingaku[0], u"5000"_s);
    answer = ui::vbNo;
    QTest::keyClick(s->TxtKingaku[0], Qt::Key_F9);
    EXPECT_EQ(messages, QStringList{u"データは変更されています。\r\nキャンセルしますか？"_s});
    EXPECT_EQ(titles, QStringList{u"年末調整入力"_s});
    EXPECT_EQ(s->DispId->text(), u"0000007"_s);
    EXPECT_EQ(s->TxtKingaku[0]->text(), u"5000"_s);
    answer = ui::vbYes;
    QTest::keyClick(s->TxtKingaku[0], Qt::Key_F9);
    EXPECT_TRUE(s->DispId->text().isEmpty());
    EXPECT_TRUE(s->TxtKingaku[0]->text().isEmpty());
    EXPECT_EQ(dbs().DbKyuyo.scalar(u"SELECT Count(*) FROM [年調]"_s).toInt(), 0);
}

TEST_P(NenchoVersionScreen, EditsAfterPrintingAreSavedByTheNextQuestion) {
    ledgers::registerForms();
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    pick(s, 0);
    QTest::keyClicks(s->TxtKingaku[0], u"5000"_s);
    s->KeyFunc[10]->click();  // Yes: saved, then the ledger dialog
    QTest::qWait(10);
    QWidget* dialog = OpenedForm(u"FrmTingin"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(s->isEnabled());
    EXPECT_EQ(nencho(u"前職総支給額"_s).toLongLong(), 5000);
    CloseForm(dialog);
    QTest::qWait(10);
    ASSERT_TRUE(s->isEnabled());
    s->TxtKingaku[0]->selectAll();
    QTest::keyClicks(s->TxtKingaku[0], u"6000"_s);
    messages.clear();
    s->KeyFunc[11]->click();
    EXPECT_EQ(messages, QStringList{u"データは変更されています。\r\n保存して終了しますか？"_s});
    QTest::qWait(10);
    EXPECT_EQ(nencho(u"前職総支給額"_s).toLongLong(), 6000);
    EXPECT_TRUE(menuShown());
}

// The header frame holds 所属名, 配属名, 氏　名, one under the other.
TEST_P(NenchoVersionScreen, TheHeaderFrameHoldsTheEmployeeShown) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->Frame1, nullptr);
    QStringList order;
    QList<QLabel*> captions;
    for (QLabel* l : s->Frame1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->objectName().isEmpty())
            captions << l;
    std::sort(captions.begin(), captions.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    for (QLabel* l : captions) order << l->text();
    EXPECT_EQ(order, (QStringList{u"所属名"_s, u"配属名"_s, u"氏　名"_s}));
    for (QLabel* value : {s->TxtSyozoku, s->TxtHaizoku, s->TxtName}) EXPECT_EQ(value->parentWidget(), s->Frame1);
    EXPECT_LT(s->TxtSyozoku->y(), s->TxtHaizoku->y());
    EXPECT_LT(s->TxtHaizoku->y(), s->TxtName->y());
    EXPECT_LE(s->Frame1->geometry().bottom(), s->LblKyuyoSikyu->y());
    pick(s, 0);
    EXPECT_EQ(s->TxtName->text(), u"山田　太郎"_s);
    EXPECT_TRUE(s->TxtName->isVisible());
}

// The window has no close box of its own: it is left through 閉じる, which brings the menu back.
// Its size is fixed: pulling its border neither enlarges nor shrinks it.
TEST_P(NenchoVersionScreen, TheWindowHasNoCloseBoxAndAFixedSize) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(s->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    const QSize fixed = sub->size();
    for (const QSize pulled : {fixed + QSize(200, 150), fixed - QSize(100, 100)}) {
        sub->resize(pulled);
        EXPECT_EQ(sub->size(), fixed);
    }
    EXPECT_EQ(s->size(), s->minimumSize());
    s->KeyFunc[11]->click();
    QTest::qWait(10);
    EXPECT_TRUE(menuShown());
}

// A move key writes the entry's number as plain digits; a click in the list writes seven digits.
TEST_P(NenchoVersionScreen, AMoveKeyLeavesThePlainNumberInTheIdBox) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    s->NameList->setCurrentRow(0);
    EXPECT_EQ(s->TxtId->text(), u"0000007"_s);
    s->KeyFunc_Click(0);
    EXPECT_EQ(s->TxtId->text(), u"7"_s);
    EXPECT_EQ(s->DispId->text(), u"7"_s);
    EXPECT_EQ(s->TxtName->text(), u"山田　太郎"_s);
}

INSTANTIATE_TEST_SUITE_P(Months, NenchoVersionScreen, testing::Values(201512, 201801));

}  // namespace

// The entry check over every year version of the year-end input, each opened from the menu in a
// processing month it serves, every box a user can type into entered by a click and left by a
// click into another: the declared amounts (long-integer columns: never negative, never beyond
// the column, full-width digits read as digits, a text that is no number shown and stored as 0),
// the residence dates (a day in any form the calendar reads, shown "ge/mm/dd"; any other text
// refused naming the box) and the remarks (cut as they are typed to the width each version's
// screen gives them in Shift-JIS bytes).
class NenchoEntryWalk : public NenchoVersionScreen {};

// The remark width of each version's screen, in Shift-JIS bytes.
int remarkBytes(const QString& form) {
    static const QHash<QString, int> bytes = {
        {u"FrmNen0"_s, 40},     {u"FrmNen0_H19"_s, 40}, {u"FrmNen0_H21"_s, 56}, {u"FrmNen0_H24"_s, 50},
        {u"FrmNen0_H25"_s, 80}, {u"FrmNen0_H30"_s, 80}, {u"FrmNen0_R2"_s, 80},
    };
    return bytes.value(form, -1);
}

TEST_P(NenchoEntryWalk, EveryEntryBoxKeepsWhatIsTypedOrRefusesIt) {
    namespace entry = test::entry;
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    const NenchoInputProfile& p = s->model().profile();
    ASSERT_EQ(s->objectName(), formName());
    ASSERT_GT(remarkBytes(formName()), 0);
    pick(s, 0);
    ASSERT_TRUE(s->model().shown());
    s->Timer1->stop();  // the pickers stay as they are: the walk saves by the move key
    const auto stored = [this](const QString& column, bool date = false) {
        return [this, column, date]() -> std::optional<QVariant> {
            if (dbs().DbKyuyo.scalar(u"SELECT Count(*) FROM [年調] WHERE [職員ID] = 7"_s).toInt() == 0)
                return std::nullopt;
            const QVariant v = nencho(column);
            if (!date)
                return v;
            return jet::isNull(v) ? QVariant(QString()) : QVariant(jet::dateTimeStorageText(v));
        };
    };
    // 先頭移動: saves (asked, and answered Yes), shows the employee again.
    const auto save = [this, s] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s, Qt::Key_F1);
        messages.removeAll(u"データは変更されています。\r\n保存しますか？"_s);
    };
    // Left by a click into another amount box of the screen.
    const auto clickAway = [](QLineEdit* to) {
        return [to] { QTest::mouseClick(to, Qt::LeftButton, Qt::NoModifier, QPoint(3, to->height() / 2)); };
    };
    std::vector<entry::Box> boxes;
    QList<QPair<QWidget*, QString>> apart = {{s->TxtId, u"the number search box"_s},
                                             {s->TxtFurigana, u"the kana search box"_s}};
    for (int i = 0; i < kKingakuCount; ++i) {
        if (!s->TxtKingaku[i]->isVisibleTo(s)) {
            apart.push_back({s->TxtKingaku[i], u"not shown in this version"_s});
            continue;
        }
        ASSERT_FALSE(p.kingakuColumn[i].isEmpty()) << i;
        entry::Box b;
        b.screen = s->objectName();
        b.caption = p.kingakuCaption[i].trimmed();
        b.box = s->TxtKingaku[i];
        b.negative = false;
        b.notNumber = entry::NotNumber::Zero;
        b.selectsOnEntry = true;
        b.clickedAgain = true;
        b.leave = clickAway(s->TxtKingaku[i == 0 ? 1 : 0]);
        b.save = save;
        b.stored = stored(p.kingakuColumn[i]);
        boxes.push_back(b);
    }
    const QString dateColumns[2] = {u"居住開始年月日"_s, u"増改築居住年月日"_s};
    for (int k = 0; k < 2; ++k) {
        if (!s->TxtKyojuDate[k]->isVisibleTo(s)) {
            apart.push_back({s->TxtKyojuDate[k], u"not shown in this version"_s});
            continue;
        }
        entry::Box b;
        b.screen = s->objectName();
        b.caption = p.kyojuDates > 1 ? (k == 0 ? u"居住１の居住開始年月日"_s : u"住居２の居住開始年月日"_s) : u"居住開始年月日"_s;
        b.names = u"「"_s + b.caption + u"」"_s;
        b.box = s->TxtKyojuDate[k];
        b.selectsOnEntry = true;
        b.probes = {
            {u"2020/1/1"_s, false, u"R2/01/01"_s, u"2020-01-01 00:00:00"_s},
            {u"H30/6/15"_s, false, u"H30/06/15"_s, u"2018-06-15 00:00:00"_s},
            {u"２０１９/１０/１"_s, false, u"R1/10/01"_s, u"2019-10-01 00:00:00"_s},
            {u"abc"_s, true, {}, {}},
            {u"2020/2/30"_s, true, {}, {}},
        };
        b.fix = u"H31/4/30"_s;
        b.leave = clickAway(s->TxtKingaku[0]);
        b.save = save;
        b.stored = stored(dateColumns[k], true);
        boxes.push_back(b);
    }
    for (int k = 0; k < 2; ++k) {
        entry::Box b;
        b.screen = s->objectName();
        b.caption = k == 0 ? u"摘要欄１"_s : u"摘要欄２"_s;
        b.box = s->TxtTekiyo[k];
        b.kind = entry::Box::Kind::Text;
        b.bytes = remarkBytes(s->objectName());
        b.selectsOnEntry = true;
        b.leave = clickAway(s->TxtKingaku[0]);
        b.save = save;
        b.stored = stored(k == 0 ? u"摘要欄１"_s : u"摘要欄２"_s);
        boxes.push_back(b);
    }
    entry::expectEveryScreenBoxWalked(s, boxes, apart);
    for (const entry::Box& b : boxes) {
        entry::check(b, messages);
        entry::checkTypedAcrossActivation(b, messages);
    }
    entry::printWalked("year-end input: box, probes");
}

// F1-F4 while the clerk is in an amount, and a figure typed at once: the key brings the focus to
// the next employee's first amount, entered anew, so 150000 replaces what it shows and is shown
// and stored as typed, never joined to it. Once with nothing edited; once after an edit of the
// employee left (the question answered Yes where the version asks it, the window activated only
// a moment after the answer), which is stored for him.
TEST_P(NenchoEntryWalk, AFunctionKeyMoveThenTypingTakesWhatIsTyped) {
    namespace entry = test::entry;
    test::nencho_rows::staff(dbs().DbSyokuin, {8, u"鈴木"_s});
    test::nencho_rows::months(dbs().DbKyuyo, 8, 1, 12, 200000, 30000, 4000, u"鈴木 太郎"_s);
    entry::RealMessageBoxes real(messages);
    const auto amount = [](int id, const QString& column) {
        return dbs().DbKyuyo.scalar(u"SELECT [%1] FROM [年調] WHERE [職員ID] = ?"_s.arg(column), {id});
    };
    const int ids[] = {7, 8};
    for (const entry::MoveKey& k : entry::kMoveKeys)
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (edited ? " after an edit" : ""));
            const int from = ids[k.from], to = ids[k.to];
            dbs().DbKyuyo.execute(u"DELETE FROM [年調]"_s);
            menu = ShowMenu();  // the menu that closing the screen brought back
            FrmNen0Base* s = openFromMenu();
            ASSERT_NE(s, nullptr);
            s->Timer1->stop();
            const NenchoInputProfile& p = s->model().profile();
            pick(s, k.from);
            entry::boxesAnswered(frame);
            ASSERT_EQ(s->DispId->text().toInt(), from);
            QLineEdit* in = s->TxtKingaku[edited ? 1 : 0];
            entry::clickInto(in, true);
            if (edited)
                entry::typeKeys(in, u"3000"_s);
            real.activateLate(edited ? 150 : 0);
            messages.clear();
            entry::KeyMove m;
            m.screen = s->objectName() + (edited ? u" (after an edit)"_s : QString());
            m.name = QString::fromUtf8(k.name);
            m.key = k.key;
            m.box = in;
            m.to = s->TxtKingaku[0];
            m.typed = u"150000"_s;
            m.shown = u"150,000"_s;
            m.answered = [this] { test::entry::boxesAnswered(frame); };
            const bool tenKeys = p.tenKeys;
            m.save = [s, tenKeys] {
                s->KeyFunc_Click(9);  // 登録, or 閉じる (which saves) on the ten keys
                if (!tenKeys)
                    s->KeyFunc_Click(11);
            };
            const QString column = p.kingakuColumn[0], edit = p.kingakuColumn[1];
            m.stored = [amount, to, column]() -> std::optional<QVariant> {
                const QVariant v = amount(to, column);
                return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
            };
            m.expected = 150000;
            const QStringList before = messages;
            entry::checkKeyMove(m, messages);
            EXPECT_EQ(messages.filter(u"保存しますか？"_s).size(), edited && !tenKeys ? 1 : 0)
                << messages.join(u'|').toStdString();
            EXPECT_EQ(amount(from, edit).toLongLong(), edited ? 3000 : 0);
            real.activateLate(0);
            entry::boxesAnswered(frame);
            ASSERT_TRUE(menuShown());
        }
    entry::printWalked("year-end input: a function key, then typing");
}

// F9 (キャンセル, answered Yes) and F10 (登録) while the clerk is in an amount she edited, and
// digits typed at once: nobody is shown, so the digits go into no box and nothing of them is
// stored; F9 keeps what was stored, F10 stores what was typed before it. The versions with ten
// keys close on F10 and have no キャンセル.
TEST_P(NenchoEntryWalk, AKeyThatClearsThenTypingPutsNothingIntoTheRecord) {
    namespace entry = test::entry;
    entry::RealMessageBoxes real(messages);
    const struct {
        Qt::Key key;
        const char* name;
        qint64 stored;
    } keys[] = {{Qt::Key_F9, "F9 ｷｬﾝｾﾙ", 1000}, {Qt::Key_F10, "F10 登録", 2000}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        menu = ShowMenu();  // the menu that closing the screen brought back
        FrmNen0Base* s = openFromMenu();
        ASSERT_NE(s, nullptr);
        const NenchoInputProfile& p = s->model().profile();
        if (p.tenKeys) {
            s->KeyFunc_Click(9);
            entry::boxesAnswered(frame);
            return;
        }
        s->Timer1->stop();
        pick(s, 0);
        QLineEdit* in = s->TxtKingaku[0];
        entry::clickInto(in, true);
        entry::typeKeys(in, u"1000"_s);
        QTest::keyClick(in, Qt::Key_F1);  // stored, shown again
        entry::boxesAnswered(frame);
        ASSERT_EQ(nencho(p.kingakuColumn[0]).toLongLong(), 1000);
        entry::clickInto(in, true);
        entry::typeKeys(in, u"2000"_s);
        messages.clear();
        entry::KeyClear c;
        c.screen = s->objectName();
        c.name = QString::fromUtf8(k.name);
        c.key = k.key;
        c.box = in;
        for (int i = 0; i < kKingakuCount; ++i) c.record << s->TxtKingaku[i];
        c.record << s->TxtKyojuDate[0] << s->TxtKyojuDate[1] << s->TxtTekiyo[0] << s->TxtTekiyo[1];
        c.typed = u"12000"_s;
        c.answered = [this] { test::entry::boxesAnswered(frame); };
        const QString column = p.kingakuColumn[0];
        c.stored = [this, column] { return nencho(column).toString(); };
        c.expected = QString::number(k.stored);
        entry::checkKeyClear(c, messages);
        EXPECT_FALSE(s->model().shown());
        s->KeyFunc_Click(11);
        entry::boxesAnswered(frame);
    }
    entry::printWalked("year-end input: a key that clears, then typing");
}

// A refused amount, typed as a clerk types: the box clicked into, the amount typed and the box
// left by Tab. After the message closes and the window is active again, the focus is in the
// refused box with the refused text selected, so the correction typed next replaces it (it
// used to be appended to it) and is stored as typed.
using NenchoRefusedAmount = NenchoVersionScreen;

TEST_P(NenchoRefusedAmount, TheCorrectionReplacesTheRefusedTextAndIsStoredAsTyped) {
    namespace entry = test::entry;
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    pick(s, 0);
    ASSERT_TRUE(s->model().shown());
    const NenchoInputProfile& p = s->model().profile();
    const struct {
        int box;
        const char* typed;
        const char* refusal;  // what the message says after the caption
    } cases[] = {
        {4, "-500", "」にマイナスの金額は入力できません"},
        {19, "9999999999", "」の金額が大きすぎます"},
    };
    for (const auto& c : cases) {
        if (!s->TxtKingaku[c.box]->isVisibleTo(s))
            continue;
        SCOPED_TRACE(c.typed);
        QLineEdit* box = s->TxtKingaku[c.box];
        entry::clickInto(box, true);
        ASSERT_EQ(box->selectedText(), box->text());
        messages.clear();
        entry::typeKeys(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Tab);
        entry::settle();
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages.first().startsWith(u"「"_s + p.kingakuCaption[c.box].trimmed() + QString::fromUtf8(c.refusal)))
            << messages.first().toStdString();
        messages.clear();
        entry::windowActivatedAgain();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        ASSERT_TRUE(box->hasFocus()) << entry::focusName().toStdString();
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(box->selectedText(), box->text());
        entry::typeKeys(box, u"15000000"_s);
        EXPECT_EQ(box->text(), u"15000000"_s);
        QTest::keyClick(box, Qt::Key_Tab);
        entry::settle();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        EXPECT_EQ(box->text(), u"15,000,000"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);  // 先頭移動 saves first
        messages.removeAll(u"データは変更されています。\r\n保存しますか？"_s);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        EXPECT_EQ(nencho(p.kingakuColumn[c.box]).toLongLong(), 15000000);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, NenchoRefusedAmount, testing::Values(200912, 201512, 202012));

// One processing month for each year version.
constexpr int kVersionMonths[] = {200612, 200712, 200912, 201212, 201312, 201812, 202012};
INSTANTIATE_TEST_SUITE_P(Versions, NenchoEntryWalk, testing::ValuesIn(kVersionMonths));

// Every year shows the list's count where the clerk looks for it: in the name list's frame,
// under the list, whole and apart from the employee's header.
using NenchoListCount = NenchoVersionScreen;

TEST_P(NenchoListCount, TheCountStandsUnderTheListInEveryYear) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->LblToroku->text(), u"1名"_s);
    EXPECT_EQ(s->LblToroku->parentWidget(), s->Frame3);
    EXPECT_TRUE(s->LblToroku->isVisible());
    const QRect count = s->LblToroku->geometry(), list = s->NameList->geometry();
    EXPECT_GT(count.top(), list.bottom());
    EXPECT_GE(count.left(), list.left());
    EXPECT_LE(count.right(), list.right());
    EXPECT_LE(count.bottom(), s->Frame3->contentsRect().bottom());
    EXPECT_GE(s->LblToroku->width(), s->LblToroku->sizeHint().width());
}

INSTANTIATE_TEST_SUITE_P(Versions, NenchoListCount, testing::ValuesIn(kVersionMonths));

TEST(NenchoEntryWalkMonths, EveryVersionIsWalked) {
    QStringList walked;
    for (int m : kVersionMonths) walked << versionForm(u"FrmNen0"_s, m);
    EXPECT_EQ(walked, versionForms(u"FrmNen0"_s));
}
