#pragma once
// The designers' profiles by form name, and which designer serves a processing month (the
// year-version table, family "rep_kyuyosiharaiMeisaisyo").
#include "slips/rules/SlipLayout.h"

namespace pelkan::slips {

inline const QString kSlipFamily = QStringLiteral("rep_kyuyosiharaiMeisaisyo");

// The form of processing years from 2020 on: the 2013 form as the 2020 form changed it.
const SlipProfile& SlipProfileR2();
// The form of processing years 2013 to 2019.
const SlipProfile& SlipProfileH25();
// The same designer's sheet in 2016 and 2017: the rows of the 2016 form, numbers and names.
const SlipProfile& SlipProfileH25From2016();
// The same designer's sheet in 2018 and 2019: the spouse's boxes as the 2018 form has them.
const SlipProfile& SlipProfileH25From2018();
// The sheet a designer prints in a processing year: its own, or the later sheet of that year.
const SlipProfile& SlipProfileOfYear(const SlipProfile& designer, int year);
// The form of the processing year 2012: the 2013 form with its own remark box and rules.
const SlipProfile& SlipProfileH24();
// The form of the processing year 2011: three remark lines, no premium details, a taller payer box.
const SlipProfile& SlipProfileH23();
// The forms of 2009-2010, 2007-2008 and the years before: the older sheet of six bands.
const SlipProfile& SlipProfileH21();
const SlipProfile& SlipProfileH19();
const SlipProfile& SlipProfileBefore2007();

// The profile of a designer, or nullptr when this build has none of that name.
const SlipProfile* SlipProfileByName(const QString& formName);

// The designer of the processing month (yyyymm); empty when no version serves it.
QString SlipDesignerFor(int nengetu);

}  // namespace pelkan::slips
