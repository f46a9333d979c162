// The bonus layout as the screen builds it from 賞与明細テーブル, 給与登録テーブル and the settings.
#include "bonus_fixture.h"

#include "bonus/rules/BonusLayout.h"
#include "platform/db/Database.h"
#include "support/DeliveredDatabases.h"

#include <QTemporaryDir>

namespace pelkan::test {
namespace {

using namespace bonus;

class BonusLayoutDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = openDeliveredDatabases(dir.path(), 202107).kyuyo;
        item(1, "本給", 3);
        item(2, "役職手当", 1);
        item(21, "健保", 6);
        item(22, "年金", 7);
        line(1, "基本賞与", 1, 2, 0);
        line(2, "加算賞与", 90, 2, 0);
        line(3, "特別賞与", 90, 2, 0);
        line(10, "支給合計", 93, 0, 0);
        line(21, "健康保険", 21, 3, 1);
        line(22, "厚生年金", 22, 3, 1);
        line(23, "雇用保険", 90, 3, 3);
        line(24, "所得税", 92, 3, 0);
        line(30, "年調還付", 0, 3, 4);
        line(38, "社会保険計", 93, 5, 1);
        line(39, "課税対象額", 93, 2, 0);
        line(40, "控除合計", 93, 5, 0);
    }
    void TearDown() override { db.close(); }
    void item(int n, const char* name, int nyuryoku) {
        db.execute(QStringLiteral("UPDATE [給与登録テーブル] SET [給与登録項目名] = ?, [入力区分] = ? WHERE [給与登録項目番号] = ?"),
                   {QString::fromUtf8(name), nyuryoku, n});
    }
    void line(int m, const char* name, int keisan, int kazei, int syubetu, const char* screenName = nullptr) {
        const QString print = QString::fromUtf8(name);
        db.execute(QStringLiteral("UPDATE [賞与明細テーブル] SET [印刷明細項目名] = ?, [表示明細項目名] = ?, [計算区分] = ?, "
                                  "[課税区分] = ?, [給与種別] = ? WHERE [明細項目] = ?"),
                   {print, screenName ? QString::fromUtf8(screenName) : print, keisan, kazei, syubetu, m});
    }
    QTemporaryDir dir;
    jet::Database db;
};

