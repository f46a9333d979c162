// 年末調整入力 of the years before 2013 as the user meets it: opened from the menu's 年末処理
// inside the main frame for a processing month of each version's years, its boxes, captions,
// Enter walk, remark width and window; typing, moving, printing and closing on the ten keys.
#include "nencho_screen_fixture.h"

#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"
#include "yearend/input/FrmNen0Old.h"
#include "yearend/input/NenchoProfileOld.h"

using namespace pelkan;
using namespace pelkan::yearend;
using namespace Qt::StringLiterals;

namespace {

using K = NenchoField::Kind;

// The shared screen fixture registers these years' forms with the others.
using Pre2013Frame = test::NenchoInputScreen;

struct VersionCase {
    int month;
    const char* form;
    int lastBox;          // TxtKingaku(0..lastBox) shown
    bool dateBox;         // TxtKyojuDate(0)
    int remarkBytes;
    const char16_t* caption6;
    const char16_t* caption7;
    const char16_t* caption8;
    NenchoField after5, after11, after12, after14;  // where Enter goes
    int width, height;    // the client area in twips
};

const VersionCase kVersionCases[] = {
    {201212, "FrmNen0_H24", 18, true, 50, u"（旧年金保険料）", u"地震保険料控除", u"（旧長期損害保険料）",
     {K::Kingaku, 15}, {K::KyojuDate, 0}, {K::Tekiyo, 0}, {K::Kingaku, 15}, 12390, 7440},
    {201001, "FrmNen0_H21", 14, true, 56, u"（個人年金保険料）", u"地震保険料控除", u"（旧長期損害保険料）",
     {K::Kingaku, 6}, {K::KyojuDate, 0}, {K::Kingaku, 13}, {K::Tekiyo, 0}, 12390, 7440},
    {200712, "FrmNen0_H19", 14, false, 40, u"（個人年金保険料）", u"地震保険料控除", u"（旧長期損害保険料）",
     {K::Kingaku, 6}, {K::Kingaku, 12}, {K::Kingaku, 13}, {K::Tekiyo, 0}, 11835, 7440},
    {200512, "FrmNen0", 14, false, 40, u"（個人年金保険料）", u"損害保険料控除", u"（長期損害保険料）",
     {K::Kingaku, 6}, {K::Kingaku, 12}, {K::Kingaku, 13}, {K::Tekiyo, 0}, 11835, 7440},
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.form << " " << c.month; }

class Pre2013Screen : public Pre2013Frame, public ::testing::WithParamInterface<VersionCase> {
protected:
    int processingMonth() const override { return GetParam().month; }
    QLineEdit* box(FrmNen0Base* s, const NenchoField& f) {
        switch (f.kind) {
        case K::Kingaku: return s->TxtKingaku[f.index];
        case K::KyojuDate: return s->TxtKyojuDate[f.index];
        case K::Tekiyo: return s->TxtTekiyo[f.index];
        }
        return nullptr;
    }
    void enter(QLineEdit* b) {
        b->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(b, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_P(Pre2013Screen, TheVersionOfTheProcessingYear) {
    const VersionCase& c = GetParam();
    auto* s = dynamic_cast<FrmNen0Pre2013*>(openFromMenu());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QString::fromUtf8(c.form));
    EXPECT_EQ(s->windowTitle(), u"年末調整入力"_s);
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(s->parentWidget())->mdiArea(), frame->mdiArea());
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(s->size(), QSize(ui::twipsToPixels(c.width), ui::twipsToPixels(c.height)));
    for (int i = 0; i < kKingakuCount; ++i)
        EXPECT_EQ(s->TxtKingaku[i]->isVisibleTo(s), i <= c.lastBox) << i;
    EXPECT_EQ(s->TxtKyojuDate[0]->isVisibleTo(s), c.dateBox);
    EXPECT_FALSE(s->TxtKyojuDate[1]->isVisibleTo(s));
    for (QWidget* w : std::initializer_list<QWidget*>{s->CheckHikazeiTukin, s->CheckSyotokuShinsei, s->OptJukyo_1[0],
                                                       s->CheckTokuteiJukyo_1, s->LabelNenkanSougaku})
        EXPECT_FALSE(w->isVisibleTo(s)) << w->objectName().toStdString();
    EXPECT_EQ(s->LblKingaku[6]->text(), QString::fromUtf16(c.caption6));
    EXPECT_EQ(s->LblKingaku[7]->text(), QString::fromUtf16(c.caption7));
    EXPECT_EQ(s->LblKingaku[8]->text(), QString::fromUtf16(c.caption8));
    EXPECT_EQ(s->Frame4 != nullptr, c.lastBox == 18);
    const QStringList keys = {u"先頭移動"_s, u"前　移動"_s, u"次　移動"_s, u"最終移動"_s, QString(), QString(),
                              QString(),     QString(),     u"印　刷"_s,   u"閉じる"_s};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(s->KeyFunc[i]->isVisibleTo(s) ? s->KeyFunc[i]->text() : u"-"_s,
                  i < 10 ? keys[i] : u"-"_s) << i;

    pick(s, 0);
    ASSERT_EQ(s->DispId->text(), u"0000007"_s);
    const std::pair<int, NenchoField> walk[] = {{5, c.after5}, {11, c.after11}, {12, c.after12}, {14, c.after14}};
    for (const auto& [from, to] : walk) {
        enter(s->TxtKingaku[from]);
        EXPECT_EQ(QApplication::focusWidget(), box(s, to)) << "Enter after " << from;
    }
    // A remark stops at the version's width: one double-byte character more is refused at once,
    // the width named in half-width characters.
    QLineEdit* t = s->TxtTekiyo[0];
    t->setFocus();
    type(t, QString(c.remarkBytes / 2 + 1, QChar(0x6F22)));
    EXPECT_EQ(t->text(), QString(c.remarkBytes / 2, QChar(0x6F22)));
    EXPECT_EQ(t->cursorPosition(), c.remarkBytes / 2);
    QApplication::processEvents();
    EXPECT_EQ(messages, QStringList{ui::TooLongMessage(u"摘要欄１"_s, c.remarkBytes, ui::LengthUnit::Cp932Bytes)});
    messages.clear();

    // 閉じる saves and brings the menu back.
    QTest::keyClick(t, Qt::Key_F10);
    QTest::qWait(10);
    EXPECT_EQ(OpenedForm(QString::fromUtf8(c.form)), nullptr);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(nencho(u"摘要欄１"_s).toString(), QString(c.remarkBytes / 2, QChar(0x6F22)));
}

INSTANTIATE_TEST_SUITE_P(Versions, Pre2013Screen, ::testing::ValuesIn(kVersionCases),
                         [](const ::testing::TestParamInfo<VersionCase>& i) {
                             return std::string(i.param.form) + "_" + std::to_string(i.param.month);
                         });

// The menu's choice at the edges of each version's years.
struct Routing {
    int month;
    const char* form;
};
void PrintTo(const Routing& r, std::ostream* os) { *os << r.month << " " << r.form; }

class Pre2013Routing : public Pre2013Frame, public ::testing::WithParamInterface<Routing> {
protected:
    int processingMonth() const override { return GetParam().month; }
};

TEST_P(Pre2013Routing, TheMenuOpensTheScreenOfTheYear) {
    EXPECT_EQ(formName(), QString::fromUtf8(GetParam().form));
    QWidget* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QString::fromUtf8(GetParam().form));
}

INSTANTIATE_TEST_SUITE_P(Months, Pre2013Routing,
                         ::testing::Values(Routing{200612, "FrmNen0"}, Routing{200701, "FrmNen0_H19"},
                                           Routing{200812, "FrmNen0_H19"}, Routing{200901, "FrmNen0_H21"},
                                           Routing{201112, "FrmNen0_H21"}, Routing{201201, "FrmNen0_H24"},
                                           Routing{201212, "FrmNen0_H24"}, Routing{201301, "FrmNen0_H25"}),
                         [](const auto& i) { return std::to_string(i.param.month); });

// The 2012 screen through a working session on two employees.
class Pre2013Session : public Pre2013Frame {
protected:
    int processingMonth() const override { return 201212; }
    void SetUp() override {
        Pre2013Frame::SetUp();
        test::nencho_rows::Person p{8, u"鈴木"_s};
        test::nencho_rows::staff(dbs().DbSyokuin, p);
    }
    QVariant nenchoOf(int id, const QString& column) {
        return dbs().DbKyuyo.scalar(u"SELECT [%1] FROM [年調] WHERE [職員ID] = ?"_s.arg(column), {id});
    }
};

TEST_F(Pre2013Session, TypedMovedPrintedAndClosedWithoutAQuestion) {
    ledgers::registerForms();
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->LblToroku->text(), u"2名"_s);
    pick(s, 0);
    EXPECT_EQ(QApplication::focusWidget(), s->TxtKingaku[0]);
    typeAlongTheWalk(ProfileH24());
    EXPECT_EQ(QApplication::focusWidget(), s->TxtKingaku[0]);
    EXPECT_EQ(s->TxtKingaku[15]->text(), u"7,000"_s);  // the walk's seventh amount
    EXPECT_EQ(s->TxtKyojuDate[0]->text(), u"R2/01/01"_s);
    EXPECT_EQ(s->LblSikyuGokei->text(), u"3,001,000"_s);
    // No lock while changed: the list stays open.
    ASSERT_TRUE(test::timerTurn(s->Timer1));
    EXPECT_TRUE(s->NameList->isEnabled() && s->TxtId->isEnabled());

