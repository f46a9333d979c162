// Who the year-end adjusts, decided once: each employee's record beside a twin with the plain
// record, through 全員計算 and 変更者の計算, the slip's and the book's data and the yearly close's
// retiree list. The figures are the law's: 2016, 88,000 a month with 3,200 withheld is a pay of
// 1,056,000, an income of 406,000 (less 650,000), 380,000 of basic deduction, a taxable 26,000
// taxed 5 % = 1,300 (102.1 % is 1,327, 1,300 to the 100 yen): 37,100 of the 38,400 withheld back.
#include "nencho_fixture.h"

#include "app/FrmTaisyoku.h"
#include "ledgers/rules/GensenBo.h"
#include "slips/rules/SlipFetch.h"
#include "slips/rules/SlipProfiles.h"

#include <set>

using namespace pelkan;
using namespace pelkan::yearend;
using namespace Qt::StringLiterals;

namespace {

constexpr int kTwin = 100;  // the twin of case i is i + kTwin

struct Pay {
    int from = 1, to = 12;
    qint64 kazei = 88000, zei = 3200;
};

// What one employee's run must show.
struct Seen {
    int kubun;
    bool adjusted;          // 調整, the annual tax computed, the year-end boxes printed
    qint64 sasihiki;        // 差引年税額
    qint64 kabusoku;        // 差引超過不足額, also the December refund line (negated)
    qint64 gensenOnSlip;    // 源泉徴収税額
    QString kojogoOnSlip;   // 給与所得控除後の金額
    QString tyutoTaisyoku;  // 中途退職
    QString tyutoSyusyoku;  // 中途就職
};

struct Case {
    const char* what;
    test::nencho_rows::Person person, twin;
    Pay pay, twinPay;
    Seen seen, twinSeen;
    bool datesProblem = false;  // the calculation tells the clerk of the record's dates
    bool retiree = false, twinRetiree = false;  // offered by the 2016 close
};

const Seen kLeaverAdjusted{2, true, 1300, 37100, 1300, u"406000"_s, u"*"_s, u""_s};
const Seen kLeaverNot{2, false, 0, 0, 38400, u""_s, u"*"_s, u""_s};
const Seen kInOffice{0, true, 1300, 37100, 1300, u"406000"_s, u""_s, u""_s};

std::vector<Case> cases() {
    using P = test::nencho_rows::Person;
    const P plain{.id = 0, .sei = u"山田"_s, .nyusyoku = u"2010/4/1"_s};
    auto with = [&](int id, auto change) {
        P p = plain;
        p.id = id;
        change(p);
        return p;
    };
    auto leftInDecember = [](P& p) {
        p.taisyoku = u"2016/12/20"_s;
        p.zaisyoku = 2;
    };
    return {
        {"乙 leaver of December", with(1, [&](P& p) { leftInDecember(p); p.zeikin = 2; }), with(1 + kTwin, leftInDecember),
         {}, {}, kLeaverNot, kLeaverAdjusted, false, true, true},
        {"従勤 leaver of December", with(2, [&](P& p) { leftInDecember(p); p.keitai = 1; }), with(2 + kTwin, leftInDecember),
         {}, {}, kLeaverNot, kLeaverAdjusted, false, true, true},
        {"leaving typed ahead into next year", with(3, [](P& p) { p.taisyoku = u"2017/3/31"_s; }), with(3 + kTwin, [](P&) {}),
         {}, {}, kInOffice, kInOffice, true},
        {"leaving of last year, joined again after it",
         with(4, [](P& p) { p.taisyoku = u"2015/3/31"_s; p.nyusyoku = u"2015/7/1"_s; }),
         with(4 + kTwin, [](P& p) { p.nyusyoku = u"2015/7/1"_s; }), {}, {}, kInOffice, kInOffice, true},
        {"rehired this year, the old date kept",
         with(5, [](P& p) { p.taisyoku = u"2016/3/31"_s; p.nyusyoku = u"2016/6/1"_s; }),
         with(5 + kTwin, [](P& p) { p.nyusyoku = u"2016/6/1"_s; }), {}, {},
         {1, true, 1300, 37100, 1300, u"406000"_s, u""_s, u"*"_s}, {1, true, 1300, 37100, 1300, u"406000"_s, u""_s, u"*"_s},
         true},
        // 20,400,000 is beyond the adjustment: what was withheld stands. 19,200,000 less 2,300,000
        // is 16,900,000; less 380,000 a taxable 16,520,000 at 33 % − 1,536,000 = 3,915,600,
        // 102.1 % 3,997,800: of 4,800,000 withheld 802,200 back.
        {"pay above 20,000,000", with(6, [](P&) {}), with(6 + kTwin, [](P&) {}), {1, 12, 1700000, 400000},
         {1, 12, 1600000, 400000}, {0, false, 4800000, 0, 4800000, u""_s, u""_s, u""_s},
         {0, true, 3997800, 802200, 3997800, u"16900000"_s, u""_s, u""_s}},
        // Without December pay nothing is settled: the withheld 35,200 stands, no year-end box.
        {"no December row", with(7, [](P&) {}), with(7 + kTwin, [](P&) {}), {1, 11}, {},
         {0, false, 35200, 0, 35200, u""_s, u""_s, u""_s}, kInOffice},
    };
}

class NenchoWho : public test::NenchoDb {
protected:
    NenchoWho() { processingMonth = 201612; }