TEST_F(BonusLayoutDb, LinesAndSpecialLines) {
    line(4, " ", 0, 2, 0, "画面名だけ");  // a blank print name: the line is not in use
    const BonusLayout l = LoadBonusLayout(db, BonusSettings{}, 24);
    EXPECT_TRUE(l.loadErrors.isEmpty()) << l.loadErrors.join(u'\n').toStdString();
    EXPECT_EQ(l.captions[1], QStringLiteral("基本賞与"));
    EXPECT_TRUE(l.captions[4].isEmpty());
    EXPECT_EQ(l.pay(4).keisan, 0);
    EXPECT_EQ(l.captions[21], QStringLiteral("健康保険"));
    struct {
        const char* name;
        int got, want;
    } rows[] = {
        {"支給合計", l.sikyuGokeiRow, 10}, {"健保", l.kenpoRow, 1},       {"年金", l.nenkinRow, 2},
        {"雇用", l.rodoHokenRow, 3},      {"所得税", l.syotokuzeiRow, 4}, {"還付", l.genzeiRow, 10},
        {"社保計", l.syahoGokeiRow, 18},  {"課税", l.kazeiTaisyoRow, 19}, {"控除合計", l.kojoGokeiRow, 20},
        {"基準", l.kijunRow, 1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.got, r.want) << r.name;
    EXPECT_TRUE(l.anyPayNamed());
}

TEST_F(BonusLayoutDb, BaseItemsFromTheSettingsOrElseThe本俸Items) {
    item(5, "調整給", 3);
    line(5, "調整賞与", 5, 2, 0);
    line(6, "調整賞与２", 5, 2, 0);  // one 本俸 item on two lines
    struct Case {
        const char* what;
        std::array<QVariant, 5> kijun;
        std::array<int, 4> want;
    } cases[] = {
        {"none set: the 本俸 items, an item once per line", {}, {1, 5, 5, 0}},
        {"3, 0 and 7", {QVariant(3.0), QVariant(0.0), QVariant(7.0), QVariant(QString()), QVariant(QString())}, {3, 7, 0, 0}},
        {"a text from the older settings", {QVariant(QStringLiteral("2")), QVariant(QStringLiteral("x"))}, {2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        BonusSettings s;
        s.kijun = c.kijun;
        const BonusLayout l = LoadBonusLayout(db, s, 24);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(l.kijunKomoku[i + 1], c.want[i]) << c.what << " slot " << i + 1;
        EXPECT_EQ(l.kijunRow, 1) << c.what;
    }
    // The first 本俸 item without a bonus line: the line of the next one.
    line(1, "基本賞与", 0, 2, 0);
    EXPECT_EQ(LoadBonusLayout(db, BonusSettings{}, 24).kijunRow, 5);
}

TEST_F(BonusLayoutDb, FormulaLines) {
    struct Case {
        const char* what;
        QVariant keisan1, keisan2;
        int row1, row2;
    } cases[] = {
        {"both", 2.0, 1.0, 2, 3},
        {"none", QString(), QString(), 0, 0},
        {"formula 1 なし, formula 2 set", 0.0, 1.0, 2, 3},
        {"formula 2 alone keeps its own line", QString(), 1.0, 0, 3},
        {"formula 1 alone", 2.0, QString(), 2, 0},
    };
    for (const Case& c : cases) {
        BonusSettings s;
        s.keisan = {c.keisan1, c.keisan2};
        const BonusLayout l = LoadBonusLayout(db, s, 24);
        EXPECT_EQ(l.keisanRow1, c.row1) << c.what;
        EXPECT_EQ(l.keisanRow2, c.row2) << c.what;
    }
    // With a single 自動計算 line, formula 2 set alone is applied on it.
    line(3, "特別賞与", 0, 2, 0);
    BonusSettings s;
    s.keisan = {QString(), 1.0};
    EXPECT_EQ(LoadBonusLayout(db, s, 24).keisanRow2, 2);
}

TEST_F(BonusLayoutDb, DeductionItemsAreNumberedByTheItemCount) {
    // A deduction line naming a register item takes the pay master's deduction of that item:
    // 21..40 with 20 or 24 items, 27..52 with 30.
    struct Case {
        int meisaiSu, keisan, want;
    } cases[] = {{24, 23, 23}, {24, 21, 21}, {24, 20, 0}, {30, 29, 29}, {30, 23, 0}, {30, 53, 0}, {20, 41, 0}};
    for (const Case& c : cases) {
        line(25, "組合費", c.keisan, 3, 0);
        const BonusLayout l = LoadBonusLayout(db, BonusSettings{}, c.meisaiSu);
        EXPECT_EQ(l.masterDeductionOf(5), c.want) << c.meisaiSu << " " << c.keisan;
    }
    BonusEmployee e;
    e.N = 26;
    e.master[29] = 1000;  // 控除金額3 of a 30-item installation
    EXPECT_EQ(e.masterAt(29), 1000);
    EXPECT_EQ(e.masterAt(53), 0);
}

TEST(BonusFormulasOf, ItemsAndMultipliers) {
    BonusSettings s;
    s.keisan = {QVariant(2.0), QVariant(QStringLiteral("0"))};
    s.kakeritu = {QVariant(0.333), QVariant(QStringLiteral("1.5"))};
    const BonusFormulas f = FormulasOf(s);
    EXPECT_EQ(f.keisan1, 2);
    EXPECT_EQ(f.keisan2, std::nullopt);  // なし
    EXPECT_EQ(f.kakeritu1, dec("0.333"));
    EXPECT_EQ(f.kakeritu2, dec("1.5"));
    EXPECT_EQ(FormulasOf(BonusSettings{}).kakeritu1, std::nullopt);
}

}  // namespace
}  // namespace pelkan::test
