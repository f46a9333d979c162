// The social insurances of a bonus by the employee's dates: none after the insurance ended with
// his leaving (employment insurance stays), and the notices where the staff flags disagree with
// his age at 40, 65, 70 and 75.
#include "bonus_fixture.h"

namespace pelkan::test {
namespace {

using namespace bonus;

qint64 y(const std::optional<Currency>& c) { return c ? c->toYen(Rounding::Floor) : -999999999; }

std::optional<QDate> day(const char* iso) {
    if (!iso)
        return std::nullopt;
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

TEST(BonusInsurance, StoredDatesInEitherForm) {
    EXPECT_EQ(StaffDateOf(QStringLiteral("1981/8/1")), QDate(1981, 8, 1));
    EXPECT_EQ(StaffDateOf(QStringLiteral("S56/08/01")), QDate(1981, 8, 1));
    EXPECT_EQ(StaffDateOf(QStringLiteral("昭和56年08月01日")), QDate(1981, 8, 1));
    EXPECT_EQ(StaffDateOf(QVariant(QDate(2021, 10, 31))), QDate(2021, 10, 31));
    EXPECT_EQ(StaffDateOf(QVariant()), std::nullopt);
    EXPECT_EQ(StaffDateOf(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(StaffDateOf(QStringLiteral("2021/2/30")), std::nullopt);
}

// Health 4.1 %, care 0.9 %, pension 9.15 % and employment 0.5 % of a 750,000 bonus: 30,750, 6,750,
// 68,625 and 3,750; none but employment insurance once the insurance was lost, that is in or
// after the month holding the day after the leaving.
TEST(BonusInsurance, NoHealthCareOrPensionOnABonusPaidAfterTheInsuranceEnded) {
    const struct {
        const char* what;
        const char* left;
        const char* joined;
        int year, month;
        bool charged;
    } cases[] = {
        {"no leaving date", nullptr, nullptr, 2021, 12, true},
        {"left 10/31, December", "2021-10-31", nullptr, 2021, 12, false},
        {"left 10/31, November: the month of the loss", "2021-10-31", nullptr, 2021, 11, false},
        {"left 10/31, October: paid before", "2021-10-31", nullptr, 2021, 10, true},
        {"left 10/30, October: lost on the 31st", "2021-10-30", nullptr, 2021, 10, false},
        {"left 12/31, December: lost in January", "2021-12-31", nullptr, 2021, 12, true},
        {"left last year", "2020-03-31", nullptr, 2021, 7, false},
        {"left ahead, next year", "2022-03-31", nullptr, 2021, 12, true},
        {"rehired after leaving", "2020-03-31", "2020-07-01", 2021, 12, true},
        {"joined before leaving", "2021-10-31", "2015-04-01", 2021, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BonusChain ch;
        ch.ctx.year = c.year;
        ch.ctx.month = c.month;
        ch.emp.kaigoHoken = 1;
        ch.emp.dates = {QDate(1970, 5, 5), day(c.joined), day(c.left)};
        const BonusState& s = ch.run("2.5");
        ASSERT_EQ(y(s.kekka[KekkaSikyuGokei]), 750000);
        EXPECT_EQ(y(s.kojo[1]), 3750);  // employment insurance on every wage paid
        EXPECT_EQ(y(s.kojo[2]), c.charged ? 30750 + 6750 : 0);
        EXPECT_EQ(y(s.kojo[3]), c.charged ? 68625 : 0);
        EXPECT_EQ(s.kaigoGaku, c.charged ? 6750 : 0);
        EXPECT_EQ(y(s.kekka[KekkaSyakaiHoken]), c.charged ? 3750 + 30750 + 6750 + 68625 : 3750);
    }
    // 手打２ keeps what was typed, whatever the dates.
    BonusChain ch;
    ch.ctx.month = 12;
    ch.emp.dates.left = QDate(2021, 10, 31);
    ch.show().state().mode = BonusMode::Manual2;
    ch.model->state().sikyu[4] = yenOf(750000);
    ch.model->state().kojo[2] = yenOf(15000);
    EXPECT_EQ(y(ch.run("0").kojo[2]), 15000);
}

// A bonus of each side of every age boundary, by the month it is paid in (July 2021): the
// flags are computed with; a notice names the employee and the day of the law where they
// disagree. Born on the 1st, the day before the birthday falls in the month before.
TEST(BonusInsurance, AgeBoundariesAreSaidWhereTheFlagsDisagree) {
    const struct {
        const char* what;
        const char* birth;
        int iryo, nenkin;
        std::optional<int> kaigo;
        const char* said;  // in the notice; nullptr: no notice
    } cases[] = {
        {"39, care off", "1981-08-02", 1, 1, 0, nullptr},
        {"39, care on", "1981-08-02", 1, 1, 1, "40歳の誕生日の前日（2021年8月1日）"},
        {"40 in July, care off", "1981-08-01", 1, 1, 0, "2021年7月以後に支払う賞与には介護保険料がかかります"},
        {"40 in July, care on", "1981-08-01", 1, 1, 1, nullptr},
        {"40, care Null", "1981-07-15", 1, 1, std::nullopt, "職員登録の介護保険が「無」"},
        {"40, no health insurance here", "1981-07-15", 0, 1, 0, nullptr},
        {"64, care on", "1956-08-02", 1, 1, 1, nullptr},
        {"65 in July, care on", "1956-08-01", 1, 1, 1, "65歳の誕生日の前日（2021年7月31日）"},
        {"65 in July, care off", "1956-08-01", 1, 1, 0, nullptr},
        {"69, pension on", "1951-08-02", 1, 1, 0, nullptr},
        {"70 in July, pension on", "1951-08-01", 1, 1, 0, "70歳の誕生日の前日（2021年7月31日）"},
        {"70 in July, pension off", "1951-08-01", 1, 0, 0, nullptr},
        {"74, health on", "1946-08-01", 1, 0, 0, nullptr},  // the 75th birthday itself counts
        {"75 in July, health on", "1946-07-31", 1, 0, 0, "後期高齢者医療制度に移る75歳の誕生日（2021年7月31日）"},
        {"75 in July, health off", "1946-07-31", 0, 0, 0, nullptr},
        {"no birth date", nullptr, 1, 1, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const InsuranceDates d{day(c.birth), std::nullopt, std::nullopt};
        const QString n = InsuranceNotice(QStringLiteral("山田　太郎"), {c.iryo, c.nenkin, c.kaigo}, d, 2021, 7);
        EXPECT_EQ(n.isEmpty(), c.said == nullptr) << n.toStdString();
        if (c.said) {
            EXPECT_TRUE(n.startsWith(QStringLiteral("山田　太郎さんの"))) << n.toStdString();
            EXPECT_TRUE(n.contains(QString::fromUtf8(c.said))) << n.toStdString();
            EXPECT_TRUE(n.contains(QStringLiteral("この賞与（2021年7月）"))) << n.toStdString();
        }
        // The premiums stay what the flags say.
        BonusChain ch;
        ch.ctx.year = 2021;
        ch.ctx.month = 7;
        ch.emp.iryoHoken = c.iryo;
        ch.emp.nenkin = c.nenkin;
        ch.emp.kaigoHoken = c.kaigo;
        ch.emp.dates = d;
        const BonusState& s = ch.run("2.5");
        EXPECT_EQ(y(s.kojo[2]), (c.iryo == 1 ? 30750 : 0) + (c.kaigo == 1 ? 6750 : 0));
        EXPECT_EQ(y(s.kojo[3]), c.nenkin == 1 ? 68625 : 0);
    }
    // Born on 29 February: the day before is the 28th in every year.
    EXPECT_EQ(KaigoGainDay(QDate(1980, 2, 29)), QDate(2020, 2, 28));
    EXPECT_EQ(KaigoLossDay(QDate(1980, 2, 29)), QDate(2045, 2, 28));
    EXPECT_EQ(KaigoLossDay(QDate(1980, 3, 1)), QDate(2045, 2, 28));
    EXPECT_EQ(KenpoLossDay(QDate(1948, 2, 29)), QDate(2023, 3, 1));
}

// After the leaving one notice says it all, where a flag still says 有; none where none does.
TEST(BonusInsurance, ALeaverWhoseFlagsStillChargeIsSaid) {
    const InsuranceDates d{QDate(1951, 8, 1), std::nullopt, QDate(2021, 10, 31)};
    const QString n = InsuranceNotice(QStringLiteral("山田　太郎"), {1, 1, 0}, d, 2021, 12);
    EXPECT_EQ(n, QStringLiteral("山田　太郎さんは2021年10月31日に退職しています。健康保険・厚生年金保険の資格を失う日は"
                                "その翌日（2021年11月1日）で、2021年11月以後に支払う賞与には健康保険料・介護保険料・"
                                "厚生年金保険料がかかりません。この賞与（2021年12月）のこれらの保険料は計算しません"
                                "（雇用保険料は計算します）。"));
    EXPECT_EQ(InsuranceNotice(QStringLiteral("山田　太郎"), {0, 0, 0}, d, 2021, 12), QString());
    // Before the loss the age still speaks: 70 in July.
    EXPECT_TRUE(InsuranceNotice(QStringLiteral("山田　太郎"), {1, 1, 0}, d, 2021, 10).contains(QStringLiteral("厚生年金保険")));
}

}  // namespace
}  // namespace pelkan::test
