#pragma once
// The tax-table editor's year versions: which tables each grid shows, how the grids lay out
// their columns, which may be edited, and the few captions and habits that differ.
#include "tax/TablePeriod.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace pelkan::tax {

// In the order of the family's rows of the year-version table, oldest first.
enum class ZeihyoVersion { Zeihyo, H19, H25, H27, H28 };

// The version's form name, read from the year-version table, whose rows of the family number the
// versions oldest first.
QString zeihyoFormName(ZeihyoVersion version);
// The version the registrations hub opens for the calendar year of the processing month.
ZeihyoVersion zeihyoVersionForYear(int year);
// The form name of that version ("FrmZeihyo_H28" from 2016 ...), as registered.
QString zeihyoFormForYear(int year);

// Pages, chosen by the kind buttons CmdSyurui(0..2).
enum class ZeihyoPage { Kyuyo = 0, Syoyo = 1, Nencho = 2 };
inline constexpr int kZeihyoPageCount = 3;
// Tabs per page: 給与甲欄設定/給与乙欄設定, 賞与甲欄税率表/賞与乙欄税率表,
// 年調計算基準額/年調控除額/年調年税額.
inline constexpr std::array<int, kZeihyoPageCount> kZeihyoTabCount{2, 2, 3};
QStringList zeihyoTabCaptions(ZeihyoPage page);

// The eight grids, in the order of their data sources.
enum class ZeihyoGrid { KyuyoDB0, KyuyoDB1, KyuyoDB2, SyoyoDB0, SyoyoDB1, NenchoDB0, NenchoDB1, DBGrid1 };
inline constexpr int kZeihyoGridCount = 8;
ZeihyoPage zeihyoGridPage(ZeihyoGrid grid);
int zeihyoGridTab(ZeihyoGrid grid);
// The salary grids move to the next column after a commit and keep their column widths.
bool zeihyoGridIsSalary(ZeihyoGrid grid);

struct GridColumn {
    QString field;
    QString format;  // display format; empty: the value as stored
};

struct GridLayout {
    QList<GridColumn> columns;  // after the hidden ID
    QStringList captions;       // the labels above the columns
    QString unit;               // the unit label; may be empty
    QString title;              // frame or title above the grid; may be empty
};

struct ZeihyoProfile {
    ZeihyoVersion version = ZeihyoVersion::Zeihyo;
    int processingYear = 0;
    std::array<QString, kZeihyoGridCount> tables;
    std::array<GridLayout, kZeihyoGridCount> grids;
    bool nenchoReadOnly = false;     // the three year-end grids only show their tables
    bool showHint = false;           // the two-line hint below the pages
    bool firstTabEveryTime = false;  // a chosen page turns to its first tab
    std::array<int, kZeihyoPageCount> initialTab{};  // the tab a page shows the first time
    QString factorLeaveFormat;       // 乙主賃掛率 and 乙従賃掛率 when their box is left

    bool readOnly(ZeihyoGrid grid) const {
        return nenchoReadOnly && zeihyoGridPage(grid) == ZeihyoPage::Nencho;
    }
    const QString& table(ZeihyoGrid grid) const { return tables[int(grid)]; }
    const GridLayout& layout(ZeihyoGrid grid) const { return grids[int(grid)]; }
};

ZeihyoProfile zeihyoProfile(ZeihyoVersion version, int processingYear);

// The years a version serves when it edits the withholding tables without prefix (the versions
// before 2013): a change it stores is recorded as made for them. None for the other versions.
std::optional<TablePeriod> zeihyoUnprefixedPeriod(ZeihyoVersion version);

inline const QString kZeihyoCaption = QStringLiteral("税表の登録");
QStringList zeihyoHintLines();

}  // namespace pelkan::tax