    void SetUp() override {
        NenchoDb::SetUp();
        for (const Case& c : cases()) {
            for (const auto& [p, pay] : {std::pair{c.person, c.pay}, std::pair{c.twin, c.twinPay}}) {
                staff(p);
                months(p.id, pay.from, pay.to, pay.kazei, 0, pay.zei);
            }
        }
    }

    QHash<qint32, slips::SlipValues> slips() {
        const slips::SlipStaff s = slips::LoadSlipStaff(syokuin);
        const slips::SlipPayer payer = slips::LoadSlipPayer(kyuyo);
        QHash<qint32, slips::SlipValues> out;
        for (int taisoku : {-1, 0}) {
            const slips::SlipTable rows = slips::LoadSlipRows(kyuyo, {-1, taisoku});
            for (const slips::SlipRecord row : rows) {
                const qint32 id = qint32(row.value(u"職員ID"_s).toLongLong());
                out.insert(id, slips::FetchData(row, s.find(id), payer, 2016));
            }
        }
        return out;
    }
    static QString text(const slips::SlipValues& v, const QString& field) {
        const QVariant x = v.value(field);
        return x.isNull() ? QString() : x.toString();
    }

    void check(int id, const Seen& seen, const QHash<qint32, slips::SlipValues>& slip, const QList<qint64>& notAdjusted,
               const std::string& what) {
        SCOPED_TRACE(what + " (" + std::to_string(id) + ")");
        EXPECT_EQ(amount(id, u"打出区分"_s), seen.kubun);
        EXPECT_EQ(nencho(id, u"年調"_s).toString(), seen.adjusted ? u"調整"_s : u"未調整"_s);
        EXPECT_EQ(amount(id, u"差引年税額"_s), seen.sasihiki);
        EXPECT_EQ(amount(id, u"差引超過不足額"_s), seen.kabusoku);
        if (seen.kabusoku != 0 || !seen.adjusted) {
            EXPECT_EQ(december(u"給与（月次）"_s, id, u"控除18"_s).toLongLong(), -seen.kabusoku);
        }
        ASSERT_TRUE(slip.contains(id));
        const slips::SlipValues& v = slip[id];
        EXPECT_EQ(v.value(u"Fld源泉徴収税額"_s).toLongLong(), seen.gensenOnSlip);
        EXPECT_EQ(text(v, u"Fld給与所得控除額の金額"_s), seen.kojogoOnSlip);
        EXPECT_EQ(text(v, u"Fld中途退職"_s), seen.tyutoTaisyoku);
        EXPECT_EQ(text(v, u"Fld中途就職"_s), seen.tyutoSyusyoku);
        EXPECT_EQ(!notAdjusted.contains(id), seen.adjusted) << "the book's year-end block";
    }
};

TEST_F(NenchoWho, EachRecordBesideItsPlainTwin) {
    ctx.resetAll = true;
    const BatchResult all = NenchoKeisan(kyuyo, syokuin, ctx);
    ASSERT_TRUE(all.error.isEmpty()) << all.error.toStdString();
    EXPECT_TRUE(all.failed.isEmpty()) << all.failed.join(u"\n"_s).toStdString();

    QList<qint64> ids;
    for (const Case& c : cases()) ids << c.person.id << c.twin.id;
    const QHash<qint32, slips::SlipValues> slip = slips();
    const QList<qint64> notAdjusted = ledgers::gensenBoNotAdjusted(kyuyo, syokuin, 2016, ids);
    std::set<qint64> retirees;
    for (const app::Retiree& r : app::loadRetirees(syokuin, 2016)) retirees.insert(r.id);
    const QString problems = all.datesProblems.join(u"\n"_s);

    int notAdjustedCount = 0;
    for (const Case& c : cases()) {
        check(c.person.id, c.seen, slip, notAdjusted, c.what);
        check(c.twin.id, c.twinSeen, slip, notAdjusted, std::string(c.what) + ", twin");
        notAdjustedCount += !c.seen.adjusted + !c.twinSeen.adjusted;
        EXPECT_EQ(problems.contains(u"（%1）"_s.arg(c.person.id)), c.datesProblem) << c.what;
        EXPECT_FALSE(problems.contains(u"（%1）"_s.arg(c.twin.id))) << c.what;
        EXPECT_EQ(retirees.count(c.person.id) == 1, c.retiree) << c.what;
        EXPECT_EQ(retirees.count(c.twin.id) == 1, c.twinRetiree) << c.what;
    }
    // The clerk is told, each employee named.
    EXPECT_TRUE(all.message().contains(u"山田 太郎（3）: 在職状況が在職ですが，退職年月日（2017/03/31）が入力されています．"_s))
        << all.message().toStdString();
    EXPECT_TRUE(all.message().contains(u"山田 太郎（4）: 就職年月日（2015/07/01）が退職年月日（2015/03/31）より後です．"_s));

    // 変更者の計算 takes up again exactly those who were not adjusted, and comes to the same.
    ctx.resetAll = false;
    const BatchResult changed = NenchoKeisan(kyuyo, syokuin, ctx);
    EXPECT_EQ(changed.calculated, notAdjustedCount);
    const QHash<qint32, slips::SlipValues> again = slips();
    for (const Case& c : cases()) {
        check(c.person.id, c.seen, again, notAdjusted, std::string(c.what) + ", changed-staff run");
        check(c.twin.id, c.twinSeen, again, notAdjusted, std::string(c.what) + ", twin, changed-staff run");
    }
}

// 2020, pay 10,000,000 with the declaration: the income 8,050,000 (less 1,950,000) less the
// income-amount adjustment of 150,000 is 7,900,000, the figure the slip's box asks for.
class NenchoWho2020 : public test::NenchoDb {};

TEST_F(NenchoWho2020, TheSlipPrintsTheIncomeAfterTheAdjustment) {
    for (int id : {1, 2}) {
        staff({.id = id, .sei = u"田中"_s});
        months(id, 1, 11, 800000, 0, 60000);
        months(id, 12, 12, 1200000, 0, 60000);
    }
    kyuyo.execute(u"INSERT INTO [年調] ([職員ID], [所得金額調整控除申告書]) VALUES (1, -1)"_s);
    ctx.resetAll = true;
    ASSERT_TRUE(NenchoKeisan(kyuyo, syokuin, ctx).error.isEmpty());
    const slips::SlipStaff s = slips::LoadSlipStaff(syokuin);
    const slips::SlipTable rows = slips::LoadSlipRows(kyuyo, {});
    QHash<qint32, QString> shown;
    for (const slips::SlipRecord row : rows) {
        const qint32 id = qint32(row.value(u"職員ID"_s).toLongLong());
        shown[id] = slips::FetchData(row, s.find(id), slips::LoadSlipPayer(kyuyo), 2020, slips::SlipProfileR2().fill)
                        .value(u"Fld給与所得控除額の金額"_s)
                        .toString();
    }
    EXPECT_EQ(shown.value(1), u"7900000"_s);
    EXPECT_EQ(shown.value(2), u"8050000"_s);  // the twin without the declaration
}

}  // namespace
