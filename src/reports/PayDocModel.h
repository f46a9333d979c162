#pragma once
// The pay documents of the processing month (salary and bonus pay lists and payslips): which
// report file prints them, the dates and era titles they carry, the text formulas built from
// the item layouts, the employee choice and the check that the month has rows. No widgets.
#include "reports/PrintTourokuModel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace jet { class Database; }

namespace pelkan::reports {

// PrintDocKind: what the menu asked the print dialog for.
enum PayDocKind { KyuyoList = 0, KyuyoMeisai = 1, SyoyoList = 2, SyoyoMeisai = 3 };

inline bool isBonusKind(int kind) { return kind == SyoyoList || kind == SyoyoMeisai; }
inline bool isPayslipKind(int kind) { return kind == KyuyoMeisai || kind == SyoyoMeisai; }

// The report file name of a document: by kind, ruled frame or not, A4 or A5 and item count
// (any count but 24 and 30 takes the 20-item file). Empty for an unknown kind.
QString payDocReportFile(int kind, bool waku, bool a4, int meisaiSu);

// Settings a run depends on besides those of the registration lists (fromSettings() reads
// the shared settings; the program folder is the one start-up found).
struct PayDocContext : TourokuContext {
    int genzaiNendo = 0;
    int genzaiGetu = 0;
    int kyuyoSikyuNiti = 0;
    int siharaiKubun = 0;  // 0: the month's own salary, otherwise the previous month's
    std::array<QDate, 6> syoyoSikyuDate{};
    static PayDocContext fromSettings();
};

// A date of a run, or why it cannot be formed.
struct RunDate {
    QDate date;
    QString error;
    bool ok() const { return date.isValid(); }
};

// Year, month and the pay day; a pay day beyond the month's last day is that last day.
RunDate payDay(int year, int month, int day);
// The month the salary is for (the previous month when paid afterwards), on the pay day.
RunDate payMonthDate(const PayDocContext& ctx);
// The processing month on the pay day.
RunDate payDate(const PayDocContext& ctx);
// The first bonus date of the settings that falls in the processing month.
RunDate bonusDate(const PayDocContext& ctx);

// 令和０２年０５月 / 令和０２年０５月２５日, 元年 for an era's first year, digits full width.
QString eraMonthText(const QDate& date);
QString eraDayText(const QDate& date);

// The item layouts a document prints its captions from.
struct KintaiCaption {
    QString name;  // 勤怠項目名 as stored ('' when Null)
    int syubetu = 0;
    int nyuryoku = 0;
};
struct MeisaiCaption {
    QString name;  // 印刷明細項目名 as stored ('' when Null)
    int syubetu = 0;  // 給与種別
};
struct PayDocItems {
    QList<KintaiCaption> kintai;  // 勤怠登録テーブル by 勤怠項目番号
    QList<MeisaiCaption> meisai;  // 給与明細テーブル or 賞与明細テーブル by 明細項目
    // Reads the tables a kind needs from the payroll database; an engine error throws.
    static PayDocItems read(jet::Database& kyuyo, int kind);
};

struct PayDocChoice {
    std::optional<qint64> employeeId;  // one employee
    QString department;                // else one department; both empty: everybody
};

// What the name list and the department box hold when the print button is pressed.
struct PayDocScreenState {
    QString kana;
    QList<qint64> listIds;             // item data of the name list, in order
    std::optional<qint64> selectedId;  // the selected entry's
    int departmentIndex = 0;           // 0: "すべてを表示"
    QString departmentText;
};

// The choice, or nothing when a kana search left several (or no) names and none is picked.
// A search that left exactly one name prints that one.
std::optional<PayDocChoice> payDocChoice(const PayDocScreenState& s);

// True when the month has a row of 給与（月次） (salary kinds) or 賞与 (bonus kinds) for the choice.
bool payDocRowsExist(jet::Database& kyuyo, int kind, const PayDocChoice& choice, int month);

using PayDocRequest = TourokuPrintRequest;

// Everything one run hands the report control. Dates that cannot be formed throw nothing:
// the caller checks payMonthDate and bonusDate first. password: the processing month's.
PayDocRequest buildPayDocRequest(int kind, const PayDocChoice& choice, const PayDocContext& ctx,
                                 const PayDocItems& items, bool waku, bool a4, const QString& password);

}  // namespace pelkan::reports
