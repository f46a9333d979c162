#pragma once
// The withholding slips and salary payment reports of the processing years 2007 and 2008.
#include "slips/forms/SlipReport.h"

namespace pelkan::slips {

class rep_kyuyosiharaiMeisaisyo_H19 : public SlipReport {
    Q_OBJECT
public:
    rep_kyuyosiharaiMeisaisyo_H19();
    static rep_kyuyosiharaiMeisaisyo_H19& instance();
};

}  // namespace pelkan::slips
