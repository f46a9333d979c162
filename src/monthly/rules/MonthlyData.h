#pragma once
// The inputs of one employee's month: the settings the chain reads (passed in, never taken
// from shared state), the staff record, the pay master, and the monthly row as it is stored.
#include "common/SharedSettings.h"
#include "monthly/rules/MonthlyLayout.h"
#include "monthly/rules/Money.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace jet {
class Database;
class Reader;
}

namespace pelkan::monthly {

// One unit-price rule: (amount × 数値1 ÷ 数値2 + 数値3) × 数値4, rounded by 端数: the stored
// condition row itself. The unit prices of the pay master and of the month are worked out by
// these alone, so both show the same figures: every step to four places, never through binary
// fractions.
using UnitRule = TankaJoken;

// (amount × 数値1 ÷ 数値2 + 数値3) × 数値4, times an overtime premium in thousandths (1250:
// 1.25 times), worked out exactly and taken to four places once: a rule whose exact value is
// whole stays whole. nullopt when 数値2 is 0.
std::optional<Currency> ApplyUnitRule(const UnitRule& r, Currency amount, int premium = 1000);
// Rounding by 端数: 0 none, 1 up, 2 down, 3 half up; nullopt for any other setting.
std::optional<Currency> RoundUnit(int hasu, Currency x);

// The settings of the processing month that the chain reads.
struct MonthlyContext {
    int year = 0;   // processing year
    int month = 0;  // processing month 1..12 (計算月)
    int meisaiSu = 24;
    int nenmatuChoseiKubun = 0;
    int rodoHokenRitu = 0;  // employment insurance, per mille
    // Overtime premiums in thousandths (1250 = 1.25 times).
    int futuZangyoRitu = 0, sinyaZangyoRitu = 0, kyujituSyukinRitu = 0, kyujituSinyaRitu = 0,
        zangyoChokaRitu = 0;
    // Unit-price conditions 1..3 (index 0..2): daily-unit and overtime-unit rules.
    std::array<UnitRule, 3> nitigaku{};
    std::array<UnitRule, 3> zangyo{};
};

// The context from the loaded settings, for the processing month given.
MonthlyContext ContextFrom(const SharedSettings& s, int year, int month);

// The employee's joined staff record (基本情報, 本人区分, 家族区分, 計算区分).
struct StaffData {
    qint32 id = 0;
    QString name;  // 名字 + "　" + 名前
    QString syozoku, haizoku;
    int zeikin = -1;       // 税金欄: 1 甲, 2 乙, 0 なし; other: none
    int haigu = -1;        // 配偶者 0..3; other: none
    int kyuyoKeisan = -1;  // 給与計算: 0 月給, 1 日給, 2 時給, 3 年俸
    int iryoHoken = 0, nenkin = 0, kaigoHoken = 0, kinmuSyubetu = 0;
    int kyuyoSikyu = 0;    // 給与支給: 0 現金, 1 全額, 2..4 cash below 100/1,000/10,000
    int zangyoKeisan = 0;  // 残業計算: 1 有
    int koyoHoken = 0;     // 雇用保険: 1 有, 2 高齢, 3 労災, 0 無
    int fuyoCount = 0;     // 老人扶養 + その他扶養者
    int kasanNinzu = 0;    // personal-deduction count
    bool rounensya = false;  // 老年者

    QString zeiCaption() const;     // LblZei
    QString haiguCaption() const;   // LblHaigu
    QString tinginCaption() const;  // LblTingin
    bool spouseCounted() const { return haigu == 2 || haigu == 3; }
};

// The pay master values the month reads.
struct PayMasterData {
    QList<qint64> tanka;  // index 1..2N: 単価金額n, then 控除金額n (June: the resident tax's 6月住民税)
    qint64 zangyoSyukei = 0;
    qint64 hokyuhyoCode = 0, hokyuhyoKyu = 0, hokyuhyoGo = 0;
    std::optional<Currency> yukyuZan;  // 有給残日数 before the month
    qint64 tankaAt(int n) const { return n >= 1 && n < tanka.size() ? tanka[n] : 0; }
};

struct EmployeeData {
    StaffData staff;
    int tankaJoken = 1;                  // 1 俸給(8H), 2 賃金, 3 俸給(10H)
    std::optional<PayMasterData> master; // none: no pay master row
};

// The personal-deduction count of a joined staff record (本人区分 and 家族区分 on the row):
// the employee's own disability, widowhood and working-student status, and the disabled
// dependants. Every loader that feeds the monthly table counts this way.
int KasanNinzu(const jet::Reader& rs);

// The employee's joined staff record (基本情報, 本人区分, 家族区分, 計算区分); nullopt when a
// table lacks the row. more, when given, reads further columns of the same record.
std::optional<StaffData> LoadStaffData(jet::Database& syokuin, qint32 id,
                                       const std::function<void(const jet::Reader&)>& more = {});

// Reads the employee; nullopt when a staff table lacks the row. The pay master may be missing.
std::optional<EmployeeData> LoadEmployee(jet::Database& kyuyo, jet::Database& syokuin, qint32 id,
                                         const MonthlyLayout& layout, const MonthlyContext& ctx);
// The message for an employee without a pay master row.
QString NoMasterMessage(const QString& name);

// A row of 給与（月次） as the screen loads and stores it. nullopt in an optional column means
// "not written" (a box without caption) or Null, as each member says.
struct MonthlyRow {
    qint32 syokuinId = 0;
    QString simei;
    int keisanTuki = 0;
    int kyuyoKeisan = 0, iryoHoken = 0, nenkin = 0, kaigoHoken = 0, kinmuSyubetu = 0;
    QString syozoku, haizoku;  // empty: Null
    int keisanKubun = 0;       // 0, 1, 2 mode; −1 confirmed
    int fuyoSyaSu = 0;
    std::array<std::optional<Currency>, kKintaiRows + 1> kintai{};  // 1..20; nullopt: not written
    std::array<std::optional<qint64>, 31> sikyu{};                  // 1..30; nullopt: not written
    std::array<std::optional<qint64>, 31> kojo{};
    qint64 syotokuZei = 0;
    qint64 syakaiHokenKei = 0, kazeiTaisyo = 0, sikyuGokei = 0, kojoGokei = 0, sasihiki = 0,
           furikomi = 0, genkin = 0;
    Currency yukyuZan;                   // the row's own 有給残日数
    std::optional<qint64> rodoHokenRyo;  // not written without a labour-insurance line
    std::optional<QString> bikou;        // Null when blank
    std::optional<qint64> honpo;  // 本俸; not written by the forms before 2007 and of 24 items
    std::optional<qint64> hokyuhyoCode, hokyuhyoKyu, hokyuhyoGo;  // Null when 0
    int koyoHoken = 0;
    // The staff codes (給与計算 .. 勤務種別, 雇用保険) and the pay-scale position are columns of
    // the row; false: the version neither writes nor compares them.
    bool staffCodes = true;
};

}  // namespace pelkan::monthly