    // Up goes to the list; F3 saves and shows the next one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), s->NameList);
    EXPECT_EQ(s->DispId->text(), u"0000007"_s);
    QTest::keyClick(s->NameList, Qt::Key_F3);
    EXPECT_EQ(s->TxtName->text(), u"鈴木　太郎"_s);
    EXPECT_EQ(nencho(u"前職総支給額"_s).toLongLong(), 1000);
    EXPECT_EQ(nencho(u"旧生命保険料"_s).toLongLong(), 7000);
    EXPECT_EQ(nencho(u"年調"_s).toString(), u"未調整"_s);  // a new row's first save marks it
    // Entering the ID box saves the shown one; Enter there does nothing.
    QTest::keyClicks(s->TxtKingaku[3], u"2500"_s);
    s->TxtId->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(nenchoOf(8, u"社保申告分"_s).toLongLong(), 2500);
    QTest::keyClick(s->TxtId, Qt::Key_Return);
    EXPECT_EQ(s->LblToroku->text(), u"2名"_s);
    EXPECT_EQ(s->TxtName->text(), u"鈴木　太郎"_s);

    // Back to the first: everything typed is there.
    QTest::keyClick(s->TxtId, Qt::Key_F2);
    EXPECT_EQ(s->TxtName->text(), u"山田　太郎"_s);
    EXPECT_EQ(s->TxtKingaku[0]->text(), u"1,000"_s);
    EXPECT_EQ(s->TxtTekiyo[1]->text(), u"前職あり"_s);

