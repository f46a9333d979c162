#pragma once
// The monthly grid as the item registrations and the payslip layout make it: which attendance
// row, pay line and deduction line is in use, its codes, the links between attendance rows and
// pay lines, the base-pay lines, the lines that carry totals, and the formula items. Built once
// when the screen opens; fixed while it is open.
#include "monthly/rules/MonthlyProfile.h"
#include "platform/db/Expression.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace jet {
class Database;
}

namespace pelkan::monthly {

inline constexpr int kKintaiRows = 20;

// 勤怠種別 codes the chain dispatches on.
enum KintaiKind : int {
    KindIppan = 0, KindFutuZangyo = 1, KindSinyaZangyo = 2, KindKyujituSyukin = 3, KindKyujituSinya = 4,
    KindYukyu = 5, KindTokubetu = 6, KindSyukin = 7, KindKekkin = 8, KindChiso = 9, KindByoketu = 10,
    KindZangyoChoka = 11,
};

struct AttendanceRow {
    QString caption;    // 表示勤怠項目名; empty: the row is not in use
    bool used = false;  // 勤怠項目名 filled (the row is in use when it has a caption)
    int nyuryoku = 0;   // 入力区分 1..6
    int syubetu = 0;    // 勤怠種別
    bool inUse() const { return !caption.isEmpty(); }
    int decimals() const { return nyuryoku == 6 ? 2 : 1; }
};

// One payslip line (明細項目 1..2P): pay lines 1..P, deduction lines P+1..2P.
struct LayoutLine {
    QString caption;  // 表示明細項目名; empty: not in use
    int keisan = 0;   // 計算区分: 0 入力, 90..93, or a register item number
    int kintai = 0;   // 勤怠: the attendance item that drives the line, 0 none
    int kazei = 0;    // 課税区分
    int syubetu = 0;  // 給与種別
    bool inUse() const { return !caption.isEmpty(); }
};

struct FormulaItem {
    QString formula;   // 計算式 as registered
    int meisai = 0;    // 明細項目 of its line
    int item = 0;      // 給与登録項目番号
    QString itemName;  // 印刷明細項目名, for messages
    jet::Expression expr;  // parsed once; invalid when the text does not parse
    QString parseError;    // why it does not parse
};

struct MonthlyLayout {
    int meisaiSu = 24;
    int P = 24;  // pay boxes = deduction boxes
    int N = 20;  // register items per section

    std::array<AttendanceRow, kKintaiRows + 1> kintai{};  // 1..20
    QList<LayoutLine> lines;  // index 1..2P (index 0 unused)

    // Attendance item k (1..20) -> 明細項目 of the line it drives, and that line's register item.
    std::array<int, kKintaiRows + 1> kintaiMeisai{};
    std::array<int, kKintaiRows + 1> kintaiKyuyoNo{};
    // Base-pay lines (register items of 入力区分 3) in line order, and their register items.
    QList<int> honkyuMeisai;
    QList<int> honkyuItem;
    QList<FormulaItem> formulas;

    // Special rows: deduction rows count from 1 (明細項目 − P); pay rows are 明細項目. 0: none.
    int syakaiHokenRow = 0, syotokuZeiRow = 0, kazeiTaisyoRow = 0;
    int sikyuGokeiRow = 0, kojoGokeiRow = 0, koyoHokenRow = 0, genzeiRow = 0;
    int syukinRow = 0, yukyuRow = 0;  // attendance rows of kind 7 and 5 (first of each)
    int juminZeiNo = -1;             // resident-tax deduction index (item − N), −1 none
    // Pay rows of the overtime kinds (the line linked to the last attendance row of each kind).
    int futuZangyoRow = 0, sinyaZangyoRow = 0, kyujituSyukinRow = 0, zangyoChokaRow = 0;

    // What failed while loading (each step goes on without it).
    QStringList loadErrors;

    // An empty line outside 1..2P. Inline: the totals ask for every line of every employee.
    const LayoutLine& line(int meisai) const {
        return meisai >= 1 && meisai < lines.size() ? lines[meisai] : emptyLine();
    }
    const LayoutLine& payLine(int r) const { return line(r); }
    const LayoutLine& kojoLine(int r) const { return line(P + r); }
    bool anyKintaiCaption() const;
    static const LayoutLine& emptyLine();
    bool anySikyuCaptionUpTo(int count) const;  // among pay lines 1..count
};

// Builds the layout from 勤怠登録テーブル, 給与明細テーブル and 給与登録テーブル.
MonthlyLayout LoadMonthlyLayout(jet::Database& kyuyo, int meisaiSu, const MonthlyProfile& profile);

}  // namespace pelkan::monthly
