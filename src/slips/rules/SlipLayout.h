#pragma once
// The withholding slip as data: one copy's grid of ruled lines, captions and text boxes in
// twips, placed on the page once per copy by the copy offsets, plus what only some copies carry
// and the few boxes a copy draws elsewhere. Every year's designer is one profile of this.
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace pelkan::slips {

enum class SlipAlign { Left, Center, Right };
enum class SlipLineStyle { Solid, Dash, Dot };

struct SlipFont {
    QString name = QStringLiteral("ＭＳ Ｐゴシック");
    double size = 9.0;  // points
};

// A ruled line, a fixed caption, a circle, or a text box showing a value.
struct SlipElement {
    enum class Kind { Line, Caption, Circle, Box };
    Kind kind = Kind::Caption;
    QString name;  // without the copy digit; lines are named Line… or BLine…
    QRectF rect;   // caption, circle, box
    QPointF from, to;  // line
    int weight = 1;    // design weight of a line: 1 thin, 5 thick
    SlipLineStyle style = SlipLineStyle::Solid;
    QString text;      // caption
    SlipFont font;
    SlipAlign align = SlipAlign::Center;
    bool vertical = false;
    bool top = false;  // text at the top of its box instead of the middle
    // Box: the field it shows, its display format ("#,##0" or none) and whether it wraps.
    QString field;
    QString format;
    bool wrap = false;
    bool shrink = false;  // a one-line text too long for its box prints smaller instead of cut
    // A caption shown only beside a filled value of this field.
    QString withField;
};

struct SlipLayout {
    QList<SlipElement> grid;                     // copy 1, relative to the copy's corner
    std::array<QPointF, 4> offsets;              // of copies 1..4 from the page's origin
    std::array<QList<SlipElement>, 4> extras;    // titles, year marks and what one copy alone has
    // "F支払金額3" (box name and copy digit) -> that copy's own box, relative to its corner.
    QHash<QString, QRectF> overrides;
    // "F摘要1" -> the font that copy's box prints with instead of the grid's.
    QHash<QString, SlipFont> fontOverrides;
};

// Rules of the filling that differ between the years' forms.
struct FillFlags {
    bool under16 = true;          // the box of dependants under 16
    bool premiumDetail = true;    // old/new life, annuity and nursing premiums
    bool pensionAndHousing = true;  // national pension and the housing credit still available
    bool housingBalances = true;    // housing lines carry the year-end balance; the extension has its own
    bool category3JoinDate = true;  // a category-3 row that joined this year shows as a mid-year join
    bool nullCategoryUnsettled = false;  // a row without category prints as one the calculation did not settle
    bool socialNullAsZero = false;  // a Null part of the social insurance sum counts as 0
    bool remarkLines = false;       // three one-line remark boxes instead of one box of several lines
    bool remarkHousingLine = true;  // with remark lines: the third may carry the housing line
    bool husbandAndAged = false;    // the 夫あり and 老年者 marks are filled
    bool othersNeverNegative = false;  // その他 below 0 (more specified than other dependants) prints empty
    bool specialReduction = false;  // the flat-rate reduction's caption and amount head the remarks
    bool form2020 = false;  // 寡婦 one box, ひとり親, 令, the basic deduction and the income adjustment
    // From 2018: the box of 配偶者（特別）控除の額 holds the spouse deduction or the special one, and
    // an adjusted slip's spouse marks follow what the calculation gave.
    bool spouse2018 = false;
    // From 2016: the premiums by kind and the housing loans have rows of their own, so the
    // remarks no longer carry the housing lines.
    bool housingRows = false;
};

struct SlipProfile {
    QString formName;             // rep_kyuyosiharaiMeisaisyo_H25 ...
    bool takesDepartment = true;  // the oldest designer prints every department at once
    QRectF pageArea;              // the paper (A4 landscape) and the origin of the copies
    QPointF origin;               // page margins left and top
    SlipLayout layout;
    QStringList hiddenFields;     // fields of the list that no box shows
    FillFlags fill;

    // The fields a run defines: every box's field, the hidden ones, no caption box.
    QStringList fieldList() const;
    const SlipElement* box(const QString& boxName) const;
};

// The weight a line prints with: the thin and thick design weights are drawn finer.
double PrintedLineWeight(int designWeight);
// Whether the print-time weight rule applies to an element of that name (case-sensitive).
bool IsRuledLineName(const QString& name);

// What a box shows for a value: Null and the empty text show nothing; a number in an amount
// format is grouped; texts stand as they are.
QString DisplayText(const QVariant& value, const QString& format);

}  // namespace pelkan::slips
