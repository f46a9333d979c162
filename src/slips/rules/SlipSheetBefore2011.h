#pragma once
// The slip sheet of the processing years up to 2010: one grid of six bands (payee, amounts,
// deductions, remarks, categories, payer) that the three designers of those years share, with
// the points where their sheets part as data.
#include "slips/rules/SlipLayout.h"

namespace pelkan::slips {

// One mark box of the categories row; boxes of a group share the heading above them.
struct SlipCategoryBox {
    double x;           // left edge; the box runs to the next one's edge
    QString heading;    // vertical over a single box, horizontal and small under a group heading
    QString field;
    int group = 0;      // 0 single, else the index + 1 in SlipSheetVariant::groups
};

struct SlipCategoryGroup {
    QString heading;
    double size;        // points
};

struct SlipSheetVariant {
    QList<SlipCategoryBox> categories;
    QList<SlipCategoryGroup> groups;
    QList<std::pair<double, double>> heavyCategories;  // x ranges framed heavily
    double rightColumn;        // the remarks' right column and the birth date start here
    double remarksCaptionSize;
    double remarkTops[3];
    double remarkWidth;
    QString damageCaption, longTermCaption;
    double longTermSize;
    bool reductionHead;        // the flat-rate reduction heads the remarks, else pension and housing
};

// The profile of that sheet: grid, the copies' extras and offsets, the page origin. The caller
// names the form and sets its fill rules and hidden fields.
SlipProfile MakeSlipSheetBefore2011(const SlipSheetVariant& v);

// The 2007 to 2010 sheet: no 夫あり or 老年者 box, 23 category boxes.
SlipSheetVariant SlipSheetFrom2007();
// The fill of the 2007-2008 form; the older form and 2009-2010 change a flag or two.
FillFlags SlipFillBefore2011();

}  // namespace pelkan::slips