    // 印刷 saves, opens the registration list and waits disabled behind it.
    QLineEdit* b = s->TxtKingaku[5];
    b->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(b, u"9"_s);
    QTest::keyClick(b, Qt::Key_F9);
    QTest::qWait(10);
    QWidget* dialog = OpenedForm(u"FrmTingin"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(sharedSettings().TinginMode, 0);
    EXPECT_FALSE(s->isEnabled());
    CloseForm(dialog);
    QTest::qWait(10);
    EXPECT_TRUE(s->isEnabled());
    EXPECT_EQ(s->TxtName->text(), u"山田　太郎"_s);
    // The keys reach the screen again without a click: the box keeps the focus it had (the focus
    // comes back with the window's activation, which a loaded machine may deliver late).
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == s->TxtKingaku[5]; }, test::kWaitMs))
        << "the focus did not come back to the box within 2 seconds";
    EXPECT_EQ(nencho(u"生命保険控除"_s).toLongLong(), 9);
    // An edit after printing reaches the next save.
    b = s->TxtKingaku[4];
    b->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(b, u"321"_s);
    QTest::keyClick(b, Qt::Key_F10);
    QTest::qWait(10);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(nencho(u"小規模共済"_s).toLongLong(), 321);
    EXPECT_EQ(nencho(u"年調"_s).toString(), u"未調整"_s);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

// Before 2007: a double click on another name stores the first employee's edit before the second shows.
class Pre2007Session : public Pre2013Session {
protected:
    int processingMonth() const override { return 200512; }
};

// After a move the ID box and the shown number are the plain number; after a double-click in
// the list, its seven digits.
TEST_F(Pre2013Session, AfterAMoveTheIdBoxHoldsThePlainNumber) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->objectName(), u"FrmNen0_H24"_s);
    pick(s, 0);
    EXPECT_EQ(s->TxtId->text(), u"0000007"_s);
    EXPECT_EQ(s->DispId->text(), u"0000007"_s);
    const struct {
        Qt::Key key;
        const char *id, *name;
    } moves[] = {{Qt::Key_F3, "8", "鈴木　太郎"}, {Qt::Key_F2, "7", "山田　太郎"}, {Qt::Key_F4, "8", "鈴木　太郎"},
                 {Qt::Key_F1, "7", "山田　太郎"}};
    for (const auto& m : moves) {
        QTest::keyClick(s->NameList, m.key);
        EXPECT_EQ(s->TxtId->text(), QString::fromLatin1(m.id)) << m.id;
        EXPECT_EQ(s->DispId->text(), QString::fromLatin1(m.id)) << m.id;
        EXPECT_EQ(s->TxtName->text(), QString::fromUtf8(m.name)) << m.id;
    }
}

TEST_F(Pre2007Session, ADoubleClickSavesTheShownEmployeeFirst) {
    FrmNen0Base* s = openFromMenu();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), u"FrmNen0"_s);
    pick(s, 0);
    QLineEdit* b = s->TxtKingaku[7];
    b->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(b, u"30000"_s);
    pick(s, 1);
    EXPECT_EQ(s->TxtName->text(), u"鈴木　太郎"_s);
    EXPECT_EQ(nencho(u"損害保険控除"_s).toLongLong(), 30000);
    pick(s, 0);
    EXPECT_EQ(s->TxtKingaku[7]->text(), u"30,000"_s);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

}  // namespace
